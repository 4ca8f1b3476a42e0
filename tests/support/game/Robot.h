#pragma once

// The robot player: plays the game through the driver's pointer and keys
// as a competent player does. It reads the screen stack and the running
// level to decide what to do, as a player reads the screen, and never
// writes game state. Before each click it checks what the player would
// see: the thing is drawn, enabled and the first thing hit at that point
// (no window or panel over it); a click it could not make that way is a
// failure of the game, reported as such.
//
// It works the pointer at a pace (PointerPace.h): the fast one by default,
// for tests that only need to reach a screen, or a person's.
//
//     Robot robot(game, PointerPace::Kind::Average);
//     ASSERT_TRUE(robot.NewPlayerToFirstLevel(L"MIRA"));
//     LevelOutcome outcome;
//     ASSERT_TRUE(robot.PlayLevel(outcome)) << outcome.Describe();

#include "support/game/GameDriver.h"
#include "support/game/PointerPace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGame;
namespace Quill {
class Client_Article;
class Object;
class TDevice;
class Article;
class FoodUpgrade;
class HandObject;
class Staff;
class TGame_tutorial;
class TMap_tutorial;
class Map;
class boxTutorial;
class Inter_upg_Window;
class Widget;
class SingleFoodMaker;
class Stove;
} // namespace Quill

namespace gametest {

// What one level came to.
struct LevelOutcome {
    int level = 0;
    bool won = false;
    // 'G' gold, 'S' silver, 'N' none; '-' when not won.
    char cup = '-';
    int score = 0;
    // Level time used and the level's limit for silver, in seconds.
    int secondsUsed = 0, silverSeconds = 0, goldSeconds = 0;
    // The cash taken in the level and the player's money afterwards.
    int money = 0, totalMoney = 0;
    // "Serve customers 4/4, Earn 50/50" and so on.
    std::string goals;
    // The level's customers and orders (GameDriver::Orders), and how many of
    // its updates began on an odd millisecond of the clock.
    GameDriver::OrderTally orders;
    int updates = 0, oddReadings = 0;
    std::string failure;
    std::string Describe() const;
};

// The seed a robot's game starts its random draws from: QUILL_ROBOT_SEED,
// which the build sets for each seed's run of the campaign and the modes,
// else the game's own. The robot itself chooses nothing at random.
uint32_t RobotSeed();

class Robot {
public:
    // Besides the frames of its inputs (two or three for each action) and
    // those the game needs: one in ten seconds of play. One a second cost a
    // late stage of the campaign an eighth of its processor time.
    static constexpr int kDrawEvery = 1000;
    explicit Robot(GameDriver& game, PointerPace::Kind pace = PointerPace::Kind::Fast);
    ~Robot();
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;
    // The pointer and the keys at the robot's pace, for a test's own steps
    // between the robot's.
    PointerPace& Pace() { return pace; }

    // --- the checked pointer ---
    // Why the widget cannot take a click at its centre now; empty when it
    // can (shown, enabled, first hit there).
    std::string WhyNotClickable(Quill::Widget* widget) const;
    // A click at the widget's centre once it can take it (waits up to
    // maxTicks for it to come to rest, show and free itself).
    ::testing::AssertionResult Press(Quill::Widget* widget, const char* what, int maxTicks = 1000);
    // Why a click on the floor at (x, y) would not reach the object.
    std::string WhyNotOnFloor(TGame& scene, const Quill::Object& target, int x, int y) const;

    // --- the way to the first level ---
    // From the main menu: Play, the name typed, the opening comics read,
    // the map's tutorial answered (it starts level 1 by its point).
    ::testing::AssertionResult NewPlayerToFirstLevel(const std::wstring& name);
    // The map's tutorial that comes over a new player's map, each window
    // answered as it asks, to level 1 started by its point.
    ::testing::AssertionResult AnswerMapTutorial();
    // The comics on top read to their end, a click per speech.
    ::testing::AssertionResult ReadComics();
    // After a won level: the comics of a new stage read, the map on top.
    ::testing::AssertionResult OnToTheMap();
    // The map on top: its Play button, once the map is calm.
    ::testing::AssertionResult PlayFromMap();

    // --- a level ---
    // From the level screen's intro (its tutorial answered) through play to
    // the result screen left and the map (or the next comics) on top. The
    // outcome says how it went; failure when the level was not won.
    ::testing::AssertionResult PlayLevel(LevelOutcome& outcome);
    // The level screen's intro: its tutorial answered, closed with Return.
    ::testing::AssertionResult CloseIntro(TGame& scene);
    // Plays the running level until it ends or maxTicks pass.
    ::testing::AssertionResult PlayFloor(TGame& scene, int maxTicks);

