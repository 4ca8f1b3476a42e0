#pragma once

#include "game/floor/TDevice.h"

#include <cstdint>
#include <vector>

namespace Quill {

class Graphics;

// The box of the closing phase: a board device that takes the leftover food
// sent to it (an arriving item just disappears) and owns the five sounds of
// the closing sequence, played by index: 0 the countdown's loop, 1 the
// clearing's start, 2 the box closing, 3 the clean verdict, 4 the late one.
class Box : public TDevice {
public:
    static constexpr int kSounds = 5;

    ~Box() override;
    // Loads the five sounds into fresh sample ids and stands at the box
    // point of the settings with the recycler's picture rectangle.
    void Init();
    void PlaySound(unsigned index);
    void StopSound(unsigned index);
    void Draw(Graphics* g) override;

    std::vector<int32_t> soundIds;
};

} // namespace Quill
