// The world map's pictures (data/map/gui/map): the two map pages, drawn
// around the points and souvenir spots the layout settings place, the list
// and bar panels, the info windows and their arrow, the point and cup
// looks, and the page button's arrows.
#include "art/Art.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"
#include "worldmap/Landmarks.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {
namespace {

using namespace art;

constexpr const char* kFolder = "map/gui/map/";
constexpr int kPointsPerPage = 32, kStagesPerPage = 4;

struct Spot {
    double x = 0, y = 0;
};

// What a stage puts on its part of the page besides its points: its café
// (standing on the district's sign), its keepsake, its photo and the
// milestones beside its points.
struct StageSpots {
    Spot cafe; // the café's foot
    Box keepsake, photo, sign;
    std::vector<Box> milestones;
};

// The centres of the story points (in level order) and each stage's spots,
// read from the map's section of the layout settings.
struct MapLayout {
    std::vector<Spot> points;
    std::vector<StageSpots> stages;
};

// The number of the attribute in the tag, or 0.
double attribute(const std::string& tag, const std::string& name) {
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + name.size() + 3);
}

// The start tags of the elements of one section whose names begin so.
std::vector<std::string> elements(const std::string& xml, const std::string& section, const std::string& element) {
    std::vector<std::string> tags;
    // The section's start tag may carry attributes.
    size_t begin = xml.find("<" + section + " ");
    if (begin == std::string::npos)
        begin = xml.find("<" + section + ">");
    const size_t end = xml.find("</" + section + ">");
    if (begin == std::string::npos || end == std::string::npos)
        return tags;
    for (size_t at = xml.find("<" + element, begin); at != std::string::npos && at < end;
         at = xml.find("<" + element, at + 1))
        tags.push_back(xml.substr(at, xml.find('>', at) - at));
    return tags;
}

StageSpots stageSpots(const std::string& tag) {
    using namespace worldmap;
    auto at = [&](const std::string& x, const std::string& y, int w, int h) {
        return Box{attribute(tag, x), attribute(tag, y), double(w), double(h)};
    };
    StageSpots s;
    s.keepsake = at("x", "y", kKeepsakeWidth, kKeepsakeHeight);
    s.photo = at("photo_x", "photo_y", kPhotoWidth, kPhotoHeight);
    s.sign = at("text1_x", "text1_y", kSignWidth, kSignHeight);
    s.cafe = {s.sign.cx(), s.sign.y - kCafeAboveSign};
    for (int i = 2; i <= 9; ++i) {
        const std::string n = std::to_string(i);
        s.milestones.push_back(at("text" + n + "_x", "text" + n + "_y", kMilestoneWidth, kMilestoneHeight));
    }
    return s;
}