    // Orders the robot leaves unserved, as a player who cannot find what
    // they ask for: `leave` is asked about each order a customer stands at,
    // and for those it names nothing is cooked, topped, made or carried to
    // the counter (what the counter staff hand over by themselves still
    // goes).
    void LeaveUnserved(std::function<bool(const Quill::Client_Article&)> leave) { leaveUnserved = std::move(leave); }
    // Called on each turn of PlayFloor, for a test that follows the floor
    // while the robot plays.
    void FollowFloor(std::function<void(TGame&)> follow) { followFloor = std::move(follow); }

    // What the floor shows, for a failure's message.
    std::string FloorState(TGame& scene) const;
    // The last failure's picture, saved as PNG under the build folder.
    std::string SaveFailureShot(const std::string& name) const;

    // --- survival and relax (RobotModes.cpp) ---
    // From the main menu by the mode's button (a name typed when the game
    // asks for one) to the mode's map, and a click on the stage's point
    // there (1 first): the stage's game on screen.
    ::testing::AssertionResult EnterModeStage(int menuButtonId, int stage);
    // One survival or relax game from its start to its result screen,
    // played for at most maxTicks; the outcome holds its result letter
    // ('U' won, 'l' lost; '-' still running when maxTicks are over) as its
    // cup. The result screen, or the running game, stays on top.
    ::testing::AssertionResult PlayModeGame(LevelOutcome& outcome, int maxTicks);
    // From the result screen or the running game of survival or relax back
    // to the main menu: the map's button (a lost or relax game), or the
    // pause menu's Exit confirmed (a game still running), then the map's
    // Main menu.
    ::testing::AssertionResult LeaveModeGame();

private:
    // The map tutorial's window on top answered as it asks: its Ok, or a
    // click on the map's point (0 first) that it asks for; then it moves on
    // or goes. Both the story's map and the modes' maps use it.
    ::testing::AssertionResult AnswerMapTutorialStep(Quill::TMap_tutorial& tutorial, Quill::Map& map, int point);
    // Floor policy: one action, true when one was taken.
    bool Step(TGame& scene);
    // A customer stands at the order, and the robot serves it (LeaveUnserved).
    bool Attended(const Quill::Client_Article& order) const;
    // An attended order that still wants its main dish and has nobody
    // carrying it yet.
    bool WantsDish(const Quill::Client_Article& order) const;
    bool AnswerTutorial(TGame& scene, Quill::TGame_tutorial& window);
    bool AnswerBoxTutorial(Quill::boxTutorial& window);
    // The windows that introduce newly owned bonuses as an arcade game
    // starts, each closed with a click in it (RobotModes.cpp).
    bool CloseBonusWindows(TGame& scene);
    bool ClearLeftover(TGame& scene);
    bool ChooseInterior(Quill::Inter_upg_Window& window);
    // A click at (x, y) on the object, whose part there is width x height
    // (the object's box when 0); true when an action was taken. At the
    // person's pace the object is looked at again once the pointer is there:
    // when it no longer takes the click there, none is made (`clicked`
    // says which), and the time spent still ends the robot's step.
    bool ClickFloor(TGame& scene, const Quill::Object& target, int x, int y, int width = 0, int height = 0);
    bool ClickObject(TGame& scene, const Quill::Object& target);
    // A point where a click reaches the object: its centre or another part
    // of it that shows; false when none does.
    bool VisiblePoint(TGame& scene, const Quill::Object& target, int* x, int* y) const;
    void Wait(int ticks);
    // One frame run, so that what the robot reads next is up to date.
    void FrameStep();

