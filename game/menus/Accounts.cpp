/*
 * Runs the screen where a player is chosen, created or deleted, backed by a profile store that has
 * one current document at a time. The letter in mMode steers it: 'm' shows the list, 'a' asks for
 * a name, 'd' confirms a deletion, and 'A' makes the first player without asking. Button presses
 * change the mode or start a window's animation, and Update finishes the step once that window
 * reports itself closed. UpdateF shows and places the controls from the animators' channels on
 * each frame. Methods that switch the store to the users list must get it back to a player before
 * that player's values are used or saved.
 */
#include "game/menus/Accounts.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/menus/QuitDialogs.h"
#include "game/shell/BoundResources.h"
#include "game/shell/PlayerName.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TMainMenu_Parent.h"
#include "game/shell/TScreenDimmer.h"
#include "game/shell/TSoundPlayer.h"

#include <cstdlib>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

// This name serves both as the document to load and as the current user's name while the list is
// being written. The document maps each player's name to a file number.
constexpr wchar_t kUsers[] = L"Users";
constexpr wchar_t kDefaultPlayer[] = L"Player";
// A screen opened with this many players listed offers no Create.
constexpr int kCreateLimit = 6;
constexpr int kAccountsCursorPressed = 4;
constexpr int kAccountsDimStep = 15, kAccountsDimMaximum = 100;
// The player rows lie this far above the list's place; the list draws its
// lines this far inside its border.
constexpr int kRowLift = 22, kListInset = 4;

TSoundPlayer* Sounds() {
    return TInstances::Get()->soundPlayer;
}

void AccountsPlayEffect(int32_t effect) {
    if (TSoundPlayer* player = Sounds())
        player->PlaySound(effect, true);
}

