#pragma once

// The pictures that move on the comics' scenes: the cast in their poses,
// birds, signs, carts, food, weather, lanterns, balloons, fireworks and the
// rest, each on a transparent picture of its own.

#include <functional>
#include <string>
#include <vector>

namespace art {
class Picture;
}

namespace comics {

struct ThingPicture {
    std::string name; // file name under data/comics/things/ or data/comics/cast/
    int width, height;
    std::function<void(art::Picture&)> draw;
};

// Figures of the cast, by name ("tavi_cheer", "dilly_mic_l" ...).
const std::vector<ThingPicture>& castPictures();
// Everything else.
const std::vector<ThingPicture>& thingPictures();

} // namespace comics
