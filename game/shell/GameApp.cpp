#include "game/shell/GameApp.h"

#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "framework/properties/QuillProperties.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/floor/TGame.h"
#include "game/map/comics/Comics.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/GameIdentity.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"
#include "game/shell/TMainMenu_Parent.h"
#include "game/shell/TResources.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"
#include "game/shell/TitleScreen.h"
#include "platform/system/MessageBox.h"

#include <cstdio>
#include <exception>

namespace Quill {

namespace {

// Cursor kinds of the framework.
// While the player does nothing, the menus' and the map's people, eyes and
// signs walk, blink and sway at 12.5 frames a second, the rate of their
// drawn cycles; a stopped level (its menu or a window over it) has nothing
// moving but the odd blink. A frame of these screens costs a few
// milliseconds of drawing on the software device: at these rates an idle
// game stays near 5% of a core.
constexpr int kMenuFrameMs = 80;
constexpr int kStoppedLevelFrameMs = 200;
constexpr int kCursorArrow = 0, kCursorHand = 1, kCursorDrag = 2, kCursorText = 3, kCursorPressed = 4;

} // namespace

GameApp::GameApp() {
    m_companyName = kGameCompanyName;
    m_version = L"0.x.xx";
    m_width = 800;
    m_height = 600;
    m_colorDepth = 32;
    // The user settings read during initialisation decide.
    m_waitForVSync = false;
    m_customCursors = true;
    // The boot sequence starts the loading thread once the logos are over.
    m_autoStartLoadingThread = false;
    mSettings = std::make_unique<TXML_params>();
    // The effects' records are the first sound records of the program: their
    // ids are 0 to 57, and no effect has an id until the sound list is read.
    SoundRecord::ResetCounter();
    ResetSoundEffectIds();
    mEffectRecords.resize(kSoundEffectCount);
}

int GameApp::RestingFrameInterval() {
    const TGame* level = TInstances::Get()->game;
    const auto& actors = GameTheater::Stage::Get()->GetActors();
    if (level && !actors.empty() && actors.back().GetName() == L"Game")
        return level->stopped ? kStoppedLevelFrameMs : 0;
    return level && level->stopped ? kStoppedLevelFrameMs : kMenuFrameMs;
}

bool GameApp::Init() {
    // A running copy was brought to the front: leave before touching any
    // game file.
    if (!QuillAppBase::Init())
        return false;
    LoadLogos();
    if (!IsWindowed())
        KMiscTools::setMousePosition(m_width / 2, m_height / 2);
    mSoundPlayer = std::make_unique<TSoundPlayer>(this);
    mTalkingSystem = std::make_unique<TavyTalkingSystem>();

    const std::wstring title = m_strings->GetString(L"IDS_GAME_TITLE");
    if (!title.empty()) {
        SetTitle(title);
        if (m_window)
            m_window->setTitle(WideToNarrow(title).c_str());
    }
    mHomePage = WideToNarrow(m_strings->GetString(L"IDS_URL"));

    m_resourceManager->ParseResourcesFile(kGameResourceManifestPath);
    if (!m_resourceManager->LoadResources(L"Init") || !ExtractInitResources(m_resourceManager))
        return FailStart();
    SetupCursors();
    m_loadingTaskTotal = m_resourceManager->GetNumResources(L"GUI") + m_resourceManager->GetNumResources(L"MainMenu");
    m_widgetManager->AddWidget(GameTheater::Stage::Get());
    StageFinished(L"", 0);
    TInstances::Get()->gameCenter = new TGameCenter();
    mStarted = true;
    return true;
}

// Without its fonts and cursors the game cannot show a single screen: the
// error is shown and the program ends without running its loop.
bool GameApp::FailStart() {
    m_loadFailed = true;
    m_resourceManager->ShowResourceError(true);
    mExitStatus = 1;
    return false;
}

void GameApp::SetupCursors() {
    SetCursorImage(kCursorHand, IMAGE_GFX_CUSTOM_DRAGGING);
    SetCursorImage(kCursorArrow, IMAGE_GFX_CUSTOM_POINTER);
    SetCursorImage(kCursorPressed, IMAGE_GFX_CUSTOM_POINTER_DOWN);
    SetCursorImage(kCursorDrag, IMAGE_GFX_CUSTOM_DRAGGING);
    SetCursorImage(kCursorText, IMAGE_GFX_CUSTOM_TEXT);
}

void GameApp::SetPlayerMusicVolume(double fraction) {
    if (mSoundPlayer)
        mSoundPlayer->SetMusicVolume(fraction);
}

void GameApp::RestartLoadingThread() {
    m_loadingStarted = false;
    m_loadingProcReturned = false;
    m_loadingCompleted = false;
    m_loadingTasksDone = 0;
    m_loadingTaskTotal = 0;
    StartLoadingThread();
}

// ---------------------------------------------------------------------------
// Focus: the game falls silent while another window has the focus.

void GameApp::LostFocus() {
    DebugPrintf(L"LostFocus\n");
    mSavedMusicVolume = GetMusicVolume();
    SetMusicVolume(0);
    KMiscTools::setMp3Volume(0);
    if (Comics* comics = TInstances::Get()->GetComics())
        comics->PauseSound();
    Mute(true);
}

void GameApp::GotFocus() {
    DebugPrintf(L"GotFocus\n");
    Unmute(true);
    // The window is also activated when it first opens: with no volume
    // saved by a focus loss the player's volume stays as it is.
    if (mSavedMusicVolume >= 0) {
        SetMusicVolume(mSavedMusicVolume);
        KMiscTools::setMp3Volume(mSavedMusicVolume);
    }
    // After the volume is back: the comics' sound resumes at the music volume.
    if (Comics* comics = TInstances::Get()->GetComics())
        comics->ResumeSound();
}

// ---------------------------------------------------------------------------
// Settings and shutdown

void GameApp::WriteSettings() {
    SaveSettings();
}

void GameApp::SaveSettings() {
    // The player's files are not touched by a start that never ran: it may
    // be a second copy beside a running game.
    if (mStarted) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        profile->SaveUser();
        std::wstring name = profile->GetUserName();
        if (name.empty())
            name = profile->GetLastUser();
        // Only a player is recorded: with the users list loaded ("Users") or
        // a missing file's stand-in current, the recorded player stays, or
        // the next start would greet a name that is no one's.
        if (m_registry && !GamePlay::Profile::IsReservedName(name))
            m_registry->SetString(L"Last_User", name);
        profile->SaveUser();
    }
    QuillAppBase::WriteSettings();
}

