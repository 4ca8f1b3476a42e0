// The statistics screen's pictures: the intro and result windows, their row
// icons and cups, the heroine's portraits with their blink pictures
// (data/statistic), and the info window and the arcade windows (data/map).
//
// The screen draws each portrait at a fixed place and its blink picture at
// another fixed place, both given below; the portrait's eyes are put where
// the blink picture's lids fall. The gold portrait cheers with her notebook
// and pen raised, each drawn over her at its own fixed place, where her
// hand falls.
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace contentgen {
namespace {

using namespace art;

constexpr int kPortraitW = 300, kPortraitH = 490;
constexpr double kPortraitHeight = 330; // the heroine, feet to the top of her head
// Blink pictures: the lids centred on this point of a 90 x 44 picture.
constexpr int kEyesW = 90, kEyesH = 44;

// Where the screen puts a portrait and its blink picture (at rest).
struct PortraitPlace {
    int pictureX, pictureY, eyesX, eyesY;
};
constexpr PortraitPlace kSilverPlace{50, 16, 182, 156};
constexpr PortraitPlace kBronzePlace{50, 16, 167, 156};
constexpr PortraitPlace kTaskPlace{50, 20, 167, 159};
// Where the screen puts the gold portrait, its notebook and its pen; the
// three rise together as she cheers.
struct GoldPlace {
    int pictureX, pictureY, notebookX, notebookY, penX, penY;
};
constexpr GoldPlace kGoldPlace{55, 100, 32, 182, 235, 204};
constexpr double kGoldFeetX = 140, kGoldFeetY = 400;

// The heroine standing in a portrait, her eye line on the blink picture's.
void portrait(Picture& p, const PortraitPlace& place, const Pose& pose) {
    const double cx = place.eyesX + kEyesW / 2.0 - place.pictureX;
    const double eyeY = place.eyesY + kEyesH / 2.0 - place.pictureY;
    // Solve the feet line from the eye line figure() would draw.
    const double feetY = eyeY + (450 - eyeLineY(450, kPortraitHeight, pose));
    figure(p.cr(), cx, feetY, kPortraitHeight, taviLook(), pose);
}

void blink(Picture& p) {
    closedEyes(p.cr(), kEyesW / 2.0, kEyesH / 2.0, Proportions{kPortraitHeight}.head() / 2, taviLook().skin);
}

Pose portraitPose(Mood mood) {
    Pose pose = idlePose(0, 8);
    pose.mood = mood;
    return pose;
}

// The wide windows leave their left part clear for the heroine.
void wideWindow(Picture& p, bool goldTrim) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {240, 6, 545, 524}, goldTrim);
    cairo_move_to(cr, 548, 80);
    cairo_line_to(cr, 548, 440);
    setColour(cr, withAlpha(palette::paper, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void trophy(Picture& p, Colour metal) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // Handles behind the bowl.
    for (int side : {-1, 1}) {
        ellipse(cr, w / 2 + side * w * 0.31, h * 0.30, w * 0.13, h * 0.12);
        cairo_set_line_width(cr, w * 0.06);
        setColour(cr, shadowTone(metal));
        cairo_stroke_preserve(cr);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, w * 0.18, h * 0.10);
    cairo_line_to(cr, w * 0.82, h * 0.10);
    cairo_curve_to(cr, w * 0.82, h * 0.45, w * 0.68, h * 0.58, w * 0.5, h * 0.60);
    cairo_curve_to(cr, w * 0.32, h * 0.58, w * 0.18, h * 0.45, w * 0.18, h * 0.10);
    cairo_close_path(cr);
    shaded(cr, metal, {w * 0.18, h * 0.1, w * 0.64, h * 0.5});
    shine(cr, {w * 0.28, h * 0.14, w * 0.12, h * 0.3});
    roundedRect(cr, {w * 0.44, h * 0.58, w * 0.12, h * 0.18}, 2);
    shaded(cr, metal, {w * 0.44, h * 0.58, w * 0.12, h * 0.18});
    roundedRect(cr, {w * 0.26, h * 0.76, w * 0.48, h * 0.18}, 6);
    shaded(cr, palette::woodDark, {w * 0.26, h * 0.76, w * 0.48, h * 0.18});
    star(cr, w / 2, h * 0.32, w * 0.12, w * 0.05);
    flat(cr, lighter(metal, 0.3), kSmallOutline);
}

void smileIcon(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 20, 20, 17, 17);
    shaded(cr, palette::cheese, {3, 3, 34, 34}, kSmallOutline);
    for (int side : {-1, 1}) {
        ellipse(cr, 20 + side * 6, 16, 2.2, 3);
        flat(cr, palette::outline, 0);
    }
    mouth(cr, 20, 24, 17, Mood::Joy);
}

void checkIcon(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 20, 20, 17, 17);
    shaded(cr, palette::moodGood, {3, 3, 34, 34}, kSmallOutline);
    cairo_move_to(cr, 11, 20);
    cairo_line_to(cr, 18, 28);
    cairo_line_to(cr, 30, 12);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, palette::white);
    cairo_stroke(cr);
}

