// The kitchen lessons played as a player sees them: each window's arrow
// floats beside the thing the step waits for or shows,
// that thing lies clear of the window, a click on it (or on the window of
// an Ok step) moves the tutorial on within ten seconds of play, and what a
// step says has happened by the time it says it.
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using gametest::GameDriver;
using Quill::TGame_tutorial;

namespace {

struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The scene's sliding panel under the step's text, as drawn.
Box WindowBox(const TGame& scene) {
    const Quill::Rect panel = scene.TutorialPanelRect();
    return {panel.x, panel.y, panel.x + panel.width, panel.y + panel.height};
}

// From its base, where it turns, to its tip the arrow's picture is 44
// pixels long; a base this near the target ends it just short of it.
constexpr double kArrowReach = 90;

// Where the step's arrow starts on the screen, as the window draws it.
std::pair<int, int> ArrowBase(const TGame_tutorial& window, const Quill::sTutorialStep& arrow) {
    const Quill::TKeyframeAnimator& animator = *window.GetAnimator();
    return {animator.baseX + arrow.arrowBaseX,
            animator.baseY + int(animator.ValueOr(Quill::TKeyframeAnimator::kOffsetY, 0)) + arrow.arrowBaseY};
}

// A target's click rectangle, as the window hit-tests it.
Box TargetBox(const Quill::TDevice& target) {
    const auto [cx, cy] = gametest::TutorialTargetPoint(target);
    const int halfW = cx - int(float(target.frameDx) + target.x), halfH = cy - int(float(target.frameDy) + target.y);
    return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

void KeepShot(GameDriver& game, const std::string& name) {
    if (const char* keep = std::getenv("QUILL_KEEP_SHOTS")) {
        game.Frames(1);
        GameDriver::SavePng(game.TakeScreenshot(), std::string(keep) + "/" + name + ".png");
    }
}

// Each lesson that points at things, started as its level starts it: the
// first level's kitchen, the second's sauce bottle, the third's helper and
// topping station, and the microwave's lesson on the level after the
// microwave is won.
struct LessonCase {
    int level;
    gametest::PlayerValues saved;
};

void PrintTo(const LessonCase& lesson, std::ostream* out) {
    *out << "level " << lesson.level;
}

class TutorialArrows : public ::testing::TestWithParam<LessonCase> {};

TEST_P(TutorialArrows, EveryArrowPointsAtAVisibleTargetWhoseClickMovesItOn) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, GetParam().level, {}, true, GetParam().saved);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->tutorialRunning);
    const gametest::TutorialPlay play = gametest::PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        const int index = window.EffectiveIndex();
        game.RunUntil(
            [&] {
                return scene->tutorialWindow != &window || (scene->tutorWinArrived && window.mTargetsComputed &&
                                                            window.GetAnimator() && window.GetAnimator()->IsFinished());
            },
            1000);
        KeepShot(game, "level" + std::to_string(GetParam().level) + "_step" + std::to_string(index));
        if (scene->tutorialWindow != &window)
            return;
        const Quill::sGameTutorialStep& step = *window.EffectiveStep();
        // The window's panel is as large as its text and row.
        EXPECT_EQ(gametest::PanelFitFaults(const_cast<TGame_tutorial&>(window)), "") << "step " << index;
        // The arrow floats beside what it shows, clear of the window.
        const Quill::sTutorialStep arrow = step.AsWindowStep();
        const auto [baseX, baseY] = ArrowBase(window, arrow);
        EXPECT_FALSE(WindowBox(*scene).Contains(baseX, baseY))
            << "step " << index << ": its arrow starts on the window";
        EXPECT_LE(std::hypot(arrow.arrowTargetX - baseX, arrow.arrowTargetY - baseY), kArrowReach)
            << "step " << index << ": its arrow starts at " << baseX << "," << baseY << ", far from "
            << arrow.arrowTargetX << "," << arrow.arrowTargetY;
        // A step that only shows something ("look at...") aims at it too.
        if (window.mTargets.empty()) {
            if (const Quill::TDevice* shown = scene->FindObjectAt(step.arrowX, step.arrowY)) {
                const Box box = TargetBox(*shown);
                EXPECT_FALSE(WindowBox(*scene).Overlaps(box))
                    << "step " << index << ": what its arrow shows, (" << box.x0 << "," << box.y0 << ")-(" << box.x1
                    << "," << box.y1 << "), lies under the window";
            }
        }
        if (step.ok)
            return;
        const Quill::TDevice* aimed = nullptr;
        for (const Quill::TDevice* target : window.mTargets)
            if (!aimed && TargetBox(*target).Contains(step.arrowX, step.arrowY))
                aimed = target;
        if (window.mTargets.empty())
            return;
        const Box first = TargetBox(*window.mTargets.front());
        ASSERT_NE(aimed, nullptr) << "step " << index << ": the arrow aims at " << step.arrowX << "," << step.arrowY
                                  << ", at none of its targets; the first spans (" << first.x0 << "," << first.y0
                                  << ")-(" << first.x1 << "," << first.y1 << ")";
        EXPECT_FALSE(WindowBox(*scene).Overlaps(TargetBox(*aimed)))
            << "step " << index << ": its target lies under the window";
        // The microwave lesson asks for its dish once it has gone cold, as
        // its picture shows: the player watches it cool first.
        game.RunUntil(
            [&] {
                const auto* dish = dynamic_cast<const Quill::HandObject*>(aimed);
                return scene->tutorialWindow != &window || !dish || !dish->hot;
            },
            6000);
    });
    EXPECT_TRUE(play.finished) << "stopped after step " << (play.shown.empty() ? -1 : play.shown.back());
    KeepShot(game, "level" + std::to_string(GetParam().level) + "_end");
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialArrows,
                         ::testing::Values(LessonCase{1, {}}, LessonCase{2, {{L"Bonus_01", 1}}}, LessonCase{3, {}},
                                           LessonCase{4, {}},
                                           LessonCase{9, {{L"Bonus_05", 1}, {L"GAME_Tutor_enabled_8", 0}}}),
                         [](const ::testing::TestParamInfo<LessonCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// A click on the dish a step asks to take moves the step on only when the
// dish goes into the hand. Here the hand is still lifting the dish it put
// on an order table (its lift made slow for the purpose) when the next step
// asks for a dish from the stove: the click is refused and the step waits;
// the click once the hand is free takes the dish and moves it on.
TEST(FirstLevelTutorial, ATakeStepWaitsForTheDishToReachTheHand) {
    GameDriver game;
    std::string ingame = game.ReadDataFile("data/properties/settings_ingame.xml");
    const std::string lift = "<Anim dtime=\"2\" speed=\"6\"/>";
    const size_t at = ingame.find(lift);
    ASSERT_NE(at, std::string::npos);
    game.WriteDataFile("data/properties/settings_ingame.xml",
                       ingame.replace(at, lift.size(), "<Anim dtime=\"120\" speed=\"6\"/>"));
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    constexpr int kTakeFromStove = 15;
    gametest::PlayFirstTutorial(game, *scene, true, kTakeFromStove - 1);
    TGame_tutorial* window = scene->tutorialWindow;
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EffectiveIndex(), kTakeFromStove);
    ASSERT_TRUE(game.RunUntil([&] { return window->mTargetsComputed && !window->mTargets.empty(); }, 3000));
    ASSERT_FALSE(scene->carryTargetX.empty()) << "the hand is no longer lifting: nothing is refused";
    const Quill::TDevice* dish = window->mTargets.front();
    const int dishId = static_cast<const Quill::HandObject*>(dish)->id;
    const auto [x, y] = gametest::TutorialTargetPoint(*dish);
    const int pushes = gametest::TutorialPushes(game);
    ASSERT_TRUE(gametest::ClickWidgetAt(game, window, x, y));
    game.Ticks(200);
    EXPECT_NE(scene->heldItemId, dishId) << "the hand took the dish while lifting another";
    EXPECT_EQ(gametest::TutorialPushes(game), pushes) << "the step moved on without the dish in the hand";
    EXPECT_EQ(scene->tutorialWindow, window);

    ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty(); }, 6000));
    ASSERT_TRUE(gametest::ClickWidgetAt(game, window, x, y));
    ASSERT_TRUE(game.RunUntil([&] { return gametest::TutorialPushes(game) > pushes; }, 1000));
    EXPECT_EQ(scene->heldItemId, dishId);
}