MapLayout readLayout(const std::string& settingsPath) {
    std::ifstream in(settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    MapLayout layout;
    // A story point's x, y is the top left of its 36 x 42 picture.
    for (const std::string& tag : elements(xml, "Points", "Point_"))
        layout.points.push_back({attribute(tag, "x") + 18, attribute(tag, "y") + 21});
    for (const std::string& tag : elements(xml, "Souvenirs", "S_"))
        layout.stages.push_back(stageSpots(tag));
    return layout;
}

Colour calm(Colour c) {
    return saturate(c, 0.7);
}

// The part of a page a player sees: the ranking list covers its right and
// the button bar its bottom.
constexpr double kSeenW = 552, kSeenH = 532;

// How a page looks: the first four cafés lie in open marsh meadows along a
// dirt road and a reedy river; the last four in a canal town with a
// cobbled road, houses and stone bridges.
struct Look {
    bool town;
    Colour grassTop, grassBottom, water, road, bank;
};

const Look kLooks[2] = {
    {false, hex(0xb4d68f), hex(0x93c07a), hex(0x8ec9dd), hex(0xdcb57c), hex(0x6f9a4f)},
    {true, hex(0xd3dca0), hex(0xb5c98a), hex(0x84bfdc), hex(0xcfc4b0), hex(0x9c968c)},
};

// The road through a page's points and past its cafés, and the waters
// beside it, as waypoints of smooth curves.
struct Route {
    std::vector<Spot> road;
    std::vector<std::vector<Spot>> waters;
};

double dist(Spot a, Spot b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The marsh: four stages in the page's quarters, each a row of points out
// and a row back, the cafés above them. In from the left edge through the
// first stage, up the left edge past its photo and along the top edge
// behind the first two cafés, down into the second stage at its top right,
// out at its bottom right and back west along the middle, above the lower
// cafés, down the left edge into the third stage, east along the bottom
// edge into the fourth, and up to the fourth café. A river runs north to
// south between the two columns of stages. p holds the page's 32 point
// centres, c its four cafés' feet.
Route marshRoute(const std::vector<Spot>& p, const std::vector<Spot>& c) {
    Route r;
    const double band = c[2].y - 86; // the middle road, above the lower cafés
    auto add = [&](std::initializer_list<Spot> spots) { r.road.insert(r.road.end(), spots); };
    auto stage = [&](int s) { r.road.insert(r.road.end(), p.begin() + s * 8, p.begin() + s * 8 + 8); };
    add({{-12, p[0].y + 6}});
    stage(0);
    add({{p[7].x - 36, p[7].y - 30},
         {16, 60},
         {26, 8},
         {c[0].x, 6},
         {c[1].x, 6},
         {kSeenW - 14, 12},
         {kSeenW - 20, p[8].y - 40}});
    stage(1);
    add({{kSeenW - 14, p[15].y + 34},
         {kSeenW - 52, band},
         {c[1].x, band + 2},
         {c[0].x, band},
         {p[0].x + 30, band + 2},
         {14, band + 24},
         {12, p[16].y - 44}});
    stage(2);
    add({{p[23].x + 10, kSeenH - 12}, {c[2].x + 40, kSeenH - 12}, {p[24].x - 40, kSeenH - 14}});
    stage(3);
    add({{p[31].x - 30, p[31].y - 20}, {c[3].x - 56, c[3].y - 4}});
    const double x = (c[0].x + c[1].x) / 2;
    r.waters.push_back({{x, -20}, {x - 4, c[0].y}, {x + 2, band}, {x - 4, c[2].y}, {x - 8, kSeenH + 20}});
    return r;
}

// The canal town: four stages in rows across the page, the road winding
// down it as a snake. In from under the ranking at the top right, west
// through the fifth stage to its café, over the canal into the sixth stage
// going east, under its café and back west through the seventh, and east
// again through the eighth to the fair at the bottom right. The canal runs
// the page's width between the first two rows.
Route townRoute(const std::vector<Spot>& p, const std::vector<Spot>& c) {
    Route r;
    auto add = [&](std::initializer_list<Spot> spots) { r.road.insert(r.road.end(), spots); };
    auto stage = [&](int s) { r.road.insert(r.road.end(), p.begin() + s * 8, p.begin() + s * 8 + 8); };
    const double canal = (p[1].y + p[8].y) / 2, under = (p[14].y + p[16].y) / 2 + 6;
    add({{kSeenW + 14, p[0].y - 22}, {p[0].x + 24, p[0].y - 18}});
    stage(0);
    add({{p[7].x - 6, canal - 14}, {(p[7].x + p[8].x) / 2, canal + 2}, {p[8].x + 16, canal + 20}});
    stage(1);
    add({{p[15].x + 16, under - 4}, {c[1].x - 40, under}, {kSeenW - 16, under + 2}, {p[16].x + 24, p[16].y - 26}});
    stage(2);
    add({{p[23].x - 20, p[23].y + 40}, {p[24].x + 60, p[24].y - 26}});
    stage(3);
    add({{p[31].x + 26, p[31].y + 24}});
    r.waters.push_back({{-20, canal}, {kSeenW * 0.35, canal - 3}, {kSeenW * 0.7, canal + 3}, {kSeenW + 20, canal}});
    return r;
}

// A smooth curve through the waypoints (Catmull-Rom spans as Béziers).
void smoothPath(cairo_t* cr, const std::vector<Spot>& w) {
    cairo_new_path(cr);
    cairo_move_to(cr, w[0].x, w[0].y);
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        const Spot a = w[i ? i - 1 : 0], b = w[i], c = w[i + 1], d = w[std::min(i + 2, w.size() - 1)];
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6, c.y - (d.y - b.y) / 6,
                       c.x, c.y);
    }
}

// The curve as a close row of points, to keep scenery off it and find
// where it crosses another.
std::vector<Spot> flatten(cairo_t* cr, const std::vector<Spot>& w) {
    smoothPath(cr, w);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    std::vector<Spot> out;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO) {
            const Spot s{path->data[i + 1].point.x, path->data[i + 1].point.y};
            // Long straight stretches get points in between.
            if (!out.empty())
                for (double t = 0.2; t < 1; t += 0.2)
                    out.push_back({out.back().x + (s.x - out.back().x) * t, out.back().y + (s.y - out.back().y) * t});
            out.push_back(s);
        }
    }
    cairo_path_destroy(path);
    return out;
}

// Where the road crosses the river: the crossing points and the road's
// direction there.
struct Crossing {
    Spot at;
    double angle;
};

std::vector<Crossing> crossings(const std::vector<Spot>& road, const std::vector<Spot>& river) {
    std::vector<Crossing> found;
    for (size_t i = 0; i + 1 < road.size(); ++i)
        for (size_t j = 0; j + 1 < river.size(); ++j) {
            const Spot a = road[i], b = road[i + 1], c = river[j], d = river[j + 1];
            const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
            if (std::abs(den) < 1e-9)
                continue;
            const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
            const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
            if (t < 0 || t >= 1 || u < 0 || u >= 1)
                continue;
            const Spot at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (found.empty() || dist(found.back().at, at) > 30)
                found.push_back({at, std::atan2(b.y - a.y, b.x - a.x)});
        }
    return found;
}

// Keeps scenery clear of the points, cafés, photos, road and river.
class Clearance {
public:
    void box(double x, double y, double w, double h) { boxes_.push_back({x, y, w, h}); }
    void line(const std::vector<Spot>& spots, double halfWidth) {
        for (const Spot& s : spots)
            discs_.push_back({s.x, s.y, halfWidth, 0});
    }
    // Whether a thing of that radius fits at (x, y) on the seen page.
    bool free(double x, double y, double r) const {
        if (x < r || y < r || x > kSeenW - r || y > kSeenH - r)
            return false;
        for (const Box& b : boxes_)
            if (x + r > b.x && x - r < b.x + b.w && y + r > b.y && y - r < b.y + b.h)
                return false;
        for (const Box& d : discs_)
            if (std::hypot(x - d.x, y - d.y) < d.w + r)
                return false;
        return true;
    }
    void take(double x, double y, double r) { discs_.push_back({x, y, r, 0}); }

private:
    std::vector<Box> boxes_, discs_;
};

