// The customers: the level tables of their arrivals and orders; ten types drawn from one figure with parameters for
// age, build and dress, each animation a function of its frame; their mood faces and the patience bar, the shadow under
// every walker and the coin of the bill.
#include "art/Art.h"
#include "art/Dishes.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/CustomerTypes.h"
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

// One customer type: its look, how tall it stands in its cel (age), and
// what it carries. Cel sizes follow the type's frame box in the settings.
struct Customer {
    int celW, celH;
    double heightShare; // of the cel: children and the old stand lower
    Look look;
    enum Prop { None, Briefcase, Cane, Camera, Guitar, Bag } prop = None;
};

// Each type's look, in the order of kCustomerTypes: the one who it is.
Customer customer(int type) {
    using HS = HairStyle;
    switch (type) {
    case 0: // schoolboy with a cap
        return {56, 84, 0.80,
                dressed(palette::skin, hex(0x6a4a2a), HS::Short, Hat::Cap, hex(0x4f86c6), hex(0x3a4a6a), 0.9)};
    case 1: { // office worker with a briefcase
        Customer c{60, 112, 0.92,
                   dressed(palette::skinTan, hex(0x2a2a2a), HS::Short, Hat::None, hex(0xe8eef4), hex(0x4a4f5a), 0.95)};
        c.look.glasses = true;
        c.prop = Customer::Briefcase;
        return c;
    }
    case 2: { // grandmother with a hair bun
        Customer c{60, 94, 0.86,
                   dressed(palette::skin, hex(0xd8d8d8), HS::Bob, Hat::None, hex(0xb48ac8), hex(0x6a5a7a), 1.05)};
        c.look.glasses = true;
        c.prop = Customer::Bag;
        return c;
    }
    case 3: // student with a ponytail
        return {58, 102, 0.90,
                dressed(palette::skinDeep, hex(0x3a2418), HS::Ponytail, Hat::None, hex(0x4fae9a), hex(0x5a6b9a), 0.92)};
    case 4: // big builder in a hard hat
        return {76, 108, 0.90,
                dressed(palette::skinTan, hex(0x5a3a20), HS::Short, Hat::HardHat, palette::juice, hex(0x3f5f8f), 1.4)};
    case 5: // painter in a beret
        return {58, 100, 0.90,
                dressed(palette::skin, hex(0x8a3a2a), HS::Curly, Hat::Bow, hex(0xf2f0e6), hex(0x7a5a9a), 1.0)};
    case 6: { // tourist in a sun hat
        Customer c{62, 100, 0.90,
                   dressed(palette::skin, hex(0xe0b050), HS::Bob, Hat::None, palette::icePink, hex(0xd8c8a0), 1.15)};
        c.prop = Customer::Camera;
        return c;
    }
    case 7: { // rocker with a tall crest
        Customer c{58, 110, 0.92,
                   dressed(palette::skinTan, hex(0x1a1a1a), HS::Puffs, Hat::None, hex(0x3a3a44), hex(0x2a2a34), 0.95)};
        c.prop = Customer::Guitar;
        return c;
    }
    case 8: // nurse in a white cap
        return {58, 100, 0.90,
                dressed(palette::skinDeep, hex(0x2a1a10), HS::Bob, Hat::Nurse, hex(0xfafafa), hex(0xbfe3e8), 0.95)};
    default: { // grandfather with a cane
        Customer c{62, 98, 0.84,
                   dressed(palette::skin, hex(0xe8e8e8), HS::Bald, Hat::None, hex(0x8a6a4a), hex(0x5a5a5a), 1.1)};
        c.look.glasses = true;
        c.look.moustache = hex(0xe8e8e8);
        c.prop = Customer::Cane;
        return c;
    }
    }
}

// What the customer holds in its hands in a frame.
enum class Holding { Own, Tray, Food, Menu, Nothing };

