// The level's goals: recipe codes and the cook and sell counters, the goals
// each mode builds, and the goal list's completions, celebration and
// questions.
#include "game/floor/FloorStandIns.h"
#include "game/customers/TBonuses_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TavyTalkingSystem.h"
#include "game/shell/TInstances.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gametest::GameDriver;
using Quill::TaskGoal;
using Quill::Tasks_manager;

namespace {

// Returns null when the level does not start, so each caller checks the scene before using it.
TGame* TasksStartLevel(GameDriver& game) {
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    if (scene)
        scene->bannerRunning = false;
    return scene;
}

// The story goals built again from the given cook and sell strings and
// targets of the four counted goals.
void RebuildGoals(TGame& scene, const std::string& cook, const std::string& sell, int moneyQuest = 50,
                  int clientsQuest = 0) {
    // The level's data is changed in place because BuildStoryGoals takes the quests from there. A
    // cook or sell string of "0" stands for no goals of that sort.
    auto& level = const_cast<Quill::sLevel&>(scene.Level());
    level.cookFoodQuest = {{cook, 0}};
    level.soldFoodQuest = {{sell, 0}};
    level.moneyQuest = moneyQuest;
    level.clientsQuest = clientsQuest;
    level.staffQuest = level.smilesQuest = 0;
    // Goals hold pointers to their current values, so the list goes before the counters it may
    // point to. Clearing the pointer and both counter maps makes the new goals start from nothing;
    // otherwise old counters would add to the sizes the tests check.
    delete scene.tasks;
    scene.tasks = nullptr;
    scene.cookedCounters.clear();
    scene.soldCounters.clear();
    scene.BuildStoryGoals();
}

// Types below 100 are layered dishes, numbered from 0 here but from 1 in their codes. Single foods
// are 100 + 3 * kind + variant, both from 0, so 102 is kind 0 with its third variant.
int Dish(TGame& scene, int type, std::vector<bool> upgrades = {}, bool sauced = false) {
    const int id = scene.CreateHandObject('f', type);
    Quill::HandObject* item = scene.FindHandObject(id);
    item->upgrades = upgrades;
    item->sauced = sauced;
    return id;
}

// The current value of the listed goal with this text or extra.
int CounterOf(const TGame& scene, char kind, const std::string& label) {
    // Cook goals are found by their text, such as "Cook food 0", and sell goals by the code kept
    // as their extra. The first match wins.
    const Tasks_manager& tasks = *scene.tasks;
    for (size_t i = 0; i < tasks.Count(); ++i)
        if (tasks.Kind(i) == kind && (tasks.Text(i) == label || tasks.Extra(i) == label))
            return tasks.Current(i);
    // Counts start at 0, so -1 can only mean that no such goal exists.
    return -1;
}

// Counts over everything the game has recorded so far, so a test takes the number beforehand and
// compares the difference.
int TasksPlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [&](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == effect;
    }));
}

// Any line from the first to the last of the range counts, so a test need not know which one was
// picked.
int TaskLines(const GameDriver& game) {
    using Talk = Quill::TavyTalkingSystem;
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Line && s.id >= Talk::TALK_COMPLETE_TASK_1 &&
               s.id <= Talk::TALK_COMPLETE_TASK_3;
    }));
}

// Compares the floats exactly, so an expected spot must be worked out just as the game does it.
struct Spot {
    float x, y;
    bool operator==(const Spot&) const = default;
};

// Where the bar's live effects stand.
std::vector<Spot> BarEffects(const TGame& scene) {
    std::vector<Spot> spots;
    // Live effects are found by trying each key, so the spots come in key order and an effect with
    // a key of 2000 or more would not be seen.
    for (int key = 0; key < 2000; ++key)
        if (const auto* effect = scene.uiBar->particles->FindEffect(key))
            spots.push_back({effect->x, effect->y});
    return spots;
}

} // namespace

