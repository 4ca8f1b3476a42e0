#include "game/shell/GameManager.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/ImageManager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/LoadThread.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

// Finish codes of the screens this manager pushes.
constexpr int kMapLevelChosen = 3;
constexpr int kShopClosed = 4;
constexpr int kLevelWon = 7, kBackToMap = 8, kRestart = 9, kLeft = 0, kGameEnding = -2;
constexpr int kLevelLoaded = 13;
// Push transition behind a fade to black (0 would push at once).
constexpr int kFade = -1;
// The preloader's group of every kept picture.
constexpr int kAllImages = 6;

GamePlay::Profile* ManagerProfile() {
    return GamePlay::Profile::Get();
}

Levels_Manager* Levels() {
    return Levels_Manager::Get();
}

int32_t& ManagerSelectedLevel() {
    return GameTheater::Stage::Get()->selectedLevel;
}

TGame* Scene() {
    return TInstances::Get()->game;
}

int32_t ProfileLevel() {
    return ManagerProfile()->GetInt(Keys::kLevel, Keys::kDefaultLevel);
}

// A level's best results: key + "_" + the level in two digits (ServedBran_03).
std::wstring BestKey(const wchar_t* key, int32_t level) {
    return Keys::TwoDigitKey(std::wstring(key) + L"_", level);
}

bool IsComicsLevel(int32_t level) {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings && std::find(settings->mComicsLevels.begin(), settings->mComicsLevels.end(), level) !=
                           settings->mComicsLevels.end();
}

bool ComicsSeen(int32_t level) {
    return ManagerProfile()->GetInt(Keys::NumberedKey(Keys::kComicsPrefix, level), 0) != 0;
}

} // namespace

GameManager::GameManager(char nextScreen) : mNextScreen(nextScreen) {
    if (TXML_params* settings = TInstances::Get()->settings) {
        settings->LoadGlobal();
        settings->LoadUpgrades();
    }
}

GameManager::~GameManager() {
    RemoveAllWidgets(false);
    delete mGameWidget;
}

void GameManager::Update() {
    Widget::Update();
    if (mStarted)
        return;
    mStarted = true;
    SwitchScreen();
}

void GameManager::Push(const std::wstring& name, Widget* screen, bool exclusive) {
    GameTheater::Stage::Get()->Push(name, screen, this, exclusive, kFade);
}

void GameManager::SwitchScreen() {
    switch (mNextScreen) {
    case 'm':
        OpenMapOrComics();
        break;
    case 'l':
        OpenLoadingScreen();
        break;
    case 'g':
        OpenLevel();
        break;
    case 'c':
        OpenClosingComics();
        break;
    default:
        break;
    }
}

void GameManager::OpenMapOrComics() {
    ManagerProfile()->FillTempValues();
    Levels_Manager* levels = Levels();
    int32_t level = -1;
    if (levels->IsStory())
        level = ProfileLevel();
    else if (levels->IsSurvival() || levels->IsRelax())
        level = 0;
    levels->RestoreReachedLevel(level);
    // A stage's comics plays once, before the map of its first level.
    if (IsComicsLevel(level) && !ComicsSeen(level)) {
        Push(L"Comics", ScreenFactory::MakeComics(level), true);
        return;
    }
    mMap = ScreenFactory::MakeMap(levels->GetReachedLevel() >= levels->GetLastLevel() + 1);
    levels->mapVisited = true;
    Push(L"Map", mMap, true);
}

void GameManager::OpenLoadingScreen() {
    mLoadingScreen = new LoadThread(this);
    Push(L"LoadThread", mLoadingScreen, true);
}

void GameManager::OpenLevel() {
    if (ManagerSelectedLevel() != -1)
        SelectLevel(ManagerSelectedLevel());
    // The level's screen may still be running the call that ended it.
    ScreenFactory::DeleteLater(mGameWidget);
    mGameWidget = nullptr;
    mGameWidget = ScreenFactory::MakeGame();
    Push(L"Game", mGameWidget, true);
}

void GameManager::OpenClosingComics() {
    Push(L"Comics", ScreenFactory::MakeComics(Levels()->GetLastLevel() + 1), false);
}

