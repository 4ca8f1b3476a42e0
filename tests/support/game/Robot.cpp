#include "support/game/Robot.h"

#include "TestPaths.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Article.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/devices/Recycler.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/Staffs_UI_button.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/map/comics/Comics.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/map/tutorials/TMap_tutorial.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/CleanerAchievementWindow.h"
#include "game/menus/MainMenu.h"
#include "game/menus/boxTutorial.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TMyDialog.h"
#include "support/game/MapSteps.h"
#include "support/game/MenuSteps.h"
#include "support/game/PointerPlay.h"
#include "support/game/RobotFloor.h"
#include "support/game/RobotTrace.h"
#include "support/game/SceneSupport.h"
#include "support/game/TutorialSteps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <typeinfo>

namespace gametest {

namespace {

constexpr int kTicksPerSecond = 100;
// A tutorial step must move on within ten seconds of its answer.
constexpr int kTutorialAnswerTicks = 10 * kTicksPerSecond;
// At closing time a click anywhere on the floor drops the dish in the hand
// into the box: the pointer aims at the floor's middle.
constexpr int kFloorMiddleX = 400, kFloorMiddleY = 300, kFloorSide = 300;

} // namespace

uint32_t RobotSeed() {
    const char* seed = std::getenv("QUILL_ROBOT_SEED");
    return seed && *seed ? uint32_t(std::strtoul(seed, nullptr, 10)) : GameDriver::kGameSeed;
}

std::string LevelOutcome::Describe() const {
    std::ostringstream text;
    text << "level " << level << (won ? " won" : " not won") << ", cup " << cup << ", score " << score << ", "
         << secondsUsed << " s used (gold " << goldSeconds << " s, silver " << silverSeconds << " s), money " << money
         << ", total " << totalMoney << ", goals: " << goals;
    if (!failure.empty())
        text << "; " << failure;
    return text.str();
}

// The robot reads the game, not the picture, after each step: the frames it
// steps through are drawn only as the driver's rules want them (an input's
// frame, a frame the game needs) and every kDrawEvery-th, so that what a
// player would see still gets drawn now and then. Its end brings back the
// driver's usual drawing.
Robot::Robot(GameDriver& game, PointerPace::Kind pace) : game(game), pace(game, pace) {
    game.DrawWaitEnds(false);
    game.DrawEvery(kDrawEvery);
}

Robot::~Robot() {
    game.DrawWaitEnds(true);
    game.DrawEvery(0);
}

// ---------------------------------------------------------------------------
// The checked pointer

// Whether the widget still hangs in the manager's tree: a window may close
// and be deleted while the robot waits for its button, and only pointers
// are compared here, never read through.
static bool InWidgetTree(const Quill::WidgetContainer& container, const Quill::Widget* widget) {
    for (const Quill::Widget* child : container.children)
        if (child == widget || InWidgetTree(*child, widget))
            return true;
    return false;
}

std::string Robot::WhyNotClickable(Quill::Widget* widget) const {
    if (!widget || !InWidgetTree(*game.App()->GetWidgetManager(), widget))
        return "it is not there";
    if (!widget->visible)
        return "it is hidden";
    if (widget->disabled)
        return "it is disabled";
    // A child's place is within its parent's: the widget manager's own hit
    // order decides what the pointer meets there.
    const Quill::WidgetPos at = widget->GetAbsPos();
    int lx = 0, ly = 0;
    Quill::Widget* hit =
        game.App()->GetWidgetManager()->GetWidgetAt(at.x + widget->width / 2, at.y + widget->height / 2, &lx, &ly);
    if (hit != widget)
        return "something else lies over it";
    return "";
}

::testing::AssertionResult Robot::Press(Quill::Widget* widget, const char* what, int maxTicks) {
    // Widgets slide and pop in: the click waits for the button to rest where
    // it can take it. At a person's pace it may have gone or moved by the
    // time the pointer is there: then the robot waits for it again.
    const int end = game.Tick() + maxTicks;
    std::string why;
    for (;;) {
        int lastX = -100000, lastY = -100000, still = 0;
        const bool ready = game.RunUntil(
            [&] {
                why = WhyNotClickable(widget);
                if (!why.empty()) {
                    still = 0;
                    return false;
                }
                still = widget->x == lastX && widget->y == lastY ? still + 1 : 0;
                lastX = widget->x;
                lastY = widget->y;
                return still >= 10;
            },
            std::max(0, end - game.Tick()));
        if (!ready)
            return ::testing::AssertionFailure() << "cannot press " << what << ": " << why;
        const Quill::WidgetPos at = widget->GetAbsPos();
        const int left = at.x + widget->width / 2, top = at.y + widget->height / 2;
        Trace(game, std::string("press ") + what);
        pace.Reach(left, top, widget->width, widget->height);
        if (WhyNotClickable(widget).empty() && widget->GetAbsPos().x == at.x && widget->GetAbsPos().y == at.y)
            break;
        if (game.Tick() >= end)
            return ::testing::AssertionFailure() << "cannot press " << what << ": it moved under the pointer";
    }
    pace.Click();
    game.Ticks(1);
    return ::testing::AssertionSuccess();
}

// The object is read only once the game's hit test has found it alive at
// the point: the robot asks again after the game has run, when the thing
// it decided on may be gone.
std::string Robot::WhyNotOnFloor(TGame& scene, const Quill::Object& target, int x, int y) const {
    int lx = 0, ly = 0;
    Quill::Widget* hit = game.App()->GetWidgetManager()->GetWidgetAt(x, y, &lx, &ly);
    Quill::TGame_tutorial* window = scene.tutorialWindow;
    if (window && hit == window) {
        // The tutorial window lets clicks through to the floor around its
        // picture, and only to the targets of its step.
        if (UnderLevelWindow(scene, *window, x, y))
            return "it lies under the tutorial window";
        if (scene.TutorialStepShows() && scene.TutorialTargetAt(x, y) != &target)
            return "the tutorial's step takes no click there";
    } else if (hit != scene.widget) {
        return "a screen lies over it";
    }
    Quill::TDevice* over = scene.FindObjectAt(x, y);
    // With a worker in the hand, a click on an item lying on a device goes
    // to the device.
    const auto* item = dynamic_cast<Quill::HandObject*>(over);
    const bool onHolder = item && item->id != scene.heldItemId && scene.GetHandObjectKind(scene.heldItemId) == 'p' &&
                          Quill::HandObject::FindHolder(item->id) == &target;
    // A device's click zone passes its clicks to the device.
    const auto* zone = dynamic_cast<Quill::TDeviceZone*>(over);
    if (!onHolder && !(zone && zone->device == &target) && over != &target)
        return std::string("something else lies over it: ") + (over ? typeid(*over).name() : "nothing");
    if (!target.pickable)
        return "it does not take the pointer";
    return "";
}

// The target is checked on the frame the robot decided on: once the game
// has ticked, the thing may be gone (a dish eaten, a leftover cleared), as
// it may under a player's pointer.
bool Robot::ClickFloor(TGame& scene, const Quill::Object& target, int x, int y, int width, int height) {
    clicked = false;
    if (!WhyNotOnFloor(scene, target, x, y).empty())
        return false;
    Trace(game, std::string("click ") + typeid(target).name() + " at " + std::to_string(x) + "," + std::to_string(y) +
                    " holding " + std::to_string(scene.heldItemId));
    pace.Reach(x, y, width > 0 ? width : target.frameWidth, height > 0 ? height : target.frameHeight);
    // What the pointer finds there now: the scene, still on screen, is asked
    // before the object is read.
    if (pace.PersonsPace()) {
        FrameStep();
        if (game.Registry().game != &scene) {
            Trace(game, "no click: the level is gone");
            return true;
        }
        if (const std::string why = WhyNotOnFloor(scene, target, x, y); !why.empty()) {
            Trace(game, "no click: " + why);
            return true;
        }
    }
    pace.Click();
    clicked = true;
    game.Ticks(2);
    FrameStep();
    return true;
}

bool Robot::VisiblePoint(TGame& scene, const Quill::Object& target, int* x, int* y) const {
    // The centre first, then a grid over the object's box: a player clicks
    // whatever part of it shows.
    const int cx = CentreX(target), cy = CentreY(target);
    if (WhyNotOnFloor(scene, target, cx, cy).empty()) {
        *x = cx;
        *y = cy;
        return true;
    }
    const int left = int(target.x) + target.frameDx, top = int(target.y) + target.frameDy;
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) {
            const int px = left + target.frameWidth * gx / 8, py = top + target.frameHeight * gy / 8;
            if (WhyNotOnFloor(scene, target, px, py).empty()) {
                *x = px;
                *y = py;
                return true;
            }
        }
    return false;
}

