// A new player's first start, as one sits down to it: the logos, the title
// while the game loads, the main menu, Play and a name typed, the opening
// comics watched, the map's tutorial, level 1 with its intro tutorial and
// its kitchen tutorial, the win and its results, the map counting up the
// score and handing over the sauce, and level 2 opening with its own
// tutorial. Nothing is set on the player by the test: every value saved on
// the way comes from play.
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/flows/FlowSteps.h"
#include "game/map/comics/Comics.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "support/game/ClickReach.h"
#include "support/game/MapSteps.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace flows;
using gametest::SavedInt;
using gametest::WaitForMapTutorialStep;
using Quill::Map;

constexpr wchar_t kName[] = L"MIRA";

// Whether these screens were pushed in this order (others between them).
::testing::AssertionResult PushedInOrder(const GameDriver& game, const std::vector<std::wstring>& names) {
    size_t next = 0;
    for (const StageRecord& r : game.Records())
        if (next < names.size() && r.kind == StageRecord::Push && r.name == names[next])
            ++next;
    if (next == names.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no push of \"" << std::string(names[next].begin(), names[next].end())
                                         << "\" after the earlier ones";
}

int Count(const GameDriver& game, StageRecord::Kind kind, const std::wstring& name) {
    int count = 0;
    while (game.Find(kind, name, count))
        ++count;
    return count;
}

// The logos, the title over the loading, and the menu: the real start.
::testing::AssertionResult BootToMainMenu(GameDriver& game) {
    if (!game.Start())
        return ::testing::AssertionFailure() << "the game did not start";
    if (!RunTo(game, L"MainMenu", 2000))
        return ::testing::AssertionFailure() << "no main menu";
    game.Ticks(1);
    return PushedInOrder(game, {L"DevPubLogo", L"TitleScreen", L"MainMenuParent", L"MainMenu"});
}

// Play, and the name asked of a new player typed over the offered one.
::testing::AssertionResult NameThePlayer(GameDriver& game) {
    ::testing::AssertionResult pressed = gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId);
    if (!pressed)
        return pressed;
    if (!RunTo(game, L"AccountsStart", 100))
        return ::testing::AssertionFailure() << "Play asks no name";
    game.Ticks(40);
    game.Type(kName);
    game.Key(kKeyReturn);
    if (!game.RunUntil([&] { return game.Find(StageRecord::Finish, L"AccountsStart") != nullptr; }, 300))
        return ::testing::AssertionFailure() << "the name was not taken";
    return ::testing::AssertionSuccess();
}

// The opening comics to its end, each speech clicked away once it has
// typed out.
::testing::AssertionResult WatchComics(GameDriver& game) {
    if (!RunTo(game, L"Comics", 1000))
        return ::testing::AssertionFailure() << "no opening comics";
    const bool ended = game.RunUntil(
        [&] {
            if (game.Find(StageRecord::Finish, L"Comics"))
                return true;
            auto* comics = gametest::TopScreen<Quill::Comics>(game);
            if (comics && comics->IsWaitingForClick())
                gametest::ClickScreenAt(game, 400, 300);
            return false;
        },
        30000);
    return ended ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the comics never ended";
}

Map* MapOnStack(GameDriver& game) {
    for (const auto& actor : game.Stage().GetActors())
        if (auto* map = dynamic_cast<Map*>(actor.GetWidget()))
            return map;
    return nullptr;
}

// The map's tutorial: Ok on its first window, a click on the next two, and
// the first level's point on the last, which starts that level.
::testing::AssertionResult PlayMapTutorial(GameDriver& game, Map& map) {
    Quill::TMap_tutorial* tutorial = WaitForMapTutorialStep(game, 0);
    if (!tutorial)
        return ::testing::AssertionFailure() << "no map tutorial";
    gametest::ClickWidgetAt(game, tutorial->mYesButton, tutorial->mYesButton->x + tutorial->mYesButton->width / 2,
                            tutorial->mYesButton->y + tutorial->mYesButton->height / 2);
    for (int step = 1; step <= 2; ++step) {
        if (!WaitForMapTutorialStep(game, step))
            return ::testing::AssertionFailure() << "no map tutorial step " << step;
        gametest::ClickScreenAt(game, 400, 300);
    }
    if (!WaitForMapTutorialStep(game, 3))
        return ::testing::AssertionFailure() << "no last map tutorial step";
    const Map::sPoint& first = map.mMapPoints.front();
    gametest::ClickScreenAt(game, int(first.mX) + map.PointPageOffset(0), int(first.mY));
    if (!game.RunUntil([&] { return game.Find(StageRecord::Pop, L"Map") != nullptr; }, 300))
        return ::testing::AssertionFailure() << "the first level's point starts nothing";
    return ::testing::AssertionSuccess();
}

