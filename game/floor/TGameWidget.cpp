#include "game/floor/TGameWidget.h"

#include "framework/widgets/WidgetManager.h"
#include "game/floor/TGame.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenCard.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

#include <string>

namespace Quill {

namespace {

constexpr int kKeyReturn = 7, kKeyEscape = 24;
// The floor's warm wood.
const Color kFloor(0xB5, 0x71, 0x3D);

} // namespace

TGameWidget::TGameWidget() {
    Resize(ApplicationArea());
    mGame = new TGame(this);
}

TGameWidget::~TGameWidget() {
    TInstances* registry = TInstances::Get();
    if (registry->game == mGame)
        registry->game = nullptr;
    delete mGame;
}

void TGameWidget::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

void TGameWidget::Update() {
    Widget::Update();
    MarkDirty();
}

void TGameWidget::Draw(Graphics* g) {
    const int level = Levels_Manager::Get()->GetCurrentLevel();
    DrawScreenCard(g, width, height, kFloor, L"Level " + std::to_wstring(level),
                   L"Return: finish the level    Escape: back to the map");
}

void TGameWidget::KeyDown(int keyCode) {
    if (keyCode == kKeyReturn)
        GameTheater::Stage::Get()->Pop(kWon, 0);
    else if (keyCode == kKeyEscape)
        GameTheater::Stage::Get()->Pop(kBackToMap, 0);
    else
        Widget::KeyDown(keyCode);
}

} // namespace Quill
