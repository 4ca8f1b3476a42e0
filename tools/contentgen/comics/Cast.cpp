#include "comics/Cast.h"

#include "art/Picture.h"
#include "art/Props.h"

#include <cairo.h>

#include <cmath>

namespace comics {

using namespace art;

Look lookOf(Who who) {
    Look l;
    switch (who) {
    case Who::Tavi:
        return taviLook();
    case Who::Puddock:
        // An old harbour hand: navy cap and jumper, white moustache.
        l.hairStyle = HairStyle::Bald;
        l.hair = hex(0xe8e4dc);
        l.hat = Hat::Cap;
        l.shirt = hex(0x44597a);
        l.apron = withAlpha(palette::white, 0);
        l.trousers = hex(0x6b5a48);
        l.moustache = hex(0xf1ede4);
        l.skin = palette::skinTan;
        l.width = 1.25;
        return l;
    case Who::Dilly:
        // The show's host: big curls, a sparkly magenta jacket.
        l.hairStyle = HairStyle::Puffs;
        l.hair = hex(0x7b3fa0);
        l.shirt = hex(0xd8418c);
        l.apron = withAlpha(palette::white, 0);
        l.trousers = hex(0x3a2f4f);
        l.shoes = hex(0xe0b030);
        l.skin = palette::skinDeep;
        l.width = 0.95;
        return l;
    case Who::Wren:
        // Neat and precise: a dark bob, round glasses, a teal cardigan.
        l.hairStyle = HairStyle::Bob;
        l.hair = hex(0x3d2a22);
        l.glasses = true;
        l.shirt = hex(0x3f9a94);
        l.apron = withAlpha(palette::white, 0);
        l.trousers = hex(0x55506a);
        l.skin = palette::skin;
        l.width = 0.9;
        return l;
    }
    return l;
}

namespace {

// Carried at the side: the case hangs from the hand, clear of the leg.
void suitcase(cairo_t* cr, Point hand, double s) {
    const Box body{hand.x - s * 0.1, hand.y + s * 0.05, s * 0.3, s * 0.22};
    cairo_new_sub_path(cr);
    cairo_arc(cr, hand.x, hand.y + s * 0.05, s * 0.05, M_PI, 2 * M_PI);
    outline(cr, kOutline * 1.4);
    roundedRect(cr, body, s * 0.04);
    shaded(cr, hex(0xb0563a), body);
    for (double f : {0.3, 0.7}) {
        cairo_move_to(cr, body.x + body.w * f, body.y);
        cairo_line_to(cr, body.x + body.w * f, body.y + body.h);
        detail(cr, 2);
    }
    star(cr, body.cx(), body.cy(), s * 0.04, s * 0.02);
    flat(cr, palette::gold, 0);
}

void key(cairo_t* cr, Point hand, double s) {
    cairo_save(cr);
    cairo_translate(cr, hand.x, hand.y);
    cairo_rotate(cr, -0.6);
    ellipse(cr, 0, -s * 0.07, s * 0.05, s * 0.05);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ellipse(cr, 0, -s * 0.07, s * 0.022, s * 0.022);
    shaded(cr, palette::gold, {-s * 0.05, -s * 0.12, s * 0.1, s * 0.1}, kSmallOutline);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, {-s * 0.012, -s * 0.025, s * 0.024, s * 0.14}, 1);
    flat(cr, palette::gold, kSmallOutline);
    roundedRect(cr, {s * 0.012, s * 0.07, s * 0.03, s * 0.018}, 1);
    flat(cr, palette::gold, kSmallOutline);
    cairo_restore(cr);
}

void ledger(cairo_t* cr, Point hand, double s) {
    const Box book{hand.x - s * 0.11, hand.y - s * 0.1, s * 0.22, s * 0.16};
    roundedRect(cr, book, s * 0.015);
    shaded(cr, hex(0x7a3b2e), book);
    roundedRect(cr, {book.x + book.w * 0.55, book.y + 2, book.w * 0.4, book.h - 4}, 2);
    flat(cr, palette::paper, 0);
    for (int i = 1; i <= 3; ++i) {
        cairo_move_to(cr, book.x + book.w * 0.6, book.y + book.h * i / 4.5);
        cairo_line_to(cr, book.x + book.w * 0.9, book.y + book.h * i / 4.5);
        detail(cr, 1);
    }
}

void microphone(cairo_t* cr, Point hand, double s) {
    roundedRect(cr, {hand.x - s * 0.018, hand.y - s * 0.08, s * 0.036, s * 0.12}, 2);
    flat(cr, hex(0x2e2a30), kSmallOutline);
    ellipse(cr, hand.x, hand.y - s * 0.1, s * 0.04, s * 0.04);
    shaded(cr, palette::metal, {hand.x - s * 0.04, hand.y - s * 0.14, s * 0.08, s * 0.08}, kSmallOutline);
    shine(cr, {hand.x - s * 0.04, hand.y - s * 0.14, s * 0.08, s * 0.08});
}

void tray(cairo_t* cr, Point hand, double s) {
    ellipse(cr, hand.x, hand.y - s * 0.01, s * 0.2, s * 0.04);
    shaded(cr, palette::metal, {hand.x - s * 0.2, hand.y - s * 0.05, s * 0.4, s * 0.08});
    burger(cr, hand.x, hand.y - s * 0.025, s * 0.16, true);
}

// A ladle of gold: the contest's trophy, held up and leaning a little
// forward. A long handle with a hooked end below the hand runs up and over
// into the rim of a deep round bowl that hangs beside it, toward the head.
void ladleAt(cairo_t* cr, Point hand, double s) {
    cairo_save(cr);
    cairo_translate(cr, hand.x, hand.y);
    cairo_rotate(cr, 0.2);
    const double bowlX = -s * 0.09, bowlY = -s * 0.26, r = s * 0.075;
    // The handle: a gold tube in its outline.
    cairo_move_to(cr, -s * 0.03, s * 0.045);
    cairo_curve_to(cr, -s * 0.035, s * 0.02, -s * 0.005, s * 0.01, 0, s * 0.04);
    cairo_move_to(cr, 0, s * 0.04);
    cairo_line_to(cr, 0, -s * 0.3);
    cairo_curve_to(cr, 0, -s * 0.33, bowlX + r, -s * 0.33, bowlX + r * 0.95, bowlY);
    tube(cr, s * 0.03, palette::gold);
    // The bowl: a half ball under its rim, the hollow seen from a little above.
    cairo_new_sub_path(cr);
    cairo_arc(cr, bowlX, bowlY, r, 0, M_PI);
    cairo_close_path(cr);
    shaded(cr, palette::gold, {bowlX - r, bowlY, 2 * r, r});
    ellipse(cr, bowlX, bowlY, r, r * 0.32);
    shaded(cr, darker(palette::gold, 0.3), {bowlX - r, bowlY - r * 0.32, 2 * r, r * 0.64});
    shine(cr, {bowlX - r * 0.8, bowlY + r * 0.15, r * 0.7, r * 0.4});
    cairo_restore(cr);
}

} // namespace

