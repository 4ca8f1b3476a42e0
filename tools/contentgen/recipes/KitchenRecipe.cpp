// The kitchen: stoves with their dish icons, the layers of the cooked
// dishes, the small signs of the kitchen (queue tick, purchase
// tabs, hot steam, sauce drop, dirty dishes) and the cooks at the stove.
#include "art/Art.h"
#include "art/Devices.h"
#include "art/Dishes.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;

// Dish layer pictures: the dish's foot at (22, 40), 36 px wide; the game
// lifts each layer by its step.
constexpr int kDishSize = 44;
constexpr double kDishCx = 22, kDishBase = 40, kDishWidth = 36;

std::string num(int n) {
    return std::to_string(n);
}

// The cooker of each dish: the stove, the grill and the griddle.
constexpr Cooker kCookers[3] = {Cooker::Stove, Cooker::Grill, Cooker::Griddle};
constexpr Box kStoveBox{0, 0, 112, 100};
// Not bought: tied round the front under the cooktop, the bow on the back.
constexpr Wrapping kStoveWrapping{56, 52, 8, 84};

// The dish icon: a round paper badge with a gold rim and the dish on it.
void dishIcon(Picture& p, int dish) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0;
    ellipse(cr, c, c, 27, 27);
    shaded(cr, palette::paper, {c - 27, c - 27, 54, 54});
    ellipse(cr, c, c, 23, 23);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::gold);
    cairo_stroke(cr);
    dishStack(cr, dish, c, c + 15, 34);
}

void tick(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 16, 16, 13, 13);
    shaded(cr, palette::moodGood, {3, 3, 26, 26}, kSmallOutline);
    cairo_move_to(cr, 9, 16);
    cairo_line_to(cr, 14, 21);
    cairo_line_to(cr, 23, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3.5);
    setColour(cr, palette::white);
    cairo_stroke(cr);
}

// The purchase tab: a coin on the left, room for the price on the right.
void tab(Picture& p, bool affordable) {
    cairo_t* cr = p.cr();
    button(cr, {1, 1, p.width() - 2.0, p.height() - 4.0}, ButtonState::Normal,
           affordable ? palette::gold : palette::silver);
    if (affordable) {
        coin(cr, 11, 12, 7);
    } else {
        ellipse(cr, 11, 12, 7, 7);
        shaded(cr, hex(0x9aa1a8), {4, 5, 14, 14}, kSmallOutline);
    }
}

void outOfOrder(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{1, 1, p.width() - 2.0, p.height() - 2.0};
    roundedRect(cr, b, 8);
    shaded(cr, palette::moodBad, b, kSmallOutline);
    const Box bar{b.x + 10, b.cy() - 3, b.w - 20, 6};
    roundedRect(cr, bar, 3);
    flat(cr, palette::white, 0);
}

void drop(Picture& p) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0, w = p.width() - 4.0, top = 2.5, h = p.height() - 5.0;
    const double belly = top + h - w / 2;
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + w * 0.2, top + h * 0.3, cx + w / 2, belly - w * 0.4, cx + w / 2, belly);
    cairo_arc(cr, cx, belly, w / 2, 0, kPi);
    cairo_curve_to(cr, cx - w / 2, belly - w * 0.4, cx - w * 0.2, top + h * 0.3, cx, top);
    cairo_close_path(cr);
    shaded(cr, palette::tomato, {cx - w / 2, top, w, h}, kSmallOutline);
}

// A tray with a used plate, a cup and crumbs.
void dirtyService(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Box tray{2, h - 14, w - 4, 11};
    roundedRect(cr, tray, 5);
    shaded(cr, palette::woodWarm, tray, kSmallOutline);
    ellipse(cr, w * 0.4, h - 16, w * 0.26, 6);
    shaded(cr, palette::white, {w * 0.14, h - 22, w * 0.52, 12}, kSmallOutline);
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, w * 0.3 + i * 4.5, h - 16 + (i % 2) * 2, 1.6, 1.2);
        flat(cr, palette::patty, 0);
    }
    const Box cup{w * 0.68, h - 30, 11, 16};
    roundedRect(cr, cup, 3);
    shaded(cr, palette::wallMint, cup, kSmallOutline);
}

