// A won level's score and cup, a lost one's letter, and the width of the
// smile meter's steps, on a story level started through the whole game.
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGameWidget.h"
#include "game/menus/Statistic.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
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
        {{12}, 1, 12},         // one threshold: its own width
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        thresholds = c.thresholds;
        scene->smileLevel = c.level;
        EXPECT_EQ(scene->GetSmileStep(), c.step) << c.thresholds.size() << " thresholds, level " << c.level;
    }
    thresholds = shipped;
}

// The win as the level plays it: once the win wait starts (the clean-up
// verdict's end starts it) the level falls silent, waits for the banner,
// scores itself, shows its result and leaves for the next level.
TEST(LevelResult, AStoryWinRunsThroughTheResultScreenToTheNextLevel) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    OverlayLevelOne(*scene);
    const int reachedBefore = Quill::Levels_Manager::Get()->GetReachedLevel();
    scene->smiles = 7;
    scene->levelTime = 3000;
    scene->winWait = true;

    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 3000));
    const StageRecord* statistic = game.Find(StageRecord::Finish, L"Statistic", 1);
    ASSERT_NE(statistic, nullptr);
    EXPECT_EQ(statistic->code, Quill::Statistic::kNextLevel);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kWon);
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'G');
    EXPECT_GT(Plays(game, Quill::SFX_Upgrade2), 0);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetReachedLevel(), reachedBefore + 1) << "the campaign moves on";
}

// A lost survival game opens the result screen and leaves it for a new try.
TEST(LevelResult, ALostSurvivalGameEndsThroughTheResultScreen) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(1);
    scene->smiles = 1;
    scene->RemoveSmiles(1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    ASSERT_NE(game.Find(StageRecord::Finish, L"Statistic", 1), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Statistic", 1)->code, Quill::Statistic::kLeaveToMap);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kRestart);
    EXPECT_EQ(Quill::Levels_Manager::Get()->resultLetter, 'l');
    Quill::Levels_Manager::Get()->SetMode(0);
}
