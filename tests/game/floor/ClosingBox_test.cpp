// Closing time on a story level started through the whole game: the level
// clock and its cups, the closing-time box's countdown against leftover
// food, its verdicts and its tutorial, and the session modes' full meter
// and records.
#include "game/customers/Article.h"
#include "game/customers/Box.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_button.h"
#include "game/menus/boxTutorial.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using gametest::PlayedSound;
using gametest::StageRecord;

namespace {

constexpr int kLineTidiedInTime = 21;

int SamplePlays(const GameDriver& game, int sample) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const PlayedSound& s) { return s.id == -1 && s.slot == sample; }));
}

int Pushes(const GameDriver& game, const std::wstring& name) {
    int count = 0;
    while (game.Find(StageRecord::Push, name, count))
        ++count;
    return count;
}

// A story level under way with nobody coming in, its goals all but met,
// and a dish left in the hand.
struct ClosingLevel {
    GameDriver game;
    TGame* scene = nullptr;
    int dish = -1;

    bool Start(bool tutorialSeen) {
        gametest::NoCustomers(game);
        scene = gametest::StartStoryLevel(game);
        if (!scene)
            return false;
        scene->closingBox.tutorialDone = tutorialSeen;
        dish = scene->CreateHandObject('f', 0);
        scene->heldItemId = dish;
        return dish != -1 && scene->CountLeftoverFood() == 1;
    }
    void MeetGoals() {
        for (size_t i = 0; i < scene->tasks->Count(); ++i)
            *scene->tasks->currents[i] = scene->tasks->Target(i);
    }
    // The player throws the last dish into the box.
    void ClearLeftovers() {
        scene->heldItemId = -1;
        scene->DeleteItem(dish);
    }
    // The same with a click: the dish in the hand flies into the box.
    void ClickLeftoverIntoTheBox() {
        game.MouseMove(400, 300);
        gametest::ClickLevelAt(game, 400, 300);
    }
    int BoxSound(int index) const { return SamplePlays(game, scene->box->soundIds[size_t(index)]); }
};

} // namespace

TEST(LevelClock, CupsAreLostOneSecondPastTheirLimitsWithOneLoadedSound) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto& level = const_cast<Quill::sLevel&>(scene->Level());
    level.goldTime = 6000;
    level.silverTime = 9000;
    scene->SetClockRunning(true);
    scene->levelTime = 6098;
    game.Ticks(2);
    EXPECT_EQ(scene->levelTime, 6100);
    EXPECT_EQ(scene->trophyState, 0) << "6100 still holds gold";
    EXPECT_EQ(scene->lostCupSample, -1) << "nothing loaded before a loss";
    game.Ticks(1);
    EXPECT_EQ(scene->trophyState, 1);
    const int sample = scene->lostCupSample;
    ASSERT_NE(sample, -1);
    EXPECT_EQ(SamplePlays(game, sample), 1);
    game.Ticks(500); // the sound plays out; the level keeps it for the next loss

    scene->trophyState = 2; // the gold cup's animation has run
    scene->levelTime = 9100;
    game.Ticks(2);
    EXPECT_EQ(scene->trophyState, 3);
    EXPECT_EQ(scene->lostCupSample, sample) << "the silver loss plays the same sample";
    EXPECT_EQ(SamplePlays(game, sample), 2);
    EXPECT_EQ(game.Log().find("No sound instance"), std::string::npos) << "the second loss found its sound gone";

    scene->SetClockRunning(false);
    const int stopped = scene->levelTime;
    game.Ticks(3);
    EXPECT_EQ(scene->levelTime, stopped) << "the story clock waits for the first order";
}

// Leftovers at closing start the countdown; it falls by the ticks each
// frame stands for, so a 60 Hz and a 30 Hz display end it after the same
// 1000 ticks.
TEST(ClosingBox, LeftoversStartTheCountdownWhichLastsTenSecondsAtAnyRefreshRate) {
    ClosingLevel run;
    ASSERT_TRUE(run.Start(true));
    TGame& scene = *run.scene;
    run.MeetGoals();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.clearingMode; }, 300));
    EXPECT_TRUE(scene.closedSign);
    EXPECT_EQ(run.BoxSound(1), 1) << "the clearing's start";
    EXPECT_EQ(scene.leftoverCount, 1);

    const TGame::ClosingBox start = scene.closingBox;
    for (const float frameTicks : {100.0f / 60.0f, 100.0f / 30.0f}) {
        scene.closingBox.countdown = 1000;
        scene.closingBox.countdownFraction = 0.0f;
        scene.closingBox.ended = false;
        float elapsed = 0.0f;
        while (scene.closingBox.countdown > 0 && elapsed < 2000.0f) {
            scene.UpdateClosingBox(frameTicks);
            elapsed += frameTicks;
        }
        EXPECT_GE(elapsed, 1000.0f - 0.01f) << frameTicks << " ticks a frame";
        // Within the frame that passes tick 1000 (the float frame time may
        // fall a hair short of it).
        EXPECT_LE(elapsed, 1000.0f + frameTicks + 0.01f) << frameTicks << " ticks a frame";
        EXPECT_FALSE(scene.closingBox.ended);
        scene.UpdateClosingBox(frameTicks); // the frame that finds it at 0
        EXPECT_TRUE(scene.closingBox.ended);
        EXPECT_EQ(scene.closingBox.outcome, -1);
        scene.closingBox = start;
    }
}

