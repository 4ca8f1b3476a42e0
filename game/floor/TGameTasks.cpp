// The level's goals: what each mode asks, the recipe codes that cook and
// sell goals count by, and the scene's side of the goal list.
#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "framework/xml/XMLParser.h"
#include "game/customers/TBonuses_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/FloorText.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"

#include <algorithm>
#include <cstdio>

using namespace Quill;

namespace {

// Builds a level's goals and counts the player's progress toward them. InitLevelGoals sets the
// times and starting money for the mode and adds the one survival or relax goal, while
// BuildStoryGoals adds a story level's goals from its quest fields. AddTask receives a goal as
// pointers to a current value and a target, so progress is made by changing the shared number.
// GetFoodCode turns a dish into a short code, which the counting methods compare with the codes
// BuildStoryGoals stored in cookedCounters and soldCounters. The remaining methods answer
// questions about goal texts, goal dishes and the level's tutorial.
std::string Narrow(const std::wstring& text) {
    std::string out;
    // Each wide character gives exactly one output character, so text outside ASCII keeps its
    // length but turns into question marks. GetTaskText returns the wide text unchanged.
    for (wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// A two-digit count at pos; -1 when the characters are no digits.
int TwoDigits(const std::string& text, size_t pos) {
    // Text that ends before the second digit also gives -1. The cast to unsigned char is needed
    // because isdigit is undefined for negative character values.
    if (pos + 1 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])) ||
        !std::isdigit(static_cast<unsigned char>(text[pos + 1])))
        return -1;
    return (text[pos] - '0') * 10 + (text[pos + 1] - '0');
}

// Goal code against item code at the positions [0, count): equal or '5'.
bool CodeMatches(const std::string& goal, const std::string& code, size_t count) {
    if (goal.size() < count || code.size() < count)
        return false;
    // The '5' is a wildcard only on the goal's side and at any position, the type digits included:
    // goal "12510" accepts both "12010" and "12110".
    for (size_t k = 0; k < count; ++k)
        if (goal[k] != code[k] && goal[k] != '5')
            return false;
    return true;
}

// Reads a goal file: every "Task_" child of the root adds its money and its
// time in ticks; "Start_Personnels" gives the three start staff numbers.
void ReadGoalFile(const char* path, const wchar_t* root, std::vector<int32_t>& money, std::vector<int32_t>& times,
                  TGame::StartStaff& start) {
    // Both lists are emptied before the file is opened, so a failed read leaves them empty, which
    // InitLevelGoals checks for. The start staff numbers keep their former values in that case.
    money.clear();
    times.clear();
    XMLParser parser;
    if (!parser.OpenFile(path) || parser.HasFailed()) {
        KMiscTools::log("TGame::LoadGoals: WARNING : goal file %s cannot be read", path);
        return;
    }
    // A missing attribute and one that does not begin with a number both read as 0.
    auto number = [](const XMLElement& e, const wchar_t* name) {
        const std::wstring value = XMLGetAttribute(e, name);
        return value.empty() ? 0 : static_cast<int32_t>(std::wcstol(value.c_str(), nullptr, 10));
    };
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START || element.section != root)
            continue;
        if (element.value.find(L"Task_") != std::wstring::npos) {
            // Money and time are pushed together, so one index addresses the same task in both
            // lists. A Time of 180 is stored as 18000 ticks.
            money.push_back(number(element, L"Money"));
            times.push_back(number(element, L"Time") * 100);
        } else if (element.value == L"Start_Personnels") {
            start.foodUpgrades = number(element, L"FoodUpg");
            start.stoves = number(element, L"Stove");
            start.singleMakers = number(element, L"Single");
        }
    }
}

} // namespace

void TGame::LoadSurvivalGoals() {
    ReadGoalFile("data/properties/levels_survival.xml", L"Levels_survival", survivalMoneyList, survivalTimeList,
                 survivalStartStaff);
}

