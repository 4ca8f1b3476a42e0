// The story campaign played by the robot player from a fresh profile:
// the menu, the name, the opening comics, the map's tutorial, then every
// story level in order, each to be won within its time, with whatever the
// player earned carried on. Each level's result goes into campaign.md
// beside the test programs' folder: level, cup, score, time used, money and
// goals, a table that doubles as a balance check of the level data.
#include "TestPaths.h"
#include "game/shell/Levels_Manager.h"
#include "support/game/GameDriver.h"
#include "support/game/MenuSteps.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using gametest::GameDriver;
using gametest::LevelOutcome;
using gametest::Robot;

// The story levels the robot wins so far, from the first: from level 11 on
// it is too slow for the levels' times and cannot yet serve every order of
// the makers, and levels ask for foods sold by name that its policy does
// not cover.
constexpr int kStoryLevels = 10;

std::string Row(const LevelOutcome& o) {
    return "| " + std::to_string(o.level) + " | " + (o.won ? std::string(1, o.cup) : std::string("lost")) + " | " +
           std::to_string(o.score) + " | " + std::to_string(o.secondsUsed) + " / " + std::to_string(o.goldSeconds) +
           " / " + std::to_string(o.silverSeconds) + " | " + std::to_string(o.money) + " | " +
           std::to_string(o.totalMoney) + " | " + o.goals + " |\n";
}

void WriteTable(const std::vector<LevelOutcome>& outcomes, const std::string& note) {
    std::ofstream out(std::string(QUILL_TEST_BIN) + "/../campaign.md");
    out << "# The campaign as the robot played it\n\n"
        << "| Level | Cup | Score | Seconds used / gold / silver | Money | Player's money | Goals |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const LevelOutcome& o : outcomes)
        out << Row(o);
    if (!note.empty())
        out << "\n" << note << "\n";
}

TEST(Campaign, TheRobotWinsTheStoryLevelsInOrderFromAFreshProfile) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));
    Robot robot(game);
    ASSERT_TRUE(robot.NewPlayerToFirstLevel(L"ROBOT"));

    std::vector<LevelOutcome> outcomes;
    std::string note;
    for (int level = 1; level <= kStoryLevels; ++level) {
        if (level > 1) {
            // Between levels: the comics of a new stage, then the map.
            game.RunUntil([&] { return game.Top() == L"Map" || game.Top() == L"Comics"; }, 3000);
            if (game.Top() == L"Comics") {
                ASSERT_TRUE(robot.ReadComics());
            }
            const auto started = robot.PlayFromMap();
            if (!started) {
                note = "Level " + std::to_string(level) + " did not start: " + started.message();
                break;
            }
        }
        LevelOutcome outcome;
        const auto played = robot.PlayLevel(outcome);
        outcomes.push_back(outcome);
        // The table so far, so a long run shows how far it got.
        WriteTable(outcomes, "");
        if (!played) {
            note = "Stopped at level " + std::to_string(level) + ": " + outcome.Describe();
            break;
        }
    }
    WriteTable(outcomes, note);
    EXPECT_TRUE(note.empty()) << note;
    // The music faded between every screen and level, the heroine and the
    // customers spoke all along: no volume refused, no sound asked after once
    // it had played out.
    std::istringstream log(game.Log());
    for (std::string line; std::getline(log, line);)
        for (const char* warning : {"Invalid music volume", "No sound instance"})
            EXPECT_EQ(line.find(warning), std::string::npos) << line;
}

} // namespace
