// The interface loader: zones, task rows, the attraction meter and its
// smiles rules, cursor mode, level won, staff timings and person tables.

#include "IngameCases.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::IngameCase;
using settingstest::SettingsTest;

namespace {

using Ints = std::vector<int32_t>;
using Points = std::vector<sPoint>;

// A person section whose Stand is pic_wid wide.
std::string Person(const char* name, int width) {
    // Stand has no row attribute and Work2_N gives a row and col, so the checks can tell a missing
    // value, read as 0, from an element for which no grid is kept. The width is the one value that
    // differs between sections and shows which section an entry came from.
    return std::string("<") + name + "><Stand pic_x=\"10\" pic_wid=\"" + std::to_string(width) +
           "\" pic_hei=\"90\" col=\"8\" delay=\"5\"/><Work2_N pic_wid=\"3\" row=\"2\" col=\"2\"/>"
           "<Hand_food_E x=\"1\" y=\"2\" sfood_x=\"3\" sfood_y=\"4\"/>"
           "<InOut_stove in_row_2=\"5\" in_col_2=\"6\"/><Cursor c_x=\"-1\" c_y=\"-2\"/></" +
           name + ">";
}

const IngameCase kLoadUICases[] = {
    {"zones and task rows: containment, file order, three lists of one length",
     "<UI><Zones><Zone_3 x=\"3\" id=\"30\"/><Zone_1 x=\"1\" wind_y=\"9\"/><MyZone_A x=\"7\"/><Zone x=\"8\"/></Zones>"
     "<Task_ui><Task_2 x=\"1\" y=\"2\" text_x=\"3\" text_y=\"4\"/><Task_1 check_x=\"5\"/></Task_ui></UI>",
     "",
     [](const TXML_params& r) {
         ASSERT_EQ(r.mUIZones.size(), 3u) << "Zone without the underscore is no zone";
         // Zone_3 comes first because it is first in the file; the number in the name does not
         // sort. MyZone_A counts as well, since a name need only contain "Zone_".
         EXPECT_EQ(r.mUIZones[0].id, 30);
         EXPECT_EQ(r.mUIZones[1].wind_y, 9);
         EXPECT_EQ(r.mUIZones[2].x, 7);
         // Each row adds a point to all three lists, with 0 for what it does not give, so one
         // index means the same task in each. Task_1 has just check_x and still fills its icon and
         // text places.
         EXPECT_EQ(r.mTaskIconPoints, (Points{{1, 2}, {0, 0}}));
         EXPECT_EQ(r.mTaskTextPoints, (Points{{3, 4}, {0, 0}}));
         EXPECT_EQ(r.mTaskCheckPoints, (Points{{0, 0}, {5, 0}}));
     }},
    {"exact paths and names; the last element wins",
     "<UI><Attract scale_x=\"9\"/></UI><Attract scale_x=\"4\" scale_pic_hei=\"5\"/>"
     "<Win_process delay=\"1\" Start_Y=\"2\"/><Win_process delay=\"3\"/><cursor_mode delay=\"7\"/>"
     "<Cursor_mode delay=\"0x1F\"/>",
     "",
     [](const TXML_params& r) {
         EXPECT_EQ(r.mAttractScaleX, 4);
         EXPECT_EQ(r.mAttractPicHei, 5);
         EXPECT_EQ(r.mWinDelay, 3);
         EXPECT_EQ(r.mWinStartY, 0) << "the second element gives no Start_Y";
         // Hexadecimal text is accepted: 0x1F is 16 + 15 = 31.
         EXPECT_EQ(r.mCursorModeDelay, 31);
     }},
    {"smiles rules: thresholds closed by 999999, lists append on repeats",
     "<Attract><Hearts_num level_0_1=\"10\" level_1_2=\"25\" level_2_3=\"45\" level_3_4=\"70\" level_4_5=\"100\"/>"
     "<Hearts_num/>"
     "<FullSmilesIsCollected surv_money_1=\"1\" relax_money_3=\"6\" relax_money=\"50\"/>"
     "<FullSmilesIsCollected relax_money=\"+5\"/>"
     "<Stars x1=\"1\" y1=\"2\" y3=\"6\" x5=\"9\"/><Smiles eye_x=\"3\" mouth_y=\"4\"/></Attract>"
     "<Hearts_num level_0_1=\"99\"/>",
     "",
     [](const TXML_params& r) {
         // Each Hearts_num inside Attract adds its five thresholds and a closing 999999. The empty
         // second one adds five zeros and another 999999, twelve entries in all, and the 99
         // outside Attract is not among them.
         EXPECT_EQ(r.mSmileThresholds, (Ints{10, 25, 45, 70, 100, 999999, 0, 0, 0, 0, 0, 999999}));
         // Each FullSmilesIsCollected adds three steps to each list, so the first gives 1, 0, 0
         // and the second three zeros. The single relax_money value is overwritten instead.
         EXPECT_EQ(r.mSurvivalMoneySteps, (Ints{1, 0, 0, 0, 0, 0}));
         EXPECT_EQ(r.mRelaxMoneySteps, (Ints{0, 0, 6, 0, 0, 0}));
         EXPECT_EQ(r.mRelaxFullSmilesMoney, 0) << "the second element's +5 is malformed";
         EXPECT_EQ(r.mSmileStarPoints, (Points{{1, 2}, {0, 0}, {0, 6}, {0, 0}, {9, 0}}));
         EXPECT_EQ(r.mSmileEyeX, 3);
         EXPECT_EQ(r.mSmileMouthY, 4);
     }},
    {"staff timings: doubles take fractions, not exponents; Speed only in the Personnel section",
     "<Speed speed_0=\"9\"/><Personnel Article_action_delay=\"40\" scale=\"0.75\">"
     "<Speed speed_0=\"1.5\" speed_bonus=\"1e0\" order_bring_a=\"100\" order_bring_b=\"160\" food_take_time_2=\"7\"/>"
     "<Personnel scale=\"9\"/><Food_box dx=\"-2\" dy=\"3\"/></Personnel>",
     "",
     [](const TXML_params& r) {
         EXPECT_EQ(r.mArticleActionDelay, 40);
         EXPECT_DOUBLE_EQ(r.mPersonnelScale, 0.75) << "a Personnel inside Personnel is not read";
         // The list has four speeds whether or not the attributes are there. The 9 from the Speed
         // outside Personnel does not show up.
         EXPECT_EQ(r.mStaffSpeeds, (std::vector<double>{1.5, 0.0, 0.0, 0.0}));
         // The text 1e0 is refused as a whole and reads 0, not 1.
         EXPECT_EQ(r.mStaffBonusSpeed, 0.0);
         EXPECT_EQ(r.mOrderBringMax, 160);
         // These attributes count from 1, so food_take_time_2 lands at index 1, whereas speed_0
         // above fills index 0.
         EXPECT_EQ(r.mFoodTakeTimes, (Ints{0, 7, 0}));
         EXPECT_EQ(r.mFoodBoxDX, -2);
     }},
    {"person sections: one entry per section in file order, any missing attribute 0",
     "<Personnel><Stand pic_wid=\"99\"/>" + Person("Male", 40) + Person("Female", 42) + Person("Blonde", 44) +
         Person("Hero", 60) + Person("Hero", 61) + "</Personnel>",
     "",
     [](const TXML_params& r) {
         // The Stand directly under Personnel, 99 wide, belongs to no person section and adds no
         // entry; the first width is Male's 40.
         const auto& stand = r.mAnimPictures[PersonAnim::Stand];
         ASSERT_EQ(stand.size(), 5u) << "a second Hero adds a fifth entry";
         EXPECT_EQ(stand[0].pic_wid, 40);
         EXPECT_EQ(stand[3].pic_wid, 60);
         // The foot point is the left edge plus half the width: 10 + 60 / 2 = 40.
         EXPECT_EQ(stand[3].pic_x + stand[3].pic_wid / 2, 40) << "the heroine's foot point";
         EXPECT_EQ(r.mAnimFrameGrids[PersonAnim::Stand][0], (sGrid{0, 8})) << "no row";
         EXPECT_EQ(r.mAnimDelays[PersonAnim::Stand][0], 5);
         EXPECT_EQ(r.mAnimPictures[PersonAnim::Work2_N].size(), 5u);
         EXPECT_TRUE(r.mAnimFrameGrids[PersonAnim::Work2_N].empty()) << "Work2_N has no grid";
         EXPECT_TRUE(r.mAnimPictures[PersonAnim::Walk_S].empty());
         EXPECT_EQ(r.mHandFoodPoints[HandDirection::E][0], (sPoint{1, 2}));
         EXPECT_EQ(r.mHandSingleFoodPoints[HandDirection::E][0], (sPoint{3, 4}));
         EXPECT_TRUE(r.mHandFoodPoints[HandDirection::S].empty());
         // The last index before the person picks the numbered pair, so in_row_2 and in_col_2 are
         // at 1. One InOut_stove adds an entry to each of the six lists of its device, which keeps
         // the person index the same across them.
         const auto& in2 = r.mInOutFrameGrids[InOutDevice::Stove][0][1];
         ASSERT_EQ(in2.size(), 5u);
         EXPECT_EQ(in2[0], (sGrid{5, 6}));
         EXPECT_EQ(r.mInOutFrameGrids[InOutDevice::Stove][1][0][0], (sGrid{0, 0})) << "the other five lists too";
         EXPECT_EQ(r.mPersonCursorPoints.size(), 5u);
     }},
};

TEST_F(SettingsTest, InterfaceLoaderCases) {
    settingstest::RunCases(&TXML_params::LoadUI, kLoadUICases);
}

TEST_F(SettingsTest, InterfaceLoaderWithoutTheFile) {
    record->LoadUI();
    // The closing 999999 is added along with a Hearts_num, not at the end of the loader, so a
    // missing file leaves the list empty.
    EXPECT_TRUE(record->mSmileThresholds.empty()) << "no 999999 without a Hearts_num";
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadUI: WARNING : cannot read data/properties/settings_ingame.xml"));
}

} // namespace
