#pragma once

#include "framework/widgets/Widget.h"

namespace Quill {

class GameApp;

// The screen shown while the start-up job loads what the menus need. It
// needs no click: the first update after the job has handed off pops it
// ("TitleScreen", code 0) behind a fade. For now it shows black.
class TitleScreen : public Widget {
public:
    explicit TitleScreen(GameApp* app);

    void Update() override;
    void Draw(Graphics* g) override;
    // The start-up job has handed off.
    void LoadingDone() { mLoadingDone = true; }
    bool IsLoadingDone() const { return mLoadingDone; }

private:
    void Continue();

    GameApp* mApp;
    bool mLoadingDone = false;
    bool mContinued = false;
};

} // namespace Quill
