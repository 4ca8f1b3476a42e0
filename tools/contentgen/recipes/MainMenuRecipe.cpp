// The main menu's pictures: the street scene (sky and houses across the
// street, the restaurant's window wall, the counter in front), the boards
// that drop in (title, welcome plate, button planks, a plate of food), the
// quit window, the blinking eyes, the buttons in their states and the
// people walking past.
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

// Meant for scenery only: the window frame, the counter, the heroine and the cat use their colours
// directly and so come forward.
Colour calm(Colour c) {
    return saturate(c, 0.7);
}

// The window in the restaurant's wall through which the street shows, in
// screen pixels; the wall picture lies at (99, 101).
constexpr Box kWindow{120, 150, 400, 222};
// Subtracting these turns a screen position into one inside the wall picture: the window's corner
// (120, 150) becomes (21, 49).
constexpr double kWallX = 99, kWallY = 101;

// --- the street scene ---

void house(cairo_t* cr, Box b, Colour wall, Colour roof) {
    // The box b is the walls alone. The roof rises above it by 0.35 of the width and overhangs 10
    // on each side, so a house 110 wide needs another 38.5 above b.y.
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    shaded(cr, calm(wall), b);
    cairo_move_to(cr, b.x - 10, b.y);
    cairo_line_to(cr, b.cx(), b.y - b.w * 0.35);
    cairo_line_to(cr, b.x + b.w + 10, b.y);
    cairo_close_path(cr);
    shaded(cr, calm(roof), {b.x - 10, b.y - b.w * 0.35, b.w + 20, b.w * 0.35});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // Each window keeps 14 clear on both sides of its half of the wall. At a width of 110
            // they are 27 wide, at 14 and 69 from the left; a house of 56 or less would leave them
            // no width.
            const Box w{b.x + 14 + col * (b.w / 2), b.y + 16 + row * 52.0, b.w / 2 - 28, 34};
            roundedRect(cr, w, 5);
            verticalGradient(cr, w, calm(hex(0x3d4a6a)), calm(hex(0x5a6a8a)));
            roundedRect(cr, w, 5);
            outline(cr, 2);
        }
}

// Painted at full screen size in the same coordinates as cover, whose opening over kWindow decides
// which part of the street is seen.
void sky(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, 800, 600);
    verticalGradient(cr, {0, 0, 800, 600}, calm(lighter(palette::sky, 0.4)), calm(palette::sky));
    for (int i = 0; i < 5; ++i) {
        const double cx = 60 + i * 170, cy = 50 + 25 * std::sin(i * 1.7);
        // Three overlapping puffs make a cloud, 26 apart with the middle one 10 higher.
        for (int k = 0; k < 3; ++k) {
            ellipse(cr, cx + k * 26 - 26, cy + (k == 1 ? -10 : 0), 34, 20);
            flat(cr, withAlpha(palette::white, 0.85), 0);
        }
    }
    // Houses across the street, one with a cat in its window.
    const Colour walls[] = {palette::wallPeach, palette::wallMint, palette::wallCream, hex(0xd8c0e0)};
    const Colour roofs[] = {palette::tomato, palette::woodDark, hex(0x4f86c6), palette::enamel};
    // The roof index runs one ahead of the wall index, so house 0 has a peach wall and a dark wood
    // roof. Both wrap at 4, so house 4 repeats the colours of house 0. Odd houses stand 18 lower,
    // and neighbouring roofs overlap by 5.
    for (int i = 0; i < 6; ++i)
        house(cr, {40 + i * 125.0, 190 + (i % 2) * 18.0, 110, 150}, walls[i % 4], roofs[(i + 1) % 4]);
    // The cat's silhouette behind the eyes that blink over it.
    ellipse(cr, 452, 228, 20, 15);
    setColour(cr, hex(0x2a2230));
    cairo_fill(cr);
    // The ears are two open corners; cairo closes each of them when filling, and they take the
    // colour set for the head above.
    cairo_move_to(cr, 436, 220);
    cairo_line_to(cr, 440, 204);
    cairo_line_to(cr, 448, 216);
    cairo_move_to(cr, 456, 216);
    cairo_line_to(cr, 464, 204);
    cairo_line_to(cr, 468, 220);
    cairo_fill(cr);
    // The pavement the people walk on, and the road behind it.
    cairo_rectangle(cr, 0, 300, 800, 40);
    setColour(cr, calm(hex(0x8d8f99)));
    cairo_fill(cr);
    // This lighter band starts 4 above the end of the grey one, so no gap shows between them.
    // Together they cover the feet of the houses, which end at y 340 or 358, and must be drawn
    // after them.
    cairo_rectangle(cr, 0, 336, 800, 60);
    verticalGradient(cr, {0, 336, 800, 60}, calm(hex(0xd9cdb5)), calm(hex(0xc4b697)));
    cairo_move_to(cr, 0, 336);
    cairo_line_to(cr, 800, 336);
    detail(cr, 2);
}

