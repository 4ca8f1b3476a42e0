// The customer tables: their set-up from the settings, the tip a finished
// meal may leave, its blinking away, its collection and the coin that pays
// it, and a served customer's whole visit at a table.
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using gametest::GameDriver;
using Quill::Table;

namespace {

// A story level under way with no customers, no tutorial and no banner.
TGame* QuietFloor(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    if (scene) {
        scene->bannerRunning = false;
        scene->tutorialRunning = false;
    }
    return scene;
}

Table* TableAt(TGame& scene, int index) {
    return scene.tables->GetTable(index);
}

// A tip lying on the table, as a finished meal leaves it.
void LayTip(Table& table) {
    table.hasTip = true;
    table.tipWait = 0;
}

TEST(Tables, FourTablesWithTheirChairsZonesAndPlacesFromTheSettings) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    ASSERT_EQ(scene->tables->tables.size(), 4u);
    ASSERT_EQ(scene->tables->zones.size(), 4u);
    for (int t = 0; t < 4; ++t) {
        const Table& table = *TableAt(*scene, t);
        EXPECT_EQ(table.x, float(s.mTablePlaces[size_t(t)].x)) << t;
        EXPECT_TRUE(table.isFree);
        EXPECT_EQ(table.hasDecor, t == 1 || t == 3) << t;
        EXPECT_EQ(table.chairs[0].x, float(s.mChairPos1[size_t(t)].x)) << t;
        EXPECT_EQ(table.chairs[1].x, float(s.mChairPos2[size_t(t)].x)) << t;
        ASSERT_EQ(table.places.size(), 3u);
        EXPECT_EQ(table.places[1].x, int(table.x) + s.mTableDishPlaces[1].x);
        ASSERT_FALSE(table.pictures.empty());
        EXPECT_NE(table.pictures[0].Get(), nullptr) << "table picture of table " << t;
        EXPECT_NE(table.chairs[1].pictures[0].Get(), nullptr) << "chair picture of table " << t;
        EXPECT_EQ(scene->tables->zones[size_t(t)]->x, float(s.mTableZones[size_t(t)].x)) << t;
    }
    // The board gets each table's chairs before the table, then the zones.
    std::vector<Quill::Object*> list;
    scene->tables->CollectDevices(list);
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[0], &TableAt(*scene, 0)->chairs[0]);
    EXPECT_EQ(list[2], TableAt(*scene, 0));
    EXPECT_EQ(list[12], scene->tables->zones[0]);
}

// A tip is left when the draw reaches the percentage, never after a
// middle or bad eater, never during a tutorial.
TEST(Tables, ATipIsLeftFromThePercentageOnAndNeverAfterAnUnhappyEater) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& s = *game.Registry().settings;
    Table& table = *TableAt(*scene, 0);
    s.mTipPercent = 30;
    struct Draw {
        int r;
        bool noTip, tip;
    };
    for (const Draw d : {Draw{0, false, false}, Draw{29, false, false}, Draw{30, false, true}, Draw{99, false, true},
                         Draw{99, true, false}}) {
        table.noTip = d.noTip;
        EXPECT_EQ(table.TipDrawn(d.r), d.tip) << d.r << " " << d.noTip;
    }
    table.noTip = false;
    GamePlay::Profile::Get()->SetInt(GamePlay::ProfileKeys::kTipsTutorial, 1);
    s.mTipPercent = 100;
    table.TryLeaveTip();
    EXPECT_FALSE(table.hasTip);
    s.mTipPercent = 0;
    scene->tutorialRunning = true;
    table.TryLeaveTip();
    EXPECT_FALSE(table.hasTip) << "no tips in a tutorial";
    scene->tutorialRunning = false;
    table.TryLeaveTip();
    EXPECT_TRUE(table.hasTip);
}