// An impatient player clicks each window as soon as it shows, before it has
// come to rest and before what it waits for has happened, and clicks the
// thing it points at twice. No click of that kind may leave a step waiting
// for an event that has already passed: the lesson still plays to its end.
TEST(FirstLevelTutorial, QuickClicksOnEveryWindowNeverLeaveAStepWaiting) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->tutorialRunning);
    const gametest::TutorialPlay play = gametest::PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        for (int click = 0; click < 3 && scene->tutorialWindow == &window; ++click) {
            gametest::ClickTutorialWindow(game, window);
            game.Ticks(4);
        }
        if (scene->tutorialWindow != &window || !game.RunUntil([&] { return window.mTargetsComputed; }, 1000))
            return;
        if (window.mTargets.empty())
            return;
        const auto [x, y] = gametest::TutorialTargetPoint(*window.mTargets.front());
        for (int click = 0; click < 2 && scene->tutorialWindow == &window; ++click) {
            game.Click(x, y);
            game.Ticks(3);
        }
    });
    EXPECT_TRUE(play.finished) << "stopped after step " << (play.shown.empty() ? -1 : play.shown.back());
}

// A player who reads each window for six seconds before doing what it asks:
// meanwhile the second customer comes in and orders, a dish finishes, and
// each window still ends only when its own step is done. The window that
// asks for the second stove waits for the click on it (ended by the
// customer's order it left the next window waiting for a dish nobody
// cooked), and the lesson plays to its end.
TEST(FirstLevelTutorial, ASlowReaderPlaysTheLessonToItsEnd) {
    constexpr int kSecondStoveStep = 9, kReadingTicks = 600;
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    const gametest::TutorialPlay play = gametest::PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        game.RunUntil([&] { return scene->tutorialWindow != &window; }, kReadingTicks);
    });
    EXPECT_TRUE(play.finished) << "stopped after step " << (play.shown.empty() ? -1 : play.shown.back());
    EXPECT_EQ(std::count(play.autoPressed.begin(), play.autoPressed.end(), kSecondStoveStep), 0)
        << "the window asking for the second stove closed before the stove was clicked";
}

