#pragma once

#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Quill {

class DialogButton;
class TKeyframeAnimator;

// The purchase window of the upgrade selected in the scene: its current
// and next pictures, its price, its effect now and after, its name, and OK
// and Cancel. It pops in over the floor, which gets no input meanwhile;
// OK, Cancel or Escape let it pop out, and then it ends its stage with 16
// (bought) or 0. Without the cash for the price OK never shows.
class TUpgrade_buy_window : public Widget, public ButtonListener {
public:
    static constexpr const wchar_t* kStageName = L"Upgrade buy window";
    static constexpr int kBoughtCode = 16, kCancelledCode = 0;
    static constexpr int kOkId = 0, kCancelId = 1;

    TUpgrade_buy_window();
    ~TUpgrade_buy_window() override;

    using Widget::MouseDown;
    using Widget::MouseUp;
    using Widget::Resize;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void KeyDown(int keyCode) override;
    void MouseDown(int px, int py, int clickCount) override;
    void MouseUp(int px, int py, int clickCount) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void ButtonDepress(int buttonId) override;

    // The layout row: 1 once the selected upgrade has a level, else 0.
    int LayoutRow() const;
    // The vertical channel's value: the drop of the contents.
    int VerticalValue() const;

    bool affordable = true;
    DialogButton* okButton = nullptr;
    DialogButton* cancelButton = nullptr;
    int windowX = 0, windowY = 0;
    int okX = 0, okY = 0, cancelX = 0, cancelY = 0;
    // Both buttons' face: "Medium_1" of the layout settings.
    Rect buttonRect{0, 0, 0, 0};
    std::unique_ptr<TKeyframeAnimator> animator;
    int restingOffset = 0;
    // -1 until a button is pressed, 1 after OK, 2 after Cancel.
    int result = -1;

private:
    DialogButton* MakeButton(int id, const wchar_t* labelKey);
    void Finish();
};

} // namespace Quill
