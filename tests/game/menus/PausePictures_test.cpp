// The looks of the pause menu, the options window, a help page, a frame of
// the credits and the clean-up verdict, compared with golden pictures on
// the software device. The pointer stands at one place in each.
#include "game/menus/CleanerAchievementWindow.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Options.h"
#include "game/menus/PauseMenu.h"
#include "support/game/MenuSteps.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;

constexpr int kPausePicturesEscape = 24;

// The level with the pointer at one place.
TGame* PausePicturesPlaying(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 0);
    game.MouseMove(790, 300);
    game.Ticks(120);
    return scene;
}

TEST(PausePictures, ThePauseMenuOverTheLevel) {
    GameDriver game;
    ASSERT_NE(PausePicturesPlaying(game), nullptr);
    game.Key(kPausePicturesEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 20));
    game.Ticks(100);
    EXPECT_TRUE(game.MatchesGolden("pause_menu"));

    // A help page from the menu's Help button.
    auto* menu = gametest::TopScreen<Quill::PauseMenu>(game);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return menu->GetButton(Quill::PauseMenu::kHelpId); }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 200));
    game.Key(3); // the second page
    game.MouseMove(790, 300);
    game.Ticks(100);
    EXPECT_TRUE(game.MatchesGolden("help_page_2"));
}

TEST(PausePictures, TheCleanUpVerdictOfAClearedKitchen) {
    GameDriver game;
    TGame* scene = PausePicturesPlaying(game);
    ASSERT_NE(scene, nullptr);
    scene->ShowCleanerAchievement(1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Achievement"; }, 20));
    auto* window = gametest::TopScreen<Quill::CleanerAchievementWindow>(game);
    ASSERT_NE(window, nullptr);
    // Once the smile has landed and its sparkles are gone.
    ASSERT_TRUE(game.RunUntil([&] { return scene->achievementLaunched && window->GetFlightCount() == 0; }, 3000));
    game.Ticks(300);
    EXPECT_TRUE(game.MatchesGolden("achievement_cleared"));
}

TEST(PausePictures, TheOptionsHelpAndCredits) {
    GameDriver game;
    gametest::CalmMainMenu(game);
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.MouseMove(790, 330);
    game.Ticks(400);
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kOptionsId));
    game.MouseMove(790, 330);
    game.Ticks(100);
    EXPECT_TRUE(game.MatchesGolden("options"));

    // The credits through the options' Credits button, at a fixed frame of
    // their roll.
    ASSERT_TRUE(gametest::ClickButton(game, [&]() -> Quill::Widget* {
        auto* options = gametest::TopScreen<Quill::Options>(game);
        return options ? options->GetButton(Quill::Options::kCreditsId) : nullptr;
    }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 200));
    auto* credits = gametest::TopScreen<Quill::HelpWidget>(game);
    ASSERT_NE(credits, nullptr);
    game.MouseMove(790, 330);
    ASSERT_TRUE(game.RunUntil([&] { return credits->GetScrollWait() >= 600; }, 2000));
    EXPECT_TRUE(game.MatchesGolden("credits_rolling"));
    game.Key(kPausePicturesEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Options"; }, 200));
    game.Key(kPausePicturesEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
}

} // namespace