// The level's intro with its three-step tutorial (Ok, the pointer into the
// first zone, out again), then Return closes the intro.
::testing::AssertionResult IntroWithTutorial(GameDriver& game) {
    if (!RunTo(game, L"Statistic", 3000))
        return ::testing::AssertionFailure() << "no level intro";
    auto* intro = gametest::TopScreen<Quill::Statistic>(game);
    const int before = Count(game, StageRecord::Push, L"Tutorial");
    const auto stepUp = [&](int nth) {
        return game.RunUntil(
            [&] { return game.Find(StageRecord::Push, L"Tutorial", before + nth) && game.Top() == L"Tutorial"; },
            int(intro->mTutorialDelay) + 300);
    };
    if (!stepUp(0))
        return ::testing::AssertionFailure() << "no intro tutorial";
    game.Ticks(60);
    auto* step = gametest::TopScreen<Quill::TMyDialog>(game);
    gametest::ClickWidgetAt(game, step->mYesButton, step->mYesButton->x + step->mYesButton->width / 2,
                            step->mYesButton->y + step->mYesButton->height / 2);
    if (!stepUp(1))
        return ::testing::AssertionFailure() << "no second intro tutorial step";
    const Quill::Statistic::sZone zone = intro->mZones.front();
    game.MouseMove(zone.mX + 2, zone.mY + 2);
    if (!stepUp(2))
        return ::testing::AssertionFailure() << "no third intro tutorial step";
    game.MouseMove(5, 5);
    if (!game.RunUntil([&] { return !intro->mTutorialOpen; }, int(intro->mTutorialDelay) + 300))
        return ::testing::AssertionFailure() << "the intro tutorial stays open";
    game.Key(kKeyReturn);
    if (!game.RunUntil([&] { return gametest::IntroClosed(game); }, 300))
        return ::testing::AssertionFailure() << "Return does not close the intro";
    return ::testing::AssertionSuccess();
}

// The level played to its win by the robot player, its tutorial answered
// on the way; then the result screen is hurried and left with Return,
// which ends the level won.
::testing::AssertionResult PlayToWin(GameDriver& game, TGame& scene) {
    gametest::Robot robot(game);
    const int silver = scene.silverTime > 0 ? scene.silverTime : 30000;
    if (auto played = robot.PlayFloor(scene, silver + 3000); !played)
        return ::testing::AssertionFailure()
               << played.message() << " (picture: " << robot.SaveFailureShot("first_start_level_1") << ")";
    if (!RunTo(game, L"Statistic", 3000))
        return ::testing::AssertionFailure() << "no result screen";
    game.Ticks(100);
    const std::string shot = robot.SaveFailureShot("first_start_level_1_result");
    std::string goals;
    for (size_t i = 0; scene.tasks && i < scene.tasks->Count(); ++i)
        goals += std::string(1, scene.tasks->Kind(i)) + " " + std::to_string(scene.tasks->Current(i)) + "/" +
                 std::to_string(scene.tasks->Target(i)) + "; ";
    if (scene.resultState == 'l')
        return ::testing::AssertionFailure()
               << "level 1 ended unwon: goals " << goals << "time " << scene.levelTime << " (picture: " << shot << ")";
    game.Key(kKeyReturn); // hurries the rows
    game.Ticks(20);
    game.Key(kKeyReturn); // leaves
    if (!game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 600))
        return ::testing::AssertionFailure() << "the level does not end";
    return ::testing::AssertionSuccess();
}

struct FlowRun {
    std::wstring trace;
    std::map<std::string, std::string> files;
    std::string log;
};

// The log's lines that hold the given text.
std::string LinesWith(const std::string& log, const std::string& text) {
    std::string lines;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        const size_t from = log.rfind('\n', at) + 1, to = log.find('\n', at);
        lines += log.substr(from, to - from) + "\n";
    }
    return lines;
}

