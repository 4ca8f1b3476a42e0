// The shipped campaign files, loaded through the record's loaders and held
// to the rules the game's readers depend on, level by level. The data files
// are copied into data/ unchanged, so the sources under content/ are read.

#include "SettingsFixture.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Quill;
using settingstest::SettingsTest;

namespace {

const std::filesystem::path kContent =
    (std::filesystem::path(QUILL_FIXTURES) / ".." / ".." / "content" / "properties").lexically_normal();

constexpr int kWindowWidth = 310, kWindowHeight = 200; // the tutorial window picture

// Digit k (0 = the leftmost) of a five-digit slot code.
int SlotDigit(int32_t code, int slot) {
    static const int kPowers[] = {10000, 1000, 100, 10, 1};
    return (code / kPowers[slot]) % 10;
}

// What a level's kitchen holds, as the device managers build it.
struct Kitchen {
    bool stove[3] = {}, stoveOffered[3] = {};
    bool station[3] = {}, stationOffered[3] = {};
    struct Maker {
        int kind = 0;
        bool shown = false, onSale = false;
    };
    std::vector<Maker> makers;

    explicit Kitchen(const sLevel& level) {
        for (int k = 0; k < 3; ++k) {
            const int stoveLevel = SlotDigit(level.managerCodesA[0], k);
            stove[k] = stoveLevel >= 1 && stoveLevel <= 3;
            stoveOffered[k] = !stove[k] && SlotDigit(level.managerCodesB[0], k) != 0;
            const int stationLevel = SlotDigit(level.managerCodesA[1], k);
            station[k] = stationLevel >= 1 && stationLevel <= 3;
            stationOffered[k] = !station[k] && SlotDigit(level.managerCodesB[1], k) != 0;
        }
        for (int slot = 0; slot < 5 && makers.size() < 3; ++slot) {
            const int code = SlotDigit(level.managerCodesA[3], slot);
            if (code == 5)
                continue;
            Maker maker;
            const size_t index = makers.size();
            maker.kind = index < level.singleTypes.size() ? level.singleTypes[index] : -1;
            maker.shown = code >= 1 && code <= 3;
            maker.onSale = code == 0 && SlotDigit(level.managerCodesB[3], int(index)) != 0;
            makers.push_back(maker);
        }
    }
    int Stoves() const { return stove[0] + stove[1] + stove[2]; }
    int Stations() const { return station[0] + station[1] + station[2]; }
    bool CooksDish(const sLevel& level, int type) const {
        for (int k = 0; k < 3; ++k)
            if (stove[k] && level.stoveTypes[k] == type)
                return true;
        return false;
    }
    bool MakesKind(int kind) const {
        return std::any_of(makers.begin(), makers.end(), [&](const Maker& m) { return m.shown && m.kind == kind; });
    }
    // Stands a worker can be placed at by a start entry of this kind digit and slot.
    bool HasStand(char kind, int slot) const {
        switch (kind) {
        case '0':
            return slot < 3 && stove[slot];
        case '1':
            return slot < 3 && station[slot];
        case '2':
            return slot < 3; // the three order tables are always there
        case '4':
            return size_t(slot) < makers.size() && makers[size_t(slot)].shown;
        default:
            return false;
        }
    }
    int Places() const {
        int shownMakers = 0;
        for (const Maker& m : makers)
            shownMakers += m.shown;
        return Stoves() + Stations() + shownMakers + 3;
    }
};

bool IsDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An upgrade flag of a goal code: '1' asks for that station's topping.
bool FlagFits(char flag, bool stationShown) {
    return flag == '0' || flag == '5' || (flag == '1' && stationShown);
}

// The child element names of each level element, in file order, and the
// Managers texts that are not ten digits.
std::vector<std::vector<std::string>> LevelChildren(const std::string& path, std::string& root,
                                                    std::vector<std::string>& badCodes) {
    std::vector<std::vector<std::string>> levels;
    XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(path));
    XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.type != XMLElement::TYPE_START)
            continue;
        const std::string name = WideToNarrow(e.value);
        if (e.section.empty())
            root = name;
        else if (e.section == L"Levels")
            levels.emplace_back(1, name);
        else if (!levels.empty())
            levels.back().push_back(name);
        if (name == "Managers") {
            for (const wchar_t* place : {L"bottom", L"left", L"article", L"right"}) {
                const auto it = e.attributes.find(place);
                const std::string text = it == e.attributes.end() ? "" : WideToNarrow(it->second);
                if (text.size() != 10 || !IsDigits(text))
                    badCodes.push_back(levels.back().front() + " " + text);
            }
        }
    }
    EXPECT_FALSE(parser.HasFailed());
    return levels;
}

