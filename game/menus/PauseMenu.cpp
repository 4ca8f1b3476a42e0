/*
 * Shows a menu of buttons on an animated panel and turns the choice into a code for the stage:
 * resume, restart or exit. Options, help and the confirming dialogs are pushed as further screens,
 * and their end comes back through StageFinished. Resume and exit close in two steps: a handler
 * records the action and starts the closing animation, and Update pops once it is over. A restart
 * skips the animation and only waits for the next Update. UpdateF places and shows the buttons
 * from the animator's channels.
 */
#include "game/menus/PauseMenu.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/Options.h"
#include "game/menus/PauseMenuDialogs.h"
#include "game/settings/SettingsXml.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <cmath>
#include <cstdlib>

namespace Quill {

namespace {

namespace X = SettingsXml;
using menus::Channel;

constexpr const char* kPauseMenuLayoutFile = "data/properties/settings.xml";
constexpr const char* kPauseMenuLoader = "Quill::PauseMenu::LoadLayout";
constexpr int kPauseMenuKeyEscape = 24;
constexpr int kPauseMenuDimStep = 15, kPauseMenuDimMaximum = 100;

PauseMenu::sRect RectOf(const XMLElement& e) {
    return {X::Int(e, L"pic_x"), X::Int(e, L"pic_y"), X::Int(e, L"pic_wid"), X::Int(e, L"pic_hei")};
}

PauseMenu::sPoint PauseMenuPointOf(const XMLElement& e) {
    return {X::Int(e, L"x"), X::Int(e, L"y")};
}

} // namespace

// LoadLayout comes first because the buttons are cut and placed by its rectangles, and Resize
// needs the buttons to exist. The animator is made last and takes its base position from the
// layout.
PauseMenu::PauseMenu() : mDimmer(Color(0, 0, 0, 255), kPauseMenuDimStep, kPauseMenuDimMaximum) {
    LoadLayout();
    CreateButtons();
    Resize(ApplicationArea());
    mAnimator = std::make_unique<TKeyframeAnimator>();
    mAnimator->image = menus::Picture(L"data/pausemenu/bg");
    mAnimator->baseX = mPos.x;
    mAnimator->baseY = mPos.y;
    mAnimator->SetPreset1();
    // The last target of the offset channel is where the panel comes to rest, and Draw measures
    // the title's drop from there. The tests keep the index and back() from reaching into empty
    // lists.
    if (mAnimator->running.size() > TKeyframeAnimator::kOffsetY &&
        mAnimator->running[TKeyframeAnimator::kOffsetY].HasKeys())
        mRestOffset = int32_t(mAnimator->running[TKeyframeAnimator::kOffsetY].targets.back());
}

PauseMenu::~PauseMenu() {
    RemoveAllWidgets(true, false);
}

// The geometry ends with the menu's Exit element: what follows in the file
// belongs to other screens.
void PauseMenu::LoadLayout() {
    // Once Exit has been read, each later call returns at once. The other elements, Big_1 of the
    // shared buttons among them, must therefore come before it in the file.
    bool done = false;
    X::WalkStartElements(kPauseMenuLayoutFile, kPauseMenuLoader, [&](const XMLElement& e) {
        if (done)
            return;
        if (e.section == L"Settings/Buttons" && e.value == L"Big_1") {
            mBigButtonRect = RectOf(e);
        } else if (e.section == L"Settings" && e.value == L"PauseMenu") {
            mPos = PauseMenuPointOf(e);
        } else if (e.section == L"Settings/PauseMenu") {
            if (e.value == L"Title") {
                mTitlePos = {X::Int(e, L"c_x"), X::Int(e, L"c_y")};
            } else if (e.value == L"Resume") {
                mResumePos = PauseMenuPointOf(e);
            } else if (e.value == L"Help") {
                mHelpPos = PauseMenuPointOf(e);
                mHelpPicRect = RectOf(e);
            } else if (e.value == L"Options") {
                mOptionsPos = PauseMenuPointOf(e);
                mOptionsPicRect = RectOf(e);
            } else if (e.value == L"Restart") {
                mRestartPos = PauseMenuPointOf(e);
                mRestartPicRect = RectOf(e);
            } else if (e.value == L"Exit") {
                mExitPos = PauseMenuPointOf(e);
                done = true;
            }
        }
    });
}

DialogButton* PauseMenu::MakeBigButton(int id, const wchar_t* labelId) {
    auto* button = new DialogButton(IMAGE_BUTTON_BIG_1, id, this);
    menus::StyleButton(button, IMAGE_BUTTON_BIG_0, IMAGE_BUTTON_BIG_1, IMAGE_BUTTON_BIG_1,
                       Rect(mBigButtonRect.x, mBigButtonRect.y, mBigButtonRect.wid, mBigButtonRect.hei));
    button->label = menus::Text(labelId);
    // Stays hidden until UpdateF finds the panel's alpha at the input threshold.
    button->visible = false;
    return button;
}

// Expects an empty images list, since the pictures are picked by index below. The list belongs to
// the menu and holds the references, while the button is given plain pointers.
ButtonWidget* PauseMenu::MakePictureButton(int id, const wchar_t* name, std::vector<ImageRef>& images,
                                           const sRect& cel) {
    auto* button = new ButtonWidget(id, this);
    const std::wstring base = std::wstring(L"data/pausemenu/") + name;
    // For b_help_pause this loads b_help_pause_1 twice and b_help_pause_0 once: entries 0 and 1
    // are the highlighted and pressed pictures, entry 2 the normal one.
    images.push_back(menus::Picture(base + L"_1"));
    images.push_back(menus::Picture(base + L"_1"));
    images.push_back(menus::Picture(base + L"_0"));
    menus::StyleButton(button, images[2].Get(), images[0].Get(), images[1].Get(), Rect(cel.x, cel.y, cel.wid, cel.hei));
    button->visible = false;
    return button;
}

void PauseMenu::CreateButtons() {
    mResumeButton = MakeBigButton(kResumeId, L"IDS_TOP_PAUSE_MENU_Resume");
    // Resize leaves this button out, so it gets its first place here and its later ones from
    // UpdateF.
    mResumeButton->Resize(mPos.x + mResumePos.x + mBigButtonRect.x, mPos.y + mResumePos.y + mBigButtonRect.y,
                          mBigButtonRect.wid, mBigButtonRect.hei);
    AddWidget(mResumeButton);
    mOptionsButton = MakePictureButton(kOptionsId, L"b_options_pause", mOptionsImages, mOptionsPicRect);
    AddWidget(mOptionsButton);
    mHelpButton = MakePictureButton(kHelpId, L"b_help_pause", mHelpImages, mHelpPicRect);
    AddWidget(mHelpButton);
    mRestartButton = MakePictureButton(kRestartId, L"b_restart_pause", mRestartImages, mRestartPicRect);
    AddWidget(mRestartButton);
    mExitButton = MakeBigButton(kExitId, L"IDS_MAIN_MENU_BTTN_EXIT");
    AddWidget(mExitButton);
}

// A null button is passed over, and an unknown id gives null.
ButtonWidget* PauseMenu::GetButton(int id) const {
    for (ButtonWidget* button :
         std::initializer_list<ButtonWidget*>{mResumeButton, mOptionsButton, mHelpButton, mRestartButton, mExitButton})
        if (button && button->id == id)
            return button;
    return nullptr;
}

// With the focus the menu receives the Escape key in KeyDown.
void PauseMenu::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

// The deletion is put off because Update asks the stage to pop the menu and still writes members
// afterwards.
void PauseMenu::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    ScreenFactory::DeleteLater(this);
}