// Without an application the result is an empty reference, so code that draws such a picture tests
// Get() first.
ImageRef AccountsPicture(const std::wstring& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

// A missing application or string table gives empty text, so a label goes blank instead of
// stopping the screen.
std::wstring String(const wchar_t* id) {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(id, L"") : std::wstring();
}

// The four ranges are the ASCII marks around the digits and letters: '_' is 95 and counts, while a
// space (32), digits, letters and everything above 126 do not.
bool IsPunctuation(wchar_t c) {
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// Only A to Z are folded, whatever the locale: "ANNA" equals "anna", but accented letters must
// match exactly.
bool SameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Only the space counts as blank, so a tab does not; an empty string is blank too, because the
// search finds nothing.
bool IsBlank(const std::wstring& text) {
    return text.find_first_not_of(L' ') == std::wstring::npos;
}

GamePlay::Profile* Store() {
    return GamePlay::Profile::Get();
}

// A finished or empty animator gives false; UpdateF uses this to tell a moving window from one at
// rest.
bool KeysLeft(const TKeyframeAnimator& animator) {
    for (const TKeyframeAnimator::sChannel& channel : animator.running)
        if (channel.HasKeys())
            return true;
    return false;
}

// The animator may hold fewer channels than asked for, so the caller names the value that means
// "at rest", such as 1 for a scale or 0 for an offset.
float AccountsChannel(const TKeyframeAnimator& animator, size_t channel, float fallback) {
    return animator.running.size() > channel ? animator.running[channel].value : fallback;
}

} // namespace

// The controls must exist before SetMode, which uses the list, the name field and the buttons
// without testing them.
Accounts::Accounts() {
    mMode = 'm';
    mCreateAllowed = true;
    LoadLayout();
    CreateControls();
    Resize(ApplicationArea());
    SetMode('m');
    const auto window = [](const wchar_t* picture, int wx, int wy) {
        auto animator = std::make_unique<TKeyframeAnimator>();
        animator->image = AccountsPicture(std::wstring(L"data/accounts/") + picture);
        animator->baseX = wx;
        animator->baseY = wy;
        animator->SetPreset1();
        return animator;
    };
    // The base positions are the windows' resting places; UpdateF adds the animated offset to them
    // when it places the controls.
    mProfilesWindow = window(L"window_profiles", mWindowX, mWindowY);
    mNewPlayerWindow = window(L"window_newplayer", mAddWindow.x, mAddWindow.y);
    mDeleteWindow = window(L"window_delete", mAddWindow.x, mAddWindow.y);
    mSelectionImage = AccountsPicture(L"data/accounts/namebox_1");
    mDimmer = std::make_unique<TScreenDimmer>(Color(0, 0, 0, 255), kAccountsDimStep, kAccountsDimMaximum);
    mErrorDialog = nullptr;
    mNameError = 'n';
}

Accounts::~Accounts() {
    RemoveAllWidgets(true, false);
}

// A null label id leaves the label empty. Ok and Cancel are made that way because SetMode gives
// them their text for each mode.
DialogButton* Accounts::MakeButton(int id, const wchar_t* labelId) {
    auto* button = new DialogButton(IMAGE_BUTTON_MEDIUM_1, id, this);
    button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    static const int kLabelColours[][3] = {{255, 255, 255}, {251, 194, 255}};
    button->SetColors(kLabelColours, 2);
    button->buttonImage = IMAGE_BUTTON_MEDIUM_0;
    button->overImage = button->downImage = IMAGE_BUTTON_MEDIUM_1;
    // One source rectangle serves all three looks. The place on screen comes later, from Resize
    // and UpdateF, which use mMedium0.
    const Rect cel(mMedium1.x, mMedium1.y, mMedium1.wid, mMedium1.hei);
    button->normalRect = button->overRect = button->downRect = cel;
    button->showHandCursor = true;
    if (labelId)
        button->label = String(labelId);
    AddWidget(button);
    return button;
}

void Accounts::CreateControls() {
    // Names read at a glance in the larger bold font.
    mUserList = new ListWidget(kListId, FONT_ARIAL_18 ? FONT_ARIAL_18 : FONT_ARIAL_11, this);
    mUserList->justify = 1;
    // GetRowTop spaces the row pictures by the same distance, so changing one without the other
    // would pull the names off their rows.
    mUserList->itemHeight = mListDeltaY;
    mUserList->drawOutline = true;
    mUserList->handCursorOverLines = true;
    static const int kListColours[][4] = {{216, 203, 142, 0},   {216, 203, 142, 0}, {255, 255, 255, 255},
                                          {255, 255, 255, 255}, {255, 154, 53, 0},  {255, 255, 255, 255}};
    mUserList->SetColors(kListColours, 6);
    AddWidget(mUserList);

    mNameEdit = new EditWidget(kEditId, this);
    mNameEdit->SetFont(FONT_ARIAL_11);
    mNameEdit->maxPixels = kMaxPlayerNamePixels;
    mNameEdit->visible = false;
    static const int kEditColours[][4] = {{170, 27, 27, 0},   {170, 27, 27, 0}, {255, 255, 255, 255},
                                          {40, 25, 255, 100}, {0, 0, 0, 0},     {0, 0, 0, 255}};
    mNameEdit->SetColors(kEditColours, 6);
    AddWidget(mNameEdit);

    // The login name is offered as the new player's name. It is shortened
    // to fit, but not filtered like typed text; only a name the store keeps
    // for itself is never offered, and control characters are left out.
    std::wstring offered = Store()->GetSystemUserName();
    // Control characters go first, so that the reserved-name test below sees the name without
    // them.
    std::erase_if(offered, IsControlCharacter);
    if (GamePlay::Profile::IsReservedName(offered))
        offered.clear();
    // The name loses one character at a time from its end until it fits the limit set on the field
    // above. Without the font its width can't be measured, and it stays whole.
    if (FONT_ARIAL_11)
        while (!offered.empty() && FONT_ARIAL_11->StringWidth(offered) > kMaxPlayerNamePixels)
            offered.pop_back();
    mNameEdit->SetText(offered);

    mSelectButton = MakeButton(kSelectId, L"IDS_ACCOUNT_BTTN_SELECT");
    mCreateButton = MakeButton(kCreateId, L"IDS_ACCOUNT_BTTN_CREATE");
    mDeleteButton = MakeButton(kDeleteId, L"IDS_ACCOUNT_BTTN_DELETE");
    mOkButton = MakeButton(kOkId, nullptr);
    mCancelButton = MakeButton(kCancelId, nullptr);

    mUserName = Store()->GetUserName();
    FillUserList();
    // A current name that is not listed gives a negative line, and the selection then falls to the
    // first row.
    const int line = mUserList->GetLineIdx(mUserName);
    mSelectedIndex = line >= 0 ? line : 0;
}

// Returns null when no button has the id.
DialogButton* Accounts::GetButton(int id) const {
    for (DialogButton* button : {mCreateButton, mDeleteButton, mSelectButton, mOkButton, mCancelButton})
        if (button && button->id == id)
            return button;
    return nullptr;
}

// The users list is the store's document "Users"; whoever was current
// stays so by name.
void Accounts::FillUserList() {
    // Loading the list moves the store off the current player, so the name is kept here and put
    // back at the end. Only the name returns; the player's values are loaded by ApplyUserSettings
    // or DeleteCurrentUser.
    const std::wstring current = Store()->GetUserName();
    Store()->LoadUser(kUsers);
    const std::vector<std::wstring> names = Store()->GetUserList();
    mUserList->RemoveAll();
    mListedCount = 0;
    std::vector<std::string> warnings;
    for (const std::wstring& name : names) {
        // AddNewUser keeps the last player's name as an entry of this same document, so it has to
        // be skipped or it would show up as a player.
        if (name == Keys::kLastUser)
            continue;
        // A name refused here is not counted in mListedCount either, so it doesn't use up one of
        // the places that limit Create.
        if (!IsAdmittedPlayerName(name)) {
            warnings.push_back(FormatString("a listed player's name (%zu characters) is not one a player can enter; "
                                            "it is not shown",
                                            name.size()));
            continue;
        }
        // The window has rows for as many players as the game makes; more
        // were added by hand, and would run over its buttons.
        if (mListedCount++ < kCreateLimit)
            mUserList->AddLine(name, false);
    }
    // The count runs on past the rows shown: with 8 admitted names the list gets 6 lines,
    // mListedCount is 8, and the warning speaks of the last 2.
    if (mListedCount > kCreateLimit)
        warnings.push_back(FormatString("%d players are listed, more than the %d the screen shows; the last %d are "
                                        "not shown",
                                        mListedCount, kCreateLimit, mListedCount - kCreateLimit));
    // The screen fills its list when it is made and again when it is shown:
    // what is wrong with the list is told once, and again only if it changed.
    if (warnings != mListWarnings)
        for (const std::string& warning : warnings)
            KMiscTools::log("Quill::Accounts: WARNING : %s", warning.c_str());
    mListWarnings = std::move(warnings);
    Store()->SetUserName(current);
}

void Accounts::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
    FillUserList();
    // Asked for a first player's name (PromptFirstName), the screen waits
    // for it, whatever the list holds; the name field takes the keys.
    if (mMode == 'a') {
        // The earlier SetMode call may have run before there was a manager to give the focus, so
        // it is repeated now to move the keys from the screen to the name field.
        SetMode('a');
        return;
    }
    if (mUserList->GetLineCount() == 0) {
        // Mode 'A' makes TryCreateUser pop the screen as soon as the default player is stored, so
        // nothing below applies.
        mMode = 'A';
        TryCreateUser(kDefaultPlayer);
        return;
    }
    mUserName = Store()->GetUserName();
    mUserList->SetSelect(mUserList->GetLineIdx(mUserName));
    // Six listed players already switch Create off. The button itself follows at the next SetMode,
    // and DeleteCurrentUser works the flag out again after a deletion.
    if (mListedCount >= kCreateLimit)
        mCreateAllowed = false;
}