bool Robot::ClickObject(TGame& scene, const Quill::Object& target) {
    int x = 0, y = 0;
    return VisiblePoint(scene, target, &x, &y) && ClickFloor(scene, target, x, y);
}

// The scene brings its list of pickable things up to date in the frame
// step that follows each tick: a wait ends with a frame, so that the robot
// reads what shows, as the game's own input handling does.
void Robot::Wait(int ticks) {
    game.Ticks(ticks);
    FrameStep();
}

// The floor's pickable things come up to date in the frame step after each
// tick, drawn or not; the driver draws the frames the game needs drawn to
// go on (GameDriver::GameNeedsFrame) and the frames inputs act on.
void Robot::FrameStep() {
    game.Frames(1);
}

std::string Robot::SaveFailureShot(const std::string& name) const {
    game.DrawNextFrame();
    game.Frames(1);
    const std::string path = std::string(QUILL_TEST_BIN) + "/" + name + ".png";
    return GameDriver::SavePng(game.TakeScreenshot(), path) ? path : std::string("(no picture saved)");
}

// ---------------------------------------------------------------------------
// The way to the first level

::testing::AssertionResult Robot::OnToTheMap() {
    if (!game.RunUntil([&] { return game.Top() == L"Map" || game.Top() == L"Comics"; }, 3000))
        return ::testing::AssertionFailure() << "after the level neither the map nor comics";
    if (game.Top() == L"Comics")
        if (auto read = ReadComics(); !read)
            return read;
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 3000))
        return ::testing::AssertionFailure() << "no map after the comics";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::ReadComics() {
    // A click per speech once it waits for one; the comics may end while
    // the pointer is on its way.
    const int end = game.Tick() + 60000;
    while (game.Tick() < end) {
        Quill::Comics* comics = nullptr;
        game.RunUntil(
            [&] {
                comics = TopScreen<Quill::Comics>(game);
                return !comics || (comics->IsWaitingForClick() && WhyNotClickable(comics).empty());
            },
            end - game.Tick());
        if (!comics)
            return ::testing::AssertionSuccess();
        if (!comics->IsWaitingForClick())
            break;
        pace.Reach(comics->x + comics->width / 2, comics->y + comics->height / 2, comics->width, comics->height);
        comics = TopScreen<Quill::Comics>(game);
        if (comics && comics->IsWaitingForClick() && WhyNotClickable(comics).empty())
            pace.Click();
        game.Ticks(1);
    }
    return TopScreen<Quill::Comics>(game) ? ::testing::AssertionFailure() << "the comics never ended"
                                          : ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::NewPlayerToFirstLevel(const std::wstring& name) {
    auto* menu = TopScreen<GameScreens::MainMenu>(game);
    if (!menu)
        return ::testing::AssertionFailure() << "no main menu on top";
    if (auto pressed = Press(menu->GetButton(GameScreens::MainMenu::kPlayId), "Play"); !pressed)
        return pressed;
    if (!game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100))
        return ::testing::AssertionFailure() << "Play asks no name";
    game.Ticks(40);
    game.Type(name);
    pace.Key(kKeyReturn);
    if (!game.RunUntil([&] { return game.Top() == L"Comics"; }, 1000))
        return ::testing::AssertionFailure() << "no opening comics after the name";
    if (auto read = ReadComics(); !read)
        return read;
    return AnswerMapTutorial();
}

::testing::AssertionResult Robot::AnswerMapTutorial() {
    // The map's tutorial: each window read and answered, Ok where it has
    // one, and the first level's point where it asks for a level.
    if (!game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 3000))
        return ::testing::AssertionFailure() << "no map tutorial";
    Quill::Map* map = nullptr;
    for (const auto& actor : game.Stage().GetActors())
        if (auto* m = dynamic_cast<Quill::Map*>(actor.GetWidget()))
            map = m;
    if (!map || map->mMapPoints.empty())
        return ::testing::AssertionFailure() << "the map tutorial has no map point to click";
    for (int answered = 0; answered < 10 && game.Top() == L"Tutorial"; ++answered) {
        auto* tutorial = TopScreen<Quill::TMap_tutorial>(game);
        if (!tutorial)
            break;
        if (auto stepped = AnswerMapTutorialStep(*tutorial, *map, 0); !stepped)
            return stepped;
        game.RunUntil([&] { return game.Top() == L"Tutorial" || game.Top() == L"Game" || game.Top() == L"Statistic"; },
                      300);
    }
    if (!game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000))
        return ::testing::AssertionFailure() << "the map tutorial did not start level 1";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::AnswerMapTutorialStep(Quill::TMap_tutorial& tutorial, Quill::Map& map, int point) {
    const int step = tutorial.mStep;
    game.Ticks(40); // its pop-in
    const Quill::sTutorialStep* record = tutorial.CurrentStep();
    if (!record)
        return ::testing::AssertionFailure() << "map tutorial step " << step << " has no record";
    if (record->hasOk) {
        if (WhyNotClickable(tutorial.mYesButton).empty()) {
            if (auto pressed = Press(tutorial.mYesButton, "the map tutorial's Ok"); !pressed)
                return pressed;
        } else {
            const auto [textX, textY] = TutorialTextPoint(tutorial);
            pace.Reach(textX, textY, kWindowPictureWidth, kWindowPictureHeight);
            pace.Click();
            game.Ticks(2);
        }
    } else {
        // The point lights under the resting pointer once the window has
        // come in; the click on it is the answer.
        const Quill::Map::sPoint& spot = map.mMapPoints[size_t(point)];
        const int x = int(spot.mX) + map.PointPageOffset(point), y = int(spot.mY);
        if (UnderDialogPicture(tutorial, x, y))
            return ::testing::AssertionFailure() << "the map point the tutorial asks for lies under its window";
        Trace(game, "map tutorial: point " + std::to_string(point + 1));
        pace.Reach(x, y, kMapPointSide, kMapPointSide);
        game.RunUntil([&] { return map.mPointHovered; }, 200);
        pace.Click();
        game.Ticks(2);
    }
    // The next step, or the window gone.
    if (!game.RunUntil(
            [&] {
                auto* now = TopScreen<Quill::TMap_tutorial>(game);
                return !now || now != &tutorial || now->mStep != step;
            },
            300))
        return ::testing::AssertionFailure() << "map tutorial step " << step << " did not move on";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::PlayFromMap() {
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 3000))
        return ::testing::AssertionFailure() << "no map on top (" << Narrow(game.Top()) << ")";
    auto* map = TopScreen<Quill::Map>(game);
    if (auto pressed = Press(map->mPlayButton, "the map's Play", 4000); !pressed)
        return pressed;
    if (!game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000))
        return ::testing::AssertionFailure() << "Play starts no level";
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// A level

