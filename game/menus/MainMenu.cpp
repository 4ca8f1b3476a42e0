/*
 * Runs the main menu: it builds six buttons that ride on moving boards, draws the player's name
 * and the hints for locked modes, and opens the other menu screens. Clicks, the Return key and
 * presses on the account board all lead to ButtonDepress, which either pushes a screen with this
 * menu as listener or starts the game. StageFinished takes the result of each pushed screen and
 * restores the state that was set for it. Each UpdateF moves the boards first and then sets the
 * buttons and the name by them.
 */
#include "game/menus/MainMenu.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/properties/QuillProperties.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Passer.h"
#include "game/menus/Accounts.h"
#include "game/menus/Options.h"
#include "game/menus/QuitDialogs.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/TSoundPlayer.h"

namespace GameScreens {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kMainMenuKeyReturn = 7;
constexpr int kMainMenuMusic = 9;
constexpr int kCursorArrow = 0, kCursorPressed = 4;
constexpr int kNoLevel = -10;
constexpr int kStageIgnored = -2;
constexpr int kRebuildOptions = 9;
constexpr int kHintStep = 8;
constexpr int kHintGap = 8;
// The boards each button rides on.
constexpr size_t kNameBoard = 0, kExitBoard = 5, kOptionsBoard = 6, kSurvivalBoard = 7, kRelaxBoard = 8, kPlayBoard = 9;
constexpr const wchar_t kButtonsFolder[] = L"data/mainmenu_bttns/";

// Without an app this gives an empty reference, so code that uses the pictures has to check Get()
// for null.
Quill::ImageRef MainMenuPicture(const std::wstring& path) {
    Quill::QuillAppBase* app = Quill::GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : Quill::ImageRef();
}

void SetAppCursor(int cursor) {
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->SetCursor(cursor);
}

// Only a stored 1 unlocks a mode; a missing key reads as 0 and leaves it locked.
bool IsUnlocked(const wchar_t* bonusKey) {
    return GamePlay::Profile::Get()->GetInt(bonusKey, 0) == 1;
}

const wchar_t kSurvivalBonus[] = L"Bonus_08";
const wchar_t kRelaxBonus[] = L"Bonus_16";

} // namespace

MainMenu::MainMenu(Quill::TMainMenu_Parent* parent)
    : mParent(parent), mSoundPlayer(Quill::TInstances::Get()->soundPlayer) {
    KMiscTools::log("MainMenu() start");
    // The order matters: MakeButton reads the rectangles that LoadLayout fills in, and Resize
    // skips buttons that don't exist yet, so it has to follow CreateButtons.
    LoadLayout();
    CreateButtons();
    Resize(Quill::ApplicationArea());
    ApplyPlayerVolumes();
    mSky = MainMenuPicture(L"data/mainmenu/sky");
    mBackground = MainMenuPicture(L"data/mainmenu/mainmenu_bg");
    mCover = MainMenuPicture(L"data/mainmenu/cover");
    CreateBoards();
    mHintImage = MainMenuPicture(L"data/mainmenu_bttns/stat_infowindow");
    SetAppCursor(kCursorArrow);
    KMiscTools::log("MainMenu() end");
}

MainMenu::~MainMenu() {
    RemoveAllWidgets(true, false);
    Quill::TResources::Get()->ReleaseGroup(3);
    // StartGame may already have called this, so StopPassers must bear being called twice.
    StopPassers();
}

// Volumes are the stored percentages; the sound player takes music as a
// fraction.
void MainMenu::ApplyPlayerVolumes() {
    const GamePlay::Profile* profile = GamePlay::Profile::Get();
    const int music = profile->GetInt(Keys::kMusicVolume, Keys::kDefaultMusicVolume);
    Quill::QuillAppBase* app = Quill::GetApp();
    if (app)
        app->SetMusicVolume(music);
    // The division is by 100.0 because an integer division would turn each volume below 100 into
    // 0: 70 has to become 0.7.
    if (mSoundPlayer)
        mSoundPlayer->SetMusicVolume(music / 100.0);
    if (!app)
        return;
    app->SetSfxVolume(profile->GetInt(Keys::kSoundVolume, Keys::kDefaultSoundVolume));
    app->SetVoiceVolume(profile->GetInt(Keys::kVoiceVolume, Keys::kDefaultVoiceVolume));
    app->SetLocalSoundVolume(profile->GetInt(Keys::kLocalSoundVolume, Keys::kDefaultLocalSoundVolume));
}