TEST(RecipeCodes, LayeredAndSingleFoodCodes) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetFoodCode(Dish(*scene, 9), true), "100000");
    EXPECT_EQ(scene->GetFoodCode(Dish(*scene, 0), true), "010000");
    // Two digits for the dish from 1, one for each of three upgrades, one for the sauce: type 2
    // with its second upgrade and no sauce gives 03, 010, 0. An empty upgrade list, as in the
    // lines above, reads as 000.
    EXPECT_EQ(scene->GetFoodCode(Dish(*scene, 2, {false, true, false}), true), "030100");
    EXPECT_EQ(scene->GetFoodCode(Dish(*scene, 1, {true, true, true}, true), true), "021111");
    // 107 is kind 2, variant 1. The two characters hold the numbers 3 and 2 themselves, not the
    // digits '3' and '2', hence the casts to int.
    const std::string single = scene->GetFoodCode(Dish(*scene, 100 + 3 * 2 + 1), false);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(int(single[0]), 3) << "maker kind from 1";
    EXPECT_EQ(int(single[1]), 2) << "variant from 1";
}

// Each cook goal counts the dishes its code matches, a '5' matching any
// character in its place; the sauce is never compared.
TEST(RecipeCodes, CookGoalsCountByCodeWithFiveAsWildcard) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    // Each group is a five-character code and a two-digit target. A target of 99 is far above the
    // seven dishes counted below.
    RebuildGoals(*scene, "5555599,0500099,1500099,0100099,0101099", "0");
    ASSERT_EQ(scene->cookedCounters.size(), 5u);
    struct Case {
        int type;
        std::vector<bool> upgrades;
        bool sauced;
    };
    // The dishes read 01 sauced, 09, 10, 19, 20, 01 with its second upgrade, and a single food.
    // Type 19 is dish 20, so the pattern 15000 must leave it out.
    for (const Case& c : std::vector<Case>{{0, {}, true},
                                           {8, {}, false},
                                           {9, {}, false},
                                           {18, {}, false},
                                           {19, {}, false},
                                           {0, {false, true}, false},
                                           {100, {}, false}})
        scene->CountCookedFood(Dish(*scene, c.type, c.upgrades, c.sauced));
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 0"), 7) << "55555: every dish and the single food";
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 1"), 2) << "05000: dishes 1-9 without upgrades";
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 2"), 2) << "15000: dishes 10-19 without upgrades";
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 3"), 1) << "01000: dish 1 without upgrades, sauced or not";
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 4"), 1) << "01010: dish 1 with the second upgrade";
}

TEST(RecipeCodes, SellGoalsCountDishesWithTheirSauceAndSingleFoodsByKindAndVariant) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    // A sell group is ten characters: a seven-character code, a dash and two digits of target, or
    // "s----s" with kind, variant and target. The sixth character of a dish code is the sauce, so
    // 5 there accepts both. Unlike a cook string, a sell string may start with 0 and still give
    // goals.
    RebuildGoals(*scene, "0", "0100050-09,0100000-09,s----s1309,5555550-09");
    ASSERT_EQ(scene->soldCounters.size(), 4u);
    scene->sellProgressMade = false;
    scene->CountSoldFood(Dish(*scene, 0, {}, true));
    EXPECT_TRUE(scene->sellProgressMade);
    scene->CountSoldFood(Dish(*scene, 0));
    scene->CountSoldFood(Dish(*scene, 102)); // kind 0, third variant
    // Variant 1 would be s12, so this sale moves neither the s13 goal nor a dish goal.
    scene->CountSoldFood(Dish(*scene, 101));
    EXPECT_EQ(CounterOf(*scene, 's', "0100050"), 2) << "dish 1 sauced or not";
    EXPECT_EQ(CounterOf(*scene, 's', "0100000"), 1) << "dish 1 only without sauce";
    EXPECT_EQ(CounterOf(*scene, 's', "s13"), 1) << "only kind 0, variant 2";
    EXPECT_EQ(CounterOf(*scene, 's', "5555550"), 2) << "single foods never count for a dish code";

    // The flag is lowered before the goals are rebuilt, so it would also show if rebuilding raised
    // it. The only goal wants dish 2 and dish 1 is sold.
    scene->sellProgressMade = false;
    RebuildGoals(*scene, "0", "0200000-09");
    scene->CountSoldFood(Dish(*scene, 0));
    EXPECT_FALSE(scene->sellProgressMade) << "no counter moved";
}