void GameManager::StageFinished(std::wstring name, int code) {
    if (name == L"Map") {
        if (code == kMapLevelChosen) {
            mNextScreen = 'l';
            SwitchScreen();
        }
    } else if (name == L"Comics") {
        OnComicsFinished();
    } else if (name == L"Shop") {
        if (code == kShopClosed) {
            ReloadUpgrades();
            mNextScreen = 'm';
            SwitchScreen();
        }
    } else if (name == L"LoadThread") {
        if (code == kLevelLoaded) {
            mNextScreen = 'g';
            SwitchScreen();
        }
    } else if (name == L"Game") {
        switch (code) {
        case kLevelWon:
            OnLevelWon();
            break;
        case kBackToMap:
            OnLevelLeft(true);
            break;
        case kRestart:
            ManagerProfile()->FillTempValues();
            ReloadUpgrades();
            mNextScreen = 'g';
            SwitchScreen();
            break;
        case kLeft:
        case kGameEnding:
            OnLevelLeft(false);
            break;
        default:
            TInstances::Get()->game = nullptr;
            break;
        }
    }
}

void GameManager::OnComicsFinished() {
    ManagerProfile()->SetInt(Keys::NumberedKey(Keys::kComicsPrefix, Levels()->GetReachedLevel()), 1);
    ManagerProfile()->SaveUser();
    Levels()->mapVisited = true;
    if (mNextScreen == 'c')
        mNextScreen = 'm';
    // A comics ended by the game's end opens nothing: no screen would ever
    // show, or be deleted.
    QuillAppBase* app = GetApp();
    if (!app || !app->IsShuttingDown())
        SwitchScreen();
}

// Back to the map (8) or out of the campaign (0, or the game ending): an
// arcade session keeps its records first.
void GameManager::OnLevelLeft(bool openMap) {
    TGame* scene = Scene();
    if (Levels()->IsSurvival() && scene)
        scene->ResetSurvivalDifficulty();
    else if (Levels()->IsRelax())
        SaveResults();
    ReleaseLevel();
    if (openMap) {
        mNextScreen = 'm';
        SwitchScreen();
    }
    TInstances::Get()->game = nullptr;
}

void GameManager::OnLevelWon() {
    Levels_Manager* levels = Levels();
    TGame* scene = Scene();
    // Taken before the pick is cleared. In survival and relax the pick is a
    // stage and nothing of the story is booked.
    const int32_t played = ManagerSelectedLevel();
    const int32_t reached = levels->GetReachedLevel();
    if (levels->IsStory() && scene) {
        if (!levels->IsReplay())
            ManagerSelectedLevel() = Levels_Manager::kNoSelection;
        if (played == reached || played == -1 || played == Levels_Manager::kNoSelection) {
            scene->totalMoney += scene->money;
            ManagerProfile()->SetInt(Keys::kCurrentMoney, ManagerProfile()->GetInt(Keys::kCurrentMoney, 0) + scene->score);
            levels->AdvanceLevel();
        } else {
            BookReplay(played);
        }
    }
    SaveResults();
    ManagerProfile()->FillTempValues();

    const bool justCompleted = levels->IsStory() && IsGameJustCompleted();
    const int32_t completed = ManagerProfile()->GetInt(Keys::kGameComplete, -1);
    const int32_t next = ProfileLevel();
    const TXML_params* settings = TInstances::Get()->settings;
    const bool closingComicsDue = next == levels->GetLastLevel() + 1 && settings && !settings->mComicsLevels.empty() &&
                                  settings->mComicsLevels.back() == next && !ComicsSeen(next);
    if (closingComicsDue) {
        // The level's screen stays until the next level or the manager's end.
        mNextScreen = 'c';
        SwitchScreen();
    } else if (justCompleted && completed != 1) {
        ManagerProfile()->SetInt(Keys::kGameComplete, 1);
        ManagerProfile()->SaveUser();
        mNextScreen = 'm';
        SwitchScreen();
    } else {
        levels->mapVisited = true;
        ReleaseLevel();
        mNextScreen = 'm';
        SwitchScreen();
    }
    TInstances::Get()->game = nullptr;
}

