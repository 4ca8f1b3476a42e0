#pragma once

#include "framework/graphics/Rect.h"
#include "game/settings/SettingsRecords.h"

#include <string>
#include <vector>

namespace Quill {

// One step of the in-game tutorial, or a bonus window's single record
// (which has no window size).
struct sGameTutorialStep {
    int32_t x = 0, y = 0;
    int32_t arrow0X = 0, arrow0Y = 0; // relative to the window
    int32_t arrowX = 0, arrowY = 0;   // on the screen
    // 2 medium window, 3 small, anything else big.
    int32_t wind = 0;
    bool ok = false;
    // Pointer moves reach the level as drags while the step shows.
    bool mouseMove = false;

    // The record as the shared tutorial window places and points it.
    sTutorialStep AsWindowStep() const;
};

// The skip box under the scene's sliding window: the picture's place and
// the label's, relative to that window, and the click area from the picture.
struct sGameTutorialSkip {
    int32_t x = 0, y = 0;
    int32_t picX = 0, picY = 0, picWid = 0, picHei = 0;
    int32_t textX = 0, textY = 0;
};

// What the in-game tutorial window keeps of its layout file for one use.
struct sGameTutorialLayout {
    Rect textRect;
    sPoint okPos, arrowCentre;
    sGameTutorialSkip skip;
    std::vector<sGameTutorialStep> steps;
    sPoint animImage, cover;
};

// Reads the shared layout, then either the bonus window bonusId (when
// bonusWindow is set) or the steps of stepSection, such as
// "Game/Tutorial/Level_1" (none when empty). A missing or broken file
// leaves everything unset.
sGameTutorialLayout ReadGameTutorialLayout(const char* path, bool bonusWindow, int bonusId,
                                           const std::wstring& stepSection);

} // namespace Quill