FlowRun FirstStart() {
    FlowRun run;
    GameDriver game;
    EXPECT_TRUE(BootToMainMenu(game));
    EXPECT_EQ(Player().GetUserName(), L"Player");

    EXPECT_TRUE(NameThePlayer(game));
    EXPECT_EQ(Player().GetUserName(), kName);
    EXPECT_NE(game.ReadUserFile("Users.xml").find("<String id=\"MIRA\" value=\"1\"/>"), std::string::npos);

    EXPECT_TRUE(WatchComics(game));
    EXPECT_EQ(SavedInt(L"Comics_1"), 1);

    // The map's tutorial comes over it as soon as it shows.
    Map* map = nullptr;
    if (!game.RunUntil([&] { return (map = MapOnStack(game)) != nullptr; }, 3000)) {
        ADD_FAILURE() << "no map after the comics";
        return run;
    }
    EXPECT_TRUE(PlayMapTutorial(game, *map));
    EXPECT_EQ(SavedInt(L"MAP_Tutor_enabled"), 1);
    EXPECT_EQ(game.Stage().selectedLevel, 1);

    if (!RunTo(game, L"Game", 3000) && !RunTo(game, L"Statistic", 10)) {
        ADD_FAILURE() << "level 1 did not open";
        return run;
    }
    TGame* scene = game.Registry().game;
    EXPECT_TRUE(IntroWithTutorial(game));
    EXPECT_EQ(SavedInt(L"StatisticTutor"), 1);

    // The kitchen tutorial answered as it asks and the level won by play.
    EXPECT_TRUE(PlayToWin(game, *scene));
    EXPECT_EQ(SavedInt(L"GAME_Tutor_enabled_1"), 1);

    const StageRecord* won = game.Find(StageRecord::Finish, L"Game");
    EXPECT_TRUE(won && won->code == Quill::TGameWidget::kWon);
    const StageRecord* result = game.Find(StageRecord::Finish, L"Statistic", 1);
    EXPECT_TRUE(result && result->code == Quill::Statistic::kNextLevel);
    EXPECT_EQ(SavedInt(L"Level"), 2);

    // The map counts the score up and hands over the sauce.
    map = MapOnTop(game);
    if (!map) {
        ADD_FAILURE() << "no map after level 1";
        return run;
    }
    EXPECT_GT(map->mBrandTotal, map->mBrandStart) << "level 1's score is counted up";
    EXPECT_TRUE(game.RunUntil([&] { return !map->mBrandCounting && !map->mPlayButton->disabled; }, 3000));
    EXPECT_EQ(map->mBrandShown, map->mBrandTotal);
    EXPECT_EQ(SavedInt(L"Bonus_01"), 1);

    // Level 2 from the map's Play button: its intro closed, its tutorial's
    // first window up.
    EXPECT_TRUE(gametest::ClickButton(game, [&] { return map->mPlayButton; }));
    EXPECT_TRUE(game.RunUntil([&] { return Count(game, StageRecord::Push, L"Game") == 2; }, 3000));
    scene = game.Registry().game;
    EXPECT_TRUE(RunTo(game, L"Statistic", 3000));
    game.Ticks(60);
    game.Key(kKeyReturn);
    EXPECT_TRUE(game.RunUntil([&] { return scene->tutorialWindow && game.Top() == L"Tutorial"; }, 3000));
    if (scene->tutorialWindow) {
        EXPECT_EQ(scene->tutorialWindow->Tutorial(), 2);
        EXPECT_EQ(scene->tutorialWindow->EffectiveIndex(), 0);
    }

    EXPECT_TRUE(PushedInOrder(game, {L"MainMenu", L"AccountsStart", L"GameManager", L"Comics", L"Map", L"Tutorial",
                                     L"LoadThread", L"Game", L"Statistic", L"Tutorial", L"Tutorial", L"Statistic",
                                     L"Map", L"LoadThread", L"Game", L"Statistic", L"Tutorial"}));
    run.trace = Trace(game);
    run.files = UserFiles(game);
    run.log = game.Log();
    return run;
}

TEST(FirstStartFlow, ANewPlayerGoesFromTheLogosToTheSecondLevelsTutorial) {
    const FlowRun run = FirstStart();
    ASSERT_FALSE(HasFailure());
    // The music faded in and out between the screens, the heroine and the
    // customers spoke: none of it refused a volume or asked after a sound
    // that had already played out.
    for (const char* warning : {"Invalid music volume", "No sound instance"})
        EXPECT_EQ(LinesWith(run.log, warning), "") << warning;
    // The same start again: the same screens at the same ticks, the same
    // files.
    const FlowRun again = FirstStart();
    EXPECT_EQ(again.trace, run.trace);
    EXPECT_EQ(again.files, run.files);
}

