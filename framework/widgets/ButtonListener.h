#pragma once

namespace Quill {

// What a button tells its owner; every call carries the button's id. The
// owner keeps the listener alive as long as its buttons, which do not own
// it.
class ButtonListener {
public:
    // The button calls this form with the press's number of clicks (1, or 2
    // for a double click), whichever button it was.
    virtual void ButtonPress(int id, int /*clickCount*/) { ButtonPress(id); }
    virtual void ButtonPress(int) {}
    // A press ended over the button.
    virtual void ButtonDepress(int) {}
    // Every update while the button is held and the mouse is over it.
    virtual void ButtonDownTick(int) {}
    virtual void ButtonMouseEnter(int) {}
    virtual void ButtonMouseLeave(int) {}
    // Local coordinates.
    virtual void ButtonMouseMove(int, int, int) {}

protected:
    ~ButtonListener() = default;
};

} // namespace Quill
