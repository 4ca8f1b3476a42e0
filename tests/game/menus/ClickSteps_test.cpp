// The test steps that click controls refuse a click a player's would not
// carry out: on a greyed-out control, or on one another screen covers.
#include "framework/widgets/Checkbox.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Options.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using Quill::Options;

bool Says(const ::testing::AssertionResult& result, const char* words) {
    return std::string(result.message()).find(words) != std::string::npos;
}

// In a window the wide-screen choice is greyed out: a click on it changes
// nothing, and the step that tries it fails instead of passing.
TEST(ClickSteps, ADisabledControlIsNotClicked) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kOptionsId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Options"; }, 20));
    Options* options = gametest::TopScreen<Options>(game);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(game.App()->IsWindowed());
    Quill::Checkbox* wide = options->GetBox(Options::kWideScreenId);
    const bool checked = wide->checked;

    const ::testing::AssertionResult clicked = gametest::ClickButton(game, [&] { return wide; });
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(Says(clicked, "disabled")) << clicked.message();
    game.Ticks(5);
    EXPECT_EQ(wide->checked, checked);
    EXPECT_EQ(game.Top(), L"Options");
}

// With the "Sure" dialog over the main menu, the menu's buttons are covered
// even where the dialog leaves them in sight.
TEST(ClickSteps, AButtonUnderAnotherScreenIsNotClicked) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    auto* menu = gametest::TopScreen<MainMenu>(game);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kExitId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Sure"; }, 100));

    const ::testing::AssertionResult clicked =
        gametest::ClickButton(game, [&] { return menu->GetButton(MainMenu::kOptionsId); });
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(Says(clicked, "\"Sure\"")) << clicked.message();
    game.Ticks(20);
    EXPECT_EQ(game.Top(), L"Sure");
    EXPECT_EQ(game.Find(gametest::StageRecord::Push, L"Options"), nullptr);
}

} // namespace