// What stands inside the window, over the people walking past: the
// window's cross bar and a shine on the glass. The picture lies at (99, 101).
void windowGlass(Picture& p) {
    cairo_t* cr = p.cr();
    // These come to 21 and 49, the window's corner within this picture; everything below is placed
    // from them.
    const double ox = kWindow.x - kWallX, oy = kWindow.y - kWallY;
    cairo_move_to(cr, ox + kWindow.w / 2, oy);
    cairo_line_to(cr, ox + kWindow.w / 2, oy + kWindow.h);
    setColour(cr, palette::woodWarm);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // Thin lines run along both edges of the bar, which is 10 wide and so ends 5 from its middle.
    for (double dx : {-5.0, 5.0}) {
        cairo_move_to(cr, ox + kWindow.w / 2 + dx, oy);
        cairo_line_to(cr, ox + kWindow.w / 2 + dx, oy + kWindow.h);
        detail(cr, 1.5);
    }
    // A slanting triangle of thin white, kept inside the opening, serves as the reflection.
    cairo_move_to(cr, ox + 40, oy + 20);
    cairo_line_to(cr, ox + 90, oy + 20);
    cairo_line_to(cr, ox + 30, oy + 80);
    cairo_close_path(cr);
    setColour(cr, withAlpha(palette::white, 0.35));
    cairo_fill(cr);
}

// The cat dozing on the counter, head at (96, 428) where the menu blinks its
// eyes (Eye_3 of mainmenu.xml): a tabby loaf with its tail curled round the
// front paws. The eyes themselves are the blinking strip.
void counterCat(cairo_t* cr) {
    const Colour fur = hex(0xc98a4b), stripe = darker(fur, 0.3), pink = hex(0xf2a7a0);
    // Only the head, ears and face follow hx, hy and r. The tail, body and body stripes have fixed
    // coordinates, so moving the cat means changing those as well, and the place where the menu
    // puts the eyes.
    const double hx = 96, hy = 428, r = 21;
    // Tail round the front, drawn first so the body overlaps its root.
    cairo_move_to(cr, 150, 452);
    cairo_curve_to(cr, 176, 446, 172, 470, 140, 466);
    cairo_line_to(cr, 96, 466);
    // The round cap stays set on the context after this function, as nothing here restores it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 13);
    setColour(cr, palette::outline);
    // The tail is stroked twice along the same path, 13 wide in the outline colour and then 8 wide
    // in fur, which leaves a rim of 2.5 on each side. The path has to be preserved for the second
    // stroke.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    setColour(cr, fur);
    cairo_stroke(cr);
    // The loaf of a body.
    const Box body{80, 422, 84, 44};
    roundedRect(cr, body, 22);
    shaded(cr, fur, body);
    // The stripes start at x 120, 133 and 146, on the part of the back that the head doesn't
    // cover.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 120 + i * 13, 426);
        cairo_curve_to(cr, 116 + i * 13, 436, 122 + i * 13, 444, 118 + i * 13, 452);
        setColour(cr, stripe);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    // Ears, with pink insides.
    for (int side : {-1, 1}) {
        // Side -1 and 1 mirror the ear about the head's middle. The ears come before the head,
        // whose ellipse then covers both of their lower corners.
        cairo_move_to(cr, hx + side * r * 0.95, hy - r * 0.25);
        cairo_line_to(cr, hx + side * r * 0.8, hy - r * 1.35);
        cairo_line_to(cr, hx + side * r * 0.15, hy - r * 0.85);
        cairo_close_path(cr);
        shaded(cr, fur, {hx - r, hy - r * 1.4, 2 * r, r});
        // The pink triangle lies within the ear and has to follow it, or the fur would cover it.
        cairo_move_to(cr, hx + side * r * 0.75, hy - r * 0.45);
        cairo_line_to(cr, hx + side * r * 0.72, hy - r * 1.05);
        cairo_line_to(cr, hx + side * r * 0.35, hy - r * 0.8);
        cairo_close_path(cr);
        flat(cr, pink, 0);
    }
    // Head, forehead stripes, pale muzzle, nose, mouth and whiskers.
    ellipse(cr, hx, hy, r * 1.08, r);
    shaded(cr, fur, {hx - r, hy - r, 2 * r, 2 * r});
    // Three short marks that lean slightly inwards, from 6 apart at the top to 5 apart at the
    // lower end.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, hx + i * 6, hy - r + 2);
        cairo_line_to(cr, hx + i * 5, hy - r + 9);
        setColour(cr, stripe);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The muzzle goes under the nose, mouth and whiskers, which are all drawn over it next.
    ellipse(cr, hx, hy + 9, 11, 7);
    flat(cr, hex(0xf7e6c4), 0);
    cairo_move_to(cr, hx - 3.5, hy + 5);
    cairo_line_to(cr, hx + 3.5, hy + 5);
    cairo_line_to(cr, hx, hy + 9);
    cairo_close_path(cr);
    flat(cr, pink, 1.2);
    cairo_move_to(cr, hx - 5, hy + 12);
    // The two halves of the mouth meet at hy + 9, exactly at the lower tip of the nose.
    cairo_curve_to(cr, hx - 3, hy + 14, hx - 0.5, hy + 13, hx, hy + 9);
    cairo_curve_to(cr, hx + 0.5, hy + 13, hx + 3, hy + 14, hx + 5, hy + 12);
    outline(cr, 1.5);
    for (int side : {-1, 1})
        for (int k : {-1, 1}) {
            // Two whiskers on each side fan out: 3 apart at the muzzle and 10 apart at their ends.
            cairo_move_to(cr, hx + side * 9, hy + 9 + k * 1.5);
            cairo_line_to(cr, hx + side * 27, hy + 7 + k * 5);
            detail(cr, 1.2);
        }
    // Blush under where the eyes blink.
    for (int side : {-1, 1}) {
        ellipse(cr, hx + side * 13, hy + 6, 4, 2.5);
        flat(cr, withAlpha(pink, 0.7), 0);
    }
}

