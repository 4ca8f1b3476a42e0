// The boot sequence through the whole game: logos, title screen while the
// start-up job loads, the main menu's host, and the end.
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TransitionFade.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

// Fades now in the widget manager.
int FadeCount(GameDriver& game) {
    const auto& children = game.App()->GetWidgetManager()->children;
    return int(std::count_if(children.begin(), children.end(), [](Quill::Widget* w) {
        return dynamic_cast<Transitions::TransitionFade*>(w) != nullptr;
    }));
}

size_t LogLine(const std::string& log, const std::string& line, size_t from = 0) {
    return log.find(line, from);
}

TEST(Boot, LogosTitleAndMainMenuFollowOneAnotherToTheTick) {
    GameDriver game;
    ASSERT_TRUE(game.Start()) << game.Log();

    // The logo screen is up before the first update, exclusive, without a
    // fade, and hides the pointer.
    ASSERT_EQ(game.Stack(), std::vector<std::wstring>{L"DevPubLogo"});
    EXPECT_TRUE(game.Stage().GetActors().back().IsExclusive());
    const StageRecord* logoPush = game.Find(StageRecord::Push, L"DevPubLogo");
    ASSERT_NE(logoPush, nullptr);
    EXPECT_EQ(logoPush->code, 0);
    EXPECT_EQ(logoPush->tick, 0);
    EXPECT_EQ(game.App()->GetCursor(), 11);

    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 1000));

    // Two logos of 49 steps of 5 updates each.
    const StageRecord* logoEnd = game.Find(StageRecord::Finish, L"DevPubLogo");
    ASSERT_NE(logoEnd, nullptr);
    EXPECT_EQ(logoEnd->code, 0);
    EXPECT_EQ(logoEnd->tick, 490);
    const StageRecord* titlePush = game.Find(StageRecord::Push, L"TitleScreen");
    ASSERT_NE(titlePush, nullptr);
    EXPECT_EQ(titlePush->tick, 490);
    EXPECT_EQ(titlePush->code, 0);

    // The title leaves behind a fade at its first update after the hand-off;
    // it finishes when that fade has covered the screen (its 11th acting
    // step, the fade's 55th update).
    const StageRecord* handOff = game.Find(StageRecord::HandOff, L"");
    const StageRecord* titlePop = game.Find(StageRecord::Pop, L"TitleScreen");
    ASSERT_NE(handOff, nullptr);
    ASSERT_NE(titlePop, nullptr);
    EXPECT_GT(handOff->tick, titlePush->tick);
    EXPECT_EQ(titlePop->tick, handOff->tick);
    EXPECT_EQ(titlePop->code, 0);
    const StageRecord* titleEnd = game.Find(StageRecord::Finish, L"TitleScreen");
    ASSERT_NE(titleEnd, nullptr);
    EXPECT_EQ(titleEnd->code, 0);
    EXPECT_EQ(titleEnd->tick, titlePop->tick + 54);

    // The host is pushed behind a second fade and shows the menu at once.
    const StageRecord* parentPush = game.Find(StageRecord::Push, L"MainMenuParent");
    const StageRecord* parentStart = game.Find(StageRecord::Start, L"MainMenuParent");
    const StageRecord* menuStart = game.Find(StageRecord::Start, L"MainMenu");
    ASSERT_NE(parentPush, nullptr);
    ASSERT_NE(parentStart, nullptr);
    ASSERT_NE(menuStart, nullptr);
    EXPECT_EQ(parentPush->tick, titleEnd->tick);
    EXPECT_EQ(parentPush->code, -1);
    EXPECT_EQ(parentStart->tick, parentPush->tick + 54);
    EXPECT_EQ(menuStart->tick, parentStart->tick);
    EXPECT_EQ(game.Stack(), (std::vector<std::wstring>{L"MainMenuParent", L"MainMenu"}));

    // The start-up job ran in order.
    const std::string log = game.Log();
    const size_t music = LogLine(log, "Start MusicInit init");
    const size_t sounds = LogLine(log, "Start SoundsInit init", music);
    const size_t xml = LogLine(log, "Start Load_XML init", sounds);
    EXPECT_NE(music, std::string::npos);
    EXPECT_NE(sounds, std::string::npos);
    EXPECT_NE(xml, std::string::npos);
    EXPECT_NE(LogLine(log, "end res", xml), std::string::npos);

    // Quitting from the menu: the menu and its host end with 0 and the last
    // boot step shuts the game down.
    ASSERT_TRUE(gametest::QuitFromMainMenu(game));
    ASSERT_TRUE(game.RunUntilExit(100));
    const StageRecord* menuEnd = game.Find(StageRecord::Finish, L"MainMenu");
    const StageRecord* parentEnd = game.Find(StageRecord::Finish, L"MainMenuParent");
    ASSERT_NE(menuEnd, nullptr);
    ASSERT_NE(parentEnd, nullptr);
    EXPECT_EQ(menuEnd->code, 0);
    EXPECT_EQ(parentEnd->code, 0);
    EXPECT_EQ(game.App()->GetBootStep(), 4);
    EXPECT_EQ(game.ExitStatus(), 0);
    // The host's faded push was done long before: the exit pushes nothing.
    EXPECT_EQ(game.Find(StageRecord::Start, L""), nullptr);
    EXPECT_NE(game.Log().find("End log"), std::string::npos);
}

TEST(Boot, BetweenTitleAndMenuTheStageShowsBlackAndEachFadeRemovesOnlyItself) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"TitleScreen") != nullptr; }, 1000));
    const int popTick = game.Find(StageRecord::Pop, L"TitleScreen")->tick;
    EXPECT_EQ(FadeCount(game), 1);

    // The title has gone and its successor waits for the second fade: no
    // screen widget is left, and the stage fills itself with black.
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"TitleScreen") != nullptr; }, 100));
    game.Ticks(10);
    EXPECT_TRUE(game.Stage().children.empty());
    EXPECT_TRUE(game.Stack().empty());
    EXPECT_EQ(FadeCount(game), 2);
    const gametest::Screenshot black = game.TakeScreenshot();
    ASSERT_FALSE(black.pixels.empty());
    EXPECT_TRUE(std::all_of(black.pixels.begin(), black.pixels.end(), [](uint32_t p) { return p == 0; }));

    // 23 acting steps of 5 updates: each fade goes on its own 115th update.
    const int parentPushTick = game.Find(StageRecord::Push, L"MainMenuParent")->tick;
    game.Ticks(popTick + 113 - game.Tick());
    EXPECT_EQ(FadeCount(game), 2);
    game.Ticks(1);
    EXPECT_EQ(FadeCount(game), 1);
    game.Ticks(parentPushTick + 113 - game.Tick());
    EXPECT_EQ(FadeCount(game), 1);
    game.Ticks(1);
    EXPECT_EQ(FadeCount(game), 0);
    EXPECT_EQ(game.Top(), L"MainMenu");

    // The menu's first frame is its scene, not the black of the stage.
    game.Frames(1);
    const gametest::Screenshot menu = game.TakeScreenshot();
    const auto unlit = std::count(menu.pixels.begin(), menu.pixels.end(), 0u);
    EXPECT_LT(unlit, long(menu.pixels.size() / 10));
}

} // namespace