// The screen gives itself up for deletion when it leaves the manager, so a pointer to it must not
// be kept beyond this point.
void Accounts::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    ScreenFactory::DeleteLater(this);
}

// Sets the controls only and leaves mMode alone, so a caller that changes mode must set both.
// Modes 'a' and 'A' look the same, and a letter not handled above falls to the list view. With
// keepFocus the call can be repeated each frame without pulling the keys away from another widget.
void Accounts::SetMode(char mode, bool keepFocus) {
    const bool listed = mUserList->GetLineCount() > 0;
    switch (mode) {
    case 'A':
    case 'a':
        mCreateButton->visible = mSelectButton->visible = mDeleteButton->visible = false;
        mOkButton->visible = mCancelButton->visible = true;
        mOkButton->label = String(L"IDS_YES");
        mCancelButton->label = String(L"IDS_NO");
        mNameEdit->visible = true;
        mUserList->visible = false;
        if (widgetManager && !keepFocus)
            widgetManager->SetFocus(mNameEdit);
        break;
    case 'd':
        mCreateButton->visible = mSelectButton->visible = mDeleteButton->visible = false;
        mOkButton->visible = mCancelButton->visible = true;
        mOkButton->label = String(L"IDS_YES");
        mCancelButton->label = String(L"IDS_NO");
        mNameEdit->visible = false;
        EmptyEdit();
        mUserList->visible = false;
        break;
    default:
        mCreateButton->visible = mCreateAllowed;
        mSelectButton->visible = mDeleteButton->visible = true;
        mOkButton->visible = mCancelButton->visible = false;
        mNameEdit->visible = false;
        // With no players listed the text is kept, so the login name offered by CreateControls
        // survives the constructor's SetMode('m') and is there when the first name is asked for.
        if (listed)
            EmptyEdit();
        mUserList->visible = true;
        break;
    }
}

void Accounts::EmptyEdit() {
    mNameEdit->SetText(L"");
}

// Only the full-width small letters U+FF41 to U+FF5A change: 0xFF43 lies 2 past the first and
// becomes 'c'. Full-width capitals and digits stay as they are.
std::wstring Accounts::NormalizeFullWidth(const std::wstring& name) {
    std::wstring result = name;
    for (wchar_t& c : result)
        if (c >= 0xFF41 && c <= 0xFF5A)
            c = wchar_t(L'a' + (c - 0xFF41));
    return result;
}