// A fixed run of pseudo-random numbers in [0, 1): the same pages every run.
class Dice {
public:
    explicit Dice(unsigned seed) : state_(seed) {}
    double operator()() {
        state_ = state_ * 1103515245u + 12345u;
        return double((state_ >> 8) % 10000) / 10000.0;
    }

private:
    unsigned state_;
};

// Grass with soft lighter and darker patches.
void ground(cairo_t* cr, const Look& look, Dice& dice) {
    cairo_rectangle(cr, 0, 0, 800, 600);
    verticalGradient(cr, {0, 0, 800, 600}, calm(look.grassTop), calm(look.grassBottom));
    for (int i = 0; i < 40; ++i) {
        const double x = dice() * kSeenW, y = dice() * kSeenH, r = 20 + dice() * 40;
        ellipse(cr, x, y, r * 1.6, r);
        setColour(cr, withAlpha(i % 2 ? lighter(look.grassTop, 0.3) : darker(look.grassBottom, 0.2), 0.18));
        cairo_fill(cr);
    }
    // Small grass tufts.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, withAlpha(darker(look.grassBottom, 0.3), 0.7));
    for (int i = 0; i < 160; ++i) {
        const double x = dice() * kSeenW, y = dice() * kSeenH;
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x + k * 1.5, y);
            cairo_line_to(cr, x + k * 3.5, y - 5 + std::abs(k) * 1.5);
        }
    }
    cairo_stroke(cr);
}

// The ground a café stands on: trodden earth in the marsh, paving in town.
void yard(cairo_t* cr, const Look& look, Spot cafe) {
    roundedRect(cr, {cafe.x - 48, cafe.y - 14, 96, 22}, 10);
    setColour(cr, withAlpha(calm(look.road), look.town ? 0.9 : 0.6));
    cairo_fill_preserve(cr);
    detail(cr, 1.5);
}

// A paved square with a round fountain, for the town.
void square(cairo_t* cr, const Look& look, double x, double y, double r) {
    ellipse(cr, x, y, r * 1.5, r);
    flat(cr, calm(look.road), 2.0);
    ellipse(cr, x, y - 2, r * 0.55, r * 0.38);
    shaded(cr, calm(look.bank), {x - r * 0.55, y - 2 - r * 0.38, r * 1.1, r * 0.76}, 2.0);
    ellipse(cr, x, y - 3, r * 0.4, r * 0.25);
    setColour(cr, calm(look.water));
    cairo_fill(cr);
    roundedRect(cr, {x - 2, y - r * 0.6, 4, r * 0.5}, 2);
    flat(cr, calm(look.bank), 1.2);
}

// A river (or a canal with stone quays in town).
void river(cairo_t* cr, const Look& look, const std::vector<Spot>& waypoints) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double width = 22;
    smoothPath(cr, waypoints);
    setColour(cr, look.town ? calm(look.bank) : calm(darker(look.bank, 0.1)));
    cairo_set_line_width(cr, width + (look.town ? 10 : 8));
    cairo_stroke_preserve(cr);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, width + 2.5);
    cairo_stroke_preserve(cr);
    setColour(cr, calm(look.water));
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    setColour(cr, withAlpha(lighter(look.water, 0.45), 0.7));
    cairo_set_line_width(cr, 4);
    const double ripples[2] = {10, 26};
    cairo_set_dash(cr, ripples, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A still pond with a light rim of shallow water.
void pond(cairo_t* cr, const Look& look, double x, double y, double r) {
    ellipse(cr, x, y, r * 1.5, r);
    shaded(cr, calm(look.water), {x - r * 1.5, y - r, r * 3, r * 2});
    ellipse(cr, x - r * 0.3, y - r * 0.3, r * 0.7, r * 0.25);
    setColour(cr, withAlpha(palette::white, 0.35));
    cairo_fill(cr);
}

// A round lily pad with its notch, sometimes with a pink flower.
void lilyPad(cairo_t* cr, double x, double y, double r, bool flower) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_arc(cr, x, y, r, 0.35, 2 * M_PI - 0.1);
    cairo_close_path(cr);
    flat(cr, calm(palette::lettuce), kSmallOutline);
    if (flower) {
        ellipse(cr, x - r * 0.2, y - r * 0.2, r * 0.45, r * 0.45);
        flat(cr, palette::icePink, 1.0);
    }
}

// A clump of reeds: blades with brown cattail heads.
void reeds(cairo_t* cr, double x, double y, double h) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * 2, y);
        cairo_curve_to(cr, x + k * 2.5, y - h * 0.5, x + k * 4, y - h * 0.8, x + k * 5,
                       y - h * (1 - std::abs(k) * 0.12));
    }
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke_preserve(cr);
    setColour(cr, calm(palette::lettuce));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    for (int k = -1; k <= 1; k += 2) {
        const double hx = x + k * 4.5, hy = y - h * 0.85;
        roundedRect(cr, {hx - 2.2, hy - 5, 4.4, 10}, 2.2);
        flat(cr, calm(palette::patty), 1.0);
    }
}

