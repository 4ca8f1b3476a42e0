// The passers-by of the level's street: walkers drawn from the customers' figure in side view with a prop each,
// two cars with a separate wheel that the game turns, the clown of the clown promotion, and the promotion's sign
// with its glow. The game mirrors a passer's left-going picture itself, so both pictures of a walker face right and
// a car's wheel arches sit symmetric about its middle (the wheels stay put when the body is mirrored).
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;

// What a walker carries or leads, drawn after the figure in its cel.
enum class Prop { None, Newspaper, ShoppingBag, Scooter, Dog, Balloon, Cart, ClownHat };

struct Walker {
    const char* file;
    int celW, celH, frames;
    double figureX; // the feet's centre in the cel
    double height;  // soles to the top of the head
    Look look;
    Prop prop;
};

Walker walker(int type) {
    using HS = HairStyle;
    switch (type) {
    case 0:
        return {"man",    48, 84, 8, 24, 76, dressed(palette::skinTan, hex(0x4a3020), HS::Short, Hat::None, hex(0x6f8fb0),
                                               hex(0x4a4a5a), 1.0),
                Prop::Newspaper};
    case 1:
        return {"woman",  48, 82, 8, 24, 74, dressed(palette::skin, hex(0x9a4a2a), HS::Bob, Hat::None, hex(0xd77aa0),
                                               hex(0x5a5a7a), 0.95),
                Prop::ShoppingBag};
    case 3:
        return {"scooter", 52, 80, 4, 22, 62, dressed(palette::skinDeep, hex(0x2a1a10), HS::Short, Hat::Cap, hex(0x77c043),
                                                hex(0x3a4a6a), 0.9),
                Prop::Scooter};
    case 5: {
        Walker w{"jogger", 48, 84, 8, 24, 76, dressed(palette::skin, hex(0xe0b050), HS::Ponytail, Hat::Bow,
                                                    hex(0xff9b3d), hex(0x2a3a5a), 0.9),
                 Prop::None};
        return w;
    }
    case 6:
        return {"dog_walker", 80, 80, 8, 26, 72, dressed(palette::skin, hex(0xdcdcdc), HS::Bald, Hat::None,
                                                        hex(0x8a6a4a), hex(0x5a5a5a), 1.05),
                Prop::Dog};
    case 7:
        return {"balloon_girl", 48, 110, 8, 24, 62, dressed(palette::skinTan, hex(0x3a2418), HS::Ponytail, Hat::None,
                                                           hex(0xf9c5d5), hex(0x6a5a9a), 0.85),
                Prop::Balloon};
    case 8:
        return {"postman", 74, 86, 8, 24, 78, dressed(palette::skin, hex(0x6a4a2a), HS::Short, Hat::Cap, hex(0x3f6fb0),
                                                     hex(0x2f3f5f), 1.05),
                Prop::Cart};
    default: {
        Walker w{"clown", 56, 76, 8, 26, 56, dressed(hex(0xfdf1e8), hex(0xff7a2e), HS::Bald, Hat::None,
                                                   hex(0xf7c948), hex(0x4fae9a), 1.15),
                 Prop::ClownHat};
        w.look.shoes = hex(0xe4483b);
        return w;
    }
    }
}

void newspaper(cairo_t* cr, Point hand) {
    const Box b{hand.x - 2, hand.y - 12, 10, 14};
    roundedRect(cr, b, 1.5);
    shaded(cr, palette::paper, b, kSmallOutline);
    for (int line = 0; line < 3; ++line) {
        cairo_move_to(cr, b.x + 2, b.y + 4 + line * 3.5);
        cairo_line_to(cr, b.x + 8, b.y + 4 + line * 3.5);
    }
    detail(cr, 1.0);
}

