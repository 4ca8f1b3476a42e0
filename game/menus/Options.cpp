/*
 * Runs the settings screen: it builds sliders, boxes and buttons from pictures and a layout read
 * beforehand, then turns their callbacks into volume and display changes. UpdateF steps the window
 * animation and derives the place and visibility of the controls from its channels, and Draw uses
 * the same channels for the texts. OK only starts the closing animation and the fade; Update pops
 * the screen once both have ended. The app holds the volumes while the screen is open, and the
 * destructor takes the final ones from the sliders to write the profile.
 */
#include "game/menus/Options.h"

#include "engine/window/KWindow.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/MenuCommon.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TScreenDimmer.h"
#include "game/shell/TSoundPlayer.h"

#include <cstdlib>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;
using menus::Channel;

constexpr int kOptionsKeyEscape = 24;
constexpr int kOptionsDimStep = 15, kOptionsDimMaximum = 100;
// The values index mImages, so their order must match the list of names the constructor loads.
enum OptionsPicture { kScroll = 0, kSlider, kTicks, kTicksNo, kTicksYes };

// SliderVal tests the result for null before each use.
TSoundPlayer* Sounds() {
    return TInstances::Get()->soundPlayer;
}

// Cut to whole percentages; a stored 29 % comes back as 0.29, which times
// 100 falls a hair short of 29, hence the epsilon.
int Percent(double value) {
    return int(value * 100.0 + 1e-9);
}

} // namespace

// The order matters: LoadLayout fills the tick cel and the button rectangle, and the pictures must
// be in mImages before CreateControls uses them. Resize comes later because it returns early while
// the controls are missing, and the animator takes its base position from the window position in
// the layout.
Options::Options() {
    LoadLayout();
    for (const wchar_t* name : {L"scroll", L"slider", L"ticks", L"ticks_no", L"ticks_yes"})
        mImages.push_back(menus::Picture(std::wstring(L"data/images/") + name));
    CreateControls();
    Resize(ApplicationArea());
    mWindow = std::make_unique<TKeyframeAnimator>();
    mWindow->image = menus::Picture(L"data/images/bg");
    mWindow->baseX = mWindowX;
    mWindow->baseY = mWindowY;
    mWindow->SetPreset1();
    mDimmer = std::make_unique<TScreenDimmer>(Color(0, 0, 0, 255), kOptionsDimStep, kOptionsDimMaximum);

    // When the screen opens with sound on, the current music and sound levels are kept as the ones
    // to return to after a mute. When it opens muted nothing is written, as zeros would replace
    // the levels that unmuting needs.
    if (!mMuteBox->checked) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        QuillAppBase* app = GetApp();
        profile->SetInt(Keys::kPrevMusicVolume, app ? app->GetMusicManager()->GetMusicVolume() : 0);
        profile->SetInt(Keys::kPrevLocalSoundVolume, app ? app->GetLocalSoundVolume() : 0);
    }
}

// The caller must either add the box to the screen or own it, as mHardware3DBox does.
Checkbox* Options::MakeBox(int id, QuillImage* offsetImage) {
    QuillImage* ticks = mImages[kTicks].Get();
    auto* box = new Checkbox(ticks, ticks, offsetImage, id, this);
    box->uncheckedRect = Rect(mTickCel.x, mTickCel.y, mTickCel.wid, mTickCel.hei);
    // The checked cel lies half the picture to the right of the unchecked one. With a picture 60
    // wide and a cel at x 2, the unchecked cel starts at 2 and the checked one at 32.
    box->checkedRect = Rect(mTickCel.x + TicksWidth() / 2, mTickCel.y, mTickCel.wid, mTickCel.hei);
    return box;
}

// Needs mMedium1 from LoadLayout. The text is looked up without a fallback, so an id missing from
// the string table leaves the label empty.
DialogButton* Options::MakeButton(int id, const wchar_t* labelId) {
    auto* button = new DialogButton(IMAGE_BUTTON_MEDIUM_0, id, this);
    menus::StyleButton(button, IMAGE_BUTTON_MEDIUM_0, IMAGE_BUTTON_MEDIUM_1, IMAGE_BUTTON_MEDIUM_1,
                       Rect(mMedium1.x, mMedium1.y, mMedium1.wid, mMedium1.hei));
    button->label = menus::Text(labelId);
    return button;
}