// The duplicate test looks at the name as it will be stored, so a name that
// differs only by full-width letters cannot take another player's entry.
bool Accounts::TryCreateUser(const std::wstring& candidate) {
    // A refusal leaves the store and the list untouched and puts its reason in mNameError: 'd' for
    // a name that is taken or reserved, 's' for a blank one. ShowNameError picks its dialog by
    // that letter.
    const std::wstring stored = NormalizeFullWidth(candidate);
    for (int i = 0; i < mUserList->GetLineCount(); ++i) {
        // Both sides are normalized and then compared without ASCII case, so a listed "Anna" also
        // blocks "ANNA" and "anna".
        if (SameIgnoringAsciiCase(NormalizeFullWidth(mUserList->GetStringAt(i)), stored)) {
            mNameError = 'd';
            return false;
        }
    }
    if (IsBlank(candidate)) {
        mNameError = 's';
        return false;
    }
    // The users list keeps these names for itself: as a player's they would
    // map nobody to a file, or shadow the list.
    if (GamePlay::Profile::IsReservedName(stored)) {
        mNameError = 'd';
        return false;
    }
    // AddNewUser takes no argument and works on mUserName, so the name must be set first.
    mUserName = candidate;
    AddNewUser();
    // Only the automatic first player leaves the screen from here; in mode 'a' the callers start
    // the closing animation themselves.
    if (mMode == 'A')
        GameTheater::Stage::Get()->Pop(kFirstPlayerMade, 0);
    return true;
}

// Works in two halves: first the users list is current and gets the name with its file number,
// then the new player becomes current and gets the default volumes. mUserName ends up in its
// normalized form, the key under which the list holds the player.
void Accounts::AddNewUser() {
    mUserList->AddLine(mUserName, false);
    mUserList->SetSelect(mUserList->GetLineCount() - 1);
    GamePlay::Profile* store = Store();
    // If no list can be loaded, the store is switched to that name all the same, so the entries
    // below go to the list and not to whoever was current.
    if (!store->LoadUser(kUsers))
        store->SelectUser(kUsers);
    store->SetUserName(kUsers);
    const std::wstring fileNumber = store->ReserveNewPlayerFile();
    mUserName = NormalizeFullWidth(mUserName);
    store->SetString(mUserName, fileNumber);
    // Recorded as the list's last player in the write that lists her: a
    // start cut short before the settings name her greets her, not a new
    // default player.
    store->SetString(Keys::kLastUser, mUserName);
    // SaveUser takes no name and writes the current document, so it has to come before SelectUser.
    // In the other order the new list entry would not be saved as part of the list.
    store->SaveUser();
    store->SelectUser(mUserName);
    SetDefaultVolumes();
    if (mUserName == kDefaultPlayer) {
        store->SetBool(Keys::kPlayerAccountUsed, true);
        store->SaveUser();
    }
}

// A player's deletion reaches files only through the users list's file
// number, which the store checks; a tampered or unlisted entry removes the
// list entry and nothing else.
void Accounts::DeleteCurrentUser() {
    GamePlay::Profile* store = Store();
    if (!store->DeleteUser(mUserName))
        KMiscTools::log("Quill::Accounts::DeleteCurrentUser: no file of \"%s\" was removed",
                        WideToNarrow(mUserName).c_str());
    // The entry goes after the file, because DeleteUser finds the file through the number this
    // entry holds.
    store->LoadUser(kUsers);
    store->RemoveString(mUserName);
    store->SaveUser();
    FillUserList();
    // FillUserList has just recounted: from 6 players 5 are left and Create returns, but from 7
    // there are still 6 and it stays off.
    mCreateAllowed = mListedCount < kCreateLimit;
    if (mUserList->GetLineCount() > 0) {
        mUserName = mUserList->GetStringAt(0);
        mUserList->SetSelect(0);
        mSelectedIndex = 0;
        // The remaining player is loaded, not only named: a later save (at
        // shutdown, for one) must write that player's values, never the
        // users list, into the player's file.
        store->LoadUser(mUserName);
    } else {
        store->SetUserName(L"");
    }
}

