#pragma once

// Temporary: the least of an order table that the customers read, until
// the order tables themselves land and replace this header.

#include "game/floor/TDevice.h"

namespace Quill {

// An order table of the counter. The bonus table offers the finished item
// it holds (`heldItem`, while `ready`) to the most impatient customer, who
// claims it.
class Article : public TDevice {
public:
    ~Article() override = default;

    bool bonusMode = false;
    bool claimed = false;
    bool ready = false;
};

} // namespace Quill
