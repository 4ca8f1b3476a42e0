// The boot sequence, the loading thread's jobs and their hand-off, and the
// logo list: from the end of the game's initialisation to the main menu.
#include "game/shell/GameApp.h"

#include "engine/system/KMiscTools.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/DevPubWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/GameIdentity.h"
#include "game/shell/LoadThread.h"
#include "game/shell/TInstances.h"
#include "game/shell/TMainMenu_Parent.h"
#include "game/shell/TResources.h"
#include "game/shell/TitleScreen.h"
#include "platform/system/Files.h"

namespace Quill {

namespace {

constexpr int kBackgroundCount = 8;
// The menus' picture folders, counted for the title screen's bar by boot
// step 1 and loaded by the start-up job.
const wchar_t* const kStartupFolders[] = {L"data/accounts", L"data/options", L"data/mainmenu", L"data/mainmenu_passers",
                                          L"data/mainmenu_bttns"};

} // namespace

// ---------------------------------------------------------------------------
// Boot steps

void GameApp::StageFinished(std::wstring, int code) {
    TInstances::Get()->bootStepClock = KMiscTools::getMilliseconds();
    // Screens ended by the game's exit (-2) start nothing, yet still count.
    if (code == 0)
        RunBootStep(mBootStep);
    ++mBootStep;
}

void GameApp::RunBootStep(int step) {
    switch (step) {
    case 0:
        ShowLogos();
        break;
    case 1:
        ShowTitleScreen();
        break;
    case 2:
        ShowMainMenuParent();
        break;
    case 3:
        Shutdown();
        break;
    default:
        break;
    }
}

void GameApp::ShowLogos() {
    auto* logos = new GameScreens::DevPubWidget();
    mLogoImages.clear();
    mBackgroundNumber = Rand(kBackgroundCount) + 1;
    // The title screen's background and bar are read now, while the logos
    // show, so that the title appears at once.
    mLogoImages.push_back(m_imageManager->GetSharedImage(L"data/loading/bg" + std::to_wstring(mBackgroundNumber)));
    mLogoImages.push_back(m_imageManager->GetSharedImage(L"data/loading/scale_forward"));
    mTitleScreen = nullptr;
    mMainMenuParent = nullptr;
    for (const std::wstring& name : mLogoNames) {
        const std::wstring path = L"data/intro/" + name;
        // The name comes from a data file: it may not lead out of the
        // program folder. A refused logo shows as black.
        if (!plat::isContainedDataPath(WideToNarrow(path))) {
            KMiscTools::log("Quill::GameApp::LoadLogos: WARNING : Refusing a logo outside the program folder: %s",
                            WideToNarrow(path).c_str());
            logos->AddLogo(ImageRef());
            continue;
        }
        logos->AddLogo(m_imageManager->GetSharedImage(path));
    }
    GameTheater::Stage::Get()->Push(L"DevPubLogo", logos, this, true, 0);
}

void GameApp::ShowTitleScreen() {
    TResources* preloader = TResources::Get();
    int total = 0;
    for (const wchar_t* folder : kStartupFolders)
        total += preloader->CountDirFiles(folder);
    preloader->progressTotal = total;
    StartLoadingThread();
    if (mTitleScreen)
        SafeDeleteWidget(mTitleScreen);
    mTitleScreen = new TitleScreen(this);
    mTitleScreen->Resize(0, 0, m_width, m_height);
    mTitleScreen->LoadPictures(mBackgroundNumber);
    GameTheater::Stage::Get()->Push(L"TitleScreen", mTitleScreen, this, true, 0);
}

void GameApp::ShowMainMenuParent() {
    // The title screen has left the stack: nothing refers to it any more.
    delete mTitleScreen;
    mTitleScreen = nullptr;
    mLogoImages.clear();
    mMainMenuParent = new TMainMenu_Parent();
    GameTheater::Stage::Get()->Push(L"MainMenuParent", mMainMenuParent, this, true, -1);
}

// ---------------------------------------------------------------------------
// Loading thread

void GameApp::LoadingThreadProc() {
    TInstances* registry = TInstances::Get();
    if (registry->loadMode == 'L') {
        if (registry->loadingScreen)
            registry->loadingScreen->Job();
        return;
    }
    if (registry->loadMode != 'I')
        return;
    if (!LoadStartupGroup(L"MainMenu", &ExtractMainMenuResources) || IsShuttingDown())
        return;
    if (!LoadStartupGroup(L"GUI", &ExtractGUIResources) || IsShuttingDown())
        return;
    if (!LoadStartupFolders())
        return;
    KMiscTools::log("Start MusicInit init");
    MusicInit();
    KMiscTools::log("Start SoundsInit init");
    SoundsInit();
    KMiscTools::log("Start Load_XML init");
    if (TXML_params* settings = TInstances::Get()->settings)
        settings->Load();
    KMiscTools::log("end res");
}

bool GameApp::LoadStartupFolders() {
    for (const wchar_t* folder : kStartupFolders) {
        TResources::Get()->LoadDir(folder);
        if (IsShuttingDown())
            return false;
    }
    return true;
}

// Loads one group resource by resource so that the progress moves and a
// closing window stops the job after the resource in hand. The title
// screen redraws itself on every update, so the job asks nothing of it.
bool GameApp::LoadStartupGroup(const std::wstring& group, bool (*bind)(ResourceManager*)) {
    m_resourceManager->StartLoadResources(group);
    while (m_resourceManager->LoadNextResource()) {
        ++m_loadingTasksDone;
        StartupResourceLoaded(group);
        if (IsShuttingDown())
            return true;
    }
    if (m_resourceManager->HadError() || !bind(m_resourceManager)) {
        // The error is in the log already; its box waits for the main thread.
        mStartupJobFailed = true;
        return false;
    }
    return true;
}

void GameApp::LoadingThreadCompleted() {
    // A failed start-up job leaves the title screen up until the player
    // closes the window; a box shown from the loading thread could hang
    // the main loop, so it is shown here.
    if (mStartupJobFailed) {
        m_resourceManager->ShowResourceError(false);
        return;
    }
    TInstances* registry = TInstances::Get();
    if (registry->loadMode == 'L') {
        if (registry->loadingScreen)
            registry->loadingScreen->LoadingDone();
        return;
    }
    if (registry->loadMode != 'I')
        return;
    if (mTitleScreen) {
        mTitleScreen->MarkDirty();
        mTitleScreen->LoadingDone();
    } else {
        StageFinished(L"", 0);
    }
}

// ---------------------------------------------------------------------------
// Logo list

void GameApp::LoadLogos() {
    XMLParser reader;
    if (!reader.OpenFile(std::string(kLayoutSettingsPath)) || reader.HasFailed())
        return;
    XMLElement element;
    while (reader.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START || element.section != L"Settings")
            continue;
        if (element.value.find(L"Logo_") != std::wstring::npos) {
            mLogoNames.push_back(XMLGetAttribute(element, L"img"));
        } else if (element.value == L"URL") {
            int value = 0;
            StringToInt(XMLGetAttribute(element, L"open"), &value);
            mOpenURL = value == 1;
        }
    }
}

} // namespace Quill
