// The award room and ceremony pictures (data/map/gui/map): the room's wall,
// the nineteen bonus panels in their three looks (shadow, won, big), the
// arcade cups, the ceremony's lights, the heroine's award picture with her
// blinking eyelids and the prize rosette (the wreath file), and the medium button of the room's
// "Back".
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr const char* kFolder = "map/gui/map/";
constexpr int kPanels = 19;
constexpr double kPi = 3.14159265358979;

// The heroine's award picture: her eyes' centre, where the eyelids picture
// is laid over her (the map draws it 118, 98 further than the picture).
// The picture runs 22 px below her feet, so that her floor shadow is whole.
constexpr double kAwardWidth = 320, kAwardHeight = 440, kAwardHeight3 = 400, kAwardFeet = 418;
constexpr double kEyesWidth = 84, kEyesHeight = 40;

Task picture(const std::string& path, int width, int height, std::function<void(Picture&)> draw) {
    return {path, 1, [=](Output& out) {
                Picture p(width, height);
                draw(p);
                return p.save(out, path + ".png");
            }};
}

void textAt(cairo_t* cr, const std::string& s, double cx, double baseline, double size, Colour fill) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    style.outlineWidth = size / 8;
    style.align = Align::Centre;
    text(cr, s, cx, baseline, style);
}

