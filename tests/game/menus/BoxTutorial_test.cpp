// The closing-time box tutorial on a story level played through the whole
// game: its windows over the clearing, the leftover each step points at,
// the clicks it lets through to the level, and how it ends.
#include "game/customers/Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/Tasks_manager.h"
#include "game/menus/boxTutorial.h"
#include "game/shell/Profile.h"
#include "support/game/MenuSteps.h"
#include "support/game/SceneSupport.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::StageRecord;
using Quill::boxTutorial;

namespace {

constexpr int kKeyEscape = 24;

// A story level with nobody coming in, for a player who has never seen
// the box tutorial.
struct BoxEvent {
    GameDriver game;
    TGame* scene = nullptr;

    bool Start() {
        gametest::NoCustomers(game);
        scene = gametest::StartStoryLevel(game);
        return scene != nullptr;
    }
    int Dish() { return scene->CreateHandObject('f', 0); }
    Quill::TDevice* Stove(int slot) const {
        for (Quill::Device_manager* manager : scene->deviceManager->GetManagers())
            if (manager->GetType() == Quill::Device_manager::kStoves)
                return manager->GetDevice(slot);
        return nullptr;
    }
    // Closing time comes with every goal met.
    bool Close() {
        for (size_t i = 0; i < scene->tasks->Count(); ++i)
            *scene->tasks->currents[i] = scene->tasks->Target(i);
        return game.RunUntil([&] { return scene->clearingMode; }, 300);
    }
    int Windows() const {
        int count = 0;
        while (game.Find(StageRecord::Push, L"boxTutorial", count))
            ++count;
        return count;
    }
    const StageRecord* End(int nth) const { return game.Find(StageRecord::Finish, L"boxTutorial", nth); }
    // The nth window (from 1) is up and has popped in.
    boxTutorial* WindowUp(int nth) {
        if (!game.RunUntil([&] { return Windows() == nth && game.Top() == L"boxTutorial"; }, 300))
            return nullptr;
        game.Ticks(60);
        return gametest::TopScreen<boxTutorial>(game);
    }
    void ClickAt(int x, int y) {
        game.MouseMove(x, y);
        gametest::ClickScreenAt(game, x, y);
        game.Ticks(2);
    }
    // A click on the middle of an item where it is drawn.
    void ClickOn(int itemId) {
        const Quill::HandObject* item = scene->FindHandObject(itemId);
        ASSERT_NE(item, nullptr);
        ClickAt(int(item->x) + item->frameDx + item->frameWidth / 2,
                int(item->y) + item->frameDy + item->frameHeight / 2);
    }
};

} // namespace