// Each volume goes both into the store and to the running application, so the new player hears the
// defaults at once. The store is not saved here.
void Accounts::SetDefaultVolumes() {
    GamePlay::Profile* store = Store();
    store->SetInt(Keys::kMusicVolume, Keys::kDefaultMusicVolume);
    store->SetInt(Keys::kSoundVolume, Keys::kDefaultSoundVolume);
    store->SetInt(Keys::kLocalSoundVolume, Keys::kDefaultLocalSoundVolume);
    store->SetInt(Keys::kVoiceVolume, Keys::kDefaultVoiceVolume);
    // The sound player takes a fraction, while the application below takes the stored numbers as
    // they are. The divisor is 100.0 because an integer division would turn any value under 100
    // into 0.
    if (TSoundPlayer* player = Sounds())
        player->SetMusicVolume(Keys::kDefaultMusicVolume / 100.0);
    if (QuillAppBase* app = GetApp()) {
        app->SetMusicVolume(Keys::kDefaultMusicVolume);
        app->SetSfxVolume(Keys::kDefaultSoundVolume);
        app->SetVoiceVolume(Keys::kDefaultVoiceVolume);
        app->SetLocalSoundVolume(Keys::kDefaultLocalSoundVolume);
    }
}

// ApplyPlayerSettings is given no name, so the player has to be loaded before it runs.
void Accounts::ApplyUserSettings(const std::wstring& name) {
    Store()->LoadUser(name);
    TMainMenu_Parent::ApplyPlayerSettings();
}

void Accounts::ShowNameError() {
    // Enter stays off in the name field while the dialog is up; StageFinished turns it on again.
    mNameEdit->ignoreEnter = true;
    mErrorDialog = new TAccount_NewName_Error(mNameError == 'd' ? 0 : 1);
    // StageFinished recognizes the dialog by this exact name, so the two strings must stay the
    // same. If they differed, Enter would remain ignored after the dialog closed.
    GameTheater::Stage::Get()->Push(L"Account_NewName_Error", mErrorDialog, this, false, 0);
}

// Enter takes names again once the player has read why the last one was
// refused.
void Accounts::StageFinished(std::wstring name, int) {
    if (name == L"Account_NewName_Error") {
        mErrorDialog = nullptr;
        mNameEdit->ignoreEnter = false;
        if (widgetManager && (mMode == 'a' || mMode == 'A'))
            widgetManager->SetFocus(mNameEdit);
    }
}

bool Accounts::AllowChar(int, wchar_t c) {
    return !IsPunctuation(c);
}

void Accounts::EditWidgetText(int, const std::wstring& text) {
    // Enter on an empty field does nothing, whereas Ok on an empty field goes through
    // TryCreateUser and brings up the error dialog.
    if (text.empty())
        return;
    if (TryCreateUser(text)) {
        mNameEdit->ignoreEnter = false;
        EmptyEdit();
        mNameEdit->visible = false;
        mMode = 'm';
        SetMode('m');
        if (widgetManager)
            widgetManager->SetFocus(this);
        // An accepted name goes on as if Select had been pressed, so the new player's settings are
        // applied and the screen starts to close.
        ButtonDepress(kSelectId);
    } else {
        ShowNameError();
    }
}

void Accounts::ListClicked(int id, int line, int clickCount) {
    if (id != kListId || clickCount <= 0)
        return;
    mUserList->SetSelect(line);
    mUserName = mUserList->GetStringAt(line);
    // Update sets the list's selection from this index each time, so a selection made on the list
    // alone would soon be undone.
    mSelectedIndex = line;
    if (clickCount == 2) {
        ApplyUserSettings(mUserName);
        ButtonDepress(kSelectId);
    }
}

// Gives back the picture that UpdateF removes from resting buttons, ready for the next animation.
// Null buttons are skipped, so fewer than three can be passed.
void Accounts::RestoreComponentImages(DialogButton* a, DialogButton* b, DialogButton* c) {
    for (DialogButton* button : {a, b, c})
        if (button)
            button->componentImage = IMAGE_BUTTON_MEDIUM_1;
}

// Also called by EditWidgetText and ListClicked, which then get the click sound and the same
// closing as a real press. Create and Delete only switch mode, Select starts the closing, and Ok
// and Cancel share the code after the switch.
void Accounts::ButtonDepress(int id) {
    AccountsPlayEffect(SFX_Button_Click);
    GamePlay::Profile* store = Store();
    switch (id) {
    case kCreateId:
        mMode = 'a';
        SetMode('a');
        return;
    case kDeleteId:
        mMode = 'd';
        SetMode('d');
        return;
    case kSelectId:
        ApplyUserSettings(mUserName);
        if (mUserName == kDefaultPlayer) {
            store->SetBool(Keys::kPlayerAccountUsed, true);
            store->SaveUser();
        }
        RestoreComponentImages(mCreateButton, mDeleteButton, mSelectButton);
        // Nothing is popped here: Update does that later, when this window is closed and the
        // dimmer allows it. The player's settings are already applied by then.
        mProfilesWindow->Start();
        mDimmer->StartFadeOut();
        return;
    case kOkId:
        if (mMode == 'a' || mMode == 'A') {
            if (!TryCreateUser(mNameEdit->text)) {
                // A refused name returns early, so the mode and the typed text stay as they are
                // and the player can correct it.
                ShowNameError();
                return;
            }
        } else if (mMode == 'd') {
            mNameEdit->ignoreEnter = false;
            DeleteCurrentUser();
        }
        break;
    case kCancelId:
        break;
    default:
        return;
    }
    // Cancel, and the end of an accepted Ok.
    const bool listed = mUserList->GetLineCount() > 0;
    if (listed && widgetManager)
        widgetManager->SetFocus(this);
    // Leaving name entry while players are listed ends the whole screen, for Cancel as well as Ok.
    // The player applied is the new one after Ok and the one selected before after Cancel.
    if (mMode == 'a' && listed) {
        ApplyUserSettings(mUserName);
        mProfilesWindow->Start();
        mDimmer->StartFadeOut();
        RestoreComponentImages(mOkButton, mCancelButton);
        mNewPlayerWindow->Start();
    } else {
        RestoreComponentImages(mOkButton, mCancelButton);
        mDeleteWindow->Start();
    }
}