// Volumes are whole percentages in the app and fractions in the sliders, so a music volume of 25
// becomes 0.25. Without an app the sliders start at 0 and every box but the hardware one starts
// clear.
void Options::CreateControls() {
    QuillAppBase* app = GetApp();
    const auto slider = [&](int id, double value) {
        auto* s = new Slider(mImages[kScroll].Get(), mImages[kSlider].Get(), id, this);
        s->SetValue(value);
        return s;
    };
    mMusicSlider = slider(kMusicId, app ? app->GetMusicManager()->GetMusicVolume() / 100.0 : 0);
    mSoundSlider = slider(kSoundId, app ? app->GetLocalSoundVolume() / 100.0 : 0);
    mVoiceSlider = slider(kVoiceId, app ? app->GetVoiceVolume() / 100.0 : 0);

    // This box is not in the list given to AddWidget below, so the unique_ptr has to free it.
    mHardware3DBox.reset(MakeBox(kHardware3DId, mImages[kTicks].Get()));
    mHardware3DBox->checked = true;
    mFullScreenBox = MakeBox(kFullScreenId, mImages[kTicksYes].Get());
    mFullScreenBox->checked = app && !app->IsWindowed();
    mWideScreenBox = MakeBox(kWideScreenId, mImages[kTicksNo].Get());
    KWindow* window = app ? app->GetWindow() : nullptr;
    mWideScreenBox->checked = window && window->getAspectCorrection();
    mWideScreenBox->SetOffsetDraw(app && app->IsNoAspectCorrection());
    mCustomCursorBox = MakeBox(kCustomCursorId, mImages[kTicks].Get());
    mCustomCursorBox->checked = app && app->GetCustomCursorsEnabled();
    mMuteBox = MakeBox(kMuteId, mImages[kTicks].Get());
    mMuteBox->checked = app && app->GetMusicManager()->GetMusicVolume() == 0 && app->GetLocalSoundVolume() == 0;

    mOkButton = MakeButton(kOkId, L"IDS_OK");
    mCreditsButton = MakeButton(kCreditsId, L"IDS_OPTIONS_CREDITS");

    for (Widget* control :
         std::initializer_list<Widget*>{mMusicSlider, mSoundSlider, mVoiceSlider, mFullScreenBox, mCustomCursorBox,
                                        mMuteBox, mWideScreenBox, mOkButton, mCreditsButton})
        AddWidget(control);
}

// The sliders and the pointer box are read first because RemoveAllWidgets takes them away further
// down. This runs after a rebuild as well as after OK, so both ways out save the profile.
Options::~Options() {
    const int m = Percent(mMusicSlider->value), l = Percent(mSoundSlider->value), v = Percent(mVoiceSlider->value);
    const bool cursors = mCustomCursorBox->checked;
    QuillAppBase* app = GetApp();
    if (app && app->GetSoundManager())
        app->GetSoundManager()->SetAllSampleVolumes(l, v);
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(Keys::kMusicVolume, m);
    // There is no effects slider: the effects always play at full volume.
    profile->SetInt(Keys::kSoundVolume, 100);
    profile->SetInt(Keys::kLocalSoundVolume, l);
    profile->SetInt(Keys::kVoiceVolume, v);
    profile->SetBool(Keys::kCustomCursor, cursors);
    profile->SaveUser();
    RemoveAllWidgets(true, false);
    if (app && app->GetImageManager())
        app->GetImageManager()->PurgeImages();
}

// SliderVal relies on the null for an id that belongs to no slider.
Slider* Options::GetSlider(int id) const {
    for (Slider* s : {mMusicSlider, mSoundSlider, mVoiceSlider})
        if (s->id == id)
            return s;
    return nullptr;
}

// The hardware box can be found here although it is not among the added widgets. The pointers are
// not tested, so CreateControls must have run.
Checkbox* Options::GetBox(int id) const {
    for (Checkbox* box : {mFullScreenBox, mCustomCursorBox, mMuteBox, mWideScreenBox, mHardware3DBox.get()})
        if (box->id == id)
            return box;
    return nullptr;
}

