// The screens the level opens over itself and what their ends do to it:
// the intro and result screens, the pause menu, the clean-up verdict; and
// the won level banner's two effects.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/devices/TUpgrade_buy_window.h"
#include "game/shell/BoundResources.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/floor/Task_dialog.h"
#include "game/floor/TGameWidget.h"
#include "game/menus/CleanerAchievementWindow.h"
#include "game/menus/PauseMenu.h"
#include "game/map/statistics/Statistic.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <utility>

namespace {

constexpr int kKeyEscape = 24;
constexpr int kCursorArrow = 0;
// The relax session keeps staff at up to this many order tables.
constexpr int kRelaxOrderTables = 5;
constexpr int kAchievementSpokenLine = 21;
constexpr int kBannerFlyEffect = 4, kBannerBurstEffect = 5, kBannerBurstValue = 75;
constexpr float kBannerFlySpeed = 2.0f;
// Below this many frames a second the banner's effects are left out.
constexpr int kBannerEffectsFps = 30;
// The star falls from below the banner's start to where the burst lands.
constexpr int kBannerFlyDrop = 185, kBannerLanding = 450;

bool FastEnoughForEffects() {
    Quill::QuillAppBase* app = Quill::GetApp();
    return app && app->GetFPS() > kBannerEffectsFps;
}

// The banner's picture centre and top: (-1, -1) without a banner picture.
std::pair<int, int> BannerPoint(const Quill::TKeyframeAnimator* banner) {
    const Quill::QuillImage* picture = banner ? banner->image.Get() : nullptr;
    if (!picture)
        return {-1, -1};
    return {banner->baseX + picture->GetWidth() / 2, banner->baseY};
}

} // namespace

// Escape pauses; every other key, F3 included, does nothing on the floor.
void TGame::KeyDown(int keyCode) {
    if (keyCode == kKeyEscape)
        ShowPauseMenu(0);
}

// Only Escape (0) opens the menu, and only over a level that has no menu or
// other window open and is not held by its own stop.
void TGame::ShowPauseMenu(int flag) {
    if (flag != 0 || childStageAux != 0 || childStageOpen != 0 || stopped2)
        return;
    cursorSet = true;
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->SetCursor(kCursorArrow);
    if (soundPlayer) {
        soundPlayer->PlaySound(Quill::SFX_Button_Click, true);
        soundPlayer->PauseSounds(true);
    }
    resultState = 'p';
    stopped = true;
    childStageAux = 1;
    GameTheater::Stage::Get()->Push(L"PauseMenu", new Quill::PauseMenu(), widget, false, 0);
    // An open task dialog is answered OK; the level stays stopped under
    // the menu.
    if (widget && widget->taskDialog)
        widget->taskDialog->ButtonDepress(0);
}

void TGame::StopLevelSounds() {
    if (!soundPlayer)
        return;
    soundPlayer->Unmute();
    soundPlayer->FadeOutMusic();
    soundPlayer->StopAllSounds();
}

void TGame::ResetRelaxSession() {
    using namespace GamePlay::ProfileKeys;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(kRelaxMoney, 0);
    profile->SetInt(kRelaxReachedMoney, 0);
    for (int table = 1; table <= kRelaxOrderTables; ++table)
        profile->SetInt(kRelaxArticlePersonnelsPrefix + std::to_wstring(table), 0);
    profile->SetInt(kRelaxClown, 0);
    profile->SaveUser();
}

void TGame::ShowCleanerAchievement(int kind) {
    if (achievementShown)
        return;
    achievementShown = true;
    if (kind == 1 || kind == 2) {
        resultState = 'p';
        stopped = true;
    }
    if (kind == 1)
        if (Quill::TavyTalkingSystem* talk = Quill::TInstances::Get()->talkingSystem)
            talk->Say(kAchievementSpokenLine);
    GameTheater::Stage::Get()->Push(L"Achievement", new Quill::CleanerAchievementWindow(kind), widget, false, 0);
}

// Samples play on and the mute is let go: the intro or the pause menu
// closed over a level that may now run.
void TGame::ResumeLevelSounds() {
    if (!soundPlayer)
        return;
    soundPlayer->PauseSounds(false);
    soundPlayer->Unmute();
}

