// What the dining room reads: its pictures for every stage and design, the
// lying coin's grid, and the settings of tables, chairs, tips,
// the stages' door and decoration points and every customer type's places
// at the four tables.
#include "content/support/ContentChecks.h"

#include <string>
#include <vector>

namespace contentcheck {

namespace {

const std::string kFile = "data/properties/settings_ingame.xml";

// Looks only at whether the attributes are there, not at their values, so a coordinate of 0 counts
// as given.
bool HasAll(const Element& e, std::initializer_list<const char*> attributes) {
    for (const char* a : attributes)
        if (!e.attributes.count(a))
            return false;
    return true;
}

void CheckPictures(Problems& problems) {
    for (const char* path : {"data/table/food", "data/table/food_end", "data/table/food_end_glow"})
        NeedPicture(problems, path);
    // The plate in front of an eating customer shows its burger whole.
    for (const char* path : {"data/table/food.png", "data/table/food_end.png"})
        CheckCelEdges(problems, path, 1, 1);
    long width, height;
    // PictureSize writes both numbers even when the file is missing, so they need no starting
    // value. A sheet of 250 x 100 passes as five columns and two rows of 50 x 50.
    PictureSize("data/game_bonuses/money.png", &width, &height);
    if (width == 0 || width % 5 != 0 || height % 2 != 0)
        problems.push_back("data/game_bonuses/money.png: missing or not a grid of 5 x 2 cels");
    for (int stage = 1; stage <= 8; ++stage) {
        const std::string folder = "data/stage_" + std::to_string(stage) + "/";
        // Each design needs one table and two chair pictures; with the two decor pictures that
        // makes eleven for a stage.
        for (int design = 1; design <= 3; ++design) {
            NeedPicture(problems, folder + "table_" + std::to_string(design) + "_0");
            NeedPicture(problems, folder + "chair_" + std::to_string(design) + "_1");
            NeedPicture(problems, folder + "chair_" + std::to_string(design) + "_3");
        }
        NeedPicture(problems, folder + "decor1");
        NeedPicture(problems, folder + "decor2");
    }
}

// Four tables before their four zones (a zone's name holds "Table_" too),
// four chairs and a tip that waits before blinking (the blink's own
// timing is checked with the level scene).
void CheckFurniture(Problems& problems, const std::vector<Element>& elements) {
    int tables = 0, zones = 0, chairs = 0;
    bool tableAfterZone = false, miniBonus = false;
    for (const Element& e : elements) {
        // Only the end of the section path is compared, so the elements above Settings may have
        // any name.
        if (e.section.ends_with("Settings/InGame/Tables")) {
            // The zones must be tested first: Table_Zone_1 also begins with Table_ and would
            // otherwise count as a table.
            if (e.name.rfind("Table_Zone_", 0) == 0) {
                ++zones;
            } else if (e.name.rfind("Table_", 0) == 0) {
                ++tables;
                // Once set, this stays set. The order Table_1, Table_Zone_1, Table_2 sets it at
                // Table_2, and the check then fails even if both counts come to four.
                tableAfterZone = tableAfterZone || zones > 0;
            }
            if (e.name == "MiniBonus") {
                miniBonus = true;
                // Decimal gives 0 for a missing attribute, so this reports absent values as well
                // as zero ones.
                if (Decimal(e, "delay") <= 0 || Decimal(e, "anim_delay") <= 0 || Decimal(e, "twink_num") <= 0)
                    problems.push_back(kFile + ": Tables/MiniBonus delay, anim_delay and twink_num must be above 0");
            }
        }
        // A chair that lacks an attribute is not counted, so it shows up as a count below four
        // rather than under its own name.
        if (e.section.ends_with("Settings/InGame/Chairs") && e.name.rfind("Chair_", 0) == 0 &&
            HasAll(e, {"x1", "y1", "x2", "y2", "pic_wid", "pic_hei"}))
            ++chairs;
    }
    if (tables != 4 || zones != 4 || tableAfterZone)
        problems.push_back(kFile + ": Tables needs four Table_ elements before four Table_Zone_ elements");
    if (chairs != 4)
        problems.push_back(kFile + ": Chairs needs four complete Chair_ elements, has " + std::to_string(chairs));
    if (!miniBonus)
        problems.push_back(kFile + ": no Tables/MiniBonus");
}

void CheckStages(Problems& problems, const std::vector<Element>& elements) {
    int stages = 0;
    for (const Element& e : elements)
        if (e.section.ends_with("Settings/Stages") && e.name.rfind("Stage_", 0) == 0) {
            // Counted before its points are looked at, so an incomplete stage is reported by name
            // without also upsetting the count of eight.
            ++stages;
            if (!HasAll(e, {"Door_x_1", "Door_y_1", "Door_x_2", "Door_y_2", "Decor_x_1", "Decor_y_1", "Decor_x_2",
                            "Decor_y_2"}))
                problems.push_back(kFile + ": Stages/" + e.name + " needs its door and decoration points");
        }
    if (stages != 8)
        problems.push_back(kFile + ": Stages needs eight Stage_ elements, has " + std::to_string(stages));
}

// Every customer type may sit on both sides of all four tables.
void CheckTypePlaces(Problems& problems, const std::vector<Element>& elements) {
    std::string type;
    int tables = 0;
    bool chair = false;
    // Judges the type whose elements have just been read, through references to the three
    // variables above. The empty name before the first type is passed over.
    auto finish = [&] {
        if (!type.empty() && (tables != 4 || !chair))
            problems.push_back(kFile + ": " + type + " needs Table_1-4 with both sides' points and a Chair");
    };
    for (const Element& e : elements) {
        // The 8 is the length of "Clients/", so at + 8 is where the type's own name starts. A
        // further slash after that point means an element nested deeper inside the type, which is
        // skipped.
        const size_t at = e.section.rfind("Clients/Type_");
        if (at == std::string::npos || e.section.find('/', at + 8) != std::string::npos)
            continue;
        const std::string here = e.section.substr(at + 8);
        // A change of name closes one type and starts the next. This relies on the elements of a
        // type standing together in the list; a type split in two would be judged twice, each time
        // on part of its tables.
        if (here != type) {
            finish();
            type = here;
            tables = 0;
            chair = false;
        }
        if (e.name.rfind("Table_", 0) == 0 &&
            HasAll(e, {"hand_1_x", "hand_1_y", "foot_1_x", "foot_1_y", "hand_3_x", "hand_3_y", "foot_3_x", "foot_3_y"}))
            ++tables;
        chair = chair || (e.name == "Chair" && HasAll(e, {"x_1", "y_1", "x_3", "y_3"}));
    }
    // No change of name follows the last type, so it has to be judged here.
    finish();
    if (type.empty())
        problems.push_back(kFile + ": no customer types");
}

} // namespace

void checkDining(Problems& problems) {
    CheckPictures(problems);
    const std::vector<Element> elements = elementsOf(kFile);
    // Stops here because the checks below would each report their elements as lacking, burying the
    // one real cause. The pictures need no settings and have been checked already.
    if (elements.empty()) {
        problems.push_back(kFile + ": missing or unreadable");
        return;
    }
    CheckFurniture(problems, elements);
    CheckStages(problems, elements);
    CheckTypePlaces(problems, elements);
}

} // namespace contentcheck