void Accounts::ButtonMouseEnter(int) {
    AccountsPlayEffect(SFX_Button_Over);
}

void Accounts::MouseDown(int, int, int) {
    if (QuillAppBase* app = GetApp())
        app->SetCursor(kAccountsCursorPressed);
}

// The player in mUserName is deleted first, file and list entry, so call this only when that
// player is meant to go. It can be called before the screen is shown, since AddedToManager leaves
// mode 'a' in place.
void Accounts::PromptFirstName() {
    DeleteCurrentUser();
    mMode = 'a';
    SetMode('a');
    // Set directly, whole text selected, so typing replaces the offer.
    mNameEdit->text = kDefaultPlayer;
    mNameEdit->leftPos = 0;
    mNameEdit->cursorPos = 0;
    // For "Player" this is 6, and with the cursor at 0 the selection covers all six characters.
    mNameEdit->hilitePos = int(mNameEdit->text.size());
    // Only drawing is affected: UpdateF still advances the profiles window, because its opacity
    // decides when the controls may appear.
    mHideProfilesWindow = true;
}

void Accounts::Update() {
    Widget::Update();
    mUserList->SetSelect(mSelectedIndex);
    mDimmer->Update();
    // Both the window and the dimmer must be done. The flag is cleared before the pop so that a
    // further Update does not pop a second time.
    if (mProfilesWindow->closed && mDimmer->CanClose()) {
        mProfilesWindow->closed = false;
        GameTheater::Stage::Get()->Pop(kClosed, 0);
    }
    if (mNewPlayerWindow->closed) {
        mNewPlayerWindow->closed = false;
        RestoreComponentImages(mOkButton, mCancelButton);
        // The preset is set again after closing so the window can be opened another time.
        mNewPlayerWindow->SetPreset1();
    }
    if (mDeleteWindow->closed) {
        mDeleteWindow->closed = false;
        RestoreComponentImages(mOkButton, mCancelButton);
        // After a deletion, or a deletion called off, the list returns as long as it has a player.
        // Once the last one is gone the screen asks for a name instead.
        mMode = mUserList->GetLineCount() > 0 ? 'm' : 'a';
        SetMode(mMode);
        mDeleteWindow->SetPreset1();
    }
}

