#pragma once

// A player's steps on the world map for the game tests.

#include "game/map/tutorials/TMap_tutorial.h"
#include "support/game/GameDriver.h"
#include "support/game/MenuSteps.h"

namespace gametest {

// The map tutorial's window of that step once it is on top and its pop-in
// has settled (its Ok button shows); null when it does not come.
inline Quill::TMap_tutorial* WaitForMapTutorialStep(GameDriver& game, int step) {
    Quill::TMap_tutorial* shown = nullptr;
    game.RunUntil(
        [&] {
            shown = game.Top() == L"Tutorial" ? TopScreen<Quill::TMap_tutorial>(game) : nullptr;
            return shown && shown->mStep == step;
        },
        300);
    if (shown)
        game.Ticks(40);
    return shown;
}

} // namespace gametest
