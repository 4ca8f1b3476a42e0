// What the upgrade windows read: their pictures, the interior window's tab
// points and header rectangle, the purchase window's layout inside its
// panel, the medium buttons' face and the staff work speeds it divides by.
#include "content/support/ContentChecks.h"

#include <string>
#include <vector>

namespace contentcheck {

namespace {

// Compares the upgrade windows' layout numbers with the real sizes of the pictures they place, so
// that a changed picture or coordinate shows up as a message. checkUpgradeWindows reads the
// in-game settings once and hands the same element list to the interior, purchase and speed
// checks, each of which appends to the shared problem list. Find returns pointers into such a
// list, so the list must stay alive and unchanged while they are used. A check that lacks its main
// element reports that and returns, since the measurements after it would have nothing to read.
const std::string kFile = "data/properties/settings_ingame.xml";
constexpr long kScreenWidth = 800, kScreenHeight = 600;
// The panel's resting drop below its base point, and the tabs' with it.
constexpr long kRestingDrop = 24, kPanelDrop = 34;
// Design buttons stand 30 above the floor and tables tabs.
constexpr long kDesignRise = 30;
// Cancel moves this far left when the cash does not cover the price.
constexpr long kCancelShift = 90;

// Matches the end of the section path, so callers can pass a full path or just the last part, as
// "Buy_window" below. The first match in list order wins, and null means there is none.
const Element* Find(const std::vector<Element>& elements, const std::string& sectionEnd, const std::string& name) {
    for (const Element& e : elements)
        if (e.name == name && e.section.ends_with(sectionEnd))
            return &e;
    return nullptr;
}

// The conversion drops the fraction towards zero, so 12.9 becomes 12 and -0.5 becomes 0, which
// then passes a test for not being negative.
long At(const Element& e, const std::string& attribute) {
    return long(Decimal(e, attribute));
}

void CheckPictures(Problems& problems) {
    for (const char* name : {"tab_floor", "tab_walls", "b_upgrade_small", "interior_info", "arrow", "buy_panel"})
        NeedPicture(problems, std::string("data/upgrade/") + name);
    for (int level = 1; level <= 4; ++level)
        NeedPicture(problems, "data/upgrade/upg_staff" + std::to_string(level));
    NeedPicture(problems, "data/map/info_bonus");
    NeedPicture(problems, "data/gfx/money_ico");
}

// Every tab, its arrow above it and its designs lie on the screen.
void CheckInteriorWindow(Problems& problems, const std::vector<Element>& elements) {
    const Element* window = Find(elements, "Settings/InGame/Interier", "UpgradeWindow");
    const Element* header = Find(elements, "Settings/InGame/Interier", "Upgrade");
    if (!window || !header) {
        problems.push_back(kFile + ": Interier needs UpgradeWindow and Upgrade");
        return;
    }
    // The floor tab's picture stands for the size of all three tabs in the tests below.
    long tabWidth, tabHeight, panelWidth, panelHeight;
    PictureSize("data/upgrade/tab_floor.png", &tabWidth, &tabHeight);
    PictureSize("data/map/info_bonus.png", &panelWidth, &panelHeight);
    for (int k = 1; k <= 3; ++k) {
        const long x = At(*window, "upg_" + std::to_string(k) + "_x");
        const long y = At(*window, "upg_" + std::to_string(k) + "_y");
        // The highest thing drawn differs by tab. For tabs 1 and 3 it is the design buttons, at y
        // + 24 - 30 = y - 6, so their y must be at least 6; for tab 2 the tab's own y is the top,
        // and 0 is enough.
        const long designsTop = k == 2 ? y : y + kRestingDrop - kDesignRise;
        if (x < 0 || x + tabWidth > kScreenWidth || designsTop < 0 || y + kRestingDrop + tabHeight > kScreenHeight)
            problems.push_back(kFile + ": UpgradeWindow tab " + std::to_string(k) + " leaves the screen");
    }
    const long px = At(*window, "window_x"), py = At(*window, "window_y");
    // The panel is tested at its dropped position: with window_y at 100 its top lies at 134, and
    // its picture may be at most 466 high to end within 600.
    if (px < 0 || px + panelWidth > kScreenWidth || py + kPanelDrop + panelHeight > kScreenHeight)
        problems.push_back(kFile + ": UpgradeWindow panel leaves the screen");
    const long tx = At(*header, "text_pic_x"), tw = At(*header, "text_pic_wid"), th = At(*header, "text_pic_hei");
    // The rectangle is counted from the panel's left edge, so its right end is compared with the
    // panel's width and not with the screen's.
    if (tw <= 0 || th <= 0 || tx < 0 || tx + tw > panelWidth)
        problems.push_back(kFile + ": Interier Upgrade text rectangle must lie inside the panel");
}

// The layout is counted from the window's point; the buttons, the name and
// the lines stay inside the panel in both rows, Cancel also when moved.
void CheckBuyWindow(Problems& problems, const std::vector<Element>& elements) {
    const Element* window = Find(elements, "Settings/InGame/Upgrade", "Buy_window");
    const Element* face = nullptr;
    // Kept in a named variable because face points into it and is read until the sizes are taken
    // below.
    const std::vector<Element> layout = elementsOf("data/properties/settings.xml");
    for (const Element& e : layout)
        if (e.section == "Settings/Buttons" && e.name == "Medium_1")
            face = &e;
    if (!window || !face) {
        problems.push_back("Buy_window (settings_ingame.xml) and Buttons/Medium_1 (settings.xml) are needed");
        return;
    }
    long panelWidth, panelHeight;
    PictureSize("data/upgrade/buy_panel.png", &panelWidth, &panelHeight);
    const long bw = At(*face, "pic_wid"), bh = At(*face, "pic_hei");
    if (bw <= 0 || bh <= 0)
        problems.push_back("data/properties/settings.xml: Buttons/Medium_1 has no size");
    const long x = At(*window, "x"), y = At(*window, "y");
    if (x < 0 || x + panelWidth > kScreenWidth || y + kPanelDrop + panelHeight > kScreenHeight)
        problems.push_back(kFile + ": Buy_window panel leaves the screen");
    const long okX = At(*window, "ok_x"), cancelX = At(*window, "cancel_x");
    // The third position is Cancel after its shift. With cancel_x at 80 it would land at -10 and
    // be reported, so cancel_x must be at least 90. The buttons share ok_y as their height in the
    // panel.
    for (const long bx : {okX, cancelX, cancelX - kCancelShift})
        if (bx < 0 || bx + bw > panelWidth || At(*window, "ok_y") + bh > panelHeight)
            problems.push_back(kFile + ": Buy_window buttons must lie inside the panel");

    // Pairs an element's name with the attribute names of its points, so one loop can test
    // elements that have different numbers of points. The first number in an attribute name is the
    // row; Text_Effects has two lines in its second row.
    struct Points {
        const char* element;
        std::vector<std::pair<const char*, const char*>> xy;
    };
    const Points points[] = {
        {"Money_ico", {{"x_1", "y_1"}, {"x_2", "y_2"}}},
        {"Upg_cost", {{"x_1", "y_1"}, {"x_2", "y_2"}}},
        {"Text_Effects", {{"x_1", "y_1"}, {"x_2_1", "y_2_1"}, {"x_2_2", "y_2_2"}}},
    };
    for (const Points& p : points) {
        const Element* e = Find(elements, "Buy_window", p.element);
        if (!e) {
            problems.push_back(kFile + ": Buy_window has no " + p.element);
            continue;
        }
        // Presence is tested before the values, so At is only asked for attributes that exist.
        // Points exactly on the panel's edge are accepted, and the message names the x attribute
        // even when y is at fault.
        for (const auto& [ax, ay] : p.xy)
            if (!e->attributes.count(ax) || !e->attributes.count(ay) || At(*e, ax) < 0 || At(*e, ax) > panelWidth ||
                At(*e, ay) < 0 || At(*e, ay) > panelHeight)
                problems.push_back(kFile + ": Buy_window " + p.element + " " + ax + " lies outside the panel");
    }
    const Element* rect = Find(elements, "Buy_window", "Text_Rect");
    if (!rect) {
        problems.push_back(kFile + ": Buy_window has no Text_Rect");
        return;
    }
    for (const char* row : {"1", "2"}) {
        const std::string n(row);
        if (At(*rect, "wid_" + n) <= 0 || At(*rect, "hei_" + n) <= 0 ||
            At(*rect, "x_" + n) + At(*rect, "wid_" + n) > panelWidth)
            problems.push_back(kFile + ": Buy_window Text_Rect row " + n + " must lie inside the panel");
    }
}

// The staff effect divides by the base speed.
void CheckSpeeds(Problems& problems, const std::vector<Element>& elements) {
    // Counting the elements keeps the check from passing when the settings hold no speeds at all.
    // Speed elements without speed_0 are passed over and not counted.
    int speeds = 0;
    for (const Element& e : elements) {
        if (e.name != "Speed" || !e.attributes.count("speed_0"))
            continue;
        ++speeds;
        if (Decimal(e, "speed_0") <= 0)
            problems.push_back(kFile + ": " + e.section + " Speed speed_0 must be above 0");
    }
    if (speeds == 0)
        problems.push_back(kFile + ": no staff Speed element");
}

} // namespace

void checkUpgradeWindows(Problems& problems) {
    // Runs before the settings are read, so missing pictures are reported even when the early
    // return below is taken.
    CheckPictures(problems);
    const std::vector<Element> elements = elementsOf(kFile);
    if (elements.empty()) {
        problems.push_back(kFile + ": missing or unreadable");
        return;
    }
    CheckInteriorWindow(problems, elements);
    CheckBuyWindow(problems, elements);
    CheckSpeeds(problems, elements);
}

} // namespace contentcheck