// A replay pays only what it adds to the level's best score; a weaker one
// can still better the time and the smiles. The scene then shows the bests.
void GameManager::BookReplay(int32_t level) {
    TGame* scene = Scene();
    GamePlay::Profile* profile = ManagerProfile();
    const std::wstring servedKey = BestKey(Keys::kServedBran, level), brandKey = BestKey(Keys::kBrand, level);
    const std::wstring timeKey = BestKey(Keys::kTime, level), smilesKey = BestKey(Keys::kSmilesNum, level);
    const int32_t gain = scene->score - profile->GetInt(servedKey, -1);
    if (gain > 0) {
        profile->SetInt(servedKey, scene->score);
        profile->SetInt(brandKey, profile->GetInt(brandKey, 0) + gain);
        profile->SetInt(timeKey, scene->levelTime);
        profile->SetInt(smilesKey, scene->smiles);
        const int32_t brandTotal = profile->GetLevelValue(Keys::kBrand, true);
        profile->SetInt(Keys::kLastTotalBran, brandTotal);
        scene->brand = brandTotal + gain;
        profile->SetInt(Keys::kCurrentMoney, profile->GetInt(Keys::kCurrentMoney, 0) + gain);
    } else {
        if (scene->levelTime < profile->GetInt(timeKey, -1))
            profile->SetInt(timeKey, scene->levelTime);
        if (scene->smiles < profile->GetInt(smilesKey, -1))
            profile->SetInt(smilesKey, scene->smiles);
    }
    scene->score = profile->GetInt(servedKey, -1);
    scene->levelTime = profile->GetInt(timeKey, -1);
    scene->smiles = profile->GetInt(smilesKey, -1);
}

void GameManager::SaveResults() {
    Levels_Manager* levels = Levels();
    GamePlay::Profile* profile = ManagerProfile();
    TGame* scene = Scene();
    if (levels->IsStory()) {
        if (scene) {
            // The level values go to the last level won. A replay has booked
            // its own results under its level: the last level won keeps its
            // results, and only the running totals move on.
            if (!levels->IsReplay()) {
                profile->SetLevelValue(Keys::kTime, scene->levelTime);
                profile->SetLevelValue(Keys::kServedBran, scene->score);
                profile->SetLevelValue(Keys::kSmilesNum, scene->smiles);
                profile->SetLevelValue(Keys::kWinMode, int32_t(scene->resultState));
            }
            profile->SetLevelValue(Keys::kMoney, scene->totalMoney);
            profile->SetLevelValue(Keys::kBrand, scene->brand);
        }
        profile->SetInt(Keys::kLevel, levels->GetReachedLevel());
        // Survival and relax open once the campaign reaches stage 2.
        if (profile->GetInt(Keys::kRelaxSurvivalExist, 0) == 0 && levels->GetStageOfLevel(-1) == 2)
            profile->SetInt(Keys::kRelaxSurvivalExist, 1);
    } else if (scene && levels->IsSurvival()) {
        scene->SaveSurvivalSession();
    } else if (scene && levels->IsRelax()) {
        scene->SaveRelaxSession();
    }
    profile->MoveTempValuesToLevel();
    profile->SaveUser();
}

void GameManager::ReleaseLevel() {
    TResources::Get()->ReleaseGroup(kAllImages);
    // The level's screen may still be running the call that ended it.
    ScreenFactory::DeleteLater(mGameWidget);
    mGameWidget = nullptr;
    if (QuillAppBase* app = GetApp())
        app->GetImageManager()->PurgeImages(false);
}

void GameManager::ReloadUpgrades() {
    if (TXML_params* settings = TInstances::Get()->settings)
        settings->LoadUpgrades();
}

bool GameManager::SelectLevel(int32_t level) {
    if (level == -1)
        level = ProfileLevel();
    return Levels()->SetReachedLevel(level);
}

bool GameManager::IsGameJustCompleted() const {
    return ProfileLevel() == Levels()->GetLastLevel() + 1 && ManagerProfile()->GetInt(Keys::kGameComplete, -1) != 1;
}

} // namespace Quill
