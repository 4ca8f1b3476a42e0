/*
 * Each test writes a small settings file through the fixture, runs the matching loader on record
 * and compares the lists and positions it filled. Stages and tutorial steps are checked by index,
 * and the index follows the order of elements in the file, not the number in the tag. The
 * per-stage lists run side by side, so one index must mean the same stage in all of those compared
 * here. The tutorial tests also pin down which parent element a loader reads from and what
 * survives a second load.
 */
#include "SettingsFixture.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::SettingsTest;

namespace {

TEST_F(SettingsTest, StagesFollowTheFileOrder) {
    // The InGame block has its own Levels and a Stage_9 with Track 8. Neither reaches the results
    // below, so only the children of Stages count. Stage_3 stands before Stage_2, which makes file
    // order and number order give different lists.
    Write("settings_ingame.xml",
          "<Settings>\n"
          "<InGame><Levels s1_s=\"5\" s1_e=\"6\"/><Stage_9 Track=\"8\"/></InGame>\n"
          "<Stages>\n"
          "<Levels s1_s=\"1\" s1_e=\"10\" s2_s=\"11\" s2_e=\"20\"/>\n"
          "<GameComplete level_compl_ind=\"20\"/>\n"
          "<Stage_1 Door_x_1=\"1\" Door_y_1=\"2\" Door_x_2=\"3\" Door_y_2=\"4\" Orders=\"5\" Track=\"1\" "
          "Wall_Cost=\"100\" ClientFloor_Cost=\"110\" Tables_Cost=\"120\" Decor_x_1=\"6\" Decor_y_1=\"7\" "
          "Decor_x_2=\"8\" Decor_y_2=\"9\"/>\n"
          "<Stage_3 Track=\"3\" Wall_Cost=\"300\"/>\n"
          "<Stage_2 Track=\"2\" Wall_Cost=\"200\"/>\n"
          "<OldStage_4 Track=\"4\"/>\n"
          "</Stages>\n"
          "</Settings>\n");
    record->LoadStages();
    // The file names two level pairs, and the remaining ones up to index 7 are filled with {0, 0}.
    // The size check has to stop the test here, because the lines below index the list directly.
    ASSERT_EQ(record->mStageLevels.size(), 8u) << "always eight pairs";
    EXPECT_EQ(record->mStageLevels[0], (sLevelRange{1, 10}));
    EXPECT_EQ(record->mStageLevels[1], (sLevelRange{11, 20}));
    EXPECT_EQ(record->mStageLevels[7], (sLevelRange{0, 0}));
    EXPECT_EQ(record->mGameCompleteLevel, 20);
    EXPECT_EQ(record->mStageTracks, (std::vector<int32_t>{1, 3, 2, 4}))
        << "the second stage element is stage 2, whatever its number; OldStage_4 counts too";
    // OldStage_4 has no Wall_Cost but still adds a 0. Without that entry the costs would no longer
    // line up with mStageTracks, where index 3 is track 4.
    EXPECT_EQ(record->mStageWallCosts, (std::vector<int32_t>{100, 300, 200, 0}));
    EXPECT_EQ(record->mStageFloorCosts[0], 110);
    EXPECT_EQ(record->mStageTablesCosts[0], 120);
    EXPECT_EQ(record->mStageOrders[0], 5);
    EXPECT_EQ(record->mStageDoor1[0], (sPoint{1, 2}));
    EXPECT_EQ(record->mStageDoor2[0], (sPoint{3, 4}));
    EXPECT_EQ(record->mStageDecor1[0], (sPoint{6, 7}));
    EXPECT_EQ(record->mStageDecor2[0], (sPoint{8, 9}));
    // Only the first stage element gives decor points, yet the list has four entries: an element
    // without the attributes still takes its place.
    EXPECT_EQ(record->mStageDecor2.size(), 4u);
}

TEST_F(SettingsTest, ComicsNumbersAreTheTwoCharactersAfterTheName) {
    Write("comics/comics_settings.xml", "<Settings>\n<Show><Comics_12/><Comics_7/><Comics_123/><Comics_/>"
                                        "<Intro/></Show>\n<Comics_05/>\n"
                                        "<Options><TextArea size=\"20\"/></Options>\n</Settings>\n");
    record->LoadComics();
    // Comics_123 gives 12 because reading stops after two characters, Comics_7 has just one and
    // gives 7, and Comics_ has none and gives 0. Intro adds no entry, and neither does Comics_05,
    // which stands outside Show.
    EXPECT_EQ(record->mComicsLevels, (std::vector<int32_t>{12, 7, 12, 0}));
}

// Map and Statistic each hold a Tutorial with a different number of steps, two against three, so
// reading the wrong block shows up in the size. The Arrow inside the map's Tutorial carries 99, 99
// as a value that must not turn up.
const char* const kTutorialSettings =
    "<Settings>\n"
    "<Map>\n"
    "<Tutorial>\n"
    "<Step_2 x=\"10\" y=\"20\" arrow_x=\"30\" arrow_y=\"40\" arrow_0_x=\"5\" arrow_0_y=\"6\" ok=\"1\"/>\n"
    "<Step_1 showarrow=\"2\" ok=\"0\"/>\n"
    "<Ok but_x=\"100\" but_y=\"150\"/>\n"
    "<Text rect_x=\"20\" rect_y=\"30\" rect_wid=\"250\" rect_hei=\"90\"/>\n"
    "<Arrow rotate_c_x=\"99\" rotate_c_y=\"99\"/>\n"
    "</Tutorial>\n"
    "<InfoWindow><Arrow rotate_c_x=\"16\" rotate_c_y=\"40\"/></InfoWindow>\n"
    "</Map>\n"
    "<Statistic><Tutorial>\n"
    "<Step_1 showarrow=\"1\" ok=\"1\"/><Step_2/><Step_3 showarrow=\"1\"/>\n"
    "<Arrow rotate_c_x=\"8\" rotate_c_y=\"9\"/>\n"
    "</Tutorial></Statistic>\n"
    "</Settings>\n";

TEST_F(SettingsTest, TutorialStepsAndLayouts) {
    Write("settings.xml", kTutorialSettings);
    record->LoadMapTutorial();
    record->LoadStatisticTutorial();

    const std::vector<sTutorialStep>& map = record->mMapTutorialSteps;
    ASSERT_EQ(map.size(), 2u);
    // The third and fourth values come from arrow_0_x and arrow_0_y (5, 6), the next two from
    // arrow_x and arrow_y (30, 40), the reverse of their order in the XML. The missing showarrow
    // gives false and ok="1" gives true.
    EXPECT_EQ(map[0], (sTutorialStep{10, 20, 5, 6, 30, 40, false, true})) << "Step_2 comes first in the file";
    EXPECT_EQ(map[1], (sTutorialStep{})) << "showarrow 2 is no arrow; a step without x and y sits at (0, 0)";
    EXPECT_EQ(record->mMapTutorialOkPos, (sPoint{100, 150}));
    EXPECT_EQ(record->mMapTutorialTextRect, (Rect{20, 30, 250, 90}));
    EXPECT_EQ(record->mMapTutorialArrowCentre, (sPoint{16, 40})) << "the map's arrow comes from InfoWindow only";

    const std::vector<sTutorialStep>& statistic = record->mStatisticTutorialSteps;
    ASSERT_EQ(statistic.size(), 3u);
    EXPECT_TRUE(statistic[0].showArrow && statistic[0].hasOk);
    // Step_2 has no attributes at all but still fills index 1, which keeps Step_3 at index 2.
    EXPECT_FALSE(statistic[1].hasOk);
    EXPECT_TRUE(statistic[2].showArrow);
    EXPECT_EQ(record->mStatisticTutorialArrowCentre, (sPoint{8, 9}));

    // A reload replaces the steps; a missing file empties them and keeps the layout.
    Write("settings.xml", "<Settings><Map><Tutorial><Step_9 x=\"1\"/></Tutorial></Map></Settings>");
    record->LoadMapTutorial();
    // One step, not three: the two steps of the first load are dropped before the new one is
    // added.
    ASSERT_EQ(record->mMapTutorialSteps.size(), 1u);
    EXPECT_EQ(record->mMapTutorialSteps[0].x, 1);
    Remove("settings.xml");
    record->LoadMapTutorial();
    EXPECT_TRUE(record->mMapTutorialSteps.empty());
    // This position dates from the first load. It outlived both a file without an Ok element and a
    // file that could not be read.
    EXPECT_EQ(record->mMapTutorialOkPos, (sPoint{100, 150}));
    EXPECT_TRUE(Logged("LoadMapTutorial: WARNING : cannot read data/properties/settings.xml"));
}

TEST_F(SettingsTest, BoxTutorialStandsInItsRootElement) {
    Write("box_tutorial.xml", "<Box_tutorial>\n"
                              "<Step_1 x=\"300\" y=\"200\" ok=\"1\"/><Step_2 showarrow=\"1\" arrow_x=\"400\"/>\n"
                              "<Ok but_x=\"118\" but_y=\"150\"/><Text rect_x=\"1\" rect_y=\"2\" rect_wid=\"3\" "
                              "rect_hei=\"4\"/><Arrow rotate_c_x=\"16\" rotate_c_y=\"40\"/>\n"
                              "<Inner><Step_3/></Inner>\n"
                              "</Box_tutorial>\n");
    record->LoadBoxTutorial();
    // Step_3 sits inside Inner and is not counted, so only direct children of the root element
    // become steps.
    ASSERT_EQ(record->mBoxTutorialSteps.size(), 2u);
    EXPECT_EQ(record->mBoxTutorialSteps[0].x, 300);
    EXPECT_TRUE(record->mBoxTutorialSteps[1].showArrow);
    EXPECT_EQ(record->mBoxTutorialSteps[1].arrowTargetX, 400);
    EXPECT_EQ(record->mBoxTutorialOkPos, (sPoint{118, 150}));
    EXPECT_EQ(record->mBoxTutorialTextRect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(record->mBoxTutorialArrowCentre, (sPoint{16, 40}));
}

} // namespace