// The first tip of a player tells about tips once; not over an ended level.
TEST(Tables, TheFirstTipOfAPlayerIsRecordedOnceAndNotOverAnEndedLevel) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    game.Registry().settings->mTipPercent = 0;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    using GamePlay::ProfileKeys::kTipsTutorial;
    profile->SetInt(kTipsTutorial, 0);
    const char saved = scene->resultState;
    scene->resultState = 'l';
    TableAt(*scene, 2)->TryLeaveTip();
    EXPECT_EQ(profile->GetInt(kTipsTutorial, 0), 0);
    scene->resultState = saved;
    TableAt(*scene, 2)->TryLeaveTip();
    EXPECT_EQ(profile->GetInt(kTipsTutorial, 0), 1);
    ASSERT_NE(scene->tutorialWindow, nullptr) << "the tips' window beside table 2";
    EXPECT_EQ(scene->tutorialWindow->mStep, 57);
}

// A tip waits delay x 5/3 ticks, then blinks; after twink_num blinks it is
// gone, unpaid, and the chairs are home again.
TEST(Tables, AnUncollectedTipBlinksAwayAndTheChairsGoHome) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Table& table = *TableAt(*scene, 1);
    table.tipWaitLimit = 30; // 50 ticks
    table.blinkStep = 128;   // up in two steps, down in two: four steps a blink
    table.blinkEvery = 1;
    table.blinkLimit = 2;
    table.chairs[0].x += 7.0f;
    LayTip(table);
    const int cash = scene->money;
    for (int tick = 1; tick < 50; ++tick)
        table.Update();
    EXPECT_FALSE(table.blinking);
    table.Update();
    EXPECT_TRUE(table.blinking);
    int ticks = 0;
    while (table.hasTip && ticks < 100) {
        table.Update();
        ++ticks;
    }
    EXPECT_FALSE(table.hasTip);
    EXPECT_EQ(ticks, 2 * 4 - 1) << "the first step came with the tick blinking began";
    EXPECT_FALSE(table.blinking);
    EXPECT_EQ(table.chairs[0].x, float(game.Registry().settings->mChairPos1[1].x));
    EXPECT_TRUE(table.HasNoFlyingCoins());
    EXPECT_EQ(scene->money, cash);
}

// A click with an empty hand on the table's zone collects the tip on the
// next tick: one coin flies and, landing, pays the tip with what the clown
// and the tables design add at that moment.
TEST(Tables, ACollectedTipPaysOneCoinWorthWhatHoldsWhenItLands) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    ASSERT_GT(s.mTipValue, 0);
    Table& table = *TableAt(*scene, 0);
    Quill::Tables_manager::sZones& zone = *scene->tables->zones[0];

    // Nothing happens with a full hand or without a tip.
    zone.OnMouseDown();
    EXPECT_FALSE(table.busy);
    LayTip(table);
    scene->heldItemId = 5;
    zone.OnMouseDown();
    EXPECT_FALSE(table.busy);
    scene->heldItemId = -1;

    struct Case {
        bool clown, upgraded;
        int value;
    };
    const Case cases[] = {
        {false, false, s.mTipValue},
        {true, false, s.mTipValue + s.mTipClownValue},
        {false, true, s.mTipValue + s.mTipTablesValue},
        {true, true, s.mTipValue + s.mTipClownValue + s.mTipTablesValue},
    };
    for (const Case& c : cases) {
        LayTip(table);
        zone.OnMouseDown();
        EXPECT_TRUE(table.busy);
        table.Update();
        EXPECT_FALSE(table.hasTip);
        ASSERT_FALSE(table.HasNoFlyingCoins());
        if (c.clown)
            scene->bonuses->Grant(Quill::TBonuses_manager::kClown, true);
        scene->tables->tablesUpgraded = c.upgraded;
        const int cash = scene->money;
        int frames = 0;
        while (!table.HasNoFlyingCoins() && frames < 2000) {
            table.UpdateF(1.0f);
            ++frames;
        }
        EXPECT_TRUE(table.HasNoFlyingCoins());
        EXPECT_EQ(scene->money - cash, c.value) << c.clown << c.upgraded;
        if (c.clown)
            scene->bonuses->Revoke(Quill::TBonuses_manager::kClown);
    }
    scene->tables->tablesUpgraded = false;
}