Quill::ButtonWidget* MainMenu::MakeButton(int id, const std::wstring& normal, const std::wstring& active,
                                          const sButtonLayout& layout, bool wholePicture) {
    auto* button = new Quill::ButtonWidget(id, this);
    button->showHandCursor = true;
    SetButtonPictures(button, normal, active);
    if (wholePicture) {
        // The whole picture serves as the cel for all three looks; if it failed to load, the
        // rectangles are empty.
        const Quill::QuillImage* image = button->buttonImage;
        const Quill::Rect whole(0, 0, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0);
        button->normalRect = button->overRect = button->downRect = whole;
    } else {
        // The pressed cel starts 2 pixels earlier but ends at the same edge: picX 10 with picWid
        // 100 covers 10 to 110 normally and 8 to 110 when pressed. The Play button keeps its
        // normal cel.
        button->normalRect = button->overRect = Quill::Rect(layout.picX, layout.picY, layout.picWid, layout.picHei);
        // The pressed look shows the sheet moved down and right.
        button->downRect = id == kPlayId
                               ? button->normalRect
                               : Quill::Rect(layout.picX - 2, layout.picY - 2, layout.picWid + 2, layout.picHei + 2);
    }
    AddWidget(button);
    return button;
}

// The buttons hold plain pointers; the pictures stay alive in the image
// manager because the preloaded folder keeps them.
void MainMenu::SetButtonPictures(Quill::ButtonWidget* button, const std::wstring& normal, const std::wstring& active) {
    Quill::QuillAppBase* app = Quill::GetApp();
    if (!app)
        return;
    Quill::ImageManager* images = app->GetImageManager();
    Quill::ImageRef normalPicture = images->GetSharedImage(kButtonsFolder + normal);
    Quill::ImageRef activePicture = images->GetSharedImage(kButtonsFolder + active);
    button->buttonImage = normalPicture.Get();
    button->overImage = button->downImage = activePicture.Get();
    // The local references end with this call while the button keeps bare pointers, so the
    // references are stored here as well. They are added and not swapped: a picture that a button
    // showed earlier stays referenced too.
    mButtonPictures.push_back(normalPicture);
    mButtonPictures.push_back(activePicture);
}

void MainMenu::CreateButtons() {
    mExitButton = MakeButton(kExitId, L"b_exit", L"b_exit_a", mExit, false);
    mOptionsButton = MakeButton(kOptionsId, L"b_options", L"b_options_a", mOptionsLayout, false);
    mChangePlayerButton = MakeButton(kChangePlayerId, L"b_change_0", L"b_change_1", mChangeAcc, true);
    mPlayButton = MakeButton(kPlayId, L"b_play", L"b_play_a", mStart, false);
    mSurvivalButton = MakeButton(kSurvivalId, L"b_survival", L"b_survival_a", mSurvival, false);
    mRelaxButton = MakeButton(kRelaxId, L"b_relax", L"b_relax_a", mRelax, false);
    // Both mode buttons were just made with their unlocked pictures; this puts the locked ones in
    // their place where needed. It must come last, since it works on the finished buttons.
    RefreshModeButtons();
}

void MainMenu::RefreshModeButtons() {
    if (IsUnlocked(kSurvivalBonus))
        SetButtonPictures(mSurvivalButton, L"b_survival", L"b_survival_a");
    else
        SetButtonPictures(mSurvivalButton, L"b_survival_lock", L"b_survival_lock");
    if (IsUnlocked(kRelaxBonus))
        SetButtonPictures(mRelaxButton, L"b_relax", L"b_relax_a");
    else
        SetButtonPictures(mRelaxButton, L"b_relax_lock", L"b_relax_lock");
}

