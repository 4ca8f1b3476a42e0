// The price of an upgrade's next level, as the purchase buttons and the
// purchase window ask it of the scene.
#include "game/devices/Device_manager.h"
#include "game/floor/Staff_manager.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameDriver;

bool HasManager(const TGame& scene, int type) {
    for (Quill::Device_manager* manager : scene.deviceManager->GetManagers())
        if (manager->GetType() == type)
            return true;
    return false;
}

TEST(UpgradePrice, EachKindReadsItsOwnPriceList) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    ASSERT_GE(s.upgradeStaffCosts.size(), 2u);
    ASSERT_FALSE(s.mStageTablesCosts.empty());

    scene->staff->level = 1;
    EXPECT_EQ(scene->GetUpgradePrice('a', 0), s.upgradeStaffCosts[0]);
    scene->staff->level = 2;
    EXPECT_EQ(scene->GetUpgradePrice('a', 0), s.upgradeStaffCosts[1]);

    // Level 1 plays in stage 1; a slot without a device costs a new one.
    struct Case {
        char kind;
        int index, price;
    };
    const int maker = HasManager(*scene, Quill::Device_manager::kSingleFoodMakers) ? s.upgradeSingleMakerCosts[0] : 0;
    const int station = HasManager(*scene, Quill::Device_manager::kFoodUpgrades) ? s.upgradeFoodUpgCosts[0] : 0;
    const Case cases[] = {
        {'t', 1, s.mStageWallCosts[0]},
        {'t', 2, s.mStageFloorCosts[0]},
        {'t', 3, s.mStageTablesCosts[0]},
        {'t', 4, 0},
        {'i', 0, maker},
        {'f', 0, station},
        {'x', 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene->GetUpgradePrice(c.kind, c.index), c.price) << c.kind << c.index;
}

} // namespace