// What the first lesson's windows say is what the level shows as they come
// up: the bubble step's arrow ends on the order bubble, not on the mood
// bubble under it; "cooking takes a while" comes while the second stove
// cooks; the window after the second click on that stove comes with one
// dish ready on it and the other cooking (the ready one cannot be taken
// yet, and the window says so); the branch step comes with both dishes
// there to choose from.
TEST(FirstLevelTutorial, EachWindowComesWithWhatItSays) {
    constexpr int kBubbleStep = 2, kCookingStep = 10, kOneReadyStep = 12, kBranchStep = 13;
    constexpr double kArrowLength = 44;
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    std::vector<int> checked;
    const auto secondStove = [&]() -> const Quill::Stove* {
        const Quill::TDevice* device = nullptr;
        for (Quill::Device_manager* manager : scene->deviceManager->GetManagers())
            if (manager && manager->GetType() == Quill::Device_manager::kStoves)
                device = manager->GetDevice(1);
        return dynamic_cast<const Quill::Stove*>(device);
    };
    gametest::PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        const int index = window.EffectiveIndex();
        const Quill::Stove* stove = secondStove();
        ASSERT_NE(stove, nullptr);
        if (index == kBubbleStep) {
            ASSERT_TRUE(game.RunUntil([&] { return window.GetAnimator() != nullptr; }, 100));
            const Quill::sTutorialStep arrow = window.EffectiveStep()->AsWindowStep();
            const auto [baseX, baseY] = ArrowBase(window, arrow);
            const double dx = arrow.arrowTargetX - baseX, dy = arrow.arrowTargetY - baseY;
            const double length = std::hypot(dx, dy);
            const int tipX = int(baseX + dx / length * kArrowLength), tipY = int(baseY + dy / length * kArrowLength);
            const Quill::Client_Article* order = nullptr;
            for (const Quill::Client_Article* place : scene->articles->orders)
                if (place->clientId != -1)
                    order = place;
            ASSERT_NE(order, nullptr) << "no customer has ordered";
            const Quill::TKeyframeAnimator& bubble = *order->bubbleAnim;
            const Box drawn{bubble.baseX, bubble.baseY, bubble.baseX + bubble.image->GetWidth(),
                            bubble.baseY + bubble.image->GetHeight()};
            EXPECT_TRUE(drawn.Contains(tipX, tipY)) << "the arrow ends at " << tipX << "," << tipY;
            const Quill::Client* customer = scene->clients->GetClientById(order->clientId);
            ASSERT_NE(customer, nullptr);
            const Quill::Rect mood = customer->MoodZone();
            const Box moodBox{mood.x, mood.y, mood.x + mood.width, mood.y + mood.height};
            EXPECT_FALSE(moodBox.Contains(tipX, tipY)) << "the arrow ends on the mood bubble";
            checked.push_back(index);
        } else if (index == kCookingStep || index == kOneReadyStep) {
            // The heroine walks to the stove and starts it while the window
            // is up.
            game.RunUntil([&] { return stove->busy || scene->tutorialWindow != &window; }, 300);
            EXPECT_EQ(scene->tutorialWindow, &window);
            EXPECT_TRUE(stove->busy) << "step " << index << ": the second stove is not cooking";
            EXPECT_EQ(stove->plateItems.size(), index == kCookingStep ? 0u : 1u) << "step " << index;
            checked.push_back(index);
        } else if (index == kBranchStep) {
            game.RunUntil([&] { return window.mTargetsComputed; }, 300);
            EXPECT_EQ(stove->plateItems.size(), 2u);
            EXPECT_EQ(window.mTargets.size(), 2u);
            checked.push_back(index);
        }
    });
    EXPECT_EQ(checked, (std::vector<int>{kBubbleStep, kCookingStep, kOneReadyStep, kBranchStep}));
}

