// The single-dish makers: the treat counters by kind and level, their
// wrapped look while for sale or out of order, the three variant buttons
// of each kind, the 24 treats with their glow and shadow, and the workers'
// and the heroine's strip at a counter.
//
// Kinds: 0 ice cream, 1 cake, 2 juice, 3 fries, 4 tea, 5 cocktail,
// 6 lollipop, 7 candyfloss. Within a kind the three variants differ by
// shape first (scoops, dips, cup or pot) and colour second, so that a
// player tells them apart at a glance in an order bubble.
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
#include <vector>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;

// The counter's box and its three variant buttons; the settings place the
// buttons at these offsets from the counter.
constexpr int kCounterWidth = 100, kCounterHeight = 76;
constexpr double kButtonSize = 30, kButtonY = 40;
constexpr double kButtonX[3] = {4, 36, 68};

// A treat picture: 40 x 40 with the treat's foot at (20, 37).
constexpr int kFoodSize = 40;
constexpr double kFoodCx = 20, kFoodFoot = 37;
// A treat picture starts this much larger than its drawing and is then
// fitted into its cel, so that the small treats grow toward the size of the
// big ones. Under 2: the fitting measures a drawing up to twice its box,
// and a plate's rim 1 px under the foot must stay inside the cel.
constexpr double kFoodGrow = 1.8;

std::string num(int n) {
    return std::to_string(n);
}

// --- The treats ---

void scoopCone(cairo_t* cr, double cx, double bottom, int scoops) {
    const Colour flavours[3][3] = {
        {palette::icePink},
        {palette::iceVanilla, palette::iceBlue},
        {palette::icePink, palette::iceVanilla, palette::iceBlue},
    };
    const double coneTop = bottom - 13;
    cairo_move_to(cr, cx, bottom);
    cairo_line_to(cr, cx - 7, coneTop);
    cairo_line_to(cr, cx + 7, coneTop);
    cairo_close_path(cr);
    shaded(cr, palette::bun, {cx - 7, coneTop, 14, 13}, kSmallOutline);
    for (double d : {-3.0, 3.0}) {
        cairo_move_to(cr, cx + d - 2, coneTop + 2);
        cairo_line_to(cr, cx + d + 2, coneTop + 8);
        detail(cr, 1.0);
    }
    for (int i = 0; i < scoops; ++i) {
        const double sy = coneTop - 3 - i * 7, sx = cx + (i == 1 ? 1 : 0);
        ellipse(cr, sx, sy, 7.5, 6.5);
        shaded(cr, flavours[scoops - 1][i], {sx - 7.5, sy - 6.5, 15, 13}, kSmallOutline);
    }
    if (scoops == 1)
        for (int i = 0; i < 4; ++i) {
            ellipse(cr, cx - 4 + i * 2.7, coneTop - 5 + (i % 2) * 2, 0.9, 0.9);
            flat(cr, i % 2 ? palette::lettuce : palette::tomato, 0);
        }
}

// A round cake: sponge with a cream layer, icing that drips, a topping.
void iceCake(cairo_t* cr, double cx, double bottom, Colour sponge, Colour icing, Colour topping) {
    ellipse(cr, cx, bottom - 1.5, 15, 2.5);
    shaded(cr, palette::white, {cx - 15, bottom - 4, 30, 5}, kSmallOutline);
    const Box body{cx - 12, bottom - 17, 24, 15};
    roundedRect(cr, body, 3);
    shaded(cr, sponge, body, kSmallOutline);
    roundedRect(cr, {body.x + 1.5, body.y + 8, body.w - 3, 2.5}, 1.2);
    flat(cr, palette::iceVanilla, 0);
    cairo_move_to(cr, body.x, body.y + 3);
    for (int i = 0; i <= 6; ++i)
        cairo_line_to(cr, body.x + body.w * i / 6.0, body.y + (i % 2 ? 6.5 : 3));
    cairo_line_to(cr, body.x + body.w, body.y - 1);
    cairo_curve_to(cr, body.x + body.w, body.y - 4, body.x, body.y - 4, body.x, body.y - 1);
    cairo_close_path(cr);
    shaded(cr, icing, {body.x, body.y - 4, body.w, 10}, kSmallOutline);
    ellipse(cr, cx, body.y - 6, 3.5, 3.5);
    shaded(cr, topping, {cx - 3.5, body.y - 9.5, 7, 7}, kSmallOutline);
}

// A paper dip beside the fries.
void dip(cairo_t* cr, double cx, double bottom, Colour sauce) {
    const Box cup{cx - 4.5, bottom - 6, 9, 6};
    roundedRect(cr, cup, 2);
    shaded(cr, palette::white, cup, 1.2);
    ellipse(cr, cx, bottom - 6, 4, 1.6);
    flat(cr, sauce, 1.0);
}