// The served tray: a burger stacked as the kitchen cooks it (bun, patty,
// domed top) beside a cup, so that it reads as a meal, not as one folded
// bun.
void tray(cairo_t* cr, Point at) {
    roundedRect(cr, {at.x - 14, at.y - 3, 28, 5}, 2);
    shaded(cr, palette::enamel, {at.x - 14, at.y - 3, 28, 5});
    dishStack(cr, 1, at.x - 4, at.y - 2, 14);
    const Box cup{at.x + 5, at.y - 10, 6, 8};
    roundedRect(cr, cup, 1.5);
    shaded(cr, palette::juice, cup, kSmallOutline);
}

void foodBag(cairo_t* cr, Point at) {
    roundedRect(cr, {at.x - 7, at.y - 4, 14, 16}, 2);
    shaded(cr, palette::paper, {at.x - 7, at.y - 4, 14, 16});
    ellipse(cr, at.x, at.y + 4, 3, 3);
    flat(cr, palette::enamel, 0);
}

void menuBook(cairo_t* cr, Point at) {
    roundedRect(cr, {at.x - 10, at.y - 12, 20, 14}, 2);
    shaded(cr, palette::enamel, {at.x - 10, at.y - 12, 20, 14});
    cairo_move_to(cr, at.x, at.y - 12);
    cairo_line_to(cr, at.x, at.y + 2);
    detail(cr);
}

void ownProp(cairo_t* cr, const Customer& c, Point right, Point left, double feetY) {
    switch (c.prop) {
    case Customer::Briefcase:
        roundedRect(cr, {right.x - 7, right.y, 14, 11}, 2);
        shaded(cr, hex(0x6a4028), {right.x - 7, right.y, 14, 11});
        break;
    case Customer::Bag:
        roundedRect(cr, {left.x - 6, left.y, 12, 10}, 4);
        shaded(cr, hex(0x9a4a6a), {left.x - 6, left.y, 12, 10});
        break;
    case Customer::Cane:
        cairo_move_to(cr, right.x, right.y);
        cairo_line_to(cr, right.x + 2, feetY);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, palette::woodDark);
        cairo_stroke(cr);
        break;
    case Customer::Camera:
        roundedRect(cr, {right.x - 5, right.y - 2, 10, 7}, 1.5);
        shaded(cr, hex(0x3a3a44), {right.x - 5, right.y - 2, 10, 7});
        break;
    case Customer::Guitar:
        cairo_move_to(cr, left.x, left.y);
        cairo_line_to(cr, left.x - 3, left.y - 20);
        cairo_set_line_width(cr, 3);
        setColour(cr, palette::woodDark);
        cairo_stroke(cr);
        break;
    default:
        break;
    }
}

// One cel: the figure in its pose, then what it holds.
void drawCel(cairo_t* cr, const Customer& c, double ox, double oy, const Pose& pose, Holding holding) {
    const double feetY = oy + c.celH - 3;
    const double cx = ox + c.celW / 2.0;
    const double height = (c.celH - 6) * c.heightShare;
    figure(cr, cx, feetY, height, c.look, pose);
    const Point right = handPosition(cx, feetY, height, c.look, pose, 1);
    const Point left = handPosition(cx, feetY, height, c.look, pose, -1);
    const Point middle{(right.x + left.x) / 2, (right.y + left.y) / 2};
    switch (holding) {
    case Holding::Tray:
        tray(cr, middle);
        break;
    case Holding::Food:
        foodBag(cr, right);
        break;
    case Holding::Menu:
        menuBook(cr, middle);
        break;
    case Holding::Own:
        ownProp(cr, c, right, left, feetY);
        break;
    case Holding::Nothing:
        break;
    }
}

using PoseOf = std::function<Pose(int frame)>;

// A strip of cols x rows cels, frame f at column f mod cols, row f / cols;
// a mirrored strip turns each cel about its own middle (walking west).
Task strip(int type, const std::string& name, int cols, int rows, PoseOf pose, Holding holding, bool mirror = false) {
    const std::string file = "client_" + std::to_string(type + 1) + "_a/" + name;
    return {file, 2, [=](Output& out) {
                const Customer c = customer(type);
                Picture p(c.celW * cols, c.celH * rows);
                cairo_t* cr = p.cr();
                for (int f = 0; f < cols * rows; ++f) {
                    const double ox = (f % cols) * c.celW, oy = (f / cols) * c.celH;
                    cairo_save(cr);
                    if (mirror) {
                        cairo_translate(cr, 2 * ox + c.celW, 0);
                        cairo_scale(cr, -1, 1);
                    }
                    drawCel(cr, c, ox, oy, pose(f), holding);
                    cairo_restore(cr);
                }
                return p.save(out, file + ".png");
            }};
}

