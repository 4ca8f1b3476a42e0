// The waste bin of a running level: what a click on it throws away, what
// a throw costs, and the bin's lid and compost-bin animation.
#include "game/devices/Recycler.h"
#include "game/floor/HandObject.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;

namespace {

// Counts every play since the driver was made, so the expected number adds up over a test: 1 after
// the first throw, 2 after the second.
int RecyclerPlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

// A point inside the bin's click area.
int BinX(const Quill::Recycler& bin) {
    return int(bin.x) + bin.frameDx + bin.frameWidth / 2;
}
int BinY(const Quill::Recycler& bin) {
    return int(bin.y) + bin.frameDy + bin.frameHeight / 2;
}

TEST(Recycler, ThrowingFoodAwayCostsTheFeePlaysTheSoundAndTheItemLeavesTheFloor) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::Recycler& bin = *scene->recycler;
    const int fee = scene->settings->mRecycleFee;
    ASSERT_GT(fee, 0);
    // The 7 left over shows that exactly the fee is taken; a cash of just the fee could not be
    // told apart from cash that is emptied.
    scene->money = fee + 7;

    const int dish = floortest::Hold(*scene, 'f', 0);
    // The lid reacts to hovering, so the pointer has to rest on the bin for a tick before the
    // click is made.
    game.MouseMove(BinX(bin), BinY(bin));
    game.Ticks(1);
    EXPECT_EQ(bin.frame, 1) << "the lid opens under a carried item";
    gametest::ClickLevelAt(game, BinX(bin), BinY(bin));
    game.Ticks(1);
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_EQ(scene->money, 7);
    EXPECT_EQ(RecyclerPlays(game, Quill::SFX_Recycle), 1);
    EXPECT_TRUE(bin.throwing);
    EXPECT_TRUE(scene->closingBox.happened) << "a wasteful level loses its clean-up verdict";
    game.Ticks(5);
    EXPECT_EQ(scene->FindHandObject(dish), nullptr) << "the thrown item is deleted";

    // A second throw with less cash than the fee: the cash stops at 0 and
    // the bin's animation starts over.
    scene->money = fee - 1;
    // This throw comes while the first one's animation is still marked as running. With cash at
    // fee - 1, a plain subtraction would give -1 instead of the expected 0.
    floortest::Hold(*scene, 'd', 0);
    gametest::ClickLevelAt(game, BinX(bin), BinY(bin));
    game.Ticks(1);
    EXPECT_EQ(scene->money, 0);
    EXPECT_EQ(RecyclerPlays(game, Quill::SFX_Recycle), 2);
    EXPECT_TRUE(bin.throwing);
    ASSERT_FALSE(bin.throwAnimator->running.empty());
    EXPECT_EQ(bin.throwAnimator->closingStarted, false);

    game.Ticks(600);
    EXPECT_FALSE(bin.throwing) << "the compost bin goes again";
    // The pointer has stayed on the bin through all 600 ticks, so the lid can only be checked
    // after moving it away.
    game.MouseMove(10, 590);
    game.Ticks(1);
    EXPECT_EQ(bin.frame, 0) << "the lid shuts once nothing hovers over it";
}

TEST(Recycler, AnEmptyHandOrTheCandiesPlateThrowsNothingAway) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::Recycler& bin = *scene->recycler;
    const int cash = scene->money = 100;
    for (const char kind : {'N', 'c'}) {
        // 'N' stands for the empty hand, id -1. The candies plate is really held, and its id must
        // still be in the hand after the click.
        const int held = kind == 'N' ? -1 : floortest::Hold(*scene, kind, 0);
        scene->heldItemId = held;
        gametest::ClickLevelAt(game, BinX(bin), BinY(bin));
        game.Ticks(1);
        EXPECT_EQ(scene->heldItemId, held) << kind;
        EXPECT_EQ(scene->money, cash) << kind;
        EXPECT_EQ(RecyclerPlays(game, Quill::SFX_Recycle), 0) << kind;
        EXPECT_FALSE(bin.throwing) << kind;
    }
}

} // namespace