void teaCup(cairo_t* cr, double cx, double bottom) {
    ellipse(cr, cx, bottom - 2, 13, 3);
    shaded(cr, palette::white, {cx - 13, bottom - 5, 26, 6}, kSmallOutline);
    ellipse(cr, cx + 9, bottom - 10, 3.5, 4);
    outline(cr, 2.0);
    cairo_move_to(cr, cx - 9, bottom - 16);
    cairo_line_to(cr, cx + 9, bottom - 16);
    cairo_curve_to(cr, cx + 9, bottom - 7, cx + 5, bottom - 3, cx, bottom - 3);
    cairo_curve_to(cr, cx - 5, bottom - 3, cx - 9, bottom - 7, cx - 9, bottom - 16);
    cairo_close_path(cr);
    shaded(cr, palette::white, {cx - 9, bottom - 16, 18, 13}, kSmallOutline);
    ellipse(cr, cx, bottom - 16, 8, 2.2);
    shaded(cr, palette::tea, {cx - 8, bottom - 18, 16, 4.4}, 1.0);
    steam(cr, cx, bottom - 19, 12);
}

// A tall glass of iced tea with cubes and a lemon wheel.
void icedTea(cairo_t* cr, double cx, double bottom) {
    juiceGlass(cr, cx, bottom, 30, lighter(palette::tea, 0.1));
    for (int i = 0; i < 2; ++i) {
        const Box cube{cx - 6 + i * 6, bottom - 22 + i * 5, 6, 6};
        roundedRect(cr, cube, 1.5);
        flat(cr, withAlpha(palette::white, 0.75), 1.0);
    }
    ellipse(cr, cx - 7, bottom - 29, 5, 5);
    shaded(cr, palette::cheese, {cx - 12, bottom - 34, 10, 10}, kSmallOutline);
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3;
        cairo_move_to(cr, cx - 7 - 3.5 * std::cos(a), bottom - 29 - 3.5 * std::sin(a));
        cairo_line_to(cr, cx - 7 + 3.5 * std::cos(a), bottom - 29 + 3.5 * std::sin(a));
    }
    detail(cr, 0.8);
}

// A cocktail glass on its stem: a wide bowl of the drink and a garnish on
// the rim (0 an orange wheel, 1 a cherry, 2 a paper umbrella).
void cocktail(cairo_t* cr, double cx, double bottom, Colour drink, int garnish) {
    ellipse(cr, cx, bottom - 1.5, 7, 2);
    flat(cr, withAlpha(palette::sky, 0.5), 1.2);
    cairo_move_to(cr, cx, bottom - 2);
    cairo_line_to(cr, cx, bottom - 12);
    outline(cr, 2.2);
    const double rim = bottom - 27;
    cairo_move_to(cr, cx - 13, rim);
    cairo_line_to(cr, cx + 13, rim);
    cairo_line_to(cr, cx + 1.5, bottom - 12);
    cairo_line_to(cr, cx - 1.5, bottom - 12);
    cairo_close_path(cr);
    flat(cr, withAlpha(palette::sky, 0.35), 0);
    cairo_move_to(cr, cx - 11.5, rim + 2.5);
    cairo_line_to(cr, cx + 11.5, rim + 2.5);
    cairo_line_to(cr, cx + 1.5, bottom - 12);
    cairo_line_to(cr, cx - 1.5, bottom - 12);
    cairo_close_path(cr);
    shaded(cr, drink, {cx - 11.5, rim + 2.5, 23, bottom - 14.5 - rim}, 0);
    cairo_move_to(cr, cx - 13, rim);
    cairo_line_to(cr, cx + 13, rim);
    cairo_line_to(cr, cx + 1.5, bottom - 12);
    cairo_line_to(cr, cx - 1.5, bottom - 12);
    cairo_close_path(cr);
    outline(cr, kSmallOutline);
    shine(cr, {cx - 9, rim + 2, 5, 6});
    if (garnish == 0) {
        ellipse(cr, cx + 10, rim - 1, 5, 5);
        shaded(cr, palette::juice, {cx + 5, rim - 6, 10, 10}, kSmallOutline);
        ellipse(cr, cx + 10, rim - 1, 2.5, 2.5);
        flat(cr, lighter(palette::juice, 0.4), 0);
    } else if (garnish == 1) {
        cairo_move_to(cr, cx + 8, rim - 1);
        cairo_curve_to(cr, cx + 9, rim - 6, cx + 12, rim - 8, cx + 14, rim - 9);
        detail(cr, 1.2);
        ellipse(cr, cx + 8, rim - 1, 3.5, 3.5);
        shaded(cr, palette::tomato, {cx + 4.5, rim - 4.5, 7, 7}, kSmallOutline);
    } else {
        cairo_move_to(cr, cx + 4, rim + 3);
        cairo_line_to(cr, cx + 9, rim - 8);
        detail(cr, 1.2);
        cairo_move_to(cr, cx + 1, rim - 6);
        cairo_curve_to(cr, cx + 3, rim - 14, cx + 15, rim - 13, cx + 17, rim - 9);
        cairo_close_path(cr);
        shaded(cr, palette::lettuce, {cx + 1, rim - 13, 16, 7}, kSmallOutline);
    }
}