::testing::AssertionResult Robot::CloseIntro(TGame& scene) {
    (void)scene;
    if (!game.RunUntil([&] { return game.Top() == L"Statistic" || IntroClosed(game); }, 3000))
        return ::testing::AssertionFailure() << "no level intro";
    auto* intro = TopScreen<Quill::Statistic>(game);
    // The intro's tutorial: Ok, the pointer into the first goal's line,
    // out again. It comes after a delay, only for a player who has not
    // seen it.
    if (intro && GamePlay::Profile::Get()->GetInt(L"StatisticTutor", 0) != 1) {
        const int before = TutorialPushes(game);
        const auto stepUp = [&](int nth) {
            return game.RunUntil(
                [&] { return game.Find(StageRecord::Push, L"Tutorial", before + nth) && game.Top() == L"Tutorial"; },
                int(intro->mTutorialDelay) + 300);
        };
        if (!stepUp(0))
            return ::testing::AssertionFailure() << "no intro tutorial";
        auto* step = TopScreen<Quill::TMyDialog>(game);
        if (auto pressed = Press(step->mYesButton, "the intro tutorial's Ok"); !pressed)
            return pressed;
        if (!stepUp(1))
            return ::testing::AssertionFailure() << "no second intro tutorial step";
        const Quill::Statistic::sZone zone = intro->mZones.front();
        pace.Reach(zone.mX + 2, zone.mY + 2, zone.mWid, zone.mHei);
        if (!stepUp(2))
            return ::testing::AssertionFailure() << "pointing at a goal's line does not move the intro tutorial on";
        pace.Reach(5, 5, kMapPointSide, kMapPointSide);
        if (!game.RunUntil([&] { return !intro->mTutorialOpen; }, int(intro->mTutorialDelay) + 300))
            return ::testing::AssertionFailure() << "the intro tutorial stays open";
    }
    if (!IntroClosed(game)) {
        game.Ticks(30);
        pace.Key(kKeyReturn);
    }
    if (!game.RunUntil([&] { return IntroClosed(game); }, 300))
        return ::testing::AssertionFailure() << "Return does not close the intro";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::PlayLevel(LevelOutcome& outcome) {
    TGame* scene = game.Registry().game;
    if (!scene)
        return ::testing::AssertionFailure() << "no level screen";
    const int gamePushes = [&] {
        int n = 0;
        while (game.Find(StageRecord::Push, L"Game", n))
            ++n;
        return n;
    }();
    outcome = LevelOutcome{};
    outcome.level = Quill::Levels_Manager::Get()->GetLevel();
    const GameDriver::OrderTally ordersBefore = game.Orders();
    const std::array<int, 10> readingsBefore = game.ClockReadings();
    if (auto closed = CloseIntro(*scene); !closed) {
        outcome.failure = closed.message();
        return closed;
    }
    goalMetSeconds.clear();
    const int silverTicks = scene->silverTime > 0 ? scene->silverTime : 60000;
    // The level's clock stops for its windows and once its goals are met,
    // while the customers still inside leave and the leftovers are
    // cleared: the robot's own budget leaves two minutes for those (a
    // level with several bonus windows spends one on them alone). At a
    // person's pace a level may run past its silver time and still be won,
    // without a cup: the budget gives it as long again.
    const int budget = silverTicks * (pace.PersonsPace() ? 2 : 1);
    auto played = PlayFloor(*scene, budget + 120 * kTicksPerSecond);
    // What the level came to, read while its screen is still there.
    outcome.silverSeconds = scene->silverTime / kTicksPerSecond;
    outcome.goldSeconds = scene->goldTime / kTicksPerSecond;
    outcome.secondsUsed = scene->levelTime / kTicksPerSecond;
    outcome.money = scene->money;
    std::ostringstream goals;
    for (size_t i = 0; scene->tasks && i < scene->tasks->Count(); ++i) {
        goals << (i ? ", " : "") << scene->tasks->Kind(i) << " " << scene->tasks->Current(i) << "/"
              << scene->tasks->Target(i);
        if (i < goalMetSeconds.size() && goalMetSeconds[i] >= 0)
            goals << " @" << goalMetSeconds[i];
    }
    outcome.goals = goals.str();
    const GameDriver::OrderTally& orders = game.Orders();
    outcome.orders = {orders.customers - ordersBefore.customers, orders.fromRight - ordersBefore.fromRight,
                      orders.orders - ordersBefore.orders,       orders.dishes - ordersBefore.dishes,
                      orders.sauce - ordersBefore.sauce,         orders.heated - ordersBefore.heated};
    for (int reading = 0; reading < 10; ++reading) {
        const int count = game.ClockReadings()[size_t(reading)] - readingsBefore[size_t(reading)];
        outcome.updates += count;
        outcome.oddReadings += reading % 2 ? count : 0;
    }
    if (!played) {
        outcome.failure = played.message() + std::string(" (picture: ") +
                          SaveFailureShot("campaign_level_" + std::to_string(outcome.level)) + ")";
        return ::testing::AssertionFailure() << outcome.Describe();
    }
    outcome.cup = scene->resultState;
    outcome.score = scene->score;
    // The result screen: Return hurries its rows, Return again leaves.
    if (!game.RunUntil([&] { return game.Top() == L"Statistic"; }, 3000)) {
        outcome.failure = "no result screen";
        return ::testing::AssertionFailure() << outcome.Describe();
    }
    game.Ticks(100);
    pace.Key(kKeyReturn);
    game.Ticks(20);
    pace.Key(kKeyReturn);
    const StageRecord* finished = nullptr;
    game.RunUntil(
        [&] {
            for (int n = 0; (finished = game.Find(StageRecord::Finish, L"Game", n)); ++n)
                if (n + 1 == gamePushes)
                    return true;
            finished = nullptr;
            return false;
        },
        600);
    outcome.won = finished && finished->code == Quill::TGameWidget::kWon;
    outcome.totalMoney = SavedInt(L"CurrentMoney");
    if (!outcome.won) {
        outcome.failure = "the level did not end won";
        return ::testing::AssertionFailure() << outcome.Describe();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::PlayFloor(TGame& scene, int maxTicks) {
    const int start = game.Tick();
    failure.clear();
    while (game.Running() && game.Registry().game == &scene && game.Top() != L"Statistic") {
        NoteGoalsMet(scene);
        if (!failure.empty())
            return ::testing::AssertionFailure() << failure;
        if (game.Tick() - start > maxTicks)
            return ::testing::AssertionFailure() << "the level's time ran out; " << FloorState(scene);
        if (followFloor)
            followFloor(scene);
        if (scene.tutorialWindow && game.Top() == L"Tutorial") {
            if (!AnswerTutorial(scene, *scene.tutorialWindow))
                Wait(5);
            continue;
        }
        // Closing time: the box's tutorial answered as it asks, then every
        // leftover clicked into the box before its timer runs out.
        if (scene.interiorWindow &&
            game.App()->GetWidgetManager()->GetDialog(Quill::Inter_upg_Window::kId) == scene.interiorWindow) {
            if (!ChooseInterior(*scene.interiorWindow))
                return ::testing::AssertionFailure() << failure;
            continue;
        }
        if (Quill::boxTutorial* box = scene.closingBox.tutorialWindow; box && game.Top() == L"boxTutorial") {
            if (!AnswerBoxTutorial(*box))
                Wait(5);
            continue;
        }
        if (scene.clearingMode && game.Top() == L"Game" && !scene.stopped) {
            if (!ClearLeftover(scene))
                Wait(10);
            continue;
        }
        // The closing-time verdict on the floor's cleanliness: read, then
        // closed with Return (its Ok key).
        if (TopScreen<Quill::CleanerAchievementWindow>(game)) {
            Wait(60);
            pace.Key(kKeyReturn);
            Wait(10);
            continue;
        }
        // While the level's tutorial runs, the player does what its windows
        // ask and nothing else; a lesson waiting for a bonus the player does
        // not own yet shows nothing and holds nobody back.
        const bool lesson = scene.tutorialRunning && !scene.TutorialWindowHidden();
        if (game.Top() != L"Game" || scene.stopped || scene.bannerRunning || Fading(game) || lesson ||
            scene.tutorialWindow) {
            Wait(10);
            continue;
        }
        if (!Step(scene))
            Wait(10);
        if (game.Tick() / 100 != lastTraceSecond) {
            lastTraceSecond = game.Tick() / 100;
            Trace(game, "state " + FloorState(scene));
        }
    }
    return ::testing::AssertionSuccess();
}

void Robot::NoteGoalsMet(TGame& scene) {
    if (!scene.tasks)
        return;
    goalMetSeconds.resize(scene.tasks->Count(), -1);
    for (size_t i = 0; i < goalMetSeconds.size(); ++i)
        if (goalMetSeconds[i] < 0 && scene.tasks->Current(i) >= scene.tasks->Target(i))
            goalMetSeconds[i] = scene.levelTime / kTicksPerSecond;
}

std::string Robot::FloorState(TGame& scene) const {
    std::ostringstream text;
    text << "floor: held " << scene.heldItemId << " kind " << scene.GetHandObjectKind(scene.heldItemId);
    text << "; closed " << scene.closedSign << " queue " << (scene.clients ? scene.clients->GetQueueLength() : -1)
         << " leftover " << scene.CountLeftoverFood() << " clearing " << scene.clearingMode << " box "
         << scene.closingBox.started << "/" << scene.closingBox.ended << " win wait " << scene.winWait;
    if (const Quill::Staff* heroine = Heroine(scene))
        text << "; heroine at " << (heroine->device ? heroine->device->GetKind() : -1) << " working "
             << heroine->working << " walking " << heroine->IsWalking() << " waiting " << heroine->waiting
             << " pickable " << heroine->pickable << " picked " << heroine->pickedUp;
    text << "; flying " << scene.CountFlyingItems() << "; pick-up animation layers " << scene.carryTargetX.size()
         << "; counter workers " << scene.articles->staff.size();
    for (const Quill::Client_Article* order : scene.articles->orders)
        if (order->clientId != -1) {
            text << "; order dish " << order->mainDish << " ups";
            for (int u : order->upgrades)
                text << " " << u;
            text << " extras " << order->extras.size() << " hot " << order->wantsHeated << " sauce "
                 << order->wantsSauce << " carrier " << (order->carrier != nullptr);
        }
    for (int bonus : {kSauceStation, kMicrowaveStation})
        if (const Quill::TDevice* device = StationDevice(scene, bonus))
            text << "; " << (bonus == kSauceStation ? "sauce" : "microwave") << " busy " << device->busy << " holds "
                 << device->heldItem;
    for (int u = 0; u < 3; ++u)
        if (const Quill::FoodUpgrade* station = Station(scene, u)) {
            text << "; station " << u << " busy " << station->busy;
            if (const Quill::HandObject* item = scene.FindHandObject(station->heldItem)) {
                text << " holds " << item->itemType << " ups";
                for (int k = 0; k < 3; ++k)
                    if (item->HasUpgrade(k))
                        text << " " << k;
            }
        }
    for (const Quill::Article* table : scene.articles->tables)
        if (const Quill::HandObject* item = scene.FindHandObject(table->heldItem))
            text << "; table item " << item->itemType << " hot " << item->hot << " sauced " << item->sauced << " ups "
                 << item->AppliedUpgradeCount() << " served " << table->beingServed;
    if (Quill::Stove_manager* stoves = Stoves(scene)) {
        text << "; stove queue " << stoves->orderQueue.size();
        for (const Quill::Stove* stove : stoves->stoves)
            if (stove && stove->pickable)
                text << "; stove " << stove->foodType << " busy " << stove->busy << " worker "
                     << (stove->worker != nullptr) << " plates " << stove->plateItems.size();
    }
    for (Quill::SingleFoodMaker* maker : Makers(scene)) {
        text << "; maker " << maker->foodKind << " busy " << maker->busy << " slots";
        for (int id : maker->slots)
            text << " " << (id == -1 ? -1 : scene.FindHandObject(id) ? scene.FindHandObject(id)->itemType : -2);
        text << " queue " << maker->manager->queueMakers.size() << " staff " << maker->manager->staff.size();
    }
    text << "; level time " << scene.levelTime / kTicksPerSecond << " s; goals";
    for (size_t i = 0; scene.tasks && i < scene.tasks->Count(); ++i)
        text << " " << scene.tasks->Kind(i) << " " << scene.tasks->Current(i) << "/" << scene.tasks->Target(i);
    if (scene.tutorialRunning)
        text << "; tutorial step " << scene.tutorialStep;
    return text.str();
}

// ---------------------------------------------------------------------------
// Tutorial windows

bool Robot::AnswerTutorial(TGame& scene, Quill::TGame_tutorial& window) {
    const int pushes = TutorialPushes(game);
    if (pushes == answeredWindowPushes) {
        // Answered: the step has this long to move on.
        if (game.Tick() - answeredAt > kTutorialAnswerTicks)
            failure = "tutorial step " + std::to_string(window.EffectiveIndex()) +
                      " did not move on within 10 s of its answer";
        return false;
    }
    const Quill::sGameTutorialStep* step = window.EffectiveStep();
    // Bonus windows (a tip, a new bonus) point at nothing: they never
    // compute targets and close like an Ok step.
    const bool bonus = window.IsBonusWindow();
    if ((!bonus && !window.mTargetsComputed) || !window.GetAnimator() || !window.GetAnimator()->IsFinished() ||
        !scene.carryTargetX.empty())
        return false;
    if (bonus || !step || step->ok) {
        // Ok steps close with a click on the window's picture, away from
        // its skip box.
        Trace(game, "tutorial step " + std::to_string(window.EffectiveIndex()) + ": Ok");
        const auto [textX, textY] = TutorialTextPoint(window);
        pace.Reach(textX, textY, kWindowPictureWidth, kWindowPictureHeight);
        if (scene.tutorialWindow != &window || game.Top() != L"Tutorial")
            return false;
        pace.Click();
        game.Ticks(2);
        game.Frames(1);
    } else {
        if (window.mTargets.empty())
            return false; // waits for the level (a customer, a dish)
        // The microwave lesson asks for the dish left on the centre table
        // once it has gone cold, as its picture shows: until then the
        // player watches it cool.
        if (scene.GetTutorialIndex() == 5)
            for (const Quill::TDevice* target : window.mTargets)
                if (const auto* dish = dynamic_cast<const Quill::HandObject*>(target);
                    dish && dish->hot && Quill::HandObject::FindHolder(dish->id) == scene.centerTable)
                    return false;
        // Any target of the step that shows takes the click.
        int x = 0, y = 0;
        const Quill::TDevice* chosen = nullptr;
        std::string why;
        for (const Quill::TDevice* target : window.mTargets) {
            const auto [tx, ty] = TutorialTargetPoint(*target);
            why = WhyNotOnFloor(scene, *target, tx, ty);
            if (why.empty()) {
                x = tx;
                y = ty;
            } else if (!VisiblePoint(scene, *target, &x, &y)) {
                continue;
            }
            chosen = target;
            break;
        }
        if (!chosen) {
            failure =
                "tutorial step " + std::to_string(window.EffectiveIndex()) + ": no target of it can be clicked: " + why;
            return false;
        }
        Trace(game, "tutorial step " + std::to_string(window.EffectiveIndex()) + ": click " + typeid(*chosen).name());
        pace.Reach(x, y, chosen->frameWidth, chosen->frameHeight);
        if (scene.tutorialWindow != &window || game.Top() != L"Tutorial" ||
            !WhyNotOnFloor(scene, *chosen, x, y).empty())
            return false;
        pace.Click();
        game.Ticks(2);
        game.Frames(1);
    }
    answeredWindowPushes = pushes;
    answeredAt = game.Tick();
    return true;
}

// A stage's come level opens on the interior window: a part's tab, then
// the first of its designs once it has faded in; the design is free and
// its press lets play begin.
bool Robot::ChooseInterior(Quill::Inter_upg_Window& window) {
    Quill::ButtonWidget* tab = nullptr;
    game.RunUntil(
        [&] {
            // Only the parts still on offer: the window lays the others
            // out hidden once it has opened.
            for (size_t part = 0; part < window.partTabs.size(); ++part)
                if (window.offeredButtons[part] && window.partTabs[part] &&
                    WhyNotClickable(window.partTabs[part].get()).empty())
                    tab = window.partTabs[part].get();
            return tab != nullptr;
        },
        500);
    if (!tab) {
        failure = "the interior window offers no tab a player can press";
        return false;
    }
    if (auto pressed = Press(tab, "an interior window's tab", 300); !pressed) {
        failure = pressed.message();
        return false;
    }
    Quill::TUpgradeBttn* design = nullptr;
    game.RunUntil(
        [&] {
            for (auto& candidate : window.designButtons)
                if (candidate && candidate->fadeDone && WhyNotClickable(candidate.get()).empty()) {
                    design = candidate.get();
                    return true;
                }
            return false;
        },
        500);
    if (!design) {
        failure = "the interior window's tab opens no design a player can press";
        return false;
    }
    if (auto pressed = Press(design, "an interior design", 300); !pressed) {
        failure = pressed.message();
        return false;
    }
    game.Ticks(5);
    return true;
}

bool Robot::AnswerBoxTutorial(Quill::boxTutorial& window) {
    int pushes = 0;
    while (game.Find(StageRecord::Push, L"boxTutorial", pushes))
        ++pushes;
    if (pushes == answeredBoxPushes) {
        if (game.Tick() - answeredBoxAt > kTutorialAnswerTicks)
            failure = "closing-time tutorial step " + std::to_string(window.mStep) +
                      " did not move on within 10 s of its answer";
        return false;
    }
    const Quill::sTutorialStep* step = window.CurrentStep();
    if (!step || !window.mTargetsComputed || !window.GetAnimator() || !window.GetAnimator()->IsFinished())
        return false;
    if (step->hasOk) {
        // The window goes by itself once the box's time is up, and a wait
        // for its button would read it after: the Ok is clicked on a frame
        // where it takes the click, else the window is read afresh later.
        Quill::Widget* ok = window.mYesButton;
        if (!WhyNotClickable(ok).empty())
            return false;
        const Quill::WidgetPos at = ok->GetAbsPos();
        const int x = at.x + ok->width / 2, y = at.y + ok->height / 2;
        Trace(game, "press the closing-time tutorial's Ok");
        pace.Reach(x, y, ok->width, ok->height);
        if (!WhyNotClickable(ok).empty())
            return false;
        pace.Click();
        game.Ticks(1);
    } else {
        // The step points at a leftover: the click goes to it where it shows
        // beside the window's picture.
        const Quill::TDevice* chosen = nullptr;
        int x = 0, y = 0;
        for (const Quill::TDevice* target : window.mTargets) {
            const int cx = CentreX(*target), cy = CentreY(*target);
            if (!UnderDialogPicture(window, cx, cy)) {
                chosen = target;
                x = cx;
                y = cy;
                break;
            }
        }
        if (!chosen) {
            failure = "closing-time tutorial step " + std::to_string(window.mStep) +
                      ": every leftover it points at lies under its window";
            return false;
        }
        const int width = chosen->frameWidth, height = chosen->frameHeight;
        pace.Reach(x, y, width, height);
        if (game.Top() != L"boxTutorial")
            return false;
        pace.Click();
        game.Ticks(2);
        game.Frames(1);
    }
    answeredBoxPushes = pushes;
    answeredBoxAt = game.Tick();
    return true;
}

// One leftover into the box: the dish in the hand first, then what lies on
// the devices, each clicked where it shows.
bool Robot::ClearLeftover(TGame& scene) {
    if (scene.CountFlyingItems() > 0)
        return false;
    if (scene.GetHandObjectKind(scene.heldItemId) == 'f') {
        pace.Reach(kFloorMiddleX, kFloorMiddleY, kFloorSide, kFloorSide);
        pace.Click();
        game.Ticks(2);
        return true;
    }
    for (Quill::HandObject* item : scene.items)
        if (item->itemKind == 'f' && item->id != scene.heldItemId && Quill::HandObject::FindHolder(item->id) &&
            ClickObject(scene, *item))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// The floor

bool Robot::Step(TGame& scene) {
    // A dish still rising into the hand cannot be put down yet: the player
    // waits for it as for dishes in flight.
    if (scene.CountFlyingItems() > 0 || !scene.carryTargetX.empty())
        return false;
    return CarryExtra(scene) || CarryHeld(scene) || CollectTips(scene) || UseBonuses(scene) || BuyUpgrades(scene) ||
           Hire(scene) || StaffCounter(scene) || StaffStation(scene) || MoveHeroine(scene) || ClearOrderTable(scene) ||
           ClearStation(scene) || TakeDish(scene) || UseMakers(scene) || CookForGoals(scene, false) || Cook(scene) ||
           CookForGoals(scene, true);
}

bool Robot::Attended(const Quill::Client_Article& order) const {
    return order.clientId != -1 && !(leaveUnserved && leaveUnserved(order));
}

bool Robot::WantsDish(const Quill::Client_Article& order) const {
    return Attended(order) && order.mainDish != -1 && !order.carrier;
}

int Robot::NextStation(TGame& scene, const Quill::HandObject& item) const {
    int next = kNobodyWaits;
    for (const Quill::Client_Article* order : scene.articles->orders) {
        if (!WantsDish(*order) || order->mainDish != item.itemType ||
            scene.articles->FindTableForOrder(order->mainDish, order->upgrades, order->extras, order->wantsHeated,
                                              order->wantsSauce))
            continue;
        bool extra = false;
        int missing = -1;
        for (int u = 0; u < 3; ++u) {
            const bool wants = std::find(order->upgrades.begin(), order->upgrades.end(), u) != order->upgrades.end();
            extra = extra || (item.HasUpgrade(u) && !wants);
            if (wants && !item.HasUpgrade(u) && missing == -1)
                missing = u;
        }
        extra = extra || (item.sauced && !order->wantsSauce);
        if (extra)
            continue;
        if (missing == -1 && order->wantsSauce && !item.sauced)
            missing = kSauceStation;
        // Heated last: the microwave keeps the toppings and the sauce.
        if (missing == -1 && order->wantsHeated && !item.hot)
            missing = kMicrowaveStation;
        if (missing == -1)
            return -1;
        if (StationDevice(scene, missing))
            next = missing;
    }
    return next;
}

Quill::FoodUpgrade* Robot::Station(TGame& scene, int upgrade) const {
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (manager)
            for (int32_t slot = 0; slot < Quill::Device_manager::kSlots; ++slot)
                if (auto* station = dynamic_cast<Quill::FoodUpgrade*>(manager->GetDevice(slot));
                    station && station->deviceIndex == upgrade && station->pickable)
                    return station;
    return nullptr;
}

Quill::TDevice* Robot::StationDevice(TGame& scene, int station) const {
    if (station != kSauceStation && station != kMicrowaveStation)
        return Station(scene, station);
    Quill::TDevice* bonus = nullptr;
    if (scene.bonuses)
        bonus = station == kSauceStation ? scene.bonuses->GetSauce() : scene.bonuses->GetMicrowave();
    return bonus && bonus->pickable ? bonus : nullptr;
}

bool Robot::StationFree(TGame& scene, int station) const {
    if (station == kSauceStation) {
        const Quill::TDevice* bottle = StationDevice(scene, station);
        return bottle && bottle->heldItem == -1;
    }
    if (station == kMicrowaveStation) {
        const auto* oven = dynamic_cast<const Quill::Bonus_microwave*>(StationDevice(scene, station));
        return oven && oven->heldItem == -1 && !oven->busy && oven->charge >= oven->recoveryTime;
    }
    const Quill::FoodUpgrade* upgrade = Station(scene, station);
    return upgrade && upgrade->heldItem == -1 && !upgrade->busy;
}

// Whether the station holds a dish it has finished with.
bool Robot::StationDone(TGame& scene, int station) const {
    if (station == kSauceStation || station == kMicrowaveStation) {
        const Quill::TDevice* bottle = StationDevice(scene, station);
        return bottle && bottle->heldItem != -1 && !bottle->busy;
    }
    const Quill::FoodUpgrade* upgrade = Station(scene, station);
    return upgrade && upgrade->heldItem != -1 && !upgrade->busy && upgrade->IsAppliedToHeldItem();
}

// Whether the dish on this order table is one a waiting customer takes.
bool Robot::Awaited(TGame& scene, const Quill::Article& table) const {
    for (const Quill::Client_Article* order : scene.articles->orders)
        if (WantsDish(*order) && scene.articles->FindTableForOrder(order->mainDish, order->upgrades, order->extras,
                                                                   order->wantsHeated, order->wantsSauce) == &table)
            return true;
    return false;
}

// A level that asks for more staff than the floor has gets a hire from the
// bar's staff button once the till pays for it without spoiling the
// level's money goal: a goal counts once reached, so the hire waits until
// then unless what stays in the till still meets it.
bool Robot::Hire(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.uiBar || !scene.tasks)
        return false;
    bool staffWanted = false;
    int moneyStillWanted = 0;
    for (size_t i = 0; i < scene.tasks->Count(); ++i) {
        const char kind = scene.tasks->Kind(i);
        staffWanted = staffWanted || (kind == 'p' && scene.tasks->Current(i) < scene.tasks->Target(i));
        if (kind == 'm' && !scene.tasks->IsDone(i))
            moneyStillWanted = std::max(moneyStillWanted, scene.tasks->Target(i));
    }
    if (!staffWanted)
        return false;
    for (auto* folder : scene.uiBar->folders)
        if (auto* button = dynamic_cast<Quill::Staffs_UI_button*>(folder);
            button && button->canAfford && !button->busy && !button->hirePending &&
            scene.money - button->GetPrice() >= moneyStillWanted) {
            Trace(game, "hire: money " + std::to_string(scene.money) + " price " + std::to_string(button->GetPrice()) +
                            " money still wanted " + std::to_string(moneyStillWanted));
            return ClickObject(scene, *button);
        }
    return false;
}

// A hired helper in the kitchen while nobody stands at the counter is
// better used there: the heroine cooks, the helper hands the dishes over.
bool Robot::StaffCounter(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.articles || !scene.articles->staff.empty())
        return false;
    std::vector<Quill::Staff*> helpers;
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (manager)
            helpers.insert(helpers.end(), manager->staff.begin(), manager->staff.end());
    for (Quill::Staff* helper : helpers) {
        if (!helper || helper->isHero || helper->working || helper->IsWalking() || helper->waiting ||
            !helper->pickable || LastCook(scene, *helper))
            continue;
        for (Quill::Article* table : scene.articles->tables) {
            int x = 0, y = 0;
            if (table->bonusMode || !table->pickable || scene.staff->IsStaffAtDevice(table) ||
                !VisiblePoint(scene, *table, &x, &y))
                continue;
            return PickUpStaff(scene, *helper, *table);
        }
    }
    return false;
}

// A dish left on an order table after its customer went blocks the table:
// when a waiting customer's dish has no table to go to, it is taken off.
bool Robot::ClearOrderTable(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.carryTargetX.empty())
        return false;
    if (OrderTableFree(scene))
        return false;
    for (Quill::Article* table : scene.articles->tables) {
        const Quill::HandObject* item = scene.FindHandObject(table->heldItem);
        if (!item || !item->pickable || table->working || table->beingServed || Awaited(scene, *table))
            continue;
        const int id = item->id;
        if (ClickObject(scene, *item) && scene.heldItemId == id)
            return true;
    }
    return false;
}

// The dish in the hand goes to a free order table when a customer wants
// it, else to the centre table, else it is thrown away.
bool Robot::CarryHeld(TGame& scene) {
    if (scene.heldItemId == -1)
        return false;
    const Quill::HandObject* held = scene.FindHandObject(scene.heldItemId);
    if (held && held->itemKind == 'p') {
        // A worker in the hand is put down where it was taken for. A click
        // on a part of the device that does not take her (a stove's dish
        // button) leaves her in the hand: the next tries aim at the top and
        // the bottom quarter of the device.
        Quill::TDevice* to = staffDestination;
        staffDestination = nullptr;
        const int tries = staffDropTries++;
        bool reached = false;
        if (to && tries == 0) {
            reached = ClickObject(scene, *to);
        } else if (to && tries < kStaffDropTries) {
            const int top = int(to->y) + to->frameDy;
            const int y = top + to->frameHeight * (tries % 2 ? 1 : 3) / 4;
            reached = ClickFloor(scene, *to, CentreX(*to), y, to->frameWidth, to->frameHeight / 2);
        }
        if (reached) {
            // The worker still in the hand is for the same place.
            staffDestination = to;
            return true;
        }
        failure = "the worker in the hand cannot be put down where it was taken for (" +
                  (to ? WhyNotOnFloor(scene, *to, CentreX(*to), CentreY(*to)) : std::string("nowhere")) + "); " +
                  FloorState(scene);
        return false;
    }
    if (held && held->itemKind == 'f') {
        // A dish for a topping station that is still taken waits on the
        // centre table: in the hand it would keep the hand from clearing
        // the station.
        const int station = NextStation(scene, *held);
        if (station >= 0 && !StationFree(scene, station) && scene.centerTable && scene.centerTable->heldItem == -1 &&
            ClickObject(scene, *scene.centerTable))
            return true;
        // A dish that clicks on free tables do not take is a fault of the
        // floor, not something to wait out.
        if (station == -1 && scene.heldItemId == lastDroppedItem && ++dropTries > 5) {
            std::string tables;
            for (const Quill::Article* table : scene.articles->tables)
                tables += std::string("; order table busy ") + std::to_string(table->busy) + " worker " +
                          std::to_string(table->worker != nullptr) + " item " + std::to_string(table->heldItem) +
                          " box " + std::to_string(int(table->x) + table->frameDx) + "," +
                          std::to_string(int(table->y) + table->frameDy) + " " + std::to_string(table->frameWidth) +
                          "x" + std::to_string(table->frameHeight) + " pickable " + std::to_string(table->pickable) +
                          ": " + WhyNotOnFloor(scene, *table, CentreX(*table), CentreY(*table));
            failure = "clicks on free order tables do not take the dish in the hand; " + FloorState(scene) + tables;
            return false;
        }
        if (scene.heldItemId != lastDroppedItem)
            dropTries = 0;
        lastDroppedItem = scene.heldItemId;
        // A dish nobody waits for any more is kept on the centre table or
        // thrown away, never put where it would block an order table.
        // A dish a customer waits for with a topping it lacks goes to that
        // topping's station first.
        const int next = NextStation(scene, *held);
        if (next >= 0) {
            Quill::TDevice* station = StationDevice(scene, next);
            if (StationFree(scene, next) && ClickObject(scene, *station))
                return true;
            // A station still at work frees itself, and the dish waits in
            // the hand. One that holds a finished dish waits for the hand
            // to move that dish on: with the centre table taken (above),
            // the dish in the hand makes way in the bin.
            if (!StationDone(scene, next))
                return false;
        }
        if (next == -1)
            for (Quill::Article* table : scene.articles->tables)
                if (TakesADish(*table) && ClickObject(scene, *table))
                    return true;
        if (scene.centerTable && scene.centerTable->heldItem == -1 && ClickObject(scene, *scene.centerTable))
            return true;
    }
    if (scene.recycler && ClickObject(scene, *scene.recycler))
        return true;
    std::string why = "no recycler";
    if (!scene.articles->tables.empty()) {
        const Quill::Article& table = *scene.articles->tables.front();
        why = "the first order table: " + WhyNotOnFloor(scene, table, CentreX(table), CentreY(table));
    }
    failure = "the dish in the hand can go nowhere (" + why + "); " + FloorState(scene);
    return false;
}

bool Robot::CollectTips(TGame& scene) {
    if (!scene.tables || scene.heldItemId != -1)
        return false;
    for (Quill::Table* table : scene.tables->tables)
        if (table && table->hasTip && ClickObject(scene, *table))
            return true;
    return false;
}

// With nobody at the counter the heroine serves herself: she goes there
// when a dish waits on an order table for its customer, and back to the
// stoves when there is cooking to do.
bool Robot::MoveHeroine(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.articles)
        return false;
    Quill::Staff* heroine = Heroine(scene);
    if (!heroine || heroine->working || heroine->IsWalking() || heroine->waiting || !heroine->pickable)
        return false;
    Quill::Stove_manager* stoves = Stoves(scene);
    const bool atCounter =
        std::find(scene.articles->staff.begin(), scene.articles->staff.end(), heroine) != scene.articles->staff.end();
    bool dishWaits = false;
    for (Quill::Client_Article* order : scene.articles->orders)
        if (WantsDish(*order) && scene.articles->FindTableForOrder(order->mainDish, order->upgrades, order->extras,
                                                                   order->wantsHeated, order->wantsSauce))
            dishWaits = true;
    const bool otherCounterWorker = scene.articles->staff.size() > (atCounter ? 1u : 0u);
    // Alone on the floor she cooks what is wanted first and hands the
    // dishes over together, unless the order tables are full.
    const bool cooking =
        stoves && std::find(stoves->staff.begin(), stoves->staff.end(), heroine) != stoves->staff.end();
    const bool cookingFirst = cooking && !UncookedWishes(scene).empty() && OrderTableFree(scene);
    Quill::TDevice* destination = nullptr;
    if (!atCounter && dishWaits && !otherCounterWorker && !cookingFirst) {
        for (Quill::Article* table : scene.articles->tables)
            if (!table->bonusMode && table->pickable && !scene.staff->IsStaffAtDevice(table)) {
                destination = table;
                break;
            }
    } else if (!cooking && stoves && stoves->staff.empty() && !(atCounter && dishWaits) &&
               (atCounter || !stoves->orderQueue.empty() || !UncookedWishes(scene).empty())) {
        // Back to the stoves from the counter with nothing to hand over, or
        // from a station or maker once cooking waits for her.
        for (Quill::Stove* stove : stoves->stoves)
            if (stove && stove->pickable) {
                destination = stove;
                break;
            }
    }
    int x = 0, y = 0;
    if (!destination || !VisiblePoint(scene, *destination, &x, &y))
        return false;
    return PickUpStaff(scene, *heroine, *destination);
}

