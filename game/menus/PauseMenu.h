#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"
#include "game/shell/TScreenDimmer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quill {

class ButtonWidget;
class DialogButton;
class HelpWidget;
class Options;
class TKeyframeAnimator;
class TPauseMenu_sure;
class TRelax_restart_sure;

// The menu over a paused level ("PauseMenu"): a dimmed screen, a panel
// that pops in with the title and five buttons. It ends the level's pause
// in one of three ways: resume (pop 10), restart (pop 11) or, once the
// player confirms, leave for the map (pop down to "GameManager" with 8).
// Options, help and the confirmations open above it.
class PauseMenu : public Widget, public ButtonListener, public GameTheater::StageListener {
public:
    enum ButtonId { kResumeId = 0, kOptionsId = 1, kHelpId = 2, kRestartId = 3, kExitId = 6 };
    static constexpr int kResumeCode = 10, kRestartCode = 11, kToMapCode = 8;

    PauseMenu();
    ~PauseMenu() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    using Widget::Resize;
    // Escape resumes.
    void KeyDown(int keyCode) override;

    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void StageFinished(std::wstring name, int code) override;

    ButtonWidget* GetButton(int id) const;
    char GetCloseAction() const { return mCloseAction; }

    struct sPoint {
        int32_t x = 0, y = 0;
    };
    struct sRect {
        int32_t x = 0, y = 0, wid = 0, hei = 0;
    };

private:
    void LoadLayout();
    void CreateButtons();
    DialogButton* MakeBigButton(int id, const wchar_t* labelId);
    ButtonWidget* MakePictureButton(int id, const wchar_t* name, std::vector<ImageRef>& images, const sRect& cel);
    void StartClosing();
    void OpenOptions();
    void PlaceIcon(ButtonWidget* button, const sPoint& pos, const sRect& cel, int offset);

    sRect mBigButtonRect;
    DialogButton* mResumeButton = nullptr;
    ButtonWidget* mHelpButton = nullptr;
    ButtonWidget* mOptionsButton = nullptr;
    ButtonWidget* mRestartButton = nullptr;
    DialogButton* mExitButton = nullptr;
    std::vector<ImageRef> mHelpImages, mOptionsImages, mRestartImages;
    Options* mOptionsScreen = nullptr;
    HelpWidget* mHelpScreen = nullptr;
    sPoint mPos, mTitlePos, mResumePos, mOptionsPos, mHelpPos, mRestartPos, mExitPos;
    sRect mOptionsPicRect, mHelpPicRect, mRestartPicRect;
    std::unique_ptr<TKeyframeAnimator> mAnimator;
    // 'R' resume, 'E' leave for the map, once the closing keys have run.
    char mCloseAction = 0;
    // The close has been asked of the stage. Leaving for the map fades
    // first and the menu stays up meanwhile, its finished keys reporting
    // every update: one request is enough, each more would start a fade of
    // its own that is never taken down and keeps the pointer from the
    // screens below.
    bool mCloseSent = false;
    int32_t mRestOffset = 0;
    TScreenDimmer mDimmer;
    TRelax_restart_sure* mRelaxSureDialog = nullptr;
    bool mRestartRequested = false;
    TPauseMenu_sure* mQuitSureDialog = nullptr;
};

} // namespace Quill