// Two Ok steps, the dish in the hand, then the dish on the middle stove,
// then the closing step: each click on a leftover goes through to the
// level, and the countdown starts once the tutorial is over.
TEST(BoxTutorial, WalksThePlayerThroughTheLeftoversOneByOne) {
    BoxEvent run;
    ASSERT_TRUE(run.Start());
    TGame& scene = *run.scene;
    ASSERT_NE(scene.centerTable, nullptr);
    Quill::TDevice* stove = run.Stove(1);
    ASSERT_NE(stove, nullptr);
    const int inHand = run.Dish(), onStove = run.Dish(), onCentre = run.Dish();
    scene.heldItemId = inHand;
    stove->PutItem(onStove);
    scene.centerTable->PutItem(onCentre);
    ASSERT_TRUE(run.Close());
    GamePlay::Profile* profile = GamePlay::Profile::Get();

    ASSERT_NE(run.WindowUp(1), nullptr);
    run.game.Key(kKeyEscape);
    run.game.Ticks(30);
    EXPECT_EQ(run.game.Top(), L"boxTutorial") << "Escape does nothing";
    EXPECT_EQ(run.End(0), nullptr);
    EXPECT_EQ(profile->GetInt(L"boxTutorial", 0), 0) << "the first two steps are not enough to count as seen";
    ASSERT_TRUE(gametest::AnswerDialog(run.game, true));

    // Step 1 finds the dish in the hand: step 2 is next.
    ASSERT_NE(run.WindowUp(2), nullptr);
    EXPECT_EQ(scene.closingBox.tutorialStep, 1);
    run.ClickAt(600, 100);
    boxTutorial* window = run.WindowUp(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mStep, 2);
    EXPECT_EQ(window->mKind, boxTutorial::kHeldItem);
    EXPECT_EQ(profile->GetInt(L"boxTutorial", 0), 1);
    EXPECT_NE(run.game.ReadUserFile("1.xml").find("<Integer id=\"boxTutorial\" value=\"1\"/>"), std::string::npos)
        << "saved at once";

    // Any click throws the held dish; the stove's dish comes next.
    run.ClickAt(600, 100);
    ASSERT_EQ(run.End(2)->code, 15);
    EXPECT_EQ(scene.heldItemId, -1);
    EXPECT_EQ(scene.clearedCount, 1);
    window = run.WindowUp(4);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mStep, 2 + boxTutorial::kStoveItem + 1);
    ASSERT_EQ(window->mTargets.size(), 1u);
    EXPECT_TRUE(run.game.MatchesGolden("box_tutorial_stove"));
    EXPECT_EQ(gametest::PanelFitFaults(*window), "") << "a pointing step's panel fits its text";

    // Pointer moves reach the level; a click beside the dish changes nothing.
    run.ClickAt(780, 300);
    EXPECT_EQ(scene.mouseX, 780);
    EXPECT_EQ(run.End(3), nullptr);
    EXPECT_EQ(scene.clearedCount, 1);
    run.ClickOn(onStove);
    ASSERT_NE(run.End(3), nullptr);
    EXPECT_EQ(run.End(3)->code, 15);
    EXPECT_EQ(scene.clearedCount, 2);

    // The closing step waits for Ok; then the countdown runs for the dish
    // still on the centre table.
    window = run.WindowUp(5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mStep, 19);
    EXPECT_EQ(window->mTargets.size(), 1u) << "the centre table's dish";
    ASSERT_TRUE(run.game.RunUntil([&] { return window->GetAnimator() && window->GetAnimator()->IsFinished(); }, 300));
    EXPECT_EQ(gametest::PanelFitFaults(*window), "") << "the closing step's panel fits its text and Ok";
    const int held = scene.closingBox.countdown;
    ASSERT_TRUE(gametest::AnswerDialog(run.game, true));
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.closingBox.tutorialDone; }, 100));
    run.game.Ticks(50);
    EXPECT_LT(scene.closingBox.countdown, held);
    EXPECT_EQ(run.Windows(), 5);
}

// On step 2 a held dish is thrown with any click; with nothing else left
// the step shows again, and when the box's time is over the level closes
// it with -1 and shows no more.
TEST(BoxTutorial, TheHeldDishStepRepeatsUntilTheBoxClosesIt) {
    BoxEvent run;
    ASSERT_TRUE(run.Start());
    TGame& scene = *run.scene;
    scene.heldItemId = run.Dish();
    scene.closingBox.tutorialStep = 2;
    ASSERT_TRUE(run.Close());
    ASSERT_NE(run.WindowUp(1), nullptr);
    run.ClickAt(500, 150);
    EXPECT_EQ(run.End(0)->code, 15);
    ASSERT_TRUE(run.game.RunUntil([&] { return run.Windows() == 2; }, 100));
    EXPECT_EQ(scene.closingBox.tutorialStep, 2);

    ASSERT_TRUE(run.game.RunUntil([&] { return run.End(1) != nullptr; }, 600));
    EXPECT_EQ(run.End(1)->code, -1);
    EXPECT_TRUE(scene.closingBox.tutorialDone);
    run.game.Ticks(100);
    EXPECT_EQ(run.Windows(), 2);
}

// Step 1 with nothing to point at goes on to the closing step; a window
// for a step past the list draws nothing and ends at once with -1.
TEST(BoxTutorial, NothingToPointAtLeadsToTheClosingStepAndAStepPastTheListEndsIt) {
    BoxEvent run;
    ASSERT_TRUE(run.Start());
    TGame& scene = *run.scene;
    scene.closingBox.tutorialStep = 1;
    scene.closingBox.tutorialRequested = true;
    ASSERT_NE(run.WindowUp(1), nullptr);
    ASSERT_TRUE(gametest::AnswerDialog(run.game, true));
    boxTutorial* closing = run.WindowUp(2);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->mStep, 19);
    EXPECT_EQ(closing->mKind, boxTutorial::kNothing);
    EXPECT_TRUE(closing->mTargets.empty());
    ASSERT_TRUE(gametest::AnswerDialog(run.game, true));
    ASSERT_TRUE(run.game.RunUntil([&] { return scene.closingBox.tutorialDone; }, 100));
    EXPECT_EQ(run.Windows(), 2);

    auto* past = new boxTutorial(boxTutorial::CountSteps(), &scene);
    EXPECT_TRUE(past->mInactive);
    run.game.Stage().Push(L"boxTutorial", past, scene.widget, false, 0);
    ASSERT_TRUE(run.game.RunUntil([&] { return run.End(2) != nullptr; }, 200));
    EXPECT_EQ(run.End(2)->code, -1);
}