// Candyfloss in three holders: 0 a paper cone under a round cloud, 1 a
// tall cloud wound on a stick, 2 a wide heap in a striped paper cup.
void floss(cairo_t* cr, double cx, double bottom, Colour cloud, int holder) {
    double cy = bottom - 23, r = 6.5;
    if (holder == 0) {
        cairo_move_to(cr, cx, bottom);
        cairo_line_to(cr, cx - 4, bottom - 14);
        cairo_line_to(cr, cx + 4, bottom - 14);
        cairo_close_path(cr);
        shaded(cr, palette::paper, {cx - 4, bottom - 14, 8, 14}, kSmallOutline);
    } else if (holder == 1) {
        roundedRect(cr, {cx - 1.5, bottom - 14, 3, 14}, 1.5);
        shaded(cr, palette::woodWarm, {cx - 1.5, bottom - 14, 3, 14}, 1.0);
        cy = bottom - 22;
    } else {
        cy = bottom - 17;
    }
    const double round[6][3] = {{0, 0, 1.2},       {-1, 0.4, 0.85},  {1, 0.4, 0.85},
                                {-0.6, -0.8, 0.8}, {0.6, -0.8, 0.8}, {0, -1.2, 0.7}};
    const double tall[6][3] = {{0, 0.9, 0.9},       {0, 0, 1.0},        {0, -0.9, 0.9},
                               {-0.45, -1.5, 0.65}, {0.45, -1.5, 0.65}, {0, 1.6, 0.6}};
    const double heap[6][3] = {{-1.2, 0.2, 0.8},  {1.2, 0.2, 0.8},  {0, -0.1, 1.0},
                               {-0.6, -0.7, 0.7}, {0.6, -0.7, 0.7}, {0, 0.4, 0.9}};
    const double(*puffs)[3] = holder == 0 ? round : holder == 1 ? tall : heap;
    for (int i = 0; i < 6; ++i)
        ellipse(cr, cx + puffs[i][0] * r, cy + puffs[i][1] * r, puffs[i][2] * r, puffs[i][2] * r);
    cairo_path_t* shape = cairo_copy_path(cr);
    outline(cr, kSmallOutline * 2);
    cairo_append_path(cr, shape);
    flat(cr, cloud, 0);
    cairo_path_destroy(shape);
    for (int i = 0; i < 6; ++i) {
        ellipse(cr, cx + puffs[i][0] * r - 1.5, cy + puffs[i][1] * r - 1.5, puffs[i][2] * r * 0.35,
                puffs[i][2] * r * 0.22);
        flat(cr, withAlpha(palette::white, 0.5), 0);
    }
    if (holder == 2) {
        polygon(cr, {{cx - 9, bottom - 12}, {cx + 9, bottom - 12}, {cx + 6.5, bottom}, {cx - 6.5, bottom}});
        shaded(cr, palette::white, {cx - 9, bottom - 12, 18, 12}, kSmallOutline);
        for (double x : {-4.0, 0.0, 4.0}) {
            cairo_move_to(cr, cx + x * 1.1, bottom - 11);
            cairo_line_to(cr, cx + x * 0.8, bottom - 1);
        }
        cairo_set_line_width(cr, 2);
        setColour(cr, withAlpha(palette::icePink, 0.9));
        cairo_stroke(cr);
    }
}

