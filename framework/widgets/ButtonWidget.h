#pragma once

#include "framework/graphics/QuillFont.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/SharedItem.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Quill {

class ButtonListener;
class QuillImage;

// The framework's push button. It reports to its listener (pressed,
// released over it, held, entered, left, moved over) and draws itself from
// up to four state pictures with a fading over picture, or, without
// pictures, as a framed box in the colours of its table, with a label.
//
// Colour table: 0 label, 1 label while over (and pressed with pictures),
// 2 dark frame, 3 light frame, 4 medium frame, 5 face of the picture-less
// look. Images, font and listener are not owned.
class ButtonWidget : public Widget {
public:
    int id;
    std::wstring label;
    int labelJustify = 0; // 0 centred, 1 right-aligned, otherwise left
    QuillFont* font = nullptr;
    QuillImage* buttonImage = nullptr;
    QuillImage* overImage = nullptr;
    QuillImage* downImage = nullptr;
    QuillImage* disabledImage = nullptr;
    // A rectangle of non-zero width cuts its state's picture out of the
    // state's image.
    Rect normalRect, overRect, downRect, disabledRect;
    bool inverted = false; // swaps the pressed and released looks
    bool noDraw = false;
    bool frameNoDraw = false; // the picture-less look draws only the label
    ButtonListener* listener;
    double overAlpha = 0;            // strength of the over picture, 0 to 1
    double overAlphaSpeed = 0;       // fall per update after leaving; 0: at once
    double overAlphaFadeInSpeed = 0; // rise per update while over; 0: no fade in
    int labelOffsetX = 0, labelOffsetY = 0;
    int downOffsetX = 1, downOffsetY = 1; // label shift of the pressed look

    ButtonWidget(int buttonId, ButtonListener* buttonListener);
    ~ButtonWidget() override;

    using Widget::MouseDown;
    using Widget::MouseUp;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disable) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int px, int py) override;
    void MouseDown(int px, int py, int button, int clickCount) override;
    void MouseUp(int px, int py, int button, int clickCount) override;

    virtual void DrawButtonImage(Graphics* g, QuillImage* image, const Rect& rect, int px, int py);
    // Null takes the default font: "arial.ttf" from the system fonts folder
    // at 12 points, through the application's font manager.
    virtual void SetFont(QuillFont* newFont);
    // Held, over and enabled.
    virtual bool IsButtonDown();

    // The label's position before the pressed look's shift.
    void GetLabelPosition(int* px, int* py);

protected:
    // Whether entering or leaving changes what the button shows.
    bool OverChangesLook() const;

private:
    void DrawFramedLook(Graphics* g, bool pressed);
    void DrawImageLook(Graphics* g, bool pressed);
    void DrawLabel(Graphics* g, int colorIndex, int px, int py);
    bool HasPicture(QuillImage* image, const Rect& rect) const { return image != nullptr || rect.width != 0; }

    // Keeps the default font alive while the button uses it.
    SharedItemRef<QuillFont> m_defaultFont;
};

// A button cut from one component image: each state is a rectangle of it,
// stretched over the button; the pressed look shifts the label (and, when
// the whole image is the look, the image too).
class DialogButton : public ButtonWidget {
public:
    QuillImage* componentImage;
    int translateX = 1, translateY = 1;
    int textOffsetX = 0, textOffsetY = 0;

    DialogButton(QuillImage* image, int buttonId, ButtonListener* buttonListener);
    ~DialogButton() override;

    void Draw(Graphics* g) override;
};

} // namespace Quill