// A round tree: trunk, shadow and a shaded crown.
void tree(cairo_t* cr, double x, double y, double r, Colour leaves) {
    floorShadow(cr, x + 2, y, r * 0.9, r * 0.3);
    roundedRect(cr, {x - r * 0.18, y - r * 0.9, r * 0.36, r * 0.9}, 2);
    flat(cr, calm(palette::woodDark), kSmallOutline);
    ellipse(cr, x, y - r * 1.35, r, r * 0.9);
    shaded(cr, calm(leaves), {x - r, y - r * 2.25, r * 2, r * 1.8});
    ellipse(cr, x - r * 0.35, y - r * 1.65, r * 0.3, r * 0.2);
    setColour(cr, withAlpha(palette::white, 0.25));
    cairo_fill(cr);
}

// A low bush of two or three round lumps.
void bush(cairo_t* cr, double x, double y, double r, Colour leaves) {
    floorShadow(cr, x, y, r * 1.4, r * 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, x - r * 0.6, y - r * 0.5, r * 0.6, M_PI * 0.5, M_PI * 1.6);
    cairo_arc(cr, x, y - r * 0.8, r * 0.75, M_PI * 1.1, M_PI * 1.9);
    cairo_arc(cr, x + r * 0.6, y - r * 0.5, r * 0.6, M_PI * 1.4, M_PI * 0.5);
    cairo_close_path(cr);
    shaded(cr, calm(leaves), {x - r * 1.2, y - r * 1.55, r * 2.4, r * 1.55}, kSmallOutline);
}

// A tiny flower: a coloured dot with a light centre.
void flower(cairo_t* cr, double x, double y, Colour petals) {
    ellipse(cr, x, y, 2.6, 2.6);
    flat(cr, petals, 1.0);
    ellipse(cr, x, y, 0.9, 0.9);
    setColour(cr, palette::iceVanilla);
    cairo_fill(cr);
}

// A little town house with a pitched roof, a door and a window.
void house(cairo_t* cr, double x, double y, double w, Colour wall, Colour roof) {
    const double h = w * 0.6;
    floorShadow(cr, x, y, w * 0.65, 4);
    const Box body{x - w / 2, y - h, w, h};
    roundedRect(cr, body, 2);
    shaded(cr, calm(wall), body, kSmallOutline);
    cairo_new_path(cr);
    cairo_move_to(cr, body.x - 3, body.y + 1);
    cairo_line_to(cr, x, body.y - h * 0.75);
    cairo_line_to(cr, body.x + w + 3, body.y + 1);
    cairo_close_path(cr);
    shaded(cr, calm(roof), {body.x - 3, body.y - h * 0.75, w + 6, h * 0.75}, kSmallOutline);
    roundedRect(cr, {x - w * 0.32, y - h * 0.55, w * 0.22, h * 0.28}, 1);
    flat(cr, calm(palette::sky), 1.0);
    roundedRect(cr, {x + w * 0.08, y - h * 0.55, w * 0.2, h * 0.55}, 1);
    flat(cr, calm(palette::woodDark), 1.0);
}

// A lamp post with a warm lantern.
void lamp(cairo_t* cr, double x, double y) {
    floorShadow(cr, x, y, 5, 1.5);
    roundedRect(cr, {x - 1.5, y - 24, 3, 24}, 1);
    flat(cr, hex(0x4a4a55), 1.0);
    glow(cr, x, y - 27, 9, withAlpha(palette::cheese, 0.6));
    roundedRect(cr, {x - 4, y - 32, 8, 9}, 2);
    flat(cr, palette::iceVanilla, 1.2);
}

// A small rowing boat, seen from above at an angle.
void boat(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 13, y);
    cairo_curve_to(cr, x - 8, y - 6, x + 8, y - 6, x + 13, y);
    cairo_curve_to(cr, x + 8, y + 6, x - 8, y + 6, x - 13, y);
    cairo_close_path(cr);
    shaded(cr, calm(palette::woodWarm), {x - 13, y - 6, 26, 12}, kSmallOutline);
    cairo_move_to(cr, x - 2, y - 4);
    cairo_line_to(cr, x - 2, y + 4);
    detail(cr, 1.2);
}

// The road: an outlined band with a worn, lighter middle; dirt with pebbles
// in the marsh, cobbles in town.
void road(cairo_t* cr, const Look& look, const std::vector<Spot>& waypoints) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    smoothPath(cr, waypoints);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 17);
    cairo_stroke_preserve(cr);
    setColour(cr, calm(look.road));
    cairo_set_line_width(cr, 12.5);
    cairo_stroke_preserve(cr);
    setColour(cr, withAlpha(shadowTone(look.road), 0.55));
    cairo_set_line_width(cr, 12.5);
    const double joints[2] = {1.5, 6};
    const double pebbles[2] = {0.1, 9};
    cairo_set_dash(cr, look.town ? joints : pebbles, 2, 0);
    if (!look.town)
        cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    setColour(cr, withAlpha(lighter(look.road, 0.35), 0.45));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A bridge across the river where the road crosses it: wooden planks with
