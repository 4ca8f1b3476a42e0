// The level goals' content: goal pictures, the survival and relax goal
// files, the board, dialog and statistics layouts with rows for the most
// goals a level lists (and one more, which relax reads), and the goal
// strings of the story levels.
#include "content/support/ContentChecks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

const char* const kTaskPictures[] = {
    "data/tasks/money",       "data/tasks/clients",        "data/tasks/personnels",     "data/tasks/smiles",
    "data/tasks/sell_food",   "data/tasks/resource",       "data/tasks/task_check",     "data/tasks/sm_task_check",
    "data/images/menu_taskslist", "data/game_tutorial/glow_task", "data/ingame/task_ui", "data/ingame/task_ui_2",
    "data/ingame/ui_surv_relax",  "data/ui/smile",              "data/ui/smile_bg",
};

// A missing attribute and one that does not begin with a number both give 0, which lets callers
// test "present and positive" with a single comparison. Parsing stops at the first character that
// is not a digit, so "12x" reads as 12.
long Number(const Element& e, const char* attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? 0 : std::strtol(found->second.c_str(), nullptr, 10);
}

std::string Text(const Element& e, const char* attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? std::string() : found->second;
}

// The length test comes first because the iterators below would otherwise run past the end of a
// short string. The cast to unsigned char is needed since isdigit is undefined for negative char
// values.
bool Digits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count)
        return false;
    return std::all_of(s.begin() + long(from), s.begin() + long(from + count),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Looks only at elements directly in the section named by root. The two messages after the loop
// catch a file that yields no elements, which would otherwise pass because the loop never runs.
void CheckGoalFile(Problems& problems, const std::string& file, const std::string& root) {
    int tasks = 0;
    bool start = false;
    for (const Element& e : elementsOf(file)) {
        if (e.section != root)
            continue;
        if (e.name.find("Task_") != std::string::npos) {
            ++tasks;
            if (Number(e, "Money") <= 0 || Number(e, "Time") <= 0)
                problems.push_back(file + ": " + e.name + " needs Money > 0 and Time > 0");
        } else if (e.name == "Start_Personnels") {
            // Assigned rather than accumulated, so with several Start_Personnels elements the last
            // one decides.
            start = e.attributes.count("FoodUpg") && e.attributes.count("Stove") && e.attributes.count("Single");
        }
    }
    if (tasks == 0)
        problems.push_back(file + ": no Task_ element under " + root);
    if (!start)
        problems.push_back(file + ": no Start_Personnels with FoodUpg, Stove and Single");
}

// The goal board draws a goal's dish from the number its code starts with,
// layer by layer: each layer's picture must be there, or the goal shows no
// dish.
void CheckGoalDishPictures(Problems& problems, const std::string& level, const std::string& code) {
    const std::string number = code.substr(0, 2);
    // Picture names carry no leading zero: a code starting "01" gives bottom_1, foods_1 and top_1,
    // while one starting "53" keeps both digits and gives bottom_53.
    const std::string n = number[0] == '0' ? number.substr(1) : number;
    for (const std::string& layer : {"data/foods/bottom/bottom_" + n, "data/foods/meat/foods_" + n,
                                     "data/foods/top/top_" + n})
        if (!fs::is_regular_file(layer + ".png"))
            problems.push_back(level + ": the goal's dish \"" + code + "\" is drawn from " + layer +
                               ".png, which is missing");
}

// Cook groups: a code of five digits whose dish (a '5' matches any) is one
// of the three, a two-digit count, a separator; at most seven groups, the
// first not starting with 0 (such a string sets no goal). Sell tokens: a
// dish code and a two-digit count at characters 9-10.
int CheckQuest(Problems& problems, const std::string& level, const Element& quest) {
    int listed = 0;
    for (const char* key : {"moneyQuest", "smilesQuest", "clientsQuest", "staffQuest"})
        listed += Number(quest, key) > 0 ? 1 : 0;
    const std::string cook = Text(quest, "cookFoodQuest");
    if (!cook.empty() && cook[0] != '0') {
        // A group is seven digits plus a separator, and the last group has no separator, hence the
        // added 1. A string of 7 characters gives 8 / 8 = 1 group and one of 15 gives 16 / 8 = 2.
        // A length of 10 gives 11 / 8 = 1 with remainder 3 and is reported, though its one full
        // group is still examined below.
        const size_t groups = (cook.size() + 1) / 8;
        if (groups == 0 || groups > 7 || (cook.size() + 1) % 8 != 0)
            problems.push_back(level + ": cookFoodQuest \"" + cook + "\" is not one to seven groups of eight");
        for (size_t k = 0; k < groups; ++k) {
            // Since groups is rounded down, k * 8 + 7 never exceeds the string's length, so substr
            // cannot throw and the group has the seven characters that the index tests below rely
            // on.
            const std::string group = cook.substr(k * 8, 7);
            const bool dish = (group[0] == '0' || group[0] == '5') && (group[1] == '5' || (group[1] >= '1' && group[1] <= '3'));
            if (!Digits(group, 0, 7) || !dish)
                problems.push_back(level + ": cook group \"" + group + "\" names no dish of the three with a count");
            else
                CheckGoalDishPictures(problems, level, group);
        }
        // Malformed groups count too, so the row requirement follows the length of the string and
        // not how many groups passed.
        listed += int(groups);
    }
    const std::string sell = Text(quest, "soldFoodQuest");
    if (sell.size() > 1) {
        size_t start = 0;
        while (start <= sell.size()) {
            // When no comma is left, find returns npos and min turns it into the string's length.
            // The token then runs to the end, and start becomes size + 1, which ends the loop. A
            // trailing comma leaves start equal to size, so one more, empty token is read and
            // reported.
            const size_t comma = std::min(sell.find(',', start), sell.size());
            const std::string token = sell.substr(start, comma - start);
            start = comma + 1;
            // The length test guards the fixed indexes used below; a token shorter than ten
            // characters goes straight to the message. Characters 8 and 9, counted from 0, hold
            // the count in both token forms.
            bool ok = token.size() >= 10 && Digits(token, 8, 2);
            if (ok && token[0] == 's')
                ok = token[5] == 's' && token[6] >= '1' && token[6] <= '8' && token[7] >= '1' && token[7] <= '3';
            else if (ok)
                ok = Digits(token, 0, 7) && token[0] == '0' && token[1] >= '1' && token[1] <= '3';
            if (!ok)
                problems.push_back(level + ": sell token \"" + token + "\" names no dish or single food with a count");
            else if (token[0] != 's')
                CheckGoalDishPictures(problems, level, token);
            ++listed;
        }
    }
    return listed;
}

size_t Rows(const std::vector<Element>& elements, const std::string& section) {
    return size_t(std::count_if(elements.begin(), elements.end(), [&](const Element& e) {
        return e.section == section && e.name.rfind("Task_", 0) == 0;
    }));
}

} // namespace