// A wedge of layer cake seen from its cut side: sponge and cream layers
// under a sloping iced top, a cherry at the back.
void cakeSlice(cairo_t* cr, double cx, double bottom, Colour sponge, Colour icing, Colour topping) {
    ellipse(cr, cx, bottom - 1.5, 15, 2.5);
    shaded(cr, palette::white, {cx - 15, bottom - 4, 30, 5}, kSmallOutline);
    const Box side{cx - 13, bottom - 15, 22, 12};
    polygon(cr, {{side.x, side.y},
                 {side.x + side.w, side.y},
                 {cx + 13, bottom - 9},
                 {cx + 13, bottom - 3},
                 {side.x, bottom - 3}});
    shaded(cr, sponge, {side.x, side.y, 26, 12}, kSmallOutline);
    roundedRect(cr, {side.x + 1.5, bottom - 10, 21, 2.5}, 1.2);
    flat(cr, palette::iceVanilla, 0);
    polygon(cr,
            {{side.x - 1, side.y + 1}, {side.x + 3, side.y - 6}, {cx + 14, bottom - 10}, {side.x + side.w, side.y}});
    shaded(cr, icing, {side.x - 1, side.y - 6, 28, 10}, kSmallOutline);
    ellipse(cr, side.x + 4, side.y - 8, 3.2, 3.2);
    shaded(cr, topping, {side.x + 0.8, side.y - 11.2, 6.4, 6.4}, kSmallOutline);
}

// One treat, its foot at (cx, bottom), about 34 px tall.
void treat(cairo_t* cr, int kind, int variant, double cx, double bottom) {
    switch (kind) {
    case 0:
        scoopCone(cr, cx, bottom, variant + 1);
        break;
    case 1: {
        const Colour icings[3] = {palette::icePink, palette::patty, palette::cheese};
        const Colour toppings[3] = {palette::tomato, palette::iceVanilla, palette::lettuce};
        const Colour sponges[3] = {hex(0xe9c48a), hex(0x8f5634), hex(0xf1d27a)};
        if (variant == 2)
            cakeSlice(cr, cx, bottom, sponges[variant], icings[variant], toppings[variant]);
        else
            iceCake(cr, cx, bottom, sponges[variant], icings[variant], toppings[variant]);
        break;
    }
    case 2: {
        const Colour drinks[3] = {palette::juice, palette::lettuce, palette::tomato};
        juiceGlass(cr, cx, bottom, 28 + 2 * variant, drinks[variant]);
        break;
    }
    case 3:
        fries(cr, cx - (variant ? 3 : 0), bottom, 20 + 2 * variant);
        if (variant >= 1)
            dip(cr, cx + 11, bottom, palette::tomato);
        if (variant == 2)
            dip(cr, cx - 13, bottom, palette::iceVanilla);
        break;
    case 4:
        if (variant == 0)
            teaCup(cr, cx, bottom);
        else if (variant == 1)
            icedTea(cr, cx + 2, bottom);
        else
            teapot(cr, cx + 3, bottom, 26, true);
        break;
    case 5: {
        const Colour drinks[3] = {palette::juice, palette::sky, palette::icePink};
        cocktail(cr, cx - 2, bottom, drinks[variant], variant);
        break;
    }
    case 6: {
        const Colour swirls[3] = {palette::tomato, palette::lettuce, palette::uniformViolet};
        const double r = 8 + 1.5 * variant;
        lollipop(cr, cx, bottom - 2.2 * r - 1, r, swirls[variant]);
        break;
    }
    default: {
        const Colour clouds[3] = {palette::icePink, palette::iceBlue, palette::iceVanilla};
        floss(cr, cx, bottom, clouds[variant], variant);
        break;
    }
    }
}

// --- The counters ---

// Each kind's counter has its own colour, so the rows read apart.
Colour bodyOf(int kind) {
    const Colour bodies[8] = {palette::iceBlue,
                              palette::wallPeach,
                              palette::juice,
                              palette::cheese,
                              palette::tea,
                              palette::wallMint,
                              lighter(palette::uniformViolet, 0.35),
                              palette::icePink};
    return bodies[kind & 7];
}

// A round paper button with the variant's treat; hovered it is lighter
// and glows.
void foodButton(cairo_t* cr, double x, double y, int kind, int variant, bool hover) {
    const double c = kButtonSize / 2;
    if (hover)
        glow(cr, x + c, y + c, c, withAlpha(palette::gold, 0.8));
    ellipse(cr, x + c, y + c, 12.5, 12.5);
    shaded(cr, hover ? lighter(palette::paper, 0.15) : palette::paper, {x + 2.5, y + 2.5, 25, 25}, kSmallOutline);
    ellipse(cr, x + c, y + c, 10.5, 10.5);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, hover ? highlightTone(palette::gold) : palette::gold);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x + c, y + c + 10);
    cairo_scale(cr, 0.56, 0.56);
    treat(cr, kind, variant, 0, 0);
    cairo_restore(cr);
}

// --- The machine on each counter's back, one shape per kind ---
// Each stands on the worktop (its foot at y 24, moved to 26 when drawn,
// behind where the treats stand) between x 8 and 92 and keeps off the picture's top edge.

