#pragma once

#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

namespace GameScreens {
class MainMenu;
}

namespace Quill {

// The invisible screen under the main menu ("MainMenuParent"). Each time
// it is added to the screen it opens a new main menu; when the menu quits,
// it pops itself, which ends the boot sequence and the program.
class TMainMenu_Parent : public Widget, public GameTheater::StageListener {
public:
    TMainMenu_Parent() = default;
    ~TMainMenu_Parent() override;

    void AddedToManager(WidgetManager* manager) override;
    void Update() override {}
    void Draw(Graphics*) override {}
    void StageFinished(std::wstring name, int code) override;

    // 0: open the main menu.
    virtual void Show(int which);

    GameScreens::MainMenu* GetMainMenu() const { return mMainMenu; }

private:
    GameScreens::MainMenu* mMainMenu = nullptr; // owned
};

} // namespace Quill
