// The pictures of the screens around a running level: the options window
// with its slider and check boxes (data/images), the pause menu's panel and
// picture buttons (data/pausemenu), the help pages, the credits' backdrop,
// covers and the maker's logo (data/help), the bar's help and staff buttons
// and the flying smiles (data/ui), and the clean-up verdict's faces
// (data/game_bonuses/box).
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {
namespace {

using namespace art;

using Draw = std::function<void(Picture&)>;

// --- options: window, slider, check boxes ---

void optionsWindow(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {4, 4, p.width() - 8.0, p.height() - 8.0}, true);
    // Dividers under the title and between the sliders and the boxes.
    for (double y : {58.0, 214.0}) {
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, p.width() - 40.0, y);
        setColour(cr, withAlpha(palette::gold, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void sliderTrack(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{2, 2, p.width() - 4.0, p.height() - 4.0};
    roundedRect(cr, b, b.h / 2);
    verticalGradient(cr, b, darker(palette::panel, 0.3), palette::woodDark);
    outline(cr, kSmallOutline);
}

void sliderKnob(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{3, 3, p.width() - 6.0, p.height() - 6.0};
    roundedRect(cr, b, 7);
    shaded(cr, palette::gold, b, kSmallOutline);
    for (double x : {b.cx() - 4, b.cx(), b.cx() + 4}) {
        cairo_move_to(cr, x, b.y + 8);
        cairo_line_to(cr, x, b.y + b.h - 8);
        detail(cr, 1.2);
    }
}

// One box cel at (x, y), 32 pixels square, with a tick or a cross.
enum class Mark { None, Tick, Cross };
void tickBox(cairo_t* cr, double x, double y, Mark mark, bool dimmed) {
    const Box b{x + 3, y + 3, 26, 26};
    roundedRect(cr, b, 6);
    shaded(cr, dimmed ? palette::silver : palette::paper, b, kSmallOutline);
    if (mark == Mark::None)
        return;
    const Colour ink = dimmed ? darker(palette::silver, 0.35) : palette::moodGood;
    if (mark == Mark::Tick) {
        cairo_move_to(cr, x + 8, y + 16);
        cairo_line_to(cr, x + 14, y + 23);
        cairo_line_to(cr, x + 26, y + 7);
    } else {
        cairo_move_to(cr, x + 10, y + 10);
        cairo_line_to(cr, x + 22, y + 22);
        cairo_move_to(cr, x + 22, y + 10);
        cairo_line_to(cr, x + 10, y + 22);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// --- pause menu: panel and the three picture buttons ---

void pausePanel(Picture& p) {
    darkPanel(p.cr(), {4, 4, p.width() - 8.0, p.height() - 8.0}, true);
}

void gearGlyph(cairo_t* cr, double cx, double cy, double r) {
    const int teeth = 8;
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 2; ++i) {
        const double a = i * M_PI / teeth;
        const double rr = i % 2 == 0 ? r : r * 0.72;
        cairo_line_to(cr, cx + rr * std::cos(a - M_PI / teeth / 2), cy + rr * std::sin(a - M_PI / teeth / 2));
        cairo_line_to(cr, cx + rr * std::cos(a + M_PI / teeth / 2), cy + rr * std::sin(a + M_PI / teeth / 2));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * M_PI, 0);
    flat(cr, palette::metal, kSmallOutline);
}

void questionGlyph(cairo_t* cr, double cx, double cy, double size) {
    TextStyle style;
    style.size = size;
    style.fill = palette::white;
    style.outlineWidth = 3;
    style.align = Align::Centre;
    text(cr, "?", cx, cy + size * 0.36, style);
}

void restartGlyph(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColour(cr, palette::moodGood);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The arrow head at the open end.
    const double a = -M_PI * 0.35;
    const double hx = cx + r * std::cos(a), hy = cy + r * std::sin(a);
    cairo_move_to(cr, hx + 9, hy + 2);
    cairo_line_to(cr, hx - 4, hy - 9);
    cairo_line_to(cr, hx - 3, hy + 8);
    cairo_close_path(cr);
    flat(cr, palette::moodGood, kSmallOutline);
}

enum class Glyph { Gear, Question, Restart };

// A round medallion with its glyph and its caption under it; the active
// look is lighter with a soft glow.
void medallion(Picture& p, Glyph glyph, const std::string& caption, bool active) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0, cy = 36, r = 30;
    if (active)
        glow(cr, cx, cy, r + 8, palette::gold);
    ellipse(cr, cx, cy, r, r);
    shaded(cr, active ? lighter(palette::woodWarm, 0.15) : palette::woodWarm, {cx - r, cy - r, 2 * r, 2 * r});
    ellipse(cr, cx, cy, r - 6, r - 6);
    setColour(cr, active ? lighter(palette::panel, 0.15) : palette::panel);
    cairo_fill(cr);
    switch (glyph) {
    case Glyph::Gear:
        gearGlyph(cr, cx, cy, 17);
        break;
    case Glyph::Question:
        questionGlyph(cr, cx, cy, 34);
        break;
    case Glyph::Restart:
        restartGlyph(cr, cx, cy, 13);
        break;
    }
    TextStyle style;
    style.size = 14;
    style.fill = active ? lighter(palette::gold, 0.4) : palette::gold;
    style.outlineWidth = 2.5;
    style.align = Align::Centre;
    text(cr, caption, cx, 88, style);
}

// --- help pages ---

constexpr int kTopBand = 80, kBottomBand = 495;
// The help pages: the last one is the credits' ground too. The menus'
// layout file counts them as well.
constexpr int kHelpPages = 7;

// The band along the top of every help page: a wooden plank with reeds at
// both ends. The credits' top cover is the same band.
void topBand(cairo_t* cr, int width) {
    const Box b{0, 0, double(width), double(kTopBand)};
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    verticalGradient(cr, b, palette::woodWarm, palette::woodDark);
    for (double y : {26.0, 52.0}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
        detail(cr, 1.5);
    }
    cairo_move_to(cr, 0, kTopBand - 1.5);
    cairo_line_to(cr, width, kTopBand - 1.5);
    outline(cr, 3);
    for (double x : {40.0, width - 40.0})
        for (int i = -1; i <= 1; ++i)
            leaf(cr, x + i * 12, 48, 40, -M_PI / 2 + i * 0.3);
}

// The band along the bottom, behind the buttons; the bottom cover.
void bottomBand(cairo_t* cr, int width, double top, double height) {
    const Box b{0, top, double(width), height};
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    verticalGradient(cr, b, palette::woodDark, darker(palette::woodDark, 0.25));
    cairo_move_to(cr, 0, top + 1.5);
    cairo_line_to(cr, width, top + 1.5);
    outline(cr, 3);
}

// The page between the bands: calm paper, or an evening sky for the credits.
void pageGround(cairo_t* cr, bool sky) {
    const Box b{0, double(kTopBand), 800, double(kBottomBand - kTopBand)};
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    if (sky) // a dusk sky of middle tone: the credits' dark lines and light headings both read on it
        verticalGradient(cr, b, saturate(darker(palette::sky, 0.38), 0.8), saturate(darker(palette::sky, 0.22), 0.8));
    else
        verticalGradient(cr, b, lighter(palette::paper, 0.3), palette::paper);
}

void pageTitle(cairo_t* cr, const std::string& title) {
    TextStyle style;
    style.size = 30;
    style.fill = palette::gold;
    style.outlineWidth = 3;
    style.align = Align::Centre;
    text(cr, title, 400, 128, style);
}

// A customer's order bubble with a dish in it.
void orderBubble(cairo_t* cr, double cx, double cy) {
    roundedRect(cr, {cx - 40, cy - 34, 80, 62}, 16);
    flat(cr, palette::white);
    burger(cr, cx, cy + 18, 50);
}

void smileyFace(cairo_t* cr, double cx, double cy, double r, Colour colour, Mood mood) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, colour, {cx - r, cy - r, 2 * r, 2 * r}, r < 20 ? kSmallOutline : kOutline);
    for (double dx : {-r * 0.35, r * 0.35}) {
        ellipse(cr, cx + dx, cy - r * 0.2, r * 0.1, r * 0.16);
        setColour(cr, palette::outline);
        cairo_fill(cr);
    }
    mouth(cr, cx, cy + r * 0.35, r * 0.9, mood);
}

void cup(cairo_t* cr, double cx, double bottom, double height, Colour metal) {
    const double w = height * 0.7;
    cairo_move_to(cr, cx - w / 2, bottom - height);
    cairo_line_to(cr, cx + w / 2, bottom - height);
    cairo_curve_to(cr, cx + w / 2, bottom - height * 0.3, cx + w * 0.1, bottom - height * 0.35, cx + w * 0.1,
                   bottom - height * 0.22);
    cairo_line_to(cr, cx + w * 0.3, bottom);
    cairo_line_to(cr, cx - w * 0.3, bottom);
    cairo_line_to(cr, cx - w * 0.1, bottom - height * 0.22);
    cairo_curve_to(cr, cx - w * 0.1, bottom - height * 0.35, cx - w / 2, bottom - height * 0.3, cx - w / 2,
                   bottom - height);
    cairo_close_path(cr);
    shaded(cr, metal, {cx - w / 2, bottom - height, w, height});
    shine(cr, {cx - w * 0.35, bottom - height * 0.95, w * 0.2, height * 0.4});
}

// A computer mouse, its right button lit: the right-click page.
void rightClickMouse(cairo_t* cr, double cx, double top, double height) {
    const double w = height * 0.62;
    const Box body{cx - w / 2, top, w, height};
    const double split = top + height * 0.42;
    // The cord curls up from the top.
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx, top - 30, cx + 40, top - 20, cx + 50, top - 50);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, body, w / 2);
    shaded(cr, palette::white, body);
    // The right button, lit gold, inside the body's outline.
    cairo_save(cr);
    roundedRect(cr, body, w / 2);
    cairo_clip(cr);
    cairo_rectangle(cr, cx, top, w / 2, split - top);
    verticalGradient(cr, {cx, top, w / 2, split - top}, lighter(palette::gold, 0.3), palette::gold);
    cairo_restore(cr);
    roundedRect(cr, body, w / 2);
    outline(cr);
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, split);
    cairo_move_to(cr, body.x, split);
    cairo_line_to(cr, body.x + body.w, split);
    outline(cr, kSmallOutline * 1.5);
    // The click's spark beside the button.
    for (double a : {-1.1, -0.55, 0.0}) {
        cairo_move_to(cr, cx + w / 2 + 6 + 8 * std::cos(a), top + 24 + 8 * std::sin(a));
        cairo_line_to(cr, cx + w / 2 + 6 + 26 * std::cos(a), top + 24 + 26 * std::sin(a));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The pages' pictures; their words are the game's own texts, written over
// the paper on the right (or at the sides of the last page, where the
// credits roll up the middle).
void helpPage(Picture& p, int page) {
    cairo_t* cr = p.cr();
    pageGround(cr, page == kHelpPages);
    topBand(cr, p.width());
    bottomBand(cr, p.width(), kBottomBand, p.height() - kBottomBand);
    const Look tavi = taviLook();
    switch (page) {
    case 1: {
        pageTitle(cr, "Welcome to Quillmarsh!");
        Pose pose = idlePose(0, 8);
        pose.wave = 0.8;
        figure(cr, 190, 440, 230, tavi, pose);
        break;
    }
    case 2: {
        pageTitle(cr, "Cooking");
        burger(cr, 170, 300, 130, true);
        fries(cr, 300, 300, 70);
        juiceGlass(cr, 220, 420, 70);
        iceCream(cr, 120, 430, 90);
        break;
    }
    case 3: {
        pageTitle(cr, "Serving");
        Pose pose = idlePose(0, 8);
        pose.holdFront = true;
        figure(cr, 130, 440, 200, tavi, pose);
        orderBubble(cr, 270, 220);
        Look customer;
        customer.hairStyle = HairStyle::Curly;
        customer.hair = hex(0x4a3328);
        customer.shirt = palette::uniformBlue;
        customer.apron = withAlpha(palette::white, 0);
        figure(cr, 270, 440, 170, customer, idlePose(0, 8));
        break;
    }
    case 4: {
        pageTitle(cr, "Right clicks");
        rightClickMouse(cr, 150, 230, 150);
        burger(cr, 150, 460, 70);
        break;
    }
    case 5: {
        // One row of pictures beside each of the page's three texts: the
        // coins; the customers served, the smiles and the helpers; the
        // dishes cooked and sold.
        pageTitle(cr, "Goals and coins");
        for (int i = 0; i < 5; ++i)
            coin(cr, 120 + i * 18, 200 - i * 11, 24);
        face(cr, 90, 290, 26, palette::skinTan, Mood::Joy);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 90, 290, 27, M_PI * 1.08, M_PI * 1.92);
        cairo_close_path(cr);
        shaded(cr, hex(0x4a3328), {63, 263, 54, 16});
        smileyFace(cr, 160, 290, 26, palette::moodGood, Mood::Joy);
        face(cr, 230, 294, 26, palette::skin, Mood::Joy);
        roundedRect(cr, {204, 262, 52, 14}, 6);
        shaded(cr, palette::uniformBlue, {204, 262, 52, 14});
        burger(cr, 120, 440, 80);
        fries(cr, 220, 440, 60);
        break;
    }
    case 6: {
        pageTitle(cr, "Smiles and cups");
        smileyFace(cr, 150, 230, 40, palette::moodGood, Mood::Joy);
        smileyFace(cr, 250, 230, 40, palette::moodMiddle, Mood::Calm);
        smileyFace(cr, 350, 230, 40, palette::moodBad, Mood::Anger);
        cup(cr, 200, 430, 110, palette::gold);
        cup(cr, 320, 430, 90, palette::silver);
        break;
    }
    default: {
        // The credits roll up the middle of the last page: its pictures
        // keep to the sides, under the side texts.
        for (int i = 0; i < 4; ++i)
            coin(cr, 90 + i * 14, 360 - i * 10, 22);
        cake(cr, 680, 390, 100);
        teapot(cr, 690, 470, 60);
        break;
    }
    }
}