constexpr double kBackFoot = 24;

// Ice cream: a freezer under an arched glass hood, three tubs inside.
void iceFreezer(cairo_t* cr) {
    const Colour tubs[3] = {palette::icePink, palette::iceVanilla, palette::iceBlue};
    for (int i = 0; i < 3; ++i) {
        const double cx = 28 + i * 22;
        ellipse(cr, cx, 17, 9, 6);
        shaded(cr, tubs[i], {cx - 9, 11, 18, 12}, kSmallOutline);
    }
    cairo_move_to(cr, 12, kBackFoot);
    cairo_line_to(cr, 12, 14);
    cairo_curve_to(cr, 12, 1, 88, 1, 88, 14);
    cairo_line_to(cr, 88, kBackFoot);
    cairo_close_path(cr);
    flat(cr, withAlpha(palette::iceBlue, 0.35), kSmallOutline);
    shine(cr, {18, 6, 22, 5});
}

// Cake: a three-tier cake on a footed stand.
void cakeStand(cairo_t* cr) {
    const Colour tiers[3] = {palette::wallPeach, palette::icePink, palette::iceVanilla};
    roundedRect(cr, {44, 19, 12, 5}, 1.5);
    shaded(cr, palette::metalShine, {44, 19, 12, 5}, kSmallOutline);
    ellipse(cr, 50, 19, 26, 2.5);
    shaded(cr, palette::metalShine, {24, 16.5, 52, 5}, kSmallOutline);
    for (int i = 0; i < 3; ++i) {
        const double hw = 21 - i * 6, top = 12 - i * 5;
        const Box tier{50 - hw, top, hw * 2, 6};
        roundedRect(cr, tier, 2);
        shaded(cr, tiers[i], tier, kSmallOutline);
    }
    ellipse(cr, 50, 0.8 + 2.5, 2.5, 2.5);
    shaded(cr, palette::tomato, {47.5, 0.8, 5, 5}, kSmallOutline);
}

// Juice: two tall round-topped tanks with taps, orange and green.
void juiceTanks(cairo_t* cr) {
    const Colour drinks[2] = {palette::juice, palette::lettuce};
    for (int i = 0; i < 2; ++i) {
        const double x = 20 + i * 36;
        const Box tank{x, 4, 24, 16};
        roundedRect(cr, tank, 8);
        flat(cr, withAlpha(palette::iceBlue, 0.5), 0);
        roundedRect(cr, {x + 2, 9, 20, 10}, 5);
        shaded(cr, drinks[i], {x + 2, 9, 20, 10}, 0);
        roundedRect(cr, tank, 8);
        outline(cr, kSmallOutline);
        shine(cr, {x + 4, 6, 4, 9});
        roundedRect(cr, {x + 9, 1.5, 6, 3.5}, 1.5);
        shaded(cr, palette::metal, {x + 9, 1.5, 6, 3.5}, kSmallOutline);
        roundedRect(cr, {x + 9, 19, 6, 5}, 1.5);
        shaded(cr, palette::metal, {x + 9, 19, 6, 5}, kSmallOutline);
    }
}

// Fries: a steel fryer with two baskets hung on their handles, under a
// heat lamp's hood on two posts.
void fryer(cairo_t* cr) {
    for (double x : {14.0, 84.0}) {
        cairo_move_to(cr, x, kBackFoot);
        cairo_line_to(cr, x, 6);
        outline(cr, 2.5);
    }
    polygon(cr, {{10, 8}, {90, 8}, {82, 2}, {18, 2}});
    shaded(cr, palette::enamel, {10, 2, 80, 6}, kSmallOutline);
    glow(cr, 50, 12, 16, withAlpha(palette::juice, 0.45));
    roundedRect(cr, {22, 15, 56, 9}, 2);
    shaded(cr, palette::metal, {22, 15, 56, 9}, kSmallOutline);
    for (int i = 0; i < 2; ++i) {
        const double x = 27 + i * 25;
        roundedRect(cr, {x, 11, 20, 8}, 1.5);
        flat(cr, palette::metalShine, kSmallOutline);
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, x + k * 5, 11.5);
            cairo_line_to(cr, x + k * 5, 18.5);
        }
        detail(cr, 0.8);
        cairo_move_to(cr, x + 10, 11);
        cairo_line_to(cr, x + 10 + (i ? 6 : -6), 4);
        outline(cr, 2.2);
    }
}