// The heroine behind the counter, waving to the player: the counter top
// hides her from the waist down.
void counterTavi(cairo_t* cr) {
    // Has to be drawn before the counter: the figure is placed at y 510, while the counter's top
    // begins at 458 and covers what lies below.
    Pose pose;
    pose.wave = 0.75;
    pose.mood = Mood::Joy;
    figure(cr, 430, 510, 186, taviLook(), pose);
}

// The restaurant's wall around the window (the street shows through it),
// the curtains, the heroine and the counter in front and a cat dozing on
// it.
void cover(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, 800, 600);
    // The window is added to the same path as the full rectangle. Under the even-odd rule the area
    // inside both counts as outside, so the wall is filled with a hole in it that stays
    // transparent.
    roundedRect(cr, kWindow, 16);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    verticalGradient(cr, {0, 0, 800, 600}, calm(lighter(palette::wallCream, 0.1)), calm(palette::wallCream));
    // The fill rule stays with the context, so it is put back; otherwise later paths that overlap
    // themselves would get holes too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Wainscot under the window.
    cairo_rectangle(cr, -4, 400, 808, 80);
    shaded(cr, calm(palette::wallMint), {-4, 400, 808, 80});
    // The window frame and its sill.
    roundedRect(cr, kWindow, 16);
    setColour(cr, palette::woodWarm);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    roundedRect(cr, {kWindow.x - 7, kWindow.y - 7, kWindow.w + 14, kWindow.h + 14}, 20);
    outline(cr);
    roundedRect(cr, {kWindow.x + 7, kWindow.y + 7, kWindow.w - 14, kWindow.h - 14}, 12);
    outline(cr, 2);
    // The sill runs from y 376 to 394 and ends just above the wainscot, which begins at 400.
    const Box sill{kWindow.x - 18, kWindow.y + kWindow.h + 4, kWindow.w + 36, 18};
    roundedRect(cr, sill, 6);
    shaded(cr, palette::woodWarm, sill);
    // Curtains on both sides.
    for (int side = 0; side < 2; ++side) {
        // The curtains reach down to y 470, past the counter top's upper edge at 458, so their
        // hems are hidden once the counter is drawn.
        const double x = side == 0 ? 0 : 760;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 40, 0);
        cairo_curve_to(cr, x + (side ? 20 : 60), 200, x + (side ? -10 : 70), 400, x + 40, 470);
        cairo_line_to(cr, x, 470);
        cairo_close_path(cr);
        shaded(cr, calm(palette::tomato), {x, 0, 40, 470});
    }
    // A striped valance along the top.
    for (int i = 0; i < 10; ++i) {
        // Ten scallops of 80 fill the width of 800. They come after the curtains and cover their
        // upper ends.
        cairo_move_to(cr, i * 80.0, 0);
        cairo_line_to(cr, (i + 1) * 80.0, 0);
        cairo_line_to(cr, (i + 1) * 80.0, 18);
        cairo_curve_to(cr, (i + 0.75) * 80, 34, (i + 0.25) * 80, 34, i * 80.0, 18);
        cairo_close_path(cr);
        flat(cr, calm(i % 2 ? palette::paper : palette::apronGreen));
    }
    // From here the order sets the depth: the heroine, then the counter in front of her, then the
    // cat on top of it.
    counterTavi(cr);
    // The counter.
    const Box counter{-4, 470, 808, 134};
    cairo_rectangle(cr, counter.x, counter.y, counter.w, counter.h);
    shaded(cr, palette::woodWarm, counter);
    for (int i = 1; i < 8; ++i) {
        cairo_move_to(cr, i * 100.0, 490);
        cairo_line_to(cr, i * 100.0, 600);
        detail(cr, 1.5);
    }
    // The top overlaps the counter's front by 8, from y 470 to 478, so no seam shows between the
    // two.
    const Box top{-4, 458, 808, 20};
    roundedRect(cr, top, 6);
    shaded(cr, palette::woodDark, top);
    counterCat(cr);
}