Quill::ButtonWidget* MainMenu::GetButton(int id) const {
    for (Quill::ButtonWidget* button :
         {mExitButton, mOptionsButton, mChangePlayerButton, mPlayButton, mSurvivalButton, mRelaxButton})
        if (button && button->id == id)
            return button;
    return nullptr;
}

void MainMenu::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    const auto place = [](Quill::ButtonWidget* button, const sButtonLayout& l) {
        // The button lies where its cel sits within the layout picture, one pixel larger each way.
        // These are the resting places; PlaceButtonsOnBoards moves the buttons away from them
        // while the boards are in motion.
        if (button)
            button->Resize(l.x + l.picX, l.y + l.picY, l.picWid + 1, l.picHei + 1);
    };
    place(mExitButton, mExit);
    place(mOptionsButton, mOptionsLayout);
    place(mPlayButton, mStart);
    place(mSurvivalButton, mSurvival);
    place(mRelaxButton, mRelax);
    if (mChangePlayerButton)
        mChangePlayerButton->Resize(mChangeAcc.x + mChangeAcc.picX + 1, mChangeAcc.y + mChangeAcc.picY,
                                    mChangeAcc.picWid, mChangeAcc.picHei);
}

void MainMenu::AddedToManager(Quill::WidgetManager* manager) {
    KMiscTools::log("MainMenu:: AddedToManager() start");
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
    if (mSoundPlayer) {
        mSoundPlayer->Unmute();
        mSoundPlayer->PlayMusic(kMainMenuMusic);
    }
    StartPassers();
    Quill::QuillAppBase* app = Quill::GetApp();
    // The flag is shared with RemovedFromManager, which clears it after freeing the group, so the
    // resources are loaded once per stay and not again while still bound.
    if (app && !Quill::gMainMenuResourcesBound) {
        app->GetResourceManager()->LoadResources(L"MainMenu");
        Quill::ExtractMainMenuResources(app->GetResourceManager());
    }
    // Each return to the menu goes back to story mode. Survival and relax set theirs only when
    // pressed, so a plain press of Play can't inherit the mode of an earlier game.
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
    GameTheater::Stage::Get()->selectedLevel = kNoLevel;
    KMiscTools::log("MainMenu:: AddedToManager() end");
}

void MainMenu::RemovedFromManager(Quill::WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    Quill::QuillAppBase* app = Quill::GetApp();
    // During shutdown the group is left alone here; otherwise the pointer and the flag must be
    // reset together with it, or the next menu would draw with a freed picture.
    if (app && Quill::gMainMenuResourcesBound && !app->IsShuttingDown()) {
        app->GetResourceManager()->DeleteResources(L"MainMenu");
        // The bound picture went with its group; the next menu binds it anew.
        Quill::IMAGE_EDIT_BG = nullptr;
        Quill::gMainMenuResourcesBound = false;
    }
}

void MainMenu::StartGame() {
    if (mSoundPlayer)
        mSoundPlayer->FadeOutMusic();
    GameTheater::Stage::Get()->Pop(kPlay, 0);
    // This still runs on the menu after the Pop, so the Pop must not destroy it at once.
    StopPassers();
}

