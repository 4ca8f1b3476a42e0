// The interior window of a stage's come levels: what it offers, how its
// tabs and designs appear, the previews on the room and the free purchase
// that closes it and lets play go on.
#include "framework/widgets/WidgetManager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using gametest::GameDriver;
using Quill::Inter_upg_Window;

namespace {

namespace Keys = GamePlay::ProfileKeys;

// The reached story level `level` with its intro closed (the interior
// window, on a come level, opens right after). Null when it did not come.
TGame* ReachLevel(GameDriver& game, int level) {
    constexpr int kKeyReturn = 7;
    if (!gametest::StartToMainMenu(game))
        return nullptr;
    game.Ticks(1);
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    for (int comics : game.Registry().settings->mComicsLevels)
        profile->SetInt(L"Comics_" + std::to_wstring(comics), 1);
    profile->SetInt(L"StatisticTutor", 1);
    profile->SetBool(L"PlayerAccoundUsed", true);
    profile->SetInt(Keys::kLevel, level);
    game.Key(kKeyReturn);
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 2000))
        return nullptr;
    game.Stage().selectedLevel = -10;
    game.Stage().Pop(3, 0);
    if (!game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000))
        return nullptr;
    TGame* scene = game.Registry().game;
    if (!scene || !game.RunUntil([&] { return game.Top() == L"Statistic"; }, 500))
        return nullptr;
    game.Frames(1);
    game.Key(kKeyReturn);
    return game.RunUntil([&] { return gametest::IntroClosed(game); }, 500) ? scene : nullptr;
}

Inter_upg_Window* OpenWindow(GameDriver& game) {
    auto* window =
        dynamic_cast<Inter_upg_Window*>(game.App()->GetWidgetManager()->GetDialog(Inter_upg_Window::kId));
    return window;
}

TEST(InteriorWindow, ComeLevelOpensTheWindowOverTheStoppedFloor) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = ReachLevel(game, 3);
    ASSERT_NE(scene, nullptr);
    game.Frames(60);
    Inter_upg_Window* window = OpenWindow(game);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(scene->stopped);
}

} // namespace