// A window of the menus: a wooden frame around a dark inset, on which the
// game's white texts read well.
void darkPanel(cairo_t* cr, Box b, bool goldTrim) {
    roundedRect(cr, b, 14);
    verticalGradient(cr, b, highlightTone(palette::woodWarm), palette::woodWarm);
    roundedRect(cr, b, 14);
    outline(cr);
    // The frame is 10 wide all round, so a box must be larger than 20 each way to leave any inset.
    const Box inset{b.x + 10, b.y + 10, b.w - 20, b.h - 20};
    roundedRect(cr, inset, 10);
    verticalGradient(cr, inset, lighter(palette::panel, 0.08), darker(palette::panel, 0.1));
    roundedRect(cr, inset, 10);
    // The inset's path was laid again just before, and either branch strokes that same path: a
    // gold line of 3, or only a faint thin one.
    if (goldTrim) {
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        detail(cr, 1.5);
    }
}

// --- the boards ---

void buttonsBoard(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{3, 3, p.width() - 6.0, p.height() - 6.0};
    roundedRect(cr, b, 12);
    shaded(cr, palette::woodDark, b);
    // Three lines divide the board into four planks; with a picture 100 high the board is 94 and
    // each plank 23.5.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 10, b.y + i * b.h / 4);
        cairo_line_to(cr, b.w - 4, b.y + i * b.h / 4);
        detail(cr, 1.5);
    }
    // A little sun painted on the plank between the buttons, whose eyes
    // blink (an eye strip draws them): rays, cheeks and a smile make it a
    // picture, not a button.
    const double sx = 145, sy = 80;
    // Ten rays, 36 degrees apart, each a triangle with its base at radius 15 and its tip at 24.
    // They are drawn first so that the disc covers their bases.
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5 + M_PI / 10;
        cairo_move_to(cr, sx + 15 * std::cos(a - 0.2), sy + 15 * std::sin(a - 0.2));
        cairo_line_to(cr, sx + 24 * std::cos(a), sy + 24 * std::sin(a));
        cairo_line_to(cr, sx + 15 * std::cos(a + 0.2), sy + 15 * std::sin(a + 0.2));
        cairo_close_path(cr);
        flat(cr, withAlpha(palette::juice, 0.85), 1.2);
    }
    ellipse(cr, sx, sy, 16, 15);
    shaded(cr, palette::cheese, {sx - 16, sy - 15, 32, 30}, 2);
    for (int side : {-1, 1}) {
        ellipse(cr, sx + side * 10, sy + 5, 3.5, 2.2);
        flat(cr, withAlpha(palette::tomato, 0.5), 0);
    }
    // The smile starts below the middle and leaves the upper face free for the blinking eyes,
    // which aren't painted here.
    cairo_move_to(cr, sx - 6, sy + 6);
    cairo_curve_to(cr, sx - 3, sy + 11, sx + 3, sy + 11, sx + 6, sy + 6);
    outline(cr, 1.8);
}

