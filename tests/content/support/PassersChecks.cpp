// The passers-by of the level's street: their types in the settings and
// their pictures sized to the grids and frame boxes the types give.
#include "content/support/ContentChecks.h"

#include <string>

namespace contentcheck {
namespace {

// Both of the clown's freeze times must reach this value in checkPassers: 999990 passes, 999989 is
// reported.
constexpr double kNeverByItself = 999990;
// Counts from 0 through the Passer_ elements in file order, so the clown must be the tenth; an
// element put in before it would shift another type into its place.
constexpr int kClownType = 9;

// A missing attribute reads as empty text, so callers need no test of their own for it.
std::string Text(const Element& e, const std::string& attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? std::string() : found->second;
}

// The strip holds cols cels of the frame box side by side (rows high).
void CheckStrip(Problems& problems, const std::string& name, const std::string& path, long cols, long rows,
                long width, long height) {
    long w = 0, h = 0;
    PictureSize(path + ".png", &w, &h);
    // The cels may be larger than the frame box but must divide evenly: for 4 x 2 cels of 50 x 60,
    // a 204 x 120 picture passes, 202 x 120 leaves a remainder and 196 x 120 is too narrow.
    if (w == 0)
        problems.push_back(name + ": " + path + ".png missing");
    else if (w < cols * width || h < rows * height || w % cols != 0 || h % rows != 0)
        problems.push_back(name + ": " + path + ".png " + std::to_string(w) + " x " + std::to_string(h) +
                           " does not hold " + std::to_string(cols) + " x " + std::to_string(rows) + " cels of " +
                           std::to_string(width) + " x " + std::to_string(height));
}

void CheckType(Problems& problems, const Element& e, int type) {
    const std::string name = "Passers " + e.name;
    const bool car = Decimal(e, "auto") != 0;
    const long cols = long(Decimal(e, "cols")), rows = long(Decimal(e, "rows"));
    if (cols < 1 || rows < 1)
        problems.push_back(name + ": grid below 1");
    if (Decimal(e, "scale") <= 0 || Decimal(e, "move_speed") <= 0)
        problems.push_back(name + ": scale and move_speed must be above 0");
    // The clown is left out here because checkPassers holds its times to the much higher
    // kNeverByItself.
    if (type != kClownType && Decimal(e, "freeze_time_a") <= 0)
        problems.push_back(name + ": freeze_time_a not above 0");
    // Equal times pass, and the clown is held to this order too.
    if (Decimal(e, "freeze_time_b") < Decimal(e, "freeze_time_a"))
        problems.push_back(name + ": freeze_time_b below freeze_time_a");
    for (const char* side : {"r", "l"}) {
        const std::string image = Text(e, std::string("img_") + side);
        const long width = long(Decimal(e, std::string("pic_wid_") + side));
        const long height = long(Decimal(e, std::string("pic_hei_") + side));
        if (width <= 0 || height <= 0)
            problems.push_back(name + ": no frame box for side " + side);
        // A car's body is one picture whatever its grid says.
        CheckStrip(problems, name, "data/" + image, car ? 1 : cols, car ? 1 : rows, width, height);
        if (!car)
            CheckCelEdges(problems, "data/" + image + ".png", rows, cols);
    }
    // Both sides share the one wheel picture, so only the wheel positions are compared between
    // them.
    if (car) {
        long w = 0, h = 0;
        PictureSize("data/" + Text(e, "wheel_img") + ".png", &w, &h);
        if (w == 0)
            problems.push_back(name + ": wheel picture missing");
        // Mirrored, the body keeps its wheels only when they sit alike on
        // both sides.
        for (const char* wheel : {"wheel1_x", "wheel1_y", "wheel2_x", "wheel2_y"})
            if (Decimal(e, std::string(wheel) + "_r") != Decimal(e, std::string(wheel) + "_l"))
                problems.push_back(name + ": " + wheel + " differs between the sides");
    }
}

} // namespace

void checkPassers(Problems& problems) {
    // These point into elements, which is const and so keeps its items in place while the pointers
    // are used.
    std::vector<const Element*> types;
    const std::vector<Element> elements = elementsOf("data/properties/settings_ingame.xml");
    for (const Element& e : elements)
        if (e.section == "Settings/InGame/Passers" && e.name.find("Passer_") != std::string::npos)
            types.push_back(&e);
    // Ten is the clown's index plus one; without the return, types[kClownType] below would read
    // past the end.
    if (types.size() < 10) {
        problems.push_back("Passers: " + std::to_string(types.size()) + " types, the clown is type 9");
        return;
    }
    bool pedestrian = false, car = false;
    for (size_t t = 0; t < types.size(); ++t) {
        CheckType(problems, *types[t], int(t));
        // The conditional picks which of the two flags to set. The clown is skipped, so it can't
        // stand in for the pedestrian or the car that the level needs.
        if (int(t) != kClownType)
            (Decimal(*types[t], "auto") != 0 ? car : pedestrian) = true;
    }
    if (!pedestrian || !car)
        problems.push_back("Passers: pedestrians and cars both needed");
    const Element& clown = *types[kClownType];
    if (Decimal(clown, "freeze_time_a") < kNeverByItself || Decimal(clown, "freeze_time_b") < kNeverByItself)
        problems.push_back("Passers clown: comes by itself");
    // Stage numbers are single digits, so a text search is enough: stages "1,2,3" gives five
    // problems, for 4 to 8.
    for (int stage = 1; stage <= 8; ++stage)
        if (Text(clown, "stages").find(std::to_string(stage)) == std::string::npos)
            problems.push_back("Passers clown: not in stage " + std::to_string(stage));
    for (const char* path : {"data/passer_clown/s_promo", "data/passer_clown/s_promo_glow"})
        NeedPicture(problems, path);
}

} // namespace contentcheck