void shoppingBag(cairo_t* cr, Point hand) {
    const Box b{hand.x - 6, hand.y + 2, 12, 13};
    roundedRect(cr, b, 2);
    shaded(cr, hex(0xc48a4a), b, kSmallOutline);
    cairo_arc(cr, hand.x, hand.y + 3, 3.5, kPi, 2 * kPi);
    detail(cr, 1.2);
    ellipse(cr, hand.x + 2, hand.y, 3, 3); // a loaf sticking out
    flat(cr, palette::bun, 1.0);
}

// The scooter stands under the rider; the pushing foot swings behind.
void scooter(cairo_t* cr, double cx, double feetY, int frame) {
    const double deckY = feetY - 3;
    roundedRect(cr, {cx - 14, deckY - 2, 30, 4}, 2);
    shaded(cr, palette::tomato, {cx - 14, deckY - 2, 30, 4}, kSmallOutline);
    limb(cr, cx + 14, deckY, cx + 12, deckY - 34, 2.5, palette::metal);
    limb(cr, cx + 8, deckY - 34, cx + 16, deckY - 34, 2.5, hex(0x3a3a44));
    for (double wx : {cx - 12.0, cx + 14.0}) {
        ellipse(cr, wx, feetY - 2, 3.5, 3.5);
        flat(cr, hex(0x3a3a44), kSmallOutline);
    }
    (void)frame;
}

