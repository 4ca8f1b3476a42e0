// The in-game tutorials and the bonus windows through the whole game: the
// steps of a tutorial level one after the other, the skip box, the pause
// menu over a window, the introductions of a newly owned bonus, the first
// tip and the hire hint.
#include "framework/graphics/QuillImage.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/menus/PauseMenu.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/MenuSteps.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

using gametest::GameDriver;
using gametest::StageRecord;
using Quill::TGame_tutorial;

namespace {

constexpr int kKeyEscape = 24;

int TutorialProfileInt(const wchar_t* key) {
    return GamePlay::Profile::Get()->GetInt(key, 0);
}

int Count(const GameDriver& game, StageRecord::Kind kind, const std::wstring& name) {
    int count = 0;
    while (game.Find(kind, name, count))
        ++count;
    return count;
}

// The next tutorial or bonus window, once it is on top.
TGame_tutorial* NextWindow(GameDriver& game, TGame& scene, int maxTicks = 600) {
    if (!game.RunUntil([&] { return scene.tutorialWindow && game.Top() == L"Tutorial"; }, maxTicks))
        return nullptr;
    return scene.tutorialWindow;
}

// The middle of the skip box where the window's panel draws it.
void ClickSkipBox(GameDriver& game, const TGame_tutorial& window) {
    const Quill::Rect box = window.SkipBoxArea(window.DrawnPanel());
    gametest::ClickLevelAt(game, box.x + box.height / 2, box.y + box.height / 2);
    game.Ticks(2);
}

bool BackToLevel(GameDriver& game) {
    return game.RunUntil([&] { return game.Top() == L"Game"; }, 400);
}

TEST(GameTutorial, TheFourthTutorialRunsItsOkStepsAndIsRecordedOnce) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 4, {}, true);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetTutorialIndex(), 4);
    EXPECT_TRUE(scene->tutorialRunning);
    constexpr int kSteps = 4;
    for (int step = 0; step < kSteps; ++step) {
        TGame_tutorial* window = NextWindow(game, *scene);
        ASSERT_NE(window, nullptr) << step;
        EXPECT_EQ(window->mStep, step);
        EXPECT_EQ(window->TextKey(), L"IDS_GAME_TUTOR4_STEP_" + std::to_wstring(step));
        gametest::ClickTutorialWindow(game, *window);
        ASSERT_TRUE(BackToLevel(game)) << step;
        EXPECT_EQ(game.Find(StageRecord::Finish, L"Tutorial", step)->code, 15) << step;
    }
    // The step past the list has nothing to show and ends the tutorial.
    ASSERT_TRUE(game.RunUntil([&] { return !scene->tutorialRunning; }, 400));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Tutorial", kSteps)->code, -1);
    EXPECT_EQ(TutorialProfileInt(L"GAME_Tutor_enabled_4"), 1);
    game.Ticks(100);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), kSteps + 1);
    // The next visit runs none.
    scene->InitTutorial();
    EXPECT_FALSE(scene->tutorialRunning);
}

// The second tutorial's first step waits for a click on the stove; ticking
// the skip box closes it all the same, and the rest of the tips are off.
TEST(GameTutorial, TickingTheSkipBoxClosesTheWindowAndSwitchesTheRestOff) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(game, 2, {}, true, {{L"Bonus_01", 1}});
    ASSERT_TRUE(scene && gametest::StartPlay(game, *scene));
    TGame_tutorial* window = NextWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->EffectiveStep()->ok);
    ASSERT_TRUE(game.RunUntil([&] { return scene->tutorWinArrived && window->mTargetsComputed; }, 400));
    ClickSkipBox(game, *window);
    EXPECT_TRUE(scene->tutorialSkip);
    EXPECT_EQ(TutorialProfileInt(L"SkipAll"), 1);

    ASSERT_TRUE(game.RunUntil([&] { return !scene->tutorialRunning; }, 600)) << "the window stays up";
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Tutorial", 0)->code, 15);
    EXPECT_EQ(TutorialProfileInt(L"Tutorial_Skip"), 1);
    EXPECT_EQ(TutorialProfileInt(L"GAME_Tutor_enabled_2"), 1);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Tutorial", 1)->code, -1);
    EXPECT_EQ(game.Top(), L"Game");

    // Bonus windows still show.
    scene->ShowBonusTutorial(Quill::TBonuses_manager::kSauce);
    TGame_tutorial* bonus = NextWindow(game, *scene);
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->mInactive);
    EXPECT_EQ(bonus->TextKey(), L"IDS_GAME_BONUS_WINDOW_4");
}