void TGame::LoadRelaxGoals() {
    ReadGoalFile("data/properties/levels_relax.xml", L"Levels_relax", relaxMoneyList, relaxTimeList, relaxStartStaff);
}

// A goal file without a task entry leaves no time limit and a money target
// of 0.
void TGame::InitLevelGoals() {
    // Outside survival mode the difficulty stays at -1.
    survivalDifficulty = -1;
    const Levels_Manager* levels = Levels_Manager::Get();
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    // A story level gets only its times and money here; its goals are added by BuildStoryGoals.
    if (levels->IsStory()) {
        const sLevel& level = Level();
        levelTime = 0;
        clockRunning = false;
        goldTime = level.goldTime;
        silverTime = level.silverTime;
        money = level.startMoney;
    } else if (levels->IsSurvival()) {
        survivalDifficulty = profile->GetInt(GamePlay::ProfileKeys::kSurvivalDifficultLevel, 0);
        LoadSurvivalGoals();
        const int count = static_cast<int>(survivalTimeList.size());
        // The inner max keeps the upper bound from falling below 0 when the list is empty, as
        // clamp needs ordered bounds. A stored difficulty past the last task uses the last one,
        // while survivalDifficulty itself keeps the profile's value.
        const int index = std::clamp(survivalDifficulty, 0, std::max(count - 1, 0));
        if (count == 0)
            KMiscTools::log("TGame::InitLevelGoals: WARNING : no survival task entry; no time limit");
        levelTime = 0;
        // Gold and silver share one limit, twice the task's time: a Time of 180 gives 36000 ticks.
        // The test on count keeps an empty list from being indexed.
        goldTime = silverTime = count ? 2 * survivalTimeList[size_t(index)] : 0;
        money = reachedMoney = 0;
        survivalStaffTarget = 50;
        AddTask({&staffCount, '>', &survivalStaffTarget, 'p', Narrow(StringOf(L"IDS_TASK_PERSONNEL_NUM")), ""});
    } else if (levels->IsRelax()) {
        LoadRelaxGoals();
        if (relaxTimeList.empty())
            KMiscTools::log("TGame::InitLevelGoals: WARNING : no relax task entry; no time limit, money target 0");
        levelTime = 0;
        goldTime = silverTime = relaxTimeList.empty() ? 0 : 2 * relaxTimeList.front();
        // The saved money must be in place before AddTask runs below, because AddTask compares it
        // with the target and may raise that target.
        money = profile->GetInt(GamePlay::ProfileKeys::kRelaxMoney, 0);
        reachedMoney = profile->GetInt(GamePlay::ProfileKeys::kRelaxTotalCoins, 0);
        // The goal needs an element to point at. AddTask may also write a raised target into it,
        // and reloading the relax goals clears the list, so the goal must not be used across a
        // reload.
        if (relaxMoneyList.empty())
            relaxMoneyList.push_back(0);
        AddTask({&money, '>', &relaxMoneyList.front(), 'm', Narrow(StringOf(L"IDS_TASK_MONEY")), ""});
    }
}