void MainMenu::ButtonDepress(int id) {
    // Survival and relax call this method a second time as Play. mStartPending silences that inner
    // call, so one press gives one click; Update clears it again.
    if (!mStartPending && mSoundPlayer)
        mSoundPlayer->PlaySound(Quill::SFX_Button_Click, true);
    GameTheater::Stage* stage = GameTheater::Stage::Get();
    switch (id) {
    case kExitId:
        stage->Push(L"Sure", new Quill::TMainMenu_sure(), this, false, 0);
        break;
    case kOptionsId:
        OpenOptions();
        break;
    case kChangePlayerId: {
        mAccounts = new Quill::Accounts();
        // Holds back the damaged-profile message while the accounts screen is open; StageFinished
        // allows it again.
        mCorruptCheckAllowed = false;
        try {
            // A missing account board costs only the highlight; the accounts screen opens all the
            // same.
            sBoard& board = FindAccountBoard();
            board.mHighlighted = true;
            board.mHovered = false;
        } catch (const accBtnNotFound&) {
        }
        SetAppCursor(kCursorArrow);
        stage->Push(L"Accounts", mAccounts, this, false, 0);
        break;
    }
    case kPlayId: {
        const std::wstring name = GamePlay::Profile::Get()->GetUserName();
        const bool defaultPlayer = name == L"Player" || name == L"Users" || name.empty();
        // Both conditions are needed: someone who really chose the name "Player" has the account
        // flag set and goes straight into the game, while a fresh profile is asked for a name
        // first.
        if (defaultPlayer && !GamePlay::Profile::Get()->GetBool(Keys::kPlayerAccountUsed, false)) {
            // The name is asked for before the screen shows: with no player
            // left to list (the users list gone from under the game) the
            // screen would make the default player on its own and close
            // while it is pushed. A damaged file found on the way is told
            // by the next menu, not over the name being typed.
            mAccounts = new Quill::Accounts();
            mAccounts->PromptFirstName();
            mCorruptCheckAllowed = false;
            stage->Push(L"AccountsStart", mAccounts, this, false, 0);
        } else {
            StartGame();
        }
        break;
    }
    case kSurvivalId:
    case kRelaxId: {
        const bool survival = id == kSurvivalId;
        if (IsUnlocked(survival ? kSurvivalBonus : kRelaxBonus)) {
            // The mode is set before the Play step and nothing on that path resets it, so it holds
            // even when the name prompt comes in between and StartGame runs only from
            // StageFinished.
            Quill::Levels_Manager::Get()->SetMode(survival ? Quill::Levels_Manager::kSurvival
                                                           : Quill::Levels_Manager::kRelax);
            mStartPending = true;
            ButtonDepress(kPlayId);
        } else {
            ShowInfo(survival ? 's' : 'r');
        }
        break;
    }
    default:
        break;
    }
}

void MainMenu::OpenOptions() {
    mOptions = new Quill::Options();
    GameTheater::Stage::Get()->Push(L"Options", mOptions, this, false, 0);
}

void MainMenu::ShowInfo(char code) {
    mInfoDialog = new Quill::TMainMenu_info(code);
    GameTheater::Stage::Get()->Push(L"Info", mInfoDialog, this, false, 0);
}

void MainMenu::ButtonMouseEnter(int id) {
    if (mSoundPlayer)
        mSoundPlayer->PlaySound(Quill::SFX_Button_Over, true);
    if (id == kSurvivalId)
        mSurvivalHover = true;
    else if (id == kRelaxId)
        mRelaxHover = true;
}

void MainMenu::ButtonMouseLeave(int) {
    // Both hints share one alpha, so leaving a button clears both flags and lets the next hint
    // fade in from nothing.
    mSurvivalHover = mRelaxHover = false;
    mHintAlpha = 0;
}

void MainMenu::StageFinished(std::wstring name, int code) {
    // The pushed screen had the keyboard focus. It is taken back before the code is looked at, so
    // an ignored result returns it too.
    if (widgetManager)
        widgetManager->SetFocus(this);
    if (code == kStageIgnored)
        return;
    if (name == L"Accounts") {
        mAccounts = nullptr;
        mCorruptCheckAllowed = true;
        // The current profile may now be another player's, with other bonuses unlocked.
        RefreshModeButtons();
    } else if (name == L"Sure") {
        // Any other answer just leads back to the menu.
        if (code == Quill::TMyDialog::kYesCode)
            GameTheater::Stage::Get()->Pop(kQuit, 0);
    } else if (name == L"Options") {
        mOptions = nullptr;
        // The options screen asks to be built anew, after a display change.
        if (code == kRebuildOptions)
            OpenOptions();
    } else if (name == L"AccountsStart") {
        mAccounts = nullptr;
        mCorruptCheckAllowed = true;
        // The game starts whatever code the name prompt ended with, except the ignored one above.
        StartGame();
    } else if (name == L"Info") {
        mInfoDialog = nullptr;
    }
}