// rails in the marsh, a stone arch with parapets in town.
void bridge(cairo_t* cr, const Look& look, const Crossing& at) {
    cairo_save(cr);
    cairo_translate(cr, at.at.x, at.at.y);
    cairo_rotate(cr, at.angle);
    const double half = 22;
    const Colour deck = look.town ? hex(0xc9bfae) : palette::woodWarm;
    roundedRect(cr, {-half, -10, 2 * half, 20}, look.town ? 4 : 2);
    shaded(cr, calm(deck), {-half, -10, 2 * half, 20});
    for (double x = -half + 5; x < half; x += 5) {
        cairo_move_to(cr, x, -9);
        cairo_line_to(cr, x, 9);
    }
    detail(cr, 1.0);
    for (int side = -1; side <= 1; side += 2) {
        roundedRect(cr, {-half - 2, side * 11 - 2.5, 2 * half + 4, 5}, 2.5);
        flat(cr, calm(look.town ? hex(0xa89f90) : palette::woodDark), 1.5);
        for (double x = -half; x <= half; x += half)
            if (!look.town) {
                ellipse(cr, x, side * 11, 3, 3);
                flat(cr, calm(palette::woodDark), 1.2);
            }
    }
    cairo_restore(cr);
}

// Scenery that stands on the ground, drawn back to front.
struct Standing {
    double y;
    std::function<void()> draw;
};

// Ponds, reeds and lily pads in the marsh; a lake with boats in town.
void waterside(cairo_t* cr, const Look& look, Clearance& clear, Dice& dice, std::vector<Standing>& standing,
               const std::vector<std::vector<Spot>>& waterLines) {
    int ponds = 0;
    for (int tries = 0; tries < 600 && ponds < (look.town ? 2 : 8); ++tries) {
        const double r = look.town ? 20 + dice() * 8 : 12 + dice() * 14;
        const double x = dice() * kSeenW, y = dice() * kSeenH;
        if (!clear.free(x, y, r * 1.5))
            continue;
        pond(cr, look, x, y, r);
        clear.take(x, y, r * 1.5);
        ++ponds;
        if (look.town) {
            boat(cr, x + r * 0.3, y + r * 0.2);
            continue;
        }
        lilyPad(cr, x - r * 0.5, y + r * 0.1, 4 + r * 0.1, tries % 2 == 0);
        lilyPad(cr, x + r * 0.6, y - r * 0.3, 3 + r * 0.1, false);
        standing.push_back({y + r * 0.7, [=] { reeds(cr, x + r * 1.2, y + r * 0.7, 16); }});
        standing.push_back({y + r * 0.9, [=] { reeds(cr, x + r * 0.7, y + r * 0.95, 13); }});
        standing.push_back({y - r * 0.5, [=] { reeds(cr, x - r * 1.3, y - r * 0.4, 13); }});
    }
    for (int tries = 0, squares = 0; look.town && tries < 400 && squares < 2; ++tries) {
        const double r = 14 + dice() * 5, x = dice() * kSeenW, y = dice() * kSeenH;
        if (!clear.free(x, y, r * 1.3))
            continue;
        square(cr, look, x, y, r);
        clear.take(x, y, r * 1.5);
        ++squares;
    }
    // Along the waters: reeds and pads in the marsh, boats by the town quays.
    for (const std::vector<Spot>& line : waterLines)
        for (size_t i = 6; i < line.size(); i += 11) {
            const Spot s = line[i];
            if (s.y < 0 || s.y > kSeenH || s.x < 0 || s.x > kSeenW)
                continue;
            if (look.town) {
                if (i % 3 == 0 && clear.free(s.x, s.y, 10))
                    boat(cr, s.x, s.y);
                continue;
            }
            const double side = dice() < 0.5 ? -19 : 19;
            if (clear.free(s.x + side, s.y, 5))
                standing.push_back({s.y, [=] { reeds(cr, s.x + side, s.y + 4, 14); }});
        }
}

// Trees, bushes and flowers in the marsh; houses, trees and lamps in town.
void scenery(cairo_t* cr, const Look& look, Clearance& clear, Dice& dice, std::vector<Standing>& standing) {
    const Colour roofs[4] = {palette::tomato, palette::uniformBlue, palette::tea, palette::enamel};
    const Colour walls[3] = {palette::wallCream, palette::wallPeach, palette::wallMint};
    for (int tries = 0; tries < 1400; ++tries) {
        const double x = dice() * kSeenW, y = dice() * kSeenH, pick = dice();
        if (look.town && pick < 0.45) {
            const double w = 26 + dice() * 14;
            if (!clear.free(x, y - w * 0.4, w * 0.6))
                continue;
            clear.take(x, y - w * 0.4, w * 0.6);
            const Colour wall = walls[tries % 3], roof = roofs[tries % 4];
            standing.push_back({y, [=] { house(cr, x, y, w, wall, roof); }});
        } else if (pick < (look.town ? 0.62 : 0.4)) {
            const double r = 8 + dice() * 7;
            if (!clear.free(x, y - r, r * 1.1))
                continue;
            clear.take(x, y - r, r * 1.1);
            const Colour leaves = tries % 3 ? palette::lettuce : darker(palette::lettuce, 0.2);
            standing.push_back({y, [=] { tree(cr, x, y, r, leaves); }});
        } else if (look.town && pick < 0.63) {
            if (!clear.free(x, y - 12, 6))
                continue;
            clear.take(x, y - 12, 6);
            standing.push_back({y, [=] { lamp(cr, x, y); }});
        } else if (pick < 0.75) {
            const double r = 6 + dice() * 5;
            if (!clear.free(x, y - r * 0.6, r * 1.2))
                continue;
            clear.take(x, y - r * 0.6, r * 1.2);
            const Colour leaves = look.town ? darker(palette::lettuce, 0.1) : lighter(palette::lettuce, 0.05);
            standing.push_back({y, [=] { bush(cr, x, y, r, leaves); }});
        } else if (!look.town && pick < 0.88) {
            if (!clear.free(x, y - 6, 6))
                continue;
            clear.take(x, y - 6, 4);
            standing.push_back({y, [=] { reeds(cr, x, y, 12); }});
        } else {
            if (!clear.free(x, y, 4))
                continue;
            const Colour petals[3] = {palette::icePink, palette::white, palette::cheese};
            flower(cr, x, y, petals[tries % 3]);
        }
    }
}

