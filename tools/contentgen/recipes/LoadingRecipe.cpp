// The loading screens' pictures: eight calm backgrounds of the restaurant's
// world with a wooden trough at the bottom for the progress bar, the bar
// itself, its glossy front and a small title sign.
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

// Where the loading screens put the bar (their layout settings repeat it).
constexpr double kBarX = 200, kBarY = 546, kBarW = 400, kBarH = 24;

// One background: a room or street of the game, told by a few choices.
struct Scene {
    // These three are passed through calm when painted, so the table holds them at full strength.
    // Indoors sky fills only the three windows; outdoors it fills the upper 400 pixels and tints
    // the glass of the front.
    Colour wall, floor, sky;
    bool outdoors; // a street front instead of the dining room
    bool evening;  // warm lamps and a darker sky
    int dish;      // 0 burger, 1 ice cream, 2 juice
    Look guest;    // who stands beside Tavi
};

// Hat, hair and the rest come from the caller, but trousers are the same brown for each guest and
// the apron gets alpha 0, so that a guest doesn't look like staff.
Look guestLook(Colour shirt, Colour hair, HairStyle style, Hat hat, double width, Colour skin) {
    Look l;
    l.shirt = shirt;
    l.hair = hair;
    l.hairStyle = style;
    l.hat = hat;
    l.apron = withAlpha(palette::white, 0);
    l.width = width;
    l.skin = skin;
    l.trousers = hex(0x6a5a4a);
    return l;
}

// The order matters: entry i is painted into bg(i + 1).png, so the fourth entry, an evening dining
// room, becomes bg4.png. The entries are filled by position, wall, floor, sky, outdoors, evening,
// dish, guest, and the two evening ones carry a darker sky of their own.
const Scene kScenes[8] = {
    {palette::wallCream, palette::woodWarm, palette::sky, false, false, 0,
     guestLook(palette::uniformBlue, hex(0x4a3020), HairStyle::Short, Hat::None, 1.1, palette::skinTan)},
    {palette::wallMint, palette::woodDark, palette::sky, false, false, 1,
     guestLook(palette::icePink, hex(0xf0d070), HairStyle::Bob, Hat::Bow, 0.9, palette::skin)},
    {palette::wallPeach, palette::woodWarm, palette::sky, true, false, 2,
     guestLook(hex(0x7cb07a), hex(0x2a2a2a), HairStyle::Curly, Hat::None, 1.0, palette::skinDeep)},
    {palette::wallCream, palette::woodDark, hex(0x6b6fa8), false, true, 0,
     guestLook(hex(0x8a6fb0), hex(0xd8d8d8), HairStyle::Bald, Hat::None, 1.2, palette::skin)},
    {palette::sky, palette::woodWarm, palette::sky, true, false, 1,
     guestLook(palette::tomato, hex(0x7a4a2a), HairStyle::Ponytail, Hat::Cap, 0.95, palette::skinTan)},
    {palette::wallMint, palette::woodWarm, hex(0x6b6fa8), true, true, 2,
     guestLook(hex(0x4f9a9a), hex(0x30201a), HairStyle::Short, Hat::Chef, 1.05, palette::skinDeep)},
    {palette::wallPeach, palette::woodDark, palette::sky, false, false, 2,
     guestLook(palette::cheese, hex(0xb0542a), HairStyle::Curly, Hat::None, 0.85, palette::skin)},
    {palette::wallCream, palette::woodWarm, palette::sky, true, false, 0,
     guestLook(hex(0x9a7a5a), hex(0x3a3a3a), HairStyle::Bob, Hat::None, 1.15, palette::skinTan)},
};

// Backgrounds are calmer than the actors on them.
Colour calm(Colour c) {
    // Used for walls, floor, sky and furniture, but not for the two figures, the tray or the dish,
    // which therefore stand out in their full colours.
    return saturate(c, 0.7);
}