// Tea: a tall urn with a lid knob and a tap, a stack of cups beside it.
void teaUrn(cairo_t* cr) {
    cairo_move_to(cr, 40, kBackFoot);
    cairo_curve_to(cr, 34, 18, 36, 6, 42, 4);
    cairo_line_to(cr, 58, 4);
    cairo_curve_to(cr, 64, 6, 66, 18, 60, kBackFoot);
    cairo_close_path(cr);
    shaded(cr, palette::gold, {35, 4, 30, 20}, kSmallOutline);
    ellipse(cr, 50, 3.5, 4, 2);
    shaded(cr, palette::woodDark, {46, 1.5, 8, 4}, kSmallOutline);
    roundedRect(cr, {49, 14, 14, 3}, 1.5);
    shaded(cr, palette::metal, {49, 14, 14, 3}, 1.2);
    for (int i = 0; i < 3; ++i) {
        const Box cup{72, 18.0 - i * 5, 11, 5};
        roundedRect(cr, cup, 1.5);
        shaded(cr, palette::white, cup, kSmallOutline);
    }
    for (int i = 0; i < 2; ++i) {
        ellipse(cr, 22 + i * 8, 21, 3.5, 3);
        shaded(cr, palette::tea, {18.5 + i * 8, 18, 7, 6}, kSmallOutline);
    }
}

// Cocktail: a row of bottles of many heights and a blender.
void bottleRack(cairo_t* cr) {
    const Colour glass[5] = {palette::lettuce, palette::tomato, palette::iceBlue, palette::uniformViolet,
                             palette::juice};
    const double heights[5] = {18, 13, 20, 15, 17};
    for (int i = 0; i < 5; ++i) {
        const double x = 14 + i * 10, top = kBackFoot - heights[i];
        cairo_move_to(cr, x, kBackFoot);
        cairo_line_to(cr, x, top + 7);
        cairo_line_to(cr, x + 2.5, top + 4);
        cairo_line_to(cr, x + 2.5, top);
        cairo_line_to(cr, x + 5.5, top);
        cairo_line_to(cr, x + 5.5, top + 4);
        cairo_line_to(cr, x + 8, top + 7);
        cairo_line_to(cr, x + 8, kBackFoot);
        cairo_close_path(cr);
        shaded(cr, glass[i], {x, top, 8, heights[i]}, kSmallOutline);
    }
    polygon(cr, {{68, 4}, {84, 4}, {81, 17}, {71, 17}});
    flat(cr, withAlpha(palette::icePink, 0.8), kSmallOutline);
    roundedRect(cr, {66, 1.5, 20, 3.5}, 1.5);
    shaded(cr, palette::outline, {66, 1.5, 20, 3.5}, 0);
    roundedRect(cr, {68, 17, 16, 7}, 2);
    shaded(cr, palette::metal, {68, 17, 16, 7}, kSmallOutline);
}

// Lollipop: a tree of lollipops fanned out from a striped post.
void lollipopTree(cairo_t* cr) {
    const Colour swirls[5] = {palette::tomato, palette::lettuce, palette::uniformViolet, palette::juice,
                              palette::iceBlue};
    const double at[5][2] = {{30, 12}, {40, 6}, {50, 5}, {60, 6}, {70, 12}};
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 50, kBackFoot - 2);
        cairo_line_to(cr, at[i][0], at[i][1]);
        cairo_set_line_width(cr, 1.6);
        setColour(cr, palette::white);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i)
        lollipop(cr, at[i][0], at[i][1], 4.2, swirls[i]);
    roundedRect(cr, {43, 18, 14, 6}, 2);
    shaded(cr, palette::icePink, {43, 18, 14, 6}, kSmallOutline);
}

// Candyfloss: a wide spinning bowl with a pink cloud rising out of it.
void flossBowl(cairo_t* cr) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i)
            ellipse(cr, 34 + i * 8, 10 - (i % 2) * 2, pass ? 7.8 : 9, pass ? 5.8 : 7);
        flat(cr, palette::icePink, pass ? 0 : kSmallOutline);
    }
    cairo_move_to(cr, 18, 15);
    cairo_line_to(cr, 82, 15);
    cairo_curve_to(cr, 80, 22, 70, kBackFoot, 50, kBackFoot);
    cairo_curve_to(cr, 30, kBackFoot, 20, 22, 18, 15);
    cairo_close_path(cr);
    shaded(cr, palette::metalShine, {18, 15, 64, 9}, kSmallOutline);
    ellipse(cr, 50, 15, 32, 2.2);
    flat(cr, palette::metal, kSmallOutline);
}

