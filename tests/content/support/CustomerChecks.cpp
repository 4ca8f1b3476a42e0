// The customers' pictures against the frame boxes and grids the settings
// give each type.
#include "content/support/ContentChecks.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace contentcheck {
namespace {

// A missing attribute reads as 0, and so does text that atoi cannot read, so the tests for "<= 0"
// in CheckType catch absent, zero and unreadable values alike.
int Int(const Element& e, const std::string& attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? 0 : std::atoi(found->second.c_str());
}

// A missing attribute reads as empty text, which makes a Stages element without one of its s_
// entries fail the one-character test in CheckType.
std::string Text(const Element& e, const std::string& attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? std::string() : found->second;
}

// The picture holds exactly cols x rows cels of the frame box.
void CheckStrip(Problems& problems, const std::string& path, int cols, int rows, int width, int height) {
    long w = 0, h = 0;
    PictureSize(path + ".png", &w, &h);
    if (w == 0)
        problems.push_back(path + ".png: missing");
    else if (w != long(cols) * width || h != long(rows) * height)
        problems.push_back(path + ".png: " + std::to_string(w) + " x " + std::to_string(h) + " is not " +
                           std::to_string(cols) + " x " + std::to_string(rows) + " cels of " + std::to_string(width) +
                           " x " + std::to_string(height));
}

// Works in two passes over the same list: the first gathers the looks and the walk_S element, the
// second holds each picture against every look's folder. The passes cannot be merged, since a
// picture may come in the list before the Stages or walk_S element it depends on.
void CheckType(Problems& problems, const std::vector<Element>& elements, int type) {
    const std::string section = "Settings/Clients/Type_" + std::to_string(type);
    std::set<std::string> looks;
    const Element* south = nullptr;
    for (const Element& e : elements)
        if (e.section == section && e.name == "Stages")
            for (int s = 1; s <= 8; ++s) {
                // A "-" passes the length test but names no look. Entries a, b, -, a leave two
                // looks in the set, so each folder is checked once.
                const std::string look = Text(e, "s_" + std::to_string(s));
                if (look.size() != 1)
                    problems.push_back(section + " Stages s_" + std::to_string(s) + ": not one character");
                else if (look != "-")
                    looks.insert(look);
            }
        else if (e.section == section && e.name == "walk_S")
            south = &e;
        else if (e.section == section && e.name == "Heart")
            for (const char* value : {"Num", "Delta_1", "Delta_2", "Delta_3", "Delta_4"})
                if (Int(e, value) <= 0)
                    problems.push_back(section + " Heart " + value + ": not above 0");
    if (looks.empty())
        problems.push_back(section + ": comes in no stage");
    for (const Element& e : elements) {
        if (e.section != section || !e.attributes.count("img"))
            continue;
        int cols = Int(e, "col"), rows = Int(e, "row");
        // A walk_ element that gives neither col nor row borrows both from walk_S. If it gives
        // either one, its own values stand and the other counts as 1 below.
        if (cols <= 0 && rows <= 0 && e.name.rfind("walk_", 0) == 0 && south) {
            cols = Int(*south, "col");
            rows = Int(*south, "row");
        }
        const int width = Int(e, "wid"), height = Int(e, "hei");
        if (width <= 0 || height <= 0)
            problems.push_back(section + " " + e.name + ": no frame box");
        for (const std::string& look : looks) {
            const std::string folder = "data/client_" + std::to_string(type) + "_" + look + "/";
            // A grid side left out counts as 1, so a picture without col and row must be a single
            // cel.
            CheckStrip(problems, folder + Text(e, "img"), std::max(cols, 1), std::max(rows, 1), width, height);
            // CheckCelEdges takes rows before cols, the reverse of CheckStrip. Both are plain
            // integers, so the compiler would not notice a swap.
            CheckCelEdges(problems, folder + Text(e, "img") + ".png", std::max(rows, 1), std::max(cols, 1));
            // The hand strip has a grid of its own but shares the frame box of the main picture.
            if (e.attributes.count("img_hand"))
                CheckStrip(problems, folder + Text(e, "img_hand"), std::max(Int(e, "col_hand"), 1),
                           std::max(Int(e, "row_hand"), 1), width, height);
        }
    }
}

} // namespace

void checkCustomers(Problems& problems) {
    const std::vector<Element> elements = elementsOf("data/properties/settings_ingame.xml");
    for (int type = 1; type <= 10; ++type)
        CheckType(problems, elements, type);
    for (const char* mood : {"up", "middle", "down"})
        for (const char* suffix : {"3", "_1", "4"})
            NeedPicture(problems, std::string("data/clients/smile_") + mood + suffix);
    for (const char* path : {"data/clients/good_smile", "data/clients/middle_smile", "data/clients/bad_smile",
                             "data/chars/shadow", "data/ui/smile", "data/ui/smile_down"})
        NeedPicture(problems, path);
    long w = 0, h = 0;
    PictureSize("data/ui/coin.png", &w, &h);
    // PictureSize gives 0 for a picture it cannot read, and 0 divides evenly by anything, so the
    // width is tested for 0 first. A sheet of 100 x 80 passes, with cels of 20 x 20.
    if (w == 0 || w % 5 != 0 || h % 4 != 0)
        problems.push_back("data/ui/coin.png: not a grid of 4 rows and 5 columns");
}

} // namespace contentcheck