    bool CarryHeld(TGame& scene);
    bool CollectTips(TGame& scene);
    bool MoveHeroine(TGame& scene);
    std::vector<int> UncookedWishes(TGame& scene) const;
    bool StaffStation(TGame& scene);
    bool StaffCounter(TGame& scene);
    bool Hire(TGame& scene);
    bool PickUpStaff(TGame& scene, Quill::Staff& member, Quill::TDevice& to);
    bool OrderTableFree(TGame& scene) const;
    bool ClearOrderTable(TGame& scene);
    // What the dish lacks for a waiting customer who has none on an order
    // table yet: -1 nothing, else the index of the topping station it goes
    // to next; kNobodyWaits when no such customer takes it.
    static constexpr int kNobodyWaits = -2;
    // The sauce bottle counts as the station after the toppings: a dish for
    // a customer who asked for sauce is sauced last.
    static constexpr int kSauceStation = 3;
    // The microwave comes after the sauce: a customer who wants the dish
    // hot gets it heated once it has all else.
    static constexpr int kMicrowaveStation = 4;
    int NextStation(TGame& scene, const Quill::HandObject& item) const;
    Quill::FoodUpgrade* Station(TGame& scene, int upgrade) const;
    // A topping station, or the sauce bottle or the microwave.
    Quill::TDevice* StationDevice(TGame& scene, int station) const;
    bool StationFree(TGame& scene, int station) const;
    bool StationDone(TGame& scene, int station) const;
    bool Awaited(TGame& scene, const Quill::Article& table) const;
    bool TakeDish(TGame& scene);
    // A dish nobody waits for is lifted off a topping station, the sauce
    // bottle or the microwave once an order wants what it adds
    // (RobotStations.cpp).
    bool ClearStation(TGame& scene);
    bool Cook(TGame& scene);
    bool StartStove(TGame& scene, Quill::Stove& stove);

    // Cook goals (RobotGoals.cpp): the dish a goal counts as it leaves the
    // stove is cooked on beyond the orders until the count is met: its idle
    // stove is started before the orders' cooking (one click keeps it
    // going); with `makeRoom`, a portion nobody waits for makes room on
    // full plates by the bin.
    bool CookForGoals(TGame& scene, bool makeRoom);

    // Single-food makers (RobotMakers.cpp): an extra a customer waits for
    // is ordered at its maker's button, taken once made and put on a free
    // order table.
    bool UseMakers(TGame& scene);
    bool CarryExtra(TGame& scene);
    bool TakeExtra(TGame& scene);
    bool OrderExtra(TGame& scene);
    // The extras waiting customers want that are not made, on their way or
    // waiting on an order table yet.
    std::vector<int> MissingExtras(TGame& scene) const;
    std::vector<int> UnservedExtras(TGame& scene) const;
    std::vector<Quill::SingleFoodMaker*> Makers(TGame& scene) const;
    // Whether the worker is the only one at the stoves: taken away, nobody
    // would cook.
    bool LastCook(TGame& scene, const Quill::Staff& member) const;
    // With nobody at the makers and extras to make, the heroine goes there
    // from where she is not needed.
    bool StaffMakers(TGame& scene);
    // With extras to make and nobody at the makers, a worker the kitchen
    // can spare goes there.
    bool CookToMakers(TGame& scene);

    // The owned floor bonuses (RobotBonuses.cpp): coffee and music pressed
    // once charged while customers wait, the super button once full while
    // the kitchen has work in hand.
    bool UseBonuses(TGame& scene);
    // Equipment the level offers for sale (RobotUpgrades.cpp): a stove
    // always, a topping station or a maker when a goal asks for what it
    // makes, each bought at its purchase tab with money no money goal
    // still needs.
    bool BuyUpgrades(TGame& scene);
    // The tab is clicked when the till pays for it (`affordable`, as the tab
    // shows) and keeps what a money goal still needs.
    bool BuyTab(TGame& scene, Quill::TDevice& tab, bool affordable, int price, const char* what);
    // Whether a sell or cook goal asks for topping `which` (device 'f') or
    // for a single food of maker kind `which` (device 'i').
    bool GoalWants(TGame& scene, char device, int which) const;
    // The highest money goal not reached yet; 0 when none.
    int MoneyStillWanted(TGame& scene) const;

    GameDriver& game;
    PointerPace pace;
    std::function<bool(const Quill::Client_Article&)> leaveUnserved;
    std::function<void(TGame&)> followFloor;
    // Whether the last ClickFloor made its click.
    bool clicked = false;
    std::string failure;
    // Where the worker in the hand is being taken.
    Quill::TDevice* staffDestination = nullptr;
    // The clicks made to put the worker in the hand down, and how many are
    // tried before that counts as a fault.
    int staffDropTries = 0;
    static constexpr int kStaffDropTries = 5;
    // The dish the robot last tried to put down, and how often.
    int lastDroppedItem = -1, dropTries = 0;
    // The tutorial step last answered and when, for the 10 s rule.
    int answeredWindowPushes = -1, answeredAt = 0;
    int answeredBoxPushes = -1, answeredBoxAt = 0;
    // The second of the floor's state last traced.
    int lastTraceSecond = -1;
    // The level time, in seconds, at which each of the level's goals was
    // first met (-1 while it is not): which goal held a level up.
    std::vector<int> goalMetSeconds;
    void NoteGoalsMet(TGame& scene);
};

} // namespace gametest