// The window closed (by its close button, or taken away by the desktop)
// in the middle of the first level ends the game through its shutdown: the
// log closed, the player and the settings written.
TEST(FirstStartFlow, ClosingTheWindowMidLevelEndsTheGameAndSavesThePlayer) {
    GameDriver game;
    ASSERT_TRUE(BootToMainMenu(game));
    ASSERT_TRUE(NameThePlayer(game));
    ASSERT_TRUE(WatchComics(game));
    Map* map = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (map = MapOnStack(game)) != nullptr; }, 3000));
    ASSERT_TRUE(PlayMapTutorial(game, *map));
    ASSERT_TRUE(RunTo(game, L"Game", 3000));
    ASSERT_TRUE(IntroWithTutorial(game));
    game.Ticks(100);
    const std::vector<std::wstring> stack = game.Stack();
    ASSERT_NE(std::find(stack.begin(), stack.end(), L"Game"), stack.end()) << "the level is in play";
    std::remove(game.UserFilePath("settings_reg.xml").c_str());

    game.CloseWindow();
    ASSERT_TRUE(game.RunUntilExit(300));
    EXPECT_EQ(game.ExitStatus(), 0);
    EXPECT_NE(game.Log().find("End log"), std::string::npos);
    EXPECT_NE(game.ReadUserFile("settings_reg.xml").find("<String id=\"Last_User\">MIRA</String>"), std::string::npos)
        << game.ReadUserFile("settings_reg.xml");
    const std::string player = game.ReadUserFile("1.xml");
    EXPECT_NE(player.find("<Integer id=\"MAP_Tutor_enabled\" value=\"1\"/>"), std::string::npos) << player;
    EXPECT_NE(player.find("<Integer id=\"StatisticTutor\" value=\"1\"/>"), std::string::npos) << player;
}

// "Skip tutorial" ticked on the map tutorial's first window, where the box
// is drawn, then Ok: the map tutorial ends there, and so does every other
// one (the level's intro and kitchen tutorials do not come).
TEST(FirstStartFlow, SkipTutorialOnTheMapEndsEveryTutorial) {
    GameDriver game;
    ASSERT_TRUE(BootToMainMenu(game));
    ASSERT_TRUE(NameThePlayer(game));
    ASSERT_TRUE(RunTo(game, L"Comics", 1000));
    game.Key(kKeyEscape);
    Map* map = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (map = MapOnStack(game)) != nullptr; }, 3000));
    Quill::TMap_tutorial* tutorial = WaitForMapTutorialStep(game, 0);
    ASSERT_NE(tutorial, nullptr);
    const Quill::QuillImage* ticks = tutorial->mTicksImage.Get();
    ASSERT_NE(ticks, nullptr);
    // The box as drawn now (the window may still be dropping in): the
    // top left of the box and label's area, below the step's text.
    const Quill::Rect area = tutorial->CheckBoxArea();
    const int boxX = area.x + ticks->GetCelWidth() / 2;
    const int boxY = area.y + ticks->GetCelHeight() / 2;
    ASSERT_TRUE(gametest::ClickScreenAt(game, boxX, boxY));
    game.Ticks(2);
    EXPECT_EQ(tutorial->mSkipAll, 1) << "the box is ticked";
    ASSERT_TRUE(gametest::ClickWidgetAt(game, tutorial->mYesButton,
                                        tutorial->mYesButton->x + tutorial->mYesButton->width / 2,
                                        tutorial->mYesButton->y + tutorial->mYesButton->height / 2));
    game.Ticks(300);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), 1) << "a second map tutorial window came";
    EXPECT_EQ(game.Top(), L"Map");
    EXPECT_EQ(SavedInt(L"SkipAll"), 1);

    TGame* scene = PlayFromMap(game);
    ASSERT_NE(scene, nullptr);
    game.Ticks(300);
    EXPECT_FALSE(scene->tutorialRunning);
    EXPECT_EQ(Count(game, StageRecord::Push, L"Tutorial"), 1) << "a level tutorial came";
}

} // namespace
