// The upgrade catalogue: the price of an upgrade's next level, its level,
// effects and names, as the purchase buttons and the
// purchase window ask it of the scene.
#include "game/devices/Device_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/floor/FloorText.h"
#include "game/floor/Staff_manager.h"
#include "game/shell/Levels_Manager.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameDriver;

// Scans the scene's managers for one of the given type. The price test uses it to expect 0 for a
// kind of device the level doesn't have.
bool HasManager(const TGame& scene, int type) {
    for (Quill::Device_manager* manager : scene.deviceManager->GetManagers())
        if (manager->GetType() == type)
            return true;
    return false;
}

// Expected prices are read from the loaded settings instead of being written out as numbers, so
// changing a price in the data doesn't break the test.
TEST(UpgradePrice, EachKindReadsItsOwnPriceList) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    // Entries 0 and 1 are indexed directly below, so a shorter list has to stop the test here.
    ASSERT_GE(s.upgradeStaffCosts.size(), 2u);
    ASSERT_FALSE(s.mStageTablesCosts.empty());

    // Staff levels count from 1 and list entries from 0: level 1 pays entry 0 to reach the next
    // level, and level 2 pays entry 1.
    scene->staff->level = 1;
    EXPECT_EQ(scene->GetUpgradePrice('a', 0), s.upgradeStaffCosts[0]);
    scene->staff->level = 2;
    EXPECT_EQ(scene->GetUpgradePrice('a', 0), s.upgradeStaffCosts[1]);

    // Level 1 plays in stage 1; a slot without a device costs a new one.
    struct Case {
        char kind;
        int index, price;
    };
    // The conditional reads the cost list only when the manager exists; without one the expected
    // price is 0.
    const int maker = HasManager(*scene, Quill::Device_manager::kSingleFoodMakers) ? s.upgradeSingleMakerCosts[0] : 0;
    const int station = HasManager(*scene, Quill::Device_manager::kFoodUpgrades) ? s.upgradeFoodUpgCosts[0] : 0;
    // For kind 't' the index picks the list: 1 walls, 2 floor, 3 tables. Index 4 and the unknown
    // kind 'x' must both give 0.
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

namespace {

// Counts the places where part starts in text. The search resumes one character after each hit, so
// overlapping matches count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Levels, effects, names and effects lines the purchase window asks.
TEST(UpgradeCatalogue, LevelsEffectsAndNamesByKind) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;

    scene->staff->level = 1;
    EXPECT_EQ(scene->GetUpgradeLevel('a', 0), 1);
    EXPECT_EQ(scene->GetUpgradeLevel('t', 2), 1) << "the interior always reads level 1";
    EXPECT_EQ(scene->GetUpgradeLevel('x', 0), 0);
    // Level 1 asks speed entry 0 now and entry 1 after buying.
    EXPECT_EQ(scene->GetUpgradeEffect('a', 0, true), 100);
    // The effect is a percentage of the first speed with the fraction cut off: speeds 2.0 and 2.5
    // would give 125.
    EXPECT_EQ(scene->GetUpgradeEffect('a', 0, false), int(100.0 * s.mStaffSpeeds[1] / s.mStaffSpeeds[0]));
    // Level 0 would point one entry before the list, yet the current effect must still read 100,
    // as at level 1.
    scene->staff->level = 0;
    EXPECT_EQ(scene->GetUpgradeEffect('a', 0, true), 100);
    EXPECT_EQ(scene->GetUpgradeEffect('x', 0, true), 0);
    // The flag choosing between now and after buying makes no difference for the interior.
    EXPECT_EQ(scene->GetUpgradeEffect('t', 1, false), scene->GetUpgradeEffect('t', 1, true));

    struct NameCase {
        char kind;
        int index, number;
        bool full;
        const wchar_t* key;
    };
    // Indexes count from 0 but the text keys from 1, so stove index 1 with number 3 gives
    // STOVE_2_UPGRADE_3. The short keys drop the index and keep the number. The full interior key
    // uses only the index, hence no 4 in it, while the full staff key uses the number.
    const NameCase names[] = {
        {'s', 1, 3, true, L"IDS_UPGRADE_STOVE_2_UPGRADE_3"}, {'s', 1, 3, false, L"IDS_UPG_BW_STOVE_3"},
        {'f', 0, 2, true, L"IDS_UPGRADE_FOOD_1_UPGRADE_2"},  {'f', 0, 2, false, L"IDS_UPG_BW_FOOD_UPG_2"},
        {'t', 0, 4, true, L"IDS_INTERIER_1_UPGRADE"},        {'t', 0, 4, false, L"IDS_UPG_BW_INTERIER_4"},
        {'a', 0, 2, true, L"IDS_STAFF_2_UPGRADE"},           {'a', 0, 2, false, L"IDS_UPG_BW_STAFF_2"},
    };
    for (const NameCase& c : names) {
        const std::wstring expected = Quill::StringOf(c.key);
        // Two empty strings would compare equal and prove nothing, so the expected text must exist
        // first.
        ASSERT_FALSE(expected.empty()) << c.kind;
        EXPECT_EQ(scene->GetUpgradeName(c.kind, c.index, c.number, c.full), expected) << c.kind << c.full;
    }
    EXPECT_TRUE(scene->GetUpgradeName('x', 0, 1, true).empty());
    EXPECT_EQ(scene->GetUpgradeEffectsText('a'), Quill::StringOf(L"IDS_UPG_BW_STAFF_EFFECTS"));
    EXPECT_EQ(scene->GetUpgradeEffectsText('t'), Quill::StringOf(L"IDS_UPG_BW_INTERIER_EFFECTS"));
    EXPECT_TRUE(scene->GetUpgradeEffectsText('x').empty());
}

