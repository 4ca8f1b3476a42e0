#include "game/shell/TMainMenu_Parent.h"

#include "game/menus/MainMenu.h"

namespace Quill {

TMainMenu_Parent::~TMainMenu_Parent() {
    delete mMainMenu;
}

// Being added again (after the screens above it ended) opens a fresh menu.
void TMainMenu_Parent::AddedToManager(WidgetManager*) {
    Show(0);
}

void TMainMenu_Parent::Show(int which) {
    if (which != 0)
        return;
    // A menu left from before has finished and left the stack.
    delete mMainMenu;
    mMainMenu = new GameScreens::MainMenu(this);
    GameTheater::Stage::Get()->Push(L"MainMenu", mMainMenu, this, true, 0);
}

void TMainMenu_Parent::StageFinished(std::wstring name, int code) {
    if (name == L"MainMenu" && code == GameScreens::MainMenu::kQuit)
        GameTheater::Stage::Get()->Pop(0, 0);
}

} // namespace Quill