Pose withMood(Pose pose, Mood mood) {
    pose.mood = mood;
    return pose;
}

// Sitting on a dining chair (its seat 23 px over the floor): the hips just
// above it, the near arm raised by `reach` (as Pose::wave) toward the mouth.
Pose seated(Pose pose, double reach) {
    pose.view = View::Side;
    pose.seat = 30;
    pose.wave = reach;
    pose.holdFront = true;
    return pose;
}

Pose carrying(Pose pose) {
    pose.holdFront = true;
    pose.leftArm = pose.rightArm = 0;
    return pose;
}

// The hand layer of eating: the food rising to the mouth and back.
Task hand(int type, const std::string& name, int frames) {
    const std::string file = "client_" + std::to_string(type + 1) + "_a/" + name;
    return {file, 1, [=](Output& out) {
                const Customer c = customer(type);
                Picture p(c.celW * frames, c.celH);
                for (int f = 0; f < frames; ++f) {
                    const double lift = 10.0 * std::sin(f * kPi / 4.0);
                    foodBag(p.cr(), {f * c.celW + c.celW * 0.65, c.celH * 0.55 - lift});
                }
                return p.save(out, file + ".png");
            }};
}

void customerTasks(std::vector<Task>& tasks, int type) {
    const int walk = 8;
    auto idle = [](int f) { return idlePose(f, 8); };
    tasks.push_back(strip(type, "stand", 8, 1, idle, Holding::Own));
    tasks.push_back(strip(
        type, "stand_tray", 8, 1, [](int f) { return carrying(idlePose(f, 8)); }, Holding::Tray));
    // Studying the menu: the book held up, a look of thought from frame 4.
    tasks.push_back(strip(
        type, "stand_thinking", 8, 1,
        [](int f) { return withMood(carrying(idlePose(f, 8)), f >= 4 ? Mood::Calm : Mood::Joy); }, Holding::Menu));
    // Walking north shows the back, east the side (west is east mirrored).
    for (const char* side : {"S", "N", "E", "W"}) {
        const std::string s(side);
        const bool west = s == "W";
        const View view = s == "N" ? View::Back : (s == "S" ? View::Front : View::Side);
        const PoseOf step = [view](int f) {
            Pose p = walkPose(f);
            p.view = view;
            return p;
        };
        tasks.push_back(strip(type, "walk_" + s, walk, 1, step, Holding::Own, west));
        tasks.push_back(strip(
            type, "walk_tray_" + s, walk, 1, [step](int f) { return carrying(step(f)); }, Holding::Tray, west));
        tasks.push_back(strip(type, "walk_food_" + s, walk, 1, step, Holding::Food, west));
    }
    // Fury: fists pumping; joy: arms up with a hop; the middle mood one still cel.
    tasks.push_back(strip(
        type, "fury", 6, 1,
        [](int f) {
            Pose p = idlePose(f, 6);
            p.leftArm = f % 2 ? 0.8 : -0.8;
            p.rightArm = -p.leftArm;
            p.mood = Mood::Anger;
            return p;
        },
        Holding::Nothing));
    tasks.push_back(strip(
        type, "middle", 1, 1, [](int) { return withMood(Pose{}, Mood::Worry); }, Holding::Own));
    tasks.push_back(strip(
        type, "joy", 6, 1,
        [](int f) {
            Pose p;
            p.armsUp = true;
            p.bob = -3.0 * std::fabs(std::sin(f * kPi / 3.0));
            return p;
        },
        Holding::Nothing));
    // Dancing: stepping in place with both arms up, hopping on the beat.
    tasks.push_back(strip(
        type, "dance", 8, 2,
        [](int f) {
            Pose p = walkPose(f % 8);
            p.armsUp = true;
            p.bob = -2.0 * std::fabs(std::sin(f * kPi / 4.0));
            return p;
        },
        Holding::Nothing));
    // Eating: seated in profile on the chair the game stands under the
    // feet, facing the table to the right (mirrored on the right-hand
    // chair), the near hand going from the table to the mouth; the food is
    // the hand layer.
    tasks.push_back(strip(
        type, "eating_1", 8, 1, [](int f) { return seated(idlePose(f, 8), 0.5 + 0.18 * std::sin(f * kPi / 4.0)); },
        Holding::Nothing));
    tasks.push_back(hand(type, "eating_1_hand", 8));
    // Between bites, and the last bite held up.
    tasks.push_back(strip(
        type, "eating_2", 1, 1, [](int) { return seated(idlePose(0, 8), 0.3); }, Holding::Nothing));
    tasks.push_back(strip(
        type, "eating_3", 1, 1, [](int) { return withMood(seated(idlePose(0, 8), 0.55), Mood::Calm); },
        Holding::Nothing));
    tasks.push_back(hand(type, "eating_3_hand", 1));
}

