#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/Widget.h"

namespace Quill {

class QuillImage;

// What a check box tells its owner.
class CheckboxListener {
public:
    virtual void CheckboxChecked(int, bool /*checked*/) {}

protected:
    ~CheckboxListener() = default;
};

// A two-state box: drawn from a checked and an unchecked picture, from two
// source rectangles of one picture, from one offset picture whatever the
// state, or, without pictures, as a frame with a cross when checked. A
// press flips it; the second press of a double click does not. Images and
// listener are not owned.
class Checkbox : public Widget {
public:
    CheckboxListener* listener;
    int id;
    bool checked = false;
    QuillImage* uncheckedImage;
    QuillImage* checkedImage;
    QuillImage* offsetImage;
    Rect checkedRect, uncheckedRect; // cut from uncheckedImage when checkedRect has area
    Color frameColor{255, 255, 255, 255};
    Color fillColor{80, 80, 80};
    Color crossColor{255, 255, 0};
    bool offsetDraw = false; // draws only offsetImage, 12 pixels up and left

    Checkbox(QuillImage* unchecked, QuillImage* checkedPicture, QuillImage* offset, int boxId,
             CheckboxListener* boxListener);
    ~Checkbox() override;

    using Widget::MouseDown;

    void Draw(Graphics* g) override;
    void MouseDown(int px, int py, int clickCount) override;

    // The listener hears the change only when tell is set.
    virtual void SetChecked(bool check, bool tell);
    virtual bool IsChecked() { return checked; }
    virtual void SetOffsetDraw(bool flag);
    virtual bool GetOffsetDraw() { return offsetDraw; }
};

} // namespace Quill
