// The workers and the heroine on the floor: every picture of their sets
// (standing front and back, serving, walking four ways, carrying, in and
// out at each kind of device, greeting, joy) for the man, the woman and
// the blonde at staff levels 1-3 and for the heroine, plus the glow of a
// worker in the hand, the floor shadow under a figure and the coffee icon.
//
// Each picture is a strip of cels in a grid of rows and columns; every cel
// is a function of its frame number within the grid, so a grid of any size
// plays one whole cycle.
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;
constexpr int kCelWidth = 64;
// Room above the head in a cel: a worker's chef hat and the heroine's hop
// of joy stay inside it.
constexpr double kHeadroom = 10;

// How a picture moves: which way the figure faces, whether it walks, what
// its hands do.
enum class Motion { Stand, Serve, Walk, Carry, Greet, Joy };

struct Sheet {
    std::string name;
    int rows = 1, cols = 8;
    View view = View::Front;
    Motion motion = Motion::Stand;
    bool mirrored = false; // facing left
};

// One cel: the figure's feet at the bottom centre of the cel.
void drawCel(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Sheet& sheet, int frame,
             int frames) {
    const double phase = frames > 0 ? double(frame) / frames : 0;
    Pose pose;
    switch (sheet.motion) {
    case Motion::Stand:
        pose = idlePose(frame, frames);
        pose.mood = Mood::Calm;
        break;
    case Motion::Serve:
        pose = idlePose(frame, frames);
        pose.holdFront = true;
        break;
    case Motion::Walk:
        pose = walkPose(frame * 8 / std::max(1, frames));
        break;
    case Motion::Carry: {
        // The packed dish is held low, where the hands hang in the walks
        // the game also shows a carrier in, so that it stays at the hands.
        pose = walkPose(frame * 8 / std::max(1, frames));
        pose.holdFront = pose.holdLow = true;
        break;
    }
    case Motion::Greet:
        // The hand waves beside the head, inside the cel.
        pose = idlePose(frame, frames);
        pose.wave = 0.96 + 0.05 * std::sin(phase * 4 * kPi);
        break;
    case Motion::Joy:
        pose.armsUp = true;
        pose.bob = -3 * std::fabs(std::sin(phase * 2 * kPi));
        break;
    }
    pose.view = sheet.view;
    cairo_save(cr);
    if (sheet.mirrored) {
        cairo_translate(cr, cx, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, -cx, 0);
    }
    figure(cr, cx, feetY, height, look, pose);
    cairo_restore(cr);
}

Task sheetTask(const std::string& folder, const Look& look, int celHeight, const Sheet& sheet) {
    const std::string file = folder + sheet.name;
    return {file, 2, [=](Output& out) {
                Picture p(sheet.cols * kCelWidth, sheet.rows * celHeight);
                const int frames = sheet.rows * sheet.cols;
                for (int f = 0; f < frames; ++f) {
                    const int col = f % sheet.cols, row = f / sheet.cols;
                    cairo_save(p.cr());
                    cairo_rectangle(p.cr(), col * kCelWidth, row * celHeight, kCelWidth, celHeight);
                    cairo_clip(p.cr());
                    drawCel(p.cr(), col * kCelWidth + kCelWidth / 2.0, (row + 1) * celHeight - 4, celHeight - kHeadroom,
                            look, sheet, f, frames);
                    cairo_restore(p.cr());
                }
                return p.save(out, file + ".png");
            }};
}

// The standing strip drawn as a soft golden rim: the figure's shape
// painted at small offsets around it, the figure itself left clear, and
// nothing under the floor line its feet stand on.
Task glowTask(const std::string& folder, const Look& look, int celHeight) {
    const std::string file = folder + "b_stand_glow";
    return {file, 1, [=](Output& out) {
                Picture shape(8 * kCelWidth, celHeight);
                const Sheet stand{"", 1, 8};
                for (int f = 0; f < 8; ++f)
                    drawCel(shape.cr(), f * kCelWidth + kCelWidth / 2.0, celHeight - 4, celHeight - kHeadroom, look,
                            stand, f, 8);
                Picture p(8 * kCelWidth, celHeight);
                cairo_t* cr = p.cr();
                setColour(cr, withAlpha(palette::gold, 0.45));
                for (int a = 0; a < 12; ++a) {
                    const double dx = 3 * std::cos(a * kPi / 6), dy = 3 * std::sin(a * kPi / 6);
                    cairo_mask_surface(cr, shape.surface(), dx, dy);
                }
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
                cairo_set_source_rgba(cr, 0, 0, 0, 1);
                cairo_mask_surface(cr, shape.surface(), 0, 0);
                cairo_rectangle(cr, 0, celHeight - 3, 8 * kCelWidth, 3);
                cairo_fill(cr);
                return p.save(out, file + ".png");
            }};
}