void backMachine(cairo_t* cr, int kind) {
    // Two pixels lower, so that a lid, a cherry or a cloud keeps clear of
    // the picture's top.
    cairo_save(cr);
    cairo_translate(cr, 0, 2);
    switch (kind & 7) {
    case 0:
        iceFreezer(cr);
        break;
    case 1:
        cakeStand(cr);
        break;
    case 2:
        juiceTanks(cr);
        break;
    case 3:
        fryer(cr);
        break;
    case 4:
        teaUrn(cr);
        break;
    case 5:
        bottleRack(cr);
        break;
    case 6:
        lollipopTree(cr);
        break;
    default:
        flossBowl(cr);
        break;
    }
    cairo_restore(cr);
}

// What the counter stands on: legs, feet, a plinth or wheels, each kind
// its own.
void counterFoot(cairo_t* cr, int kind, double w, double h) {
    switch (kind & 7) {
    case 1: // curved patisserie legs
    case 4: // turned wooden legs
        for (double x : {10.0, w - 18}) {
            const Box leg{x, h - 12, 8, 9};
            roundedRect(cr, leg, kind == 1 ? 4 : 1.5);
            shaded(cr, kind == 1 ? palette::gold : palette::woodDark, leg, kSmallOutline);
        }
        break;
    case 3: // steel legs with feet
        for (double x : {9.0, w - 14}) {
            roundedRect(cr, {x, h - 12, 5, 8}, 1);
            shaded(cr, palette::metal, {x, h - 12, 5, 8}, kSmallOutline);
            roundedRect(cr, {x - 2, h - 5, 9, 3}, 1);
            shaded(cr, palette::metal, {x - 2, h - 5, 9, 3}, kSmallOutline);
        }
        break;
    case 7: // a cart on two wheels
        for (double x : {12.0, w - 12}) {
            ellipse(cr, x, h - 9, 7, 7);
            shaded(cr, palette::icePink, {x - 7, h - 16, 14, 14}, kSmallOutline);
            ellipse(cr, x, h - 9, 2.5, 2.5);
            flat(cr, palette::metal, 1);
        }
        break;
    default: {
        const Box plinth{6, h - 10, w - 12, 7};
        roundedRect(cr, plinth, 2);
        shaded(cr, kind == 5 ? palette::metal : palette::woodDark, plinth);
        break;
    }
    }
}

// The counter seen from the front and a little above: the kind's machine
// on the back, a steel worktop where the treats stand, a front in the
// kind's colour holding the three buttons, on its own foot. Level 2 adds a
// chrome rail, level 3 a gold one and stars.
void counter(cairo_t* cr, int kind, int level) {
    const double w = kCounterWidth, h = kCounterHeight;
    const Colour body = bodyOf(kind);
    floorShadow(cr, w / 2, h - 5, w * 0.46, 3);
    counterFoot(cr, kind, w, h);
    // The fryer's steel box is square; the cart and the candy counters round.
    const double radius = kind == 3 ? 2 : kind == 7 || kind == 6 ? 14 : 8;
    const Box front{3, 30, w - 6, h - 38};
    roundedRect(cr, front, radius);
    shaded(cr, body, front);
    const Box top{2.5, 18, w - 5, 14};
    roundedRect(cr, top, kind == 3 ? 2 : 6);
    shaded(cr, palette::metal, top);
    shine(cr, {6, 20, 30, 4});
    backMachine(cr, kind);
    if (level >= 2) {
        const Box rail{5, 33, w - 10, 5};
        roundedRect(cr, rail, 2);
        shaded(cr, level >= 3 ? palette::gold : palette::metalShine, rail, 1.2);
    }
    if (level >= 3)
        for (double x : {7.0, w - 7}) {
            star(cr, x, 9, 5, 2.3);
            flat(cr, palette::gold, 1.2);
        }
    for (int v = 0; v < 3; ++v)
        foodButton(cr, kButtonX[v], kButtonY, kind, v, false);
}

// Not in play (for sale or out of order): the first level's counter still
// in its wrapping, the bow on the back panel beside the kind's badge.
void wrappedCounter(Picture& p, int kind) {
    forSale(p.cr(), {0, 0, double(kCounterWidth), double(kCounterHeight)}, {70, 30, 9, 66},
            [kind](cairo_t* cr) { counter(cr, kind, 1); });
}

// --- The worker at a counter ---