// The cel's own offset is part of the place: with the panel at x 100, the button at 40 and the cel
// at 5, the button stands at 145. The last argument moves it down with the panel.
void PauseMenu::PlaceIcon(ButtonWidget* button, const sPoint& pos, const sRect& cel, int offset) {
    button->Resize(mPos.x + pos.x + cel.x, mPos.y + pos.y + cel.y + offset, cel.wid, cel.hei);
}

void PauseMenu::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    // CreateButtons makes the Exit button last, so once it exists the others do too.
    if (!mExitButton)
        return;
    PlaceIcon(mHelpButton, mHelpPos, mHelpPicRect, 0);
    PlaceIcon(mOptionsButton, mOptionsPos, mOptionsPicRect, 0);
    PlaceIcon(mRestartButton, mRestartPos, mRestartPicRect, 0);
    PlaceIcon(mExitButton, mExitPos, mBigButtonRect, 0);
}

void PauseMenu::UpdateF(float fraction) {
    MarkDirty();
    mAnimator->Update(fraction);
    // The component picture serves only while keys are running; StartClosing sets it again for the
    // closing run.
    if (!menus::KeysLeft(*mAnimator))
        mResumeButton->componentImage = mExitButton->componentImage = nullptr;

    // The buttons take clicks only while the panel is opaque enough.
    const bool shown = Channel(*mAnimator, TKeyframeAnimator::kAlpha, 0) >= float(mAnimator->inputThreshold);
    for (ButtonWidget* button :
         std::initializer_list<ButtonWidget*>{mResumeButton, mOptionsButton, mHelpButton, mRestartButton, mExitButton})
        button->visible = shown;

    const int offset = int(Channel(*mAnimator, TKeyframeAnimator::kOffsetY, 0));
    // The three picture buttons keep the x and size that Resize gave them and only follow the
    // panel's drop. The y is summed from the layout each time, so offsets do not add up from one
    // update to the next.
    mOptionsButton->Resize(mOptionsButton->x, mPos.y + mOptionsPos.y + mOptionsPicRect.y + offset,
                           mOptionsButton->width, mOptionsButton->height);
    mHelpButton->Resize(mHelpButton->x, mPos.y + mHelpPos.y + mHelpPicRect.y + offset, mHelpButton->width,
                        mHelpButton->height);
    mRestartButton->Resize(mRestartButton->x, mPos.y + mRestartPos.y + mRestartPicRect.y + offset,
                           mRestartButton->width, mRestartButton->height);

    const QuillImage* panel = mAnimator->image.Get();
    const float scale = Channel(*mAnimator, TKeyframeAnimator::kScaleX, 1);
    // A third of the change in the panel's width. At scale 1.25 and a panel 600 wide it is -50, so
    // the big buttons start 50 further left and are 100 wider, with their middle unmoved.
    const int d = int((1.0f - scale) * float(panel ? panel->GetWidth() : 0)) / 3;
    for (auto [button, pos] : {std::pair{mResumeButton, mResumePos}, std::pair{mExitButton, mExitPos}})
        button->Resize(mPos.x + pos.x + mBigButtonRect.x + d, mPos.y + pos.y + mBigButtonRect.y + offset,
                       mBigButtonRect.wid + 2 * std::abs(d), mBigButtonRect.hei);
}

