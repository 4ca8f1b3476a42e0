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

// How a file is damaged: emptied, or cut at the first tag after its middle
// (inside the tag, or just before it: a description that ends between two
// tags, every element read whole, still ends with its root left open), or
// a file of another kind cut at its middle.
enum class Damage { Emptied, CutInTag, CutBeforeTag, CutInHalf };

std::string Damaged(const std::string& whole, Damage damage) {
    const size_t tag = whole.find('<', whole.size() / 2);
    switch (damage) {
    case Damage::Emptied:
        return {};
    case Damage::CutInTag:
        return whole.substr(0, tag + 3);
    case Damage::CutBeforeTag:
        return whole.substr(0, tag);
    case Damage::CutInHalf:
        break;
    }
    return whole.substr(0, whole.size() / 2);
}

TEST(DataFileFaults, EachDamagedDataFileIsNamedOnceInTheLog) {
    const struct {
        const char* file;
        Damage damage;
        bool readAtFirstPlay;
    } cases[] = {
        {"data/fonts/arial_12.xml", Damage::CutInTag, false},
        {"data/fonts/arial_11.xml", Damage::CutBeforeTag, false},
        {"data/properties/sound.xml", Damage::Emptied, false},
        {"data/properties/tavyTalking.xml", Damage::CutInTag, false},
        {"data/properties/comics/comics_1.xml", Damage::CutInTag, true},
        // The main menu's music: it plays up to the cut.
        {"data/music/mainmenu.mp3", Damage::CutInHalf, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GameDriver game;
        const std::string whole = game.ReadDataFile(c.file);
        ASSERT_GT(whole.size(), 100u);
        game.WriteDataFile(c.file, Damaged(whole, c.damage));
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
