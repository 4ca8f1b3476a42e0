#include "game/shell/TitleScreen.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"

namespace Quill {

namespace {
constexpr int kNoCursor = 11;
} // namespace

TitleScreen::TitleScreen(GameApp* app) : mApp(app) {}

void TitleScreen::Update() {
    Widget::Update();
    MarkDirty();
    if (mLoadingDone && !mContinued) {
        mContinued = true;
        Continue();
    }
}

void TitleScreen::Continue() {
    GameTheater::Stage::Get()->Pop(0, -1);
}

void TitleScreen::Draw(Graphics* g) {
    if (mApp)
        mApp->SetCursor(kNoCursor);
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, 0, width, height);
}

} // namespace Quill