// Cook strings are groups of eight characters (code of five, count of two,
// separator); a partial group at the end is dropped. Sell strings are
// comma-separated tokens of at least ten characters with the count at 8-9.
void TGame::BuildStoryGoals() {
    if (!Levels_Manager::Get()->IsStory())
        return;
    // The goals take pointers to non-const numbers, while Level() gives a const level. The targets
    // are the level's own fields, so the level must outlive the goals.
    sLevel& level = const_cast<sLevel&>(Level());
    AddTask({&money, '>', &level.moneyQuest, 'm', Narrow(StringOf(L"IDS_TASK_MONEY")), ""});
    AddTask({&servedClients, '>', &level.clientsQuest, 'c', Narrow(StringOf(L"IDS_TASK_CLIENTS_NUM")), ""});
    AddTask({&staffCount, '>', &level.staffQuest, 'p', Narrow(StringOf(L"IDS_TASK_PERSONNEL_NUM")), ""});
    AddTask({&smiles, '>', &level.smilesQuest, 'i', Narrow(StringOf(L"IDS_TASK_SMILES_NUM")), ""});

    for (const auto& [cook, unused] : level.cookFoodQuest) {
        (void)unused;
        if (cook.empty() || cook[0] == '0')
            continue;
        // The added 1 lets the last group go without its separator: 15 characters make two groups,
        // 14 only one.
        const size_t groups = (cook.size() + 1) / 8;
        for (size_t k = 0; k < groups; ++k) {
            // The group "1210003," gives the code "12100" and a count of 3.
            const std::string code = cook.substr(k * 8, 5);
            const int count = TwoDigits(cook, k * 8 + 5);
            if (count < 0) {
                KMiscTools::log("TGame::BuildStoryGoals: WARNING : cook group %zu of \"%s\" has no two-digit count; "
                                "skipped",
                                k, cook.c_str());
                continue;
            }
            // The goal and cookedCounters both keep addresses of these elements, so the containers
            // must not move their elements as they grow. CountCookedFood raises the goal's current
            // value through the same address.
            cookTargets.push_back(count);
            ownedCounters.push_back(0);
            cookedCounters.emplace(code, &ownedCounters.back());
            char text[32];
            std::snprintf(text, sizeof text, "Cook food %d", static_cast<int>(k));
            AddTask({&ownedCounters.back(), '>', &cookTargets.back(), 'f', text, ""});
        }
    }

    for (const auto& [sell, unused] : level.soldFoodQuest) {
        (void)unused;
        if (sell.size() <= 1)
            continue;
        size_t start = 0;
        while (start <= sell.size()) {
            // Without a further comma the token runs to the end of the string, and start then
            // passes the size and ends the loop. A trailing comma leaves an empty token, which is
            // logged and skipped.
            const size_t comma = std::min(sell.find(',', start), sell.size());
            const std::string token = sell.substr(start, comma - start);
            start = comma + 1;
            const int count = token.size() >= 10 ? TwoDigits(token, 8) : -1;
            if (count < 0) {
                KMiscTools::log("TGame::BuildStoryGoals: WARNING : sell token \"%s\" is not a code with a two-digit "
                                "count; skipped",
                                token.c_str());
                continue;
            }
            // In a token starting with 's' the code sits at 5-7: "s0000s2105" gives "s21" and a
            // count of 5. Other tokens give their first seven characters: "1210010:12" gives
            // "1210010" and a count of 12.
            const std::string code = token[0] == 's' ? token.substr(5, 3) : token.substr(0, 7);
            sellTargets.push_back(count);
            ownedCounters.push_back(0);
            soldCounters.emplace(code, &ownedCounters.back());
            AddTask(
                {&ownedCounters.back(), '>', &sellTargets.back(), 's', Narrow(StringOf(L"IDS_TASK_SELL_FOODS")), code});
        }
    }
}

// A relax money goal already reached moves on to the next multiple of its
// target; a target of 0 or less has no next multiple and stays.
void TGame::AddTask(const TaskGoal& goal) {
    // The list is created and reset with the first goal only, so later goals join the earlier
    // ones.
    if (!tasks) {
        tasks = new Tasks_manager();
        tasks->Reset();
    }
    if (Levels_Manager::Get()->IsRelax() && goal.kind == 'm' && goal.current && goal.target &&
        *goal.current >= *goal.target) {
        // With a target of 1000, money of 2500 gives (2 + 1) * 1000 = 3000, and money of exactly
        // 1000 gives 2000, so the new target lies above the money. It is written through the
        // pointer into the caller's number.
        if (*goal.target <= 0)
            KMiscTools::log("TGame::AddTask: WARNING : relax money target %d is not positive; left as it is",
                            *goal.target);
        else
            *goal.target = (*goal.current / *goal.target + 1) * *goal.target;
    }
    tasks->AddTask(goal);
}