// Facing the counter on the right, the front arm scooping over the
// worktop, a scoop in the hand; the back arm steadies. Feet on the same
// line as the walking strips. Cel 0 is the rest before and after the work
// (the arm lowered); cels 1-7 are one scooping cycle that the game loops.
void workCel(cairo_t* cr, double cx, double feetY, double height, const Look& look, int frame) {
    const double phase = (frame - 1) / 7.0 * 2 * kPi;
    Pose pose = idlePose(frame == 0 ? 0 : frame - 1, 7);
    pose.view = View::Side;
    pose.mood = Mood::Joy;
    pose.wave = frame == 0 ? 0.16 : 0.3 + 0.1 * std::sin(phase);
    pose.leftArm = frame == 0 ? 0 : 0.3 * std::sin(phase + kPi);
    figure(cr, cx, feetY, height, look, pose);
    const Point hand = handPosition(cx, feetY, height, look, pose, 1);
    const double angle = -0.3 + 0.4 * std::sin(phase);
    const double ex = hand.x + 7 * std::cos(angle), ey = hand.y + 7 * std::sin(angle);
    cairo_move_to(cr, hand.x, hand.y);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::woodDark);
    cairo_stroke(cr);
    ellipse(cr, ex + 2, ey + 1, 4, 3);
    shaded(cr, palette::metal, {ex - 2, ey - 2, 8, 6}, 1.2);
}

// The worker's feet stand this far from the cel's left edge, leaving the
// rest of the cel for the reaching arm and the scoop.
constexpr int kWorkFeetX = 25;

Task workTask(const std::string& file, const Look& look, int celHeight) {
    return {file, 2, [=](Output& out) {
                Picture p(8 * 64, celHeight);
                for (int f = 0; f < 8; ++f) {
                    cairo_save(p.cr());
                    cairo_rectangle(p.cr(), f * 64, 0, 64, celHeight);
                    cairo_clip(p.cr());
                    // Ten pixels over the head keep a chef's hat inside the cel.
                    workCel(p.cr(), f * 64 + kWorkFeetX, celHeight - 4, celHeight - 10.0, look, f);
                    cairo_restore(p.cr());
                }
                return p.save(out, file + ".png");
            }};
}

std::vector<Task> singleFoodTasks() {
    std::vector<Task> tasks;
    for (int kind = 0; kind < 8; ++kind) {
        const std::string k = num(kind);
        for (int level = 1; level <= 3; ++level)
            tasks.push_back(pictureTask("singlefoodmaker/ice_table_" + k + "_0_" + num(level), kCounterWidth,
                                        kCounterHeight, [kind, level](Picture& p) { counter(p.cr(), kind, level); }));
        tasks.push_back(pictureTask("singlefoodmaker/ice_table_" + k + "_2", kCounterWidth, kCounterHeight,
                                    [kind](Picture& p) { wrappedCounter(p, kind); }));
        for (int variant = 0; variant < 3; ++variant) {
            tasks.push_back(pictureTask(
                "singlefoodmaker/butt_sfood_" + num(kind + 1) + "_" + num(variant + 1), int(kButtonSize),
                int(kButtonSize), [kind, variant](Picture& p) { foodButton(p.cr(), 0, 0, kind, variant, true); }));
            const std::string name = "singlefoodmaker/sfood_" + num(3 * kind + variant + 1);
            // Every treat drawn larger, then brought back inside the cel: a
            // cake or a glass fills it as a teapot does, instead of standing
            // at half its size.
            tasks.push_back(pictureTask(name, kFoodSize, kFoodSize, [kind, variant](Picture& p) {
                fitInside(p.cr(), {2, 2, kFoodSize - 4.0, kFoodSize - 3.0}, {kFoodCx, kFoodFoot},
                          [kind, variant](cairo_t* cr) {
                              cairo_translate(cr, kFoodCx, kFoodFoot);
                              cairo_scale(cr, kFoodGrow, kFoodGrow);
                              cairo_translate(cr, -kFoodCx, -kFoodFoot);
                              treat(cr, kind, variant, kFoodCx, kFoodFoot);
                          });
            }));
            tasks.push_back(pictureTask(name + "_glow", kFoodSize, kFoodSize, [](Picture& p) {
                glow(p.cr(), kFoodCx, 21, 19, withAlpha(palette::cheese, 0.7));
            }));
            tasks.push_back(pictureTask(name + "_shdw", kFoodSize, kFoodSize,
                                        [](Picture& p) { floorShadow(p.cr(), kFoodCx, kFoodFoot, 14, 3); }));
        }
    }
    const char* folders[3] = {"staff_man_", "staff_female_", "staff_blonde_"};
    for (int type = 0; type < 3; ++type)
        for (int level = 1; level <= 3; ++level)
            tasks.push_back(workTask(std::string(folders[type]) + num(level) + "/ice_1", staffLook(type, level), 96));
    tasks.push_back(workTask("hero/ice_1", taviLook(), 100));
    return tasks;
}

} // namespace

Recipe singleFoodRecipe() {
    Recipe r;
    r.name = "single food makers";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) { return singleFoodTasks(); };
    return r;
}

} // namespace contentgen
