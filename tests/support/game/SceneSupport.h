#pragma once

// Getting a test to the running level: a fresh player plays from the menu
// to the map and picks a level, then closes the level's intro and waits for
// its banner.

#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/customers/Passer.h"
#include "game/customers/Passers_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TransitionFade.h"
#include "support/game/GameFixtures.h"

#include <algorithm>
#include <functional>
#include <climits>
#include <string>

namespace gametest {

// Marks every in-game tutorial, bonus introduction and the first tip as
// seen, so that no tutorial window opens over the level.
inline void MarkLevelTutorialsSeen() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    for (int level : {1, 2, 3, 4, 5, 8})
        profile->SetInt(L"GAME_Tutor_enabled_" + std::to_wstring(level), 1);
    for (int bonus = 0; bonus < 20; ++bonus)
        profile->SetInt(L"Bonus_tutorial_" + std::to_wstring(bonus), 1);
    profile->SetInt(L"Tips_tutorial", 1);
}

// Takes every passer-by off the street and holds each type's next spawn
// out of reach: their spawns draw random numbers, so pictures compared with
// goldens keep the street empty.
inline void EmptyStreet(TGame& scene) {
    Quill::Passers_manager* passers = scene.passers;
    if (!passers)
        return;
    for (Quill::Passer* passer : passers->walking)
        delete passer;
    passers->walking.clear();
    std::fill(passers->intervals.begin(), passers->intervals.end(), INT_MAX / 2);
    std::fill(passers->timers.begin(), passers->timers.end(), 0);
    scene.RebuildDrawList();
}

// A level set up by NoCustomers (below) also has an empty street.
inline bool QuietLevel(const GameDriver& game) {
    return game.ReadDataFile("data/properties/clients.xml") == "<Workbook/>";
}

// From the map on top to level `level` (-10: the reached one), as a click
// on its point does; true once the level screen is up (its intro may
// already be over it).
inline bool EnterLevelFromMap(GameDriver& game, int level = -10) {
    game.Stage().selectedLevel = level;
    game.Stage().Pop(3, 0);
    return game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000);
}

// From the start to the level (-10: the reached one), every stage's comics
// marked seen so the map comes straight after the menu, and the level's
// tutorials, bonus introductions and first tip too unless `withTutorials`.
// `prepare` runs then, once the player's profile is loaded and before the
// map opens and the level is built: profile values and level records
// changed there are the level's. Returns once the level screen is up,
// before its intro has closed; null when it did not come.
inline TGame* OpenStoryLevel(GameDriver& game, int level = -10, const std::function<void()>& prepare = {},
                             bool withTutorials = false) {
    constexpr int kKeyReturn = 7;
    if (!StartToMainMenu(game))
        return nullptr;
    game.Ticks(1);
    for (int comics : game.Registry().settings->mComicsLevels)
        GamePlay::Profile::Get()->SetInt(L"Comics_" + std::to_wstring(comics), 1);
    // The statistics tutorial seen too, so that the level's intro closes on
    // the first Return.
    GamePlay::Profile::Get()->SetInt(L"StatisticTutor", 1);
    if (!withTutorials)
        MarkLevelTutorialsSeen();
    if (prepare)
        prepare();
    // A confirmed player: Play starts at once instead of asking for a name.
    GamePlay::Profile::Get()->SetBool(L"PlayerAccoundUsed", true);
    game.Key(kKeyReturn);
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 2000))
        return nullptr;
    if (!EnterLevelFromMap(game, level))
        return nullptr;
    if (TGame* scene = game.Registry().game; scene && QuietLevel(game))
        EmptyStreet(*scene);
    return game.Registry().game;
}

// Whether the level's intro has closed (the statistics screen ended with 5)
// since the level screen last came.
inline bool IntroClosed(const GameDriver& game) {
    constexpr int kIntroClosed = 5;
    const std::vector<StageRecord>& records = game.Records();
    bool sinceLevel = false, closed = false;
    for (const StageRecord& record : records) {
        if (record.kind == StageRecord::Push && record.name == L"Game") {
            sinceLevel = true;
            closed = false;
        } else if (sinceLevel && record.kind == StageRecord::Finish && record.name == L"Statistic" &&
                   record.code == kIntroClosed) {
            closed = true;
        }
    }
    return closed;
}

// Whether a screen change is fading (the screen takes no input meanwhile).
inline bool Fading(const GameDriver& game) {
    const auto& children = game.App()->GetWidgetManager()->children;
    return std::any_of(children.begin(), children.end(),
                       [](Quill::Widget* w) { return dynamic_cast<Transitions::TransitionFade*>(w) != nullptr; });
}

// A come level's interior window holds the floor after the intro; tests
// that are not about it close it without a purchase and let play go on.
inline void DismissInteriorWindow(GameDriver& game, TGame& scene) {
    Quill::WidgetManager* manager = game.App()->GetWidgetManager();
    Quill::Dialog* window = manager->GetDialog(Quill::Inter_upg_Window::kId);
    if (!window || window != scene.interiorWindow)
        return;
    manager->KillDialog(Quill::Inter_upg_Window::kId);
    scene.ResumePlay();
}

// The level's start as a player gets it: the intro screen is closed with
// Return (once, if it is still up a frame after it came), then the level's
// banner runs to its end and the screen's fade-in is over. No other input
// is given meanwhile (a come level's interior window is closed unbought).
// False when play did not begin.
inline bool StartPlay(GameDriver& game, TGame& scene) {
    constexpr int kKeyReturn = 7;
    if (!game.RunUntil([&] { return IntroClosed(game) || game.Top() == L"Statistic"; }, 500))
        return false;
    game.Frames(1);
    if (!IntroClosed(game) && game.Top() == L"Statistic")
        game.Key(kKeyReturn);
    return game.RunUntil(
        [&] {
            DismissInteriorWindow(game, scene);
            return IntroClosed(game) && !scene.stopped && !scene.bannerRunning && !Fading(game);
        },
        2000);
}

// The level (-10: the reached one) in play: its intro closed and its banner
// gone. Null when play did not begin.
inline TGame* StartStoryLevel(GameDriver& game, int level = -10, const std::function<void()>& prepare = {},
                              bool withTutorials = false) {
    TGame* scene = OpenStoryLevel(game, level, prepare, withTutorials);
    return scene && StartPlay(game, *scene) ? scene : nullptr;
}

// Levels with no customers: their arrival side is random, so pictures of
// the running level compared with goldens keep the street empty (the
// passers-by too, once OpenStoryLevel has the level). Call before the game
// starts.
inline void NoCustomers(GameDriver& game) {
    game.WriteDataFile("data/properties/clients.xml", "<Workbook/>");
}

// A story level (the reached one) under way: its play begun and a few
// ticks run. Null when the level screen did not come.
inline TGame* PlayStoryLevel(GameDriver& game, int ticks = 5) {
    TGame* scene = StartStoryLevel(game);
    if (scene)
        game.Ticks(ticks);
    return scene;
}

} // namespace gametest