// The layered form is text: the type plus one in two digits, three upgrade flags and the sauce
// flag. Type 11 with its first upgrade and sauce gives "121001"; an unknown item gives "000000".
std::string TGame::GetFoodCode(int itemId, bool layered) const {
    const HandObject* item = FindHandObject(itemId);
    const int type = item ? item->itemType : -1;
    std::string code;
    if (layered) {
        const int n = type + 1;
        code.push_back(static_cast<char>('0' + n / 10));
        code.push_back(static_cast<char>('0' + n % 10));
        for (int u = 0; u < 3; ++u)
            code.push_back(item && item->HasUpgrade(u) ? '1' : '0');
        code.push_back(item && item->sauced ? '1' : '0');
    } else {
        // These two characters hold the plain numbers, not digit characters: type 104 gives the
        // values 2 and 2. CountSoldFood therefore subtracts '0' from the goal's side before
        // comparing.
        code.push_back(static_cast<char>((type - 100) / 3 + 1));
        code.push_back(static_cast<char>((type - 100) % 3 + 1));
    }
    return code;
}

// Every cook goal whose first five code characters match counts; the sauce
// is not compared.
void TGame::CountCookedFood(int itemId) {
    if (!FindHandObject(itemId))
        return;
    const std::string code = GetFoodCode(itemId, true);
    for (auto& [goal, counter] : cookedCounters)
        if (CodeMatches(goal, code, 5))
            ++*counter;
}

// Type 99 and above is matched against the 's' codes, lower types against the layered ones. One
// sale advances every goal it matches.
void TGame::CountSoldFood(int itemId) {
    if (!FindHandObject(itemId))
        return;
    const int type = GetHandObjectType(itemId);
    bool counted = false;
    if (type + 1 >= 100) {
        const std::string code = GetFoodCode(itemId, false);
        for (auto& [goal, counter] : soldCounters)
            if (goal.size() >= 3 && goal[0] == 's' && goal[1] - '0' == code[0] && goal[2] - '0' == code[1]) {
                ++*counter;
                counted = true;
            }
    } else {
        const std::string code = GetFoodCode(itemId, true);
        // Six characters are compared, so unlike in cook goals the sauce counts; the seventh
        // stored character is not looked at.
        for (auto& [goal, counter] : soldCounters)
            if (!goal.empty() && goal[0] != 's' && CodeMatches(goal, code, 6)) {
                ++*counter;
                counted = true;
            }
    }
    // A sale that matches no goal leaves the flag as it was.
    if (counted)
        sellProgressMade = true;
}

// The result selects the case in UpdateTutorial, where 100 and -1 open no step window. Otherwise
// it is the level's place in tutorialLevels counted from 1, so the order of that list decides
// which tutorial a level runs.
int TGame::GetTutorialIndex() const {
    Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsRelax())
        return 100;
    if (levels->IsSurvival())
        return -1;
    // The microwave lesson keeps its number until it ends, also after its
    // last record has marked it done.
    if (bonuses && bonuses->HasBonus(17) && (!bonusTutorialDone || tutorialRunning))
        return 5;
    const auto place = std::find(tutorialLevels.begin(), tutorialLevels.end(), levels->GetCurrentLevel());
    return place == tutorialLevels.end() ? -1 : int(place - tutorialLevels.begin()) + 1;
}

bool TGame::IsTutorialActive() const {
    // Index 5 can also come from the fifth place in tutorialLevels. Without the bonus such a
    // tutorial does not count as active, even while tutorialRunning is set.
    if (GetTutorialIndex() == 5 && !bonusTutorialDone && !(bonuses && bonuses->HasBonus(17)))
        return false;
    return tutorialRunning;
}