// The fourth level's first window up and Escape pressed over it: the pause
// menu on top. Null when either did not come.
TGame* PauseOverATutorialWindow(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 4, {}, true);
    if (!scene || !NextWindow(game, *scene))
        return nullptr;
    game.Key(kKeyEscape);
    return game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 100) ? scene : nullptr;
}

TEST(GameTutorial, EscapeOpensThePauseMenuUnlessTheWindowIsClosing) {
    GameDriver game;
    TGame* scene = PauseOverATutorialWindow(game);
    ASSERT_NE(scene, nullptr);
    game.Key(kKeyEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 200));

    // The level's event presses Ok by itself; while the window closes
    // Escape does nothing.
    scene->NextTutorialStep();
    ASSERT_TRUE(game.RunUntil(
        [&] { return scene->tutorialWindow && scene->tutorialWindow->GetAnimator()->closingStarted; }, 50));
    game.Key(kKeyEscape);
    ASSERT_TRUE(BackToLevel(game));
    EXPECT_EQ(Count(game, StageRecord::Push, L"PauseMenu"), 1);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Tutorial")->code, 15);
}

// The pause menu opened over a tutorial window: Restart starts the level
// again and Map leaves it, the window closing with the level instead of
// being taken for it.
TEST(GameTutorial, RestartAndMapOverAWindowLeaveTheLevel) {
    using Quill::PauseMenu;
    using Quill::TGameWidget;
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "Restart" : "Map");
        GameDriver game;
        ASSERT_NE(PauseOverATutorialWindow(game), nullptr);
        PauseMenu* menu = gametest::TopScreen<PauseMenu>(game);
        ASSERT_NE(menu, nullptr);
        game.Ticks(60);
        const int button = restart ? PauseMenu::kRestartId : PauseMenu::kExitId;
        ASSERT_TRUE(gametest::ClickButton(game, [=] { return menu->GetButton(button); }));
        if (!restart) {
            ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu_Sure"; }, 20));
            ASSERT_TRUE(gametest::AnswerDialog(game, true));
        }
        ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 2000));
        EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code,
                  restart ? TGameWidget::kRestart : TGameWidget::kBackToMap);
        EXPECT_NE(game.Find(StageRecord::Finish, L"Tutorial"), nullptr);
        if (restart) {
            ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Game", 1) != nullptr; }, 2000));
            EXPECT_EQ(TutorialProfileInt(L"GAME_Tutor_enabled_4"), 0) << "the tutorial runs again";
        } else {
            EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 2000));
        }
    }
}

TEST(GameTutorial, ANewBonusIsIntroducedOncePerLevel) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(
        game, 5, {}, false, {{L"Bonus_01", 1}, {L"Bonus_06", 1}, {L"Bonus_tutorial_0", 0}, {L"Bonus_tutorial_4", 0}});
    ASSERT_TRUE(scene && gametest::StartPlay(game, *scene));
    TGame_tutorial* window = NextWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsBonusWindow());
    EXPECT_EQ(window->mStep, Quill::TBonuses_manager::kCoffee) << "the first bonus in creation order";
    gametest::ClickTutorialWindow(game, *window);
    ASSERT_TRUE(BackToLevel(game));
    game.Ticks(300);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), 1) << "the sauce waits for the next level";
    EXPECT_EQ(TutorialProfileInt(L"Bonus_tutorial_0"), 1);
    EXPECT_EQ(TutorialProfileInt(L"Bonus_tutorial_4"), 0);
    EXPECT_EQ(scene->tutorialStep, -499);
}