// The star sits low in its picture: the screen draws it 35 pixels above
// the top of the number it stands beside.
void starMini(Picture& p) {
    star(p.cr(), 22, 47, 15, 7);
    shaded(p.cr(), palette::gold, {7, 32, 30, 30}, kSmallOutline);
}

void threeStars(Picture& p) {
    cairo_t* cr = p.cr();
    const double places[3][3] = {{14, 28, 11}, {46, 28, 11}, {30, 18, 14}};
    for (const auto& s : places) {
        star(cr, s[0], s[1], s[2], s[2] * 0.45);
        shaded(cr, palette::gold, {s[0] - s[2], s[1] - s[2], 2 * s[2], 2 * s[2]}, kSmallOutline);
    }
}

void clockIcon(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 20, 18, 15, 15);
    shaded(cr, palette::paper, {5, 3, 30, 30}, kSmallOutline);
    cairo_move_to(cr, 20, 18);
    cairo_line_to(cr, 20, 8);
    cairo_move_to(cr, 20, 18);
    cairo_line_to(cr, 27, 21);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    outline(cr, 2);
}

void coins(Picture& p) {
    for (int i = 0; i < 2; ++i)
        coin(p.cr(), 12 + i * 12, 12, 10);
}

Pose goldPose() {
    Pose pose = portraitPose(Mood::Joy);
    pose.armsUp = true;
    return pose;
}

// Where a raised hand of the gold portrait falls in a picture the screen
// draws at (x, y): side -1 her left hand (on the viewer's left), 1 her right.
Point goldHand(int side, int x, int y) {
    const Point hand = handPosition(kGoldFeetX, kGoldFeetY, kPortraitHeight, taviLook(), goldPose(), side);
    return {hand.x + kGoldPlace.pictureX - x, hand.y + kGoldPlace.pictureY - y};
}