void creditsBackdrop(Picture& p) {
    cairo_t* cr = p.cr();
    pageGround(cr, true);
    // Reeds along both sides of the evening sky.
    for (double x : {30.0, 70.0, 730.0, 770.0})
        for (int i = -1; i <= 1; ++i)
            leaf(cr, x + i * 10, 480, 120 + 20 * i, -M_PI / 2 + i * 0.2);
    topBand(cr, p.width());
    bottomBand(cr, p.width(), kBottomBand, p.height() - kBottomBand);
}

void makerLogoShape(cairo_t* cr) {
    // A quill over the maker's name.
    cairo_move_to(cr, 26, 62);
    cairo_curve_to(cr, 30, 30, 50, 12, 72, 6);
    cairo_curve_to(cr, 64, 26, 52, 46, 30, 60);
    cairo_close_path(cr);
    shaded(cr, palette::white, {26, 6, 46, 56}, kSmallOutline);
    cairo_move_to(cr, 24, 66);
    cairo_line_to(cr, 58, 22);
    detail(cr, 1.5);
    TextStyle style;
    style.size = 30;
    style.fill = palette::gold;
    style.outlineWidth = 3;
    text(cr, "Velmora", 78, 40, style);
    style.size = 20;
    style.fill = palette::paper;
    style.outlineWidth = 2.5;
    text(cr, "CRAFT", 110, 66, style);
}