// One symbol per panel, drawn in a box of side s at the origin.
void symbol(cairo_t* cr, int index, double s) {
    const double c = s / 2, u = s / 64;
    switch (index) {
    case 0: // the sauce bottle
        roundedRect(cr, {c - 10 * u, 22 * u, 20 * u, 32 * u}, 6 * u);
        shaded(cr, palette::tomato, {c - 10 * u, 22 * u, 20 * u, 32 * u});
        roundedRect(cr, {c - 4 * u, 10 * u, 8 * u, 14 * u}, 3 * u);
        shaded(cr, palette::white, {c - 4 * u, 10 * u, 8 * u, 14 * u});
        break;
    case 1:
    case 2: { // more customers at once: a round table with four or five guests
        const int guests = index == 1 ? 4 : 5;
        const Colour shirts[5] = {palette::tomato, palette::uniformBlue, palette::lettuce, palette::cheese,
                                  palette::uniformViolet};
        for (int i = 0; i < guests; ++i) {
            const double a = kPi * (1.1 + 0.8 * i / (guests - 1)), gx = c + 21 * u * std::cos(a);
            const double gy = 30 * u + 12 * u * std::sin(a);
            ellipse(cr, gx, gy + 6 * u, 6 * u, 5 * u);
            shaded(cr, shirts[i], {gx - 6 * u, gy + u, 12 * u, 10 * u}, kSmallOutline);
            ellipse(cr, gx, gy, 4.5 * u, 4.5 * u);
            shaded(cr, palette::skin, {gx - 4.5 * u, gy - 4.5 * u, 9 * u, 9 * u}, kSmallOutline);
        }
        ellipse(cr, c, 40 * u, 22 * u, 7 * u);
        shaded(cr, palette::paper, {c - 22 * u, 33 * u, 44 * u, 14 * u}, kSmallOutline);
        roundedRect(cr, {c - 3 * u, 46 * u, 6 * u, 8 * u}, 2 * u);
        shaded(cr, palette::woodDark, {c - 3 * u, 46 * u, 6 * u, 8 * u}, kSmallOutline);
        textAt(cr, index == 1 ? "x4" : "x5", c, 62 * u, 13 * u, palette::gold);
        break;
    }
    case 3: // the clown
        ellipse(cr, c, c, 16 * u, 16 * u);
        shaded(cr, palette::white, {c - 16 * u, c - 16 * u, 32 * u, 32 * u});
        for (int side : {-1, 1}) {
            // Puffs of bright hair and the painted eyes.
            ellipse(cr, c + side * 17 * u, c - 8 * u, 7 * u, 8 * u);
            shaded(cr, side < 0 ? palette::juice : palette::icePink, {c - 24 * u, c - 16 * u, 48 * u, 16 * u});
            ellipse(cr, c + side * 6 * u, c - 5 * u, 2.5 * u, 3 * u);
            flat(cr, palette::outline, 0);
        }
        cairo_move_to(cr, c - 9 * u, c + 7 * u);
        cairo_curve_to(cr, c - 4 * u, c + 13 * u, c + 4 * u, c + 13 * u, c + 9 * u, c + 7 * u);
        setColour(cr, palette::tomato);
        cairo_set_line_width(cr, 3 * u);
        cairo_stroke(cr);
        ellipse(cr, c, c + 2 * u, 5 * u, 5 * u);
        shaded(cr, palette::tomato, {c - 5 * u, c - 3 * u, 10 * u, 10 * u});
        break;
    case 4: // the microwave
        roundedRect(cr, {14 * u, 20 * u, 36 * u, 24 * u}, 4 * u);
        shaded(cr, palette::metal, {14 * u, 20 * u, 36 * u, 24 * u});
        roundedRect(cr, {18 * u, 24 * u, 20 * u, 16 * u}, 2 * u);
        flat(cr, palette::sky, 1.5);
        break;
    case 5: // coffee
        roundedRect(cr, {18 * u, 24 * u, 24 * u, 24 * u}, 5 * u);
        shaded(cr, palette::white, {18 * u, 24 * u, 24 * u, 24 * u});
        ellipse(cr, 44 * u, 34 * u, 5 * u, 6 * u);
        outline(cr, 2.5 * u);
        steam(cr, 30 * u, 22 * u, 12 * u);
        break;
    case 14: // the toolbox: a red box with its handle, a spanner on the lid
        roundedRect(cr, {c - 7 * u, 16 * u, 14 * u, 10 * u}, 3 * u);
        outline(cr, 3.5 * u);
        roundedRect(cr, {c - 20 * u, 24 * u, 40 * u, 24 * u}, 4 * u);
        shaded(cr, palette::enamel, {c - 20 * u, 24 * u, 40 * u, 24 * u});
        roundedRect(cr, {c - 21 * u, 24 * u, 42 * u, 8 * u}, 3 * u);
        shaded(cr, darker(palette::enamel, 0.15), {c - 21 * u, 24 * u, 42 * u, 8 * u}, kSmallOutline);
        roundedRect(cr, {c - 4 * u, 30 * u, 8 * u, 5 * u}, 1.5 * u);
        shaded(cr, palette::metal, {c - 4 * u, 30 * u, 8 * u, 5 * u}, kSmallOutline);
        cairo_save(cr);
        cairo_translate(cr, c, 42 * u);
        cairo_rotate(cr, -0.35);
        roundedRect(cr, {-15 * u, -2 * u, 26 * u, 4 * u}, 2 * u);
        shaded(cr, palette::metalShine, {-15 * u, -2 * u, 26 * u, 4 * u}, kSmallOutline);
        ellipse(cr, 13 * u, 0, 5 * u, 5 * u);
        shaded(cr, palette::metalShine, {8 * u, -5 * u, 10 * u, 10 * u}, kSmallOutline);
        ellipse(cr, 15 * u, 0, 2 * u, 2 * u);
        flat(cr, palette::enamel, 0);
        cairo_restore(cr);
        break;
    case 7: // survival: the stopwatch
        ellipse(cr, c, c + 3 * u, 16 * u, 16 * u);
        shaded(cr, palette::white, {c - 16 * u, c - 13 * u, 32 * u, 32 * u});
        cairo_move_to(cr, c, c + 3 * u);
        cairo_line_to(cr, c + 8 * u, c - 5 * u);
        outline(cr, 2.5 * u);
        roundedRect(cr, {c - 4 * u, 10 * u, 8 * u, 6 * u}, 2 * u);
        shaded(cr, palette::enamel, {c - 4 * u, 10 * u, 8 * u, 6 * u});
        break;
    case 8: // the gramophone's note
        textAt(cr, "\xE2\x99\xAB", c, 46 * u, 34 * u, palette::iceBlue);
        break;
    case 10:
    case 11: { // a new cook: her face under the uniform's cap
        // The first a man with a peaked cap, the second a woman with long
        // hair and a bow.
        if (index == 11) {
            roundedRect(cr, {c - 17 * u, c - 12 * u, 34 * u, 34 * u}, 12 * u);
            shaded(cr, palette::woodDark, {c - 17 * u, c - 12 * u, 34 * u, 34 * u});
        }
        face(cr, c, c + 4 * u, 14 * u, palette::skin, Mood::Joy);
        if (index == 10) {
            roundedRect(cr, {c - 15 * u, c - 14 * u, 30 * u, 9 * u}, 4 * u);
            shaded(cr, palette::uniformBlue, {c - 15 * u, c - 14 * u, 30 * u, 9 * u});
            roundedRect(cr, {c - 4 * u, c - 8 * u, 24 * u, 4 * u}, 2 * u);
            shaded(cr, darker(palette::uniformBlue, 0.2), {c - 4 * u, c - 8 * u, 24 * u, 4 * u}, kSmallOutline);
        } else {
            for (int side : {-1, 1}) {
                polygon(cr, {{c, c - 14 * u}, {c + side * 12 * u, c - 22 * u}, {c + side * 12 * u, c - 8 * u}});
                shaded(cr, palette::uniformViolet, {c - 12 * u, c - 22 * u, 24 * u, 14 * u}, kSmallOutline);
            }
            ellipse(cr, c, c - 14 * u, 4 * u, 4 * u);
            shaded(cr, palette::uniformViolet, {c - 4 * u, c - 18 * u, 8 * u, 8 * u}, kSmallOutline);
        }
        break;
    }
    case 12: { // the candy jar: a glass jar of wrapped sweets under a lid
        const Colour sweets[6] = {palette::tomato,        palette::lettuce, palette::cheese,
                                  palette::uniformViolet, palette::iceBlue, palette::juice};
        roundedRect(cr, {c - 16 * u, 20 * u, 32 * u, 34 * u}, 9 * u);
        flat(cr, withAlpha(palette::iceBlue, 0.45), 0);
        for (int i = 0; i < 6; ++i) {
            const double x = c + ((i % 3) - 1) * 9 * u + (i / 3) * 4 * u, y = (46 - (i / 3) * 9) * u;
            ellipse(cr, x, y, 4.5 * u, 3.5 * u);
            shaded(cr, sweets[i], {x - 4.5 * u, y - 3.5 * u, 9 * u, 7 * u}, kSmallOutline);
        }
        roundedRect(cr, {c - 16 * u, 20 * u, 32 * u, 34 * u}, 9 * u);
        outline(cr);
        shine(cr, {c - 12 * u, 24 * u, 5 * u, 20 * u});
        roundedRect(cr, {c - 12 * u, 13 * u, 24 * u, 8 * u}, 3 * u);
        shaded(cr, palette::tomato, {c - 12 * u, 13 * u, 24 * u, 8 * u});
        ellipse(cr, c, 11 * u, 4 * u, 3 * u);
        shaded(cr, palette::tomato, {c - 4 * u, 8 * u, 8 * u, 6 * u}, kSmallOutline);
        break;
    }
    case 13: // the big red button
        ellipse(cr, c, c + 8 * u, 20 * u, 8 * u);
        shaded(cr, palette::metal, {c - 20 * u, c, 40 * u, 16 * u});
        ellipse(cr, c, c, 14 * u, 10 * u);
        shaded(cr, palette::enamel, {c - 14 * u, c - 10 * u, 28 * u, 20 * u});
        break;
    case 15: // relax: a leaf
        cairo_move_to(cr, 16 * u, 48 * u);
        cairo_curve_to(cr, 16 * u, 20 * u, 36 * u, 12 * u, 50 * u, 14 * u);
        cairo_curve_to(cr, 50 * u, 36 * u, 36 * u, 50 * u, 16 * u, 48 * u);
        cairo_close_path(cr);
        shaded(cr, palette::lettuce, {16 * u, 12 * u, 34 * u, 38 * u});
        break;
    case 16: // top chef: the chef's hat
        for (double dx : {-10.0, 0.0, 10.0}) {
            ellipse(cr, c + dx * u, 24 * u, 10 * u, 10 * u);
            flat(cr, palette::white);
        }
        roundedRect(cr, {c - 14 * u, 26 * u, 28 * u, 20 * u}, 3 * u);
        shaded(cr, palette::white, {c - 14 * u, 26 * u, 28 * u, 20 * u});
        break;
    case 17: // the super table
        roundedRect(cr, {10 * u, 26 * u, 44 * u, 8 * u}, 3 * u);
        shaded(cr, palette::woodWarm, {10 * u, 26 * u, 44 * u, 8 * u});
        for (double x : {16.0, 44.0}) {
            roundedRect(cr, {x * u, 32 * u, 5 * u, 20 * u}, 2 * u);
            shaded(cr, palette::woodDark, {x * u, 32 * u, 5 * u, 20 * u});
        }
        break;
    case 19: // relax star: a green star on a leaf
        cairo_move_to(cr, 12 * u, 52 * u);
        cairo_curve_to(cr, 12 * u, 22 * u, 34 * u, 12 * u, 54 * u, 12 * u);
        cairo_curve_to(cr, 54 * u, 36 * u, 38 * u, 52 * u, 12 * u, 52 * u);
        cairo_close_path(cr);
        shaded(cr, darker(palette::lettuce, 0.2), {12 * u, 12 * u, 42 * u, 40 * u});
        star(cr, c, c + 2 * u, 15 * u, 7 * u);
        shaded(cr, palette::cheese, {c - 15 * u, c - 13 * u, 30 * u, 30 * u});
        break;
    case 20: // survival star: a stopwatch with a star for its face
        roundedRect(cr, {c - 4 * u, 8 * u, 8 * u, 7 * u}, 2 * u);
        shaded(cr, palette::enamel, {c - 4 * u, 8 * u, 8 * u, 7 * u});
        ellipse(cr, c, c + 4 * u, 19 * u, 19 * u);
        shaded(cr, palette::iceBlue, {c - 19 * u, c - 15 * u, 38 * u, 38 * u});
        star(cr, c, c + 5 * u, 12 * u, 5.5 * u);
        shaded(cr, palette::gold, {c - 12 * u, c - 7 * u, 24 * u, 24 * u}, kSmallOutline);
        break;
    default: // the super menu card
        roundedRect(cr, {18 * u, 12 * u, 28 * u, 40 * u}, 3 * u);
        shaded(cr, palette::paper, {18 * u, 12 * u, 28 * u, 40 * u});
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 23 * u, (22 + 7 * i) * u);
            cairo_line_to(cr, 41 * u, (22 + 7 * i) * u);
        }
        detail(cr, 2 * u);
        break;
    }
}