// Paints only the upper 400 rows, from back to front: wall, windows, counter. background adds the
// floor below, so a shape reaching past y 400 would be painted over.
void diningRoom(cairo_t* cr, const Scene& s) {
    verticalGradient(cr, {0, 0, 800, 400}, calm(lighter(s.wall, 0.2)), calm(s.wall));
    cairo_rectangle(cr, 0, 0, 800, 400);
    verticalGradient(cr, {0, 0, 800, 400}, calm(lighter(s.wall, 0.2)), calm(s.wall));
    // Windows with the sky behind them.
    for (int i = 0; i < 3; ++i) {
        // The windows start at x 90, 340 and 590 and the last one ends at 740, inside the
        // 800-pixel picture.
        const Box w{90 + i * 250.0, 70, 150, 150};
        roundedRect(cr, w, 12);
        verticalGradient(cr, w, calm(lighter(s.sky, 0.3)), calm(s.sky));
        // The frame is laid again for the outline instead of counting on the gradient fill to
        // leave its path behind.
        roundedRect(cr, w, 12);
        outline(cr, 5);
        // Both glazing bars go into one path, so a single outline call strokes the whole cross.
        cairo_move_to(cr, w.cx(), w.y);
        cairo_line_to(cr, w.cx(), w.y + w.h);
        cairo_move_to(cr, w.x, w.cy());
        cairo_line_to(cr, w.x + w.w, w.cy());
        outline(cr, 4);
        // The lamp light is centred at y 40, above the window's top edge at 70, and is painted
        // over the window.
        if (s.evening)
            glow(cr, w.cx(), 40, 60, withAlpha(palette::cheese, 0.5));
    }
    // The counter along the back wall.
    const Box counter{0, 300, 800, 100};
    // Four pixels wider than the picture on each side, so the counter's end edges fall outside and
    // it seems to run on.
    cairo_rectangle(cr, counter.x - 4, counter.y, counter.w + 8, counter.h);
    shaded(cr, calm(palette::woodWarm), counter);
    // The top slab covers y 292 to 308 and so hides the counter's upper edge at 300; it has to
    // come after the counter.
    cairo_rectangle(cr, -4, 292, 808, 16);
    flat(cr, calm(palette::paper));
}

// The outdoor counterpart of diningRoom, with the same limit: everything ends at y 400, where the
// floor band begins.
void streetFront(cairo_t* cr, const Scene& s) {
    verticalGradient(cr, {0, 0, 800, 400}, calm(lighter(s.sky, 0.35)), calm(s.sky));
    cairo_rectangle(cr, 0, 0, 800, 400);
    verticalGradient(cr, {0, 0, 800, 400}, calm(lighter(s.sky, 0.35)), calm(s.sky));
    for (int i = 0; i < 4; ++i) {
        // The sine of the index staggers the clouds without random numbers, so each run gives the
        // same picture: the heights come to about 70, 87, 53 and 70.
        ellipse(cr, 90 + i * 210, 70 + 20 * std::sin(i * 2.1), 60, 20);
        flat(cr, withAlpha(palette::white, s.evening ? 0.3 : 0.75), 0);
    }
    // The restaurant front: a wall, an awning in stripes, a door and a window.
    const Box front{120, 120, 560, 280};
    cairo_rectangle(cr, front.x, front.y, front.w, front.h);
    shaded(cr, calm(s.wall), front);
    // Eight stripes of 72.5 make 580, which is the front's 560 plus an overhang of 10 at each end.
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, front.x - 10 + i * 72.5, 110);
        cairo_line_to(cr, front.x - 10 + (i + 1) * 72.5, 110);
        cairo_line_to(cr, front.x - 10 + (i + 1) * 72.5, 160);
        // The lower edge runs back from right to left as a scallop. With ends at 160 and control
        // points at 178 it dips to 173.5 in the middle.
        cairo_curve_to(cr, front.x - 10 + (i + 0.75) * 72.5, 178, front.x - 10 + (i + 0.25) * 72.5, 178,
                       front.x - 10 + i * 72.5, 160);
        cairo_close_path(cr);
        flat(cr, calm(i % 2 ? palette::paper : palette::tomato));
    }
    // The door is centred on x 400 and ends at 230 + 170 = 400, level with the foot of the wall,
    // so it stands on the floor line.
    roundedRect(cr, {340, 230, 120, 170}, 10);
    shaded(cr, calm(palette::woodDark), {340, 230, 120, 170});
    // The two windows mirror each other about x 400: this one ends at 310 and the other starts at
    // 490, both 90 away.
    roundedRect(cr, {160, 210, 150, 110}, 10);
    verticalGradient(cr, {160, 210, 150, 110}, calm(lighter(s.sky, 0.4)), calm(palette::paper));
    roundedRect(cr, {160, 210, 150, 110}, 10);
    outline(cr, 4);
    roundedRect(cr, {490, 210, 150, 110}, 10);
    verticalGradient(cr, {490, 210, 150, 110}, calm(lighter(s.sky, 0.4)), calm(palette::paper));
    roundedRect(cr, {490, 210, 150, 110}, 10);
    outline(cr, 4);
    if (s.evening)
        for (double x : {150.0, 650.0})
            glow(cr, x, 190, 70, withAlpha(palette::cheese, 0.55));
}

