#pragma once

namespace Quill {

// Told where a scrolled view now starts, as a fractional line or item index.
class ScrollListener {
public:
    virtual void ScrollPosition(int, double /*position*/) {}

protected:
    ~ScrollListener() = default;
};

} // namespace Quill