// --- shared pictures ---

// A mood's face on a round badge of the mood's colour, bold enough to read
// at 20 px: by the mouth first and the brows second. Joy smiles wide and
// open under raised brows; the middle mood keeps a straight mouth under
// level brows; anger frowns open-mouthed under brows drawn down into a V.
void moodBadge(cairo_t* cr, double cx, double cy, double r, Colour colour, Mood mood) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, colour, {cx - r, cy - r, 2 * r, 2 * r}, r > 12 ? kOutline : kSmallOutline);
    const double line = std::max(1.6, r * 0.15);
    const double ey = cy - r * 0.1;
    for (int side : {-1, 1}) {
        ellipse(cr, cx + side * r * 0.36, ey, r * 0.12, r * 0.17);
        flat(cr, palette::outline, 0);
    }
    for (int side : {-1, 1}) {
        const double ex = cx + side * r * 0.36;
        if (mood == Mood::Joy) {
            cairo_move_to(cr, ex - r * 0.17, ey - r * 0.3);
            cairo_curve_to(cr, ex - r * 0.1, ey - r * 0.45, ex + r * 0.1, ey - r * 0.45, ex + r * 0.17, ey - r * 0.3);
        } else if (mood == Mood::Anger) {
            cairo_move_to(cr, ex + side * r * 0.2, ey - r * 0.5);
            cairo_line_to(cr, ex - side * r * 0.16, ey - r * 0.26);
        } else {
            cairo_move_to(cr, ex - r * 0.17, ey - r * 0.36);
            cairo_line_to(cr, ex + r * 0.17, ey - r * 0.36);
        }
    }
    outline(cr, line);
    const Colour inside = hex(0x8e2f2a);
    const double w = r * 0.42;
    switch (mood) {
    case Mood::Joy:
        cairo_move_to(cr, cx - w, cy + r * 0.2);
        cairo_curve_to(cr, cx - w * 0.8, cy + r * 0.78, cx + w * 0.8, cy + r * 0.78, cx + w, cy + r * 0.2);
        cairo_close_path(cr);
        flat(cr, inside, line * 0.8);
        return;
    case Mood::Anger:
        cairo_move_to(cr, cx - w * 0.9, cy + r * 0.66);
        cairo_curve_to(cr, cx - w * 0.7, cy + r * 0.2, cx + w * 0.7, cy + r * 0.2, cx + w * 0.9, cy + r * 0.66);
        cairo_close_path(cr);
        flat(cr, inside, line * 0.8);
        return;
    default:
        cairo_move_to(cr, cx - w * 0.8, cy + r * 0.42);
        cairo_line_to(cr, cx + w * 0.8, cy + r * 0.42);
        outline(cr, line);
        return;
    }
}

