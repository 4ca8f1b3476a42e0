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

// The log's lines that hold the text.
int LinesWith(const std::string& log, const std::string& text) {
    int lines = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        if (log.substr(start, end - start).find(text) != std::string::npos)
            ++lines;
        start = end + 1;
    }
    return lines;
}

TEST(DataFileFaults, EachDamagedDataFileIsNamedOnceInTheLog) {
    const struct {
        const char* file;
        Damage damage;
        bool played;       // to the first comics, where more is read and heard
        const char* named; // how the log names the file, when not by its path
    } cases[] = {
        {"data/fonts/arial_12.xml", Damage::CutInTag, false, nullptr},
        {"data/fonts/arial_11.xml", Damage::CutBeforeTag, false, nullptr},
        // Every effect then plays as silence, without a line each.
        {"data/properties/sound.xml", Damage::Emptied, true, nullptr},
        {"data/properties/tavyTalking.xml", Damage::CutInTag, false, nullptr},
        {"data/properties/comics/comics_1.xml", Damage::CutInTag, true, nullptr},
        // Six loaders read the in-game settings, and hundreds of its lists
        // fall short when it is damaged.
        {"data/properties/settings_ingame.xml", Damage::CutInTag, false, nullptr},
        {"data/properties/settings_ingame.xml", Damage::Emptied, false, nullptr},
        // Read by the map's and the statistics' tutorials.
        {"data/properties/settings.xml", Damage::CutInTag, false, nullptr},
        // The string table, read once at the start.
        {"data/properties/default.xml", Damage::CutInTag, false, nullptr},
        // The main menu's music: it plays up to the cut.
        {"data/music/mainmenu.mp3", Damage::CutInHalf, false, nullptr},
        // A picture asked for by more than one screen.
        {"data/mainmenu/cover.png", Damage::Emptied, false, "error loading image - data/mainmenu/cover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(int(c.damage)));
        GameDriver game;
        const std::string whole = game.ReadDataFile(c.file);
        ASSERT_GT(whole.size(), 100u);
        game.WriteDataFile(c.file, Damaged(whole, c.damage));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        if (c.played) {
            ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId));
            ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100));
            game.Ticks(40);
            game.Key(7); // Return takes the offered name
            ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Comics") != nullptr; }, 1000));
            game.Ticks(20);
        }
        const std::string log = game.Log();
        EXPECT_EQ(LinesWith(log, c.named ? c.named : c.file), 1) << log;
        EXPECT_EQ(CountOf(log, "Invalid sample ID"), 0) << log;
        EXPECT_EQ(CountOf(log, "entries; the rest read 0"), 0) << log;
    }
}

} // namespace
