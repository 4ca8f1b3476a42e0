// The coffee machine and the gramophone on a running level: their charge,
// the press, what they do while working, and how they look.
#include "game/customers/Bonus_coffee.h"
#include "game/customers/Bonus_music.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TPointMover.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;

namespace {

// Customers are turned off before the floor starts, so the level opens with nobody to serve. The
// result may be null; each test asserts on it before use.
TGame* BonusMachinesStartFloor(GameDriver& game) {
    gametest::NoCustomers(game);
    return floortest::StartFloor(game);
}

// The machine put on the floor as the bonus manager puts an owned one,
// with short times so a test sees its whole cycle.
template <class Machine> Machine* Place(TGame& scene, int action, int recovery) {
    // The scene's bonus list receives this raw pointer and nothing here deletes it. Times are set
    // after Init so that it cannot overwrite them, and the object list is refreshed once the
    // machine is in the bonus list.
    auto* machine = new Machine();
    machine->Init();
    machine->introduced = true; // met before: no introduction, no blink
    scene.bonuses->bonuses.push_back(machine);
    machine->actionTime = machine->progressLimit = action;
    machine->recoveryTime = recovery;
    scene.RefreshObjectList();
    return machine;
}

// Counts over the whole recorded list, so an expected 1 also rules out an earlier play of the same
// effect.
int Plays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

// Aims at the middle of the drawn frame, offsets included: x 100, frameDx 4 and frameWidth 80 give
// 144. The tick afterwards lets the level act on the click before the caller checks.
void Press(GameDriver& game, const Quill::TDevice& machine) {
    gametest::ClickLevelAt(game, int(machine.x) + machine.frameDx + machine.frameWidth / 2,
                           int(machine.y) + machine.frameDy + machine.frameHeight / 2);
    game.Ticks(1);
}

TEST(Bonus_coffee, ChargedItSpeedsTheKitchenForItsTimeAndThenChargesAgain) {
    GameDriver game;
    TGame* scene = BonusMachinesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* coffee = Place<Quill::Bonus_coffee>(*scene, 100, 50);
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    Quill::Stove& stove = *stoves->GetStove(0);
    const int plain = stove.progressLimit;
    const int boosted = scene->settings->mCoffeeTimes[0];
    // If both times were equal, the later checks could not tell a boosted stove from a plain one.
    ASSERT_NE(plain, boosted);

    // 40 ticks fall short of the recovery time of 50, so this press must be refused; the 20 after
    // it carry the charge past 50.
    game.Ticks(40);
    Press(game, *coffee);
    EXPECT_FALSE(coffee->active) << "not charged yet";
    game.MouseMove(410, 200);
    game.Ticks(20);
    EXPECT_GE(coffee->charge, 50);
    EXPECT_TRUE(coffee->charged);

    // Hovering lights it only with an empty hand.
    const int cx = int(coffee->x) + 40, cy = int(coffee->y) + 40;
    scene->heldItemId = scene->CreateHandObject('f', 0);
    game.MouseMove(cx, cy);
    game.Ticks(1);
    EXPECT_FALSE(coffee->highlighted);
    scene->heldItemId = -1;
    game.MouseMove(cx + 1, cy);
    game.Ticks(1);
    EXPECT_TRUE(coffee->highlighted);

    Press(game, *coffee);
    ASSERT_TRUE(coffee->active);
    EXPECT_TRUE(scene->bonuses->IsBonusActive(Quill::TBonuses_manager::kCoffee));
    EXPECT_EQ(Plays(game, Quill::SFX_Bonus_coffee), 1);
    EXPECT_EQ(stove.progressLimit, boosted) << "the kitchen works at its coffee times";
    game.MouseMove(cx + 2, cy);
    game.Ticks(1);
    EXPECT_FALSE(coffee->highlighted) << "no light while it works";

    // Outlasts the action time of 100 by about ten ticks, well under the 50 needed to recharge, so
    // the machine is idle but still uncharged.
    game.Ticks(110);
    EXPECT_FALSE(coffee->active);
    EXPECT_EQ(stove.progressLimit, plain);
    EXPECT_FALSE(coffee->charged) << "a full recovery time again";
    Press(game, *coffee);
    EXPECT_FALSE(coffee->active);
}

TEST(Bonus_music, PlayingItLaunchesNotesThatDriftToTheLeftEdge) {
    GameDriver game;
    TGame* scene = BonusMachinesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* music = Place<Quill::Bonus_music>(*scene, 600, 10);
    game.Ticks(20);
    Press(game, *music);
    ASSERT_TRUE(music->active);
    EXPECT_EQ(Plays(game, Quill::SFX_Bonus_music), 1);
    ASSERT_EQ(music->notes.size(), 1u) << "a note at the press";
    EXPECT_EQ(music->notes.front()->targetX, 0.0f);
    EXPECT_LE(music->notes.front()->targetY, 150.0f);
    // The next note comes 100 to 250 ticks later.
    int launched = 0;
    // Stops at the first launch, seen as a longer list or a countdown at zero. With no launch,
    // launched stays 0 and fails the lower bound. The bounds 99 and 251 allow one tick either side
    // of 100 to 250.
    for (int tick = 1; tick <= 251 && !launched; ++tick) {
        const size_t before = music->notes.size();
        game.Ticks(1);
        if (music->notes.size() > before || music->noteTicks == 0)
            launched = tick;
    }
    EXPECT_GE(launched, 99);
    EXPECT_LE(launched, 251);

    // Passes the action time of 600, ending the music; the longer wait then lets the notes still
    // in flight arrive.
    game.Ticks(700);
    EXPECT_FALSE(music->active);
    game.Ticks(1500);
    EXPECT_TRUE(music->notes.empty()) << "every note vanishes on arrival";
}

TEST(BonusMachines, TheMachinesStandWithTheirBars) {
    GameDriver game;
    TGame* scene = BonusMachinesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    // Unequal recovery times give the picture two different bars: after 100 ticks, roughly a
    // quarter of 400 and half of 200, neither charged.
    auto* coffee = Place<Quill::Bonus_coffee>(*scene, 100, 400);
    auto* music = Place<Quill::Bonus_music>(*scene, 100, 200);
    game.Ticks(100);
    EXPECT_FALSE(coffee->charged);
    EXPECT_FALSE(music->charged);
    EXPECT_TRUE(game.MatchesGolden("bonus_machines"));
}

} // namespace
