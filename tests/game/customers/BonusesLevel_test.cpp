// Bonuses owned in the profile when a level starts, played with the
// pointer on the real floor: the coffee machine and the gramophone with
// real customers, and a story level with every bonus, each device used
// once, up to the closing box.
#include "framework/sound/SoundManager.h"
#include "game/customers/Bonus_button.h"
#include "game/customers/Bonus_candies.h"
#include "game/customers/Bonus_coffee.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Bonus_music.h"
#include "game/customers/Bonus_sauce.h"
#include "game/customers/Box.h"
#include "game/customers/Client.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using gametest::CentreX;
using gametest::CentreY;
using gametest::ClickAt;
using gametest::ClickOn;
using gametest::GameDriver;
using gametest::PickUp;
using gametest::PlayedSound;
using Quill::Client;
using Quill::TBonuses_manager;

namespace {

namespace Keys = GamePlay::ProfileKeys;

// The player's keys of an owned bonus and of a bonus introduced.
std::wstring OwnedKey(int keyNumber) {
    return Keys::TwoDigitKey(Keys::kBonusPrefix, keyNumber);
}
std::wstring MetKey(int id) {
    return Keys::NumberedKey(Keys::kBonusTutorialPrefix, id);
}
int Met(int id) {
    return GamePlay::Profile::Get()->GetInt(MetKey(id), 0);
}

// Customers that stay however long the script takes.
void KeepPatient(TGame& scene) {
    for (Client* client : scene.clients->clients)
        if (client)
            client->patience = 10000000;
}

// Runs until done() holds, keeping the customers patient meanwhile.
bool RunPatiently(GameDriver& game, TGame& scene, const std::function<bool()>& done, int maxTicks) {
    return game.RunUntil(
        [&] {
            KeepPatient(scene);
            return done();
        },
        maxTicks);
}

// Customers standing at their order, not walking: the ones music moves.
std::vector<Client*> StandingAtOrder(TGame& scene) {
    std::vector<Client*> standing;
    for (Client* client : scene.clients->clients)
        if (client && client->atOrder && !client->walking && client->state == Client::kAtOrder)
            standing.push_back(client);
    return standing;
}

int SamplePlays(const GameDriver& game, int sample, size_t from = 0) {
    int count = 0;
    for (size_t i = from; i < game.Sounds().size(); ++i)
        count += game.Sounds()[i].id == -1 && game.Sounds()[i].slot == sample ? 1 : 0;
    return count;
}
int FirstPlayTick(const GameDriver& game, int sample) {
    for (const PlayedSound& s : game.Sounds())
        if (s.id == -1 && s.slot == sample)
            return s.tick;
    return -1;
}
int EffectPlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const PlayedSound& s) { return s.id == effect; }));
}

// The first stove starts its first dish, clicked on its icon; the stove's
// plate gets it later.
Quill::Stove* StartCooking(GameDriver& game, TGame& scene) {
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene.managerPos2);
    Quill::Stove* stove = stoves ? stoves->GetStove(0) : nullptr;
    return stove && gametest::ClickStoveIcon(game, *stove) ? stove : nullptr;
}

TEST(BonusesLevel, TheOwnedCoffeeMachineAndGramophoneSpeedTheKitchenAndMakeTheQueueDance) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, -10, {}, false,
                                             {{OwnedKey(6), 1},
                                              {OwnedKey(9), 1},
                                              {MetKey(TBonuses_manager::kCoffee), 1},
                                              {MetKey(TBonuses_manager::kMusic), 1}});
    ASSERT_NE(scene, nullptr);
    auto* coffee = dynamic_cast<Quill::Bonus_coffee*>(scene->bonuses->Find(TBonuses_manager::kCoffee));
    auto* music = dynamic_cast<Quill::Bonus_music*>(scene->bonuses->Find(TBonuses_manager::kMusic));
    ASSERT_NE(coffee, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(scene->FindObjectAt(CentreX(*coffee), CentreY(*coffee)), coffee) << "on the floor, under the pointer";
    EXPECT_EQ(scene->FindObjectAt(CentreX(*music), CentreY(*music)), music);
    EXPECT_FALSE(scene->bonuses->blinking) << "both met before: no introduction";

    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    const Quill::Stove& stove = *stoves->GetStove(0);
    const int plain = stove.progressLimit;
    const int boosted = game.Registry().settings->mCoffeeTimes[0];
    ASSERT_NE(plain, boosted);

    // Both charge while the customers come in and wait at their orders.
    game.MouseMove(10, 590);
    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return coffee->charged && music->charged && !StandingAtOrder(*scene).empty(); }, 6000));
    game.Ticks(1);

    ClickOn(game, *coffee);
    ASSERT_TRUE(coffee->active);
    EXPECT_EQ(EffectPlays(game, Quill::SFX_Bonus_coffee), 1);
    EXPECT_EQ(stove.progressLimit, boosted) << "the kitchen works at its coffee times";

    const std::vector<Client*> waiting = StandingAtOrder(*scene);
    ASSERT_FALSE(waiting.empty());
    ClickOn(game, *music);
    ASSERT_TRUE(music->active);
    EXPECT_EQ(EffectPlays(game, Quill::SFX_Bonus_music), 1);
    for (const Client* client : waiting)
        EXPECT_EQ(client->state, Client::kDancing) << "customer " << client->id;

    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return !coffee->active; }, coffee->actionTime + 10));
    EXPECT_EQ(stove.progressLimit, plain) << "back to the plain times";
    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return !music->active; }, music->actionTime + 10));
    for (const Client* client : waiting)
        if (scene->clients->GetClientById(client->id) == client) {
            EXPECT_EQ(client->state, Client::kAtOrder) << "customer " << client->id;
        }
}

