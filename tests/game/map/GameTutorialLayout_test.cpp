// The in-game tutorial's layout file: the shared layout, one bonus window by
// number, or the steps of one level.
#include "game/map/tutorials/GameTutorialLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Quill::ReadGameTutorialLayout;
using Quill::sGameTutorialLayout;

namespace {

// The names are chosen to catch loose matching: BonusWindow_4 is a prefix of BonusWindow_40,
// Big_Step_2 holds "Step_" in its middle, and AnimImage and Cover sit beside the steps without
// being steps.
const char kLayout[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Game>
  <Tutorial>
    <Text rect_x="30" rect_y="34" rect_wid="250" rect_hei="96"/>
    <Ok but_x="200" but_y="146"/>
    <Arrow rotate_c_x="16" rotate_c_y="44"/>
    <Skip x="26" y="178" pic_x="5" pic_y="6" pic_wid="22" pic_hei="23" text_x="62" text_y="186"/>
    <BonusWindow_4 x="245" y="150" arrow_x="440" arrow_y="418" arrow_0_x="155" arrow_0_y="200" ok="1" wind="2"/>
    <BonusWindow_40 x="1" y="2" ok="1"/>
    <Level_1>
      <Step_0 x="245" y="170" arrow_x="400" arrow_y="430" arrow_0_x="155" arrow_0_y="200" ok="1"/>
      <Step_1 x="10" y="20" arrow_x="30" arrow_y="40" arrow_0_x="5" arrow_0_y="6" ok="0" mouse_move="1" wind="3"/>
      <Big_Step_2 x="abc" ok="2" wind="2"/>
      <AnimImage x="236" y="120"/>
      <Cover x="473" y="112"/>
    </Level_1>
    <Level_2>
      <Step_0 x="99" ok="1"/>
    </Level_2>
  </Tutorial>
</Game>
)";

// Puts kLayout on disk for the life of one test. The process id in the name keeps test processes
// running side by side apart, but two of these alive in one process would share a path, and the
// first to go would delete the other's file.
struct LayoutFile {
    std::string path;
    LayoutFile() {
        path = (std::filesystem::temp_directory_path() / ("game_tutorial_" + std::to_string(getpid()) + ".xml")).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the test reads it.
        std::ofstream(path) << kLayout;
    }
    ~LayoutFile() { std::filesystem::remove(path); }
};

TEST(GameTutorialLayout, ReadsTheSharedLayoutAndTheLevelsSteps) {
    LayoutFile file;
    const sGameTutorialLayout layout = ReadGameTutorialLayout(file.path.c_str(), false, 0, L"Game/Tutorial/Level_1");
    EXPECT_EQ(layout.textRect, Quill::Rect(30, 34, 250, 96));
    EXPECT_EQ(layout.okPos.x, 200);
    EXPECT_EQ(layout.okPos.y, 146);
    EXPECT_EQ(layout.arrowCentre.y, 44);
    EXPECT_EQ(layout.skip.picY, 6);
    EXPECT_EQ(layout.skip.picHei, 23);
    EXPECT_EQ(layout.skip.textX, 62);
    EXPECT_EQ(layout.animImage.x, 236);
    EXPECT_EQ(layout.cover.x, 473);
    // Fatal on a mismatch, since the checks below index steps 0 to 2.
    ASSERT_EQ(layout.steps.size(), 3u); // any name holding "Step_"
    EXPECT_TRUE(layout.steps[0].ok);
    EXPECT_EQ(layout.steps[0].wind, 0); // no "wind": the big window
    // Step_1 gives each coordinate its own value (10, 20, 30, 40, 5, 6), so a mixed-up field
    // shows.
    const Quill::sGameTutorialStep& second = layout.steps[1];
    EXPECT_EQ(second.arrowX, 30);
    EXPECT_EQ(second.arrow0Y, 6);
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.mouseMove);
    EXPECT_EQ(second.wind, 3);
    // Malformed numbers read 0, and only 1 sets a flag.
    EXPECT_EQ(layout.steps[2].x, 0);
    EXPECT_FALSE(layout.steps[2].ok);
}

TEST(GameTutorialLayout, ABonusWindowReadsOnlyItsOwnRecord) {
    LayoutFile file;
    struct Case {
        int bonus;
        size_t records;
    };
    // Matching by prefix would find two records for 4, and falling back to the level's path would
    // give 5 the three steps of Level_1 instead of none.
    for (const Case& c : {Case{4, 1}, Case{40, 1}, Case{5, 0}}) {
        const sGameTutorialLayout layout = ReadGameTutorialLayout(file.path.c_str(), true, c.bonus, L"Game/Tutorial/Level_1");
        ASSERT_EQ(layout.steps.size(), c.records) << c.bonus;
        // The shared layout is read even for 5, which has no record.
        EXPECT_EQ(layout.okPos.x, 200) << c.bonus;
    }
    const sGameTutorialLayout sauce = ReadGameTutorialLayout(file.path.c_str(), true, 4, L"");
    EXPECT_EQ(sauce.steps[0].arrowX, 440);
    // The record does carry wind="2", so 0 here means the attribute is passed over, not absent.
    EXPECT_EQ(sauce.steps[0].wind, 0); // a bonus window has no window size
}

TEST(GameTutorialLayout, MissingSectionsAndFilesGiveNoSteps) {
    LayoutFile file;
    EXPECT_TRUE(ReadGameTutorialLayout(file.path.c_str(), false, 0, L"Game/Tutorial/Level_7").steps.empty());
    EXPECT_TRUE(ReadGameTutorialLayout(file.path.c_str(), false, 0, L"").steps.empty());
    // One step, not Level_1's three; it also shows the file itself can be read, so the empty
    // results above come from the section asked for.
    EXPECT_EQ(ReadGameTutorialLayout(file.path.c_str(), false, 0, L"Game/Tutorial/Level_2").steps.size(), 1u);
    const sGameTutorialLayout none = ReadGameTutorialLayout("/nonexistent/game_tutorial.xml", false, 0,
                                                            L"Game/Tutorial/Level_1");
    EXPECT_TRUE(none.steps.empty());
    EXPECT_EQ(none.textRect, Quill::Rect());
}

} // namespace
