// The world map's pictures (data/map/gui/map): the two map pages, drawn
// around the points and souvenir spots the layout settings place, the list
// and bar panels, the info windows and their arrow, the point and cup
// looks, and the page button's arrows.
#include "art/Art.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"

#include <cairo.h>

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
constexpr int kPointsPerPage = 32, kPointsPerStage = 8;

struct Spot {
    double x = 0, y = 0;
};

// The centres of the story points (in level order) and the souvenir spots,
// read from the elements of one section of the layout settings.
struct MapLayout {
    std::vector<Spot> points;
    std::vector<Spot> souvenirs;
};

// The integer of the attribute in the tag, or 0.
double attribute(const std::string& tag, const std::string& name) {
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + name.size() + 3);
}

std::vector<Spot> readSpots(const std::string& xml, const std::string& section, const std::string& element, double dx,
                            double dy) {
    std::vector<Spot> spots;
    // The section's start tag may carry attributes.
    size_t begin = xml.find("<" + section + " ");
    if (begin == std::string::npos)
        begin = xml.find("<" + section + ">");
    const size_t end = xml.find("</" + section + ">");
    if (begin == std::string::npos || end == std::string::npos)
        return spots;
    for (size_t at = xml.find("<" + element, begin); at != std::string::npos && at < end;
         at = xml.find("<" + element, at + 1)) {
        const std::string tag = xml.substr(at, xml.find('>', at) - at);
        spots.push_back({attribute(tag, "x") + dx, attribute(tag, "y") + dy});
    }
    return spots;
}

MapLayout readLayout(const std::string& settingsPath) {
    std::ifstream in(settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    // A story point's x, y is the top left of its 36 x 42 picture.
    return {readSpots(xml, "Points", "Point_", 18, 21), readSpots(xml, "Souvenirs", "S_", 0, 0)};
}

Colour calm(Colour c) {
    return saturate(c, 0.7);
}

const Colour kMarsh = hex(0x9cc48a), kWater = hex(0x8ec9dd), kReed = hex(0x6f9a4f);
// Each stage's district has its own awning colour.
const Colour kAwnings[8] = {palette::tomato,  palette::uniformBlue, palette::cheese,  palette::uniformViolet,
                            palette::lettuce, palette::juice,       palette::icePink, palette::tea};

// Soft land, ponds and reeds: the same marsh on both pages, varied by a seed.
void land(cairo_t* cr, int page) {
    cairo_rectangle(cr, 0, 0, 800, 600);
    verticalGradient(cr, {0, 0, 800, 600}, calm(lighter(kMarsh, 0.15)), calm(kMarsh));
    const double ponds[4][4] = {{262, 250, 34, 120}, {540, 120, 30, 70}, {120, 520, 90, 26}, {420, 560, 80, 22}};
    for (int i = 0; i < 4; ++i) {
        const double* p = ponds[(i + page) % 4];
        ellipse(cr, p[0], p[1], p[2], p[3]);
        verticalGradient(cr, {p[0] - p[2], p[1] - p[3], 2 * p[2], 2 * p[3]}, calm(lighter(kWater, 0.2)), calm(kWater));
        ellipse(cr, p[0], p[1], p[2], p[3]);
        detail(cr, 2);
    }
    // Round bushes and reed tufts scattered on a fixed pattern.
    unsigned bushes = 7u + unsigned(page) * 13u;
    for (int i = 0; i < 14; ++i) {
        bushes = bushes * 1103515245u + 12345u;
        const double x = double((bushes >> 8) % 540), y = double((bushes >> 3) % 520), r = 9 + double(bushes % 7);
        floorShadow(cr, x, y + r * 0.8, r * 1.1, r * 0.3);
        ellipse(cr, x, y, r * 1.2, r);
        shaded(cr, calm(lighter(kReed, 0.1)), {x - r * 1.2, y - r, r * 2.4, r * 2});
    }
    unsigned seed = 17u + unsigned(page) * 31u;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = double((seed >> 8) % 540), y = double((seed >> 4) % 520);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + k * 3, y - 6, x + k * 5, y - 10, x + k * 7, y - 14);
        }
        setColour(cr, calm(kReed));
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// A wooden board walk through one stage's points, in level order.
void boardwalk(cairo_t* cr, const std::vector<Spot>& stage) {
    if (stage.empty())
        return;
    cairo_move_to(cr, stage[0].x, stage[0].y);
    for (size_t i = 1; i < stage.size(); ++i)
        cairo_line_to(cr, stage[i].x, stage[i].y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 17);
    cairo_stroke_preserve(cr);
    setColour(cr, calm(palette::woodWarm));
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    // Plank joints.
    const double dashes[2] = {2, 7};
    cairo_set_dash(cr, dashes, 2, 0);
    setColour(cr, withAlpha(palette::outline, 0.35));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A little café of the stage's district, where its souvenir stands, with
// the stage's number on a sign.
void landmark(cairo_t* cr, Spot at, int stage) {
    const Box house{at.x - 30, at.y - 22, 60, 40};
    floorShadow(cr, at.x, at.y + 19, 36, 7);
    roundedRect(cr, house, 5);
    shaded(cr, calm(palette::wallCream), house);
    // Roof and striped awning.
    cairo_move_to(cr, house.x - 6, house.y + 2);
    cairo_line_to(cr, at.x, house.y - 20);
    cairo_line_to(cr, house.x + house.w + 6, house.y + 2);
    cairo_close_path(cr);
    shaded(cr, calm(palette::woodDark), {house.x - 6, house.y - 20, house.w + 12, 22});
    for (int i = 0; i < 5; ++i) {
        const Box stripe{house.x + i * 12.0, house.y + 6, 12, 8};
        cairo_rectangle(cr, stripe.x, stripe.y, stripe.w, stripe.h);
        setColour(cr, i % 2 ? palette::white : kAwnings[(stage - 1) % 8]);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, house.x, house.y + 6, house.w, 8);
    outline(cr, 1.5);
    roundedRect(cr, {at.x - 7, at.y + 2, 14, 16}, 3);
    flat(cr, calm(palette::woodDark), 1.5);
    // The stage sign.
    roundedRect(cr, {at.x + 24, at.y - 4, 22, 20}, 5);
    shaded(cr, palette::gold, {at.x + 24, at.y - 4, 22, 20}, 1.5);
    TextStyle number;
    number.size = 14;
    number.fill = palette::outline;
    number.align = Align::Centre;
    text(cr, std::to_string(stage), at.x + 35, at.y + 11, number);
}

void mapPage(Picture& p, const MapLayout& layout, int page) {
    cairo_t* cr = p.cr();
    land(cr, page);
    for (int s = 0; s < 4; ++s) {
        const int stage = page * 4 + s + 1;
        std::vector<Spot> points;
        for (int i = 0; i < kPointsPerStage; ++i) {
            const size_t index = size_t((stage - 1) * kPointsPerStage + i);
            if (index < layout.points.size())
                points.push_back(layout.points[index]);
        }
        boardwalk(cr, points);
        if (size_t(stage - 1) < layout.souvenirs.size())
            landmark(cr, layout.souvenirs[size_t(stage - 1)], stage);
    }
}

// The ranking list's panel with its title.
void listPanel(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {2, 2, double(p.width()) - 4, double(p.height()) - 4}, true);
    TextStyle title;
    title.size = 17;
    title.fill = palette::gold;
    title.outlineWidth = 2.5;
    title.align = Align::Centre;
    text(cr, "Cafe ranking", p.width() / 2.0, 30, title);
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
}

