#pragma once

namespace Quill {

// What a list widget tells its owner; every call carries the list's id.
// Not owned by the list.
class ListListener {
public:
    // A press on the highlighted line; clickCount is 1 or 2 whichever
    // button was used.
    virtual void ListClicked(int, int /*lineIndex*/, int /*clickCount*/) {}
    // The list was detached from the widget manager.
    virtual void ListClosed(int) {}
    // The line under the mouse changed; -1 for none.
    virtual void ListHiliteChanged(int, int /*oldIndex*/, int /*newIndex*/) {}

protected:
    ~ListListener() = default;
};

} // namespace Quill
