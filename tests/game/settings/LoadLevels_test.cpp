/*
 * Drives the level loader with small XML texts and checks the records it builds and the warnings
 * it logs. A typical test composes a levels.xml, writes it to the fixture's temporary folder,
 * calls LoadLevels and reads record->levels by position. The code-decoding test skips the file and
 * fills the record by hand, and the last test checks which record is registered in TInstances. Log
 * checks search the whole log, so the text looked for must tell one case from another.
 */
#include "SettingsFixture.h"

#include "framework/util/StringUtil.h"
#include "game/shell/TInstances.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::SettingsTest;

namespace {

// The body goes in unescaped, so a test can pass broken markup through here, as the unclosed
// Scores further down does.
std::string LevelsFile(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Levels>\n" + body + "</Levels>\n";
}

// Location 102 is one the loader accepts without a warning. The fuTypes and singleTypes lists are
// absent unless the caller passes them in extra.
std::string DeviceTypes(const std::string& stoveTypes, const std::string& extra = "") {
    return "<DeviceTypes deviceLocation=\"102\" stoveTypes=\"" + stoveTypes + "\" " + extra + "/>";
}

// One Managers text and what it must decode to. Characters at even indexes form placement and
// those at odd indexes form availability: 1121314151 gives 12345 and 11111. A text of seven
// characters is read as two five-digit codes, so 1122334 lacks one placement digit and two
// availability digits and gives 12340 and 12300.
struct CodeCase {
    const wchar_t* text;
    int32_t placement;
    int32_t availability;
    bool shortText;
};

// Six characters hold two three-digit codes, ten two five-digit codes; a
// "/" at 6 or 7 ends a code at three digits. Missing characters read 0 and
// are logged; nothing is read past a text.
const CodeCase kCodes[] = {
    {L"102030", 123, 0, false},     {L"1020301010", 12311, 0, false},   {L"1121314151", 12345, 11111, false},
    {L"112233/x", 123, 123, false}, {L"1122334/55", 12345, 123, false}, {L"1111010000", 11000, 11100, false},
    {L"1122", 120, 120, true},      {L"1122334", 12340, 12300, true},   {L"", 0, 0, true},
};

TEST_F(SettingsTest, ManagerCodesInterleaveTwoCodesPerText) {
    for (const CodeCase& c : kCodes) {
        // Two records are needed to show that decoding leaves the earlier one alone. The last
        // one's list starts as {7}, so a decoder that appended instead of replacing would fail the
        // size check.
        record->levels.assign(2, sLevel{});
        record->levels.back().managerCodesA = {7};
        // The four texts fill indexes 0 to 3 of both code lists. Index 2 gives 55555 from its even
        // characters and index 3 gives 10000 from its odd ones, so the checks below also catch
        // swapped positions.
        record->levelManagerCodes = {c.text, L"000000", L"5050505050", L"1150505050"};
        record->DecodeManagerCodes();
        const sLevel& level = record->levels.back();
        const std::string label = WideToNarrow(c.text);
        ASSERT_EQ(level.managerCodesA.size(), 4u) << label;
        ASSERT_EQ(level.managerCodesB.size(), 4u) << label;
        EXPECT_EQ(level.managerCodesA[0], c.placement) << label;
        EXPECT_EQ(level.managerCodesB[0], c.availability) << label;
        EXPECT_EQ(level.managerCodesA[2], 55555) << label;
        EXPECT_EQ(level.managerCodesB[3], 10000) << label;
        // The log keeps growing through the loop. The closing quote in the search text stops 1122
        // from matching a message about a longer text that begins the same way.
        EXPECT_EQ(Logged("level 2 \"bottom\" code \"" + label + "\" is shorter"), c.shortText) << label;
        EXPECT_TRUE(record->levels.front().managerCodesA.empty()) << "only the last record is decoded";
    }
}

// A list has one entry more than its text has commas, and a piece that is empty or not a number
// still takes its place as 0. So "1,,2" gives 1, 0, 2, and an empty text gives a single 0, not an
// empty list.
TEST_F(SettingsTest, DeviceListsSplitAtEveryComma) {
    struct SplitCase {
        const char* text;
        std::vector<int32_t> list;
    };
    const SplitCase cases[] = {{"3,1,2", {3, 1, 2}}, {"", {0}},  {"1,,2", {1, 0, 2}},
                               {"1,", {1, 0}},       {"7", {7}}, {"-4,x", {-4, 0}}};
    std::string body;
    // The elements share the name Level_1, yet each becomes a record of its own, so a case and its
    // record have the same index.
    for (const SplitCase& c : cases)
        body += "<Level_1>" + DeviceTypes(c.text, "singleTypes=\"" + std::string(c.text) + "\"") + "</Level_1>\n";
    Write("levels.xml", LevelsFile(body));
    record->LoadLevels();
    ASSERT_EQ(record->levels.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(record->levels[i].stoveTypes, cases[i].list) << cases[i].text;
        EXPECT_EQ(record->levels[i].singleTypes, cases[i].list) << cases[i].text;
        EXPECT_EQ(WideToNarrow(record->levels[i].singleTypesText), cases[i].text);
        EXPECT_EQ(record->levels[i].fuTypes, std::vector<int32_t>{0}) << "an absent list reads [0]";
    }
}

// One working record serves the whole file: what a level does not give
// carries over from the level before, except the quest maps and the codes.
TEST_F(SettingsTest, LevelsCarryValuesInFileOrder) {
    // The elements are out of number order on purpose of position: records 0, 1 and 2 come from
    // Level_5, Level_1 and Level_4, because Level_3 has no DeviceTypes.
    Write("levels.xml",
          LevelsFile("<Level_5>"
                     "<Scores goldTime=\"90\" goldScore=\"500\" silverTime=\"120\" silverScore=\"250\"/>"
                     "<Properties scorePerSecond=\"3\" smileScore=\"12\" levelScore=\"150\" startMoney=\"40\" "
                     "smilesLimit=\"60\" banditOnLevel=\"0\"/>"
                     "<StartPersonnel value=\"01,02\"/>"
                     "<Managers bottom=\"1111010000\" left=\"1100000000\" article=\"0000000000\" "
                     "right=\"1150505050\"/>"
                     "<Quest moneyQuest=\"300\" smilesQuest=\"20\" clientsQuest=\"12\" staffQuest=\"2\" "
                     "cookFoodQuest=\"5200008\" soldFoodQuest=\"sell_s1105\"/>" +
                     DeviceTypes("0,1,2", "fuTypes=\"0,1,2\" singleTypes=\"3,5\"") +
                     "</Level_5>\n"
                     "<Level_1><Properties startMoney=\"70\"/>" +
                     DeviceTypes("0,1,0") +
                     "</Level_1>\n"
                     "<Level_3><Properties startMoney=\"99\"/><Quest moneyQuest=\"1\"/></Level_3>\n"
                     "<Level_4>" +
                     DeviceTypes("1,1,1") + "</Level_4>\n"));
    record->LoadLevels();
    ASSERT_EQ(record->levels.size(), 3u) << "a level without DeviceTypes is never appended";

    const sLevel& first = record->levels[0];
    // Times are stored multiplied by 100, so 90 becomes 9000, while scores stay as written.
    EXPECT_EQ(first.goldTime, 9000);
    EXPECT_EQ(first.silverTime, 12000);
    EXPECT_EQ(first.goldScore, 500);
    EXPECT_EQ(first.levelScore, 150);
    EXPECT_EQ(first.startMoney, 40);
    EXPECT_EQ(first.smilesLimit, 60);
    EXPECT_EQ(first.defaultA, 505);
    EXPECT_EQ(first.defaultB, 95);
    EXPECT_EQ(first.startPersonnel, "01,02");
    // Both lists follow the order bottom, left, article, right. For bottom, 1111010000 splits into
    // 1,1,0,0,0 for A and 1,1,1,0,0 for B.
    EXPECT_EQ(first.managerCodesA, (std::vector<int32_t>{11000, 10000, 0, 15555}));
    EXPECT_EQ(first.managerCodesB, (std::vector<int32_t>{11100, 10000, 0, 10000}));
    EXPECT_EQ(first.moneyQuest, 300);
    ASSERT_EQ(first.cookFoodQuest.size(), 1u);
    EXPECT_EQ(first.cookFoodQuest.begin()->first, "5200008");
    EXPECT_EQ(first.soldFoodQuest.begin()->first, "sell_s1105");
    EXPECT_EQ(first.singleTypes, (std::vector<int32_t>{3, 5}));

    const sLevel& second = record->levels[1];
    EXPECT_EQ(second.startMoney, 70);
    EXPECT_EQ(second.goldTime, 9000) << "carried from the level before";
    EXPECT_EQ(second.startPersonnel, "01,02");
    EXPECT_EQ(second.moneyQuest, 300);
    EXPECT_EQ(second.clientsQuest, 12);
    EXPECT_TRUE(second.cookFoodQuest.empty()) << "the quest maps are emptied at every level";
    EXPECT_TRUE(second.soldFoodQuest.empty());
    EXPECT_EQ(second.managerCodesA, (std::vector<int32_t>{0, 0, 0, 0})) << "no Managers: four empty texts";
    // The warning counts by position in the list: the element is named Level_1, but its record is
    // the second.
    EXPECT_TRUE(Logged("level 2 \"left\" code \"\" is shorter"));

    // Level_4 itself gives nothing but DeviceTypes, so the 99 and the 1 below were both set by
    // Level_3.
    const sLevel& third = record->levels[2];
    EXPECT_EQ(third.startMoney, 99) << "the skipped level's values carry into the next one";
    EXPECT_EQ(third.moneyQuest, 1);
    EXPECT_EQ(third.stoveTypes, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(record->levelManagerCodes, (std::vector<std::wstring>(4))) << "the last level's texts stay";
}

// The loader has to empty the list before it reads; if it did not, the second run would leave two
// records.
TEST_F(SettingsTest, ReloadingLevelsRebuildsTheList) {
    Write("levels.xml", LevelsFile("<Level_1>" + DeviceTypes("0") + "</Level_1>"));
    record->LoadLevels();
    record->LoadLevels();
    EXPECT_EQ(record->levels.size(), 1u);
}

// A DeviceTypes without any lists is still enough for a record to be appended. The value 10 is the
// beginning of 102 and must be reported all the same, so comparing a prefix would not do.
TEST_F(SettingsTest, ALocationOtherThanThreeKitchenKindsIsLogged) {
    Write("levels.xml", LevelsFile("<Level_1><DeviceTypes deviceLocation=\"102\"/></Level_1>"
                                   "<Level_2><DeviceTypes deviceLocation=\"10\"/></Level_2>"
                                   "<Level_3><DeviceTypes deviceLocation=\"103\"/></Level_3>"));
    record->LoadLevels();
    ASSERT_EQ(record->levels.size(), 3u);
    EXPECT_EQ(record->levels[1].deviceLocation, L"10") << "kept as written";
    EXPECT_FALSE(Logged("level 1 deviceLocation"));
    EXPECT_TRUE(Logged("level 2 deviceLocation \"10\""));
    EXPECT_TRUE(Logged("level 3 deviceLocation \"103\""));
}

TEST_F(SettingsTest, BrokenOrMissingLevelsFileIsLogged) {
    record->LoadLevels();
    EXPECT_TRUE(record->levels.empty());
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadLevels: WARNING : cannot read data/properties/levels.xml"));

    // Level_1 is complete before the parser meets the mismatched closing tag in Level_2, so its
    // record is already in the list when reading stops.
    Write("levels.xml", LevelsFile("<Level_1>" + DeviceTypes("2") + "</Level_1><Level_2><Scores></Level_2>"));
    record->LoadLevels();
    ASSERT_EQ(record->levels.size(), 1u) << "what was read before the error stays";
    EXPECT_EQ(record->levels[0].stoveTypes, std::vector<int32_t>{2});
    EXPECT_TRUE(Logged("LoadLevels: WARNING : data/properties/levels.xml stops at line"));
}

// GetLevel counts from 1. With no levels it logs and returns a zeroed record; otherwise a number
// below 1 gives the first level and one past the end gives the last.
TEST_F(SettingsTest, LevelLookupIsClampedIntoTheList) {
    const sLevel& none = record->GetLevel(3);
    EXPECT_EQ(none.goldTime, 0);
    EXPECT_TRUE(none.stoveTypes.empty());
    EXPECT_TRUE(Logged("no story levels loaded"));

    Write("levels.xml", LevelsFile("<Level_1>" + DeviceTypes("1") + "</Level_1><Level_2>" + DeviceTypes("2") +
                                   "</Level_2><Level_3>" + DeviceTypes("3") + "</Level_3>"));
    record->LoadLevels();
    // Level N is written with stove kind N, so the front entry tells which level came back: -10
    // gives 1 and 1000 gives 3.
    const std::pair<int, int32_t> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-10, 1}, {4, 3}, {1000, 3}};
    for (const auto& [level, stove] : cases)
        EXPECT_EQ(record->GetLevel(level).stoveTypes.front(), stove) << level;
}

TEST_F(SettingsTest, RecordRegistersItselfUntilDestroyed) {
    EXPECT_EQ(TInstances::Get()->settings, record.get());
    EXPECT_TRUE(record->levels.empty());
    EXPECT_TRUE(record->passers.empty());
    EXPECT_TRUE(record->mStageLevels.empty());
    EXPECT_EQ(record->mGameCompleteLevel, 0);

    auto second = std::make_unique<TXML_params>();
    EXPECT_EQ(TInstances::Get()->settings, second.get());
    // The destructor may clear the registration only while it still points at the record going
    // away. TearDown resets this pointer again, which does nothing once it is empty.
    record.reset();
    EXPECT_EQ(TInstances::Get()->settings, second.get()) << "an older record leaves the newer one registered";
    second.reset();
    EXPECT_EQ(TInstances::Get()->settings, nullptr);
}

} // namespace