void dog(cairo_t* cr, double cx, double feetY, int frame, Point hand) {
    const double bob = (frame % 4 < 2) ? 0 : -1.5;
    const double bodyY = feetY - 12 + bob;
    // Leash from the hand to the collar.
    cairo_move_to(cr, hand.x, hand.y);
    cairo_curve_to(cr, hand.x + 10, hand.y + 8, cx - 4, bodyY - 10, cx + 8, bodyY - 6);
    setColour(cr, palette::tomato);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double swing = std::sin(frame * kPi / 4) * 3;
    for (double lx : {cx - 8.0, cx + 6.0}) {
        limb(cr, lx, bodyY + 3, lx + swing, feetY - 1, 3, hex(0xb5713d));
        limb(cr, lx + 3, bodyY + 3, lx + 3 - swing, feetY - 1, 3, hex(0x8a5530));
    }
    ellipse(cr, cx, bodyY, 12, 6.5);
    shaded(cr, hex(0xb5713d), {cx - 12, bodyY - 6.5, 24, 13});
    ellipse(cr, cx + 12, bodyY - 7, 6, 5.5);
    shaded(cr, hex(0xb5713d), {cx + 6, bodyY - 12.5, 12, 11});
    ellipse(cr, cx + 10, bodyY - 11, 2.5, 4); // ear
    flat(cr, hex(0x8a5530), kSmallOutline);
    ellipse(cr, cx + 17.5, bodyY - 7, 1.5, 1.5); // nose
    flat(cr, hex(0x3b2a20), 0);
    ellipse(cr, cx + 13.5, bodyY - 9, 1.2, 1.2);
    flat(cr, hex(0x3b2a20), 0);
    cairo_move_to(cr, cx - 12, bodyY - 2); // wagging tail
    cairo_line_to(cr, cx - 18, bodyY - 8 + swing);
    setColour(cr, hex(0x8a5530));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void balloon(cairo_t* cr, Point hand, int frame) {
    const double sway = std::sin(frame * kPi / 4) * 2;
    const double bx = hand.x + 4 + sway, by = 18;
    cairo_move_to(cr, hand.x, hand.y);
    cairo_curve_to(cr, hand.x + 2, hand.y - 12, bx - 3, by + 22, bx, by + 15);
    setColour(cr, hex(0x3b2a20));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ellipse(cr, bx, by, 10, 13);
    shaded(cr, palette::tomato, {bx - 10, by - 13, 20, 26});
    shine(cr, {bx - 7, by - 10, 6, 8});
}

void cart(cairo_t* cr, double cx, double feetY, Point hand) {
    const Box box{cx - 12, feetY - 30, 26, 20};
    limb(cr, hand.x, hand.y, box.x + 2, box.y + 4, 2.0, palette::metal);
    roundedRect(cr, box, 3);
    shaded(cr, hex(0x3f6fb0), box);
    roundedRect(cr, {box.x + 4, box.y - 6, 12, 8}, 1.5); // letters on top
    shaded(cr, palette::paper, {box.x + 4, box.y - 6, 12, 8}, kSmallOutline);
    roundedRect(cr, {box.x + 10, box.y - 4, 12, 6}, 1.5);
    shaded(cr, hex(0xf3e3c3), {box.x + 10, box.y - 4, 12, 6}, kSmallOutline);
    for (double wx : {box.x + 5, box.x + box.w - 5}) {
        ellipse(cr, wx, feetY - 5, 5, 5);
        flat(cr, hex(0x3a3a44), kSmallOutline);
    }
}

// The clown's face and dress over the walking figure (in profile, facing
// right, bald under his makeup): tufts of orange hair at the back of the
// head, a striped cone hat with a pompom on the crown, a round red nose, a
// wide red smile, and a ruffled collar under the chin that leaves the smile
// free. All of it stays inside the cel.
void clownDetails(cairo_t* cr, double cx, double feetY, double height, const Pose& pose) {
    const double r = height / 6; // the head's radius
    const double hy = eyeLineY(feetY, height, pose) + height / 120, hx = cx;
    const double tufts[3][3] = {{-0.72, -0.5, 0.4}, {-0.95, -0.02, 0.45}, {-0.78, 0.45, 0.38}};
    for (const auto& t : tufts)
        ellipse(cr, hx + t[0] * r, hy + t[1] * r, t[2] * r, t[2] * r);
    cairo_path_t* hair = cairo_copy_path(cr);
    outline(cr, kSmallOutline * 2);
    cairo_append_path(cr, hair);
    flat(cr, hex(0xff7a2e), 0);
    cairo_path_destroy(hair);
    // The ruff round the neck, below the smile.
    for (int k = -2; k <= 2; ++k) {
        ellipse(cr, hx - r * 0.1 + k * r * 0.36, hy + r * 1.08, r * 0.3, r * 0.24);
        flat(cr, k % 2 ? palette::white : palette::iceBlue, kSmallOutline);
    }
    // The smile, painted wide.
    cairo_move_to(cr, hx + r * 0.3, hy + r * 0.36);
    cairo_curve_to(cr, hx + r * 0.45, hy + r * 0.7, hx + r * 0.8, hy + r * 0.66, hx + r * 0.9, hy + r * 0.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(2.0, r * 0.22));
    setColour(cr, palette::tomato);
    cairo_stroke(cr);
    ellipse(cr, hx + r * 0.98, hy + r * 0.08, r * 0.3, r * 0.3);
    shaded(cr, palette::tomato, {hx + r * 0.68, hy - r * 0.22, r * 0.6, r * 0.6}, kSmallOutline);
    // The hat on the crown, leaning forward.
    const double baseY = hy - r * 0.82, apexX = hx + r * 0.35, apexY = baseY - r * 1.5;
    cairo_move_to(cr, hx - r * 0.7, baseY + r * 0.1);
    cairo_line_to(cr, apexX, apexY);
    cairo_line_to(cr, hx + r * 0.75, baseY - r * 0.1);
    cairo_close_path(cr);
    shaded(cr, hex(0x8a6fb0), {hx - r * 0.7, apexY, r * 1.45, baseY - apexY + r * 0.1});
    cairo_move_to(cr, hx - r * 0.3, baseY - r * 0.45);
    cairo_line_to(cr, hx + r * 0.55, baseY - r * 0.55);
    setColour(cr, palette::cheese);
    cairo_set_line_width(cr, std::max(1.5, r * 0.2));
    cairo_stroke(cr);
    ellipse(cr, apexX, apexY, r * 0.26, r * 0.26);
    flat(cr, palette::white, kSmallOutline);
}

Pose walkerPose(const Walker& w, int frame) {
    Pose p = walkPose(frame);
    p.view = View::Side;
    if (w.prop == Prop::Scooter) {
        // Riding: one foot on the deck, the other pushing in a slow cycle.
        p.leftLeg = 0;
        p.rightLeg = std::sin(frame * kPi / 2) * 0.9;
        p.leftArm = p.rightArm = 0.5;
        p.bob = 0;
    }
    if (std::string(w.file) == "jogger") {
        p.leftLeg *= 1.4;
        p.rightLeg *= 1.4;
        p.leftArm *= 1.5;
        p.rightArm *= 1.5;
        p.bob *= 1.5;
    }
    return p;
}

void walkerStrip(Picture& pic, const Walker& w) {
    cairo_t* cr = pic.cr();
    const double feetY = w.celH - 4.0;
    for (int f = 0; f < w.frames; ++f) {
        cairo_save(cr);
        cairo_translate(cr, f * w.celW, 0);
        cairo_rectangle(cr, 0, 0, w.celW, w.celH);
        cairo_clip(cr);
        const Pose pose = walkerPose(w, f);
        const double figureFeet = w.prop == Prop::Scooter ? feetY - 5 : feetY;
        if (w.prop == Prop::Scooter)
            scooter(cr, w.figureX, feetY, f);
        figure(cr, w.figureX, figureFeet, w.height, w.look, pose);
        const Point hand = handPosition(w.figureX, figureFeet, w.height, w.look, pose, 1);
        switch (w.prop) {
        case Prop::Newspaper:
            newspaper(cr, hand);
            break;
        case Prop::ShoppingBag:
            shoppingBag(cr, hand);
            break;
        case Prop::Dog:
            dog(cr, w.figureX + 30, feetY, f, hand);
            break;
        case Prop::Balloon:
            balloon(cr, hand, f);
            break;
        case Prop::Cart:
            cart(cr, w.figureX + 32, feetY, hand);
            break;
        case Prop::ClownHat:
            clownDetails(cr, w.figureX, feetY, w.height, pose);
            break;
        default:
            break;
        }
        cairo_restore(cr);
    }
}

// A car facing right, wheel arches at wheelA and wheelB (their centres,
// symmetric about the middle); the wheels are a picture of their own.
struct Car {
    const char* file;
    int w, h;
    double wheelA, wheelB;
    Colour paint;
    bool van;
};

void carBody(Picture& pic, const Car& c) {
    cairo_t* cr = pic.cr();
    const double bottom = c.h - 12.0; // the wheels' centre line
    const double top = c.van ? 4.0 : 18.0;
    const Box body{4, top, c.w - 8.0, bottom - top + 4};
    roundedRect(cr, body, 12);
    shaded(cr, c.paint, body);
    if (!c.van) {
        const Box cabin{c.w * 0.24, 3.5, c.w * 0.5, 21};
        roundedRect(cr, cabin, 10);
        shaded(cr, c.paint, cabin);
        const Box glass{cabin.x + 6, cabin.y + 4, cabin.w - 12, 12};
        roundedRect(cr, glass, 4);
        verticalGradient(cr, glass, palette::metalShine, palette::sky);
        roundedRect(cr, glass, 4);
        outline(cr, kSmallOutline);
        shine(cr, {glass.x + 4, glass.y + 2, 10, 6});
    } else {
        const Box glass{c.w - 44.0, 10, 30, 16};
        roundedRect(cr, glass, 4);
        verticalGradient(cr, glass, palette::metalShine, palette::sky);
        roundedRect(cr, glass, 4);
        outline(cr, kSmallOutline);
        // Our own delivery van: a burger on the side panel.
        roundedRect(cr, {24, 12, c.w - 84.0, 20}, 6);
        shaded(cr, palette::paper, {24, 12, c.w - 84.0, 20}, kSmallOutline);
        TextStyle t;
        t.size = 13;
        t.fill = palette::woodDark;
        t.align = Align::Centre;
        text(cr, "Quillmarsh", 24 + (c.w - 84.0) / 2, 27, t);
    }
    // Head- and tail-lights.
    ellipse(cr, c.w - 8, bottom - 6, 3, 3.5);
    flat(cr, palette::cheese, kSmallOutline);
    ellipse(cr, 8, bottom - 6, 2.5, 3);
    flat(cr, palette::tomato, kSmallOutline);
    // Dark arches where the wheels turn.
    for (double cx : {c.wheelA, c.wheelB}) {
        cairo_arc(cr, cx, bottom, 14, kPi, 2 * kPi);
        cairo_close_path(cr);
        flat(cr, hex(0x3a3030), 0);
    }
}

void wheel(Picture& pic) {
    cairo_t* cr = pic.cr();
    const double c = pic.width() / 2.0;
    ellipse(cr, c, c, c - 2.5, c - 2.5);
    flat(cr, hex(0x3a3a44));
    ellipse(cr, c, c, c * 0.5, c * 0.5);
    flat(cr, palette::metal, kSmallOutline);
    // Spokes make the turning visible.
    for (int k = 0; k < 3; ++k) {
        const double a = k * 2 * kPi / 3;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a) * c * 0.5, c + std::sin(a) * c * 0.5);
    }
    setColour(cr, hex(0x3b2a20));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The promotion sign: a round-cornered board on a post with a clown face.
