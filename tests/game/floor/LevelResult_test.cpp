// A won level's score and cup, a lost one's letter, and the width of the
// smile meter's steps, on a story level started through the whole game.
#include "game/customers/Box.h"
#include "game/customers/Client.h"
#include "game/customers/Clients_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/statistics/Statistic.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TPointMover.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

int Plays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [&](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == effect;
    }));
}

int LevelResultSamplePlays(const GameDriver& game, int sample) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == -1 && s.slot == sample; }));
}

// Level 1's record, overwritten with round numbers for the sums below.
Quill::sLevel& OverlayLevelOne(TGame& scene) {
    Quill::sLevel& level = const_cast<Quill::sLevel&>(scene.Level());
    level.levelScore = 100;
    level.smileScore = 10;
    level.goldScore = 500;
    level.silverScore = 200;
    level.scorePerSecond = 2;
    level.goldTime = 6000;
    level.silverTime = 9000;
    return level;
}

} // namespace

TEST(LevelResult, AWonStoryLevelScoresOnceAndTakesTheCupOfItsTime) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    OverlayLevelOne(*scene);
    scene->stopped = false;
    scene->smiles = 7;
    scene->levelTime = 3000; // 30 s before the gold limit
    const int brandBefore = scene->brand;
    scene->CompleteLevel();
    EXPECT_TRUE(scene->stopped);
    EXPECT_EQ(scene->resultState, 'c');
    EXPECT_EQ(scene->timeBonus, 60);
    EXPECT_EQ(scene->score, 100 + 70 + 500 + 60);
    EXPECT_EQ(scene->brand, brandBefore + 730);
    scene->CompleteLevel();
    EXPECT_EQ(scene->score, 730) << "a stopped level is not scored again";

    scene->TakeLevelResult();
    EXPECT_EQ(scene->resultState, 'G');
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'G');
}

// Smiles still flying to the meter when the level is won are counted, a
// customer's whole flight at once, while the meter is below its limit.
TEST(LevelResult, SmilesStillFlyingCountWhileTheMeterIsBelowItsLimit) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    OverlayLevelOne(*scene);
    struct Case {
        int smiles, limit;
        std::vector<int> flights; // smiles in flight, per customer
        int expected;
    };
    const Case cases[] = {
        {7, 20, {}, 7}, {7, 20, {2, 0, 3}, 12}, {7, 9, {2, 0, 3}, 9}, {7, 8, {2, 3}, 9}, {8, 8, {2}, 8},
    };
    std::vector<Quill::Client*>& list = scene->clients->clients;
    const size_t before = list.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        for (int n : c.flights) {
            auto* client = new Quill::Client();
            for (int k = 0; k < n; ++k)
                client->flyingSmiles.push_back({new Quill::TPointMover(), -1});
            list.push_back(client);
        }
        scene->stopped = false;
        scene->score = 0;
        scene->smiles = c.smiles;
        scene->smileLimit = c.limit;
        scene->levelTime = 20000; // past both cups: no cup, no time bonus
        scene->CompleteLevel();
        EXPECT_EQ(scene->smiles, c.expected);
        EXPECT_EQ(scene->score, 100 + 10 * c.expected);
        for (size_t i = before; i < list.size(); ++i)
            delete list[i];
        list.resize(before);
    }
}

TEST(LevelResult, CupLettersFollowTheLimitsWithOneSecondOfGrace) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    OverlayLevelOne(*scene);
    struct Case {
        int levelTime;
        char letter;
        int timeBonus;
    };
    const Case cases[] = {
        // The grace keeps the cup, not the bonus: 61 whole seconds are past
        // the gold limit, so the bonus counts toward silver.
        {6100, 'G', 58},
        {6101, 'S', 58},
        {9100, 'S', 0},
        {9101, 'N', 0},
    };
    for (const Case& c : cases) {
        scene->stopped = false;
        scene->score = 0;
        scene->levelTime = c.levelTime;
        scene->CompleteLevel();
        scene->TakeLevelResult();
        EXPECT_EQ(scene->resultState, c.letter) << "level time " << c.levelTime;
        EXPECT_EQ(scene->timeBonus, c.timeBonus) << "level time " << c.levelTime;
        EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, c.letter) << "level time " << c.levelTime;
    }
}