class ShippedCampaign : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        settingstest::WriteShippedSettings();
        record->Load();
        record->LoadUpgrades();
    }

    // Everything wrong with one level, as text.
    std::vector<std::string> Problems(int n, const sLevel& level) const;
};

std::vector<std::string> ShippedCampaign::Problems(int n, const sLevel& level) const {
    std::vector<std::string> problems;
    const auto fail = [&](const std::string& what) { problems.push_back(what); };
    const int stage = (n - 1) / 8 + 1;

    if (level.deviceLocation != L"102")
        fail("deviceLocation is not 102");
    if (level.goldTime <= 0 || level.goldTime >= level.silverTime)
        fail("gold time not below silver time");
    if (level.smilesLimit <= 0 || level.smilesQuest > level.smilesLimit)
        fail("smiles limit");
    if (level.stoveTypes.size() != 3 || level.fuTypes.size() != 3 || level.singleTypes.size() != 3) {
        fail("three kinds per device list");
        return problems;
    }
    for (int k = 0; k < 3; ++k) {
        if (level.stoveTypes[k] < 0 || level.stoveTypes[k] > 2 || level.fuTypes[k] != k)
            fail("stove or station kind");
        if (level.singleTypes[k] < 0 || level.singleTypes[k] > 7)
            fail("single food kind");
    }
    if (std::set<int32_t>(level.singleTypes.begin(), level.singleTypes.end()).size() != 3)
        fail("the makers show three different kinds");

    // Managers: ten digits; only digits the managers know; slots 3 and 4 of
    // stoves and stations unused.
    const std::vector<std::wstring> codes = {L"bottom", L"left", L"article", L"right"};
    const Kitchen kitchen(level);
    for (int slot = 0; slot < 5; ++slot) {
        for (int place : {0, 1}) {
            const int placement = SlotDigit(level.managerCodesA[size_t(place)], slot);
            const int availability = SlotDigit(level.managerCodesB[size_t(place)], slot);
            if (slot >= 3 ? (placement || availability) : (placement > 3 || availability > 4))
                fail("stove or station digit at slot " + std::to_string(slot));
        }
        if (SlotDigit(level.managerCodesA[3], slot) > 5 || SlotDigit(level.managerCodesB[3], slot) > 4)
            fail("maker digit at slot " + std::to_string(slot));
    }
    if (level.managerCodesA[2] || level.managerCodesB[2])
        fail("the article code is unused");
    for (const Kitchen::Maker& maker : kitchen.makers)
        if (!maker.shown && !maker.onSale)
            fail("a maker slot that is neither shown nor for sale");

    // Start staff: the heroine first, then entries "kind slot" joined by
    // single commas, each at a device of the level.
    const std::string& staff = level.startPersonnel;
    if (staff.rfind("01", 0) != 0 || staff.size() % 3 != 2)
        fail("start staff \"" + staff + "\"");
    std::set<std::string> entries;
    for (size_t at = 0; at + 1 < staff.size(); at += 3) {
        if (at + 2 < staff.size() && staff[at + 2] != ',')
            fail("start staff separator");
        const int slot = staff[at + 1] - '1';
        if (slot < 0 || !kitchen.HasStand(staff[at], slot) || !entries.insert(staff.substr(at, 2)).second)
            fail("start staff entry " + staff.substr(at, 2));
    }
    const int startStaff = int(staff.size() + 1) / 3;

    // Goals: every goal a real one, at most five of them, at most one cook
    // and one sell goal, only for what the level's devices make.
    int goals = 0;
    if (level.moneyQuest > 0) {
        // Level 3's start money pays for the hire its tutorial asks for, so
        // its goal counts from an empty till.
        if (level.moneyQuest <= level.startMoney && n != 3)
            fail("money goal met at the start");
        ++goals;
    }
    goals += level.clientsQuest > 0;
    goals += level.smilesQuest > 0;
    if (level.staffQuest > 0) {
        if (level.staffQuest <= startStaff || level.staffQuest > kitchen.Places())
            fail("staff goal");
        ++goals;
    }
    if (level.cookFoodQuest.size() != 1 || level.soldFoodQuest.size() != 1) {
        fail("one cook and one sell string");
        return problems;
    }
    const std::string cook = level.cookFoodQuest.begin()->first;
    if (cook != "0") {
        ++goals;
        if (cook.size() != 7 || cook[0] != '5' || cook[1] < '1' || cook[1] > '3' ||
            !kitchen.CooksDish(level, cook[1] - '1') || !IsDigits(cook.substr(5)) || cook.substr(5) == "00")
            fail("cook goal " + cook);
        for (int k = 0; k < 3; ++k)
            if (cook.size() == 7 && cook[size_t(2 + k)] != '0')
                fail("a cook goal counts plain dishes from the stove: " + cook);
    }
    const std::string sell = level.soldFoodQuest.begin()->first;
    if (sell != "0") {
        ++goals;
        const bool single = sell[0] == 's';
        if (sell.size() != 10 || sell.find(',') != std::string::npos || !IsDigits(sell.substr(8)) ||
            sell.substr(8) == "00")
            fail("sell goal " + sell);
        else if (single) {
            if (sell[5] != 's' || sell[6] < '1' || sell[6] > '8' || !kitchen.MakesKind(sell[6] - '1') ||
                sell[7] < '1' || sell[7] > '3')
                fail("sell goal " + sell);
        } else if (sell[0] != '0' || sell[1] < '1' || sell[1] > '3' || !kitchen.CooksDish(level, sell[1] - '1') ||
                   !FlagFits(sell[2], kitchen.station[0]) || !FlagFits(sell[3], kitchen.station[1]) ||
                   !FlagFits(sell[4], kitchen.station[2]) || !FlagFits(sell[5], true)) {
            fail("sell goal " + sell);
        }
    }
    if (goals < 1 || goals > 5)
        fail("goal count " + std::to_string(goals));

    // Tutorial levels 1 to 4 and 8 cook dishes 0 and 1 on stoves 0 and 1.
    if ((n <= 4 || n == 8) &&
        !(kitchen.stove[0] && kitchen.stove[1] && level.stoveTypes[0] == 0 && level.stoveTypes[1] == 1))
        fail("tutorial stoves");
    // Tutorial 3 puts a stove worker on topping station 0 and hires a
    // helper: the level holds the station, and a second stove worker or
    // the start money for the hire that brings one.
    if (n == 3) {
        const size_t workers = staff.size() / 3 + 1;
        const bool hireAffordable = workers < record->mStaffHirePrices.size() &&
                                    level.startMoney >= record->mStaffHirePrices[workers];
        if (!kitchen.station[0] || (staff.find("02") == std::string::npos && !hireAffordable))
            fail("tutorial 3 needs station 0 and two stove workers");
    }

    // The curve.
    const auto makerKinds = [&] {
        std::set<int> kinds;
        for (const Kitchen::Maker& m : kitchen.makers)
            if (m.shown || m.onSale)
                kinds.insert(m.kind);
        return kinds;
    }();
    // Kinds come with their stages: ice 2; cake and juice 3; then one per stage.
    static const int kFirstStageOfKind[] = {2, 3, 3, 4, 5, 6, 7, 8};
    for (const int kind : makerKinds)
        if (kFirstStageOfKind[kind] > stage)
            fail("single food kind " + std::to_string(kind) + " before its stage");
    if (stage >= 4 && !kitchen.MakesKind(stage - 1))
        fail("the stage's new single food is missing");
    const bool dish2 = (kitchen.stove[2] || kitchen.stoveOffered[2]) && level.stoveTypes[2] == 2;
    if (stage == 1) {
        if (kitchen.Stoves() != 2 || !kitchen.makers.empty() || dish2)
            fail("stage 1 kitchen");
        if (kitchen.stoveOffered[2] != (n >= 3))
            fail("the third stove is for sale from level 3");
        if ((n >= 5 && !kitchen.station[0]) || kitchen.Stations() > 1)
            fail("the first station");
        // A helper stands at the counter, as level 1's tutorial shows, but
        // in the lessons: level 4's shows her how to stand there herself,
        // and the hiring levels (a staff goal) leave her alone to hire one.
        const bool alone = n == 4 || level.staffQuest > startStaff;
        if (staff != (alone ? "01" : "01,21"))
            fail("the heroine has a counter helper in stage 1 but for level 4's lesson and the hiring levels");
        if (level.smilesQuest || cook != "0" || sell != "0")
            fail("stage 1 has money, customer and staff goals only");
        if (n == 6 && level.staffQuest <= startStaff)
            fail("level 6 asks for a hire");
    } else {
        if (!kitchen.CooksDish(level, 2))
            fail("dish 2 from stage 2");
        if (stage == 2 && (sell != "0" || cook != "0"))
            fail("stage 2 has no cook or sell goals");
        if (stage == 3 && sell != "0")
            fail("stage 3 has no sell goals");
    }
    return problems;
}

