#pragma once

// The comics' painted scenes: the harbour diner outside at dawn, in summer,
// at noon and at night, inside dusty and cleaned up, on a rainy day, and the
// places the story visits (the market, the terrace, the boardwalk, the fair).
// Scenes are calmer than the figures on them. Outdoor harbour scenes and the
// fair are larger than the screen so the view can zoom in sharply.

#include <functional>
#include <string>
#include <vector>

namespace art {
class Picture;
}

namespace comics {

struct SceneryPicture {
    std::string name; // file name under data/comics/bg/
    int width, height;
    std::function<void(art::Picture&)> draw;
};

// Every background, by name.
const std::vector<SceneryPicture>& sceneries();

} // namespace comics