// The grids the game reads for a picture: one row of 8 (joy two rows),
// except the pictures whose grid the game fixes.
struct FixedGrid {
    int personType, level;
    const char* name;
    int rows, cols;
};
constexpr FixedGrid kFixedGrids[] = {
    {0, 1, "f_in_t", 3, 5},  {1, 1, "f_in_t", 4, 6},
    {0, 1, "s_out_t", 3, 6}, {1, 2, "f_in_t", 4, 6},
    {2, 2, "f_in_t", 2, 5},  {0, 2, "f_in_b", 2, 7},
    {0, 2, "s_in_t", 4, 5},  {0, 2, "s_out_t", 6, 5},
    {3, 0, "walk_r", 4, 4},  {3, 0, "walk_single_b_out", 4, 4},
};

void applyFixedGrid(Sheet& sheet, int personType, int level) {
    for (const FixedGrid& g : kFixedGrids)
        if (g.personType == personType && (personType == 3 || g.level == level) && sheet.name == g.name) {
            sheet.rows = g.rows;
            sheet.cols = g.cols;
        }
}

// The in-and-out walks at the devices, by their staff names: the stoves'
// walk in sideways and out toward the viewer; the stations' and makers'
// walk up into the top row ("t") or down into the bottom one ("b"); the
// order tables are worked from behind ("up") or from the front ("down").
// A worker walks out of an order table sideways with the packed dish
// before it, in the carrying pose.
struct DeviceWalk {
    const char* name;
    View view;
    bool mirrored;
    bool carrying = false;
};

Sheet deviceSheet(const DeviceWalk& walk) {
    Sheet s;
    s.name = walk.name;
    s.view = walk.view;
    s.mirrored = walk.mirrored;
    s.motion = walk.carrying ? Motion::Carry : Motion::Walk;
    return s;
}

// The walks into and out of the order tables, the same files for every
// worker and the heroine.
void addCounterWalks(std::vector<Sheet>& sheets) {
    const DeviceWalk walks[] = {
        {"up_in_r", View::Back, false},          {"up_in_l", View::Back, true},
        {"up_out_r", View::Side, false, true},   {"up_out_l", View::Side, true, true},
        {"down_in_r", View::Front, false},       {"down_in_l", View::Front, true},
        {"down_out_r", View::Side, false, true}, {"down_out_l", View::Side, true, true},
    };
    for (const DeviceWalk& d : walks)
        sheets.push_back(deviceSheet(d));
}

std::vector<Sheet> staffSheets() {
    std::vector<Sheet> sheets = {
        {"b_stand", 1, 8, View::Front, Motion::Stand},    {"t_distr", 1, 8, View::Back, Motion::Serve},
        {"f_distr", 1, 8, View::Front, Motion::Serve},    {"b_walk", 1, 8, View::Front, Motion::Walk},
        {"t_walk", 1, 8, View::Back, Motion::Walk},       {"r_walk", 1, 8, View::Side, Motion::Walk},
        {"t_walk_tray", 1, 8, View::Back, Motion::Carry}, {"r_walk_tray", 1, 8, View::Side, Motion::Carry},
        {"greet", 1, 8, View::Front, Motion::Greet},      {"win", 2, 8, View::Front, Motion::Joy},
    };
    const DeviceWalk devices[] = {
        {"st_in_r", View::Side, false},          {"st_in_l", View::Side, true},
        {"st_out_r", View::Front, false},        {"st_out_l", View::Front, true},
        {"f_in_t", View::Back, false},           {"f_in_b", View::Front, false},
        {"f_out_t", View::Front, false},         {"f_out_b", View::Back, false},
        {"s_in_t", View::Back, false},           {"s_in_b", View::Front, false},
        {"s_out_t", View::Front, false},         {"s_out_b", View::Back, false},
    };
    for (const DeviceWalk& d : devices)
        sheets.push_back(deviceSheet(d));
    addCounterWalks(sheets);
    return sheets;
}