// Lists asked past their end answer "nothing" (price 0, effect -1) and the
// fault is logged once; a base speed of 0 never divides.
TEST(UpgradeCatalogue, EntriesOutsideAListReadAsNothingLoggedOnce) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& s = *game.Registry().settings;
    // One level too far: with three costs this is level 4, which asks for entry 3, just past the
    // end.
    scene->staff->level = int(s.upgradeStaffCosts.size()) + 1;
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(scene->GetUpgradePrice('a', 0), 0);
    // The effect after buying reads the entry numbered like the level, so a level equal to the
    // list's size is already outside it.
    scene->staff->level = int(s.mStaffSpeeds.size());
    EXPECT_EQ(scene->GetUpgradeEffect('a', 0, false), -1);
    // Five failed price reads and one failed speed read, from two different lists, leave a single
    // log line between them.
    EXPECT_EQ(Count(game.Log(), "upgrade list"), 1u);

    scene->staff->level = 1;
    // s refers to the live settings, so the speeds are copied before the zero goes in and put back
    // afterwards. The check between them is an EXPECT, which lets the restore run even when it
    // fails.
    const std::vector<double> speeds = s.mStaffSpeeds;
    s.mStaffSpeeds[0] = 0.0;
    EXPECT_EQ(scene->GetUpgradeEffect('a', 0, true), -1);
    s.mStaffSpeeds = speeds;
}

// Outside the story the interior prices are the first stage's; a bought
// interior part has nothing to apply when the purchase window closes.
TEST(UpgradeCatalogue, InteriorPricesOutsideTheStoryAndNoApplyForAnInteriorPurchase) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    Quill::Levels_Manager* levels = Quill::Levels_Manager::Get();
    // The mode belongs to the shared levels manager, not to the scene, so it is set back to story
    // before the test goes on.
    levels->SetMode(Quill::Levels_Manager::kSurvival);
    EXPECT_EQ(scene->GetUpgradePrice('t', 1), s.mStageWallCosts[0]);
    EXPECT_EQ(scene->GetUpgradePrice('t', 3), s.mStageTablesCosts[0]);
    levels->SetMode(Quill::Levels_Manager::kStory);

    const int staffLevel = scene->staff->level, money = scene->money;
    const bool wallsBought = scene->interior->wallsPart->bought;
    // A known sum, so that the check at the end shows that closing the window takes no money.
    scene->money = 100000;
    scene->upgradeKind = 't';
    scene->upgradeIndex = 1;
    scene->buyWindowOpen = scene->tableHighlight = true;
    // The handler is called directly with the window's name and result code; no window is opened,
    // which is why the flags above are set by hand.
    scene->OnChildStageEnd(L"Upgrade buy window", 16);
    EXPECT_FALSE(scene->buyWindowOpen);
    EXPECT_FALSE(scene->tableHighlight);
    EXPECT_EQ(scene->staff->level, staffLevel);
    EXPECT_EQ(scene->interior->wallsPart->bought, wallsBought);
    EXPECT_EQ(scene->money, 100000);
    scene->money = money;
}

// A treat counter bought in the purchase window goes up one level.
TEST(UpgradeCatalogue, ABoughtTreatCounterGoesUpALevel) {
    GameDriver game;
    gametest::NoCustomers(game);
    // The first level with a treat counter on the right, at level 1.
    constexpr size_t kRight = 3;
    TGame* scene = gametest::StartStoryLevel(game, -10, [&] {
        Quill::sLevel& level = game.Registry().settings->levels[0];
        level.managerCodesA[kRight] = 10000;
        level.managerCodesB[kRight] = 0;
        level.singleTypes = {0, 1, 2};
    });
    ASSERT_NE(scene, nullptr);
    // The cast gives null if the position holds another kind of manager, and the next check then
    // ends the test.
    auto* makers = dynamic_cast<Quill::SingleFoodMaker_Manager*>(scene->managerPos1);
    ASSERT_NE(makers, nullptr);
    ASSERT_FALSE(makers->purchaseButtons.empty());
    // The counter is looked up through the first purchase button, which names its device by
    // deviceIndex.
    const int index = makers->purchaseButtons.front()->deviceIndex;
    Quill::SingleFoodMaker* maker = makers->GetMaker(index);
    ASSERT_NE(maker, nullptr);
    // Copied before the purchase, because maker points at the live counter and shows the raised
    // level afterwards.
    const int level = maker->level;
    scene->upgradeKind = 'i';
    scene->upgradeIndex = 0;
    scene->buyWindowOpen = true;
    scene->OnChildStageEnd(L"Upgrade buy window", 16);
    EXPECT_FALSE(scene->buyWindowOpen);
    EXPECT_EQ(maker->level, level + 1);
}

} // namespace