void MainMenu::StageCovered(std::wstring) {
    // DrawOverlay leaves out the player's name while another screen covers the menu.
    mNameVisible = false;
}

void MainMenu::StageUncovered(std::wstring, int) {
    mNameVisible = true;
}

void MainMenu::CheckCorruptedProfile() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    // While the check is held back the flags stay set, so the message is only delayed: a later
    // Update finds them and shows it.
    if (!(profile->mUserCorrupted || profile->mUsersCorrupted) || !mCorruptCheckAllowed)
        return;
    GameTheater::Stage::Get()->Push(L"corruptedProfile", new Quill::corruptedProfile(), this, false, 0);
    // Both flags are cleared together, so damage to both files gives one message, and the next
    // Update doesn't push it again.
    profile->mUserCorrupted = false;
    profile->mUsersCorrupted = false;
}

void MainMenu::Update() {
    Widget::Update();
    CheckCorruptedProfile();
    mStartPending = false;
    UpdatePasserTimers();
    if (Quill::TGameCenter* center = Quill::TInstances::Get()->gameCenter)
        center->Update();
}

void MainMenu::UpdateF(float dt) {
    Widget::UpdateF(dt);
    AnimateEyes();
    UpdatePassers(dt);
    // The boards have to move before the buttons are placed, or the buttons would trail them by a
    // frame.
    AnimateBoards(dt);
    PlaceButtonsOnBoards();
    SortPassers();
    MarkDirty();
}

// Buttons ride on their boards until the boards rest, then sit exactly at
// their layout positions.
void MainMenu::PlaceButtonsOnBoards() {
    // The offset is the board's distance from the first point of its path, which is thus its
    // resting place. With a first Y of 200 and a present Y of 150 it is -50, and a button laid out
    // at 310 is drawn at 260. A missing board or an empty path gives 0, the layout position.
    const auto offset = [this](size_t index, float* dx, float* dy) {
        *dx = *dy = 0;
        if (index >= mBoards.size())
            return;
        const sBoard& board = mBoards[index];
        if (!board.mPathX.empty() && !board.mPathY.empty()) {
            *dx = board.mX - board.mPathX.front();
            *dy = board.mY - board.mPathY.front();
        }
    };
    const auto ride = [&](Quill::ButtonWidget* button, const sButtonLayout& l, size_t board) {
        float dx, dy;
        offset(board, &dx, &dy);
        // These five follow their boards only up and down; x stays where Resize put it.
        if (button)
            button->Resize(button->x, int(float(l.y + l.picY) + dy), button->width, button->height);
    };
    ride(mPlayButton, mStart, kPlayBoard);
    ride(mSurvivalButton, mSurvival, kSurvivalBoard);
    ride(mRelaxButton, mRelax, kRelaxBoard);
    ride(mOptionsButton, mOptionsLayout, kOptionsBoard);
    ride(mExitButton, mExit, kExitBoard);
    float dx, dy;
    // The change button, the welcome text and the name share the first board and follow it in both
    // directions. Each is computed from its base position and not from its last one, so rounding
    // doesn't build up.
    offset(kNameBoard, &dx, &dy);
    if (mChangePlayerButton)
        mChangePlayerButton->Resize(int(float(mAccountsBtnX) + dx), int(float(mAccountsBtnY) + dy),
                                    mChangePlayerButton->width, mChangePlayerButton->height);
    mWelcomeX = int(float(mWelcomeBaseX) + dx);
    mWelcomeY = int(float(mWelcomeBaseY) + dy);
    mNameCenterX = int(float(mNameCenterBaseX) + dx);
    mNameCenterY = int(float(mNameCenterBaseY) + dy);
}

MainMenu::sBoard& MainMenu::FindAccountBoard() {
    for (sBoard& board : mBoards)
        if (board.mIsAccountBoard)
            return board;
    // Callers must catch this; the menu itself treats a missing board as harmless.
    throw accBtnNotFound();
}

