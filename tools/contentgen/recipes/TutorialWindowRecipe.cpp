// The in-game tutorial's sliding windows (data/tutorial), in three sizes
// for longer and shorter tips. They share the map tutorial window's look:
// a wooden board with gold trim around a dark inset for the light text.
// All three are as wide as each other. In the medium and the small one the
// text moves up by 45 and 65 pixels, the skip box by 85 and 145 and, in
// the medium one, Ok by 70: the medium one is 82 pixels shorter than the
// big one and holds two lines of text over the skip box and Ok, which steps
// with one or two lines use; the small one, 145 pixels shorter, suits one
// line without either. The big one holds three lines of text, the Ok
// button and the skip box with a small margin and no more: it glides over
// the kitchen, and every pixel of it hides the floor.
#include "art/Art.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"

#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr int kWidth = 340;
constexpr int kBigHeight = 210;

Task window(const std::string& size, int height) {
    return {"tut_window_" + size, 1, [=](Output& out) {
                Picture p(kWidth, height);
                darkPanel(p.cr(), {4, 4, kWidth - 8.0, height - 8.0}, true);
                return p.save(out, "tutorial/tut_window_" + size + ".png");
            }};
}

} // namespace

Recipe tutorialWindowRecipe() {
    Recipe r;
    r.name = "tutorial-windows";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{window("big", kBigHeight), window("medium", kBigHeight - 82),
                                 window("small", kBigHeight - 145)};
    };
    return r;
}

} // namespace contentgen
