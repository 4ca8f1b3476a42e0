// The game's own data files damaged on disk (cut short, emptied) before a
// start: the game goes on with what it could read, and the log names each
// damaged file once, so that a broken install can be told from a fault of
// the game.
#include "game/menus/MainMenu.h"
#include "support/game/GameDriver.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <string>

using gametest::CountOf;
using gametest::GameDriver;
using gametest::StageRecord;

namespace {

TEST(DataFileFaults, EachDamagedDataFileIsNamedOnceInTheLog) {
    const struct {
        const char* file;
        bool emptied; // else cut part way
        bool readAtFirstPlay;
    } cases[] = {
        {"data/fonts/arial_12.xml", false, false},
        {"data/properties/sound.xml", true, false},
        {"data/properties/tavyTalking.xml", false, false},
        {"data/properties/comics/comics_1.xml", false, true},
        // The main menu's music, cut in half: it plays up to the cut.
        {"data/music/mainmenu.mp3", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GameDriver game;
        const std::string whole = game.ReadDataFile(c.file);
        ASSERT_GT(whole.size(), 100u);
        // A description is cut inside the tag after the middle: a cut between
        // two tags would read as a shorter whole file.
        const bool xml = std::string(c.file).ends_with(".xml");
        const size_t cut = xml ? whole.find('<', whole.size() / 2) + 3 : whole.size() / 2;
        game.WriteDataFile(c.file, c.emptied ? std::string() : whole.substr(0, cut));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        if (c.readAtFirstPlay) {
            ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId));
            ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100));
            game.Ticks(40);
            game.Key(7); // Return takes the offered name
            ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Comics") != nullptr; }, 1000));
            game.Ticks(20);
        }
        EXPECT_EQ(CountOf(game.Log(), std::string("the data file \"") + c.file + "\" is missing or damaged"), 1)
            << game.Log();
    }
}

} // namespace