// A topping station tops a dish only with a worker of its own: where a
// dish lies on one with nobody there to top it, the heroine is taken over.
bool Robot::StaffStation(TGame& scene) {
    if (scene.heldItemId != -1)
        return false;
    Quill::Staff* heroine = Heroine(scene);
    if (!heroine || heroine->working || heroine->IsWalking() || heroine->waiting || !heroine->pickable)
        return false;
    for (int u = 0; u < 3; ++u) {
        Quill::FoodUpgrade* station = Station(scene, u);
        if (!station || station->heldItem == -1 || station->busy || station->worker || station->IsAppliedToHeldItem() ||
            (station->manager && !station->manager->staff.empty()))
            continue;
        int x = 0, y = 0;
        if (VisiblePoint(scene, *station, &x, &y))
            return PickUpStaff(scene, *heroine, *station);
    }
    return false;
}

// A worker is taken into the hand; CarryHeld puts it down at `to` next.
bool Robot::PickUpStaff(TGame& scene, Quill::Staff& member, Quill::TDevice& to) {
    if (!ClickObject(scene, member))
        return false;
    // The worker may reach the hand only once the pick-up has played.
    if (clicked) {
        staffDestination = &to;
        staffDropTries = 0;
    }
    return true;
}

bool Robot::OrderTableFree(TGame& scene) const {
    return std::any_of(scene.articles->tables.begin(), scene.articles->tables.end(),
                       [](const Quill::Article* t) { return TakesADish(*t); });
}