void infoWindow(Picture& p) {
    darkPanel(p.cr(), {2, 2, double(p.width()) - 4, double(p.height()) - 4}, true);
}

// The path of a closed outline through the points.
void polygon(cairo_t* cr, std::initializer_list<Spot> points) {
    bool first = true;
    for (const Spot& s : points) {
        if (first)
            cairo_move_to(cr, s.x, s.y);
        else
            cairo_line_to(cr, s.x, s.y);
        first = false;
    }
    cairo_close_path(cr);
}

// Points straight up; its base's middle (16, 44) is the turning point.
void direction(Picture& p) {
    polygon(p.cr(), {{16, 2}, {30, 20}, {21, 20}, {21, 44}, {11, 44}, {11, 20}, {2, 20}});
    shaded(p.cr(), palette::gold, {2, 2, 28, 42}, 2.0);
}

void starIcon(Picture& p) {
    star(p.cr(), p.width() / 2.0, p.height() / 2.0 + 0.5, p.width() / 2.0 - 1, p.width() / 4.5);
    shaded(p.cr(), palette::gold, {0, 0, double(p.width()), double(p.height())}, kSmallOutline);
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

enum class PointLook { Incomplete, Current, Complete };

// A round marker on a short post, 36 x 42, its centre at (18, 21). Lit
// looks glow and are lighter.
void point(Picture& p, PointLook look, bool lit) {
    cairo_t* cr = p.cr();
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

// A trophy cup, 40 x 48, centre (20, 24).
void cup(Picture& p, Colour metal, bool lit) {
    cairo_t* cr = p.cr();
    floorShadow(cr, 20, 45, 13, 3);
    if (lit)
        glow(cr, 20, 22, 22, palette::white);
    const Colour base = lit ? lighter(metal, 0.15) : metal;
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
    r.modules = {"art"};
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
            tasks.push_back(picture(name, 40, 48, [m](Picture& p) { cup(p, m, false); }));
            tasks.push_back(picture(std::string(name) + "_a", 40, 48, [m](Picture& p) { cup(p, m, true); }));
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