void makerLogo(Picture& p) {
    // The name's last letters reach past the picture: the logo is kept whole.
    fitInside(p.cr(), {2, 2, p.width() - 4.0, p.height() - 4.0}, {p.width() / 2.0, p.height() / 2.0}, makerLogoShape);
}

// --- the bar's help button and the smiles ---

void barHelpButton(Picture& p, bool active) {
    cairo_t* cr = p.cr();
    const double cx = 24, cy = 25, r = 20;
    if (active)
        glow(cr, cx, cy, r + 4, palette::gold);
    ellipse(cr, cx, cy, r, r);
    shaded(cr, active ? lighter(palette::uniformBlue, 0.15) : palette::uniformBlue, {cx - r, cy - r, 2 * r, 2 * r},
           kSmallOutline);
    if (active) {
        ellipse(cr, cx, cy, r - 2, r - 2);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    questionGlyph(cr, cx, cy, 26);
}

// The staff button: a worker in a cap and blue uniform with a gold plus
// badge on a green tile. Its refused look is grey with no badge; the flash
// overlay is a warm rim that lights the tile's edge.
enum class StaffLook { Normal, Active, Refused };

void barStaffButton(Picture& p, StaffLook look) {
    cairo_t* cr = p.cr();
    const bool refused = look == StaffLook::Refused;
    const Box tile{3, 3, p.width() - 6.0, p.height() - 6.0};
    if (look == StaffLook::Active)
        glow(cr, p.width() / 2.0, p.height() / 2.0, 27, palette::gold);
    roundedRect(cr, tile, 9);
    Colour tileColour = refused ? palette::metal : palette::apronGreen;
    if (look == StaffLook::Active)
        tileColour = lighter(tileColour, 0.15);
    shaded(cr, tileColour, tile, kSmallOutline);
    // Shoulders and uniform, then the head with its cap.
    const double cx = 24, headY = 21;
    cairo_move_to(cr, cx - 15, 44);
    cairo_curve_to(cr, cx - 15, 33, cx - 9, 30, cx, 30);
    cairo_curve_to(cr, cx + 9, 30, cx + 15, 33, cx + 15, 44);
    cairo_close_path(cr);
    shaded(cr, refused ? darker(palette::silver, 0.2) : palette::uniformBlue, {cx - 15, 30, 30, 14}, kSmallOutline);
    face(cr, cx, headY, 9, refused ? palette::silver : palette::skin, refused ? Mood::Calm : Mood::Joy);
    cairo_move_to(cr, cx - 10, headY - 4);
    cairo_curve_to(cr, cx - 9, headY - 13, cx + 9, headY - 13, cx + 10, headY - 4);
    cairo_close_path(cr);
    shaded(cr, refused ? palette::metal : palette::shirtCream, {cx - 10, headY - 13, 20, 9}, kSmallOutline);
    if (refused)
        return;
    // The plus badge: one more hand for the kitchen.
    const double bx = 40, by = 14, br = 9;
    ellipse(cr, bx, by, br, br);
    shaded(cr, palette::gold, {bx - br, by - br, 2 * br, 2 * br}, kSmallOutline);
    const double arm = 6, half = 2;
    const double plus[][2] = {{-half, -arm}, {half, -arm}, {half, -half}, {arm, -half}, {arm, half},   {half, half},
                              {half, arm},   {-half, arm}, {-half, half}, {-arm, half}, {-arm, -half}, {-half, -half}};
    for (const auto& [dx, dy] : plus)
        cairo_line_to(cr, bx + dx, by + dy);
    cairo_close_path(cr);
    flat(cr, palette::white, kSmallOutline * 0.6);
}

// The flash over the staff button when a hire is refused (no free place):
// a red rim and a "no entry" sign where the plus badge stands.
void barStaffFlash(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {3, 3, p.width() - 6.0, p.height() - 6.0}, 9);
    setColour(cr, withAlpha(palette::white, 0.35));
    cairo_fill_preserve(cr);
    setColour(cr, palette::moodBad);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    const double bx = 40, by = 14, br = 10;
    ellipse(cr, bx, by, br, br);
    shaded(cr, palette::white, {bx - br, by - br, 2 * br, 2 * br}, kSmallOutline);
    ellipse(cr, bx, by, br - 3, br - 3);
    setColour(cr, palette::moodBad);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, bx - 5, by + 5);
    cairo_line_to(cr, bx + 5, by - 5);
    cairo_stroke(cr);
}