TEST(GameTutorial, TheFirstTipOpensTheWindowOfItsTable) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(game, 5, {}, false, {{L"Tips_tutorial", 0}});
    ASSERT_TRUE(scene && gametest::StartPlay(game, *scene));
    ASSERT_GE(scene->tables->tables.size(), 3u);
    game.Registry().settings->mTipPercent = 0;
    scene->tables->tables[2]->TryLeaveTip();
    TGame_tutorial* window = NextWindow(game, *scene, 50);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mStep, 57);
    EXPECT_EQ(window->TextKey(), L"IDS_GAME_BONUS_WINDOW_55") << "every tip window shares the first one's text";
    ASSERT_NE(window->EffectiveStep(), nullptr);
    EXPECT_EQ(TutorialProfileInt(L"Tips_tutorial"), 1);
    gametest::ClickTutorialWindow(game, *window);
    ASSERT_TRUE(BackToLevel(game));
    scene->tables->tables[0]->TryLeaveTip();
    game.Ticks(20);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), 1);
}

TEST(GameTutorial, LevelSixWithCashForAHireShowsTheHintOnce) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 6);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), 0);
    // The hint comes as the gold cup is lost, when the cash is enough.
    scene->money = scene->staff->GetHirePrice();
    scene->levelTime = 10000000;
    TGame_tutorial* window = NextWindow(game, *scene, 50);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mStep, 50);
    EXPECT_EQ(TutorialProfileInt(L"level6feedback"), 1);
    gametest::ClickTutorialWindow(game, *window);
    ASSERT_TRUE(BackToLevel(game));
    game.Ticks(100);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), 1);
}

TEST(GameTutorial, TheGlowPulsesByFiveBetweenNoneAndFull) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 4, {}, true);
    ASSERT_NE(scene, nullptr);
    TGame_tutorial* window = NextWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    window->mGlowAlpha = 0;
    window->mGlowStep = 5;
    std::vector<int> seen;
    for (int call = 0; call < 103; ++call) {
        window->UpdateContent(1.0f);
        seen.push_back(window->mGlowAlpha);
    }
    EXPECT_EQ(seen[0], 5);
    EXPECT_EQ(seen[50], 255);
    EXPECT_EQ(seen[51], 250);
    EXPECT_EQ(seen[101], 0);
    EXPECT_EQ(seen[102], 5);
}

TEST(GameTutorial, LooksOfABonusWindow) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(game, 5, {}, false, {{L"Bonus_01", 1}, {L"Bonus_tutorial_4", 0}});
    ASSERT_TRUE(scene && gametest::StartPlay(game, *scene));
    TGame_tutorial* window = NextWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return window->GetAnimator() && window->GetAnimator()->IsFinished(); }, 400));
    game.Frames(2);
    EXPECT_TRUE(game.MatchesGolden("bonus_window_sauce"));
}

} // namespace

namespace {

std::vector<int> Records(int from, int to) {
    std::vector<int> records;
    for (int record = from; record <= to; ++record)
        records.push_back(record);
    return records;
}

// A fresh player's first level: its tutorial shows record after record as
// the player clicks Ok and the things each step points at, the customers
// and the stoves ending the windows that wait for them. A left click on a
// dish at step 13 shows record 14 (put it on an order table); a right click
// serves it at once and skips that record for the rest of the tutorial.
class FirstTutorial : public ::testing::TestWithParam<bool> {};

TEST_P(FirstTutorial, RunsToItsEndAndIsRecordedOnce) {
    const bool leftClick = GetParam();
    {
        GameDriver game;
        TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->tutorialRunning);
        const std::vector<int> shown = gametest::PlayFirstTutorial(game, *scene, leftClick);
        std::vector<int> expected = Records(0, 13);
        const std::vector<int> rest = Records(leftClick ? 14 : 15, 22);
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(scene->tutorialBranch, leftClick ? 1 : 0);
        EXPECT_FALSE(scene->tutorialRunning);
        const int pushes = gametest::TutorialPushes(game);
        const StageRecord* last = game.Find(StageRecord::Finish, L"Tutorial", pushes - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->code, -1);
        EXPECT_EQ(TutorialProfileInt(L"GAME_Tutor_enabled_1"), 1);
        EXPECT_EQ(TutorialProfileInt(L"Tutorial_Skip"), 0);
    }
    if (!leftClick)
        return;
    // The next visit to the level, with the player's files as they were left.
    GameDriver again(GameDriver::UserFiles::Keep);
    TGame* scene = gametest::StartStoryLevel(again, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->tutorialRunning);
    again.Ticks(300);
    EXPECT_EQ(gametest::TutorialPushes(again), 0);
}