// A finished dish that a customer waits for is picked up from its plate,
// the centre table or the topping station that finished it.
bool Robot::TakeDish(TGame& scene) {
    // A new pick-up waits for the hand's last one to settle.
    if (scene.heldItemId != -1 || !scene.carryTargetX.empty())
        return false;
    const bool tableFree = OrderTableFree(scene);
    std::vector<int> ready;
    if (scene.centerTable && scene.centerTable->heldItem != -1)
        ready.push_back(scene.centerTable->heldItem);
    for (int u = 0; u < 3; ++u)
        if (const Quill::FoodUpgrade* station = Station(scene, u);
            station && !station->busy && station->IsAppliedToHeldItem())
            ready.push_back(station->heldItem);
    for (int bonus : {kSauceStation, kMicrowaveStation})
        if (const Quill::TDevice* device = StationDevice(scene, bonus); device && device->heldItem != -1)
            ready.push_back(device->heldItem);
    // A dish gone cold on an order table, for a customer who wants it hot.
    for (const Quill::Article* table : scene.articles->tables)
        if (const Quill::HandObject* item = scene.FindHandObject(table->heldItem);
            item && !table->working && !table->beingServed && NextStation(scene, *item) == kMicrowaveStation)
            ready.push_back(item->id);
    if (Quill::Stove_manager* stoves = Stoves(scene))
        for (Quill::Stove* stove : stoves->stoves)
            if (stove && stove->pickable && !stove->plateItems.empty())
                ready.push_back(stove->plateItems.front());
    for (int id : ready) {
        const Quill::HandObject* item = scene.FindHandObject(id);
        if (!item || !item->pickable)
            continue;
        // Taken only when it can go on at once: to a free order table when
        // it is done, or to the free station of the topping it lacks.
        const int next = NextStation(scene, *item);
        if (next == kNobodyWaits || (next == -1 && !tableFree) || (next >= 0 && !StationFree(scene, next)))
            continue;
        if (ClickObject(scene, *item) && scene.heldItemId == id)
            return true;
    }
    return false;
}

