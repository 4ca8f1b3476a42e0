/*
 * Checks how Load turns the sections of settings_ingame.xml into the record's points, pictures and
 * lists. Each test writes a small file, calls Load once and compares the results, with an eye to
 * which element names are matched, what a missing attribute becomes and in what order lists grow.
 * Load also runs the loaders of other settings files, and the last test leaves out the in-game
 * file to show that they still run.
 */
#include "SettingsFixture.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::SettingsTest;

namespace {

// The first text lands inside InGame and the second after it but still inside Settings. Both go in
// as raw markup, so the caller has to keep the tags balanced.
std::string Ingame(const std::string& inGame, const std::string& outside = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>\n<InGame>\n" + inGame + "</InGame>\n" + outside +
           "</Settings>\n";
}

// An element is tested against each name rule in turn, and a match does not end the search.
// Article_Zone_1 therefore fills both a place and a zone, and list sizes depend on how many rules
// a name meets.
TEST_F(SettingsTest, OrderTableRulesAreIndependentTests) {
    Write("settings_ingame.xml",
          Ingame("<Person><Hand Foods_num=\"3\"/></Person>\n"
                 "<Hand Foods_num=\"9\"/>\n"
                 "<Articles>\n"
                 "<Article_1 x=\"100\" y=\"-20\" priority=\"5\" pic_x=\"1\" pic_y=\"2\" pic_wid=\"30\" pic_hei=\"40\" "
                 "personal_male_x=\"7\" hero_y=\"8\"/>\n"
                 "<Article_Zone_1 x=\"90\" y=\"10\" priority=\"6\" pic_wid=\"50\" hero_x=\"4\"/>\n"
                 "<FoodLine x1=\"10\" y=\"300\" x2=\"500\"/>\n"
                 "<Upgrade_cost x=\"12\" y=\"2.5\"/>\n"
                 "<Food c_x_1=\"1\" c_y_1=\"2\" c_x_4=\"7\" c_y_4=\"8\"/><Food/>\n"
                 "<Foods_Cost/>\n"
                 "<Food_box dx=\"-3\" dy=\"4\"/>\n"
                 "<TurnList x1=\"1\" y1=\"2\" x_2=\"9\" x2=\"3\" y2=\"4\" x3=\"5\" y3=\"6\"/>\n"
                 "<Stars><Star_1 Num=\"3\" Inc=\"1\"/><MyStar_2 Num=\"5\" Inc=\"2\"/></Stars>\n"
                 "</Articles>\n"));
    record->Load();
    EXPECT_EQ(record->handFoodsNum, 3) << "only the Hand of the Person section counts";

    ASSERT_EQ(record->articlePlaces.size(), 2u) << "an Article_Zone_ is an Article_ too";
    EXPECT_EQ(record->articlePlaces[0].y, -20);
    EXPECT_EQ(record->articlePlaces[0].personal_male_x, 7);
    EXPECT_EQ(record->articlePlaces[0].hero_y, 8);
    EXPECT_EQ(record->articlePlaces[1].hero_x, 4) << "the zone read as a full place";
    ASSERT_EQ(record->articleZones.size(), 1u);
    // The same element as articlePlaces[1]: its width of 50 is kept in the zone, but its hero_x of
    // 4 is dropped.
    EXPECT_EQ(record->articleZones[0].pic_wid, 50);
    EXPECT_EQ(record->articleZones[0].hero_x, 0) << "a zone keeps no stand points";

    // FoodLine gives a single y, which goes to the first point. The second point takes x2 and has
    // -1 for y, not the 0 that missing values get elsewhere.
    EXPECT_EQ(record->foodLine, (std::vector<sPoint>{{10, 300}, {500, -1}}));
    EXPECT_EQ(record->articleUpgradeCost, (sPoint{12, 0})) << "a value with a decimal point is 0";
    // Each Food adds four cells even when it has no attributes, so the second one adds four zero
    // points. Attribute numbers count from 1, which puts c_x_4 and c_y_4 at index 3.
    ASSERT_EQ(record->articleFoodCells.size(), 8u) << "two Food elements";
    EXPECT_EQ(record->articleFoodCells[3], (sPoint{7, 8}));
    EXPECT_EQ(record->articleFoodCells[1], (sPoint{0, 0}));
    // An empty Foods_Cost still adds four zero points to each of the two lists.
    EXPECT_EQ(record->foodsCostPoints, std::vector<sPoint>(4));
    EXPECT_EQ(record->foodsCostValuePoints, std::vector<sPoint>(4));
    EXPECT_EQ(record->foodBoxOffset, (sPoint{-3, 4}));
    // The second point is read from x2, so the stray x_2 of 9 must not show up.
    EXPECT_EQ(record->turnList, (std::vector<sPoint>{{1, 2}, {3, 4}, {5, 6}}));
    // MyStar_2 is taken because its name contains "Star_"; the enclosing Stars does not contain it
    // and adds nothing.
    EXPECT_EQ(record->starNums, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(record->starIncs, (std::vector<int32_t>{1, 2}));
}

TEST_F(SettingsTest, OrdersAndDevicesOfTheMasterSections) {
    Write("settings_ingame.xml",
          Ingame("<Client_Articles>\n"
                 "<Client_Article_1 x=\"5\"/><Client_Article_2 x=\"6\"/>\n"
                 "<Orders balloon_x=\"1\" balloon_y=\"2\"/><Thinking x=\"3\" y=\"4\"/>\n"
                 "<Thinking_menu_book x=\"5\" y=\"6\" delay=\"7\"/>\n"
                 "<Burger_Food x_1=\"1\" y_1=\"2\" xs_1=\"3\" ys_1=\"4\"/>\n"
                 "<Simple_Food_num_1 x_1=\"1\" y_1=\"1\" xs_1=\"2\" ys_1=\"2\"/>\n"
                 "<Simple_Food_num_2 x_2=\"3\" ys_2=\"4\"/>\n"
                 "<Simple_Food_num_4 x_4=\"9\"/>\n"
                 "</Client_Articles>\n"
                 "<FoodsUpgrades>\n"
                 "<FoodsUpgrade_left_1 x=\"10\"/><FoodsUpgradeZone_left_1 x=\"11\" hero_x=\"3\"/>\n"
                 "<InOut_right dx=\"-5\"/><InOut_left dx=\"5\"/>\n"
                 "<Upgrade_cost value_c_x=\"1\" value_c_y=\"2\" bttn_x=\"3\" bttn_y=\"4\"/>\n"
                 "<Device_1 Male_dx=\"1\" FeMale_dx=\"2\" Blonde_dx=\"3\" Male_rows=\"4\" Hero_cycle_frame=\"9\"/>\n"
                 "</FoodsUpgrades>\n"
                 "<SimpleFoodMakers>\n"
                 "<SimpleFoodMaker_right_1 y=\"7\"/><SimpleFoodMakerZone_right_1 y=\"8\"/>\n"
                 "<Food c_x_1=\"1\" c_y_3=\"3\"/>\n"
                 "<Food_2_1 pic_x=\"1\" pic_wid=\"40\" picS_x=\"41\" picS_wid=\"20\"/><Food_5_1 pic_hei=\"9\"/>\n"
                 "<Scale dx_2=\"2\"/><Flare dx=\"6\" dy=\"7\"/>\n"
                 "</SimpleFoodMakers>\n"));
    record->Load();
    EXPECT_EQ(record->clientArticlePlaces.size(), 2u);
    EXPECT_EQ(record->ordersBalloon, (sPoint{1, 2}));
    EXPECT_EQ(record->thinking, (sPoint{3, 4}));
    EXPECT_EQ(record->thinkingMenuBook.delay, 7);
    EXPECT_EQ(record->burgerFood.ys_1, 4);
    // The number in the element name sets how many points it adds, to the normal and the small
    // list alike. Simple_Food_num_2 gives just x_2 and ys_2, so its first point is 0, 0 in both
    // lists.
    EXPECT_EQ(record->simpleFood1SmallPoints, (std::vector<sPoint>{{2, 2}}));
    EXPECT_EQ(record->simpleFood2Points, (std::vector<sPoint>{{0, 0}, {3, 0}}));
    EXPECT_EQ(record->simpleFood2SmallPoints, (std::vector<sPoint>{{0, 0}, {0, 4}}));
    // No Simple_Food_num_3 was written, and the list stays empty instead of being filled with
    // zeros.
    EXPECT_TRUE(record->simpleFood3Points.empty());
    EXPECT_EQ(record->simpleFood4Points.size(), 4u);

    // Here the word Zone splits the place name, so FoodsUpgradeZone_left_1 fails the place rule.
    // Article_Zone_1 in the test above passes both rules because "Article_" stays whole.
    EXPECT_EQ(record->foodsUpgradePlacesLeft.size(), 1u) << "a zone name does not hold the place name";
    ASSERT_EQ(record->foodsUpgradeZonesLeft.size(), 1u);
    EXPECT_EQ(record->foodsUpgradeZonesLeft[0].hero_x, 0);
    // Right and left share one list, so the index tells the order in the file and not the side:
    // the right one was written first.
    EXPECT_EQ(record->foodsUpgradeInOut, (std::vector<sPoint>{{-5, 0}, {5, 0}})) << "file order";
    EXPECT_EQ(record->foodsUpgradeCost.bttn_y, 4);
    ASSERT_EQ(record->foodsUpgradeAnims.size(), 1u);
    // Each list holds one entry per person in the order Male, FeMale, Blonde, Hero. Male_rows thus
    // fills index 0 and Hero_cycle_frame index 3.
    const sDeviceAnim& anim = record->foodsUpgradeAnims[0];
    EXPECT_EQ(anim.dx, (std::vector<int32_t>{1, 2, 3, 0})) << "four entries even without Hero_dx";
    EXPECT_EQ(anim.rows, (std::vector<int32_t>{4, 0, 0, 0}));
    EXPECT_EQ(anim.cycle_frame, (std::vector<int32_t>{0, 0, 0, 9}));

    EXPECT_EQ(record->simpleMakerPlacesRight.size(), 1u);
    EXPECT_EQ(record->simpleMakerZonesRight.size(), 1u);
    // A Food in this section adds three cells, not the four it adds under Articles, so c_y_3 fills
    // the last one.
    EXPECT_EQ(record->simpleMakerFoodCells, (std::vector<sPoint>{{1, 0}, {0, 0}, {0, 3}}));
    ASSERT_EQ(record->simpleMakerFoodPics2.size(), 1u);
    // The values run pic_x, pic_y, pic_wid, pic_hei, picS_x, picS_wid; the two zeros are the pic_y
    // and pic_hei that Food_2_1 does not give.
    EXPECT_EQ(record->simpleMakerFoodPics2[0], (sPicRect{1, 0, 40, 0, 41, 20}));
    EXPECT_EQ(record->simpleMakerFoodPics5.size(), 1u);
    EXPECT_TRUE(record->simpleMakerFoodPics1.empty());
    EXPECT_EQ(record->simpleMakerScales, (std::vector<sPoint>{{0, 0}, {2, 0}, {0, 0}}));
    EXPECT_EQ(record->simpleMakerFlare, (sPoint{6, 7}));
}

// The section number only admits a button section; its lists are appended
// in file order once its Button_3 is read.
TEST_F(SettingsTest, ButtonSectionsAppendInFileOrder) {
    // Position and width get the same number, so a point and a picture can both be traced back to
    // their button: 32 is Button_2 of section 3.
    const auto button = [](int n, int x) {
        return "<Button_" + std::to_string(n) + " x=\"" + std::to_string(x) + "\" pic_wid=\"" + std::to_string(x) +
               "\"/>";
    };
    const auto section = [&](const std::string& number, const std::string& buttons) {
        return "<SimpleFoodMaker_buttons_" + number + ">" + buttons + "</SimpleFoodMaker_buttons_" + number + ">\n";
    };
    // The sections are out of number order, and sections 2 and 3 are incomplete. Button_1 starts
    // the working lists afresh, later buttons add to them, and Button_3 appends them to the
    // record. Section 2 therefore leaves 21, 22 behind, and section 3 adds 32, 33 and completes
    // the entry.
    Write("settings_ingame.xml",
          Ingame("<SimpleFoodMakers>\n" + section("9", button(1, 91) + button(2, 92) + button(3, 93)) +
                 section("10", button(1, 101) + button(2, 102) + button(3, 103)) +
                 section("2", button(1, 21) + button(2, 22)) + section("3", button(2, 32) + button(3, 33)) +
                 section("1", button(1, 11) + button(2, 12) + button(3, 13)) + "</SimpleFoodMakers>\n"));
    record->Load();
    const auto xs = [](const std::vector<sPoint>& points) {
        std::vector<int32_t> out;
        for (const sPoint& p : points)
            out.push_back(p.x);
        return out;
    };
    ASSERT_EQ(record->simpleMakerButtonPoints.size(), 3u) << "section 10 is ignored; section 2 has no Button_3";
    EXPECT_EQ(xs(record->simpleMakerButtonPoints[0]), (std::vector<int32_t>{91, 92, 93}));
    EXPECT_EQ(xs(record->simpleMakerButtonPoints[1]), (std::vector<int32_t>{21, 22, 32, 33}))
        << "a section without Button_1 goes on from what the working list holds";
    // Button_1 of section 1 clears the four leftover values, so this entry is back to three
    // buttons.
    EXPECT_EQ(xs(record->simpleMakerButtonPoints[2]), (std::vector<int32_t>{11, 12, 13}));
    ASSERT_EQ(record->simpleMakerButtonPics.size(), 3u);
    // The pictures are grouped like the points: entry 2 is section 1, the last one read, and its
    // index 1 is Button_2.
    EXPECT_EQ(record->simpleMakerButtonPics[2][1].pic_wid, 12);
    EXPECT_EQ(record->simpleMakerButtonPics[2][1].picS_x, 0);
}

// A missing in-game file is logged and leaves its own lists empty, but Load must not return early
// there: the levels, comics and box tutorial files are still read, each giving one entry.
TEST_F(SettingsTest, LaterLoadersRunWithoutTheIngameFile) {
    Write("levels.xml", "<Levels><Level_1><DeviceTypes deviceLocation=\"102\"/></Level_1></Levels>");
    Write("comics/comics_settings.xml", "<Settings><Show><Comics_01/></Show></Settings>");
    Write("box_tutorial.xml", "<Box_tutorial><Step_1 ok=\"1\"/></Box_tutorial>");
    record->Load();
    EXPECT_TRUE(Logged("Quill::TXML_params::Load: WARNING : cannot read data/properties/settings_ingame.xml"));
    EXPECT_EQ(record->levels.size(), 1u);
    EXPECT_EQ(record->mComicsLevels, std::vector<int32_t>{1});
    EXPECT_EQ(record->mBoxTutorialSteps.size(), 1u);
    EXPECT_TRUE(record->articlePlaces.empty());
}

} // namespace
