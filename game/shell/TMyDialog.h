#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <cstdint>
#include <memory>

namespace Quill {

class DialogButton;
class TKeyframeAnimator;

// The face of the layout file's button `name` ("Medium_1", "Normal_1", ...)
// directly under "Settings/Buttons": its cel in the button picture; all
// zero when the file or the element cannot be read.
Rect ButtonFace(const wchar_t* name);

// The base of the game's modal dialogs. Each is a screen of its own on the
// stage: it pops in with the dialog animation, shows its picture and up to
// two buttons, Yes and No, and once a button (or Escape) has answered it
// plays the closing animation and pops itself, with 15 for Yes and -1 for
// No. Its owner builds it, sets its picture and the fields below, and
// pushes it with a listener; subclasses draw their texts over the picture
// and do their per-frame work in UpdateContent. The buttons appear only
// once the pop-in is opaque enough to take clicks.
class TMyDialog : public Widget, public ButtonListener, public GameTheater::StageListener {
public:
    static constexpr int kYesCode = 15, kNoCode = -1;
    static constexpr int kYesId = 0, kNoId = 1;

    // Builds both buttons, sized from the layout settings ("Buttons" /
    // "Medium_1"), and covers the whole screen.
    TMyDialog();
    ~TMyDialog() override;

    // Takes the focus and starts the pop-in of the picture at (mStartX,
    // mStartY); a dialog set to close at once answers No silently.
    void AddedToManager(WidgetManager* manager) override;
    // The dialog deletes itself at the end of the pass once it has left.
    void RemovedFromManager(WidgetManager* manager) override;
    // Pops the dialog once its closing animation has run out.
    void Update() override;
    // Moves the animation on and places the buttons with it.
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    using Widget::Resize;
    // Escape answers No.
    void KeyDown(int keyCode) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int px, int py, int clickCount) override;
    void MouseUp(int px, int py, int clickCount) override;

    void ButtonMouseEnter(int id) override;
    // Answers Yes (id 0) or No (id 1) and starts the closing animation.
    void ButtonDepress(int id) override;

    // Pops the dialog with the code of its answer; no answer, no pop.
    virtual void Close();
    // A subclass's work of each frame, after the buttons are placed.
    virtual void UpdateContent(float /*fraction*/) {}

    TKeyframeAnimator* GetAnimator() const { return mAnimator.get(); }

    DialogButton* mYesButton; // child widget
    DialogButton* mNoButton;  // child widget
    // The picture's place; the buttons' offsets are from it.
    int32_t mStartX = -100, mStartY = -100;
    // Off the screen unless a subclass places them.
    int32_t mYesX = -1000, mYesY = -1000;
    int32_t mNoX = -1000, mNoY = -1000;
    // The button pictures' source rectangle and the buttons' size.
    int32_t mButtonCelX = 0, mButtonCelY = 0, mButtonCelWidth = 0, mButtonCelHeight = 0;
    // 1 after Yes, 2 after No; -1 before an answer.
    int32_t mResult = -1;
    ImageRef mWindowImage;
    // Set before the dialog is shown: it answers No by itself, unheard.
    bool mCloseAtOnce = false;
    // The next button release plays no click.
    bool mSkipClickSound = false;
    // The animation runs (also while mCloseAtOnce is set).
    bool mAnimate = true;
    // The No button sits 70 pixels left of its offset.
    bool mNoButtonShifted = false;

private:
    void ReadButtonSettings();
    DialogButton* MakeButton(int id, const wchar_t* labelId);
    void PlaceButton(DialogButton* button, int offsetX, int offsetY, int dx, int dy);

    std::unique_ptr<TKeyframeAnimator> mAnimator;
};

} // namespace Quill