TEST(LevelResult, SurvivalWinsRaiseTheDifficultyAndALostLevelPassesItsLetterOn) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(1); // survival
    scene->stopped = false;
    scene->survivalDifficulty = 2;
    const int scoreBefore = scene->score;
    scene->CompleteLevel();
    EXPECT_EQ(scene->survivalDifficulty, 3);
    EXPECT_EQ(scene->score, scoreBefore) << "survival scores no story points";
    scene->TakeLevelResult();
    EXPECT_EQ(scene->resultState, 'U');
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'U');

    scene->stopped = false;
    scene->smiles = 1;
    scene->RemoveSmiles(1);
    ASSERT_EQ(scene->resultState, 'l');
    scene->TakeLevelResult();
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'l');
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(LevelResult, SmileStepIsTheWidthAroundTheSmileLevel) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    std::vector<int32_t>& thresholds = scene->settings->mSmileThresholds;
    const std::vector<int32_t> shipped = thresholds;
    struct Case {
        std::vector<int32_t> thresholds;
        int level, step;
    };
    const Case cases[] = {
        {{10, 25, 45}, 0, 10},
        {{10, 25, 45}, 1, 15},
        {{10, 25, 45}, 2, 20},
        {{10, 25, 45}, 3, 20}, // the last level repeats the last width
        {{10, 25, 45}, 4, 0},
        {{10, 25, 45}, -1, 0},
        {{12}, 1, 12}, // one threshold: its own width
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        thresholds = c.thresholds;
        scene->smileLevel = c.level;
        EXPECT_EQ(scene->GetSmileStep(), c.step) << c.thresholds.size() << " thresholds, level " << c.level;
    }
    thresholds = shipped;
}

// The win as the level plays it, with nobody at the door and nothing ever
// thrown away: every goal met, the closed sign goes up, the clean verdict
// (window 0, box sound 3) opens without stopping the level; its end starts
// the win wait; the level falls silent, waits for its banner, scores
// itself, shows its result and leaves for the next level.
TEST(LevelResult, AStoryWinRunsFromTheLastGoalThroughTheResultScreenToTheNextLevel) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    OverlayLevelOne(*scene);
    const int reachedBefore = Quill::Levels_Manager::Get()->GetReachedLevel();
    game.Ticks(2);
    ASSERT_EQ(scene->CountLeftoverFood(), 0);
    scene->smiles = 7;
    scene->levelTime = 3000;
    for (size_t i = 0; i < scene->tasks->Count(); ++i)
        *scene->tasks->currents[i] = scene->tasks->Target(i);

    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Achievement"; }, 300));
    EXPECT_TRUE(scene->closedSign);
    EXPECT_FALSE(scene->stopped) << "the clean verdict does not pause the level";
    EXPECT_FALSE(scene->goalsReached) << "the win waits for the verdict";
    EXPECT_EQ(LevelResultSamplePlays(game, scene->box->soundIds[3]), 1);
    const int pushedAt = game.Find(StageRecord::Push, L"Achievement")->tick;
    game.Ticks(200);
    EXPECT_EQ(scene->levelTime, 3000) << "the clock stands once the sign is up";
    game.Key(7); // Return answers the verdict

    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 3000));
    // The first Return only hurries the rows; the second leaves.
    game.Key(7);
    game.Key(7);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    const StageRecord* statistic = game.Find(StageRecord::Finish, L"Statistic", 1);
    ASSERT_NE(statistic, nullptr);
    EXPECT_GT(statistic->tick, pushedAt);
    EXPECT_EQ(statistic->code, Quill::Statistic::kNextLevel);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kWon);
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'G');
    EXPECT_EQ(Plays(game, Quill::SFX_Upgrade2), 1);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetReachedLevel(), reachedBefore + 1) << "the campaign moves on";
}

// A lost survival game opens the result screen; Escape leaves it for a new try.
TEST(LevelResult, ALostSurvivalGameEndsThroughTheResultScreen) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(1);
    scene->smiles = 1;
    scene->RemoveSmiles(1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 300));
    game.Key(24); // Escape plays again
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    ASSERT_NE(game.Find(StageRecord::Finish, L"Statistic", 1), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Statistic", 1)->code, Quill::Statistic::kLeaveToMap);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kRestart);
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'l');
    Quill::Levels_Manager::Get()->SetMode(0);
}
