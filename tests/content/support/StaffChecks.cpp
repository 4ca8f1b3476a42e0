// The workers' and the heroine's pictures against what the game reads of
// them from the settings: grids, picture rectangles, hand points, speeds.
#include "content/support/ContentChecks.h"

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

const std::string kSettings = "data/properties/settings_ingame.xml";
// The position is the person's type number throughout: it indexes the picture folders, matches the
// type in kFixed, and 3 marks the heroine, who has her own picture names and folder.
const char* const kSections[4] = {"Male", "Female", "Blonde", "Hero"};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Zero rows or columns stand for "no grid found", which CheckSection reports.
struct Grid {
    long rows = 0, cols = 0;
};

// One person section: its elements by name.
using Section = std::map<std::string, const Element*>;

// Accepts null for an element that the settings lack and answers with the empty grid, so callers
// need not test first.
Grid GridOf(const Element* e, const std::string& rows = "row", const std::string& cols = "col") {
    return e ? Grid{long(Decimal(*e, rows)), long(Decimal(*e, cols))} : Grid{};
}

// The grid a picture is drawn with: the fixed ones, else the settings'.
struct Fixed {
    // The type is a position in kSections. The level is 1 to 3 for the workers; the heroine's
    // entries carry 0, which SlotGrid does not compare.
    int type, level;
    // The worker's picture name for types 0 to 2, the heroine's for type 3.
    const char* name;
    Grid grid;
};
// These win over the settings: {0, 1, "f_in_t", {3, 5}} gives the level 1 Male picture f_in_t 3
// rows and 5 columns whatever InOut_foodupgade says.
const Fixed kFixed[] = {
    {0, 1, "f_in_t", {3, 5}}, {1, 1, "f_in_t", {4, 6}}, {0, 1, "s_out_t", {3, 6}}, {1, 2, "f_in_t", {4, 6}},
    {2, 2, "f_in_t", {2, 5}}, {0, 2, "f_in_b", {2, 7}}, {0, 2, "s_in_t", {4, 5}},  {0, 2, "s_out_t", {6, 5}},
    {3, 0, "walk_r", {4, 4}}, {3, 0, "walk_single_b_out", {4, 4}},
};

// A picture and the settings element whose grid it takes.
struct Slot {
    const char* staffName;
    const char* heroName;
    const char* element;
    // Null means the element has one plain row and col for all levels.
    const char* inOut; // "in" or "out" for the device pictures
};
// Several pictures may share an element: st_in_r and st_in_l both take the "in" grid of
// InOut_stove, so a change there affects both.
const Slot kSlots[] = {
    {"b_stand", "stand", "Stand", nullptr},
    {"t_distr", "t_distr", "Stand_B", nullptr},
    {"f_distr", "f_distr", "Stand_F", nullptr},
    {"b_walk", "walk_b", "Walk_S", nullptr},
    {"t_walk", "walk_t", "Walk_N", nullptr},
    {"r_walk", "walk_r", "Walk_E", nullptr},
    {"t_walk_tray", "walk_food_r", "Work_N", nullptr},
    {"r_walk_tray", "walk_food_t", "Work_E", nullptr},
    {"greet", "greet", "Greet", nullptr},
    {"win", "joy", "JoyWin", nullptr},
    {"st_in_r", "walk_stove_in_r", "InOut_stove", "in"},
    {"st_in_l", "walk_stove_in_l", "InOut_stove", "in"},
    {"st_out_r", "walk_stove_out_r", "InOut_stove", "out"},
    {"st_out_l", "walk_stove_out_l", "InOut_stove", "out"},
    {"f_in_t", "walk_upg_t_in", "InOut_foodupgade", "in"},
    {"f_in_b", "walk_upg_b_in", "InOut_foodupgade", "in"},
    {"f_out_t", "walk_upg_t_out", "InOut_foodupgade", "out"},
    {"f_out_b", "walk_upg_b_out", "InOut_foodupgade", "out"},
    {"s_in_t", "walk_single_t_in", "InOut_simplefood", "in"},
    {"s_in_b", "walk_single_b_in", "InOut_simplefood", "in"},
    {"s_out_t", "walk_single_t_out", "InOut_simplefood", "out"},
    {"s_out_b", "walk_single_b_out", "InOut_simplefood", "out"},
    {"up_in_r", "up_in_r", "InOut_articles", "in"},
    {"up_in_l", "up_in_l", "InOut_articles", "in"},
    {"up_out_r", "up_out_r", "InOut_articles", "out"},
    {"up_out_l", "up_out_l", "InOut_articles", "out"},
    {"down_in_r", "down_in_r", "InOut_client_articles", "in"},
    {"down_in_l", "down_in_l", "InOut_client_articles", "in"},
    {"down_out_r", "down_out_r", "InOut_client_articles", "out"},
    {"down_out_l", "down_out_l", "InOut_client_articles", "out"},
};