// Works strictly from back to front, since later shapes cover earlier ones: room or street, floor,
// evening tint, figures, tray and dish, and last the trough.
void background(Picture& p, const Scene& s) {
    cairo_t* cr = p.cr();
    if (s.outdoors)
        streetFront(cr, s);
    else
        diningRoom(cr, s);
    // The floor band, seen a little from above.
    cairo_rectangle(cr, 0, 400, 800, 200);
    verticalGradient(cr, {0, 400, 800, 200}, calm(s.floor), calm(darker(s.floor, 0.15)));
    // Each floor line ends at the top at 0.6 of its bottom distance from x 400, which gives the
    // perspective. For i = 0 the bottom is at -100 (500 to the left) and the top at 100 (300 to
    // the left); extended, the lines would meet at (400, 100).
    for (int i = 0; i < 12; ++i) {
        cairo_move_to(cr, i * 80.0 - 100, 600);
        cairo_line_to(cr, 400 + (i * 80.0 - 500) * 0.6, 400);
        detail(cr, 1.2);
    }
    // Drawn after the floor lines so that it covers their upper ends.
    cairo_move_to(cr, 0, 400);
    cairo_line_to(cr, 800, 400);
    outline(cr, 3);
    if (s.evening) {
        // The dusk tint lies over the whole room or street but under the figures, which are drawn
        // afterwards and stay bright.
        cairo_rectangle(cr, 0, 0, 800, 600);
        setColour(cr, withAlpha(hex(0x2a2050), 0.18));
        cairo_fill(cr);
    }

    // Tavi serving the guest beside her: the dish on a tray held out on
    // her hand toward the guest.
    Pose serving = idlePose(0, 8);
    // The same pose, place and size must go to figure and to both handPosition calls below, or the
    // tray would leave the hand.
    serving.wave = 0.42;
    figure(cr, 300, 500, 210, taviLook(), serving);
    // A broader guest is also drawn a little larger: width 1.2 gives 204, width 0.85 gives 197.
    figure(cr, 500, 500, 200 + 20 * (s.guest.width - 1), s.guest, idlePose(0, 8));
    const Point left = handPosition(300, 500, 210, taviLook(), serving, 0);
    const Point right = handPosition(300, 500, 210, taviLook(), serving, 1);
    // The guest stands to the right at x 500, so the hand with the larger x is the one held out,
    // whichever index it has.
    const Point hand = left.x > right.x ? left : right;
    const double trayY = hand.y - 6;
    ellipse(cr, hand.x + 12, trayY, 38, 7);
    // The box matches the ellipse above: its centre hand.x + 12 less the radius 38 is hand.x - 26,
    // and the size is twice the radii, 76 by 14.
    shaded(cr, palette::metal, {hand.x - 26, trayY - 7, 76, 14});
    if (s.dish == 0)
        burger(cr, hand.x + 12, trayY - 3, 50, true);
    else if (s.dish == 1)
        iceCream(cr, hand.x + 12, trayY - 2, 64);
    else
        juiceGlass(cr, hand.x + 12, trayY - 2, 50);

    // The trough the progress bar fills.
    panel(cr, {kBarX - 22, kBarY - 16, kBarW + 44, kBarH + 32});
    // A radius of half the height rounds the ends fully. The position comes from the kBar
    // constants, so the trough moves with them, and so does the panel around it.
    roundedRect(cr, {kBarX, kBarY, kBarW, kBarH}, kBarH / 2);
    flat(cr, darker(palette::panel, 0.2), 2);
}

