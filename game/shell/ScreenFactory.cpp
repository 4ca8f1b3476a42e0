/*
 * Creates the screens with plain new and returns raw pointers, keeping none of them; DeleteLater
 * hands a finished screen to the application for deletion.
 */
#include "game/shell/ScreenFactory.h"

#include "framework/app/QuillAppBase.h"
#include "game/floor/TGameWidget.h"
#include "game/map/comics/Comics.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MainMenu.h"

namespace Quill::ScreenFactory {

Widget* MakeMainMenu(TMainMenu_Parent* parent) {
    return new GameScreens::MainMenu(parent);
}

Widget* MakeMap(bool campaignFinished) {
    auto* map = new Map();
    map->campaignFinished = campaignFinished;
    return map;
}

Widget* MakeComics(int number) {
    return new Comics(number);
}

Widget* MakeGame() {
    return new TGameWidget();
}

void DeleteLater(Widget* screen) {
    QuillAppBase* app = GetApp();
    // A null screen is ignored, and so is any screen when there is no application.
    if (screen && app)
        app->SafeDeleteWidget(screen);
}

} // namespace Quill::ScreenFactory
