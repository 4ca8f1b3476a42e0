#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/Widget.h"
#include "game/shell/LoadingLayout.h"
#include "game/shell/Stage.h"

#include <cstdint>

namespace Quill {

class GameManager;

// The screen shown before every level while the loading thread loads the
// level's picture folders: one of the loading backgrounds at random and the
// preloader's progress bar. Built, it counts the level's files; added to the
// screen, it runs the level job on the loading thread; the job's hand-off
// pops it ("LoadThread", code 13). It deletes itself once it has left the
// widget tree.
class LoadThread : public Widget, public GameTheater::StageListener {
public:
    static constexpr int kLoaded = 13;

    explicit LoadThread(GameManager* manager);
    ~LoadThread() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;

    // The level job; runs on the loading thread.
    void Job();
    // The job has handed off (main thread).
    void LoadingDone();

    GameManager* GetGameManager() const { return mGameManager; }
    const LoadingLayout& GetLayout() const { return mLayout; }
    int GetBackgroundNumber() const { return mBackgroundNumber; }
    bool IsDone() const { return mDone; }

private:
    GameManager* mGameManager;
    float mSpinAngle = 0.0f; // turns with every update; nothing draws it yet
    ImageRef mBackground, mLogo, mProgressBar, mProgressFront;
    LoadingLayout mLayout;
    int mBackgroundNumber = 1;
    int32_t mUpdateCount = 0;
    bool mDone = false;
};

} // namespace Quill