// The symbol of each panel, by the award the room names it (the string
// table's bonus names in panel order): sauce bottle, candy jar, microwave,
// coffee, bigger and grand tables, gramophone, top chef hat, clown, super
// button, super table, super menu, the two helpers, relax mode and star,
// survival mode and star, toolbox.
constexpr int kSymbolOfPanel[kPanels] = {0, 12, 4, 5, 1, 2, 8, 16, 3, 13, 17, 18, 10, 11, 15, 19, 7, 20, 14};

// A round gold medal plaque carrying the panel's symbol; grey and flat when
// not won yet.
void bonusPanel(Picture& p, int index, bool won) {
    cairo_t* cr = p.cr();
    const double s = p.width(), c = s / 2;
    if (won)
        glow(cr, c, c, c, withAlpha(palette::gold, 0.6));
    ellipse(cr, c, c, s * 0.44, s * 0.44);
    shaded(cr, won ? palette::gold : palette::silver, {c - s * 0.44, c - s * 0.44, s * 0.88, s * 0.88},
           s > 100 ? kOutline * 2 : kOutline);
    ellipse(cr, c, c, s * 0.36, s * 0.36);
    shaded(cr, won ? palette::panel : darker(palette::silver, 0.3), {c - s * 0.36, c - s * 0.36, s * 0.72, s * 0.72},
           s > 100 ? kOutline * 1.5 : kSmallOutline);
    cairo_save(cr);
    cairo_translate(cr, s * 0.125, s * 0.125);
    symbol(cr, kSymbolOfPanel[index], s * 0.75);
    cairo_restore(cr);
    if (!won) {
        // The shadow look: the symbol greyed over.
        ellipse(cr, c, c, s * 0.36, s * 0.36);
        flat(cr, withAlpha(darker(palette::silver, 0.35), 0.7), 0);
    }
}

