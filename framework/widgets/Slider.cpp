/*
 * Maps a value from 0 to 1 onto the thumb's travel, which is the slider's width less the thumb's.
 * A press on the thumb starts a drag, and a press elsewhere jumps to that place. MouseDrag reports
 * each change, and MouseUp ends the drag and reports the final value.
 */
#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/InputCodes.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Quill {

namespace {
}

Slider::Slider(QuillImage* track, QuillImage* thumb, int sliderId, SliderListener* sliderListener)
    : listener(sliderListener), id(sliderId), trackImage(track), thumbImage(thumb) {}

Slider::~Slider() = default;

int Slider::ThumbWidth() const {
    return thumbImage != nullptr ? thumbImage->GetWidth() : 0;
}

// With width 210, a thumb of 10 and value 0.25, the left edge is at 50. Whole pixels serve the hit
// test; Draw keeps the fraction.
int Slider::GetThumbLeft() const {
    return int((width - ThumbWidth()) * value);
}

bool Slider::OnThumb(int px) const {
    const int left = GetThumbLeft();
    return px >= left && px < left + ThumbWidth();
}

void Slider::SetAppCursor(int cursor) {
    if (widgetManager != nullptr && widgetManager->application != nullptr)
        widgetManager->application->SetCursor(cursor);
}

// Doesn't call the listener, so an owner can set the value without hearing back.
void Slider::SetValue(double newValue) {
    value = std::clamp(newValue, 0.0, 1.0);
    // The thumb may stick out of the slider's rectangle.
    MarkDirtyFull();
}

void Slider::MouseDown(int px, int, int) {
    if (OnThumb(px)) {
        SetAppCursor(kCursorDrag);
        // Keeps the thumb from jumping to the mouse: grabbed at 55 with its left edge at 50, the
        // offset is 5, and dragging to 105 over a travel of 200 gives 0.5.
        grabOffset = px - GetThumbLeft();
        dragging = true;
    } else if (width > 0) {
        // Dividing by the full width makes the slider's two ends give 0 and 1. The listener learns
        // of the jump on release.
        SetValue(double(px) / width);
    }
}

void Slider::MouseDrag(int px, int) {
    if (!dragging)
        return;
    const int travel = width - ThumbWidth();
    const double newValue = travel > 0 ? std::clamp(double(px - grabOffset) / travel, 0.0, 1.0) : 0.0;
    if (newValue == value)
        return;
    value = newValue;
    if (listener != nullptr)
        listener->SliderVal(id, value);
    MarkDirtyFull();
}

// Reports after every release, so an owner can act once the value settles.
void Slider::MouseUp(int, int) {
    dragging = false;
    SetAppCursor(kCursorArrow);
    if (listener != nullptr)
        listener->SliderVal(id, value);
}

void Slider::MouseMove(int px, int) {
    SetAppCursor(OnThumb(px) ? kCursorDrag : kCursorArrow);
}

void Slider::MouseLeave() {
    // During a drag the cursor keeps its shape outside the slider until MouseUp resets it.
    if (!dragging)
        SetAppCursor(kCursorArrow);
}

void Slider::Draw(Graphics* g) {
    if (trackImage != nullptr) {
        const int cw = trackImage->GetWidth(), ch = trackImage->GetHeight();
        // The source leaves out the picture's last column and row.
        g->DrawImage(trackImage, Rect(0, (height - ch) / 2, width, ch), Rect(0, 0, cw - 1, ch - 1));
    }
    if (thumbImage != nullptr)
        g->DrawImageF(thumbImage, float((width - thumbImage->GetWidth()) * value),
                      float((height - thumbImage->GetHeight()) * 0.5));
}

} // namespace Quill
