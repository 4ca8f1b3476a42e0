// The foods loader: foods, stoves, centre table, shops, drinks tables and
// the interface layout of settings_ingame.xml.

#include "IngameCases.h"

#include <vector>

using namespace Quill;
using settingstest::IngameCase;
using settingstest::SettingsTest;

namespace {

using Ints = std::vector<int32_t>;
using Points = std::vector<sPoint>;

// Every case gets a fresh record, so a zero or an empty list in a check means that this case's own
// elements did not fill it.
const IngameCase kLoadFoodsCases[] = {
    {"dishes and single foods share the effect lists in file order; the number in a name is not read",
     "<Foods><FoodCost_7 meat_cost=\"70\" flare_time=\"760\"/><FoodCost_1 meat_cost=\"10\"/>"
     "<FoodCost_2 meat_cost=\"20\" flare_dx=\"3\"/>"
     "<Simple_Food_1 cost_0=\"1\" cost_1=\"2\" cost_3=\"4\" flare_time=\"695\" "
     "flare_dy=\"-5\"/><Simple_Food_2/></Foods>",
     "",
     [](const TXML_params& r) {
         // Position in the file decides the index: FoodCost_7 comes first and so its price 70 is
         // entry 0, ahead of FoodCost_1.
         EXPECT_EQ(r.mFoodPrices, (Ints{70, 10, 20}));
         // Three dishes and then two single foods make five entries, with 0 where flare_time is
         // missing. Adding a dish in front would move every single food's entry up by one.
         EXPECT_EQ(r.mFoodEffectTimes, (Ints{760, 0, 0, 695, 0}));
         EXPECT_EQ(r.mFoodEffectOffsets[2], (sPoint{3, 0}));
         EXPECT_EQ(r.mFoodEffectOffsets[3], (sPoint{0, -5})) << "single food kind 0 takes entry 3";
         ASSERT_EQ(r.mSingleFoodPrices.size(), 2u);
         EXPECT_EQ(r.mSingleFoodPrices[0], (Ints{1, 2, 0, 4})) << "a missing cost_2 still gives four values";
     }},
    {"an element that satisfies two tests is read by both; containment, not prefix",
     "<Foods><MyUpgrade_9 upg_cost=\"5\"/><Upgrade_ upg_cost=\"6\"/><Upgrade upg_cost=\"7\"/></Foods>", "",
     [](const TXML_params& r) {
         // MyUpgrade_9 and Upgrade_ both contain Upgrade_ and add a price each. The plain Upgrade
         // lacks the underscore, so its 7 is left out.
         EXPECT_EQ(r.mFoodUpgradePrices, (Ints{5, 6}));
     }},
    {"Foods_xy always gives six points; FlyFood and Anim convert as integers or doubles",
     "<Foods><Foods_xy x1=\"4\" y1=\"5\"/><FlyFood dY=\"1.5\" dY_limit=\"0.5\" vel_min=\"0.5\" vel_max=\"1e2\" "
     "len=\"200\"/><Anim dtime=\"3\" speed=\"1.25\"/></Foods>",
     "",
     [](const TXML_params& r) {
         EXPECT_EQ(r.mDeviceItemPoints, (Points{{4, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
         // One FlyFood element mixes two conversions: dY is a double and keeps its fraction, while
         // dY_limit in the next check is an integer.
         EXPECT_EQ(r.mDropStep, 1.5);
         EXPECT_EQ(r.mDropLimit, 0) << "0.5 is malformed for an integer";
         EXPECT_EQ(r.mMoverMinSpeed, 0.5);
         // Text with an exponent reads as 0.0, so 1e2 does not become 100.
         EXPECT_EQ(r.mMoverMaxSpeed, 0.0) << "no exponents";
         EXPECT_EQ(r.mMoverMaxDistance, 200.0);
         EXPECT_EQ(r.mFoodAnimDelay, 3);
         // 1.25 has an exact binary form, so comparing with plain equality is sound here.
         EXPECT_EQ(r.mFoodAnimSpeed, 1.25f);
     }},
    {"the last scalar wins; hexadecimal is read, a plus sign is not",
     "<Foods><BurgerLife hot=\"100\" perish=\"200\"/><BurgerLife hot=\"0x1F\"/><Food_rec value=\"+5\"/>"
     "<Food_dY dY=\"-3\"/></Foods>",
     "",
     [](const TXML_params& r) {
         // The second BurgerLife overwrites the first: 0x1F is 1 * 16 + 15 = 31. It replaces both
         // values, so the 200 of the first element does not survive in the next check.
         EXPECT_EQ(r.mDishHotTime, 31);
         EXPECT_EQ(r.mDishPerishTime, 0) << "the second element gives no perish";
         // The plus sign makes the text malformed and the value 0, whereas the minus sign of
         // Food_dY is read.
         EXPECT_EQ(r.mRecycleFee, 0);
         EXPECT_EQ(r.mFoodLayerHeight, -3);
     }},
    {"sections are whole paths: Foods elements elsewhere are not read",
     "<Stoves><Food_dY dY=\"9\"/></Stoves><Foods><Inner><FoodCost_1 meat_cost=\"1\"/></Inner></Foods>",
     "<Foods><Food_dY dY=\"8\"/></Foods>",
     [](const TXML_params& r) {
         // Neither candidate counts: the 9 is in Stoves instead of Foods, and the 8 is in a Foods
         // beside InGame.
         EXPECT_EQ(r.mFoodLayerHeight, 0);
         // FoodCost_1 is one level too deep, inside Inner, so it is not directly in the Foods
         // section.
         EXPECT_TRUE(r.mFoodPrices.empty());
     }},
    {"stove rows: one shared item-point list, zones apart, step offsets in file order",
     "<Stoves><Stove_left_1 x=\"1\" hero_y=\"7\" item_x=\"11\"/><Stove_left_2 x=\"2\" item_x=\"12\"/>"
     "<Stove_right_1 x=\"3\" item_x=\"13\"/><Stove_Zone_left_1 x=\"4\" hero_x=\"5\"/>"
     "<InOut_left dx=\"1\"/><InOut_right dx=\"3\"/><InOut_bottom dx=\"2\"/>"
     "<Food Num=\"3\" c_x_1=\"1\" c_y_3=\"9\" pic_wid=\"50\"/><Icon x=\"6\" y=\"7\"/>"
     "<Device_1 Male_rows=\"2\" Blonde_rows=\"3\"/></Stoves>",
     "",
     [](const TXML_params& r) {
         ASSERT_EQ(r.mStovePlacesLeft.size(), 2u) << "a Stove_Zone_left_ is no Stove_left_";
         EXPECT_EQ(r.mStovePlacesLeft[0].hero_y, 7);
         EXPECT_EQ(r.mStovePlacesRight.size(), 1u);
         // Left and right stoves share this list in file order. The right row's first stove
         // therefore has its item point at index 2, after the two left ones, although its own
         // place is at index 0 of the right list.
         EXPECT_EQ(r.mStoveItemPoints, (Points{{11, 0}, {12, 0}, {13, 0}}));
         ASSERT_EQ(r.mStoveZonesLeft.size(), 1u);
         EXPECT_EQ(r.mStoveZonesLeft[0].hero_x, 0) << "zones keep no stand points";
         // The offsets follow the file and not a fixed order of sides: right is written before
         // bottom, so dx 3 is at index 1 and dx 2 at index 2.
         EXPECT_EQ(r.mStoveStepOffsets, (Points{{1, 0}, {3, 0}, {2, 0}})) << "a bottom row then reads the right step";
         EXPECT_EQ(r.mStoveCapacity, 3);
         // The number in c_x_1 and c_y_3 picks the slot from 1, so the first and third slots are
         // half filled and the second stays zero.
         EXPECT_EQ(r.mStoveItemSlots, (Points{{1, 0}, {0, 0}, {0, 9}}));
         EXPECT_EQ(r.mStoveFoodRect, Rect(0, 0, 50, 0));
         EXPECT_EQ(r.mStoveIconY, 7);
         ASSERT_EQ(r.mDeviceAnims.size(), 1u);
         // Each attribute has a fixed slot and the values are not packed together: Male_rows is at
         // index 0, Blonde_rows at index 2, and a missing one leaves 0.
         EXPECT_EQ(r.mDeviceAnims[0].rows, (Ints{2, 0, 3, 0})) << "four values without Hero_rows";
     }},
    {"shops: Box_ by section; hire prices stop at the first gap",
     "<Provisions><Provision_1 x=\"1\"/><Box_1 x=\"2\" buy_cost=\"2.5\" num=\"3\" cost_x=\"4\" num_y=\"5\"/>"
     "<Twink delta_alpha=\"15\" dtime=\"2\" num=\"3\"/></Provisions>"
     "<Staffs><Box_1 buy_cost=\"7\"/><Box_2/><Costs staff_1=\"100\" staff_2=\"200\" staff_4=\"400\"/></Staffs>"
     "<DrinksTable><DrinksTable_1 x=\"9\" cost=\"50\" personal_x=\"3\"/></DrinksTable>",
     "",
     [](const TXML_params& r) {
         // Both sections hold a Box_1, and the section decides which lists it fills: this one goes
         // to the provision boxes, the one in Staffs to the staff boxes.
         EXPECT_EQ(r.mProvisionPlaces.size(), 1u);
         ASSERT_EQ(r.mProvisionBoxes.size(), 1u);
         // Box prices are floats, so 2.5 keeps its half.
         EXPECT_EQ(r.mProvisionBoxPrices, std::vector<float>{2.5f});
         EXPECT_EQ(r.mProvisionBoxCounts, Ints{3});
         EXPECT_EQ(r.mProvisionBoxCountPoints, (Points{{0, 5}}));
         EXPECT_EQ(r.mTwinkCount, 3);
         EXPECT_EQ(r.mStaffBoxes.size(), 2u);
         // Box_2 has no price and still adds 0.0f, which keeps the prices in step with the boxes.
         EXPECT_EQ(r.mStaffBoxPrices, (std::vector<float>{7.0f, 0.0f}));
         // The count runs from staff_1 until an attribute is missing. Without staff_3 it ends at
         // two prices, so an index into this list can never skip a staff number.
         EXPECT_EQ(r.mStaffHirePrices, (Ints{100, 200})) << "staff_4 is past the gap";
         EXPECT_EQ(r.mDrinksTablePrices, Ints{50});
         EXPECT_EQ(r.mDrinksTableStaffPoints, (Points{{3, 0}}));
     }},
    {"Costs without staff_1 leaves every hire free", "<Staffs><Costs staff_2=\"5\"/></Staffs>", "",
     [](const TXML_params& r) { EXPECT_TRUE(r.mStaffHirePrices.empty()); }},
    {"the interface: UI only directly in InGame, the board element apart from its rows",
     "<UI x=\"1\" y=\"2\" wid=\"3\" hei=\"4\"><UI x=\"9\"/>"
     "<Task_ui x=\"5\" y=\"6\" pic_wid=\"7\"><Task_1 x=\"8\"/></Task_ui>"
     "<Timer time_color_r=\"10\" time_color_b=\"30\"/><Staff_bttn x=\"1\" delay=\"3\"/>"
     "<Box x=\"4\" y=\"5\" speed=\"6\"/></UI>",
     "",
     [](const TXML_params& r) {
         // The UI nested inside UI is not directly in InGame, so its x="9" does not overwrite this
         // 1.
         EXPECT_EQ(r.mUIPanelX, 1);
         EXPECT_EQ(r.mUIPanelHeight, 4);
         EXPECT_EQ(r.mTaskBoard.x, 5);
         EXPECT_EQ(r.mTaskBoard.pic_wid, 7);
         EXPECT_TRUE(r.mTaskIconPoints.empty()) << "the rows belong to another loader";
         // The colour always has three entries; the one not given stays 0 between 10 and 30
         // instead of closing up.
         EXPECT_EQ(r.mTimerColor, (Ints{10, 0, 30}));
         EXPECT_EQ(r.mStaffButton.delay, 3);
         EXPECT_EQ(r.mBoxSpeed, 6);
     }},
};

// Each check sees only the record, so a failure is traced by the case's title and not by the log.
TEST_F(SettingsTest, FoodsLoaderCases) {
    settingstest::RunCases(&TXML_params::LoadFoods, kLoadFoodsCases);
}

// Without a file the lists stay empty and the numbers 0, and the one sign of trouble is the
// warning under the loader's own name.
TEST_F(SettingsTest, FoodsLoaderWithoutTheFile) {
    record->LoadFoods();
    EXPECT_TRUE(record->mFoodPrices.empty());
    EXPECT_EQ(record->mDishHotTime, 0);
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadFoods: WARNING : cannot read data/properties/settings_ingame.xml"));
}

} // namespace