void trophy(cairo_t* cr, Box b, Colour metal, const std::string& letter) {
    const double cx = b.cx(), u = b.w / 112;
    // Cup, handles, stem and foot.
    for (int side : {-1, 1}) {
        ellipse(cr, cx + side * 38 * u, b.y + 50 * u, 14 * u, 20 * u);
        outline(cr, 7 * u);
    }
    cairo_move_to(cr, cx - 38 * u, b.y + 22 * u);
    cairo_line_to(cr, cx + 38 * u, b.y + 22 * u);
    cairo_curve_to(cr, cx + 38 * u, b.y + 80 * u, cx + 14 * u, b.y + 92 * u, cx, b.y + 92 * u);
    cairo_curve_to(cr, cx - 14 * u, b.y + 92 * u, cx - 38 * u, b.y + 80 * u, cx - 38 * u, b.y + 22 * u);
    cairo_close_path(cr);
    shaded(cr, metal, {cx - 38 * u, b.y + 22 * u, 76 * u, 70 * u});
    roundedRect(cr, {cx - 7 * u, b.y + 90 * u, 14 * u, 28 * u}, 3 * u);
    shaded(cr, metal, {cx - 7 * u, b.y + 90 * u, 14 * u, 28 * u});
    roundedRect(cr, {cx - 30 * u, b.y + 116 * u, 60 * u, 22 * u}, 5 * u);
    shaded(cr, palette::woodDark, {cx - 30 * u, b.y + 116 * u, 60 * u, 22 * u});
    if (!letter.empty())
        textAt(cr, letter, cx, b.y + 68 * u, 34 * u, palette::white);
}

