#pragma once

#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

namespace Quill {

class GameManager;

// The invisible screen under the main menu ("MainMenuParent"). Built, it
// restores the last player with that player's volumes and pointer; each
// time it is added to the screen it opens a new main menu. Play swaps the
// menu for a game manager; when the game manager ends, the stack adds this
// screen again and so a new menu opens. When the menu quits, it pops itself,
// which ends the boot sequence and the program.
class TMainMenu_Parent : public Widget, public GameTheater::StageListener {
public:
    // The settings' "Last_User", or the current player when none is kept.
    TMainMenu_Parent();
    ~TMainMenu_Parent() override;

    void AddedToManager(WidgetManager* manager) override;
    void Update() override {}
    void Draw(Graphics*) override {}
    void StageFinished(std::wstring name, int code) override;

    // 0: open the main menu; 1: start a play of the campaign.
    virtual void Show(int which);

    Widget* GetMainMenu() const { return mMainMenu; }
    GameManager* GetGameManager() const { return mGameManager; }

    // The current player's volumes and pointer choice, to the sound player
    // and the application.
    static void ApplyPlayerSettings();

private:
    void RestoreLastPlayer();

    Widget* mMainMenu = nullptr;         // owned
    GameManager* mGameManager = nullptr; // handed to the deferred deletion when it ends
};

} // namespace Quill