// Looks in the fixed grids first and only then in the settings. For type 1, level 2 and st_out_r
// nothing is fixed, so the grid comes from out_row_2 and out_col_2 of InOut_stove.
Grid SlotGrid(const Section& section, const Slot& slot, int type, int level) {
    const std::string name = type == 3 ? slot.heroName : slot.staffName;
    for (const Fixed& f : kFixed)
        if (f.type == type && (type == 3 || f.level == level) && name == f.name)
            return f.grid;
    // Uses find because the section is const; an absent element becomes an empty grid rather than
    // a problem reported here.
    const auto found = section.find(slot.element);
    const Element* e = found == section.end() ? nullptr : found->second;
    if (!slot.inOut)
        return GridOf(e);
    // The heroine's set was drawn to the first level's grids, her stove
    // walk-in from the left to the third's.
    const int variant = type == 3 ? (name == "walk_stove_in_l" ? 3 : 1) : level;
    // For the heroine's walk_stove_in_l this makes in_row_3 and in_col_3; her other device
    // pictures end in 1.
    const std::string n = std::to_string(variant);
    return GridOf(e, std::string(slot.inOut) + "_row_" + n, std::string(slot.inOut) + "_col_" + n);
}

// Checks one person's settings first, then each picture in each level's folder against them.
// Without a Stand element it stops early, since the figure's rectangle is the measure for both the
// hand points and the cels.
void CheckSection(Problems& problems, const Section& section, int type) {
    const std::string where = kSettings + ": Personnel/" + kSections[type];
    // Reports an absent element once and returns null, so that callers can simply skip it.
    const auto element = [&](const char* name) -> const Element* {
        const auto found = section.find(name);
        if (found == section.end())
            problems.push_back(where + " lacks " + name);
        return found == section.end() ? nullptr : found->second;
    };
    const Element* stand = element("Stand");
    if (!stand)
        return;
    const long wid = long(Decimal(*stand, "pic_wid")), hei = long(Decimal(*stand, "pic_hei"));
    // Only reported, not a reason to stop: the pictures' grids can still be checked.
    if (wid <= 0 || hei <= 0)
        problems.push_back(where + "/Stand needs a picture rectangle");
    // Each hand has two points, x, y and sfood_x, sfood_y. Both must fall within the Stand
    // rectangle, its edges included: with a width of 100, an x of 100 passes and 101 does not.
    for (const char* hand : {"Hand_food_S", "Hand_food_N", "Hand_food_E", "Hand_food_W"})
        if (const Element* e = element(hand))
            for (const auto& [x, y] : {std::pair{"x", "y"}, std::pair{"sfood_x", "sfood_y"}})
                if (Decimal(*e, x) < 0 || Decimal(*e, x) > wid || Decimal(*e, y) < 0 || Decimal(*e, y) > hei)
                    problems.push_back(where + "/" + hand + " " + x + ", " + y + " lies outside the figure");

    // The heroine has a single folder of pictures, the workers one for each of three levels.
    const int levels = type == 3 ? 1 : 3;
    // Three names for four types: the index is used only when the type is not 3. Type 1 at level 2
    // reads data/staff_female_2/.
    const char* folders[3] = {"staff_man_", "staff_female_", "staff_blonde_"};
    for (int level = 1; level <= levels; ++level) {
        const std::string folder =
            type == 3 ? "data/hero/" : "data/" + std::string(folders[type]) + std::to_string(level) + "/";
        for (const Slot& slot : kSlots) {
            const Grid grid = SlotGrid(section, slot, type, level);
            const std::string file = folder + (type == 3 ? slot.heroName : slot.staffName) + ".png";
            // Must come before the size test, where a zero row or column count would be a division
            // by zero.
            if (grid.rows < 1 || grid.cols < 1) {
                problems.push_back(where + ": the grid of " + file + " needs at least one cel");
                continue;
            }
            long width, height;
            PictureSize(file, &width, &height);
            // Every cel must be a whole number of pixels: 5 columns fit a width of 640 (128 each)
            // but not 642. The "smaller than" tests also catch a size of zero, which would divide
            // evenly.
            if (width < grid.cols || height < grid.rows || width % grid.cols || height % grid.rows) {
                problems.push_back(file + ": not a grid of " + std::to_string(grid.rows) + " x " +
                                   std::to_string(grid.cols) + " cels");
                continue;
            }
            // The figure's rectangle must lie within a cel of its pictures.
            if (width / grid.cols < wid || height / grid.rows < hei)
                problems.push_back(file + ": a cel is smaller than the Stand rectangle");
            // Reached only when the picture divides into its grid, so the cel borders are
            // meaningful here.
            CheckCelEdges(problems, file, grid.rows, grid.cols);
        }
        // The scooping at a treat counter: one row of 8.
        CheckCelEdges(problems, folder + "ice_1.png", 1, 8);
        // Only its presence is checked, not its size or grid.
        if (!fs::is_regular_file(folder + "b_stand_glow.png"))
            problems.push_back(folder + "b_stand_glow.png: missing");
    }
}