// The mood face the customer shows on its own.
void moodFace(Picture& p, Colour colour, Mood mood) {
    const double c = p.width() / 2.0;
    moodBadge(p.cr(), c, c, c - 2.5, colour, mood);
}

// The mood's sign beside its face, about size across: a heart for joy, a
// drop of sweat for the middle mood; none for anger, whose bubble bursts.
void moodSign(cairo_t* cr, double cx, double cy, double size, Mood mood) {
    const double h = size / 2;
    switch (mood) {
    case Mood::Joy:
        cairo_move_to(cr, cx, cy + h);
        cairo_curve_to(cr, cx - h * 1.3, cy, cx - h * 0.8, cy - h * 1.1, cx, cy - h * 0.35);
        cairo_curve_to(cr, cx + h * 0.8, cy - h * 1.1, cx + h * 1.3, cy, cx, cy + h);
        cairo_close_path(cr);
        flat(cr, palette::tomato, kSmallOutline);
        return;
    case Mood::Anger:
        // Anger shows in its burst of a bubble.
        return;
    default:
        cairo_move_to(cr, cx, cy - h);
        cairo_curve_to(cr, cx + h * 0.3, cy - h * 0.2, cx + h * 0.7, cy + h * 0.1, cx + h * 0.7, cy + h * 0.4);
        cairo_arc(cr, cx, cy + h * 0.4, h * 0.7, 0, kPi);
        cairo_curve_to(cr, cx - h * 0.7, cy + h * 0.1, cx - h * 0.3, cy - h * 0.2, cx, cy - h);
        cairo_close_path(cr);
        flat(cr, palette::iceBlue, kSmallOutline);
        return;
    }
}

// The body of a mood bubble round the box: smooth for the good and middle
// moods (the good one a pill with round ends), a spiky burst for anger,
// its spikes within the box so that the body stays the click zone.
void bubbleBody(cairo_t* cr, Box b, Mood mood) {
    if (mood != Mood::Anger) {
        roundedRect(cr, b, mood == Mood::Joy ? b.h / 2 : 9);
        return;
    }
    constexpr double kDepth = 3.5;
    const int across = 7, down = 3;
    const auto at = [&](double t, bool out) {
        // t runs round the box from its top left corner, 0..1 a side.
        const double in = out ? 0 : kDepth;
        if (t < 1)
            return Point{b.x + kDepth + (b.w - 2 * kDepth) * t, b.y + in};
        if (t < 2)
            return Point{b.x + b.w - in, b.y + kDepth + (b.h - 2 * kDepth) * (t - 1)};
        if (t < 3)
            return Point{b.x + b.w - kDepth - (b.w - 2 * kDepth) * (t - 2), b.y + b.h - in};
        return Point{b.x + in, b.y + b.h - kDepth - (b.h - 2 * kDepth) * (t - 3)};
    };
    std::vector<Point> points;
    for (int side = 0; side < 4; ++side) {
        const int n = side % 2 ? down : across;
        for (int i = 0; i < 2 * n; ++i)
            points.push_back(at(side + double(i) / (2 * n), i % 2 == 1));
    }
    polygon(cr, points);
}

// The mood bubble over a customer: a paper speech bubble over the head
// (its body is the click zone, 58 x 32 at (3, 15)) with the mood's face and
// sign on the left and the trough of the patience bar, whose bar the game
// draws at (28, 27), on the right. Without the bar, the face and its sign
// fill the bubble.
void moodBubble(Picture& p, Colour colour, Mood mood, bool withBar) {
    cairo_t* cr = p.cr();
    const Box body{3, 15, 58, 32};
    cairo_move_to(cr, 12, 45);
    cairo_line_to(cr, 7, 56);
    cairo_line_to(cr, 21, 45);
    cairo_close_path(cr);
    flat(cr, palette::paper);
    bubbleBody(cr, body, mood);
    flat(cr, palette::paper);
    cairo_rectangle(cr, 11, 41, 9, 5); // the tail's seam under the outline
    setColour(cr, palette::paper);
    cairo_fill(cr);
    if (!withBar) {
        moodBadge(cr, 28, 31, 12.5, colour, mood);
        moodSign(cr, 48, 27, 11, mood);
        return;
    }
    moodBadge(cr, 15, 31, 11, colour, mood);
    moodSign(cr, 27, 20, 7, mood);
    roundedRect(cr, {26.5, 25.5, 30, 13}, 4);
    flat(cr, darker(palette::paper, 0.3), 1.5);
}

