// The world map's layout and souvenirs: every picture the map asks for,
// points the player can reach, and texts and windows where they show.
#include "content/support/ContentChecks.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

const std::string kLayout = "data/properties/settings.xml";
const std::string kSouvenirs = "data/map/gui/map/Souvenirs/";
// The part of a page that shows: the ranking covers the right of it and the
// button bar its bottom. The map tries nine text pictures a souvenir.
constexpr double kSeenWidth = 552, kSeenHeight = 532, kScreenWidth = 800, kScreenHeight = 600;
constexpr int kTexts = 9, kPointsPerPage = 32, kStagesPerPage = 4;

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool within(double width, double height) const { return x >= 0 && y >= 0 && x + w <= width && y + h <= height; }
};

Rect PictureAt(const std::string& picture, double x, double y) {
    long w = 0, h = 0;
    PictureSize(picture, &w, &h);
    return {x, y, double(w), double(h)};
}

// What the page button covers on each page ("Room_1" on the first,
// "Room_2" on the second).
struct MapLayout {
    Rect pageButtons[2];
    long souvenirCols = 0, souvenirRows = 0;
    std::vector<Element> souvenirs, points, arcadePoints;
};

MapLayout ReadLayout() {
    MapLayout layout;
    for (const Element& e : elementsOf(kLayout)) {
        if (e.section == "Settings/Map" && (e.name == "Room_1" || e.name == "Room_2"))
            layout.pageButtons[e.name == "Room_2"] = {Decimal(e, "x") + Decimal(e, "pic_x"),
                                                      Decimal(e, "y") + Decimal(e, "pic_y"), Decimal(e, "pic_wid"),
                                                      Decimal(e, "pic_hei")};
        else if (e.section == "Settings/Map" && e.name == "Souvenirs")
            layout.souvenirCols = long(Decimal(e, "cols")), layout.souvenirRows = long(Decimal(e, "rows"));
        else if (e.section == "Settings/Map/Souvenirs" && e.name.find("S_") != std::string::npos)
            layout.souvenirs.push_back(e);
        else if (e.section == "Settings/Map/Points" && e.name.find("Point_") != std::string::npos)
            layout.points.push_back(e);
        else if (e.section == "Settings/Map/Points_Surv_Relax" && e.name.find("Point_") != std::string::npos)
            layout.arcadePoints.push_back(e);
    }
    return layout;
}

// A point's marker (its picture less the transparent margin), and the info
// window that opens beside it.
struct Point {
    std::string name;
    double x = 0, y = 0; // centre
    int page = 0;
    Rect marker() const { return {x - 15, y - 21, 30, 40}; }
    Rect picture() const { return {x - 20, y - 24, 40, 48}; } // a cup, the widest look
};

Rect InfoWindow(const Element& e, const Point& p) {
    return PictureAt("data/map/gui/map/info_lvl.png", p.x + Decimal(e, "wind_x"), p.y + Decimal(e, "wind_y"));
}

// A point the player can see and click: on its page's seen part, off the
// page button, clear of the other points, its window on the screen.
void CheckPoint(Problems& problems, const MapLayout& layout, const Element& e, const Point& p,
                const std::vector<Point>& others) {
    const std::string name = kLayout + " " + p.name;
    if (!p.picture().within(kSeenWidth, kSeenHeight))
        problems.push_back(name + ": outside the part of the page that shows");
    if (p.picture().overlaps(layout.pageButtons[p.page]))
        problems.push_back(name + ": under the page button");
    for (const Point& o : others)
        if (&o != &p && o.page == p.page && o.marker().overlaps(p.marker()))
            problems.push_back(name + ": on " + o.name);
    if (!InfoWindow(e, p).within(kScreenWidth, kScreenHeight))
        problems.push_back(name + ": its info window leaves the screen");
}

std::vector<Point> Points(const std::vector<Element>& elements, double dx, double dy, int perPage) {
    std::vector<Point> points;
    for (size_t i = 0; i < elements.size(); ++i)
        points.push_back({elements[i].name, Decimal(elements[i], "x") + dx, Decimal(elements[i], "y") + dy,
                          int(i) / perPage});
    return points;
}

// Each stage's souvenir: all its pictures, its strip's cels clear of their
// edges, its nine texts placed on its page; the milestones (texts 2 to 9)
// readable beside the stage's points, under none of the other points.
void CheckSouvenirs(Problems& problems, const MapLayout& layout, const std::vector<Point>& story,
                    const std::vector<Point>& arcade) {
    for (size_t s = 0; s < layout.souvenirs.size(); ++s) {
        const Element& e = layout.souvenirs[s];
        const std::string img = e.attributes.count("img") ? e.attributes.at("img") : "";
        const std::string name = kLayout + " " + e.name;
        for (const char* suffix : {"", "_2", "_photo"})
            NeedPicture(problems, kSouvenirs + img + suffix);
        if (fs::is_regular_file(kSouvenirs + img + ".png"))
            CheckCelEdges(problems, kSouvenirs + img + ".png", layout.souvenirRows, layout.souvenirCols);
        const int page = int(s) / kStagesPerPage;
        for (int t = 1; t <= kTexts; ++t) {
            const std::string text = "text" + std::to_string(t), picture = kSouvenirs + img + "_" + text;
            NeedPicture(problems, picture);
            if (!e.attributes.count(text + "_x") || !e.attributes.count(text + "_y")) {
                problems.push_back(name + ": no position for " + text);
                continue;
            }
            const Rect at = PictureAt(picture + ".png", Decimal(e, text + "_x"), Decimal(e, text + "_y"));
            if (!at.within(kSeenWidth, kSeenHeight))
                problems.push_back(name + ": " + text + " outside the part of the page that shows");
            if (t == 1)
                continue;
            const size_t own = s * 8 + size_t(t - 2);
            for (size_t i = 0; i < story.size(); ++i)
                if (i != own && story[i].page == page && story[i].marker().overlaps(at))
                    problems.push_back(name + ": " + text + " under " + story[i].name);
            for (const Point& p : arcade)
                if (p.page == page && p.marker().overlaps(at))
                    problems.push_back(name + ": " + text + " under the arcade " + p.name);
        }
    }
}

} // namespace

void checkMap(Problems& problems) {
    const MapLayout layout = ReadLayout();
    if (layout.souvenirs.size() != 8)
        problems.push_back(kLayout + ": " + std::to_string(layout.souvenirs.size()) + " souvenirs, not one a stage");
    // A story point's x, y is its picture's top left; an arcade point's its
    // centre.
    const std::vector<Point> story = Points(layout.points, 18, 21, kPointsPerPage);
    const std::vector<Point> arcade = Points(layout.arcadePoints, 0, 0, kStagesPerPage);
    for (size_t i = 0; i < story.size(); ++i)
        CheckPoint(problems, layout, layout.points[i], story[i], story);
    for (size_t i = 0; i < arcade.size(); ++i)
        CheckPoint(problems, layout, layout.arcadePoints[i], arcade[i], arcade);
    CheckSouvenirs(problems, layout, story, arcade);
}

} // namespace contentcheck
