#pragma once

#include "game/floor/TDevice.h"

namespace Quill {

class Graphics;

// A fixed piece of the dining room's furniture the settings describe (a
// flower stand, a menu board): a board device that only draws its picture
// of the stage folder. It takes part in the scene's hit test like any
// device, but clicking or pointing at it does nothing.
class InterierTable : public TDevice {
public:
    ~InterierTable() override;
    void Draw(Graphics* g) override;
    // Takes the settings entry `index` (its place in the manager's list):
    // position, picture rectangle and the picture with its frame grid.
    void Init(int index);
};

} // namespace Quill