TEST(ClosingBox, ADishWaitingOnAnOrderTableIsALeftover) {
    ClosingLevel level;
    ASSERT_TRUE(level.Start(true));
    TGame* scene = level.scene;
    ASSERT_FALSE(scene->articles->tables.empty());
    level.ClearLeftovers();
    ASSERT_EQ(scene->CountLeftoverFood(), 0);
    const int dish = scene->CreateHandObject('f', 0);
    scene->articles->tables[0]->PutItem(dish);
    ASSERT_EQ(scene->articles->tables[0]->heldItem, dish);
    EXPECT_EQ(scene->CountLeftoverFood(), 1);
}

TEST(ClosingBox, LeftoversClearedInTimeEarnTheTidyVerdictAndTheHeroinesLine) {
    ClosingLevel run;
    ASSERT_TRUE(run.Start(true));
    TGame& scene = *run.scene;
    run.MeetGoals();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.clearingMode; }, 300));
    run.game.Ticks(300);
    EXPECT_LT(scene.closingBox.countdown, 1000);
    EXPECT_GT(scene.closingBox.countdown, 0);
    run.ClickLeftoverIntoTheBox();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.heldItemId == -1; }, 10));
    EXPECT_EQ(scene.clearedCount, 1);
    // The dish flies into the box and is gone when it lands.
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.FindHandObject(run.dish) == nullptr; }, 300));
    const int landed = scene.closingBox.countdown;

    ASSERT_TRUE(run.game.RunUntil([&] { return run.game.Top() == L"Achievement"; }, 1000));
    EXPECT_EQ(scene.closingBox.outcome, 1);
    EXPECT_TRUE(scene.closingBox.gone);
    EXPECT_FALSE(scene.clearingMode);
    EXPECT_GE(scene.closingBox.countdown, landed - 2) << "the count stops with the last dish";
    EXPECT_EQ(run.BoxSound(2), 1) << "the box closes once";
    EXPECT_EQ(run.BoxSound(4), 0);
    EXPECT_TRUE(scene.stopped) << "the verdict pauses the level";
    const auto line = std::find_if(run.game.Sounds().begin(), run.game.Sounds().end(), [](const PlayedSound& s) {
        return s.kind == PlayedSound::Line && s.id == kLineTidiedInTime;
    });
    EXPECT_NE(line, run.game.Sounds().end());
}

TEST(ClosingBox, ACountdownThatRunsOutGivesTheUntidyVerdictWithItsSound) {
    ClosingLevel run;
    ASSERT_TRUE(run.Start(true));
    TGame& scene = *run.scene;
    run.MeetGoals();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.clearingMode; }, 300));
    const int started = run.game.Tick();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.closingBox.ended; }, 1200));
    EXPECT_NEAR(run.game.Tick() - started, 1000, 2);
    EXPECT_EQ(scene.closingBox.outcome, -1);
    EXPECT_EQ(scene.closingBox.countdown, 0);

    ASSERT_TRUE(run.game.RunUntil([&] { return run.game.Top() == L"Achievement"; }, 600));
    EXPECT_GE(run.game.Tick() - started, 1100) << "the box stays 100 frames before it goes";
    EXPECT_EQ(run.BoxSound(4), 1);
    EXPECT_EQ(run.BoxSound(3), 0);
    EXPECT_TRUE(scene.stopped);
}