// A stove starts a dish that a waiting customer wants and that is not
// already made, cooking, queued or waiting on a table.
// The main dishes waiting customers want that are not yet made, cooking,
// queued or waiting on a table.
std::vector<int> Robot::UncookedWishes(TGame& scene) const {
    std::vector<int> wanted;
    Quill::Stove_manager* stoves = Stoves(scene);
    if (!stoves)
        return wanted;
    for (Quill::Client_Article* order : scene.articles->orders)
        if (WantsDish(*order))
            wanted.push_back(order->mainDish);
    // What is there or on its way covers one wish each.
    auto cover = [&](int dish) {
        const auto it = std::find(wanted.begin(), wanted.end(), dish);
        if (it != wanted.end())
            wanted.erase(it);
    };
    for (Quill::Article* table : scene.articles->tables)
        if (const Quill::HandObject* item = scene.FindHandObject(table->heldItem))
            cover(item->itemType);
    if (scene.centerTable)
        if (const Quill::HandObject* item = scene.FindHandObject(scene.centerTable->heldItem))
            cover(item->itemType);
    for (Quill::Stove* stove : stoves->stoves) {
        if (!stove)
            continue;
        for (int id : stove->plateItems)
            if (const Quill::HandObject* item = scene.FindHandObject(id))
                cover(item->itemType);
        if (stove->busy || stove->worker)
            cover(stove->foodType);
    }
    for (int32_t slot : stoves->orderQueue)
        if (Quill::Stove* stove = stoves->GetStove(slot))
            cover(stove->foodType);
    return wanted;
}