DialogButton* Options::GetButton(int id) const {
    return id == kOkId ? mOkButton : id == kCreditsId ? mCreditsButton : nullptr;
}

// A missing picture counts as width 0, so MakeBox and PlaceBoxes can do their sums without testing
// for it.
int Options::TicksWidth() const {
    const QuillImage* ticks = mImages[kTicks].Get();
    return ticks ? ticks->GetWidth() : 0;
}

int Options::TicksHeight() const {
    const QuillImage* ticks = mImages[kTicks].Get();
    return ticks ? ticks->GetHeight() : 0;
}

// The focus makes key presses reach KeyDown, which closing by Escape depends on.
void Options::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

// Leaving the manager ends the screen's life. The deletion is put off because the screen's own
// methods ask for the pop and may still be running.
void Options::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    ScreenFactory::DeleteLater(this);
}

// Takes the same path as a click on OK, so the window plays its closing animation before the
// screen is popped.
void Options::KeyDown(int keyCode) {
    if (keyCode == kOptionsKeyEscape)
        ButtonDepress(kOkId);
}

void Options::MouseDown(int, int, int) {
    menus::SetCustomCursor(menus::kCursorPressed);
}

// Reached from the sliders and from the mute branch of CheckboxChecked. It settles the mute box
// first, from the volumes as they stood before this change, and then passes the new value on.
void Options::SliderVal(int id, double value) {
    QuillAppBase* app = GetApp();
    if (!app)
        return;
    // The mute box shows whether all three channels are silent.
    const int music = app->GetMusicVolume(), sound = app->GetLocalSoundVolume(), voice = app->GetVoiceVolume();
    // These are the two channels other than id: sound and voice for music, music and voice for
    // sound, music and sound for voice. The app still holds the old volume of id itself, so value
    // stands in for that one. Moving music to 0 while sound is 0 and voice is 50 does not count as
    // mute.
    const int other1 = id == kMusicId ? sound : music, other2 = id == kVoiceId ? sound : voice;
    if (other1 == 0 && other2 == 0 && value == 0)
        CheckboxChecked(kMuteFollowsId, true);
    else if (mMuteBox->checked)
        CheckboxChecked(kMuteFollowsId, false);

    TSoundPlayer* sounds = Sounds();
    const Slider* slider = GetSlider(id);
    const bool released = slider && !slider->dragging;
    switch (id) {
    case kMusicId:
        // The player takes the fraction and the app the whole percentage: 0.25 goes to the first
        // as it is and to the second as 25.
        if (sounds)
            sounds->SetMusicVolume(value);
        app->SetMusicVolume(Percent(value));
        break;
    case kSoundId:
        app->SetLocalSoundVolume(Percent(value));
        // A test click at the new volume, once the thumb is let go.
        if (released && sounds)
            sounds->PlaySound(SFX_Button_Click, true);
        break;
    case kVoiceId:
        app->SetVoiceVolume(Percent(value));
        if (released && sounds)
            sounds->PlayVoice(SFX_Button_Click, true);
        break;
    default:
        break;
    }
}

// Takes fractions, as the sliders do, so stored percentages are divided by 100 first.
void Options::SetVolumeSliders(double music, double sound, double voice) {
    mMusicSlider->SetValue(music);
    mSoundSlider->SetValue(sound);
    mVoiceSlider->SetValue(voice);
}