void welcome(Picture& p, bool lit) {
    cairo_t* cr = p.cr();
    // Two ropes it hangs from.
    for (double x : {40.0, 180.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 20);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The glow lies beneath the plate and shows only around it. The lit plate also gets the gold
    // trim, by passing lit on below.
    if (lit)
        glow(cr, 110, 60, 110, withAlpha(palette::gold, 0.6));
    darkPanel(cr, {6, 16, 208, 72}, lit);
    TextStyle t;
    t.size = 13;
    t.fill = palette::paper;
    t.align = Align::Centre;
    // Only the greeting is painted, high on the plate; no player's name is drawn here.
    text(cr, "Welcome,", 110, 36, t);
}

void titleBoard(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{6, 6, 400, 104};
    roundedRect(cr, b, 14);
    shaded(cr, palette::woodWarm, b);
    // The gold line sits 8 inside the board on each side.
    roundedRect(cr, {14, 14, 384, 88}, 10);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 56;
    t.fill = palette::cheese;
    t.outlineWidth = 4;
    t.align = Align::Centre;
    // Centred on x 206, the middle of the board (6 + 400 / 2), and not on the picture's own middle
    // at 210.
    text(cr, "Quillmarsh", 206, 80, t);
    leaf(cr, 382, 30, 26, -0.6);
}

// The subtitle ribbon hangs below the title board.
void subtitleRibbon(Picture& p) {
    cairo_t* cr = p.cr();
    // Nothing is drawn above this height, so the upper 122 rows stay empty; the title board's
    // picture is 120 high.
    const double y = 122;
    cairo_move_to(cr, 60, y);
    cairo_line_to(cr, 380, y);
    // The ends are points, reaching 20 further out than the straight edges: the ribbon spans 40 to
    // 400 and its text is centred at 220.
    cairo_line_to(cr, 400, y + 24);
    cairo_line_to(cr, 380, y + 48);
    cairo_line_to(cr, 60, y + 48);
    cairo_line_to(cr, 40, y + 24);
    cairo_close_path(cr);
    shaded(cr, palette::apronGreen, {40, y, 360, 48});
    TextStyle t;
    t.size = 28;
    t.fill = palette::paper;
    t.outlineWidth = 2.5;
    t.align = Align::Centre;
    text(cr, "Tavi's Harvest", 220, y + 34, t);
}

// The plate comes first and the foods stand on it in drawing order, so the juice glass lies over
// the ice cream where they overlap.
void foods(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 100, 127, 92, 19);
    shaded(cr, palette::white, {8, 108, 184, 38});
    ellipse(cr, 100, 126, 70, 12);
    detail(cr, 1.5);
    burger(cr, 70, 128, 80, true);
    iceCream(cr, 140, 126, 84);
    juiceGlass(cr, 178, 128, 48);
}

void quitWindow(Picture& p) {
    // Frame and inset only, with no text; the size follows the picture, with a margin of 4.
    darkPanel(p.cr(), {4, 4, p.width() - 8.0, p.height() - 8.0}, true);
}

// A pair of eyes shutting over four cels: open, half, nearly shut, shut.
void eyeStrip(Picture& p, int cel, double cx, double cy, double r, Colour iris) {
    cairo_t* cr = p.cr();
    // Dividing by 3.0 keeps the fractions: shut is 0, 1/3, 2/3 and 1, which leaves the eye 1, 0.7,
    // 0.4 and 0.1 of its height. With r 5.5 that is 5.5, 3.85, 2.2 and 0.55.
    const double shut = cel / 3.0;
    // The centres lie 1.4 radii to each side, so the pair reaches 2.4 radii from cx. With r 5.5
    // that is 13.2, inside a cel 40 wide.
    for (double dx : {-r * 1.4, r * 1.4}) {
        const double ex = cx + dx;
        cairo_save(cr);
        ellipse(cr, ex, cy, r, r * (1.0 - shut * 0.9));
        // The clip keeps pupil and glint within the lids, so they can hold their full size while
        // the eye shuts; preserving the path lets the iris fill it. The restore below must lift
        // the clip, since clips only ever shrink and the second eye would otherwise be cut away.
        cairo_clip_preserve(cr);
        setColour(cr, iris);
        cairo_fill(cr);
        ellipse(cr, ex, cy, r * 0.35, r * 0.8);
        setColour(cr, palette::outline);
        cairo_fill(cr);
        ellipse(cr, ex - r * 0.3, cy - r * 0.35, r * 0.2, r * 0.2);
        setColour(cr, palette::white);
        cairo_fill(cr);
        cairo_restore(cr);
        // The closed lid's curve is drawn after the restore, because the clip of a nearly flat eye
        // would cut it off.
        if (cel == 3) {
            cairo_move_to(cr, ex - r, cy);
            cairo_curve_to(cr, ex - r / 2, cy + r / 2, ex + r / 2, cy + r / 2, ex + r, cy);
            outline(cr, 1.5);
        }
    }
}

Task eyes(const std::string& file, int celW, int celH, Colour iris, double r) {
    // The lambda copies its values, since the task runs after this function has returned.
    return {file, 1, [=](Output& out) {
                // The four cels lie side by side, each eye pair centred in its own: a cel of 40 by
                // 22 gives a strip of 160 by 22.
                Picture p(celW * 4, celH);
                for (int cel = 0; cel < 4; ++cel)
                    eyeStrip(p, cel, cel * celW + celW / 2.0, celH / 2.0, r, iris);
                return p.save(out, "mainmenu/" + file + ".png");
            }};
}

