#pragma once

#include "framework/widgets/Widget.h"

namespace Quill {

class QuillImage;

// What a slider tells its owner: the value, 0 to 1.
class SliderListener {
public:
    virtual void SliderVal(int, double /*value*/) {}

protected:
    ~SliderListener() = default;
};

// A horizontal track with a thumb that gives a value from 0 to 1. The thumb
// is dragged by where it was grabbed; a click off the thumb jumps the value
// to the click's place over the whole width. Every release reports the
// value. Images and listener are not owned.
class Slider : public Widget {
public:
    SliderListener* listener;
    double value = 0;
    int id;
    QuillImage* trackImage;
    QuillImage* thumbImage;
    bool dragging = false;
    int grabOffset = 0; // from the thumb's left edge
    bool horizontal = true;

    Slider(QuillImage* track, QuillImage* thumb, int sliderId, SliderListener* sliderListener);
    ~Slider() override;

    using Widget::MouseDown;
    using Widget::MouseUp;

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int px, int py) override;
    void MouseDown(int px, int py, int clickCount) override;
    void MouseUp(int px, int py) override;
    void MouseDrag(int px, int py) override;

    // Clamped to 0..1.
    virtual void SetValue(double newValue);

    int GetThumbLeft() const;

private:
    int ThumbWidth() const;
    bool OnThumb(int px) const;
    void SetAppCursor(int cursor);
};

} // namespace Quill