void bar(Picture& p, bool front) {
    cairo_t* cr = p.cr();
    // The box starts at 0, 0 and not at kBarX, kBarY, because the bar gets a picture of its own
    // that is exactly its size.
    const Box b{0, 0, kBarW, kBarH};
    roundedRect(cr, b, kBarH / 2);
    if (front) {
        // The glossy front: only the shine and the rim.
        roundedRect(cr, {6, 3, kBarW - 12, kBarH * 0.4}, kBarH * 0.2);
        setColour(cr, withAlpha(palette::white, 0.45));
        cairo_fill(cr);
        return;
    }
    verticalGradient(cr, b, highlightTone(palette::moodGood), darker(palette::moodGood, 0.1));
    // The shine is a strip 9.6 high with radius 4.8, set 6 in from the ends and 3 from the top,
    // and is laid over the gradient.
    roundedRect(cr, {6, 3, kBarW - 12, kBarH * 0.4}, kBarH * 0.2);
    setColour(cr, withAlpha(palette::white, 0.4));
    cairo_fill(cr);
}

void titleSign(Picture& p) {
    cairo_t* cr = p.cr();
    // The panel follows the picture's size with a margin of 4, while the text heights below are
    // fixed for a picture 124 high.
    panel(cr, {4, 4, p.width() - 8.0, p.height() - 8.0}, true);
    TextStyle t;
    t.size = 44;
    t.fill = palette::tomato;
    t.outlineWidth = 3;
    t.align = Align::Centre;
    text(cr, "Quillmarsh", p.width() / 2.0, 68, t);
    // The style is reused for the second line: size, fill and outline change, the centring carries
    // over.
    t.size = 22;
    t.fill = palette::apronGreen;
    t.outlineWidth = 2;
    text(cr, "Tavi's Harvest", p.width() / 2.0, 100, t);
}

} // namespace

Recipe loadingRecipe() {
    Recipe r;
    r.name = "loading";
    r.source = __FILE__;
    r.modules = {"art"};
    // Nothing is painted here. The call only builds the list; each picture is drawn when its task
    // is run.
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        for (int i = 0; i < 8; ++i)
            tasks.push_back({"bg" + std::to_string(i + 1), 2, [i](Output& out) {
                                 // The drawing functions use fixed coordinates for 800 by 600, so
                                 // another size would crop the scene or leave part of it empty.
                                 Picture p(800, 600);
                                 background(p, kScenes[i]);
                                 return p.save(out, "loading/bg" + std::to_string(i + 1) + ".png");
                             }});
        tasks.push_back({"scale", 1, [](Output& out) {
                             // The layout constants are doubles, so they are cast to whole pixels:
                             // 400 by 24.
                             Picture p(static_cast<int>(kBarW), static_cast<int>(kBarH));
                             bar(p, false);
                             Picture front(static_cast<int>(kBarW), static_cast<int>(kBarH));
                             bar(front, true);
                             // One task writes both pictures. If the first save fails, the second
                             // isn't tried and the task reports failure.
                             return p.save(out, "loading/scale.png") && front.save(out, "loading/scale_forward.png");
                         }});
        tasks.push_back({"logo", 1, [](Output& out) {
                             Picture p(360, 124);
                             titleSign(p);
                             return p.save(out, "loading/logo.png");
                         }});
        return tasks;
    };
    return r;
}

} // namespace contentgen
