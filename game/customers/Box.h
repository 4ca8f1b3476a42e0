#pragma once

#include "game/customers/DeviceSound.h"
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
    // Loads the five sounds into fresh sample ids (released with the box)
    // and stands at the box point of the settings with the recycler's
    // picture rectangle. A sound without a free id stays silent.
    void Init();
    void PlaySound(unsigned index);
    void StopSound(unsigned index);
    void Draw(Graphics* g) override;

    // The sample id of each sound, -1 for a silent one.
    std::vector<int32_t> soundIds;

private:
    DeviceSound sounds[kSounds];
};

} // namespace Quill