// The patience bar in full, 26 x 9 at (16, 3): the game shows its spent
// part by drawing less of it.
void barSet(Picture& p, Colour colour) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {16, 3, 26, 9}, 3);
    shaded(cr, colour, {16, 3, 26, 9}, 0);
}

void coinStrip(Picture& p) {
    cairo_t* cr = p.cr();
    const int cel = p.width() / 5;
    for (int f = 0; f < 20; ++f) {
        const double cx = (f % 5) * cel + cel / 2.0, cy = (f / 5) * cel + cel / 2.0;
        const double turn = std::fabs(std::cos(f * kPi / 10.0));
        ellipse(cr, cx, cy, std::max(2.0, (cel / 2.0 - 2) * turn), cel / 2.0 - 2);
        shaded(cr, palette::gold, {cx - cel / 2.0, cy - cel / 2.0, double(cel), double(cel)});
    }
}

// --- the level tables ---

// A spreadsheet table: a header row, then one row per level with its values.
std::string workbook(const std::vector<std::vector<std::string>>& rows) {
    std::string text = "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                       " <ss:Worksheet ss:Name=\"Levels\">\n  <Table>\n";
    for (const std::vector<std::string>& row : rows) {
        text += "   <Row>";
        for (const std::string& value : row)
            text += "<Cell><Data ss:Type=\"String\">" + value + "</Data></Cell>";
        text += "</Row>\n";
    }
    return text + "  </Table>\n </ss:Worksheet>\n</Workbook>\n";
}

// Spawn times of a level: `count` customers `gap` seconds apart from 0.
std::vector<std::string> spawnRow(int level, int count, int gap) {
    std::vector<std::string> row{std::to_string(level)};
    for (int i = 0; i < count; ++i)
        row.push_back(std::to_string(i * gap));
    return row;
}

// Orders ask for a random dish of the level's stoves ('R'), later with
// random toppings where stations are bought, and an extra of a random kind
// from the makers on the floor; a wish the kitchen cannot make is dropped.
// A plain dish is "R500": no topping of its own ('5' with a count of 0),
// yet a customer steered by a sell goal takes the goal's toppings, which a
// '0' in their place would refuse.
std::vector<std::string> ordersOf(int step) {
    std::vector<std::string> orders{"R500", "R500", "RR00"};
    if (step >= 1)
        orders.push_back("R500,sRR");
    if (step >= 2)
        orders.push_back("RRR0");
    if (step >= 3)
        orders.push_back("RR00,sRR");
    if (step >= 4)
        orders.push_back("R500,R500");
    if (step >= 5)
        orders.push_back("RRR0,sRR,sRR");
    return orders;
}

// A story level's orders. Level 3's lesson has the player cook a
// cheeseburger on its second stove and top it with its first station's
// lettuce while the level's first customer waits: that customer asks for
// just that dish ("2100": dish 2, the first topping and no other), so
// that the lesson's dish is served rather than left on the counter.
std::vector<std::string> storyOrders(int level) {
    std::vector<std::string> orders = ordersOf((level - 1) / 8);
    constexpr int kToppingLessonLevel = 3;
    if (level == kToppingLessonLevel)
        orders.front() = "2100";
    return orders;
}

std::vector<std::string> orderRow(int level, int step) {
    std::vector<std::string> row{std::to_string(level)};
    for (const std::string& order : ordersOf(step))
        row.push_back(order);
    return row;
}

Task textTask(const std::string& file, std::function<std::string()> make) {
    return {file, 1, [=](Output& out) { return out.write(file, make()); }};
}

