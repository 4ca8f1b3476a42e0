/*
 * Picks the player the game starts with and hands that player's volumes to the application. The
 * constructor only reads the recorded name and sets a state; the work waits for Update, which
 * polls for a pending rename first and then applies the stored name. Applying loads an existing
 * profile or registers a new one, and ends by writing the settings. One integer holds the state,
 * so only one request can be pending at a time.
 */
#include "game/shell/TGameCenter.h"

#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

namespace Quill {

namespace {

namespace keys = GamePlay::ProfileKeys;

const char* const kNoName = "NULL";
const char* const kGameCenterDefaultPlayer = "Player";

} // namespace

TGameCenter::TGameCenter() {
    QuillAppBase* app = GetApp();
    QuillProperties* settings = app ? app->GetRegistry() : nullptr;
    // Without a default the lookup logs its warning when the key is absent.
    const std::wstring last = settings ? settings->GetString(L"Last_User") : std::wstring();
    if (last.empty()) {
        mName = kNoName;
        mState = kApplyUser;
    } else {
        // The state stays 0 on this path, so Update does not call ApplyUser for a player already
        // on record.
        mName = WideToNarrow(last);
    }
}

void TGameCenter::Update() {
    GamePlay::Profile::Get();
    Poll();
    if (mState != kApplyUser)
        return;
    // Cleared before the work, so one request leads to one ApplyUser call, whichever way that
    // ends.
    mState = 0;
    if (mName == kNoName)
        mName = kGameCenterDefaultPlayer;
    ApplyUser();
}

void TGameCenter::Poll() {
    if (mState == kRenamePending) {
        LoadPendingUser();
        mState = 0;
    }
}

void TGameCenter::ApplyUser() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    QuillAppBase* app = GetApp();
    const std::wstring name = profile->GreetedPlayer(NarrowToWide(mName));
    if (profile->LoadUser(name)) {
        const int music = profile->GetInt(keys::kMusicVolume, keys::kDefaultMusicVolume);
        if (app) {
            // The player's music volume is a fraction, the framework's a whole number: a stored 25
            // goes out as 0.25 here and as 25 on the next line.
            app->SetPlayerMusicVolume(music / 100.0);
            app->SetMusicVolume(music);
            app->SetSfxVolume(profile->GetInt(keys::kSoundVolume, keys::kDefaultSoundVolume));
            app->SetLocalSoundVolume(profile->GetInt(keys::kLocalSoundVolume, keys::kDefaultLocalSoundVolume));
            app->SetVoiceVolume(profile->GetInt(keys::kVoiceVolume, keys::kDefaultVoiceVolume));
        }
    } else {
        // "Users" is a profile too, used as an index from player name to the value AddUser
        // returns. It has to be current while the entry is written and saved; only then is the new
        // player selected, so that the defaults below land in that player's profile and not in the
        // index.
        if (!profile->LoadUser(L"Users"))
            profile->SelectUser(L"Users");
        profile->SetUserName(L"Users");
        profile->SetString(name, profile->AddUser());
        profile->SaveUser();
        profile->SelectUser(name);
        profile->SetInt(keys::kMusicVolume, keys::kDefaultMusicVolume);
        profile->SetInt(keys::kSoundVolume, keys::kDefaultSoundVolume);
        profile->SetInt(keys::kLocalSoundVolume, keys::kDefaultLocalSoundVolume);
        profile->SetInt(keys::kVoiceVolume, keys::kDefaultVoiceVolume);
        if (app) {
            // The framework's music volume starts at 50 for a new player,
            // the game's music at the player's 25.
            app->SetPlayerMusicVolume(keys::kDefaultMusicVolume / 100.0);
            app->SetMusicVolume(50);
            app->SetSfxVolume(keys::kDefaultSoundVolume);
            app->SetVoiceVolume(keys::kDefaultVoiceVolume);
            app->SetLocalSoundVolume(keys::kDefaultLocalSoundVolume);
        }
    }
    // Saves the player and records it under "Last_User".
    if (app)
        app->WriteSettings();
}

std::string TGameCenter::GetAccountAlias() const {
    return WideToNarrow(GamePlay::Profile::Get()->GetString(keys::kGameCenterAlias, keys::kDefaultGameCenterAlias));
}

void TGameCenter::LoadPendingUser() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->RenameUser(profile->GetUserName(), NarrowToWide(mName));
}

bool TSocialSession::IsLoggedIn() {
    return TInstances::Get()->socialLoggedIn;
}

} // namespace Quill