// A click on the stove's dish icon queues a portion, while its plates
// have room for one more.
bool Robot::StartStove(TGame& scene, Quill::Stove& stove) {
    Quill::Stove_manager* stoves = Stoves(scene);
    if (!stoves || !stove.pickable || stove.icons.empty() || int(stove.plateItems.size()) >= stoves->PlateCapacity())
        return false;
    const auto& icon = *stove.icons.front();
    const int x = int(stove.x) + icon.offsetX + icon.hitX + icon.hitWidth / 2;
    const int y = int(stove.y) + icon.offsetY + icon.hitY + icon.hitHeight / 2;
    return ClickFloor(scene, stove, x, y, icon.hitWidth, icon.hitHeight);
}

bool Robot::Cook(TGame& scene) {
    Quill::Stove_manager* stoves = Stoves(scene);
    if (!stoves || scene.heldItemId != -1)
        return false;
    const std::vector<int> wanted = UncookedWishes(scene);
    const auto start = [&](Quill::Stove& stove) { return StartStove(scene, stove); };
    for (int dish : wanted)
        for (Quill::Stove* stove : stoves->stoves)
            if (stove && stove->foodType == dish && start(*stove))
                return true;
    // With no wish left to cook for, each stove keeps one dish ready for
    // the next customer, as a player cooks ahead between orders; never
    // once the door is closed, when a dish made ahead is only a leftover.
    if (!stoves->orderQueue.empty() || scene.closedSign)
        return false;
    for (Quill::Stove* stove : stoves->stoves)
        if (stove && !stove->busy && !stove->worker && stove->plateItems.empty() && start(*stove))
            return true;
    return false;
}

} // namespace gametest