// Town houses and lamps lining the road, set back from its edge.
void streets(cairo_t* cr, Clearance& clear, Dice& dice, std::vector<Standing>& standing,
             const std::vector<Spot>& roadLine) {
    const Colour roofs[4] = {palette::tomato, palette::uniformBlue, palette::tea, palette::enamel};
    const Colour walls[3] = {palette::wallCream, palette::wallPeach, palette::wallMint};
    for (size_t i = 4; i + 4 < roadLine.size(); i += 7) {
        const Spot a = roadLine[i - 4], b = roadLine[i + 4], at = roadLine[i];
        const double len = std::max(1e-6, dist(a, b)), nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
        const double side = dice() < 0.5 ? -1 : 1, w = 22 + dice() * 12;
        if (dice() < 0.75) {
            const double off = 12 + w * 0.55;
            const double x = at.x + nx * side * off, y = at.y + ny * side * off + w * 0.3;
            if (!clear.free(x, y - w * 0.4, w * 0.55))
                continue;
            clear.take(x, y - w * 0.4, w * 0.55);
            const Colour wall = walls[i % 3], roof = roofs[(i / 3) % 4];
            standing.push_back({y, [=] { house(cr, x, y, w, wall, roof); }});
        } else {
            const double x = at.x + nx * side * 15, y = at.y + ny * side * 15 + 6;
            if (!clear.free(x, y - 10, 5))
                continue;
            clear.take(x, y - 10, 8);
            standing.push_back({y, [=] { lamp(cr, x, y); }});
        }
    }
}

void mapPage(Picture& p, const MapLayout& layout, int page) {
    cairo_t* cr = p.cr();
    const Look& look = kLooks[page % 2];
    std::vector<Spot> points;
    for (int i = 0; i < kPointsPerPage; ++i) {
        const size_t index = size_t(page * kPointsPerPage + i);
        points.push_back(index < layout.points.size() ? layout.points[index] : Spot{});
    }
    std::vector<StageSpots> stages;
    std::vector<Spot> cafes;
    for (int s = 0; s < kStagesPerPage; ++s) {
        const size_t index = size_t(page * kStagesPerPage + s);
        stages.push_back(index < layout.stages.size() ? layout.stages[index] : StageSpots{});
        cafes.push_back(stages.back().cafe);
    }
    const Route way = look.town ? townRoute(points, cafes) : marshRoute(points, cafes);
    const std::vector<Spot> roadLine = flatten(cr, way.road);
    std::vector<std::vector<Spot>> waterLines;
    for (const std::vector<Spot>& water : way.waters)
        waterLines.push_back(flatten(cr, water));

    Clearance clear;
    for (const Spot& s : points)
        clear.box(s.x - 22, s.y - 24, 44, 48);
    const double cafeW = 100 * worldmap::kMapCafeScale, cafeH = 80 * worldmap::kMapCafeScale;
    for (const StageSpots& s : stages) {
        clear.box(s.cafe.x - cafeW / 2 - 4, s.cafe.y - cafeH - 4, cafeW + 8, cafeH + 8);
        for (const Box& b : {s.keepsake, s.photo, s.sign})
            clear.box(b.x - 3, b.y - 3, b.w + 6, b.h + 6);
        for (const Box& b : s.milestones)
            clear.box(b.x - 2, b.y - 2, b.w + 4, b.h + 4);
    }
    clear.line(roadLine, 11);
    for (const std::vector<Spot>& line : waterLines)
        clear.line(line, 16);

    Dice dice(101u + unsigned(page) * 7919u);
    ground(cr, look, dice);
    for (const Spot& c : cafes)
        yard(cr, look, c);
    for (const std::vector<Spot>& water : way.waters)
        river(cr, look, water);
    std::vector<Standing> standing;
    waterside(cr, look, clear, dice, standing, waterLines);
    road(cr, look, way.road);
    for (const std::vector<Spot>& line : waterLines)
        for (const Crossing& c : crossings(roadLine, line))
            bridge(cr, look, c);
    if (look.town)
        streets(cr, clear, dice, standing, roadLine);
    scenery(cr, look, clear, dice, standing);
    std::stable_sort(standing.begin(), standing.end(), [](const Standing& a, const Standing& b) { return a.y < b.y; });
    for (const Standing& s : standing)
        s.draw();
    for (int s = 0; s < kStagesPerPage; ++s)
        worldmap::cafe(cr, page * kStagesPerPage + s, cafes[size_t(s)].x, cafes[size_t(s)].y, worldmap::kMapCafeScale);
}

enum class PointLook { Incomplete, Current, Complete };

