#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/Dialog.h"

namespace Quill {

class ButtonWidget;
class TKeyframeAnimator;
class TSoundPlayer;

// The level's goals in full: a window that pops in over the stopped level
// with its title, the task panel and an OK button. OK raises the close
// request (result kCloseRequest), which the game widget acts on.
class Task_dialog : public Dialog {
public:
    static constexpr uint32_t kId = 237;
    static constexpr int kCloseRequest = 1000;

    Task_dialog();
    ~Task_dialog() override;

    using Dialog::Resize;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int buttonId) override;
    void ButtonMouseEnter(int buttonId) override;

    // The background's drop below its resting place (0 once settled).
    int OffsetFromRest() const;

    ImageRef background;
    TSoundPlayer* soundPlayer = nullptr;
    TKeyframeAnimator* animator = nullptr;
    int restOffset = 0;
    ButtonWidget* okButton = nullptr;
};

} // namespace Quill
