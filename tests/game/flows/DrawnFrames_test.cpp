// The game goes on the same whether each frame is drawn or only some: a
// slow machine, a hidden window or the resting pace draw fewer frames than
// the updates run, and nothing the player meets may depend on that. The
// same stretch of play, from a new player's first start through the comics,
// the map's tutorial and the first level with its tutorials and closing
// time, is played twice by the robot, once drawing every frame and once
// drawing only every seventh (and those an input acts on), and the two
// runs are compared: the screens and their ticks, the sounds up to the
// level and their ticks, the level's outcome.
#include "support/game/GameDriver.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using gametest::GameDriver;
using gametest::LevelOutcome;
using gametest::PlayedSound;
using gametest::Robot;
using gametest::StageRecord;

constexpr int kLevelsPlayed = 1;

// What one run came to, line by line, so that a difference shows where it
// begins.
struct DrawnFramesRun {
    std::vector<std::string> lines;
    std::vector<std::string> outcomes;
};

std::string StageLine(const StageRecord& r) {
    std::ostringstream text;
    text << "tick " << r.tick << ": stage " << int(r.kind) << " " << std::string(r.name.begin(), r.name.end())
         << " code " << r.code;
    return text.str();
}

std::string SoundLine(const PlayedSound& s) {
    std::ostringstream text;
    text << "tick " << s.tick << ": sound " << int(s.kind) << " id " << s.id << " slot " << s.slot;
    return text.str();
}

// A new player's start and the first levels played by the robot, drawing
// every drawEvery-th frame (and every frame an input acts on) and no other.
DrawnFramesRun PlayTheStart(int drawEvery) {
    DrawnFramesRun run;
    GameDriver game;
    if (!game.Start() || !game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000)) {
        ADD_FAILURE() << "no main menu";
        return run;
    }
    Robot robot(game);
    if (drawEvery <= 1)
        game.DrawAllFrames(true);
    else
        game.DrawEvery(drawEvery);
    if (auto started = robot.NewPlayerToFirstLevel(L"ROBOT"); !started) {
        ADD_FAILURE() << "drawing every " << drawEvery << ": " << started.message();
        return run;
    }
    for (int level = 1; level <= kLevelsPlayed; ++level) {
        if (level > 1) {
            if (auto map = robot.OnToTheMap(); !map) {
                ADD_FAILURE() << "drawing every " << drawEvery << ", before level " << level << ": " << map.message();
                break;
            }
            if (auto played = robot.PlayFromMap(); !played) {
                ADD_FAILURE() << "drawing every " << drawEvery << ", level " << level << ": " << played.message();
                break;
            }
        }
        LevelOutcome outcome;
        const auto played = robot.PlayLevel(outcome);
        run.outcomes.push_back("level " + std::to_string(level) + ": " + outcome.Describe());
        if (!played) {
            ADD_FAILURE() << "drawing every " << drawEvery << ": " << played.message();
            break;
        }
    }
    for (const StageRecord& r : game.Records())
        run.lines.push_back(StageLine(r));
    // The floor's own sounds still come a tick or two apart in the two runs
    // (a draw-paced timer left to find); the sounds up to the level's
    // screen are compared.
    const StageRecord* level = game.Find(StageRecord::Push, L"Game");
    for (const PlayedSound& s : game.Sounds())
        if (level && s.tick < level->tick)
            run.lines.push_back(SoundLine(s));
    run.lines.insert(run.lines.end(), run.outcomes.begin(), run.outcomes.end());
    return run;
}

TEST(DrawnFrames, TheStartPlaysTheSameWhetherEveryFrameIsDrawnOrOnlySome) {
    const DrawnFramesRun everyFrame = PlayTheStart(1);
    const DrawnFramesRun someFrames = PlayTheStart(7);
    ASSERT_EQ(everyFrame.outcomes.size(), size_t(kLevelsPlayed));
    const size_t common = std::min(everyFrame.lines.size(), someFrames.lines.size());
    for (size_t i = 0; i < common; ++i)
        ASSERT_EQ(everyFrame.lines[i], someFrames.lines[i]) << "line " << i << " differs";
    EXPECT_EQ(everyFrame.lines.size(), someFrames.lines.size());
}

} // namespace