// Dish layers: one picture per layer, shadow beside them.
std::vector<Task> dishTasks() {
    std::vector<Task> tasks;
    const struct {
        const char* folder;
        const char* name;
        DishLayer layer;
    } layers[] = {
        {"bottom", "bottom_", DishLayer::Bottom},
        {"meat", "foods_", DishLayer::Meat},
        {"top", "top_", DishLayer::Top},
        {"top_hot", "top_hot_", DishLayer::TopHot},
    };
    for (int dish = 1; dish <= 3; ++dish) {
        for (const auto& l : layers)
            tasks.push_back(pictureTask(std::string("foods/") + l.folder + "/" + l.name + num(dish), kDishSize,
                                        kDishSize, [dish, layer = l.layer](Picture& p) {
                                            dishLayer(p.cr(), layer, dish, kDishCx, kDishBase, kDishWidth);
                                        }));
        const DishLayer toppings[] = {DishLayer::Topping1, DishLayer::Topping2, DishLayer::Topping3};
        for (int k = 1; k <= 3; ++k)
            tasks.push_back(pictureTask("foods/upgrade/foods_upg_" + num(dish) + "_" + num(k), kDishSize, kDishSize,
                                        [dish, layer = toppings[k - 1]](Picture& p) {
                                            dishLayer(p.cr(), layer, dish, kDishCx, kDishBase, kDishWidth);
                                        }));
        // A goal's dish code may leave the tens to any digit with a 5, as
        // "51000" for every dish 1 however numbered: the goal board draws
        // that dish from its code, so the number 5x has the dish's layers.
        for (int k = 0; k < 3; ++k)
            tasks.push_back(pictureTask(std::string("foods/") + layers[k].folder + "/" + layers[k].name +
                                            num(50 + dish),
                                        kDishSize, kDishSize, [dish, layer = layers[k].layer](Picture& p) {
                                            dishLayer(p.cr(), layer, dish, kDishCx, kDishBase, kDishWidth);
                                        }));
        // Drawn into a 64 px box from the dish's top-left corner.
        tasks.push_back(pictureTask("foods/shdw/shdw_" + num(dish), 64, 64, [](Picture& p) {
            floorShadow(p.cr(), kDishCx, kDishBase - 1, kDishWidth * 0.55, 4);
        }));
    }
    return tasks;
}

// --- The cooks at the stove ---

// A cook at work, the arms flipping and stirring, the feet at feetY. Behind
// a stove only what shows above its back edge is drawn (clipY).
void cookFrame(cairo_t* cr, double cx, double feetY, double clipY, const Look& look, int frame) {
    cairo_save(cr);
    cairo_rectangle(cr, cx - 32, 0, 64, clipY);
    cairo_clip(cr);
    const double phase = frame / 8.0 * 2 * kPi;
    Pose pose;
    pose.bob = std::sin(2 * phase);
    pose.rightArm = 0.55 * std::sin(phase);
    pose.leftArm = -0.5 * std::sin(phase);
    pose.mood = Mood::Joy;
    const double height = 96;
    figure(cr, cx, feetY, height, look, pose);
    // A short spatula in the right hand, inside the cel as it flips.
    const Point hand = handPosition(cx, feetY, height, look, pose, 1);
    const double angle = -1.25 + 0.35 * std::sin(phase);
    const double ex = hand.x + 11 * std::cos(angle), ey = hand.y + 11 * std::sin(angle);
    cairo_move_to(cr, hand.x, hand.y);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::woodDark);
    cairo_stroke(cr);
    ellipse(cr, ex + 3 * std::cos(angle), ey + 3 * std::sin(angle), 4.5, 2.5);
    shaded(cr, palette::metal, {ex - 4, ey - 3, 8, 6}, 1.2);
    cairo_restore(cr);
}

