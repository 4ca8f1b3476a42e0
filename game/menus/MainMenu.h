#pragma once

#include "framework/widgets/Widget.h"

namespace Quill {
class TMainMenu_Parent;
}

namespace GameScreens {

// The main menu. It ends itself as "MainMenu" with code 0 to quit the game
// or 1 to start playing the campaign; its host decides what follows. For
// now it shows the game's title and plays the menu's music; Return plays,
// Escape quits.
class MainMenu : public Quill::Widget {
public:
    static constexpr int kQuit = 0;
    static constexpr int kPlay = 1;

    explicit MainMenu(Quill::TMainMenu_Parent* parent);

    void AddedToManager(Quill::WidgetManager* manager) override;
    // Lets the account link apply the default player, and takes note of a
    // damaged profile the store found.
    void Update() override;
    void Draw(Quill::Graphics* g) override;
    void KeyDown(int keyCode) override;

private:
    Quill::TMainMenu_Parent* mParent;
};

} // namespace GameScreens