TEST_F(ShippedCampaign, EveryLevelKeepsTheRulesOfItsReaders) {
    std::string root;
    std::vector<std::string> badCodes;
    const auto children = LevelChildren((kContent / "levels.xml").string(), root, badCodes);
    EXPECT_EQ(root, "Levels");
    EXPECT_EQ(badCodes, std::vector<std::string>()) << "every Managers text is ten digits";
    ASSERT_EQ(children.size(), 64u);
    const std::vector<std::string> order = {"Scores",   "Properties", "StartPersonnel",
                                            "Managers", "Quest",      "DeviceTypes"};
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].front(), "Level_" + std::to_string(i + 1));
        EXPECT_EQ(std::vector<std::string>(children[i].begin() + 1, children[i].end()), order) << "level " << i + 1;
    }
    EXPECT_FALSE(Logged("WARNING : level")) << Log();

    ASSERT_EQ(record->levels.size(), 64u);
    for (int n = 1; n <= 64; ++n) {
        const sLevel& level = record->levels[size_t(n - 1)];
        EXPECT_EQ(Problems(n, level), std::vector<std::string>()) << "level " << n;
    }
}

TEST_F(ShippedCampaign, EachStageOpensGentlyAndEndsHardest) {
    ASSERT_EQ(record->levels.size(), 64u);
    const auto ofStage = [&](int stage) {
        return std::vector<sLevel>(record->levels.begin() + 8 * (stage - 1), record->levels.begin() + 8 * stage);
    };
    // What level n asks the player to earn; level 3's start money goes on
    // the hire its tutorial asks for.
    const auto money = [&](int n) {
        const sLevel& l = record->levels[size_t(n - 1)];
        return n == 3 ? l.moneyQuest : l.moneyQuest - l.startMoney;
    };
    for (int stage = 1; stage <= 8; ++stage) {
        const std::vector<sLevel> levels = ofStage(stage);
        const int first = 8 * (stage - 1) + 1, last = 8 * stage;
        for (int n = first; n <= last; ++n) {
            const sLevel& level = record->levels[size_t(n - 1)];
            EXPECT_LE(money(first), money(n)) << "stage " << stage;
            EXPECT_GE(money(last), money(n)) << "stage " << stage;
            if (level.clientsQuest > 0) {
                EXPECT_LE(levels.front().clientsQuest, level.clientsQuest) << "stage " << stage;
            }
            EXPECT_GE(levels.back().clientsQuest, level.clientsQuest) << "stage " << stage;
            // Stage 8 leaves less slack between the cups; its silver still
            // allows the last customers a goal needs to be served.
            EXPECT_LE(level.silverTime * 100, level.goldTime * (stage == 8 ? 145 : 160)) << "stage " << stage;
        }
    }
    // Each stage brings its own: a second and third station, the single
    // foods, smiles, cook and sell goals.
    const auto any = [&](int stage, auto test) {
        const std::vector<sLevel> levels = ofStage(stage);
        return std::any_of(levels.begin(), levels.end(), test);
    };
    EXPECT_TRUE(any(2, [](const sLevel& l) { return Kitchen(l).Stations() == 2; }));
    EXPECT_TRUE(any(2, [](const sLevel& l) { return Kitchen(l).MakesKind(0); }));
    EXPECT_TRUE(any(2, [](const sLevel& l) { return l.smilesQuest > 0; }));
    EXPECT_TRUE(any(3, [](const sLevel& l) { return Kitchen(l).Stations() == 3; }));
    EXPECT_TRUE(any(3, [](const sLevel& l) { return Kitchen(l).MakesKind(1) && Kitchen(l).MakesKind(2); }));
    EXPECT_TRUE(any(3, [](const sLevel& l) { return l.cookFoodQuest.count("0") == 0; }));
    EXPECT_TRUE(any(4, [](const sLevel& l) { return l.soldFoodQuest.count("0") == 0; }));
}