// Matches on the end of the section path, so Speed elements in other sections are ignored.
void CheckSpeeds(Problems& problems) {
    int found = 0;
    for (const Element& e : elementsOf(kSettings)) {
        if (e.name != "Speed" || !(EndsWith(e.section, "InGame/Personnel") || EndsWith(e.section, "InGame/Hero")))
            continue;
        ++found;
        for (const char* speed : {"speed_0", "speed_1", "speed_2", "speed_3", "speed_bonus"})
            if (Decimal(e, speed) <= 0)
                problems.push_back(kSettings + ": " + e.section + "/Speed " + speed + " must be above 0");
    }
    // A lacking element leaves the count at 1 and a repeated one raises it to 3; both are
    // reported.
    if (found != 2)
        problems.push_back(kSettings + ": Personnel and Hero each need a Speed");
}

} // namespace

// Groups the settings by person, checks that the persons come in the expected order, then checks
// each of them, and last the values that belong to no single person.
void checkStaff(Problems& problems) {
    // The person sections, in the order the staff index them.
    std::vector<std::string> order;
    std::map<std::string, Section> sections;
    // The sections store pointers into this vector, so it must stay alive and unchanged until the
    // last CheckSection has returned.
    const std::vector<Element> elements = elementsOf(kSettings);
    for (const Element& e : elements)
        for (const char* name : kSections)
            if (EndsWith(e.section, std::string("Personnel/") + name)) {
                // Must be asked before the assignment below, because operator[] creates the entry
                // and the name would never enter the order.
                if (sections.find(name) == sections.end())
                    order.push_back(name);
                // A second element of the same name in a section replaces the first, so the last
                // one is checked.
                sections[name][e.name] = &e;
            }
    // Comparing whole lists catches an absent section as well as a swapped one.
    if (order != std::vector<std::string>(std::begin(kSections), std::end(kSections)))
        problems.push_back(kSettings + ": the person sections must be Male, Female, Blonde, Hero in that order");
    // For an absent section operator[] supplies an empty one, which CheckSection reports as
    // lacking Stand.
    for (int type = 0; type < 4; ++type)
        CheckSection(problems, sections[kSections[type]], type);
    CheckSpeeds(problems);

    // Starts false, so an absent Costs element is reported just like a cost of zero.
    bool costs = false;
    for (const Element& e : elementsOf(kSettings))
        if (e.name == "Costs" && EndsWith(e.section, "InGame/Staffs"))
            costs = Decimal(e, "staff_1") > 0;
    if (!costs)
        problems.push_back(kSettings + ": Staffs/Costs needs staff_1 above 0");

    for (const Element& e : elementsOf("data/properties/levels.xml"))
        if (e.name == "StartPersonnel") {
            // Only the text before the first comma counts: "01,03" gives "01". Without a comma,
            // find returns npos and substr takes the whole value, so "01" passes and "1" does not.
            const auto value = e.attributes.find("value");
            // The heroine comes first, at stove 1; the level may add helpers after her.
            if (value == e.attributes.end() || value->second.substr(0, value->second.find(',')) != "01")
                problems.push_back("data/properties/levels.xml: level 1 starts the heroine at stove 1 (\"01\" first)");
            // Only the first StartPersonnel in the file is judged; later levels may start
            // differently.
            break;
        }
    // These two belong to no person's folder, so the slot checks above do not reach them.
    for (const char* path : {"data/chars/shadow.png", "data/staffs/coffee_icon.png"}) {
        long width, height;
        PictureSize(path, &width, &height);
        if (width < 1 || height < 1)
            problems.push_back(std::string(path) + ": missing or broken");
    }
}

} // namespace contentcheck