// On the stage's come levels the room's designs are offered over the
// stopped floor; the window buys, closes and lets play go on by itself.
// With every part already upgraded there is nothing to pick, and play goes
// on at once.
void TGame::ShowInteriorUpgradeWindow() {
    stopped2 = IsComeLevel();
    if (!stopped2)
        return;
    auto* window = new Quill::Inter_upg_Window();
    if (window->NothingOffered() || !widget || !widget->widgetManager) {
        delete window;
        ResumePlay();
        return;
    }
    resultState = 'p';
    stopped = true;
    interiorWindow = window;
    window->SetColor(3, Quill::Color(255, 255, 255, 255));
    for (int index : {4, 0, 2, 1})
        window->SetColor(index, Quill::Color(0, 0, 0, 255));
    window->SetHeaderFont(Quill::FONT_ARIAL_12);
    window->SetButtonFont(Quill::FONT_ARIAL_GOLD_NUMS_SMALL);
    window->SetLinesFont(Quill::FONT_ARIAL_12);
    window->Resize(0, 0, widget->width, widget->height);
    widget->widgetManager->AddDialog(Quill::Inter_upg_Window::kId, window);
}

void TGame::StartBannerFlyEffect() {
    if (bannerFlyStarted)
        return;
    bannerFlyStarted = true;
    const auto [cx, y] = BannerPoint(bannerAnim);
    if (cx < 0 || !particles || !settings || !FastEnoughForEffects())
        return;
    particles->SpawnFlyingEffect(kBannerFlyEffect, float(cx), float(settings->mWinStartY + y + kBannerFlyDrop),
                                 float(cx), float(y + kBannerLanding), kBannerFlySpeed, 'f');
}

void TGame::StartBannerBurstEffect() {
    if (bannerBurstStarted)
        return;
    bannerBurstStarted = true;
    const auto [cx, y] = BannerPoint(bannerAnim);
    if (cx < 0 || !particles || !FastEnoughForEffects())
        return;
    particles->SpawnEffectAt(kBannerBurstEffect, float(cx), float(y + kBannerLanding), kBannerBurstValue);
}

// The names are compared one after the other; a screen's code then acts by
// its value, whatever screen ended with it.
void TGame::OnChildStageEnd(const std::wstring& name, int code) {
    if (widget && widget->widgetManager)
        widget->widgetManager->SetFocus(widget);
    if (name == L"Achievement") {
        winWait = true;
        resultState = 'i';
        stopped = false;
    }
    if (name == L"boxTutorial")
        OnBoxTutorialEnd(code);
    if (name == L"Tutorial")
        OnTutorialEnd(code);
    // A menu opened over a tutorial window hands the input back to it.
    if (tutorialWindow && widget && widget->widgetManager)
        widget->widgetManager->SetFocus(tutorialWindow);
    switch (code) {
    case Quill::TUpgrade_buy_window::kCancelledCode:
        buyWindowOpen = false;
        tableHighlight = false;
        break;
    case Quill::TUpgrade_buy_window::kBoughtCode:
        ApplyBoughtUpgrade();
        break;
    case Quill::Statistic::kIntroClosed:
        ResumeLevelSounds();
        if (widget)
            widget->PlayLevelMusic();
        stopped = false;
        bannerRunning = true;
        childStageOpen = 0;
        childStageAux = 0;
        if (!Quill::Levels_Manager::Get()->IsReplay())
            ShowInteriorUpgradeWindow();
        break;
    case Quill::Statistic::kLeaveToMap:
        childStageOpen = 0;
        StopLevelSounds();
        GameTheater::Stage::Get()->Pop(Quill::TGameWidget::kRestart, 0);
        break;
    case Quill::Statistic::kNextLevel:
        childStageOpen = 0;
        GameTheater::Stage::Get()->Pop(Quill::TGameWidget::kWon, 0);
        break;
    case Quill::PauseMenu::kResumeCode:
        ResumeLevelSounds();
        resultState = 'i';
        stopped = false;
        childStageOpen = 0;
        childStageAux = 0;
        break;
    case Quill::PauseMenu::kRestartCode: {
        Quill::Levels_Manager* levels = Quill::Levels_Manager::Get();
        if (levels->IsSurvival())
            ResetSurvivalDifficulty();
        else if (levels->IsRelax())
            ResetRelaxSession();
        StopLevelSounds();
        // A tutorial window the menu was opened over closes with the level.
        GameTheater::Stage::Get()->PopUntil(L"Game", Quill::TGameWidget::kRestart, 0);
        GameTheater::Stage::Get()->Pop(Quill::TGameWidget::kRestart, 0);
        break;
    }
    default:
        break;
    }
}