TEST(StoryGoals, QuestStringsGiveTheirGoals) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    // The last sell group, "s2105", is shorter than ten characters and gives no goal, which leaves
    // two sell goals.
    RebuildGoals(*scene, "1234510,5678903", "s----s2105,1234567-05,s2105", 0);
    const Tasks_manager& tasks = *scene->tasks;
    // money, customers, staff, smiles, two cook and two sell goals
    ASSERT_EQ(tasks.Count(), 8u);
    EXPECT_TRUE(tasks.IsMetAtAdd(0)) << "a money target of 0 is met at once";
    // The four counted goals all have a target of 0 and are met when added, so they keep their
    // places in the list but are not shown. That leaves the cook and sell goals.
    EXPECT_EQ(tasks.CountListedTasks(), 4);
    // GetListedTask counts rows from 1 and returns the goal's index from 0; a row past the end,
    // like the fifth below, gives -1.
    EXPECT_EQ(tasks.GetListedTask(1), 4) << "the first listed goal is the first cook goal";
    EXPECT_EQ(tasks.Text(4), "Cook food 0");
    EXPECT_EQ(tasks.Target(4), 10);
    EXPECT_EQ(tasks.Text(5), "Cook food 1");
    EXPECT_EQ(tasks.Target(5), 3);
    EXPECT_EQ(scene->cookedCounters.count("12345"), 1u);
    EXPECT_EQ(scene->cookedCounters.count("56789"), 1u);
    EXPECT_EQ(tasks.Extra(6), "s21");
    EXPECT_EQ(tasks.Target(6), 5);
    EXPECT_EQ(tasks.Extra(7), "1234567");
    EXPECT_EQ(tasks.Target(7), 5);
    EXPECT_EQ(tasks.GetListedTask(5), -1);

    // Only the start of the whole cook string matters: a later group may begin with 0, as 0500099
    // does in the wildcard test. The four goals left are the counted ones.
    RebuildGoals(*scene, "0123410", "0", 10);
    EXPECT_EQ(scene->tasks->Count(), 4u) << "a cook string starting with 0 gives no cook goal";
    RebuildGoals(*scene, "1234510,12345", "0", 10);
    EXPECT_EQ(scene->tasks->Count(), 5u) << "a partial group is dropped";
}

// Two goals on one recipe each keep a counter, and both complete.
TEST(StoryGoals, GoalsOnTheSameRecipeBothCompleteAndTheLevelCanClose) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    // Both groups have the code 10000, with targets 1 and 2. The first goal's counter still goes
    // on to 2, past its target, as each dish moves every matching counter.
    RebuildGoals(*scene, "1000001,1000002", "0", 0);
    scene->CountCookedFood(Dish(*scene, 9));
    scene->CountCookedFood(Dish(*scene, 9));
    // Counting only moves the numbers; the goals are marked done on the next tick.
    game.Ticks(1);
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 0"), 2);
    EXPECT_EQ(CounterOf(*scene, 'f', "Cook food 1"), 2);
    EXPECT_TRUE(scene->tasks->AreAllTasksDone());
}

TEST(ModeGoals, SurvivalTakesTheDifficultysTaskClampedToTheList) {
    GameDriver game;
    // The Clients element stands between the tasks, so Task_2 and Task_3 must be found with other
    // elements in between.
    game.WriteDataFile("data/properties/levels_survival.xml",
                       "<Levels_survival><Task_1 Money=\"10\" Time=\"60\"/><Clients a=\"1\"/>"
                       "<Task_2 Money=\"20\" Time=\"120\"/><Task_3 Money=\"30\" Time=\"180\"/>"
                       "<Start_Personnels FoodUpg=\"1\" Stove=\"2\" Single=\"3\"/></Levels_survival>");
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    // Difficulty picks the task from 0 and is held to the three in the file: 7 takes Task_3, 1
    // takes Task_2 and -3 takes Task_1. The limit is Time * 200, so 180 gives 36000. The goal
    // itself is the same for each.
    for (auto [difficulty, limit] : std::vector<std::pair<int, int>>{{7, 36000}, {1, 24000}, {-3, 12000}}) {
        GamePlay::Profile::Get()->SetInt(L"S_Difficult_Level", difficulty);
        delete scene->tasks;
        scene->tasks = nullptr;
        scene->InitLevelGoals();
        EXPECT_EQ(scene->goldTime, limit) << difficulty;
        EXPECT_EQ(scene->silverTime, limit) << difficulty;
        ASSERT_EQ(scene->tasks->Count(), 1u);
        EXPECT_EQ(scene->tasks->Kind(0), 'p');
        EXPECT_EQ(scene->tasks->Target(0), 50);
    }
    EXPECT_EQ(scene->survivalStartStaff.stoves, 2);
    EXPECT_EQ(scene->survivalMoneyList, (std::vector<int32_t>{10, 20, 30}));
    // Called on the existing list on purpose: any story goal added would raise the count above 1.
    scene->BuildStoryGoals();
    EXPECT_EQ(scene->tasks->Count(), 1u) << "no story goals outside the story";

    // The last round left a limit of 12000, so the 0 below shows that InitLevelGoals clears the
    // old limit when the file is gone.
    game.RemoveDataFile("data/properties/levels_survival.xml");
    delete scene->tasks;
    scene->tasks = nullptr;
    scene->InitLevelGoals();
    EXPECT_EQ(scene->goldTime, 0) << "no goal file: no time limit";
    // The mode belongs to the shared Levels_Manager and not to the scene, so it is put back by
    // hand.
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
}

