// The world map's souvenirs (data/map/gui/map/Souvenirs), one set a stage:
// the keepsake on its plinth as a strip of four cels (a glint and its own
// little motion), the same plinth under a cloth before the stage is
// reached, the photo of the stage's café once it is completed, and the
// texts shown with a reached stage: the district's name on its sign
// (text 1) and the level numbers on the milestones beside its eight points
// (texts 2 to 9).
#include "art/Art.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"
#include "worldmap/Landmarks.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr const char* kFolder = "map/gui/map/Souvenirs/";
using worldmap::kPhotoHeight;
using worldmap::kPhotoWidth;
using worldmap::kSignHeight;
using worldmap::kSignWidth;
constexpr int kCelWidth = worldmap::kKeepsakeWidth, kCelHeight = worldmap::kKeepsakeHeight;
constexpr int kStoneWidth = worldmap::kMilestoneWidth, kStoneHeight = worldmap::kMilestoneHeight;
// The strip's cel grid is the layout's "Souvenirs" cols x rows.
constexpr int kCels = 4, kLevelsPerStage = 8;
// The keepsake a little under its full size, clear of its cel's edges.
constexpr double kKeepsakeScale = 0.9;

Task picture(const std::string& name, int width, int height, std::function<void(Picture&)> draw) {
    return {name, 1, [=](Output& out) {
                Picture p(width, height);
                draw(p);
                return p.save(out, kFolder + name + ".png");
            }};
}

// The keepsake's cel, less a margin, and its foot's middle, inside it so that
// a fit about it can bring in the plinth's bottom line too.
constexpr Box kCel{2, 2, kCelWidth - 4.0, kCelHeight - 4.0};
constexpr Point kFoot{kCelWidth / 2.0, kCelHeight - 4.0};

// The keepsake's four cels, all at the one scale that keeps the widest of
// them whole inside its cel.
void strip(Picture& p, int stage) {
    double scale = kKeepsakeScale;
    for (int cel = 0; cel < kCels; ++cel)
        scale = std::min(scale, kKeepsakeScale * fitScale(kCel, kFoot, [=](cairo_t* cr) {
                                    worldmap::keepsake(cr, stage, kFoot.x, kFoot.y, kKeepsakeScale, cel);
                                }));
    for (int cel = 0; cel < kCels; ++cel)
        worldmap::keepsake(p.cr(), stage, cel * kCelWidth + kFoot.x, kFoot.y, scale, cel);
}

void covered(Picture& p) {
    fitInside(p.cr(), kCel, kFoot,
              [](cairo_t* cr) { worldmap::coveredKeepsake(cr, kFoot.x, kFoot.y, kKeepsakeScale); });
}

// The sky of the photo by the stage's weather, with rain or early stars.
void sky(cairo_t* cr, Box scene, worldmap::Weather weather) {
    cairo_rectangle(cr, scene.x, scene.y, scene.w, scene.h);
    switch (weather) {
    case worldmap::Weather::Rain:
        verticalGradient(cr, scene, hex(0x8d9aab), hex(0xb9c4cf));
        break;
    case worldmap::Weather::Evening:
        verticalGradient(cr, scene, hex(0x6a5a9c), hex(0xf2a66b));
        break;
    case worldmap::Weather::Sunny:
        verticalGradient(cr, scene, palette::sky, lighter(palette::sky, 0.5));
        break;
    }
    if (weather == worldmap::Weather::Sunny) {
        ellipse(cr, scene.x + scene.w - 9, scene.y + 8, 5, 5);
        flat(cr, palette::cheese, 0);
    }
    if (weather == worldmap::Weather::Evening)
        for (int i = 0; i < 4; ++i) {
            ellipse(cr, scene.x + 6 + i * 13, scene.y + 4 + (i % 2) * 5, 0.9, 0.9);
            flat(cr, palette::white, 0);
        }
}