// A spiral pad with her score's star, held up by its foot and leaning out
// from her head; her fingers close over its lower edge.
void notebook(Picture& p) {
    cairo_t* cr = p.cr();
    const Point hand = goldHand(-1, kGoldPlace.notebookX, kGoldPlace.notebookY);
    cairo_save(cr);
    cairo_translate(cr, hand.x, hand.y);
    cairo_rotate(cr, -0.28);
    const Box pad{-58, -66, 70, 62};
    roundedRect(cr, pad, 6);
    shaded(cr, palette::paper, pad);
    for (int line = 0; line < 3; ++line) {
        cairo_move_to(cr, pad.x + 10, pad.y + 26 + line * 11);
        cairo_line_to(cr, pad.x + pad.w - 12, pad.y + 26 + line * 11);
        detail(cr, 1.5);
    }
    star(cr, pad.x + pad.w - 17, pad.y + 19, 8, 3.6);
    flat(cr, palette::gold, kSmallOutline);
    // The spiral along the top.
    for (int ring = 0; ring < 5; ++ring) {
        ellipse(cr, pad.x + 12 + ring * 11.5, pad.y + 2, 3, 5.5);
        cairo_set_line_width(cr, 2);
        setColour(cr, palette::metal);
        cairo_stroke_preserve(cr);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    art::hand(cr, hand, kPortraitHeight, taviLook(), taviLook().skin);
}

// A red pen held in her fist, its nib up and leaning out.
void pen(Picture& p) {
    cairo_t* cr = p.cr();
    const Point hand = goldHand(1, kGoldPlace.penX, kGoldPlace.penY);
    cairo_save(cr);
    cairo_translate(cr, hand.x, hand.y);
    cairo_rotate(cr, 0.35);
    roundedRect(cr, {-6, -48, 12, 72}, 5);
    shaded(cr, palette::tomato, {-6, -48, 12, 72});
    cairo_move_to(cr, -6, -46);
    cairo_line_to(cr, 0, -60);
    cairo_line_to(cr, 6, -46);
    cairo_close_path(cr);
    flat(cr, palette::paper, kSmallOutline);
    // The clip.
    roundedRect(cr, {4, 6, 4, 16}, 2);
    flat(cr, palette::metal, kSmallOutline);
    cairo_restore(cr);
    art::hand(cr, hand, kPortraitHeight, taviLook(), taviLook().skin);
}

void goldPortrait(Picture& p) {
    figure(p.cr(), kGoldFeetX, kGoldFeetY, kPortraitHeight, taviLook(), goldPose());
}

// Arms down, clear of the task list beside her.
void taskPortrait(Picture& p) {
    portrait(p, kTaskPlace, portraitPose(Mood::Joy));
}

std::vector<Task> statisticPictures() {
    std::vector<Task> tasks;
    const auto add = [&](const std::string& name, int w, int h, std::function<void(Picture&)> draw, int cost = 1) {
        tasks.push_back(pictureTask("statistic/" + name, w, h, draw, cost));
    };
    add("smile", 40, 40, smileIcon);
    add("gal", 40, 40, checkIcon);
    add("star_mini", 44, 64, starMini);
    add("stars", 60, 44, threeStars);
    // Drawn small on the intro (gold at 0.23, silver at 0.32) and whole as
    // the result's cup.
    add("gold_cup", 110, 160, [](Picture& p) { trophy(p, palette::gold); });
    add("silver_cup", 100, 115, [](Picture& p) { trophy(p, palette::silver); });
    add("clock", 40, 36, clockIcon);
    add("star_coin", 36, 24, coins);
    add("tavy_gold", kPortraitW, kPortraitH, goldPortrait, 3);
    add("tavy_gold_pen", 70, 110, pen);
    add("tavy_gold_notebook", 120, 110, notebook);
    add(
        "tavy_silver", kPortraitW, kPortraitH, [](Picture& p) { portrait(p, kSilverPlace, portraitPose(Mood::Joy)); },
        3);
    add("tavy_silver_eyes", kEyesW, kEyesH, blink);
    add(
        "tavy_bronze", kPortraitW, kPortraitH, [](Picture& p) { portrait(p, kBronzePlace, portraitPose(Mood::Calm)); },
        3);
    add("tavy_bronze_eyes", kEyesW, kEyesH, blink);
    add("tavy_task", kPortraitW, kPortraitH, taskPortrait, 3);
    add("tavy_task_eyes", kEyesW, kEyesH, blink);
    add(
        "tasks", 790, 540, [](Picture& p) { wideWindow(p, false); }, 2);
    add(
        "statistics", 790, 540, [](Picture& p) { wideWindow(p, true); }, 2);
    // The info window (text at 31, 23 in a 250 x 73 box) and the arcade
    // windows.
    tasks.push_back(pictureTask("map/stat_infowindow", 312, 120, [](Picture& p) {
        darkPanel(p.cr(), {2, 2, 308, 116});
    }));
    tasks.push_back(pictureTask("map/start_level", 360, 300, [](Picture& p) {
        darkPanel(p.cr(), {4, 4, 352, 292}, true);
    }));
    tasks.push_back(pictureTask("map/level_lose", 360, 340, [](Picture& p) { darkPanel(p.cr(), {4, 4, 352, 332}); }));
    return tasks;
}

} // namespace

Recipe statisticRecipe() {
    Recipe r;
    r.name = "statistic";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) { return statisticPictures(); };
    return r;
}

} // namespace contentgen
