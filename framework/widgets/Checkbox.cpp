/*
 * Paints a two-state box and flips it on a press. A press and SetChecked both store the new state
 * first, then tell the listener, then mark the widget dirty, so that the next Draw shows the state
 * the listener heard.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"

namespace Quill {

namespace {
bool HasArea(const Rect& r) {
    return r.width > 0 && r.height > 0;
}
// The offset picture is drawn this far up and left of the box.
constexpr int kOffsetShift = -12;
} // namespace

Checkbox::Checkbox(QuillImage* unchecked, QuillImage* checkedPicture, QuillImage* offset, int boxId,
                   CheckboxListener* boxListener)
    : listener(boxListener), id(boxId), uncheckedImage(unchecked), checkedImage(checkedPicture), offsetImage(offset) {
    showHandCursor = true;
}

Checkbox::~Checkbox() = default;

// The first matching case wins: offset picture, two whole pictures, two cuts of uncheckedImage,
// plain frame.
void Checkbox::Draw(Graphics* g) {
    Widget::Draw(g);
    if (offsetDraw) {
        g->DrawImage(offsetImage, kOffsetShift, kOffsetShift);
    } else if (!HasArea(checkedRect) && checkedImage != nullptr && uncheckedImage != nullptr) {
        g->DrawImage(checked ? checkedImage : uncheckedImage, 0, 0);
    } else if (HasArea(checkedRect) && uncheckedImage != nullptr) {
        g->DrawImage(uncheckedImage, 0, 0, checked ? checkedRect : uncheckedRect);
    } else if (checkedImage == nullptr && uncheckedImage == nullptr) {
        g->SetColor(frameColor);
        g->FillRect(0, 0, width, height);
        g->SetColor(fillColor);
        // The fill starts one pixel in, so a 20 by 20 box keeps a one-pixel frame around an 18 by
        // 18 inside.
        g->FillRect(1, 1, width - 2, height - 2);
        if (checked) {
            g->SetColor(crossColor);
            g->DrawLine(1, 1, width - 2, height - 2);
            g->DrawLine(width - 1, 1, 1, height - 2);
        }
    }
    g->SetColorizeImages(false);
}

void Checkbox::MouseDown(int px, int py, int clickCount) {
    Widget::MouseDown(px, py, clickCount);
    // The first press of a double click has flipped the box already.
    if (clickCount == 2 || clickCount == -2)
        return;
    checked = !checked;
    if (listener != nullptr)
        listener->CheckboxChecked(id, checked);
    MarkDirty();
}

void Checkbox::SetChecked(bool check, bool tell) {
    checked = check;
    // The old state is not compared: with tell set, the listener is called even when check equals
    // the state already held.
    if (tell && listener != nullptr)
        listener->CheckboxChecked(id, checked);
    MarkDirty();
}

void Checkbox::SetOffsetDraw(bool flag) {
    offsetDraw = flag;
    MarkDirty();
}

} // namespace Quill