std::vector<Sheet> heroSheets() {
    std::vector<Sheet> sheets = {
        {"stand", 1, 8, View::Front, Motion::Stand},
        {"t_distr", 1, 8, View::Back, Motion::Serve},
        {"f_distr", 1, 8, View::Front, Motion::Serve},
        {"walk_b", 1, 8, View::Front, Motion::Walk},
        {"walk_t", 1, 8, View::Back, Motion::Walk},
        {"walk_r", 1, 8, View::Side, Motion::Walk},
        // Her carrying walks: "walk_food_r" is the one shown walking up,
        // "walk_food_t" the one shown walking sideways.
        {"walk_food_r", 1, 8, View::Back, Motion::Carry},
        {"walk_food_t", 1, 8, View::Side, Motion::Carry},
        {"greet", 1, 8, View::Front, Motion::Greet},
        {"joy", 2, 8, View::Front, Motion::Joy},
    };
    const DeviceWalk devices[] = {
        {"walk_stove_in_l", View::Side, true},    {"walk_stove_in_r", View::Side, false},
        {"walk_stove_out_r", View::Front, false}, {"walk_stove_out_l", View::Front, true},
        {"walk_upg_t_in", View::Back, false},     {"walk_upg_b_in", View::Front, false},
        {"walk_upg_b_out", View::Back, false},    {"walk_upg_t_out", View::Front, false},
        {"walk_single_t_in", View::Back, false},  {"walk_single_b_in", View::Front, false},
        {"walk_single_b_out", View::Back, false}, {"walk_single_t_out", View::Front, false},
    };
    for (const DeviceWalk& d : devices)
        sheets.push_back(deviceSheet(d));
    addCounterWalks(sheets);
    return sheets;
}

std::vector<Task> figureTasks() {
    std::vector<Task> tasks;
    const char* folders[3] = {"staff_man_", "staff_female_", "staff_blonde_"};
    for (int type = 0; type < 3; ++type)
        for (int level = 1; level <= 3; ++level) {
            const std::string folder = std::string(folders[type]) + std::to_string(level) + "/";
            const Look look = staffLook(type, level);
            for (Sheet sheet : staffSheets()) {
                applyFixedGrid(sheet, type, level);
                tasks.push_back(sheetTask(folder, look, 96, sheet));
            }
            tasks.push_back(glowTask(folder, look, 96));
        }
    for (Sheet sheet : heroSheets()) {
        applyFixedGrid(sheet, 3, 0);
        tasks.push_back(sheetTask("hero/", taviLook(), 100, sheet));
    }
    tasks.push_back(glowTask("hero/", taviLook(), 100));
    return tasks;
}

// A steaming cup of coffee on its saucer.
void coffeeIcon(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 16, 28, 13, 3.5);
    shaded(cr, palette::white, {3, 24, 26, 8});
    cairo_move_to(cr, 7, 14);
    cairo_line_to(cr, 25, 14);
    cairo_curve_to(cr, 25, 24, 21, 28, 16, 28);
    cairo_curve_to(cr, 11, 28, 7, 24, 7, 14);
    cairo_close_path(cr);
    shaded(cr, palette::white, {7, 14, 18, 14});
    ellipse(cr, 27, 19, 3.5, 4);
    outline(cr, 2.0);
    ellipse(cr, 16, 14, 9, 2.5);
    shaded(cr, palette::woodDark, {7, 11, 18, 5}, 1.0);
    steam(cr, 16, 11, 8);
}

} // namespace

Recipe staffFiguresRecipe() {
    Recipe r;
    r.name = "staff figures";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks = figureTasks();
        // The floor shadow under every walker comes with the customers.
        tasks.push_back(pictureTask("staffs/coffee_icon", 34, 34, coffeeIcon));
        return tasks;
    };
    return r;
}

} // namespace contentgen