// Wraps a drawing function as a task that paints one picture and saves it as folder/file.png.
// Being a plain function pointer, draw accepts a lambda only if it captures nothing, which is why
// the lit and active variants below have their flags written into small lambdas.
Task picture(const std::string& folder, const std::string& file, int w, int h, void (*draw)(Picture&)) {
    return {file, 1, [=](Output& out) {
                Picture p(w, h);
                draw(p);
                return p.save(out, folder + "/" + file + ".png");
            }};
}

// --- the buttons ---

enum class PlankLook { Normal, Active, Locked };

void padlock(cairo_t* cr, double cx, double cy) {
    // In cairo y grows downwards, so the angles from pi to two pi give the upper half circle. The
    // lock's body is drawn afterwards and covers the ends of the shackle.
    cairo_arc(cr, cx, cy - 6, 7, M_PI, 2 * M_PI);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    roundedRect(cr, {cx - 10, cy - 6, 20, 16}, 4);
    shaded(cr, palette::gold, {cx - 10, cy - 6, 20, 16}, 1.5);
}

// A wooden plank with its caption, at (4, 4) of a sheet with a 4-pixel
// margin so the pressed look can shift the sheet.
void plank(Picture& p, const std::string& caption, PlankLook look, double size) {
    cairo_t* cr = p.cr();
    const Box b{4, 4, p.width() - 8.0, p.height() - 8.0};
    const Colour wood = look == PlankLook::Locked ? hex(0x9a8f86) : palette::woodWarm;
    // Locked shares the normal button state and differs by its greyed wood, faded caption and
    // padlock.
    button(cr, b, look == PlankLook::Active ? ButtonState::Hover : ButtonState::Normal, wood);
    TextStyle t;
    t.size = size;
    t.fill = look == PlankLook::Locked ? hex(0xd8d2cc) : palette::cheese;
    t.outlineWidth = 2.5;
    t.align = Align::Centre;
    // Placing the baseline 0.35 of the text size below the middle centres the capitals by eye: a
    // plank 80 high with size 36 gets 40 + 12.6 = 52.6.
    const double baseline = b.cy() + size * 0.35;
    // A locked caption moves 12 to the right to make room for the padlock, whose body covers x 20
    // to 40.
    text(cr, caption, b.cx() + (look == PlankLook::Locked ? 12 : 0), baseline, t);
    if (look == PlankLook::Locked)
        padlock(cr, b.x + 26, b.cy() + 1);
}

struct Plank {
    // Serves both as the task's name and, with .png added, as the file's name, so it has to be
    // unique in the table.
    const char* file;
    const char* caption;
    int w, h;
    PlankLook look;
    double size;
};

// The ending of the file name goes with the look: _a is Active, _lock is Locked, none is Normal.
// The variants of a button share size and text size, so that the caption stays put when the
// pictures are swapped; only the locked look shifts it.
const Plank kPlanks[] = {
    {"b_play", "Play", 248, 80, PlankLook::Normal, 36},
    {"b_play_a", "Play", 248, 80, PlankLook::Active, 36},
    {"b_survival", "Survival", 232, 64, PlankLook::Normal, 26},
    {"b_survival_a", "Survival", 232, 64, PlankLook::Active, 26},
    {"b_survival_lock", "Survival", 232, 64, PlankLook::Locked, 26},
    {"b_relax", "Relax", 232, 64, PlankLook::Normal, 26},
    {"b_relax_a", "Relax", 232, 64, PlankLook::Active, 26},
    {"b_relax_lock", "Relax", 232, 64, PlankLook::Locked, 26},
    {"b_options", "Options", 140, 56, PlankLook::Normal, 20},
    {"b_options_a", "Options", 140, 56, PlankLook::Active, 20},
    {"b_exit", "Exit", 140, 56, PlankLook::Normal, 20},
    {"b_exit_a", "Exit", 140, 56, PlankLook::Active, 20},
};

// The small button on the welcome plate: a paper tag.
void changeTag(Picture& p, bool active) {
    cairo_t* cr = p.cr();
    const Box b{2, 2, p.width() - 4.0, p.height() - 4.0};
    // The two pictures differ only in the button state passed here.
    button(cr, b, active ? ButtonState::Hover : ButtonState::Normal, palette::paper);
    TextStyle t;
    t.size = 14;
    t.fill = palette::woodDark;
    t.align = Align::Centre;
    text(cr, "Change player", b.cx(), b.cy() + 5, t);
}

