#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/LoadingLayout.h"

#include <memory>

namespace Quill {

class GameApp;
class HyperlinkWidget;

// The screen shown while the start-up job loads what the menus need: a
// background and a progress bar that grows with the preloader's count. It
// needs no click: the first update after the job has handed off continues,
// as a press of its "CLICK TO CONTINUE" link would, which is never shown.
// Continuing pops it ("TitleScreen", code 0) behind a fade.
class TitleScreen : public Widget, public ButtonListener {
public:
    explicit TitleScreen(GameApp* app);
    ~TitleScreen() override;

    // The pictures, with the background the logo screen chose (1 to 8).
    void LoadPictures(int backgroundNumber);

    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int id) override;

    // The start-up job has handed off.
    void LoadingDone() { mLoadingDone = true; }
    bool IsLoadingDone() const { return mLoadingDone; }

    const LoadingLayout& GetLayout() const { return mLayout; }
    HyperlinkWidget* GetContinueLink() const { return mContinueLink.get(); }
    QuillImage* GetBackground() const { return mBackground.Get(); }
    QuillImage* GetProgressBar() const { return mProgressBar.Get(); }

private:
    GameApp* mApp;
    std::unique_ptr<HyperlinkWidget> mContinueLink;
    ImageRef mBackground, mLogo, mProgressBar, mProgressFront;
    LoadingLayout mLayout;
    bool mLoadingDone = false;
    bool mContinued = false;
};

} // namespace Quill