// Each case only leaves the switch, so every id, kMuteFollowsId included, goes on to hand the
// full-screen and hardware states to SwitchScreenMode and to play the click. Without an app
// nothing happens at all.
void Options::CheckboxChecked(int id, bool checked) {
    QuillAppBase* app = GetApp();
    if (!app)
        return;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    switch (id) {
    case kCustomCursorId:
        app->EnableCustomCursors(mCustomCursorBox->checked);
        break;
    case kMuteId: {
        const int m = app->GetMusicVolume(), l = app->GetLocalSoundVolume(), v = app->GetVoiceVolume();
        // The volumes decide here and not the checked argument: all three at 0 means restore,
        // anything else means mute. With 25, 50 and 50 one click saves these and sets zeros; the
        // next finds the zeros and brings back 25, 50 and 50.
        if (m == 0 && l == 0 && v == 0) {
            const double pm = profile->GetInt(Keys::kPrevMusicVolume, 25) / 100.0;
            const double pl = profile->GetInt(Keys::kPrevLocalSoundVolume, 50) / 100.0;
            const double pv = profile->GetInt(Keys::kPrevVoiceVolume, 50) / 100.0;
            SliderVal(kMusicId, pm);
            SliderVal(kSoundId, pl);
            SliderVal(kVoiceId, pv);
            // A thumb still marked as dragged would make SliderVal treat its slider as held, so
            // the marks are cleared.
            mMusicSlider->dragging = mSoundSlider->dragging = mVoiceSlider->dragging = false;
            SetVolumeSliders(pm, pl, pv);
        } else {
            profile->SetInt(Keys::kPrevMusicVolume, m);
            profile->SetInt(Keys::kPrevLocalSoundVolume, l);
            profile->SetInt(Keys::kPrevVoiceVolume, v);
            // The levels must be saved before these calls set them to 0. From 25, 50 and 50 the
            // first two calls still find the voice at 50; the third finds the other two at 0 and
            // ticks the mute box.
            SliderVal(kMusicId, 0);
            SliderVal(kSoundId, 0);
            SliderVal(kVoiceId, 0);
            SetVolumeSliders(0, 0, 0);
        }
        app->WriteSettings();
        break;
    }
    // Only the box changes here. SliderVal sees to the volumes itself, and sending it through
    // kMuteId instead would toggle them.
    case kMuteFollowsId:
        mMuteBox->checked = checked;
        break;
    case kWideScreenId: {
        KWindow* window = app->GetWindow();
        // The lock is taken off before the trip through windowed mode and put back afterwards only
        // if it was set before.
        const bool locked = window && window->isFullScreenLocked();
        if (window) {
            window->setFullScreenLocked(false);
            window->setAspectCorrection(checked);
        }
        // Leaving full screen and coming back makes the display anew with
        // the new aspect.
        app->SetWindowed(true);
        app->SetWindowed(false);
        if (window && locked)
            window->setFullScreenLocked(true);
        // This pops the screen, yet the steps after the switch still read its boxes, so the screen
        // must outlive the call.
        ButtonDepress(kRebuildId);
        break;
    }
    default:
        break;
    }
    app->SwitchScreenMode(!mFullScreenBox->checked, mHardware3DBox->checked, false);
    menus::PlayEffect(SFX_Button_Click);
    // The mode is switched before the pop, so the next screen is built when the new mode is
    // already set.
    if (id == kFullScreenId)
        GameTheater::Stage::Get()->Pop(kRebuildCode, 0);
}

// Besides the two buttons, KeyDown calls this for Escape and CheckboxChecked calls it with
// kRebuildId, which belongs to no button.
void Options::ButtonDepress(int id) {
    menus::PlayEffect(SFX_Button_Click);
    switch (id) {
    case kOkId:
        mOkButton->componentImage = mCreditsButton->componentImage = IMAGE_BUTTON_MEDIUM_1;
        mWindow->Start();
        mDimmer->StartFadeOut();
        break;
    case kCreditsId:
        // The name given to the stage must match the one StageFinished compares, or the pointer
        // would outlast the help screen.
        mHelpScreen = new HelpWidget('c');
        GameTheater::Stage::Get()->Push(L"Help", mHelpScreen, this, false, -1);
        break;
    case kRebuildId:
        GameTheater::Stage::Get()->Pop(kRebuildCode, 0);
        break;
    default:
        break;
    }
    // Puts the arrow back after the pressed pointer that MouseDown and ButtonPress set.
    menus::SetCustomCursor(menus::kCursorArrow);
}

void Options::ButtonPress(int) {
    menus::SetCustomCursor(menus::kCursorPressed);
}

void Options::ButtonMouseEnter(int) {
    menus::PlayEffect(SFX_Button_Over);
}