void tableTasks(std::vector<Task>& tasks) {
    tasks.push_back(textTask("properties/clients.xml", [] {
        std::vector<std::vector<std::string>> rows{{"Level", "Spawn times (s)"}};
        for (int level = 1; level <= 64; ++level)
            rows.push_back(spawnRow(level, 4 + level / 3, std::max(5, 15 - level / 6)));
        return workbook(rows);
    }));
    // A survival game holds on to the last time of its row once the row is
    // through: a customer comes each time that many seconds have passed. A
    // row of one customer at once and one a gap later keeps them coming a
    // gap apart for the whole game; a longer row would leave the floor
    // empty for as long as the row took.
    tasks.push_back(textTask("properties/clients_survival.xml", [] {
        std::vector<std::vector<std::string>> rows{{"Level", "Spawn times (s)"}};
        for (int level = 1; level <= 30; ++level)
            rows.push_back(spawnRow(level, 2, std::max(4, 11 - level / 4)));
        return workbook(rows);
    }));
    tasks.push_back(textTask("properties/clients_relax.xml", [] {
        return workbook({{"Level", "Spawn times (s)"}, spawnRow(1, 10, 12)});
    }));
    tasks.push_back(textTask("properties/orders.xml", [] {
        std::string text = "<?xml version=\"1.0\"?>\n<Orders>\n";
        for (int level = 1; level <= 64; ++level) {
            text += " <Level_" + std::to_string(level);
            const std::vector<std::string> orders = storyOrders(level);
            for (size_t i = 0; i < orders.size(); ++i)
                text += " o_" + std::to_string(i + 1) + "=\"" + orders[i] + "\"";
            text += "/>\n";
        }
        return text + "</Orders>\n";
    }));
    tasks.push_back(textTask("properties/orders_survival.xml", [] {
        std::vector<std::vector<std::string>> rows{{"Level", "Orders"}};
        for (int level = 1; level <= 30; ++level)
            rows.push_back(orderRow(level, std::min(5, level / 5)));
        return workbook(rows);
    }));
    tasks.push_back(textTask("properties/orders_relax.xml", [] {
        return workbook({{"Level", "Orders"}, orderRow(1, 3)});
    }));
}

std::vector<Task> customersTasks() {
    std::vector<Task> tasks;
    for (int type = 0; type < kCustomerTypeCount; ++type)
        customerTasks(tasks, type);
    tasks.push_back(
        pictureTask("clients/good_smile", 36, 36, [](Picture& p) { moodFace(p, palette::moodGood, Mood::Joy); }));
    tasks.push_back(
        pictureTask("clients/middle_smile", 36, 36, [](Picture& p) { moodFace(p, palette::moodMiddle, Mood::Worry); }));
    tasks.push_back(
        pictureTask("clients/bad_smile", 36, 36, [](Picture& p) { moodFace(p, palette::moodBad, Mood::Anger); }));
    const struct {
        const char* name;
        Colour colour;
        Mood mood;
    } sets[] = {{"smile_up", palette::moodGood, Mood::Joy},
                {"smile_middle", palette::moodMiddle, Mood::Worry},
                {"smile_down", palette::moodBad, Mood::Anger}};
    for (const auto& set : sets) {
        const std::string base = std::string("clients/") + set.name;
        tasks.push_back(
            pictureTask(base + "3", 64, 60, [set](Picture& p) { moodBubble(p, set.colour, set.mood, true); }));
        tasks.push_back(pictureTask(base + "_1", 48, 16, [set](Picture& p) { barSet(p, set.colour); }));
        // The game loads this one beside the bubble it shows: the face alone.
        tasks.push_back(
            pictureTask(base + "4", 64, 60, [set](Picture& p) { moodBubble(p, set.colour, set.mood, false); }));
    }
    tasks.push_back(pictureTask("chars/shadow", 48, 16, [](Picture& p) { floorShadow(p.cr(), 24, 8, 22, 7); }));
    tasks.push_back(pictureTask("ui/coin", 120, 96, coinStrip));
    tableTasks(tasks);
    return tasks;
}

} // namespace

Recipe customersRecipe() {
    Recipe r;
    r.name = "customers";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) { return customersTasks(); };
    return r;
}

} // namespace contentgen
