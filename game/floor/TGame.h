#pragma once

#include <cstdint>

namespace Quill {
class TGameWidget;
}

// The running level's scene. For now it holds the level's results, which
// the game manager moves between the scene and the player's profile; the
// floor, its managers and their play come with the scene's own work. It is
// the registry's current game from its construction until its widget goes.
class TGame {
public:
    explicit TGame(Quill::TGameWidget* host);
    virtual ~TGame() = default;
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // Mode 0 hides the system pointer (the game draws its own), 1 shows the
    // arrow; the scene, when there is one, notes that the pointer was set.
    static void SetCursorMode(TGame* scene, int mode);
    // The survival difficulty starts again from 0; the player is saved.
    void ResetSurvivalDifficulty();
    // The survival and relax records of the player's profile (best and
    // reached cash, difficulty); the caller saves. The staff and bonus
    // entries of the relax record come with those managers.
    void SaveSurvivalSession();
    void SaveRelaxSession();

    Quill::TGameWidget* widget;
    // The level's score, stored as "ServedBran".
    int32_t score = 0;
    // The cash taken during the level.
    int32_t money = 0;
    // The player's money over the campaign ("Money" of the profile's level
    // values); a won level adds its cash to it.
    int32_t totalMoney = 0;
    // Survival and relax: the cash taken over the whole session.
    int32_t reachedMoney = 0;
    // Ticks of 10 ms.
    int32_t levelTime = 0;
    int32_t smiles = 0;
    // The campaign's brand total ("Brand").
    int32_t brand = 0;
    int32_t survivalDifficulty = 0;
    // 'i' starting, 'c' completed, 'l' lost, 'p' stopped by a dialog; once
    // the level ends, the letter of its result ('G', 'S', 'N', 'U').
    char resultState = 'i';
    bool cursorSet = false;
};