// A round marker on a short post, 36 x 42, its centre at (18, 21). Lit
// looks glow and are lighter.
void point(cairo_t* cr, PointLook look, bool lit) {
    const double cx = 18, cy = 18;
    floorShadow(cr, cx, 38, 11, 3);
    Colour base = look == PointLook::Current    ? palette::gold
                  : look == PointLook::Complete ? palette::moodGood
                                                : calm(palette::silver);
    if (lit) {
        glow(cr, cx, cy, 18, palette::white);
        base = lighter(base, 0.15);
    }
    ellipse(cr, cx, cy, 14, 14);
    shaded(cr, base, {cx - 14, cy - 14, 28, 28});
    if (look == PointLook::Current) {
        star(cr, cx, cy + 1, 9, 4);
        flat(cr, palette::white, 1.5);
    } else if (look == PointLook::Complete) {
        cairo_move_to(cr, cx - 7, cy);
        cairo_line_to(cr, cx - 2, cy + 5);
        cairo_line_to(cr, cx + 7, cy - 5);
        cairo_set_line_width(cr, 4);
        setColour(cr, palette::white);
        cairo_stroke(cr);
    } else {
        // A small padlock: not played yet.
        roundedRect(cr, {cx - 6, cy - 1, 12, 9}, 2);
        flat(cr, palette::outline, 1.0);
        cairo_arc(cr, cx, cy - 2, 4, M_PI, 2 * M_PI);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void point(Picture& p, PointLook look, bool lit) {
    point(p.cr(), look, lit);
}

// The ranking list's panel with its title; the Play button stands in it
// under the rows.
void listPanel(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {2, 2, double(p.width()) - 4, double(p.height()) - 4}, true);
    TextStyle title;
    title.size = 17;
    title.fill = palette::gold;
    title.outlineWidth = 2.5;
    title.align = Align::Centre;
    text(cr, "Café ranking", p.width() / 2.0, 30, title);
}

// A trophy cup's drawing, 40 x 48 about its centre (20, 24): its handles
// reach a little past the sides.
void cupBody(cairo_t* cr, Colour base) {
    floorShadow(cr, 20, 45, 13, 3);
    // Handles, bowl, stem and foot.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, 20 + side * 13, 14, 6, 0, 2 * M_PI);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColour(cr, base);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 7, 5);
    cairo_line_to(cr, 33, 5);
    cairo_curve_to(cr, 33, 22, 27, 29, 20, 29);
    cairo_curve_to(cr, 13, 29, 7, 22, 7, 5);
    cairo_close_path(cr);
    shaded(cr, base, {7, 5, 26, 24});
    roundedRect(cr, {17, 28, 6, 8}, 2);
    flat(cr, shadowTone(base), 1.5);
    roundedRect(cr, {10, 35, 20, 7}, 3);
    shaded(cr, base, {10, 35, 20, 7}, 1.5);
    shine(cr, {11, 7, 8, 16});
}

// A trophy cup, 40 x 48, centre (20, 24), whole inside its picture; lit,
// brighter on a soft glow.
void cup(cairo_t* cr, Colour metal, bool lit) {
    if (lit)
        glow(cr, 20, 22, 22, palette::white);
    const Colour base = lit ? lighter(metal, 0.15) : metal;
    fitInside(cr, {1.5, 1.5, 37, 45}, {20, 24}, [base](cairo_t* c) { cupBody(c, base); });
}

// A key to the map's point markers, in the looks played levels take (a
// gold or silver cup, or a tick when won without a cup), then the next
// level's and the locked ones'.
void pointKey(cairo_t* cr, const Box& key) {
    roundedRect(cr, key, 10);
    flat(cr, palette::paper, 2.0);
    TextStyle label;
    label.size = 12;
    label.fill = palette::outline;
    label.align = Align::Centre;
    const std::pair<std::function<void()>, const char*> entries[5] = {
        {[&] { cup(cr, palette::gold, false); }, "Gold"},
        {[&] { cup(cr, palette::silver, false); }, "Silver"},
        {[&] { point(cr, PointLook::Complete, false); }, "Won"},
        {[&] { point(cr, PointLook::Current, false); }, "Next"},
        {[&] { point(cr, PointLook::Incomplete, false); }, "Locked"}};
    constexpr double kScale = 0.66;
    for (int i = 0; i < 5; ++i) {
        const double cx = key.x + key.w * (i + 0.5) / 5;
        cairo_save(cr);
        // Both pictures are 36 or 40 wide with the marker's middle at
        // their middle; the icons share one row.
        cairo_translate(cr, cx - (i < 2 ? 20 : 18) * kScale, key.y + (i < 2 ? 1 : 3));
        cairo_scale(cr, kScale, kScale);
        entries[i].first();
        cairo_restore(cr);
        text(cr, entries[i].second, cx, key.y + 48, label);
    }
}

// The rows' stripes, one every 20 pixels from y 4, so a row reads across.
void listRows(Picture& p) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 20; ++i) {
        cairo_rectangle(cr, 0, 4 + i * 20, p.width(), 20);
        setColour(cr, withAlpha(i % 2 ? palette::paper : palette::outline, i % 2 ? 0.10 : 0.20));
        cairo_fill(cr);
    }
}

void bottomBar(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, p.width(), p.height());
    verticalGradient(cr, {0, 0, double(p.width()), double(p.height())}, highlightTone(palette::woodDark),
                     palette::woodDark);
    cairo_move_to(cr, 0, 1.5);
    cairo_line_to(cr, p.width(), 1.5);
    outline(cr, 3);
    for (int x = 100; x < p.width(); x += 200) {
        cairo_move_to(cr, x, 8);
        cairo_line_to(cr, x, p.height() - 6);
        detail(cr, 1.5);
    }
    // The key takes the right-hand place, beside Menu and Awards.
    pointKey(cr, {556, 6, 236, 56});
}