// A strip of 8 cels 64 wide and celHeight high.
Task cookTask(const std::string& file, const Look& look, double feetY, double clipY, int celHeight) {
    return {file, 2, [=](Output& out) {
                Picture p(8 * 64, celHeight);
                for (int f = 0; f < 8; ++f)
                    cookFrame(p.cr(), f * 64 + 32, feetY, clipY, look, f);
                return p.save(out, file + ".png");
            }};
}

// Behind a stove, clipped at its back edge 88 px down the cel (92 for the
// heroine, whose strip the settings lift 4 px more).
Task stoveCookTask(const std::string& file, const Look& look, double clipY) {
    return cookTask(file, look, clipY + 29, clipY, 100);
}

// Beside a topping station the whole worker shows, from the chef's hat
// 4 px under the cel's top to the floor shadow, the feet 103 px down.
Task stationCookTask(const std::string& file, const Look& look) {
    return cookTask(file, look, 103, 108, 108);
}

Recipe kitchenRecipe(const char* name, std::function<std::vector<Task>()> tasks) {
    Recipe r;
    r.name = name;
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [tasks](const Output&) { return tasks(); };
    return r;
}

} // namespace

Recipe stovesRecipe() {
    return kitchenRecipe("stoves", [] {
        std::vector<Task> tasks;
        for (int t = 0; t < 3; ++t) {
            for (int level = 1; level <= 3; ++level)
                tasks.push_back(pictureTask("stoves/stove_" + num(t) + "_0_" + num(level), 112, 100,
                                            [t, level](Picture& p) { cooker(p.cr(), kStoveBox, kCookers[t], level); }));
            tasks.push_back(pictureTask("stoves/stove_" + num(t) + "_2", 112, 100, [t](Picture& p) {
                forSale(p.cr(), kStoveBox, kStoveWrapping, [t](cairo_t* cr) { cooker(cr, kStoveBox, kCookers[t], 1); });
            }));
            tasks.push_back(pictureTask("stoves/icon_" + num(t + 1), 62, 62, [t](Picture& p) { dishIcon(p, t + 1); }));
        }
        tasks.push_back(pictureTask("stoves/icon_glow", 62, 62,
                                    [](Picture& p) { glow(p.cr(), 31, 31, 31, withAlpha(palette::gold, 0.8)); }));
        return tasks;
    });
}

Recipe kitchenFoodsRecipe() {
    return kitchenRecipe("kitchen foods", [] { return dishTasks(); });
}

Recipe kitchenSignsRecipe() {
    return kitchenRecipe("kitchen signs", [] {
        return std::vector<Task>{
            pictureTask("objects/tick", 32, 32, tick),
            pictureTask("upgrade/tab", 60, 26, [](Picture& p) { tab(p, true); }),
            pictureTask("upgrade/tab_2", 60, 26, [](Picture& p) { tab(p, false); }),
            pictureTask("upgrade/out_of_order", 60, 26, outOfOrder),
            pictureTask("game_bonuses/hot", 32, 20, [](Picture& p) { steam(p.cr(), 16, 17, 15); }),
            pictureTask("game_bonuses/drop", 12, 16, drop),
            pictureTask("dirty_service/dirty_service", 48, 36, dirtyService),
        };
    });
}

Recipe stoveCooksRecipe() {
    return kitchenRecipe("stove cooks", [] {
        std::vector<Task> tasks;
        const char* folders[3] = {"staff_man_", "staff_female_", "staff_blonde_"};
        for (int type = 0; type < 3; ++type)
            for (int level = 1; level <= 3; ++level)
                tasks.push_back(
                    stoveCookTask(std::string(folders[type]) + num(level) + "/stove_cook_" + num(type) + "_0",
                                  staffLook(type, level), 88));
        tasks.push_back(stoveCookTask("hero/stove", taviLook(), 92));
        for (int type = 0; type < 3; ++type)
            for (int level = 1; level <= 3; ++level)
                tasks.push_back(
                    stationCookTask(std::string(folders[type]) + num(level) + "/upgrade_cook_" + num(type) + "_0",
                                    staffLook(type, level)));
        tasks.push_back(stationCookTask("hero/work", taviLook()));
        return tasks;
    });
}

} // namespace contentgen