TEST(ModeGoals, RelaxMoneyTargetMovesPastTheStoredCash) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kRelax);
    struct Case {
        int stored, target, expected;
    };
    // The target becomes the first multiple of the file's amount strictly above the stored cash:
    // (250 / 100 + 1) * 100 = 300, and cash of exactly 100 moves on to 200. An amount of 0 stays
    // 0.
    for (const Case& c : std::vector<Case>{{250, 100, 300}, {100, 100, 200}, {50, 100, 100}, {250, 0, 0}}) {
        game.WriteDataFile("data/properties/levels_relax.xml",
                           "<Levels_relax><Task_1 Money=\"" + std::to_string(c.target) +
                               "\" Time=\"300\"/></Levels_relax>");
        // The cash has to be stored before InitLevelGoals, which loads it into the scene and works
        // out the target from it.
        GamePlay::Profile::Get()->SetInt(L"RMoney", c.stored);
        delete scene->tasks;
        scene->tasks = nullptr;
        scene->InitLevelGoals();
        EXPECT_EQ(scene->money, c.stored);
        ASSERT_EQ(scene->tasks->Count(), 1u);
        EXPECT_EQ(scene->tasks->Target(0), c.expected) << c.stored << " over " << c.target;
        EXPECT_EQ(scene->goldTime, 60000);
    }
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
}

TEST(ModeGoals, InteriorUpgradesComeByTheLevelWithinItsStage) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    // A reference into the game's settings, so the list set here is the one the scene reads.
    auto& come = game.Registry().settings->interierComeLevels;
    come = {3};
    // The level played was picked by the map's Play: without the pick the
    // current level follows the reached one, which the cases below move.
    game.Stage().selectedLevel = Quill::Levels_Manager::kNoSelection;
    Quill::Levels_Manager* levels = Quill::Levels_Manager::Get();
    // Level 9 is the first of stage 2, so 9 + 2 is the third level within it and matches the 3 in
    // the list, while 9 + 3 is the fourth.
    const int stage2 = 9;
    ASSERT_EQ(levels->GetStageOfLevel(stage2 + 2), 2);
    levels->RestoreReachedLevel(stage2 + 2);
    EXPECT_TRUE(scene->IsComeLevel());
    levels->RestoreReachedLevel(stage2 + 3);
    EXPECT_FALSE(scene->IsComeLevel());
}