namespace {

// Where a leftover lies for the choice cases.
enum Place { kHand, kStove0, kStove1, kCentre, kTable0, kTable1, kTable2 };

struct ChoiceCase {
    std::vector<Place> dishes; // laid in this order
    int kind;
    std::vector<Place> targets; // of the closing step, in order
};

} // namespace

// Which leftover a step points at decides the next step: the hand first,
// then the stoves (the middle one before the left), the centre table, the
// order tables in turn; the closing step lists them all, a stove's newest
// and oldest dish both.
TEST(BoxTutorial, PointsAtTheLeftoversInTheKitchensOrder) {
    BoxEvent run;
    ASSERT_TRUE(run.Start());
    TGame& scene = *run.scene;
    auto* stove0 = dynamic_cast<Quill::Stove*>(run.Stove(0));
    auto* stove1 = dynamic_cast<Quill::Stove*>(run.Stove(1));
    ASSERT_TRUE(stove0 && stove1 && scene.centerTable && scene.articles->tables.size() >= 3);
    const ChoiceCase cases[] = {
        {{}, boxTutorial::kNothing, {}},
        {{kStove0, kStove1, kHand}, boxTutorial::kHeldItem, {kStove1, kStove0}},
        {{kStove0, kStove1, kStove1}, boxTutorial::kStoveItem + 1, {kStove1, kStove1, kStove0}},
        {{kCentre, kStove0}, boxTutorial::kStoveItem, {kStove0, kCentre}},
        {{kTable1, kCentre}, boxTutorial::kCentreTableItem, {kCentre, kTable1}},
        {{kTable2, kTable1}, boxTutorial::kOrderTableItem + 1, {kTable1, kTable2}},
    };
    for (const ChoiceCase& c : cases) {
        const std::string label =
            "case with " + std::to_string(c.dishes.size()) + " dishes, kind " + std::to_string(c.kind);
        stove0->plateItems.clear();
        stove1->plateItems.clear();
        scene.centerTable->heldItem = scene.heldItemId = -1;
        for (Quill::Article* table : scene.articles->tables)
            table->heldItem = -1;
        std::map<Place, std::vector<int>> laid; // newest last
        for (Place place : c.dishes) {
            const int dish = run.Dish();
            laid[place].push_back(dish);
            switch (place) {
            case kHand:
                scene.heldItemId = dish;
                break;
            case kStove0:
                stove0->PutItem(dish);
                break;
            case kStove1:
                stove1->PutItem(dish);
                break;
            case kCentre:
                scene.centerTable->heldItem = dish;
                break;
            default:
                scene.articles->tables[size_t(place - kTable0)]->heldItem = dish;
                break;
            }
        }
        boxTutorial pointing(1, &scene);
        pointing.UpdateContent(1.0f);
        EXPECT_EQ(pointing.mKind, c.kind) << label;

        boxTutorial closing(19, &scene);
        closing.UpdateContent(1.0f);
        std::vector<int> expected;
        std::map<Place, size_t> taken;
        for (Place place : c.targets) {
            const std::vector<int>& dishes = laid[place];
            // A stove gives its newest dish, then its oldest.
            expected.push_back(taken[place]++ == 0 ? dishes.back() : dishes.front());
        }
        std::vector<int> listed;
        for (const Quill::TDevice* target : closing.mTargets)
            listed.push_back(static_cast<const Quill::HandObject*>(target)->id);
        EXPECT_EQ(listed, expected) << label;
        EXPECT_EQ(closing.mKind, boxTutorial::kNothing) << label << ": the closing step picks no kind";
    }
}
