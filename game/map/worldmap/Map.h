#pragma once

#include "framework/widgets/Widget.h"

namespace Quill {

// The world map ("Map"), on which the player picks the level to play. A
// level chosen ends it with code 3, the stage's selected level holding that
// level (or none, -10, for the reached one). Until the map is drawn here it
// offers the reached level: a click or Return plays it, Escape goes back to
// the main menu.
class Map : public Widget {
public:
    static constexpr int kLevelChosen = 3;

    // Clears the levels manager's map-return flag and the selected level.
    Map();

    void AddedToManager(WidgetManager* manager) override;
    // Leaving the screen, it is deleted at the end of the pass.
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int keyCode) override;
    void MouseUp(int px, int py, int clickCount) override;

    // Set by the game manager once every story level is won.
    bool campaignFinished = false;

private:
    // Hands the reached level to the game manager and ends the map.
    void PlayReachedLevel();

    bool mLeaving = false;
};

} // namespace Quill