void PauseMenu::Update() {
    Widget::Update();
    mDimmer.Update();
    // The animation and the dimmer must both be ready before the menu goes. With no action chosen,
    // the finished flag is merely cleared and nothing is popped.
    if (mAnimator->finished && mDimmer.CanClose()) {
        GameTheater::Stage* stage = GameTheater::Stage::Get();
        if (!mCloseSent && mCloseAction == 'R')
            stage->Pop(kResumeCode, 0);
        else if (!mCloseSent && mCloseAction == 'E')
            stage->PopUntil(L"GameManager", kToMapCode, -1);
        // Remembers that a code has gone out, so a second closing run cannot send another.
        mCloseSent = mCloseSent || mCloseAction != 0;
        mAnimator->finished = false;
    }
    // The flag lets a button or a dialog's answer ask for the restart and leaves the pop to this
    // place. It is cleared before the pop, so one request gives one restart.
    if (mRestartRequested) {
        mRestartRequested = false;
        if (TSoundPlayer* sounds = TInstances::Get()->soundPlayer)
            sounds->FadeOutMusic();
        GameTheater::Stage::Get()->Pop(kRestartCode, -1);
    }
}

void PauseMenu::Draw(Graphics* g) {
    mDimmer.Draw(g);
    mAnimator->Draw(g, -1, 0, 0);
    // Without the title font the dimmer and the panel are still drawn and only the title is left
    // out.
    if (!FONT_ARIAL_20)
        return;
    g->PushState();
    g->SetFont(FONT_ARIAL_20);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(Channel(*mAnimator, TKeyframeAnimator::kAlpha, 0))));
    // The layout gives the title's place for the panel at rest, so the resting offset is taken
    // off. If that is 20, a current offset of -80 draws the title 100 higher, and at 20 it stands
    // exactly in place.
    const int drop = int(Channel(*mAnimator, TKeyframeAnimator::kOffsetY, 0)) - mRestOffset;
    g->WriteString(menus::Text(L"IDS_TOP_PAUSE_MENU"), mPos.x + mTitlePos.x, mPos.y + mTitlePos.y + drop, -1, 0);
    g->SetColorizeImages(false);
    g->PopState();
}