void infoWindow(Picture& p) {
    darkPanel(p.cr(), {2, 2, double(p.width()) - 4, double(p.height()) - 4}, true);
}

// Points straight up; its base's middle (16, 44) is the turning point.
void direction(Picture& p) {
    polygon(p.cr(), {{16, 2}, {30, 20}, {21, 20}, {21, 44}, {11, 44}, {11, 20}, {2, 20}});
    shaded(p.cr(), palette::gold, {2, 2, 28, 42}, 2.0);
}

void starIcon(Picture& p) {
    const double w = p.width(), h = p.height();
    fitInside(p.cr(), {1, 1, w - 2, h - 2}, {w / 2, h / 2}, [w, h](cairo_t* cr) {
        star(cr, w / 2, h / 2 + 0.5, w / 2 - 1, w / 4.5);
        shaded(cr, palette::gold, {0, 0, w, h}, kSmallOutline);
    });
}

// The player's row marker: a soft gold band under the row.
void selectBand(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {1, 1, double(p.width()) - 2, double(p.height()) - 2}, 8);
    setColour(cr, withAlpha(palette::gold, 0.35));
    cairo_fill_preserve(cr);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The page button: a wooden arrow sign pointing right (or left), 64 x 64,
// in its normal, pressed-or-rest ("_act") and disabled ("_2") looks.
void pageArrow(Picture& p, bool right, int state) {
    cairo_t* cr = p.cr();
    const Colour base = state == 2 ? calm(palette::silver) : state == 0 ? lighter(palette::gold, 0.15) : palette::gold;
    if (state == 0)
        glow(cr, 32, 32, 30, palette::white);
    cairo_save(cr);
    if (!right) {
        cairo_translate(cr, 64, 0);
        cairo_scale(cr, -1, 1);
    }
    polygon(cr, {{6, 22}, {36, 22}, {36, 10}, {60, 32}, {36, 54}, {36, 42}, {6, 42}});
    cairo_restore(cr);
    shaded(cr, base, {6, 10, 54, 44});
}

Task picture(const std::string& name, int width, int height, std::function<void(Picture&)> draw) {
    return {name, 1, [=](Output& out) {
                Picture p(width, height);
                draw(p);
                return p.save(out, kFolder + name + ".png");
            }};
}

} // namespace

Recipe mapRecipe() {
    Recipe r;
    r.name = "map";
    r.source = __FILE__;
    r.modules = {"art", "worldmap"};
    r.inputs = {"properties/settings.xml"};
    r.tasks = [](const Output& out) {
        const MapLayout layout = readLayout(out.contentPath("properties/settings.xml"));
        std::vector<Task> tasks;
        for (int page = 0; page < 2; ++page)
            tasks.push_back({"map_bg_" + std::to_string(page + 1), 3, [layout, page](Output& o) {
                                 Picture p(800, 600);
                                 mapPage(p, layout, page);
                                 return p.save(o, kFolder + std::string("map_bg_") + std::to_string(page + 1) + ".png");
                             }});
        tasks.push_back(picture("ui", 248, 532, listPanel));
        tasks.push_back(picture("list", 232, 408, listRows));
        tasks.push_back(picture("ui_2", 800, 68, bottomBar));
        tasks.push_back(picture("info_lvl", 240, 170, infoWindow));
        tasks.push_back(picture("info_window", 260, 130, infoWindow));
        tasks.push_back(picture("info_bonus", 260, 130, infoWindow));
        tasks.push_back(picture("direction", 32, 48, direction));
        tasks.push_back(picture("star_map", 16, 16, starIcon));
        tasks.push_back(picture("select", 232, 20, selectBand));
        const std::pair<const char*, PointLook> points[3] = {{"point_incompl", PointLook::Incomplete},
                                                             {"point_curr", PointLook::Current},
                                                             {"point_compl", PointLook::Complete}};
        for (const auto& [name, look] : points) {
            const PointLook l = look;
            tasks.push_back(picture(name, 36, 42, [l](Picture& p) { point(p, l, false); }));
            if (l != PointLook::Incomplete)
                tasks.push_back(picture(std::string(name) + "_a", 36, 42, [l](Picture& p) { point(p, l, true); }));
        }
        for (const auto& [name, metal] : {std::pair{"cup_s", palette::silver}, std::pair{"cup_g", palette::gold}}) {
            const Colour m = metal;
            tasks.push_back(picture(name, 40, 48, [m](Picture& p) { cup(p.cr(), m, false); }));
            tasks.push_back(picture(std::string(name) + "_a", 40, 48, [m](Picture& p) { cup(p.cr(), m, true); }));
        }
        for (int side = 0; side < 2; ++side) {
            const std::string base = side == 0 ? "pointer1" : "pointer2";
            const char* suffixes[3] = {"", "_act", "_2"};
            for (int state = 0; state < 3; ++state)
                tasks.push_back(picture(base + suffixes[state], 64, 64,
                                        [side, state](Picture& p) { pageArrow(p, side == 0, state); }));
        }
        return tasks;
    };
    return r;
}

} // namespace contentgen
