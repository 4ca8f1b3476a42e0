// The test support's button click refuses what a player could not press:
// a disabled button, a hidden one and one under a dialog. It reports why and
// sends no click, so a flow that leans on such a press fails there instead
// of going on as if the game had taken it.
#include "framework/widgets/ButtonWidget.h"
#include "game/menus/MainMenu.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;

struct Refusal {
    const char* name;
    // Puts the Options button out of a player's reach.
    std::function<void(GameDriver&, Quill::Widget&)> block;
    const char* reason;
};

TEST(ClickButton, RefusesAButtonAPlayerCannotPress) {
    const Refusal cases[] = {
        {"disabled", [](GameDriver&, Quill::Widget& button) { button.disabled = true; }, "is disabled"},
        {"hidden", [](GameDriver&, Quill::Widget& button) { button.visible = false; }, "never came to rest"},
        // Exit's question covers the menu.
        {"covered",
         [](GameDriver& game, Quill::Widget&) {
             ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kExitId));
             ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Sure"; }, 100));
             game.Ticks(40);
         },
         "under the screen on top"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game;
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(1);
        auto* menu = gametest::TopScreen<MainMenu>(game);
        ASSERT_NE(menu, nullptr);
        // The same button a player can press is taken first.
        ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kOptionsId));
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Options"; }, 100));
        game.Key(24);
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
        game.Ticks(30);

        c.block(game, *menu->GetButton(MainMenu::kOptionsId));
        const size_t records = game.Records().size();
        const ::testing::AssertionResult pressed = gametest::ClickButton(
            game, [&]() -> Quill::Widget* { return menu->GetButton(MainMenu::kOptionsId); });
        EXPECT_FALSE(pressed);
        EXPECT_NE(std::string(pressed.message()).find(c.reason), std::string::npos) << pressed.message();
        game.Ticks(30);
        EXPECT_EQ(game.Records().size(), records) << "the refused click changed the screens";
    }
}

} // namespace