void Accounts::UpdateF(float fraction) {
    Widget::UpdateF(fraction);
    MarkDirty();
    // The profiles window advances in every mode, the other two only in their own, so their
    // animations stand still until that mode is entered.
    mProfilesWindow->Update(fraction);
    if (mMode == 'a')
        mNewPlayerWindow->Update(fraction);
    else if (mMode == 'd')
        mDeleteWindow->Update(fraction);

    if (!KeysLeft(*mProfilesWindow))
        mCreateButton->componentImage = mDeleteButton->componentImage = mSelectButton->componentImage = nullptr;
    if (!KeysLeft(*mNewPlayerWindow) || !KeysLeft(*mDeleteWindow))
        mOkButton->componentImage = mCancelButton->componentImage = nullptr;

    // Controls show only once their window is opaque enough to take clicks.
    for (Widget* control : std::initializer_list<Widget*>{mCreateButton, mDeleteButton, mSelectButton, mOkButton,
                                                          mCancelButton, mNameEdit, mUserList})
        control->visible = false;
    // Everything was hidden just above, and SetMode brings back what the mode needs. Below the
    // threshold the controls stay hidden and take no clicks.
    if (AccountsChannel(*mProfilesWindow, TKeyframeAnimator::kAlpha, 0) >= float(mProfilesWindow->inputThreshold)) {
        // Showing the controls again each frame leaves the focus where it
        // is: a name-error dialog above keeps its keys.
        SetMode(mMode, true);
        // The name field lies on the new-player window, so it waits for that window's opacity as
        // well as the profiles window's.
        if (mMode == 'a' || mMode == 'A')
            mNameEdit->visible = AccountsChannel(*mNewPlayerWindow, TKeyframeAnimator::kAlpha, 0) >=
                                 float(mNewPlayerWindow->inputThreshold);
    }

    // The controls move with the window that belongs to the mode; its scale and vertical offset
    // are used for all the placing below.
    const TKeyframeAnimator& active = mMode == 'a'   ? *mNewPlayerWindow
                                      : mMode == 'd' ? *mDeleteWindow
                                                     : *mProfilesWindow;
    const float scale = AccountsChannel(active, TKeyframeAnimator::kScaleX, 1);
    const int y1 = int(AccountsChannel(active, TKeyframeAnimator::kOffsetY, 0));
    const QuillImage* profilesImage = mProfilesWindow->image.Get();
    const int w = profilesImage ? profilesImage->GetWidth() : 0;
    // The sideways shift of the buttons while the window is scaled. With a scale of 1.25 and a
    // picture 240 wide it is -60 / 3 = -20: a button starts 20 further left and is 40 wider, which
    // keeps its middle in place. At scale 1 it is 0.
    const int f = int((1.0f - scale) * float(w)) / 3;
    mWindowY = mProfilesWindow->baseY;

    const auto place = [&](DialogButton* button, const Point& offset, int originY) {
        button->Resize(offset.x + mMedium0.x + mWindowX + f, offset.y + y1 + mMedium0.y + originY,
                       mMedium0.wid + 2 * std::abs(f), mMedium0.hei);
    };
    place(mCreateButton, mAddButton, mWindowY);
    place(mDeleteButton, mDeleteButtonPos, mWindowY);
    place(mSelectButton, mSelectPos, mWindowY);
    if (mMode == 'a') {
        place(mOkButton, mAddOk, mNewPlayerWindow->baseY);
        place(mCancelButton, mAddCancel, mNewPlayerWindow->baseY);
        // Only the vertical place follows the animation; the left edge and the size stay as Resize
        // set them.
        mNameEdit->Resize(mNameEdit->x, mEdit.y + mNewPlayerWindow->baseY + y1, mNameEdit->width, mNameEdit->height);
    } else if (mMode == 'd') {
        place(mOkButton, mDeleteOk, mDeleteWindow->baseY);
        place(mCancelButton, mDeleteCancel, mDeleteWindow->baseY);
    }
    // The list's lines lie on the row pictures drawn 22 pixels above the
    // list's place, so each name sits in the middle of its row.
    mUserList->Resize(mUserList->x, mList.y + y1 + mWindowY - kRowLift - kListInset, mUserList->width,
                      mUserList->height);
}

void Accounts::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    // Until this button exists there is nothing to place; the list and the name field are created
    // before it.
    if (!mSelectButton)
        return;
    // These are the resting places, without any animated offset. UpdateF moves the controls from
    // here on each frame.
    const auto place = [&](DialogButton* button, const Point& offset) {
        button->Resize(mWindowX + offset.x + mMedium0.x, mWindowY + offset.y + mMedium0.y, mMedium0.wid, mMedium0.hei);
    };
    place(mSelectButton, mSelectPos);
    place(mCreateButton, mAddButton);
    place(mDeleteButton, mDeleteButtonPos);
    place(mOkButton, mMode == 'd' ? mDeleteOk : mAddOk);
    place(mCancelButton, mMode == 'd' ? mDeleteCancel : mAddCancel);
    mUserList->Resize(mWindowX + mList.x, mWindowY + mList.y, mList.wid, mList.hei);
    mNameEdit->Resize(mWindowX + mEdit.x, mWindowY + mEdit.y, mEdit.wid, mEdit.hei);
}

void Accounts::DrawCentred(Graphics* g, const wchar_t* textId, int cx, int cy) {
    g->WriteString(String(textId), cx, cy, -1, 0);
}

// With the list full, the place of the New button says why it is missing.
void Accounts::DrawPlayerLimit(Graphics* g, int y1) {
    if (!FONT_ARIAL_12)
        return;
    g->SetFont(FONT_ARIAL_12);
    // The same rectangle that UpdateF gives the Create button at scale 1, so the text fills the
    // gap the hidden button leaves.
    const Rect place(mWindowX + mAddButton.x + mMedium0.x, mWindowY + mAddButton.y + mMedium0.y + y1, mMedium0.wid,
                     mMedium0.hei);
    g->WriteWordWrapped(place, String(L"IDS_ACCOUNT_TEXT_FULL"), -1, 0);
}

