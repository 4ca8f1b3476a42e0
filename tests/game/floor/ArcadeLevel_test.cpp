// Survival and relax levels as they open from their map: the start staff
// of the mode's goal file, the smiles a survival game starts with, and the
// relax session's order-table workers carried over to its next level.
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGameWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

using gametest::GameDriver;

namespace {

// The mode stays with the levels manager after the driver: the story again
// for the tests that follow.
struct ModeGuard {
    ~ModeGuard() { Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory); }
};

// Stage 1 of the mode, in play.
TGame* StartArcadeLevel(GameDriver& game, int mode) {
    return gametest::StartStoryLevel(game, 1, [mode] { Quill::Levels_Manager::Get()->SetMode(mode); });
}

int StaffAt(const Quill::Device_manager* manager) {
    return manager ? int(manager->staff.size()) : 0;
}

int KitchenStaff(const TGame& scene) {
    return StaffAt(scene.managerPos0) + StaffAt(scene.managerPos1) + StaffAt(scene.managerPos2);
}

} // namespace

TEST(ArcadeLevel, ASurvivalGameOpensWithItsStartStaffAndSmilesToSpare) {
    ModeGuard mode;
    GameDriver game;
    TGame* scene = StartArcadeLevel(game, Quill::Levels_Manager::kSurvival);
    ASSERT_NE(scene, nullptr);
    const TGame::StartStaff& start = scene->survivalStartStaff;
    const int wanted = start.stoves + start.foodUpgrades + start.singleMakers;
    ASSERT_GT(wanted, 0) << "the shipped survival file names its start staff";
    EXPECT_EQ(KitchenStaff(*scene), wanted);
    EXPECT_EQ(scene->staffCount, wanted);
    // The kitchen places are staffed in the order 0, 1, 2.
    const Quill::Device_manager* first = nullptr;
    for (const Quill::Device_manager* manager : {scene->managerPos0, scene->managerPos1, scene->managerPos2})
        if (!first && manager && !manager->staff.empty())
            first = manager;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->staff.front()->isHero) << "the first placed is the heroine";
    EXPECT_EQ(scene->survivalDifficulty, 0);

    // A customer who leaves unserved early on costs nothing yet; the game
    // is lost only once the smiles have run out.
    EXPECT_GT(scene->smiles, 0);
    scene->RemoveSmiles(0);
    EXPECT_NE(scene->resultState, 'l');
    EXPECT_FALSE(scene->stopped);

    // A game after won ones (no postings are kept for survival) starts with
    // the same staff.
    GamePlay::Profile::Get()->SetInt(L"S_Difficult_Level", 2);
    game.Stage().Pop(Quill::TGameWidget::kRestart, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Registry().game && game.Registry().game != scene; }, 2000));
    scene = game.Registry().game;
    EXPECT_EQ(scene->survivalDifficulty, 2);
    EXPECT_EQ(KitchenStaff(*scene), wanted);
    EXPECT_EQ(scene->staffCount, wanted);
}

TEST(ArcadeLevel, ARelaxLevelPutsBackTheOrderTableWorkersOfTheLastOne) {
    ModeGuard mode;
    GameDriver game;
    TGame* scene = StartArcadeLevel(game, Quill::Levels_Manager::kRelax);
    ASSERT_NE(scene, nullptr);
    // Nothing saved: the relax start staff, at the kinds of kitchen the
    // stage has.
    ASSERT_GT(scene->relaxStartStaff.stoves, 0);
    ASSERT_NE(scene->managerPos2, nullptr);
    EXPECT_EQ(StaffAt(scene->managerPos2), scene->relaxStartStaff.stoves);
    EXPECT_EQ(scene->staffCount, KitchenStaff(*scene));
    ASSERT_NE(scene->articles, nullptr);
    ASSERT_GE(scene->articles->GetTableCount(), 3);

    // A worker at the second order table when the level ends.
    Quill::TDevice* second = scene->articles->GetDevice(1);
    scene->staff->AddStaff(second, scene->articles->GetStaffList(1));
    scene->SaveRelaxSession();
    GamePlay::Profile& player = *GamePlay::Profile::Get();
    for (int n = 1; n <= scene->articles->GetTableCount(); ++n)
        EXPECT_EQ(player.GetInt(L"RArticle_Personnels_" + std::to_wstring(n), -1), n == 2 ? 1 : 0) << n;

    // The next relax level stands a worker there again, and only there.
    game.Stage().Pop(Quill::TGameWidget::kRestart, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Registry().game && game.Registry().game != scene; }, 2000));
    scene = game.Registry().game;
    ASSERT_NE(scene->articles, nullptr);
    const std::vector<Quill::Staff*>& counter = *scene->articles->GetStaffList(0);
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter.front()->device, scene->articles->GetDevice(1));
    EXPECT_EQ(KitchenStaff(*scene), 0) << "a saved posting replaces the start staff";
    EXPECT_EQ(scene->staffCount, 1);
}