// Once every goal is met the scene has lying tips paid out.
TEST(Tables, CollectTipsCollectsEveryLyingTip) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    LayTip(*TableAt(*scene, 1));
    LayTip(*TableAt(*scene, 3));
    scene->tables->CollectTips();
    const std::vector<bool> busy = {TableAt(*scene, 0)->busy, TableAt(*scene, 1)->busy, TableAt(*scene, 2)->busy,
                                    TableAt(*scene, 3)->busy};
    EXPECT_EQ(busy, (std::vector<bool>{false, true, false, true}));
}

// The whole visit: a served customer walks to a table, sits and eats with
// its plate before it, leaves after 5/3 x its eating time, and the tip it
// leaves is clicked into the cash.
TEST(Tables, AServedCustomerEatsAtATableAndItsTipIsClickedIntoTheCash) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    game.Registry().settings->mTipPercent = 0;
    GamePlay::Profile::Get()->SetInt(GamePlay::ProfileKeys::kTipsTutorial, 1);

    scene->entranceBusy = false;
    Quill::Client* client = scene->clients->SpawnClient();
    client->GoToOrder(0);
    ASSERT_TRUE(game.RunUntil([&] { return client->atOrder && !client->walking; }, 3000));
    client->thinking = false;
    client->hasOrdered = true;
    client->mainDishes = {0};
    client->waitingLevel = 0;
    client->takeAway = false;
    client->eatTime = 60; // 100 ticks
    scene->articles->GetOrder(0)->mainDish = client->GetMainDish();
    client->ReceiveItem('f', 0, false);

    ASSERT_TRUE(game.RunUntil([&] { return client->seated; }, 3000));
    Table& table = *TableAt(*scene, client->tableIndex);
    EXPECT_FALSE(table.isFree);
    EXPECT_TRUE(table.isEating);
    EXPECT_EQ(table.chairSide, client->tableSide == 0 ? 1 : 3);
    EXPECT_NE(table.eaterPicture.Get(), nullptr);
    const int start = game.Tick();
    ASSERT_TRUE(game.RunUntil([&] { return !client->seated; }, 1000));
    EXPECT_NEAR(game.Tick() - start, 100, 3);
    EXPECT_TRUE(table.isFree);
    EXPECT_TRUE(table.hasTip);

    const int cash = scene->money;
    const Quill::Tables_manager::sZones& zone = *scene->tables->zones[size_t(client->tableIndex)];
    gametest::ClickLevelAt(game, int(zone.x) + zone.frameWidth / 2, int(zone.y) + zone.frameHeight / 2);
    ASSERT_TRUE(game.RunUntil([&] { return scene->money > cash; }, 1000));
    EXPECT_EQ(scene->money - cash, game.Registry().settings->mTipValue);
    EXPECT_FALSE(table.hasTip);
}

// The tables' looks: a customer of the first type eating on the second
// chair of table 1 with its plate, and a tip lying on table 3.
TEST(Tables, AnEaterAndATipOnTheTables) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    const Quill::sClientAnimLists& eating = s.mClientAnims[Quill::ClientAnim::eating_1];
    ASSERT_FALSE(eating.handImage.empty());
    Table& eater = *TableAt(*scene, 0);
    eater.eaterPicture = Quill::DevicePicture("data/client_1_a/" + eating.handImage[0]);
    ASSERT_NE(eater.eaterPicture.Get(), nullptr);
    eater.eaterPicture.Get()->SetRows(std::max(eating.handRows[0], 1));
    eater.eaterPicture.Get()->SetCols(std::max(eating.handCols[0], 1));
    eater.eaterDX = s.mClientTableHands3[0][0].x;
    eater.eaterDY = s.mClientTableHands3[0][0].y;
    eater.eatFrameDelay = 1000;
    eater.chairSide = 3;
    eater.isEating = true;
    eater.isFree = false;
    LayTip(*TableAt(*scene, 2));
    // The level's screen has faded in by then.
    game.Ticks(120);
    EXPECT_TRUE(game.MatchesGolden("tables_eater_tip"));
}

} // namespace
