/*
 * Draws the loading picture and progress bar, and leaves the screen by itself once loading is
 * reported done. LoadPictures fetches the images, Draw paints them in order from back to front,
 * and Update watches the flag set by LoadingDone. Leaving goes through ButtonDepress, the same
 * path a press of the link takes, which pops the stage.
 */
#include "game/shell/TitleScreen.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/BoundResources.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

namespace Quill {

namespace {
constexpr int kContinueId = 1;
constexpr int kNoCursor = 11;
} // namespace

TitleScreen::TitleScreen(GameApp* app) : mApp(app), mLayout(LoadingLayout::Read()) {}

TitleScreen::~TitleScreen() = default;

void TitleScreen::LoadPictures(int backgroundNumber) {
    mContinueLink = std::make_unique<HyperlinkWidget>(kContinueId, this);
    mContinueLink->SetFont(FONT_ARIAL_18);
    mContinueLink->label = L"CLICK TO CONTINUE";
    mContinueLink->color = Color(255, 255, 255);
    mContinueLink->overColor = Color(0, 255, 0);
    // Without an application the link exists but the image references stay empty.
    if (!mApp)
        return;
    ImageManager* images = mApp->GetImageManager();
    mProgressBar = images->GetSharedImage(L"data/loading/scale");
    // A second picture stands in when the first cannot be had.
    if (!mProgressBar)
        mProgressBar = images->GetSharedImage(L"data/loading/scale_another");
    mProgressFront = images->GetSharedImage(L"data/loading/scale_forward");
    mBackground = images->GetSharedImage(L"data/loading/bg" + std::to_wstring(backgroundNumber));
    mLogo = images->GetSharedImage(L"data/loading/logo");
}

void TitleScreen::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (mContinueLink)
        manager->RemoveWidget(mContinueLink.get());
}

void TitleScreen::Update() {
    Widget::Update();
    // Marked on each update so that the bar is redrawn as loading advances.
    MarkDirty();
    if (mLoadingDone && !mContinued) {
        // Set before the pop, so that updates arriving while the screen is still up do not pop the
        // stage again.
        mContinued = true;
        ButtonDepress(kContinueId);
    }
}

void TitleScreen::ButtonDepress(int id) {
    if (id == kContinueId)
        GameTheater::Stage::Get()->Pop(0, -1);
}

void TitleScreen::Draw(Graphics* g) {
    TInstances::Get()->titleDrawClock = KMiscTools::getMilliseconds();
    if (mApp)
        mApp->SetCursor(kNoCursor);
    // Black goes down first and shows wherever no background picture covers it.
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, 0, width, height);
    if (mBackground)
        g->DrawImage(mBackground.Get(), 0, 0);
    mLayout.DrawProgress(g, mProgressBar.Get());
}

} // namespace Quill