bool TGame::IsComeLevel() const {
    if (!settings)
        return false;
    Levels_Manager* levels = Levels_Manager::Get();
    const int current = levels->GetCurrentLevel();
    // Levels are numbered through all stages, eight to a stage: level 11 in stage 2 is 11 - 8 = 3
    // within its stage, the number interierComeLevels is searched for.
    const int inStage = current - 8 * (levels->GetStageOfLevel(current) - 1);
    const auto& come = settings->interierComeLevels;
    return std::find(come.begin(), come.end(), inStage) != come.end();
}

std::wstring TGame::GetTaskText(char kind) const {
    switch (kind) {
    case 'c':
        return StringOf(L"IDS_TASK_CLIENTS_NUM");
    case 'd':
        return StringOf(L"IDS_TASK_BUY_DEVICE");
    // A cook goal counts the dishes made, sold or not: its text says so.
    case 'f':
        return StringOf(L"IDS_TASK_COOK_FOODS");
    case 's':
        return StringOf(L"IDS_TASK_SELL_FOODS");
    case 'i':
        return StringOf(L"IDS_TASK_SMILES_NUM");
    case 'm':
        return StringOf(L"IDS_TASK_MONEY");
    case 'p':
        return StringOf(L"IDS_TASK_PERSONNEL_NUM");
    case 'r':
        return StringOf(L"IDS_TASK_RAW_NUM");
    default:
        return std::wstring();
    }
}

// Kinds without a note, such as 'd' and 'r', give the goal's text alone; an unknown kind gives an
// empty string.
std::wstring TGame::GetTaskNote(char kind) const {
    const wchar_t* key = nullptr;
    switch (kind) {
    case 'c':
        key = L"IDS_TASK_NOTE_CLIENTS";
        break;
    case 'f':
        key = L"IDS_TASK_NOTE_COOK_FOODS";
        break;
    case 'i':
        key = L"IDS_TASK_NOTE_SMILES";
        break;
    case 'm':
        key = L"IDS_TASK_NOTE_MONEY";
        break;
    case 'p':
        key = L"IDS_TASK_NOTE_PERSONNEL";
        break;
    case 's':
        key = L"IDS_TASK_NOTE_SELL_FOODS";
        break;
    default:
        break;
    }
    const std::wstring text = GetTaskText(kind);
    return key ? text + L": " + StringOf(key) : text;
}

// Missing code characters read as 0 digits.
bool TGame::GetTaskDish(size_t goal, int cookRank, std::vector<int>& digits, char& picture) const {
    // When the result is false, digits and picture are left untouched.
    if (!tasks || goal >= tasks->Count())
        return false;
    std::string key;
    if (tasks->Kind(goal) == 'f') {
        if (cookRank < 0 || size_t(cookRank) >= cookedCounters.size())
            return false;
        // For a cook goal the dish comes from cookRank, a position in the order of cookedCounters;
        // the goal index only supplies the kind. A sell goal finds its dish by the code
        // BuildStoryGoals passed along with it.
        key = std::next(cookedCounters.begin(), cookRank)->first;
        key.resize(5, '0');
    } else if (tasks->Kind(goal) == 's') {
        if (soldCounters.find(tasks->Extra(goal)) == soldCounters.end())
            return false;
        key = tasks->Extra(goal);
    } else {
        return false;
    }
    digits.clear();
    if (key[0] == 's') {
        key.resize(3, '0');
        digits = {key[1] - '0', key[2] - '0'};
        picture = 's';
        return true;
    }
    for (char c : key)
        digits.push_back(c - '0');
    // The first two digits are the item type plus one, as GetFoodCode writes them: "12100" gives
    // 12 and 'u', "03100" gives 3 and 'l'. A wildcard is not resolved and counts as a plain 5.
    const int type = digits[0] * 10 + (digits.size() > 1 ? digits[1] : 0);
    picture = type >= 5 && type <= 99 ? 'u' : 'l';
    return true;
}