Quill::Rect MainMenu::GetAccountBoardRect() {
    for (const sBoard& board : mBoards) {
        if (!board.mIsAccountBoard)
            continue;
        const Quill::QuillImage* image = board.mImage.Get();
        return Quill::Rect(int(board.mX), int(board.mY), image ? image->GetWidth() : 0, image ? image->GetHeight() : 0);
    }
    // An empty rectangle contains no point, so without an account board the mouse tests in
    // MouseMove and MouseDown fail by themselves.
    return Quill::Rect(0, 0, 0, 0);
}

void MainMenu::MouseMove(int px, int py) {
    const Quill::Rect r = GetAccountBoardRect();
    // Right and bottom edges are outside: x 100 with a width of 50 takes in 100 to 149.
    const bool inside = px >= r.x && py >= r.y && px < r.x + r.width && py < r.y + r.height;
    try {
        FindAccountBoard().mHovered = inside;
    } catch (const accBtnNotFound&) {
    }
}

void MainMenu::MouseDown(int px, int py, int) {
    Quill::QuillAppBase* app = Quill::GetApp();
    if (app && app->GetCustomCursorsEnabled())
        app->SetCursor(kCursorPressed);
    const Quill::Rect r = GetAccountBoardRect();
    // The whole board acts as a change-player button and reacts to the press, not the release.
    // ButtonDepress then puts the arrow cursor back, replacing the pressed one set above.
    if (px >= r.x && py >= r.y && px < r.x + r.width && py < r.y + r.height)
        ButtonDepress(kChangePlayerId);
}

void MainMenu::MouseUp(int, int, int) {
    SetAppCursor(kCursorArrow);
}

void MainMenu::KeyDown(int keyCode) {
    // Takes the full Play path, so a fresh player is asked for a name here too.
    if (keyCode == kMainMenuKeyReturn)
        ButtonDepress(kPlayId);
}

void MainMenu::DrawOverlay(Quill::Graphics* g) {
    g->PushState();
    g->SetFont(Quill::FONT_ARIAL_12);
    if (mNameVisible && Quill::FONT_ARIAL_12) {
        g->SetColor(Quill::Color::White);
        g->WriteString(GamePlay::Profile::Get()->GetUserName(), mNameCenterX, mNameCenterY, -1, 0);
    }
    // A locked mode's hint hangs just under its button.
    const auto below = [](const sButtonLayout& l) { return l.y + l.picY + l.picHei + kHintGap; };
    // The lock is tested on every draw, so a hint vanishes as soon as its mode is unlocked, even
    // with the mouse still on the button.
    if (mSurvivalHover && !IsUnlocked(kSurvivalBonus))
        DrawHint(g, mHintImage.Get(), below(mSurvival), L"IDS_MAIN_MENU_SURV_UNAVAILABLE");
    if (mRelaxHover && !IsUnlocked(kRelaxBonus))
        DrawHint(g, mHintImage.Get(), below(mRelax), L"IDS_MAIN_MENU_RELAX_UNAVAILABLE");
    g->PopState();
}

// Each drawn frame raises the hint's alpha by 8, so it fades in over 32
// frames.
void MainMenu::DrawHint(Quill::Graphics* g, Quill::QuillImage* frame, int frameY, const wchar_t* textId) {
    const Quill::Rect textRect(520, frameY + 10, 270, 54);
    // The counter itself runs past 255 while the mouse stays; only the colour is capped.
    // ButtonMouseLeave sets it back to 0.
    mHintAlpha += kHintStep;
    g->SetColorizeImages(true);
    g->SetColor(Quill::Color(255, 255, 255, mHintAlpha > 255 ? 255 : mHintAlpha));
    if (frame)
        g->DrawImage(frame, 500, frameY);
    Quill::QuillAppBase* app = Quill::GetApp();
    // Without the font or the string table the frame appears with no text. The font, colour and
    // colorize settings made here are undone by the PopState in DrawOverlay, so another caller
    // needs its own PushState and PopState.
    if (!Quill::FONT_CREDITS_BLACK || !app || !app->GetStrings())
        return;
    g->SetFont(Quill::FONT_CREDITS_BLACK);
    g->WriteWordWrapped(textRect, app->GetStrings()->GetString(textId, L""), -1, 0);
}

} // namespace GameScreens
