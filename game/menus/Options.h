#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quill {

class DialogButton;
class HelpWidget;
class TKeyframeAnimator;
class TScreenDimmer;

// The settings screen ("Options"): music, sound and voice sliders, the
// full-screen, widescreen, mute and pointer boxes, OK and Credits. Volumes
// change at once and reach the player's profile when the screen goes. A
// display change closes it with 9 so that its opener builds it anew in the
// new mode; OK or Escape close it with 0.
class Options : public Widget,
                public SliderListener,
                public CheckboxListener,
                public ButtonListener,
                public GameTheater::StageListener {
public:
    enum ControlId {
        kOkId = 1,
        kMusicId = 2,
        kSoundId = 3,
        kFullScreenId = 4,
        kCustomCursorId = 5,
        kHardware3DId = 6,
        kMuteId = 7,
        // Sent by the sliders only: the mute box follows the volumes.
        kMuteFollowsId = 8,
        kVoiceId = 9,
        kCreditsId = 10,
        kWideScreenId = 11,
        // Closes the screen to be built again.
        kRebuildId = 12,
    };
    static constexpr int kClosedCode = 0, kRebuildCode = 9;

    Options();
    ~Options() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    using Widget::Resize;
    // Escape acts as OK.
    void KeyDown(int keyCode) override;
    using Widget::MouseDown;
    void MouseDown(int px, int py, int clickCount) override;

    void SliderVal(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;
    void ButtonDepress(int id) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonMouseEnter(int id) override;
    void StageFinished(std::wstring name, int code) override;

    // Read by the game tests.
    Slider* GetSlider(int id) const;
    Checkbox* GetBox(int id) const;
    DialogButton* GetButton(int id) const;

    struct sPoint {
        int32_t x = 0, y = 0;
    };
    struct sRect {
        int32_t x = 0, y = 0, wid = 0, hei = 0;
    };

private:
    void LoadLayout();
    void CreateControls();
    Checkbox* MakeBox(int id, QuillImage* offsetImage);
    DialogButton* MakeButton(int id, const wchar_t* labelId);
    void SetVolumeSliders(double music, double sound, double voice);
    void PlaceBoxes(int f, bool resting);
    int TicksWidth() const;
    int TicksHeight() const;

    DialogButton* mOkButton = nullptr;
    DialogButton* mCreditsButton = nullptr;
    Slider* mMusicSlider = nullptr;
    Slider* mSoundSlider = nullptr;
    Slider* mVoiceSlider = nullptr;
    // Never shown: its state is the hardware flag of every mode switch.
    std::unique_ptr<Checkbox> mHardware3DBox;
    Checkbox* mMuteBox = nullptr;
    Checkbox* mFullScreenBox = nullptr;
    Checkbox* mCustomCursorBox = nullptr;
    Checkbox* mWideScreenBox = nullptr;
    HelpWidget* mHelpScreen = nullptr;
    int32_t mWindowX = 0, mWindowY = 0;

    // Layout.
    sRect mMedium0, mMedium1;
    sPoint mTitle, mMusicText, mSoundText, mVoiceText, mFullScreenText, mWideScreenText, mMuteText, mCursorText;
    sRect mMusicRect, mSoundRect, mVoiceRect;
    sPoint mFullScreenPos, mWideScreenPos, mMutePos, mCursorPos, mHardwarePos;
    sRect mTickCel;
    sPoint mOkPos, mCreditsPos;

    std::unique_ptr<TKeyframeAnimator> mWindow;
    std::unique_ptr<TScreenDimmer> mDimmer;
    std::vector<ImageRef> mImages;
};

} // namespace Quill