INSTANTIATE_TEST_SUITE_P(GameTutorial, FirstTutorial, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "LeftClickAtTheBranch" : "RightClickAtTheBranch";
                         });

} // namespace

namespace {

Quill::TDevice* Stove(TGame& scene, int slot) {
    for (Quill::Device_manager* manager : scene.deviceManager->GetManagers())
        if (manager->GetType() == Quill::Device_manager::kStoves)
            return manager->GetDevice(slot);
    return nullptr;
}

// The step that points at the first stove: the pointer over the second one
// lights nothing up, over the first one the stove answers.
TEST(GameTutorial, OnlyTheStepsTargetsAnswerThePointer) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    gametest::PlayFirstTutorial(game, *scene, true, 2);
    TGame_tutorial* window = NextWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EffectiveIndex(), 3);
    ASSERT_TRUE(game.RunUntil([&] { return window->mTargetsComputed; }, 600));
    Quill::TDevice* first = Stove(*scene, 0);
    Quill::TDevice* second = Stove(*scene, 1);
    ASSERT_TRUE(first && second);
    const auto [x1, y1] = gametest::TutorialTargetPoint(*second);
    game.MouseMove(x1, y1);
    game.Ticks(2);
    EXPECT_FALSE(second->highlighted) << "not what the step points at";
    EXPECT_EQ(scene->mouseX, x1) << "the level follows the pointer under the window";
    const auto [x0, y0] = gametest::TutorialTargetPoint(*first);
    game.MouseMove(x0, y0);
    game.Ticks(2);
    EXPECT_TRUE(first->highlighted);
    EXPECT_FALSE(second->highlighted);
}

} // namespace

namespace {

// The first level at the step that points at the first stove, the window
// at rest over an empty floor (the level's own events stand in for the
// first customer, who would bring random looks).
TEST(GameTutorial, LooksOfTheFirstLevelAtTheStoveStep) {
    GameDriver game;
    gametest::NoCustomers(game);
    // The tutorial's own customer comes all the same: always in one look.
    TGame* scene = gametest::StartStoryLevel(
        game, 1, [&] { game.Registry().settings->mClientTypeChoice = 1; }, true);
    ASSERT_NE(scene, nullptr);
    TGame_tutorial* window = nullptr;
    for (int step = 0; step < 3; ++step) {
        window = NextWindow(game, *scene);
        ASSERT_NE(window, nullptr) << step;
        ASSERT_EQ(window->EffectiveIndex(), step);
        const int pushes = gametest::TutorialPushes(game);
        if (window->EffectiveStep()->ok)
            gametest::ClickTutorialWindow(game, *window);
        else
            scene->NextTutorialStep();
        ASSERT_TRUE(game.RunUntil([&] { return gametest::TutorialPushes(game) > pushes; }, 1000)) << step;
    }
    window = NextWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EffectiveIndex(), 3);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return scene->tutorWinArrived && window->mTargetsComputed && window->GetAnimator() &&
                   window->GetAnimator()->IsFinished();
        },
        600));
    game.Frames(2);
    EXPECT_TRUE(game.MatchesGolden("tutorial_level1_step3"));
}

} // namespace