// The hire's progress: a thin upright gauge on the tile's right edge that
// the button shows filled from the bottom.
void barStaffGauge(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {44, 6, 6, 42}, 3);
    verticalGradient(cr, {44, 6, 6, 42}, lighter(palette::gold, 0.3), darker(palette::gold, 0.2));
    roundedRect(cr, {44, 6, 6, 42}, 3);
    outline(cr, kSmallOutline * 0.6);
}

void bigFace(Picture& p, bool happy) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0, cy = p.height() / 2.0;
    if (happy) {
        for (double a : {0.3, 2.1, 3.8, 5.2})
            star(cr, cx + 40 * std::cos(a), cy + 30 * std::sin(a), 8, 4);
        flat(cr, palette::gold, kSmallOutline);
    }
    smileyFace(cr, cx, cy, 30, happy ? palette::moodGood : palette::moodBad, happy ? Mood::Joy : Mood::Worry);
}

std::vector<Task> pauseHelpTasks() {
    std::vector<Task> tasks{
        pictureTask("images/bg", 440, 400, optionsWindow),
        pictureTask("images/scroll", 240, 16, sliderTrack),
        pictureTask("images/slider", 24, 30, sliderKnob),
        pictureTask("images/ticks", 64, 32,
                    [](Picture& p) {
                        tickBox(p.cr(), 0, 0, Mark::None, false);
                        tickBox(p.cr(), 32, 0, Mark::Tick, false);
                    }),
        pictureTask("images/ticks_no", 56, 56, [](Picture& p) { tickBox(p.cr(), 12, 12, Mark::Cross, true); }),
        pictureTask("images/ticks_yes", 56, 56, [](Picture& p) { tickBox(p.cr(), 12, 12, Mark::Tick, true); }),
        pictureTask("pausemenu/bg", 330, 400, pausePanel),
        pictureTask("help/help_11", 800, 600, creditsBackdrop),
        pictureTask("help/cover_top", 800, kTopBand, [](Picture& p) { topBand(p.cr(), p.width()); }),
        pictureTask("help/cover_bottom", 800, 600 - kBottomBand + 1,
                    [](Picture& p) { bottomBand(p.cr(), p.width(), 1, p.height() - 1.0); }),
        pictureTask("help/velmora", 200, 80, makerLogo),
        pictureTask("game_bonuses/box/smile1", 100, 80, [](Picture& p) { bigFace(p, true); }),
        pictureTask("game_bonuses/box/smile2", 100, 80, [](Picture& p) { bigFace(p, false); }),
        pictureTask("ui/smile", 32, 32,
                    [](Picture& p) { smileyFace(p.cr(), 16, 16, 13, palette::moodGood, Mood::Joy); }),
        pictureTask("ui/smile_down", 32, 32,
                    [](Picture& p) { smileyFace(p.cr(), 16, 16, 13, palette::moodBad, Mood::Anger); }),
    };
    const std::pair<const char*, std::pair<Glyph, const char*>> medallions[] = {
        {"b_options_pause", {Glyph::Gear, "Options"}},
        {"b_help_pause", {Glyph::Question, "Help"}},
        {"b_restart_pause", {Glyph::Restart, "Restart"}}};
    for (const auto& [file, look] : medallions)
        for (int active = 0; active < 2; ++active)
            tasks.push_back(
                pictureTask(std::string("pausemenu/") + file + "_" + std::to_string(active), 80, 96,
                            [look = look, active](Picture& p) { medallion(p, look.first, look.second, active == 1); }));
    for (int page = 1; page <= kHelpPages; ++page)
        tasks.push_back(
            pictureTask("help/help_" + std::to_string(page), 800, 600, [page](Picture& p) { helpPage(p, page); }));
    tasks.push_back(pictureTask("ui/b_help", 48, 50, [](Picture& p) { barHelpButton(p, false); }));
    tasks.push_back(pictureTask("ui/b_help_a", 48, 50, [](Picture& p) { barHelpButton(p, true); }));
    tasks.push_back(pictureTask("ui/b_staff_0", 54, 54, [](Picture& p) { barStaffButton(p, StaffLook::Normal); }));
    tasks.push_back(pictureTask("ui/b_staff_1", 54, 54, [](Picture& p) { barStaffButton(p, StaffLook::Active); }));
    tasks.push_back(pictureTask("ui/b_staff_3", 54, 54, [](Picture& p) { barStaffButton(p, StaffLook::Refused); }));
    tasks.push_back(pictureTask("ui/b_staff_4", 54, 54, barStaffFlash));
    tasks.push_back(pictureTask("ui/b_scale_2", 54, 54, barStaffGauge));
    return tasks;
}

} // namespace

Recipe pauseHelpRecipe() {
    Recipe r;
    r.name = "pause_help";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) { return pauseHelpTasks(); };
    return r;
}

} // namespace contentgen