// The trophy in box, shrunk about its foot as far as keeps its handles
// inside the picture.
void wholeTrophy(Picture& p, Box b, Colour metal, const std::string& letter) {
    const double w = p.width(), h = p.height();
    fitInside(p.cr(), {2, 2, w - 4, h - 4}, {b.cx(), b.y + b.h * 0.95},
              [=](cairo_t* cr) { trophy(cr, b, metal, letter); });
}

// The room's wall: cream plaster above a wood panelling, a shelf under
// each row of panels, and a frame around each panel's place.
void roomWall(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, 800, 600);
    verticalGradient(cr, {0, 0, 800, 600}, saturate(palette::wallPeach, 0.7), saturate(palette::wallCream, 0.7));
    cairo_rectangle(cr, 0, 500, 800, 100);
    shaded(cr, saturate(palette::woodWarm, 0.7), {0, 500, 800, 100}, 0);
    for (int x = 0; x < 800; x += 50) {
        cairo_move_to(cr, x, 500);
        cairo_line_to(cr, x, 600);
    }
    detail(cr);
    panel(cr, {250, 16, 300, 60}, true);
    textAt(cr, "Awards", 400, 58, 30, palette::gold);
    for (int row = 0; row < 4; ++row) {
        const double y = 110 + 105 * row;
        for (int col = 0; col < 5; ++col) {
            const double x = 150 + 110 * col;
            if (row == 3 && col == 4)
                continue; // 19 panels: the last row has four
            roundedRect(cr, {x - 8, y - 8, 80, 80}, 12);
            flat(cr, withAlpha(palette::wallCream, 0.8), 1.5);
        }
        roundedRect(cr, {132, y + 76, 536, 10}, 4);
        shaded(cr, palette::woodDark, {132, y + 76, 536, 10});
    }
    // The cups' pedestals at the sides.
    for (double x : {2.0 + 64, 663.0 + 56}) {
        roundedRect(cr, {x - 56, 250, 112, 20}, 5);
        shaded(cr, palette::woodWarm, {x - 56, 250, 112, 20});
    }
}

// Golden rays turning around the awarded picture.
void lightBig(Picture& p) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0;
    glow(cr, c, c, c * 0.6, withAlpha(palette::cheese, 0.8));
    // The rays fade out before the picture's edge, so that no corner of
    // its square shows as they turn.
    cairo_push_group(cr);
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * kPi / 16, w = kPi / 40;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a - w) * c, c + std::sin(a - w) * c);
        cairo_line_to(cr, c + std::cos(a + w) * c, c + std::sin(a + w) * c);
        cairo_close_path(cr);
        setColour(cr, withAlpha(palette::cheese, 0.35));
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 0, c, c, c * 0.97);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 0.55, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

void lightSmall(Picture& p) {
    cairo_t* cr = p.cr();
    glow(cr, 32, 32, 30, withAlpha(palette::white, 0.9));
    star(cr, 32, 32, 28, 6);
    flat(cr, withAlpha(palette::cheese, 0.9), 0);
}

// The heroine cheering, arms up.
void heroine(Picture& p) {
    Pose pose;
    pose.armsUp = true;
    pose.mood = Mood::Joy;
    figure(p.cr(), kAwardWidth / 2, kAwardFeet, kAwardHeight3, taviLook(), pose);
}