int GameApp::GetProfileMusicVolume() {
    if (!mStarted)
        return GamePlay::ProfileKeys::kDefaultMusicVolume;
    return GamePlay::Profile::Get()->GetInt(GamePlay::ProfileKeys::kMusicVolume,
                                            GamePlay::ProfileKeys::kDefaultMusicVolume);
}

GameApp::~GameApp() {
    // The store is made before anything that may still save through it goes
    // (singletons go at exit in reverse order of making).
    if (mStarted)
        GamePlay::Profile::Get();
    // Ending the stack tells every screen still on it that the game ends
    // (code -2). A start refused as a second copy made no widget manager.
    if (m_widgetManager) {
        m_widgetManager->RemoveWidget(GameTheater::Stage::Get());
        m_widgetManager->RemoveAllWidgets(false);
    }
    mSoundPlayer.reset();
    mTalkingSystem.reset();
    mSettings.reset();
    TResources::Get()->ReleaseAll();
    ProcessSafeDeleteList();
    if (m_resourceManager)
        m_resourceManager->DeleteResources(L"");
    UnbindResources();
    delete mTitleScreen;
    mTitleScreen = nullptr;
    delete mMainMenuParent;
    mMainMenuParent = nullptr;
    delete TInstances::Get()->gameCenter;
    TInstances::Get()->gameCenter = nullptr;
}

int GameMain(GameApp* app) {
    int status = 0;
    try {
        if (app->Init())
            app->Run();
        else if (app->FoundRunningCopy())
            // Its log belongs to the running copy, so the only word is here.
            std::fputs("Quillmarsh is already running; its window was raised\n", stderr);
        status = app->GetExitStatus();
    } catch (const std::exception& error) {
        // Only start-up can throw: no private user folder for the log and
        // the settings.
        plat::showMessageBox(WideToNarrow(kGameTitle), error.what());
        status = 1;
    }
    delete app;
    return status;
}

} // namespace Quill