void rain(cairo_t* cr, Box scene) {
    cairo_save(cr);
    cairo_rectangle(cr, scene.x, scene.y, scene.w, scene.h);
    cairo_clip(cr);
    for (int i = 0; i < 14; ++i) {
        const double x = scene.x + (i * 17 % 52), y = scene.y + (i * 11 % 30);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 2, y + 6);
    }
    setColour(cr, withAlpha(palette::white, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A snapshot of the stage's café under its own sky, in a white border.
void photo(Picture& p, int stage) {
    cairo_t* cr = p.cr();
    const Box card{2, 2, kPhotoWidth - 4.0, kPhotoHeight - 4.0};
    roundedRect(cr, card, 3);
    shaded(cr, palette::white, card, kSmallOutline);
    const Box scene{6, 6, kPhotoWidth - 12.0, kPhotoHeight - 20.0};
    const worldmap::Weather weather = worldmap::weather(stage);
    cairo_save(cr);
    cairo_rectangle(cr, scene.x, scene.y, scene.w, scene.h);
    cairo_clip(cr);
    sky(cr, scene, weather);
    cairo_rectangle(cr, scene.x, scene.y + scene.h - 8, scene.w, 8);
    setColour(cr,
              saturate(weather == worldmap::Weather::Evening ? darker(palette::lettuce, 0.3) : palette::lettuce, 0.7));
    cairo_fill(cr);
    worldmap::cafe(cr, stage, scene.cx(), scene.y + scene.h - 3, 0.42);
    cairo_restore(cr);
    if (weather == worldmap::Weather::Rain)
        rain(cr, scene);
    cairo_rectangle(cr, scene.x, scene.y, scene.w, scene.h);
    outline(cr, 1.0);
    // The stage's number written on the white strip, as on a real print.
    TextStyle caption;
    caption.size = 10;
    caption.fill = hex(0x4f86c6);
    caption.align = Align::Centre;
    text(cr, "Stage " + std::to_string(stage + 1), kPhotoWidth / 2.0, kPhotoHeight - 5, caption);
}

// The district's name on a wooden sign at the café's foot.
void districtSign(Picture& p, int stage) {
    cairo_t* cr = p.cr();
    const Box board{1.5, 1.5, kSignWidth - 3.0, kSignHeight - 3.0};
    roundedRect(cr, board, 5);
    shaded(cr, palette::woodDark, board, kSmallOutline);
    TextStyle label;
    label.size = 12;
    label.fill = palette::paper;
    label.outlineWidth = 2.5;
    label.align = Align::Centre;
    text(cr, worldmap::districtName(stage), kSignWidth / 2.0, 15.5, label);
}

// A milestone with the level's number as the game names it ("2-5").
void milestone(Picture& p, int stage, int level) {
    cairo_t* cr = p.cr();
    const Box stone{1, 1, kStoneWidth - 2.0, kStoneHeight - 2.0};
    roundedRect(cr, stone, 6);
    shaded(cr, hex(0xe6e0d2), stone, kSmallOutline);
    TextStyle number;
    number.size = 12;
    number.fill = palette::outline;
    number.align = Align::Centre;
    text(cr, std::to_string(stage + 1) + "-" + std::to_string(level + 1), kStoneWidth / 2.0, 12.8, number);
}

} // namespace

Recipe souvenirsRecipe() {
    Recipe r;
    r.name = "souvenirs";
    r.source = __FILE__;
    r.modules = {"art", "worldmap"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        for (int stage = 0; stage < worldmap::kStages; ++stage) {
            const std::string base = "souvenir_" + std::to_string(stage + 1);
            tasks.push_back(picture(base, kCelWidth * kCels, kCelHeight, [stage](Picture& p) { strip(p, stage); }));
            tasks.push_back(picture(base + "_2", kCelWidth, kCelHeight, covered));
            tasks.push_back(
                picture(base + "_photo", kPhotoWidth, kPhotoHeight, [stage](Picture& p) { photo(p, stage); }));
            tasks.push_back(
                picture(base + "_text1", kSignWidth, kSignHeight, [stage](Picture& p) { districtSign(p, stage); }));
            for (int level = 0; level < kLevelsPerStage; ++level)
                tasks.push_back(picture(base + "_text" + std::to_string(level + 2), kStoneWidth, kStoneHeight,
                                        [stage, level](Picture& p) { milestone(p, stage, level); }));
        }
        return tasks;
    };
    return r;
}

} // namespace contentgen