// Completions are greeted one by one; the last goal gets the closing
// effects; the celebration runs 250 ticks from the first completion.
TEST(TaskList, CompletionsCelebrateAndTheLastGoalClosesWithThreeEffects) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    RebuildGoals(*scene, "0", "0", 100, 3);
    Tasks_manager& tasks = *scene->tasks;
    ASSERT_EQ(tasks.CountListedTasks(), 2);
    const auto* settings = game.Registry().settings;
    // The heroine says a line only once her welcome is over.
    const Quill::TavyTalkingSystem* talk = Quill::TInstances::Get()->talkingSystem;
    // Without the wait the line for the first goal would be missing from the count below. A game
    // with no talking system passes at once.
    ASSERT_TRUE(!talk || game.RunUntil([&] { return !talk->IsSpeaking(); }, 2000));
    const int soundsBefore = TasksPlays(game, Quill::SFX_Task_compl);
    const int linesBefore = TaskLines(game);

    // Writing the money does nothing by itself; the tick compares it with the target and starts
    // the greeting.
    scene->money = 100;
    game.Ticks(1);
    EXPECT_TRUE(tasks.IsDone(0));
    EXPECT_TRUE(tasks.celebrating);
    EXPECT_EQ(TasksPlays(game, Quill::SFX_Task_compl), soundsBefore + 1);
    EXPECT_EQ(TaskLines(game), linesBefore + 1);
    // The effect stands at the row's text point, moved by the board's corner and 13 px further
    // down.
    const Spot row0{float(settings->mTaskTextPoints[0].x + settings->mTaskBoard.x),
                    float(settings->mTaskTextPoints[0].y + settings->mTaskBoard.y) + 13.0f};
    EXPECT_EQ(BarEffects(*scene), std::vector<Spot>{row0});
    EXPECT_TRUE(scene->uiBar->effectsOn);
    EXPECT_TRUE(tasks.IsKindDone('m'));
    EXPECT_FALSE(tasks.IsKindDone('c'));
    // No goal of kind 'r' exists in this list, and a missing kind counts as not done.
    EXPECT_FALSE(tasks.IsKindDone('r'));
    EXPECT_FALSE(tasks.AreAllTasksDone());

    game.Ticks(100);
    scene->servedClients = 3;
    game.Ticks(1);
    EXPECT_TRUE(tasks.AreAllTasksDone());
    EXPECT_EQ(TasksPlays(game, Quill::SFX_Task_compl), soundsBefore + 2);
    const auto& last = settings->tasksLastTaskParticle;
    // Searched rather than compared as a whole, since other effects may still be alive beside the
    // closing three.
    std::vector<Spot> spots = BarEffects(*scene);
    for (Spot s : {Spot{float(last.x_up), float(last.y_up)}, Spot{float(last.x_vert), float(last.y_vert)},
                   Spot{float(last.x_down), float(last.y_down)}})
        EXPECT_NE(std::find(spots.begin(), spots.end(), s), spots.end()) << s.x << "," << s.y;
    EXPECT_EQ(tasks.GetListedTask(1), 0) << "a done goal is still listed";

    // 101 ticks have passed since the completing tick, so this reaches 248 after it, and the next
    // tick ends the celebration. Counted with the completing tick, that is 250. A restart at the
    // second goal would have kept it running about 100 ticks longer.
    game.Ticks(248 - 101);
    EXPECT_TRUE(tasks.celebrating) << "a second completion does not restart the count";
    game.Ticks(1);
    EXPECT_FALSE(tasks.celebrating);
}

TEST(TaskList, ComparisonsAndTheOrderChoiceFromOpenSellGoals) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    // A list of its own, apart from the scene's. Its goals point at the local numbers below, so
    // changing current later is seen without adding them again.
    Tasks_manager tasks;
    tasks.Reset();
    int32_t current = 5, five = 5, six = 6, four = 4;
    tasks.AddTask({&current, '=', &six, 'n', "", ""});
    tasks.AddTask({&current, '<', &four, 'n', "", ""});
    tasks.AddTask({&current, '?', &five, 'n', "", ""});
    // With 5 against 5 this is met when added, so '>' includes equality; '<' does too, as 4
    // against 4 shows below.
    tasks.AddTask({&current, '>', &five, 'n', "", ""});
    EXPECT_FALSE(tasks.IsTaskReached(0));
    EXPECT_FALSE(tasks.IsTaskReached(1));
    EXPECT_FALSE(tasks.IsTaskReached(2)) << "an unknown comparison is never reached";
    EXPECT_TRUE(tasks.IsMetAtAdd(3));
    current = 6;
    EXPECT_TRUE(tasks.IsTaskReached(0));
    current = 4;
    EXPECT_TRUE(tasks.IsTaskReached(1));
    // The '?' goal can never be reached, so this list can never be completed.
    EXPECT_FALSE(tasks.AreAllTasksDone());

    // One open goal for a single food and one for a dish, so each argument of ChooseOrderFromTask
    // has exactly one possible answer.
    RebuildGoals(*scene, "0", "s----s2105,0300000-05", 10);
    auto& probability = game.Registry().settings->tasksOrderFromTaskProbability;
    probability = 0;
    // The choice is made by chance, so it is repeated to show that a probability of 0 never asks
    // for a goal's food.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(scene->tasks->ChooseOrderFromTask(0), -1);
    probability = 100;
    // Argument 1 asks for single foods and 0 for dishes. The order is the code read as a number:
    // "s21" gives 21, and the first six digits of 0300000 give 30000, without the leading zero.
    EXPECT_EQ(scene->tasks->ChooseOrderFromTask(1), 21);
    EXPECT_EQ(scene->tasks->ChooseOrderFromTask(0), 30000);
    *scene->soldCounters.find("s21")->second = 5;
    // The tick marks the goal done after its counter was set to the target of 5; only then is it
    // left out of the choice.
    game.Ticks(1);
    EXPECT_EQ(scene->tasks->ChooseOrderFromTask(1), -1) << "the done sell goal is no longer asked for";
}