// Escape acts as a click on Resume, closing animation included.
void PauseMenu::KeyDown(int keyCode) {
    if (keyCode == kPauseMenuKeyEscape)
        ButtonDepress(kResumeId);
}

// Used for the Options button and again by StageFinished when the options screen asks to be
// rebuilt. That screen arranges its own deletion on leaving the manager, so the pointer is only to
// be forgotten, not deleted.
void PauseMenu::OpenOptions() {
    mOptionsScreen = new Options();
    GameTheater::Stage::Get()->Push(L"Options", mOptionsScreen, this, false, 0);
}

// The closing keys run once however often they are asked for.
void PauseMenu::StartClosing() {
    mResumeButton->componentImage = mExitButton->componentImage = IMAGE_BUTTON_BIG_1;
    mAnimator->Start();
}

// Resume starts closing at once, while the other choices leave the menu standing until a pushed
// screen ends or Update acts.
void PauseMenu::ButtonDepress(int id) {
    menus::PlayEffect(SFX_Button_Click);
    GameTheater::Stage* stage = GameTheater::Stage::Get();
    switch (id) {
    case kResumeId:
        // Must be set for Update to know which code to send when the animation ends.
        mCloseAction = 'R';
        StartClosing();
        mDimmer.StartFadeOut();
        break;
    case kOptionsId:
        OpenOptions();
        break;
    case kHelpId:
        mHelpScreen = new HelpWidget('h');
        stage->Push(L"Help", mHelpScreen, this, false, -1);
        break;
    case kRestartId:
        // A relax game asks for confirmation first, and the restart then waits for StageFinished
        // to see a yes; other games set the request directly.
        if (Levels_Manager::Get()->IsRelax()) {
            mRelaxSureDialog = new TRelax_restart_sure();
            stage->Push(L"Relax_sure", mRelaxSureDialog, this, false, 0);
        } else {
            mRestartRequested = true;
        }
        break;
    case kExitId:
        // No action is recorded yet, so answering no leaves the menu as it was.
        mQuitSureDialog = new TPauseMenu_sure();
        stage->Push(L"PauseMenu_Sure", mQuitSureDialog, this, false, 0);
        break;
    default:
        break;
    }
}

void PauseMenu::ButtonMouseEnter(int) {
    menus::PlayEffect(SFX_Button_Over);
}

// Whatever ended above the menu, the menu takes the keys back, so Escape
// keeps resuming after a dialog or the options have been shown.
void PauseMenu::StageFinished(std::wstring name, int code) {
    if (widgetManager)
        widgetManager->SetFocus(this);
    if (name == L"Relax_sure") {
        mRelaxSureDialog = nullptr;
        // Any other code just drops the dialog and the menu goes on.
        if (code == TMyDialog::kYesCode)
            mRestartRequested = true;
    } else if (name == L"PauseMenu_Sure") {
        mQuitSureDialog = nullptr;
        if (code == TMyDialog::kYesCode) {
            // Update later unwinds the stage down to GameManager for this action, where resuming
            // pops the menu alone.
            mCloseAction = 'E';
            StartClosing();
        }
    } else if (name == L"Options") {
        mOptionsScreen = nullptr;
        // The options screen ends with this code after a display change. A fresh one is pushed so
        // that its controls are built in the new mode; with any other code the player is back in
        // this menu.
        if (code == Options::kRebuildCode)
            OpenOptions();
    } else if (name == L"Help") {
        mHelpScreen = nullptr;
    }
}

} // namespace Quill