void checkTasks(Problems& problems) {
    for (const char* picture : kTaskPictures)
        if (!fs::is_regular_file(std::string(picture) + ".png"))
            problems.push_back(std::string(picture) + ".png is missing");
    CheckGoalFile(problems, "data/properties/levels_survival.xml", "Levels_survival");
    CheckGoalFile(problems, "data/properties/levels_relax.xml", "Levels_relax");

    int most = 1; // the relax money goal
    for (const Element& e : elementsOf("data/properties/levels.xml"))
        if (e.name == "Quest")
            most = std::max(most, CheckQuest(problems, e.section, e));

    const std::string file = "data/properties/settings_ingame.xml";
    const std::vector<Element> elements = elementsOf(file);
    // Each layout must have one row more than the longest goal list: if the fullest level lists 4
    // goals, 5 rows are required in each of the three sections.
    for (const char* section : {"Settings/InGame/UI/Task_ui", "Settings/InGame/Tasks/Task_dialog",
                                "Settings/InGame/Tasks/Statistic"})
        if (Rows(elements, section) < size_t(most + 1))
            problems.push_back(file + ": " + section + " needs " + std::to_string(most + 1) + " task rows");
    bool particle = false, probability = false, stars = false;
    for (const Element& e : elements) {
        // Three points need an x and a y each, hence six attributes. Once one element qualifies
        // the flag stays set, unlike the two flags below, which take the last matching element.
        particle = particle || (e.name == "LastTaskParticle" && e.attributes.size() >= 6);
        if (e.name == "Random_OrderGetFromTask_Probability")
            probability = Number(e, "value") >= 0 && Number(e, "value") <= 100;
        if (e.name == "Stars" && e.section == "Settings/InGame/Attract")
            stars = e.attributes.count("x5") && e.attributes.count("y5");
    }
    if (!particle)
        problems.push_back(file + ": no LastTaskParticle with its three points");
    if (!probability)
        problems.push_back(file + ": Random_OrderGetFromTask_Probability needs a value of 0 to 100");
    if (!stars)
        problems.push_back(file + ": Attract/Stars needs five points");
}

} // namespace contentcheck