void held(cairo_t* cr, Held what, Point hand, double height) {
    switch (what) {
    case Held::Nothing:
        return;
    case Held::Suitcase:
        suitcase(cr, hand, height);
        return;
    case Held::Key:
        key(cr, hand, height);
        return;
    case Held::Ledger:
        ledger(cr, hand, height);
        return;
    case Held::Microphone:
        microphone(cr, hand, height);
        return;
    case Held::Ladle:
        ladleAt(cr, hand, height);
        return;
    case Held::Tray:
        tray(cr, hand, height);
        return;
    }
}

void standing(cairo_t* cr, Who who, double cx, double feetY, double height, const Stance& stance) {
    const Look look = lookOf(who);
    figure(cr, cx, feetY, height, look, stance.pose);
    // Two-handed things sit between the hands; others in the right hand.
    const int side = stance.pose.holdFront ? -1 : 1;
    Point hand = handPosition(cx, feetY, height, look, stance.pose, side);
    if (stance.pose.holdFront)
        hand.x = cx;
    held(cr, stance.held, hand, height);
}

void portrait(Picture& p, Who who) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Box frame{1.5, 1.5, w - 3, h - 3};
    roundedRect(cr, frame, 10);
    verticalGradient(cr, frame, highlightTone(palette::panel), palette::panel);
    const Box inset{6, 6, w - 12, h - 12};
    roundedRect(cr, inset, 7);
    verticalGradient(cr, inset, lighter(palette::sky, 0.35), palette::paper);
    // Head and shoulders: a tall figure whose feet stand well below the frame.
    cairo_save(cr);
    roundedRect(cr, inset, 7);
    cairo_clip(cr);
    Pose pose;
    pose.mood = Mood::Joy;
    const double height = h * 2.0;
    figure(cr, w / 2 - (who == Who::Tavi ? 4 : 0), h * 0.02 + height, height, lookOf(who), pose);
    cairo_restore(cr);
    roundedRect(cr, inset, 7);
    detail(cr, 1.5);
    roundedRect(cr, frame, 10);
    outline(cr, kOutline);
}

} // namespace comics
