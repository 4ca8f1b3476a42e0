/*
 * Shows the loading screen while the level's pictures load on another thread. The constructor
 * registers the screen and counts the files, joining the widget manager starts the job, and
 * LoadingDone pops the screen on the main thread. Leaving the manager then hands the widget to the
 * application for deletion.
 */
#include "game/shell/LoadThread.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Rand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

namespace Quill {

namespace {
constexpr int kArrowCursor = 0;
} // namespace

LoadThread::LoadThread(GameManager* manager) : mGameManager(manager), mLayout(LoadingLayout::Read()) {
    TInstances* registry = TInstances::Get();
    // Must be set before AddedToManager restarts the loading thread, which picks its job by this
    // letter.
    registry->loadMode = 'L';
    registry->loadingScreen = this;

    // Without a count of backgrounds to choose from, the first one shows.
    if (mLayout.bgsNum <= 0)
        KMiscTools::log("Quill::LoadThread::LoadThread: WARNING : bgs_num is %d; background 1 is shown.",
                        mLayout.bgsNum);
    // Picture numbers start at 1, hence the added one; the result becomes part of the file name,
    // as in "bg1".
    mBackgroundNumber = mLayout.bgsNum > 0 ? Rand(mLayout.bgsNum) + 1 : 1;
    if (QuillAppBase* app = GetApp()) {
        ImageManager* images = app->GetImageManager();
        mBackground = images->GetSharedImage(L"data/loading/bg" + std::to_wstring(mBackgroundNumber));
        mLogo = images->GetSharedImage(L"data/loading/logo");
        mProgressBar = images->GetSharedImage(L"data/loading/scale");
        mProgressFront = images->GetSharedImage(L"data/loading/scale_forward");
    }
    Resize(ApplicationArea());
    TResources::Get()->CountLevelImages();
}

LoadThread::~LoadThread() {
    TInstances* registry = TInstances::Get();
    // Another loading screen may have registered since; its pointer must not be cleared by this
    // one's end.
    if (registry->loadingScreen == this)
        registry->loadingScreen = nullptr;
}

void LoadThread::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
    QuillAppBase* app = GetApp();
    if (!app)
        return;
    app->SetCursor(kArrowCursor);
    // The load mode is 'L': the restarted thread runs the level job.
    if (auto* game = dynamic_cast<GameApp*>(app))
        game->RestartLoadingThread();
}

void LoadThread::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    // Deletion goes through the application because this call still runs inside the widget being
    // removed.
    if (QuillAppBase* app = GetApp())
        app->SafeDeleteWidget(this);
}

void LoadThread::Job() {
    TResources::Get()->LoadLevelImages();
}

void LoadThread::LoadingDone() {
    mDone = true;
    GameTheater::Stage::Get()->Pop(kLoaded, 0);
}

void LoadThread::Update() {
    Widget::Update();
    mSpinAngle += 1.0f;
    ++mUpdateCount;
    // A minimum showing time; the hand-off pops the screen as soon as the
    // job ends, so in practice it closes at completion.
    if (TInstances::Get()->frameFactor * float(mLayout.manualLoadTime) <= float(mUpdateCount) && mDone)
        GameTheater::Stage::Get()->Pop(kLoaded, 0);
    MarkDirty();
}

void LoadThread::Draw(Graphics* g) {
    // The fill gives the screen a plain ground when there is no background picture.
    g->FillRect(0, 0, width, height);
    if (mBackground)
        g->DrawImage(mBackground.Get(), 0, 0);
    mLayout.DrawProgress(g, mProgressBar.Get());
}

} // namespace Quill
