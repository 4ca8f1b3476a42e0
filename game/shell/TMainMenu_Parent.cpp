#include "game/shell/TMainMenu_Parent.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "game/menus/MainMenu.h"
#include "game/shell/GameManager.h"
#include "game/shell/PlayerName.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kShowMainMenu = 0, kShowGame = 1;
constexpr wchar_t kMainMenuDefaultPlayer[] = L"Player";

} // namespace

TMainMenu_Parent::TMainMenu_Parent() {
    RestoreLastPlayer();
}

TMainMenu_Parent::~TMainMenu_Parent() {
    delete mMainMenu;
}

void TMainMenu_Parent::RestoreLastPlayer() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    QuillAppBase* app = GetApp();
    QuillProperties* settings = app ? app->GetRegistry() : nullptr;
    std::wstring name = settings ? settings->GetString(L"Last_User", profile->GetUserName()) : profile->GetUserName();
    if (name.empty())
        return;
    // A name edited into the settings by hand that the name field could not
    // hold would become a player nobody can see whole.
    if (!IsAdmittedPlayerName(name)) {
        KMiscTools::log("Quill::TMainMenu_Parent: WARNING : the last player's name (%zu characters) is not one a "
                        "player can enter; the default player is used",
                        name.size());
        name = kMainMenuDefaultPlayer;
    }
    name = profile->GreetedPlayer(name);
    if (!profile->LoadUser(name))
        profile->SelectUser(name);
    ApplyPlayerSettings();
}

void TMainMenu_Parent::ApplyPlayerSettings() {
    const GamePlay::Profile* profile = GamePlay::Profile::Get();
    const int music = profile->GetInt(Keys::kMusicVolume, Keys::kDefaultMusicVolume);
    if (TSoundPlayer* player = TInstances::Get()->soundPlayer)
        player->SetMusicVolume(music / 100.0);
    QuillAppBase* app = GetApp();
    if (!app)
        return;
    app->SetMusicVolume(music);
    app->SetSfxVolume(profile->GetInt(Keys::kSoundVolume, Keys::kDefaultSoundVolume));
    app->SetVoiceVolume(profile->GetInt(Keys::kVoiceVolume, Keys::kDefaultVoiceVolume));
    app->SetLocalSoundVolume(profile->GetInt(Keys::kLocalSoundVolume, Keys::kDefaultLocalSoundVolume));
    app->EnableCustomCursors(profile->GetBool(Keys::kCustomCursor, Keys::kDefaultCustomCursor));
}

// Being added again (after the screens above it ended) opens a fresh menu;
// not when the game is ending meanwhile (its push finished under the fade),
// when no menu could show.
void TMainMenu_Parent::AddedToManager(WidgetManager*) {
    QuillAppBase* app = GetApp();
    if (app && app->IsShuttingDown())
        return;
    Show(kShowMainMenu);
}

void TMainMenu_Parent::Show(int which) {
    GameTheater::Stage* stage = GameTheater::Stage::Get();
    if (which == kShowMainMenu) {
        // A menu left from before has left the stack; it may still be
        // running the call that ended it.
        ScreenFactory::DeleteLater(mMainMenu);
        mMainMenu = ScreenFactory::MakeMainMenu(this);
        stage->Push(L"MainMenu", mMainMenu, this, true, 0);
    } else if (which == kShowGame) {
        mGameManager = new GameManager('m');
        stage->Push(L"GameManager", mGameManager, this, true, 0);
        stage->SetGameManager(mGameManager);
    }
}

void TMainMenu_Parent::StageFinished(std::wstring name, int code) {
    if (name == L"GameManager") {
        GameTheater::Stage* stage = GameTheater::Stage::Get();
        if (stage->GetGameManager() == mGameManager)
            stage->SetGameManager(nullptr);
        ScreenFactory::DeleteLater(mGameManager);
        mGameManager = nullptr;
    } else if (name == L"MainMenu") {
        if (code == GameScreens::MainMenu::kQuit) {
            GameTheater::Stage::Get()->Pop(0, 0);
        } else if (code == GameScreens::MainMenu::kPlay) {
            ScreenFactory::DeleteLater(mMainMenu);
            mMainMenu = nullptr;
            Show(kShowGame);
        }
    }
}

} // namespace Quill