void hintNote(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{3, 3, p.width() - 6.0, p.height() - 6.0};
    roundedRect(cr, b, 10);
    // The note is left blank: a light gradient and a thin rim, without any text.
    verticalGradient(cr, b, lighter(palette::paper, 0.4), palette::paper);
    roundedRect(cr, b, 10);
    outline(cr, 2);
}

// --- the people walking past ---

struct Walker {
    // The table fills these by position, and its order differs from that of guestLook's arguments
    // in the loading recipe: trousers and skin come straight after hair.
    Colour shirt, hair, trousers, skin;
    HairStyle hair_style;
    Hat hat;
    double width;
};

// passerTasks counts to 4 by itself, so a new walker also needs that loop changed. The position
// gives the file number.
const Walker kWalkers[] = {
    {hex(0x4f9a9a), hex(0x3a2a20), hex(0x4a4a5a), palette::skinTan, HairStyle::Short, Hat::Cap, 1.05},
    {palette::icePink, hex(0xe0b050), hex(0x6a5a8a), palette::skin, HairStyle::Bob, Hat::Bow, 0.9},
    {hex(0x8a6fb0), hex(0xd8d8d8), hex(0x5a4a3a), palette::skin, HairStyle::Bald, Hat::None, 1.15},
    {palette::tomato, hex(0x2a2a2a), hex(0x3a4a6a), palette::skinDeep, HairStyle::Curly, Hat::None, 1.0},
};

// Eight cels side by side make a strip of 512 by 120.
constexpr int kCelW = 64, kCelH = 120, kFrames = 8;

void walkerStrip(Picture& p, const Walker& w, bool left) {
    cairo_t* cr = p.cr();
    art::Look look;
    look.shirt = w.shirt;
    look.hair = w.hair;
    look.hairStyle = w.hair_style;
    look.hat = w.hat;
    look.trousers = w.trousers;
    look.skin = w.skin;
    look.width = w.width;
    // Alpha 0 hides the apron, as passers-by aren't staff.
    look.apron = withAlpha(palette::white, 0);
    for (int f = 0; f < kFrames; ++f) {
        cairo_save(cr);
        if (left) {
            // To mirror a cel, the origin moves to its right edge and x is flipped, so a point at
            // 10 in cel 2 lands at 192 - 10 = 182, still within 128 to 192. The cels themselves
            // keep their order from left to right.
            cairo_translate(cr, f * kCelW + kCelW, 0);
            cairo_scale(cr, -1, 1);
        } else {
            cairo_translate(cr, f * kCelW, 0);
        }
        // In profile, facing the way the strip walks.
        art::Pose pose = walkPose(f);
        pose.view = View::Side;
        figure(cr, kCelW / 2.0, 116, 104, look, pose);
        // Drops the cel's shift and flip; without it they would add up from one frame to the next.
        cairo_restore(cr);
    }
}

void car(Picture& p, bool left) {
    cairo_t* cr = p.cr();
    if (left) {
        // The whole picture is mirrored here, x becoming 160 - x. Nothing is restored, since the
        // car is all that is drawn on it.
        cairo_translate(cr, p.width(), 0);
        cairo_scale(cr, -1, 1);
    }
    const Box body{8, 28, 144, 34};
    roundedRect(cr, body, 12);
    shaded(cr, palette::uniformBlue, body);
    roundedRect(cr, {36, 8, 80, 28}, 10);
    shaded(cr, palette::uniformBlue, {36, 8, 80, 28});
    roundedRect(cr, {44, 14, 64, 16}, 5);
    verticalGradient(cr, {44, 14, 64, 16}, palette::metalShine, palette::metal);
    // The wheels come last, over the body's lower edge, and reach down to y 77 of the 80.
    for (double x : {40.0, 120.0}) {
        ellipse(cr, x, 64, 13, 13);
        flat(cr, hex(0x3a3a44));
        ellipse(cr, x, 64, 5, 5);
        flat(cr, palette::metal, 1.5);
    }
}

// --- the players screen ---

void accountWindow(Picture& p) {
    // Used for three windows of different sizes; the panel takes its size from the picture and has
    // the plain trim.
    darkPanel(p.cr(), {4, 4, p.width() - 8.0, p.height() - 8.0}, false);
}