TEST_F(ShippedCampaign, StagesComicsAndUpgrades) {
    ASSERT_EQ(record->mStageLevels.size(), 8u);
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(record->mStageLevels[size_t(s - 1)], (sLevelRange{8 * s - 7, 8 * s}));
    EXPECT_EQ(record->mGameCompleteLevel, 64);
    ASSERT_EQ(record->mStageTracks.size(), 8u) << "one Stage_ element per stage";
    for (size_t s = 0; s < 8; ++s) {
        EXPECT_EQ(record->mStageTracks[s], int(s) + 1);
        for (const sPoint& p :
             {record->mStageDoor1[s], record->mStageDoor2[s], record->mStageDecor1[s], record->mStageDecor2[s]})
            EXPECT_TRUE(p.x > 0 && p.x < 800 && p.y > 0 && p.y < 600);
        if (s > 0) {
            EXPECT_GT(record->mStageWallCosts[s], record->mStageWallCosts[s - 1]);
            EXPECT_GT(record->mStageFloorCosts[s], record->mStageFloorCosts[s - 1]);
            EXPECT_GT(record->mStageTablesCosts[s], record->mStageTablesCosts[s - 1]);
        }
    }

    EXPECT_EQ(record->mComicsLevels, (std::vector<int32_t>{1, 9, 17, 25, 33, 41, 49, 57, 65}));

    // Times fall with the device level; the coffee beats every level; the
    // three devices stand in the order their coffee times are read.
    const auto falling = [](const auto& times) {
        return times.size() == 4 && times[3] > 0 && times[0] > times[1] && times[1] > times[2] && times[2] > times[3];
    };
    EXPECT_TRUE(falling(record->mStoveTimes));
    EXPECT_TRUE(falling(record->mFoodUpgradeTimes));
    EXPECT_TRUE(falling(record->mSingleMakerTimes));
    for (const int32_t t : record->mStoveTimes)
        EXPECT_EQ(t % 100, 0) << "whole seconds";
    for (const int32_t t : record->mSingleMakerTimes)
        EXPECT_EQ(t % 100, 0) << "whole seconds";
    ASSERT_EQ(record->mCoffeeTimes.size(), 3u);
    EXPECT_LT(record->mCoffeeTimes[0], record->mStoveTimes[3]);
    EXPECT_LT(record->mCoffeeTimes[1], record->mFoodUpgradeTimes[3]);
    EXPECT_LT(record->mCoffeeTimes[2], record->mSingleMakerTimes[3]);
    EXPECT_GT(*std::min_element(record->mCoffeeTimes.begin(), record->mCoffeeTimes.end()), 0);
    EXPECT_EQ(record->mFoodProvisions.size(), 5u);
}

