#pragma once

// Playing the running level with the pointer as a player does: clicks on
// things by their centres, picking up an item, starting a stove's dish.

#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "support/game/ClickReach.h"
#include "support/game/GameDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace gametest {

inline int CentreX(const Quill::Object& o) {
    return int(o.x) + o.frameDx + o.frameWidth / 2;
}
inline int CentreY(const Quill::Object& o) {
    return int(o.y) + o.frameDy + o.frameHeight / 2;
}

// Clicks (x, y) with that button when the click reaches the level itself:
// its screen, or the tutorial window over it, which hands clicks on to the
// kitchen; one that another screen or a control would take fails the test
// instead and clicks nothing.
inline bool ClickLevelAt(GameDriver& game, int x, int y, int button = 1) {
    const std::wstring top = game.Top();
    if (top != L"Game" && top != L"Tutorial") {
        ADD_FAILURE() << "a click on the level, but \"" << std::string(top.begin(), top.end()) << "\" is on top";
        return false;
    }
    return ClickScreenAt(game, x, y, button);
}

// The pointer moves there, rests a tick, and clicks the level; the click is
// handled on the next tick.
inline void ClickAt(GameDriver& game, int x, int y) {
    game.MouseMove(x, y);
    game.Ticks(1);
    if (ClickLevelAt(game, x, y))
        game.Ticks(2);
}
inline void ClickOn(GameDriver& game, const Quill::Object& o) {
    ClickAt(game, CentreX(o), CentreY(o));
}

// Picks the item up with a click once the hand's last pick-up has settled
// (a new one waits for it). Use with ASSERT_NO_FATAL_FAILURE.
inline void PickUp(GameDriver& game, TGame& scene, int item) {
    ASSERT_TRUE(game.RunUntil([&] { return scene.carryTargetX.empty(); }, 3000));
    const Quill::HandObject* food = scene.FindHandObject(item);
    ASSERT_NE(food, nullptr);
    ClickOn(game, *food);
    ASSERT_EQ(scene.heldItemId, item);
}

// Clicks the stove's icon (its nth) to queue that dish; false when the
// stove has no such icon under the point clicked.
inline bool ClickStoveIcon(GameDriver& game, const Quill::Stove& stove, size_t icon = 0) {
    if (icon >= stove.icons.size())
        return false;
    const int ix = int(stove.x) + stove.icons[icon]->offsetX + 30, iy = int(stove.y) + stove.icons[icon]->offsetY + 30;
    if (!stove.IsOverIcon(ix, iy))
        return false;
    ClickAt(game, ix, iy);
    return true;
}

// Clicks the stove's button and waits for the dish on the stove's plate,
// ready to be taken: the dish's id, -1 when none came.
inline int CookAt(GameDriver& game, const Quill::Stove& stove) {
    if (!ClickStoveIcon(game, stove) || !game.RunUntil([&] { return !stove.plateItems.empty(); }, 3000))
        return -1;
    game.Ticks(30);
    return stove.plateItems.front();
}

} // namespace gametest