void promoSign(Picture& pic) {
    cairo_t* cr = pic.cr();
    const Box board{6, 6, pic.width() - 12.0, 44};
    roundedRect(cr, board, 10);
    shaded(cr, palette::paper, board);
    roundedRect(cr, {board.x + 3, board.y + 3, board.w - 6, board.h - 6}, 8);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    face(cr, board.x + 20, board.cy(), 12, palette::skin, Mood::Joy);
    ellipse(cr, board.x + 20, board.cy() + 1, 3, 3);
    flat(cr, palette::tomato, 1.0);
    TextStyle t;
    t.size = 13;
    t.fill = palette::woodDark;
    t.align = Align::Centre;
    text(cr, "Clown", board.x + 36 + (board.w - 36) / 2, board.cy() - 2, t);
    t.size = 11;
    text(cr, "wanted!", board.x + 36 + (board.w - 36) / 2, board.cy() + 12, t);
}

// A flat oval of light behind the sign, fading out before the picture's edges.
void promoGlow(Picture& pic) {
    cairo_t* cr = pic.cr();
    const double rx = pic.width() / 2.0 - 1, ry = pic.height() / 2.0 - 1;
    cairo_save(cr);
    cairo_translate(cr, pic.width() / 2.0, pic.height() / 2.0);
    cairo_scale(cr, 1, ry / rx);
    glow(cr, 0, 0, rx, palette::gold);
    cairo_restore(cr);
}