// The selected player's row: a gold frame over the row's field.
void nameBox(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{3, 3, p.width() - 6.0, p.height() - 6.0};
    roundedRect(cr, b, 10);
    setColour(cr, withAlpha(palette::gold, 0.35));
    // The fill is mostly transparent, so what lies beneath the box still shows through. The path
    // is preserved for the border stroke.
    cairo_fill_preserve(cr);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

Recipe pictureRecipe(const std::string& name, std::vector<Task> (*make)()) {
    Recipe r;
    r.name = name;
    r.source = __FILE__;
    r.modules = {"art"};
    // Only the function pointer is kept, so the list is made anew on each call; the Output given
    // at that point isn't needed.
    r.tasks = [make](const Output&) { return make(); };
    return r;
}

std::vector<Task> mainMenuTasks() {
    // The sizes belong to the fixed coordinates in the drawing functions: sky and cover must stay
    // 800 by 600 to line up, and the title, welcome and food pictures are just as tied to theirs.
    std::vector<Task> tasks{
        picture("mainmenu", "sky", 800, 600, sky),
        picture("mainmenu", "mainmenu_bg", 602, 420, windowGlass),
        picture("mainmenu", "cover", 800, 600, cover),
        picture("mainmenu", "bg_buttons", 290, 100, buttonsBoard),
        picture("mainmenu", "bg_welcome", 220, 130, [](Picture& p) { welcome(p, false); }),
        picture("mainmenu", "bg_welcome_a", 220, 130, [](Picture& p) { welcome(p, true); }),
        picture("mainmenu", "title_1", 420, 120, titleBoard),
        picture("mainmenu", "title_2", 440, 180, subtitleRibbon),
        picture("mainmenu", "foods", 200, 150, foods),
        picture("mainmenu", "window_quit", 450, 300, quitWindow),
        eyes("eye_sign", 40, 22, palette::white, 4.5),
        eyes("eye_cat", 40, 22, hex(0xc8e04a), 5.5),
    };
    return tasks;
}

std::vector<Task> buttonTasks() {
    std::vector<Task> tasks;
    // Each task holds its own copy of the table row. The row's strings are literals, which live as
    // long as the program, so copying the pointers is enough.
    for (const Plank& b : kPlanks)
        tasks.push_back({b.file, 1, [b](Output& out) {
                             Picture p(b.w, b.h);
                             plank(p, b.caption, b.look, b.size);
                             // The explicit std::string is needed because two plain character
                             // pointers can't be joined with +.
                             return p.save(out, std::string("mainmenu_bttns/") + b.file + ".png");
                         }});
    tasks.push_back(picture("mainmenu_bttns", "b_change_0", 172, 34, [](Picture& p) { changeTag(p, false); }));
    tasks.push_back(picture("mainmenu_bttns", "b_change_1", 172, 34, [](Picture& p) { changeTag(p, true); }));
    tasks.push_back(picture("mainmenu_bttns", "stat_infowindow", 290, 74, hintNote));
    return tasks;
}

std::vector<Task> passerTasks() {
    std::vector<Task> tasks;
    for (int i = 0; i < 4; ++i)
        for (bool left : {false, true}) {
            // Gives walker_1_r, walker_1_l, walker_2_r and so on, with numbers from 1 although the
            // table counts from 0.
            const std::string file = "walker_" + std::to_string(i + 1) + (left ? "_l" : "_r");
            // The captures are copies, because the loop variables and the name are gone by the
            // time the task runs.
            tasks.push_back({file, 2, [i, left, file](Output& out) {
                                 Picture p(kCelW * kFrames, kCelH);
                                 walkerStrip(p, kWalkers[i], left);
                                 return p.save(out, "mainmenu_passers/" + file + ".png");
                             }});
        }
    tasks.push_back(picture("mainmenu_passers", "car_r", 160, 80, [](Picture& p) { car(p, false); }));
    tasks.push_back(picture("mainmenu_passers", "car_l", 160, 80, [](Picture& p) { car(p, true); }));
    return tasks;
}

std::vector<Task> accountTasks() {
    // The three windows share one painter and differ only in size and file name.
    return {
        picture("accounts", "window_profiles", 400, 480, accountWindow),
        picture("accounts", "window_newplayer", 400, 240, accountWindow),
        picture("accounts", "window_delete", 400, 240, accountWindow),
        picture("accounts", "namebox_1", 300, 44, nameBox),
    };
}

} // namespace

Recipe mainMenuRecipe() {
    // This name is the recipe's own; the folder of each picture is given separately in the task
    // list, so renaming one doesn't move the other.
    return pictureRecipe("mainmenu", mainMenuTasks);
}

Recipe mainMenuButtonsRecipe() {
    return pictureRecipe("mainmenu_bttns", buttonTasks);
}

Recipe mainMenuPassersRecipe() {
    return pictureRecipe("mainmenu_passers", passerTasks);
}

Recipe accountsRecipe() {
    return pictureRecipe("accounts", accountTasks);
}

} // namespace contentgen