// No customers pay yet: the payments go through the scene's cash service
// as theirs will.
TEST(TaskList, PaymentsReachingTheMoneyGoalCompleteItAndTheRestFollow) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    RebuildGoals(*scene, "0", "0", 100, 2);
    const int soundsBefore = TasksPlays(game, Quill::SFX_Task_compl);
    // 60 leaves the goal of 100 open, and the 40 paid later meets it.
    scene->AddMoney(60);
    game.Ticks(1);
    EXPECT_FALSE(scene->tasks->IsKindDone('m'));
    scene->AddMoney(40);
    game.Ticks(1);
    EXPECT_TRUE(scene->tasks->IsKindDone('m'));
    EXPECT_EQ(TasksPlays(game, Quill::SFX_Task_compl), soundsBefore + 1);
    // The customers' goal is still open, so only the row's own effect shows and not the closing
    // three.
    EXPECT_EQ(BarEffects(*scene).size(), 1u);
    EXPECT_FALSE(scene->tasks->AreAllTasksDone());
    scene->servedClients = 2;
    game.Ticks(1);
    EXPECT_TRUE(scene->tasks->AreAllTasksDone());
}

TEST(ModeGoals, TutorialIndexByModeLevelAndBonus) {
    GameDriver game;
    TGame* scene = TasksStartLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager* levels = Quill::Levels_Manager::Get();
    // Without the map's pick the current level follows the reached one.
    game.Stage().selectedLevel = Quill::Levels_Manager::kNoSelection;
    // The index is the level's place counted from 1: level 4 stands third and gives 3, level 9
    // stands fifth. Level 2 is not listed and gives -1.
    scene->tutorialLevels = {1, 3, 4, 6, 9};
    levels->RestoreReachedLevel(4);
    EXPECT_EQ(scene->GetTutorialIndex(), 3) << "its place in the list";
    levels->RestoreReachedLevel(2);
    EXPECT_EQ(scene->GetTutorialIndex(), -1);
    EXPECT_FALSE(scene->IsTutorialActive());
    // Bonus 17 gives tutorial 5 although level 2 has none of its own.
    scene->bonuses->Grant(17);
    EXPECT_EQ(scene->GetTutorialIndex(), 5);
    // The lesson must be running before bonusTutorialDone is raised: the flag ends the bonus's
    // claim on number 5 only once the lesson has stopped, as the next checks show.
    scene->tutorialRunning = true;
    EXPECT_TRUE(scene->IsTutorialActive());
    scene->bonusTutorialDone = true;
    EXPECT_EQ(scene->GetTutorialIndex(), 5) << "the lesson keeps its number until it ends";
    scene->tutorialRunning = false;
    EXPECT_EQ(scene->GetTutorialIndex(), -1);
    scene->tutorialRunning = true;
    // With the bonus gone, the 5 below comes from level 9's place in the list. The number alone
    // does not make tutorial 5 active, even with tutorialRunning set.
    scene->bonuses->Revoke(17);
    levels->RestoreReachedLevel(9);
    EXPECT_EQ(scene->GetTutorialIndex(), 5);
    scene->bonusTutorialDone = false;
    EXPECT_FALSE(scene->IsTutorialActive()) << "tutorial 5 waits for its bonus";
    // The level is still 9 and the lesson still runs, so 100 here and -1 in survival show that the
    // mode is looked at before either.
    levels->SetMode(Quill::Levels_Manager::kRelax);
    EXPECT_EQ(scene->GetTutorialIndex(), 100);
    levels->SetMode(Quill::Levels_Manager::kSurvival);
    EXPECT_EQ(scene->GetTutorialIndex(), -1);
    levels->SetMode(Quill::Levels_Manager::kStory);
    scene->tutorialRunning = false;
}