// Takes the focus back from the help screen so that Escape reaches KeyDown again.
void Options::StageFinished(std::wstring name, int) {
    if (name == L"Help")
        mHelpScreen = nullptr;
    if (widgetManager)
        widgetManager->SetFocus(this);
}

void Options::Update() {
    Widget::Update();
    mDimmer->Update();
    // The box follows the real display mode, whoever changed it.
    QuillAppBase* app = GetApp();
    if (app) {
        const bool fullScreen = !app->IsWindowed();
        // The box is written only on a difference, so it is left alone on updates where the mode
        // has not changed.
        if (mFullScreenBox->checked != fullScreen)
            mFullScreenBox->SetChecked(fullScreen, true);
    }
    // The window and the fade run separately, so both are awaited. Clearing closed afterwards
    // keeps the next update from popping a second time.
    if (mWindow->closed && mDimmer->CanClose()) {
        GameTheater::Stage::Get()->Pop(kClosedCode, 0);
        mWindow->closed = false;
    }
}

// Check boxes stand at the window's resting place; they do not follow the
// window's drop.
void Options::PlaceBoxes(int f, bool resting) {
    // Both placements run over this one list, so a new box needs a single entry here.
    const std::pair<Checkbox*, sPoint> boxes[] = {{mFullScreenBox, mFullScreenPos},
                                                  {mWideScreenBox, mWideScreenPos},
                                                  {mMuteBox, mMutePos},
                                                  {mCustomCursorBox, mCursorPos}};
    for (const auto& [box, pos] : boxes) {
        // At rest a box is one cel in size: 30 by 24 for a 60 by 24 picture. The animated size for
        // the same picture is 100 by 18 at f 0, starting 2 lower; with f at -10 it starts 10
        // further left and is 120 wide.
        if (resting)
            box->Resize(mWindowX + pos.x, mWindowY + pos.y, TicksWidth() / 2, TicksHeight());
        else
            box->Resize(pos.x + f + mWindowX, pos.y + mWindowY + 2, TicksWidth() + 40 + 2 * std::abs(f),
                        TicksHeight() / 2 + 6);
    }
}

// The animator is stepped first, so the places below come from this update's channel values. They
// are worked out from the layout each time and not from the last position, so rounding cannot
// build up.
void Options::UpdateF(float fraction) {
    Widget::UpdateF(fraction);
    MarkDirty();
    mWindow->Update(fraction);
    // The component picture serves only while the window has keys to run; ButtonDepress sets it
    // again for the closing run.
    if (!menus::KeysLeft(*mWindow))
        mOkButton->componentImage = mCreditsButton->componentImage = nullptr;

    // The fallbacks stand for a window at full size with no drop, but a missing alpha channel
    // counts as fully transparent.
    const float s = Channel(*mWindow, TKeyframeAnimator::kScaleX, 1);
    const int y1 = int(Channel(*mWindow, TKeyframeAnimator::kOffsetY, 0));
    const int alpha = int(Channel(*mWindow, TKeyframeAnimator::kAlpha, 0));
    const QuillImage* bg = mWindow->image.Get();
    // A third of the width the window has lost or gained. At scale 1.25 and a picture width of 600
    // this is -50: a control moves 50 to the left and grows by 100, which keeps its middle in
    // place.
    const int f = int((1.0f - s) * float(bg ? bg->GetWidth() : 0) / 3.0f);
    mWindowY = mWindow->baseY;

    const std::pair<Slider*, sRect> sliders[] = {
        {mMusicSlider, mMusicRect}, {mSoundSlider, mSoundRect}, {mVoiceSlider, mVoiceRect}};
    for (const auto& [slider, rect] : sliders)
        slider->Resize(rect.x + f + mWindowX, rect.y + mWindowY + y1, rect.wid + 2 * std::abs(f), rect.hei);

    // One test serves all the controls, so they appear and vanish together and not one by one.
    const bool shown = alpha >= mWindow->inputThreshold;
    for (Widget* control :
         std::initializer_list<Widget*>{mMusicSlider, mSoundSlider, mVoiceSlider, mFullScreenBox, mCustomCursorBox,
                                        mMuteBox, mWideScreenBox, mOkButton, mCreditsButton})
        control->visible = shown;

    mOkButton->Resize(mOkPos.x + f + mWindowX, mOkPos.y + mWindowY + y1, mMedium1.wid + 2 * std::abs(f), mMedium1.hei);
    mCreditsButton->Resize(mCreditsPos.x + f + mWindowX, mCreditsPos.y + mWindowY + y1, mMedium1.wid + 2 * std::abs(f),
                           mMedium1.hei);
    PlaceBoxes(f, false);

    QuillAppBase* app = GetApp();
    const bool windowed = app && app->IsWindowed();
    // Widescreen can be chosen only in full screen and only where aspect correction is available.
    // This is asked again on each update because the mode can change while the screen is open.
    const bool noWideChoice = windowed || (app && app->IsNoAspectCorrection());
    mWideScreenBox->SetDisabled(noWideChoice);
    mWideScreenBox->SetOffsetDraw(noWideChoice);
    KWindow* window = app ? app->GetWindow() : nullptr;
    if (window && window->isFullScreenLocked()) {
        mFullScreenBox->SetDisabled(true);
        mFullScreenBox->SetOffsetDraw(true);
    }
}

