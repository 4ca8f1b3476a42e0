#include "game/map/worldmap/Map.h"

#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenCard.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/Stage.h"

#include <string>

namespace Quill {

namespace {

constexpr int kKeyReturn = 7, kKeyEscape = 24;
// The map's calm marsh green.
const Color kMarsh(0x8F, 0xB8, 0x96);

} // namespace

Map::Map() {
    Levels_Manager::Get()->ResetMapVisitFlag();
    GameTheater::Stage::Get()->selectedLevel = Levels_Manager::kNoSelection;
    Resize(ApplicationArea());
}

void Map::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

void Map::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    ScreenFactory::DeleteLater(this);
}

void Map::Update() {
    Widget::Update();
    MarkDirty();
}

void Map::Draw(Graphics* g) {
    const std::wstring title = campaignFinished
                                   ? std::wstring(L"The campaign is won")
                                   : L"World map: level " + std::to_wstring(Levels_Manager::Get()->GetReachedLevel());
    DrawScreenCard(g, width, height, kMarsh, title, L"Click or Return: play    Escape: main menu");
}

void Map::KeyDown(int keyCode) {
    if (keyCode == kKeyReturn) {
        PlayReachedLevel();
    } else if (keyCode == kKeyEscape && !mLeaving) {
        mLeaving = true;
        GameTheater::Stage::Get()->PopUntil(L"MainMenu", 0, -1);
    } else {
        Widget::KeyDown(keyCode);
    }
}

void Map::MouseUp(int, int, int) {
    PlayReachedLevel();
}

void Map::PlayReachedLevel() {
    if (mLeaving || campaignFinished)
        return;
    mLeaving = true;
    // No rival yet to hand over with the level.
    if (GameManager* manager = GameTheater::Stage::Get()->GetGameManager()) {
        manager->levelCaption.clear();
        manager->levelNumber = 0;
    }
    GameTheater::Stage::Get()->Pop(kLevelChosen, 0);
}

} // namespace Quill
