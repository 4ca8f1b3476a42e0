// What the stoves read by fixed path and from the settings files, in the
// ranges they rely on.
#include "content/support/ContentChecks.h"

#include "engine/image/KImage.h"
#include "support/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace contentcheck {

// Takes the path without its extension and only asks whether the file exists; it does not decode
// the picture.
void NeedPicture(Problems& problems, const std::string& path) {
    if (!fs::is_regular_file(path + ".png"))
        problems.push_back(path + ".png: missing");
}

// Reports failure through the size: both numbers are set to 0 first and stay 0 if the file is
// missing or does not decode. Callers that test with % must rule out 0 themselves, because 0 % 5
// is 0 and would pass for a proper grid.
void PictureSize(const std::string& file, long* width, long* height) {
    *width = *height = 0;
    if (!fs::is_regular_file(file))
        return;
    const std::string bytes = testsupport::readFile(file);
    KImage image;
    if (image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                          long(bytes.size()))) {
        *width = image.getWidth();
        *height = image.getHeight();
    }
}

namespace {

// The order matters: CheckCookStrips uses the index to pick the staff folder and to build the file
// name, and treats index 3 as the hero. The names themselves begin the grid's attributes, as in
// Male_cols.
const char* const kPersonNames[4] = {"Male", "FeMale", "Blonde", "Hero"};

// Tells a missing attribute from one that is 0, which Decimal cannot do.
bool Has(const Element& e, const std::string& attribute) {
    return e.attributes.count(attribute) != 0;
}

std::string Num(int n) {
    return std::to_string(n);
}

void CheckPictures(Problems& problems) {
    // Stoves count from 0 but their icons from 1: stove 0 needs stove_0_0_1 to stove_0_0_3,
    // stove_0_2 and icon_1.
    for (int t = 0; t < 3; ++t) {
        for (int level = 1; level <= 3; ++level)
            NeedPicture(problems, "data/stoves/stove_" + Num(t) + "_0_" + Num(level));
        NeedPicture(problems, "data/stoves/stove_" + Num(t) + "_2");
        NeedPicture(problems, "data/stoves/icon_" + Num(t + 1));
    }
    for (const char* path : {"data/stoves/icon_glow", "data/objects/tick", "data/upgrade/tab", "data/upgrade/tab_2",
                             "data/upgrade/out_of_order", "data/game_bonuses/hot", "data/game_bonuses/drop",
                             "data/dirty_service/dirty_service"})
        NeedPicture(problems, path);
    // The dish layers, stacked in the order bubble and on the counter,
    // show whole: none runs off its picture.
    for (int n = 1; n <= 3; ++n) {
        for (const char* layer : {"bottom/bottom_", "meat/foods_", "top/top_", "top_hot/top_hot_", "shdw/shdw_"}) {
            NeedPicture(problems, std::string("data/foods/") + layer + Num(n));
            // This call needs the extension that NeedPicture adds by itself. A missing file is
            // reported only once, as CheckCelEdges returns silently when there is no file.
            CheckCelEdges(problems, std::string("data/foods/") + layer + Num(n) + ".png", 1, 1);
        }
        for (int k = 1; k <= 3; ++k) {
            NeedPicture(problems, "data/foods/upgrade/foods_upg_" + Num(n) + "_" + Num(k));
            CheckCelEdges(problems, "data/foods/upgrade/foods_upg_" + Num(n) + "_" + Num(k) + ".png", 1, 1);
        }
    }
}

// The workers' strips at a device: each picture of its first Device_ grid
// holds its cels, the animation stops on one of them, and every cel shows
// the worker whole.
void CheckCookStrips(Problems& problems, const std::string& device, const Element& grid, const std::string& strip,
                     const std::string& heroStrip) {
    // Holds no entry for type 3, so the hero must take the other branch below and never index this
    // array.
    const char* folders[3] = {"staff_man_", "staff_female_", "staff_blonde_"};
    for (int type = 0; type < 4; ++type) {
        const long cols = long(Decimal(grid, std::string(kPersonNames[type]) + "_cols"));
        const long rows = long(Decimal(grid, std::string(kPersonNames[type]) + "_rows"));
        const long cycle = long(Decimal(grid, std::string(kPersonNames[type]) + "_cycle_frame"));
        // Cels count from 0, so a grid of 4 x 2 allows cycle frames 0 to 7. Skipping a bad grid
        // also keeps a zero out of the divisions below.
        if (cols < 1 || rows < 1 || cycle < 0 || cycle >= cols * rows) {
            problems.push_back(device + "/Device_1: the grid of " + kPersonNames[type] +
                               " needs a cel and a cycle frame below the cel count");
            continue;
        }
        // One hero picture, or one for each of three staff levels. With the strip stove_cook_,
        // type 1 at level 2 gives data/staff_female_2/stove_cook_1_0.png.
        std::vector<std::string> files;
        if (type == 3)
            files.push_back("data/hero/" + heroStrip + ".png");
        else
            for (int level = 1; level <= 3; ++level)
                files.push_back("data/" + std::string(folders[type]) + Num(level) + "/" + strip + Num(type) + "_0.png");
        for (const std::string& file : files) {
            long width, height;
            PictureSize(file, &width, &height);
            // The two "less than" tests catch a size of 0 from an unreadable picture, which the
            // remainders alone would let through.
            if (width < cols || height < rows || width % cols != 0 || height % rows != 0)
                problems.push_back(file + ": not a grid of " + Num(int(cols)) + " x " + Num(int(rows)) + " cels");
            else
                CheckCelEdges(problems, file, rows, cols);
        }
    }
}

// The workers' strips beside a topping station, by the stations' grid.
void CheckStationCookStrips(Problems& problems) {
    const std::string section = "Settings/InGame/FoodsUpgrades";
    for (const Element& e : elementsOf("data/properties/settings_ingame.xml"))
        if (e.name.rfind("Device_", 0) == 0 && e.section.size() >= section.size() &&
            e.section.compare(e.section.size() - section.size(), section.size(), section) == 0) {
            // Only the first Device_ element supplies the grid, and the return keeps the message
            // after the loop for the case where none was found.
            CheckCookStrips(problems, "FoodsUpgrades", e, "upgrade_cook_", "work");
            return;
        }
    problems.push_back("data/properties/settings_ingame.xml: FoodsUpgrades has no Device_ element");
}

void CheckStoveSettings(Problems& problems) {
    const std::string file = "data/properties/settings_ingame.xml";
    const std::string section = "Settings/InGame/Stoves";
    int devices = 0;
    const Element* firstDevice = nullptr;
    bool food = false;
    // Kept in a variable of its own because firstDevice points into it and is used after the loop.
    const std::vector<Element> elements = elementsOf(file);
    for (const Element& e : elements) {
        // The length is compared first because the subtraction is unsigned: for a shorter section
        // it would wrap to a huge position and compare would throw.
        if (e.section.size() < section.size() ||
            e.section.compare(e.section.size() - section.size(), section.size(), section) != 0)
            continue;
        if (e.name.rfind("InOut_", 0) == 0 && (Decimal(e, "dx") == 0 || Decimal(e, "dy") == 0))
            problems.push_back(file + ": Stoves/" + e.name + " needs non-zero dx and dy");
        // The count goes up for each Device_ element, since the increment runs whenever the name
        // matches, but only the first is remembered for the cooks' grid.
        if (e.name.rfind("Device_", 0) == 0 && ++devices == 1)
            firstDevice = &e;
        if (e.name == "Food") {
            food = true;
            const double num = Decimal(e, "Num");
            if (num < 1 || num > 3)
                problems.push_back(file + ": Stoves/Food Num must be 1 to 3");
            // All three plate points are required whatever Num says. Has is used instead of
            // Decimal so that a coordinate of 0 is accepted.
            for (int k = 1; k <= 3; ++k)
                if (!Has(e, "c_x_" + Num(k)) || !Has(e, "c_y_" + Num(k)))
                    problems.push_back(file + ": Stoves/Food lacks plate point " + Num(k));
        }
    }
    if (!food)
        problems.push_back(file + ": no Stoves/Food");
    if (devices != 3)
        problems.push_back(file + ": Stoves needs three Device_ elements, has " + Num(devices));
    // With no device at all there is no grid to check, and the count above has already reported
    // it.
    if (firstDevice)
        CheckCookStrips(problems, "Stoves", *firstDevice, "stove_cook_", "stove");
}

// Checks every Stove element whose section ends in the given path, so the same code serves the
// hero's times and the upgrades' times. A missing time reads as 0 and is reported like a zero one.
void CheckWorkTimes(Problems& problems, const std::string& file, const std::string& section) {
    bool found = false;
    for (const Element& e : elementsOf(file)) {
        if (e.name != "Stove" || e.section.size() < section.size() ||
            e.section.compare(e.section.size() - section.size(), section.size(), section) != 0)
            continue;
        found = true;
        for (const char* time : {"Time_0", "Time_1", "Time_2", "Time_3", "Time_Bonus"})
            if (Decimal(e, time) <= 0)
                problems.push_back(file + ": " + section + "/Stove " + time + " must be above 0");
    }
    if (!found)
        problems.push_back(file + ": no " + section + "/Stove");
}

void CheckStoveTypes(Problems& problems) {
    const std::string file = "data/properties/levels.xml";
    int level = 0;
    for (const Element& e : elementsOf(file)) {
        if (e.name != "DeviceTypes")
            continue;
        // Levels are numbered by the order of their DeviceTypes elements in the file, so the
        // number in a message is a position and not a value read from the settings.
        ++level;
        const auto found = e.attributes.find("stoveTypes");
        // A missing attribute becomes an empty list, which yields no items and so fails the count
        // of three.
        std::stringstream list(found == e.attributes.end() ? std::string() : found->second);
        std::string item;
        int count = 0;
        bool inRange = true;
        while (std::getline(list, item, ',')) {
            ++count;
            const long type = std::strtol(item.c_str(), nullptr, 10);
            // strtol gives 0 for empty text, which would pass as dish 0, so an empty item is
            // refused separately. Thus "0,,2" fails here, and so does "0,1,3", while "0,2" fails
            // on its count.
            inRange = inRange && !item.empty() && type >= 0 && type <= 2;
        }
        if (count != 3 || !inRange)
            problems.push_back(file + ": level " + Num(level) + " needs stoveTypes of three dishes 0 to 2");
    }
}

// The topping stations and treat counters stand whole on the screen and
// clear of the button panel in the bottom left corner, so that the player
// sees and reaches every one of them.
void CheckStationsClearOfPanel(Problems& problems) {
    const std::string file = "data/properties/settings_ingame.xml";
    const std::vector<Element> elements = elementsOf(file);
    // If several UI elements carry a wid, the last one is used.
    const Element* panel = nullptr;
    for (const Element& e : elements)
        if (e.name == "UI" && Has(e, "wid"))
            panel = &e;
    if (!panel) {
        problems.push_back(file + ": no UI panel");
        return;
    }
    const double px = Decimal(*panel, "x"), py = Decimal(*panel, "y");
    const double pw = Decimal(*panel, "wid"), ph = Decimal(*panel, "hei");
    for (const Element& e : elements) {
        const bool station = e.name.rfind("FoodsUpgrade_", 0) == 0 || e.name.rfind("SimpleFoodMaker_", 0) == 0;
        // Zone elements share the stations' name prefixes but are left out, as is any element
        // without a picture width.
        if (!station || e.name.find("Zone") != std::string::npos || !Has(e, "pic_wid"))
            continue;
        const double x = Decimal(e, "x"), y = Decimal(e, "y"), w = Decimal(e, "pic_wid"), h = Decimal(e, "pic_hei");
        // The screen is 800 x 600, and a station may touch its edge: x 700 with width 100 passes.
        if (x < 0 || y < 0 || x + w > 800 || y + h > 600)
            problems.push_back(file + ": " + e.name + " leaves the screen");
        // Two rectangles overlap only if they do so both across and down. The comparisons are
        // strict, so a station that starts exactly where the panel ends is clear: with a panel
        // from 0 to 200, a station at x 200 passes.
        if (x < px + pw && px < x + w && y < py + ph && py < y + h)
            problems.push_back(file + ": " + e.name + " lies under the button panel");
    }
}

} // namespace

// Gives 0 for a missing attribute or text with no leading number, which the checks for values
// above 0 rely on. It stands outside the unnamed namespace because the dining and interior checks
// call it too.
double Decimal(const Element& e, const std::string& attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
}

// The checks do not depend on one another: each reads its own settings and adds to the same list,
// so one failing does not stop the rest.
void checkKitchen(Problems& problems) {
    CheckPictures(problems);
    CheckStoveSettings(problems);
    CheckStationCookStrips(problems);
    CheckWorkTimes(problems, "data/properties/settings_ingame.xml", "Settings/InGame/Hero");
    CheckWorkTimes(problems, "data/properties/upgrades.xml", "Settings/Upgrades");
    CheckStoveTypes(problems);
    CheckStationsClearOfPanel(problems);
}

} // namespace contentcheck