TEST_F(ShippedCampaign, TutorialLayouts) {
    const auto onScreen = [](const sTutorialStep& step) {
        return step.x >= 0 && step.y >= 0 && step.x + kWindowWidth <= 800 && step.y + kWindowHeight <= 600;
    };
    const auto layoutFits = [](const sPoint& ok, const Rect& text, const sPoint& arrow) {
        return ok.x >= 0 && ok.x + 73 <= kWindowWidth && ok.y + 39 <= kWindowHeight && text.width > 0 &&
               text.height > 0 && text.x + text.width <= kWindowWidth && arrow.x > 0 && arrow.y > 0;
    };

    const std::vector<sTutorialStep>& box = record->mBoxTutorialSteps;
    ASSERT_EQ(box.size(), 20u);
    EXPECT_TRUE(layoutFits(record->mBoxTutorialOkPos, record->mBoxTutorialTextRect, record->mBoxTutorialArrowCentre));
    for (size_t i = 0; i < box.size(); ++i) {
        const bool okStep = i <= 1 || i == 19;
        EXPECT_EQ(box[i].hasOk, okStep) << i;
        EXPECT_EQ(box[i].showArrow, i >= 3 && i <= 18) << i;
        EXPECT_TRUE(onScreen(box[i])) << i;
    }

    const std::vector<sTutorialStep>& map = record->mMapTutorialSteps;
    ASSERT_GE(map.size(), 2u);
    for (size_t i = 0; i < map.size(); ++i) {
        EXPECT_EQ(map[i].hasOk, i + 1 < map.size()) << "only the last step waits for a click on a level";
        EXPECT_TRUE(onScreen(map[i])) << i;
    }
    EXPECT_TRUE(layoutFits(record->mMapTutorialOkPos, record->mMapTutorialTextRect, record->mMapTutorialArrowCentre));
    // The first step's skip box is drawn 60 pixels under the text rectangle's
    // top and clicked at (256..292, 274..307).
    EXPECT_EQ(map[0].x + record->mMapTutorialTextRect.x, 256);
    EXPECT_EQ(map[0].y + record->mMapTutorialTextRect.y + 60, 274);

    const std::vector<sTutorialStep>& statistic = record->mStatisticTutorialSteps;
    ASSERT_EQ(statistic.size(), 3u);
    EXPECT_TRUE(statistic[0].hasOk);
    EXPECT_FALSE(statistic[1].hasOk || statistic[2].hasOk) << "the pointer ends steps 2 and 3";
    for (const sTutorialStep& step : statistic)
        EXPECT_TRUE(onScreen(step));
    EXPECT_TRUE(layoutFits(record->mStatisticTutorialOkPos, record->mStatisticTutorialTextRect,
                           record->mStatisticTutorialArrowCentre));
}

} // namespace