void Options::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    // CreateControls makes the Credits button last, so once it exists the other controls do too.
    if (!mCreditsButton)
        return;
    const std::pair<Slider*, sRect> sliders[] = {
        {mMusicSlider, mMusicRect}, {mSoundSlider, mSoundRect}, {mVoiceSlider, mVoiceRect}};
    for (const auto& [slider, rect] : sliders)
        slider->Resize(mWindowX + rect.x, mWindowY + rect.y, rect.wid, rect.hei);
    // This is the layout without animation; the next UpdateF replaces it with the animated places
    // and sizes.
    PlaceBoxes(0, true);
    mOkButton->Resize(mWindowX + mOkPos.x, mWindowY + mOkPos.y, mMedium1.wid, mMedium1.hei);
    mCreditsButton->Resize(mWindowX + mCreditsPos.x, mWindowY + mCreditsPos.y, mMedium1.wid, mMedium1.hei);
}

// Painted from back to front: the dimmer over what lies behind, then the window, then the texts on
// top of it.
void Options::Draw(Graphics* g) {
    mDimmer->Draw(g);
    g->PushState();
    mWindow->Draw(g, -1, 0, 0);
    g->SetColorizeImages(true);
    // The texts take the window's alpha so that they fade together with it.
    g->SetColor(Color(255, 255, 255, int(Channel(*mWindow, TKeyframeAnimator::kAlpha, 0))));
    const int y1 = int(Channel(*mWindow, TKeyframeAnimator::kOffsetY, 0));
    // Each font is tested on its own; when one is missing, its texts are left out and the rest is
    // still drawn.
    if (FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        g->WriteString(menus::Text(L"IDS_OPTIONS_TOP", L"Options"), mWindowX + mTitle.x, mWindowY + mTitle.y + y1, -1,
                       0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        const std::pair<const wchar_t*, const wchar_t*> texts[] = {
            {L"IDS_OPTIONS_MUSIC", L"Music"},    {L"IDS_OPTIONS_SOUND", L"Sound"},
            {L"IDS_OPTIONS_VOICE", L"Voice"},    {L"IDS_OPTIONS_CC", L"Custom cursor"},
            {L"IDS_OPTIONS_FS", L"Full Screen"}, {L"IDS_OPTIONS_AM", L"Mute all"},
            {L"IDS_OPTIONS_WS", L"Widescreen"}};
        // Place i belongs to text i, so a new label must be added at the same index in both lists.
        // The loop runs over texts, and a shorter list of places would be read past its end.
        const sPoint places[] = {mMusicText,      mSoundText, mVoiceText,     mCursorText,
                                 mFullScreenText, mMuteText,  mWideScreenText};
        for (size_t i = 0; i < std::size(texts); ++i)
            g->DrawString(menus::Text(texts[i].first, texts[i].second), mWindowX + places[i].x,
                          mWindowY + places[i].y + y1);
    }
    g->PopState();
}

} // namespace Quill