// Every bonus key set before the level: the devices stand in their places,
// the first one is introduced with its blink, each is used once with the
// pointer, and the level closes with the box's countdown.
TEST(BonusesLevel, EveryBonusOwnedIsUsedOnceAndTheLevelClosesWithTheBox) {
    GameDriver game;
    gametest::PlayerValues player{{L"boxTutorial", 1}}; // the closing box's own tutorial seen before
    for (int key = 1; key <= 19; ++key)
        player[OwnedKey(key)] = 1;
    // None of them introduced yet.
    for (int id = 0; id < 20; ++id)
        player[MetKey(id)] = 0;
    TGame* scene = gametest::StartStoryLevel(
        game, -10,
        [&] {
            // The heroine alone in the kitchen, as the dishes' trip shows it.
            game.Registry().settings->levels[0].startPersonnel = "01";
        },
        false, player);
    ASSERT_NE(scene, nullptr);
    TBonuses_manager& bonuses = *scene->bonuses;
    auto* coffee = dynamic_cast<Quill::Bonus_coffee*>(bonuses.Find(TBonuses_manager::kCoffee));
    auto* music = dynamic_cast<Quill::Bonus_music*>(bonuses.Find(TBonuses_manager::kMusic));
    auto* button = dynamic_cast<Quill::Bonus_button*>(bonuses.Find(TBonuses_manager::kButton));
    auto* candies = bonuses.GetCandies();
    auto* sauce = dynamic_cast<Quill::Bonus_sauce*>(bonuses.GetSauce());
    auto* microwave = dynamic_cast<Quill::Bonus_microwave*>(bonuses.GetMicrowave());
    ASSERT_TRUE(coffee && music && button && candies && sauce && microwave);
    ASSERT_NE(scene->centerTable, nullptr);
    ASSERT_NE(scene->recycler, nullptr);

    // In their places: each takes the pointer at its centre, and the
    // counter row runs sauce (on its own piece, left of the centre table),
    // centre table, microwave, coffee from left to right.
    for (const Quill::TDevice* device : std::vector<const Quill::TDevice*>{
             coffee, music, button, candies, sauce, microwave, scene->centerTable, scene->recycler})
        EXPECT_EQ(scene->FindObjectAt(CentreX(*device), CentreY(*device)), device) << "device " << device->deviceIndex;
    const std::vector<const Quill::TDevice*> row{sauce, scene->centerTable, microwave, coffee};
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LT(CentreX(*row[i - 1]), CentreX(*row[i])) << "counter piece " << i;

    // The first bonus is introduced, recorded at once; the others wait.
    EXPECT_EQ(bonuses.introducedId, TBonuses_manager::kCoffee);
    EXPECT_TRUE(coffee->introduced);
    EXPECT_EQ(Met(TBonuses_manager::kCoffee), 1);
    for (int later : {TBonuses_manager::kMusic, TBonuses_manager::kButton, TBonuses_manager::kCandies,
                      TBonuses_manager::kSauce, TBonuses_manager::kMicrowave})
        EXPECT_EQ(Met(later), 0) << "bonus " << later;
    if (bonuses.blinking) {
        int lowest = bonuses.blinkAlpha;
        game.RunUntil(
            [&] {
                lowest = std::min(lowest, bonuses.blinkAlpha);
                return !bonuses.blinking;
            },
            5 * 148 + 10);
        EXPECT_EQ(lowest, 0) << "it fades out fully";
    }
    EXPECT_FALSE(bonuses.blinking) << "five blinks and it stops";

    // The first bonus's window stands over the level; a click inside it
    // closes it.
    ASSERT_TRUE(game.RunUntil([&] { return scene->tutorialWindow && game.Top() == L"Tutorial"; }, 600));
    gametest::ClickLevelAt(game, scene->tutorialWindow->mStartX + 150, scene->tutorialWindow->mStartY + 60);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 400));

    // The charged machines, pressed once each; the super button's first
    // charge is the longest.
    game.MouseMove(10, 590);
    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return coffee->charged && music->charged && button->full; }, 7000));
    game.Ticks(1);
    ClickOn(game, *coffee);
    EXPECT_TRUE(coffee->active);
    ClickOn(game, *music);
    EXPECT_TRUE(music->active);

    // The super button finishes the dish the stove has just started.
    Quill::Stove* stove = StartCooking(game, *scene);
    ASSERT_NE(stove, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return stove->busy; }, 300));
    ASSERT_TRUE(stove->plateItems.empty());
    ClickOn(game, *button);
    EXPECT_TRUE(button->active);
    ASSERT_TRUE(game.RunUntil([&] { return !stove->plateItems.empty(); }, 20)) << "done at once";
    const int dish = stove->plateItems.front();

    // Sauced at the sauce station, heated in the microwave into a new hot
    // dish once it has gone cold, set on the centre table.
    ASSERT_NO_FATAL_FAILURE(PickUp(game, *scene, dish));
    ClickOn(game, *sauce);
    ASSERT_TRUE(game.RunUntil([&] { return sauce->heldItem == dish; }, 300));
    EXPECT_TRUE(scene->FindHandObject(dish)->sauced);
    // Only a cold dish goes into the microwave: it cools on the station.
    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return !scene->FindHandObject(dish)->hot; }, 30000));
    ASSERT_NO_FATAL_FAILURE(PickUp(game, *scene, dish));
    ClickOn(game, *microwave);
    ASSERT_TRUE(microwave->busy);
    EXPECT_EQ(scene->FindHandObject(dish), nullptr) << "the dish put in is used up";
    ASSERT_TRUE(game.RunUntil([&] { return !microwave->busy; }, Quill::Bonus_microwave::kHeatTicks + 5));
    const int hot = microwave->heldItem;
    ASSERT_NE(scene->FindHandObject(hot), nullptr);
    EXPECT_TRUE(scene->FindHandObject(hot)->hot);
    EXPECT_TRUE(scene->FindHandObject(hot)->sauced);
    // The heated dish takes its place at the door on the frame after.
    game.Ticks(2);
    ASSERT_NO_FATAL_FAILURE(PickUp(game, *scene, hot));
    ClickOn(game, *scene->centerTable);
    ASSERT_TRUE(game.RunUntil([&] { return scene->centerTable->heldItem == hot; }, 300));

    // A candy for the waiting customer, the plate taken home again.
    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return !StandingAtOrder(*scene).empty(); }, 3000));
    Client* customer = StandingAtOrder(*scene).front();
    ASSERT_TRUE(RunPatiently(
        game, *scene, [&] { return customer->IsWaiting() && customer->waitingLevel > 100; }, 2000));
    ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty(); }, 3000));
    ClickOn(game, *candies);
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'c');
    const int waited = customer->waitingLevel;
    const Quill::Rect body = customer->BodyRect();
    ClickAt(game, body.x + body.width / 2, body.y + body.height / 2);
    EXPECT_EQ(candies->charges, Quill::Bonus_candies::kCapacity - 1);
    EXPECT_LT(customer->waitingLevel, waited);
    EXPECT_EQ(EffectPlays(game, Quill::SFX_Bonus_candies), 1);
    ClickOn(game, *candies);
    ASSERT_TRUE(game.RunUntil([&] { return candies->plateHome; }, 500));

    // The dish on the centre table thrown into the recycler.
    ASSERT_NO_FATAL_FAILURE(PickUp(game, *scene, hot));
    ClickOn(game, *scene->recycler);
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_EQ(EffectPlays(game, Quill::SFX_Recycle), 1);
    ASSERT_TRUE(game.RunUntil([&] { return scene->FindHandObject(hot) == nullptr; }, 300));

    // Closing time with a dish still on the stove's plate, once the
    // customers have gone: the box comes (its start sound), counts down
    // with its loop, which stops when the count runs out, and closes.
    Quill::Stove* second = StartCooking(game, *scene);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !second->plateItems.empty(); }, 3000));
    for (size_t i = 0; i < scene->tasks->Count(); ++i)
        *scene->tasks->currents[i] = scene->tasks->Target(i);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (Client* client : scene->clients->clients)
                if (client) {
                    client->patience = 5;
                    client->heartsLeft = 0;
                }
            return scene->clearingMode;
        },
        6000));
    ASSERT_NE(scene->box, nullptr);
    const std::vector<int32_t> ids = scene->box->soundIds;
    EXPECT_EQ(SamplePlays(game, ids[1]), 1) << "the clearing's start";
    Quill::SoundManager* sounds = game.App()->GetSoundManager();
    ASSERT_TRUE(game.RunUntil([&] { return sounds->IsLooping(ids[0]); }, 300)) << "the countdown's loop";
    const int looped = game.Tick();
    EXPECT_LT(FirstPlayTick(game, ids[1]), looped);

    ASSERT_TRUE(game.RunUntil([&] { return scene->closingBox.ended; }, 1200));
    game.Ticks(2);
    EXPECT_FALSE(sounds->IsLooping(ids[0])) << "the loop stops with the count";
    ASSERT_TRUE(game.RunUntil([&] { return SamplePlays(game, ids[2]) > 0; }, 1000)) << "the box closes";
    EXPECT_LT(looped, FirstPlayTick(game, ids[2]));
    EXPECT_EQ(SamplePlays(game, ids[2]), 1);
}

} // namespace
