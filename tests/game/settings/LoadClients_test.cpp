// The clients loader: customers' smiles, tax, the heroine, upgrade prices
// and buy window, interior, barrier, bonuses, passers-by, interior tables,
// tasks and statistics.

#include "IngameCases.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::IngameCase;
using settingstest::SettingsTest;

namespace {

using Ints = std::vector<int32_t>;
using Points = std::vector<sPoint>;

// Each row is a whole file of its own and a check of the record it gives, so no row sees what
// another one set. The first string goes inside InGame, the second beside it; adjacent literals
// join into one, so only the comma marks where the first ends.
const IngameCase kCases[] = {
    {"smiles, tax: fixed counts, exact paths",
     "<Clients><Smiles x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/><Num Num=\"6\"/></Clients><Smiles x1=\"9\"/>"
     "<Tax><Tax2 time=\"100\" money=\"5\"/></Tax>",
     "",
     [](const TXML_params& r) {
         // The list holds five points however few the file gives: x1 to y2 fill two, the others
         // stay zero. The Smiles with x1="9" stands outside Clients, and reading it would have put
         // 9 in the first point.
         EXPECT_EQ(r.clientSmilePoints, (Points{{1, 2}, {3, 4}, {0, 0}, {0, 0}, {0, 0}}));
         EXPECT_EQ(r.clientNum, 6);
         // Stored as written, unlike the heroine's times below, which are multiplied by 100.
         EXPECT_EQ(r.taxTime, 100);
         EXPECT_EQ(r.taxMoney, 5);
     }},
    {"the heroine: seconds to ticks, bonus times truncated, read in file order",
     "<Hero><Speed speed_0=\"2.5\" speed_3=\"3\" order_bring_a=\"100\" food_take_time_3=\"9\"/>"
     "<SingleFoodMakers Time_0=\"4\" Time_Bonus=\"-1.5\" Provision_1=\"2\"/>"
     "<Stove Time_2=\"7\" Time_3=\"2.5\" Time_Bonus=\"2.999\"/>"
     "<FoodUpgrades Time_0=\"1.25\" Time_Bonus=\"2.3\"/></Hero>",
     "",
     [](const TXML_params& r) {
         // The number in the attribute name picks the slot, counted from 0, so the absent speed_1
         // and speed_2 leave 0.0 between the two given.
         EXPECT_EQ(r.heroSpeeds, (std::vector<double>{2.5, 0.0, 0.0, 3.0}));
         EXPECT_EQ(r.heroOrderBringA, 100);
         // These names count from 1: food_take_time_3 lands at index 2, while speed_3 above lands
         // at index 3.
         EXPECT_EQ(r.heroFoodTakeTimes, (Ints{0, 0, 9}));
         // Seconds become ticks by a factor of 100, so 7 gives 700. The text must be an integer
         // before it is scaled, which is why 2.5 yields neither 250 nor 200.
         EXPECT_EQ(r.heroStoveTimes, (Ints{0, 0, 700, 0})) << "an integer time written 2.5 is 0";
         // The upgrade times are read as doubles, so the fraction that a stove time loses survives
         // here: 1.25 gives 125.0.
         EXPECT_EQ(r.heroFoodUpgradeTimes, (std::vector<double>{125.0, 0.0, 0.0, 0.0}));
         EXPECT_EQ(r.heroSingleMakerTimes, (Ints{400, 0, 0, 0}));
         EXPECT_EQ(r.heroSingleMakerProvision, 2);
         // One entry per element, in file order, cut toward zero after scaling: -1.5 gives -150,
         // 2.999 gives 299.9 and so 299. 2.3 has no exact binary form and times 100 falls just
         // under 230, hence 229; rounding instead would give 300 and 230.
         EXPECT_EQ(r.heroBonusTimes, (Ints{-150, 299, 229}))
             << "the makers stand first, so the stoves would read their time";
     }},
    {"upgrade prices: fixed ranges, conversions, repeats append, records overwrite",
     "<Upgrade><Article cost_0=\"300\"/><Article cost_0=\"0x1F\"/><Staff cost_0=\"50\" cost_1=\"100\"/>"
     "<Stove cost_0=\"+5\" cost_1=\"5 \" cost_2=\"-7\"/><Tab pic_wid=\"1\"/><Tab pic_x=\"2\"/>"
     "<Buy_window x=\"1\" cancel_y=\"6\"><Money_ico x_1=\"1\" y_2=\"2\"/><Text_Effects x_2_2=\"5\"/>"
     "<Text_Rect wid_1=\"3\" hei_2=\"4\"/></Buy_window></Upgrade>",
     "",
     [](const TXML_params& r) {
         // Every Article adds an entry instead of replacing the last one; 0x1F is hexadecimal for
         // 31.
         EXPECT_EQ(r.upgradeArticleCosts, (Ints{300, 31}));
         // The staff's three slots start at cost_1, so 100 stands at index 0 and the 50 of cost_0
         // appears nowhere.
         EXPECT_EQ(r.upgradeStaffCosts, (Ints{100, 0, 0})) << "no cost_0 for staff";
         // Here the four slots start at cost_0. A leading plus and a trailing space each make the
         // number malformed, which reads as 0, while a minus sign is accepted.
         EXPECT_EQ(r.upgradeStoveCosts, (Ints{0, 0, -7, 0}));
         EXPECT_TRUE(r.upgradeFoodUpgCosts.empty());
         // The second Tab replaces the whole record, not just the attribute it names: the width 1
         // from the first Tab is gone.
         EXPECT_EQ(r.upgradeTabPic, (sPicRect{2, 0, 0, 0, 0, 0}));
         EXPECT_EQ(r.buyWindow.x, 1);
         EXPECT_EQ(r.buyWindow.cancel_y, 6);
         // The suffix is the point's number from 1, so x_1 and y_2 fill one half each of two
         // different points.
         EXPECT_EQ(r.buyWindowMoneyIcons, (Points{{1, 0}, {0, 2}}));
         EXPECT_EQ(r.buyWindowEffectPoints, (Points{{0, 0}, {0, 0}, {5, 0}}));
         // The size is asserted before the elements are used, since indexing past the end of a
         // vector is undefined and could crash the run instead of failing one case.
         ASSERT_EQ(r.buyWindowTextRects.size(), 2u);
         EXPECT_EQ(r.buyWindowTextRects[0].pic_wid, 3);
         EXPECT_EQ(r.buyWindowTextRects[1].pic_hei, 4);
     }},
    {"interior: its buttons by element order, ComeLevels up to the first gap",
     "<Interier num=\"3\" max_pers=\"4\"><Interier num=\"9\"/><Wall bttn_x=\"2\"/><Floor bttn_x=\"1\"/>"
     "<Street bttn_x=\"4\" outside_front_x=\"5\"/><Unique x=\"6\" bttn_x=\"7\"/><Barrier x=\"9\"/>"
     "<ComeLevels upg_1=\"3\" upg_2=\"7\" upg_4=\"9\"/><ComeLevels upg_2=\"5\"/>"
     "<UpgradeWindow window_x=\"8\" upg_1_x=\"1\" upg_2_y=\"2\"/></Interier><Barrier x=\"10\" y=\"11\"/>",
     "",
     [](const TXML_params& r) {
         EXPECT_EQ(r.interierNum, 3) << "an Interier inside Interier is not read";
         EXPECT_EQ(r.interierMaxPers, 4);
         // Wall, Floor, Street and Unique each add a button as they come in the file, so moving an
         // element in the file moves its index here.
         EXPECT_EQ(r.interierButtons, (Points{{2, 0}, {1, 0}, {4, 0}, {7, 0}}));
         EXPECT_EQ(r.interierOutsideFront, (sPoint{5, 0}));
         EXPECT_EQ(r.interierUnique, (sPoint{6, 0}));
         // Reading stops at the first missing attribute: upg_3 is absent, so the 9 of upg_4 is
         // dropped. The second ComeLevels starts with a gap at upg_1, so it neither adds its 5 nor
         // clears the two levels already read.
         EXPECT_EQ(r.interierComeLevels, (Ints{3, 7}));
         EXPECT_EQ(r.interierWindow, (sPoint{8, 0}));
         EXPECT_EQ(r.interierWindowUpgPoints, (Points{{1, 0}, {0, 2}, {0, 0}}));
         // Only the Barrier directly in InGame counts; the one inside Interier, with x="9", is
         // passed over.
         EXPECT_EQ(r.barrier, (sPoint{10, 11}));
     }},
    {"bonuses: times in ticks, placements whole",
     "<Bonus><Personnel_speed row=\"1\" col=\"8\" action_time=\"15\" recovery_time=\"40\"/>"
     "<Clown delta_time_min=\"3\" delta_time_max=\"4\"/>"
     "<Sauce x=\"1\" priority=\"2\" pic_wid=\"3\" hero_x=\"5\" foundation_y=\"6\" food_c_y=\"7\"/>"
     "<Advertisement x=\"8\" priority=\"9\" pic_hei=\"10\" right_y=\"11\" chance=\"12\"/></Bonus>",
     "",
     [](const TXML_params& r) {
         // Only the times are scaled by 100, so 15 gives 1500 while col keeps its 8.
         EXPECT_EQ(r.bonusPersonnelSpeed.action_time, 1500);
         EXPECT_EQ(r.bonusPersonnelSpeed.recovery_time, 4000);
         EXPECT_EQ(r.bonusPersonnelSpeed.col, 8);
         // The file has no element for this bonus, and its record simply stays zero.
         EXPECT_EQ(r.bonusMusic.action_time, 0);
         // The clown's limits are kept as written: 4 stays 4 and is not turned into 400 ticks.
         EXPECT_EQ(r.bonusClown.max, 4);
         EXPECT_EQ(r.bonusSauce.place.pic_wid, 3);
         // The element does give hero_x="5", but the sauce's placement leaves that field unread.
         EXPECT_EQ(r.bonusSauce.place.hero_x, 0);
         EXPECT_EQ(r.bonusSauce.foundation_y, 6);
         EXPECT_EQ(r.bonusSauce.food_c_y, 7);
         EXPECT_EQ(r.bonusAdvertisement.place.x, 0) << "the board places it";
         EXPECT_EQ(r.bonusAdvertisement.place.pic_hei, 10);
         EXPECT_EQ(r.bonusAdvertisement.chance, 12);
     }},
    {"passers: containment in file order, complete records, doubles without exponents",
     "<Passers><Passer_1 auto=\"1\" img_r=\"passers/a_r\" img_l=\"passers/a_l\" wheel_img=\"passers/w\" "
     "scale=\"0.75\" stages=\"1,3\" pic_wid_l=\"5\" wheel2_y_l=\"6\" wheel_pic_hei=\"7\" move_speed=\".5\"/>"
     "<Car scale=\"2\"/><OldPasser_2 scale=\"1e0\" img_r=\"../../escape\"/></Passers>",
     "",
     [](const TXML_params& r) {
         // A name only has to contain Passer_, so OldPasser_2 makes a record and Car does not.
         ASSERT_EQ(r.passers.size(), 2u);
         const sPasserParams& car = r.passers[0];
         EXPECT_EQ(car.autoValue, 1);
         EXPECT_EQ(car.images, (std::vector<std::wstring>{L"passers/a_r", L"passers/a_l", L"passers/w"}));
         EXPECT_DOUBLE_EQ(car.scale, 0.75);
         // A double may start with the point, without a leading zero.
         EXPECT_EQ(car.move_speed, 0.5);
         // The stage list stays one piece of text here; the loader does not split it at the comma.
         EXPECT_EQ(car.stages, L"1,3");
         // Attributes ending in _l fill the second entry of each pair, so the width 5 is at index
         // 1, as is the 6 of wheel2_y_l below.
         ASSERT_EQ(car.picRects.size(), 2u);
         EXPECT_EQ(car.picRects[1].pic_wid, 5);
         EXPECT_EQ(car.wheel2Points, (Points{{0, 0}, {0, 6}}));
         EXPECT_EQ(car.wheelPic.pic_hei, 7);
         const sPasserParams& bare = r.passers[1];
         // An exponent makes the number malformed, so 1e0 reads as 0.0 and not as 1.0.
         EXPECT_EQ(bare.scale, 0.0);
         EXPECT_EQ(bare.images, (std::vector<std::wstring>{L"", L"", L""})) << "the climbing name is refused";
         // The pairs have their full length even when the element gives none of their attributes,
         // so a reader can use index 1 on every passer.
         EXPECT_EQ(bare.picRects.size(), 2u);
         EXPECT_EQ(bare.wheel1Points.size(), 2u);
     }},
    {"interior tables: a grid needs a row and a column, only 0 is replaced",
     "<InterierTable><Table_1 x=\"1\" priority=\"5\" num_rows=\"0\" num_cols=\"4\" img_path=\"flowers\"/>"
     "<Table_2 num_rows=\"-2\"/></InterierTable>",
     "",
     [](const TXML_params& r) {
         ASSERT_EQ(r.interierTablePlaces.size(), 2u);
         EXPECT_EQ(r.interierTablePlaces[0].x, 1);
         EXPECT_EQ(r.interierTablePlaces[0].priority, 0) << "not read";
         // A count of 0, written or missing, becomes 1: Table_1 turns 0 by 4 into 1 by 4, and
         // Table_2 gets its missing column. The negative count is not 0 and passes through
         // unchanged.
         EXPECT_EQ(r.interierTableGrids, (std::vector<sGrid>{{1, 4}, {-2, 1}}));
         // A table without a picture still adds an empty name, which keeps this list in step with
         // the places and grids.
         EXPECT_EQ(r.interierTableImages, (std::vector<std::wstring>{L"flowers", L""}));
     }},
    {"tasks: rows of their own sections, records from exact names",
     "<Tasks><Task_1 x=\"9\"/><Random_OrderGetFromTask_Probability value=\"40\"/><Tablo bttn_y=\"3\"/>"
     "<Task_dialog><Title_text x=\"1\" y=\"2\"/><Task_1 x=\"1\" curr_num_c_x=\"2\" text_wid=\"3\"/><Task_2/>"
     "<OldTask_3 check_y=\"4\"/></Task_dialog>"
     "<Statistic><Task_1 num_x=\"5\" text_hei=\"6\"/><Title text_x=\"7\" num_c_y=\"8\"/>"
     "<Gold time_x=\"9\" brand_y=\"10\"/><BestTime value_y=\"11\"/></Statistic></Tasks>",
     "",
     [](const TXML_params& r) {
         EXPECT_EQ(r.tasksOrderFromTaskProbability, 40);
         EXPECT_EQ(r.tasksTablo.bttn_y, 3);
         EXPECT_EQ(r.taskDialogTitleText, (sPoint{1, 2}));
         // Three names in Task_dialog contain Task_, so each list has three entries, zero where a
         // row lacks the attribute.
         EXPECT_EQ(r.taskDialogTaskPoints, (Points{{1, 0}, {0, 0}, {0, 0}})) << "Task_1 of Tasks itself is no row";
         EXPECT_EQ(r.taskDialogCurrNumCentres[0], (sPoint{2, 0}));
         EXPECT_EQ(r.taskDialogCheckPoints[2], (sPoint{0, 4}));
         EXPECT_EQ(r.taskDialogTextRects[0].pic_wid, 3);
         // The Statistic section fills lists of its own, so its Task_1 adds nothing to the
         // dialog's rows and gets none from them.
         EXPECT_EQ(r.statisticTaskNumPoints, (Points{{5, 0}}));
         EXPECT_EQ(r.statisticTaskTextRects[0].pic_hei, 6);
         EXPECT_EQ(r.statisticTitle.text_x, 7);
         EXPECT_EQ(r.statisticTitle.num_c_y, 8);
         // One Gold element is split into two points: time_x goes to this one, brand_y to the
         // next.
         EXPECT_EQ(r.statisticGoldTime, (sPoint{9, 0}));
         EXPECT_EQ(r.statisticGoldBrand, (sPoint{0, 10}));
         EXPECT_EQ(r.statisticBestTime.value_y, 11);
     }},
};

// The cases check records only, so the log is looked at afterwards. The warning comes from the
// passers case, and changing the path or the element's name there means changing it here too.
TEST_F(SettingsTest, ClientsLoaderCases) {
    settingstest::RunCases(&TXML_params::LoadClients, kCases);
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadClients: WARNING : refusing the path \"../../escape\" of "
                       "OldPasser_2 img_r"));
}

// No settings file is written first, so the loader must return with its lists empty and a warning
// that carries its own name.
TEST_F(SettingsTest, ClientsLoaderWithoutTheFile) {
    record->LoadClients();
    EXPECT_TRUE(record->passers.empty());
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadClients: WARNING : cannot read data/properties/settings_ingame.xml"));
}

} // namespace