// The first clearing ever opens the box tutorial: the countdown waits for
// it; Ok moves to the next step, a window ended otherwise ends the
// tutorial, and once the leftovers are gone the open window is closed for
// the player.
TEST(ClosingBox, TheBoxTutorialHoldsTheCountdownUntilItIsDone) {
    ClosingLevel run;
    ASSERT_TRUE(run.Start(false));
    TGame& scene = *run.scene;
    run.MeetGoals();
    ASSERT_TRUE(run.game.RunUntil([&] { return run.game.Top() == L"boxTutorial"; }, 300));
    run.game.Ticks(100);
    // Shown from 9 while it waits (a count above 999 is drawn so).
    const int held = scene.closingBox.countdown;
    EXPECT_GE(held, 900);
    ASSERT_NE(scene.closingBox.tutorialWindow, nullptr);
    scene.closingBox.tutorialWindow->ButtonDepress(Quill::boxTutorial::kYesId);
    ASSERT_TRUE(run.game.RunUntil([&] { return Pushes(run.game, L"boxTutorial") == 2; }, 300));
    EXPECT_EQ(scene.closingBox.tutorialStep, 1);
    EXPECT_EQ(scene.closingBox.countdown, held);

    run.ClearLeftovers();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.closingBox.tutorialDone; }, 300));
    EXPECT_EQ(run.game.Find(StageRecord::Finish, L"boxTutorial", 1)->code, -1) << "closed for the player";
    EXPECT_EQ(scene.closingBox.countdown, held);
    EXPECT_EQ(scene.closingBox.outcome, 1);
}

TEST(ClosingBox, ClosingTheTutorialLetsTheCountdownRun) {
    ClosingLevel run;
    ASSERT_TRUE(run.Start(false));
    TGame& scene = *run.scene;
    run.MeetGoals();
    ASSERT_TRUE(run.game.RunUntil([&] { return run.game.Top() == L"boxTutorial"; }, 300));
    ASSERT_NE(scene.closingBox.tutorialWindow, nullptr);
    scene.closingBox.tutorialWindow->ButtonDepress(Quill::boxTutorial::kNoId);
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.closingBox.tutorialDone; }, 300));
    const int held = scene.closingBox.countdown;
    run.game.Ticks(50);
    EXPECT_NEAR(scene.closingBox.countdown, held - 50, 1);
    EXPECT_EQ(Pushes(run.game, L"boxTutorial"), 1);
}

// The countdown shows one digit: a count above 999 is drawn from 9.
TEST(ClosingBox, ALongCountIsDrawnAsNineSeconds) {
    ClosingLevel run;
    ASSERT_TRUE(run.Start(true));
    TGame& scene = *run.scene;
    run.MeetGoals();
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.clearingMode; }, 300));
    run.game.Ticks(60);
    scene.resultState = 'p';
    scene.stopped = true; // drawn, not counted
    scene.closingBox.countdown = 1234;
    run.game.Frames(1);
    EXPECT_EQ(scene.closingBox.countdown, 900);
}

TEST(LevelModes, ARelaxFullMeterPaysItsBonusAndStartsAgain) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(2);
    scene->smileLevel = 0;
    scene->smiles = scene->smileLimit - 1;
    const int cash = scene->money;
    scene->AddSmiles(3);
    EXPECT_EQ(scene->money, cash + scene->settings->mRelaxFullSmilesMoney);
    EXPECT_GT(scene->settings->mRelaxFullSmilesMoney, 0);
    EXPECT_EQ(scene->smiles, 0);
    EXPECT_EQ(scene->smileLevel, 0);
    EXPECT_EQ(scene->smilePopup.value, scene->settings->mRelaxFullSmilesMoney);
    Quill::Levels_Manager::Get()->SetMode(0);
}

namespace {

// A bar button whose purchase is still running.
class RunningHire : public Quill::UI_button {
public:
    RunningHire() {
        busy = true;
        paidPrice = 40;
    }
    int GetPrice() override { return 40; }
};

} // namespace

// Both the game manager and the result screen save the relax record: the
// running hire is paid back once. A survival win pays it back as well.
TEST(LevelModes, ARunningHireIsRefundedOnceBySessionEnds) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->uiBar, nullptr);
    scene->uiBar->folders.push_back(new RunningHire());
    Quill::Levels_Manager::Get()->SetMode(2);
    scene->money = 100;
    scene->SaveRelaxSession();
    scene->SaveRelaxSession();
    EXPECT_EQ(scene->money, 140);
    EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"RMoney", 0), 140);

    // Another hire paid and running when a survival level is won.
    static_cast<RunningHire*>(scene->uiBar->folders.back())->paidPrice = 40;
    Quill::Levels_Manager::Get()->SetMode(1);
    scene->stopped = false;
    scene->CompleteLevel();
    EXPECT_EQ(scene->money, 180);
    EXPECT_TRUE(scene->uiBar->folders.back()->busy) << "the hire itself runs on";
    Quill::Levels_Manager::Get()->SetMode(0);
}