// Closed eyelids over her eyes: shown at the peak of each blink.
void eyelids(Picture& p) {
    cairo_t* cr = p.cr();
    const double r = Proportions{kAwardHeight3}.head() / 2;
    for (int side : {-1, 1}) {
        const double ex = kEyesWidth / 2 + side * r * 0.36, ey = kEyesHeight / 2;
        ellipse(cr, ex, ey, r * 0.23, r * 0.28);
        flat(cr, palette::skin, 0);
        cairo_move_to(cr, ex - r * 0.18, ey + r * 0.02);
        cairo_curve_to(cr, ex - r * 0.08, ey + r * 0.12, ex + r * 0.08, ey + r * 0.12, ex + r * 0.18, ey + r * 0.02);
        outline(cr, 2.5);
    }
}

// The prize rosette the map pins on the heroine's apron bib while the
// award pulses: a gold medal with a star inside a small laurel ring, two
// ribbon tails under it. The map lays the picture 144 px right of and
// 211 px under the heroine's picture, so its drawing keeps to the upper
// left where her bib is.
void wreath(Picture& p) {
    cairo_t* cr = p.cr();
    const double cx = 38, cy = 32, r = 22;
    for (int side : {-1, 1}) {
        polygon(cr, {{cx + side * 4, cy + 8},
                     {cx + side * 16, cy + 8},
                     {cx + side * 20, cy + 58},
                     {cx + side * 13, cy + 52},
                     {cx + side * 7, cy + 60}});
        shaded(cr, side < 0 ? palette::tomato : palette::uniformBlue, {cx - 20, cy + 8, 40, 52}, kSmallOutline);
    }
    for (int side : {-1, 1})
        for (int i = 0; i < 6; ++i) {
            const double a = kPi / 2 + side * (0.4 + i * 0.45);
            const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + side * kPi / 2);
            ellipse(cr, 0, 0, 7, 3.5);
            shaded(cr, palette::lettuce, {-7, -3.5, 14, 7}, kSmallOutline);
            cairo_restore(cr);
        }
    ellipse(cr, cx, cy, 14, 14);
    shaded(cr, palette::gold, {cx - 14, cy - 14, 28, 28});
    star(cr, cx, cy + 1, 8, 3.6);
    flat(cr, lighter(palette::gold, 0.35), kSmallOutline);
}

} // namespace

Recipe awardsRecipe() {
    Recipe r;
    r.name = "awards";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        const std::string folder = kFolder;
        std::vector<Task> tasks;
        tasks.push_back(picture(folder + "map_bg_3", 800, 600, roomWall));
        for (int i = 0; i < kPanels; ++i) {
            const std::string base = folder + "bonuses/bonus_" + std::to_string(i + 1) + "_";
            tasks.push_back(picture(base + "0", 64, 64, [i](Picture& p) { bonusPanel(p, i, false); }));
            tasks.push_back(picture(base + "1", 64, 64, [i](Picture& p) { bonusPanel(p, i, true); }));
            tasks.push_back(picture(base + "2", 176, 176, [i](Picture& p) { bonusPanel(p, i, true); }));
        }
        tasks.push_back(picture(folder + "bonuses/cup_surv_relax_0", 112, 155, [](Picture& p) {
            wholeTrophy(p, {0, 8, 112, 147}, withAlpha(darker(palette::silver, 0.3), 0.6), "");
        }));
        tasks.push_back(picture(folder + "bonuses/cup_survival", 112, 155, [](Picture& p) {
            wholeTrophy(p, {0, 8, 112, 147}, palette::gold, "S");
        }));
        tasks.push_back(picture(folder + "bonuses/cup_relax", 128, 128, [](Picture& p) {
            wholeTrophy(p, {14, 2, 100, 126}, palette::silver, "R");
        }));
        tasks.push_back(picture(folder + "light_big", 256, 256, lightBig));
        tasks.push_back(picture(folder + "light_small", 64, 64, lightSmall));
        tasks.push_back(picture(folder + "tavy_award", int(kAwardWidth), int(kAwardHeight), heroine));
        tasks.push_back(picture(folder + "eyes", int(kEyesWidth), int(kEyesHeight), eyelids));
        tasks.push_back(picture(folder + "wreath", 112, 100, wreath));
        const ButtonState states[3] = {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed};
        for (int i = 0; i < 3; ++i) {
            const ButtonState state = states[i];
            tasks.push_back(picture("images/button_medium_" + std::to_string(i), 160, 48, [state](Picture& p) {
                button(p.cr(), {2, 2, 156, 44}, state);
            }));
        }
        return tasks;
    };
    return r;
}

} // namespace contentgen