// A window's text comes with its panel: the panel slides to each step's
// place carrying the new step's text, and no more than the few frames
// between one window and the next show it empty (it once glided empty to
// each place and showed the text only on arriving).
TEST(FirstLevelTutorial, ThePanelNeverShowsEmptyForMoreThanAMoment) {
    constexpr int kMostEmptyTicks = 3;
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    int emptyRun = 0, longest = 0, longestAt = -1, shownTicks = 0;
    // Each tick: the panel as the level draws it, and what the window on it
    // writes.
    const auto look = [&] {
        const Quill::Rect panel = scene->TutorialPanelRect();
        const bool shown = scene->tutorialWindowAnim &&
                           scene->tutorialWindowAnim->ValueOr(Quill::TKeyframeAnimator::kAlpha, 0.0f) > 60.0f &&
                           panel.width > 0;
        // Written: drawn on the panel, in a colour solid enough to be seen.
        bool written = false;
        if (shown && scene->tutorialWindow) {
            gametest::TextBoxes texts;
            scene->tutorialWindow->Draw(&texts);
            for (const gametest::TextBox& box : texts.boxes)
                written = written || (box.alpha > 60 && box.x >= panel.x && box.x < panel.x + panel.width &&
                                      box.y >= panel.y && box.y < panel.y + panel.height);
        }
        shownTicks += shown;
        emptyRun = shown && !written ? emptyRun + 1 : 0;
        if (emptyRun > longest)
            longest = emptyRun, longestAt = scene->tutorialWindowIndex;
    };
    gametest::PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        game.RunUntil(
            [&] {
                look();
                return scene->tutorialWindow != &window || (window.mTargetsComputed && scene->tutorWinArrived);
            },
            1000);
    });
    EXPECT_GT(shownTicks, 0);
    EXPECT_LE(longest, kMostEmptyTicks) << "the panel showed empty for " << longest << " ticks before window "
                                        << longestAt;
}

// The sauce lesson ends with a sauced dish on the bottle and its customer
// at the counter: that customer asked for sauce, so the dish put on the
// counter where the helper stands is handed over and paid for.
TEST(SauceLesson, ItsCustomerTakesTheDishItSauced) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 2, {}, true, {{L"Bonus_01", 1}});
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->tutorialRunning);
    EXPECT_TRUE(gametest::PlayTutorial(game, *scene).finished);
    const Quill::TDevice* sauce = scene->bonuses ? scene->bonuses->GetSauce() : nullptr;
    ASSERT_NE(sauce, nullptr);
    const int dish = sauce->heldItem;
    ASSERT_NE(dish, -1) << "the sauced dish waits on the bottle";
    ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, dish));
    const int money = scene->money;
    gametest::ClickOn(game, *scene->articles->tables.front());
    EXPECT_TRUE(game.RunUntil([&] { return scene->money > money; }, 3000)) << "the customer never paid for it";
}

} // namespace