// Rows lie 22 above the list's place. UpdateF puts the list widget itself 26 above, so that after
// its inset of 4 the first line of text starts level with the first row.
int Accounts::GetRowTop(int line) const {
    const int y1 = int(AccountsChannel(*mProfilesWindow, TKeyframeAnimator::kOffsetY, 0));
    return mList.y + y1 + mWindowY - kRowLift + line * mListDeltaY;
}

void Accounts::Draw(Graphics* g) {
    mDimmer->Draw(g);
    if (!mHideProfilesWindow)
        mProfilesWindow->Draw(g, -1, 0, 0);
    g->PushState();
    // Rows, selection and titles take the window's opacity, so they fade together with it.
    g->SetColor(Color(255, 255, 255, int(AccountsChannel(*mProfilesWindow, TKeyframeAnimator::kAlpha, 0))));
    g->SetColorizeImages(true);
    const int y1 = int(AccountsChannel(*mProfilesWindow, TKeyframeAnimator::kOffsetY, 0));
    if (!mHideProfilesWindow && mMode == 'm') {
        const int rowX = mWindowX + mList.x - 21;
        for (int i = 0; i < mUserList->GetLineCount(); ++i)
            if (IMAGE_EDIT_BG)
                g->DrawImage(IMAGE_EDIT_BG, rowX, GetRowTop(i));
        // Drawn after the row pictures so that it covers the chosen one; a negative index means no
        // row is selected.
        if (mSelectionImage.Get() && mUserList->selectIdx >= 0)
            g->DrawImage(mSelectionImage.Get(), rowX, GetRowTop(mUserList->selectIdx));
    }
    if (!mHideProfilesWindow && FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        DrawCentred(g, L"IDS_ACCOUNT_TITLE_PROFILES", mWindowX + mTitle.x, mWindowY + mTitle.y + y1);
    }
    if (!mHideProfilesWindow && mMode == 'm' && !mCreateAllowed)
        DrawPlayerLimit(g, y1);
    // Drawn last, so the second window lies over the profiles window. Mode 'A' has no window of
    // its own here.
    if (mMode == 'a' || mMode == 'd') {
        const TKeyframeAnimator& window = mMode == 'a' ? *mNewPlayerWindow : *mDeleteWindow;
        window.Draw(g, -1, 0, 0);
        // From here on the opacity is that of the upper window, which fades independently of the
        // profiles window below it.
        g->SetColor(Color(255, 255, 255, int(AccountsChannel(window, TKeyframeAnimator::kAlpha, 0))));
        g->SetColorizeImages(true);
        const int wy = int(AccountsChannel(window, TKeyframeAnimator::kOffsetY, 0));
        if (mMode == 'a') {
            if (IMAGE_EDIT_BG)
                g->DrawImage(IMAGE_EDIT_BG, mAddWindow.x + mEdit.x - 23, mAddWindow.y + mEdit.y + wy - 4);
            if (FONT_ARIAL_20) {
                g->SetFont(FONT_ARIAL_20);
                DrawCentred(g, L"IDS_ACCOUNT_TITLE_ADD", mAddWindow.x + mAddTitle.x, mAddWindow.y + mAddTitle.y + wy);
            }
            if (FONT_ARIAL_12) {
                g->SetFont(FONT_ARIAL_12);
                DrawCentred(g, L"IDS_ACCOUNT_TEXT_ADD", mAddWindow.x + mAddText.x, mAddWindow.y + mAddText.y + wy);
            }
        } else {
            if (FONT_ARIAL_20) {
                g->SetFont(FONT_ARIAL_20);
                DrawCentred(g, L"IDS_ACCOUNT_TITLE_DELETE", mDeleteOrigin.x + mDeleteTitle.x,
                            mDeleteOrigin.y + mDeleteTitle.y + wy);
            }
            if (FONT_ARIAL_12) {
                g->SetFont(FONT_ARIAL_12);
                DrawCentred(g, L"IDS_ACCOUNT_TEXT_DELETE", mDeleteOrigin.x + mDeleteText.x,
                            mDeleteOrigin.y + mDeleteText.y + wy);
            }
            if (FONT_ARIAL_11) {
                g->SetFont(FONT_ARIAL_11);
                // This is the same field that DeleteCurrentUser acts on, so the name shown is the
                // player an Ok will remove.
                g->WriteString(mUserName, mDeleteOrigin.x + mDeleteUserName.x, mDeleteOrigin.y + mDeleteUserName.y + wy,
                               -1, 0);
            }
        }
    }
    g->SetColorizeImages(false);
    // Undoes the colour and font changes made since PushState, so they don't reach whatever is
    // drawn next.
    g->PopState();
}

} // namespace Quill