const Car kCars[] = {
    {"car_red", 150, 50, 40, 110, palette::tomato, false},
    {"van_blue", 170, 58, 40, 130, hex(0x4f86c6), true},
};

std::vector<Task> passersTasks() {
    std::vector<Task> tasks;
    for (int type : {0, 1, 3, 5, 6, 7, 8, 9}) {
        const Walker w = walker(type);
        // Both sides face right: the game mirrors the left-going one.
        for (const char* side : {"_r", "_l"})
            tasks.push_back(pictureTask(std::string("passers/") + w.file + side, w.celW * w.frames, w.celH,
                                        [w](Picture& p) { walkerStrip(p, w); }, 2));
    }
    for (const Car& c : kCars)
        for (const char* side : {"_r", "_l"})
            tasks.push_back(
                pictureTask(std::string("passers/") + c.file + side, c.w, c.h, [c](Picture& p) { carBody(p, c); }));
    tasks.push_back(pictureTask("passers/wheel", 24, 24, wheel));
    tasks.push_back(pictureTask("passer_clown/s_promo", 130, 56, promoSign));
    tasks.push_back(pictureTask("passer_clown/s_promo_glow", 130, 56, promoGlow));
    return tasks;
}

} // namespace

Recipe passersRecipe() {
    Recipe r;
    r.name = "passers";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) { return passersTasks(); };
    return r;
}

} // namespace contentgen
