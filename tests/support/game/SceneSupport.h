#pragma once

// Getting a test to the running level: a player whose file was saved before
// the start plays from the menu to the map and picks a level there with the
// pointer, then closes the level's intro and waits for its banner.

#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Passer.h"
#include "game/customers/Passers_manager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/map/worldmap/Map.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TransitionFade.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace gametest {

// Every in-game tutorial, bonus introduction and the first tip seen, so
// that no tutorial window opens over a level.
inline PlayerValues LevelTutorialsSeen() {
    PlayerValues values;
    for (int level : {1, 2, 3, 4, 5, 8})
        values[L"GAME_Tutor_enabled_" + std::to_wstring(level)] = 1;
    for (int bonus = 0; bonus < 20; ++bonus)
        values[L"Bonus_tutorial_" + std::to_wstring(bonus)] = 1;
    values[L"Tips_tutorial"] = 1;
    return values;
}

// Profile key numbers of the bonuses that stand on the floor: a player
// owning one has "Bonus_NN" set.
namespace BonusKey {
constexpr int kSauce = 1, kClown = 4, kMicrowave = 5, kCoffee = 6, kMusic = 9, kCandies = 13;
}

// A player's values owning those bonuses.
inline PlayerValues OwnedBonuses(std::initializer_list<int> keys) {
    PlayerValues owned;
    for (int key : keys)
        owned[L"Bonus_" + std::wstring(key < 10 ? L"0" : L"") + std::to_wstring(key)] = 1;
    return owned;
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

// Whether a screen change is fading (the screen takes no input meanwhile).
inline bool Fading(const GameDriver& game) {
    const auto& children = game.App()->GetWidgetManager()->children;
    return std::any_of(children.begin(), children.end(),
                       [](Quill::Widget* w) { return dynamic_cast<Transitions::TransitionFade*>(w) != nullptr; });
}

// From the map on top to level `level` (-10: the one the player has
// reached) as a player goes: the reached level by the map's Play button,
// an earlier one by a click on its point, once the map has faded in and
// its buttons take clicks. True once the level screen is up (its intro may
// already be over it).
inline bool EnterLevelFromMap(GameDriver& game, int level = -10) {
    Quill::Map* map = nullptr;
    if (!game.RunUntil(
            [&] {
                map = game.Top() == L"Map" ? TopScreen<Quill::Map>(game) : nullptr;
                return map && !Fading(game) && !map->mPlayButton->disabled;
            },
            3000)) {
        ADD_FAILURE() << "no map taking clicks";
        return false;
    }
    const int reached = GamePlay::Profile::Get()->GetInt(L"Level", 1);
    if (level > 0 && level != reached && !map->mSurvRelax) {
        Quill::Rect area;
        if (!map->PointHoverArea(level - 1, &area)) {
            ADD_FAILURE() << "level " << level << "'s point is not shown on the map";
            return false;
        }
        const int x = area.x + area.width / 2, y = area.y + area.height / 2;
        game.MouseMove(x, y);
        game.Ticks(1);
        if (!ClickScreenAt(game, x, y))
            return false;
    } else if (::testing::AssertionResult played = ClickButton(game, [&] { return map->mPlayButton; }); !played) {
        ADD_FAILURE() << "the map's Play button: " << played.message();
        return false;
    }
    return game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000);
}

// The player a story level test starts with, saved before the start: at
// `level` (-10 or 1: a new player's first), past every comics and the
// map's and result screen's tutorials, and unless `withTutorials` past the
// level tutorials, the bonus introductions and the first tip; `saved` adds
// to these or replaces them.
inline PlayerValues StoryPlayer(const GameDriver& game, int level, bool withTutorials, const PlayerValues& saved) {
    PlayerValues values = ComicsSeen(game);
    values[L"MAP_Tutor_enabled"] = 1;
    // The result screen's tutorial seen, so that the level's intro closes
    // on the first Return.
    values[L"StatisticTutor"] = 1;
    if (level > 1)
        values[L"Level"] = level;
    if (!withTutorials)
        values.merge(LevelTutorialsSeen());
    for (const auto& [key, value] : saved)
        values[key] = value;
    return values;
}

// From the start to the level (-10: the reached one) as a returning player
// plays to it: his file (StoryPlayer) written before the start, the main
// menu's Play (Return), and the map (EnterLevelFromMap). `prepare` runs
// once the menu is up, before the map opens and the level is built: level
// records and settings changed there are the level's. Returns once the
// level screen is up, before its intro has closed; null when it did not
// come.
inline TGame* OpenStoryLevel(GameDriver& game, int level = -10, const std::function<void()>& prepare = {},
                             bool withTutorials = false, const PlayerValues& saved = {}) {
    constexpr int kKeyReturn = 7;
    if (::testing::AssertionResult written = SavePlayer(game, StoryPlayer(game, level, withTutorials, saved));
        !written) {
        ADD_FAILURE() << written.message();
        return nullptr;
    }
    if (!StartToMainMenu(game))
        return nullptr;
    game.Ticks(1);
    if (prepare)
        prepare();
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
                              bool withTutorials = false, const PlayerValues& saved = {}) {
    TGame* scene = OpenStoryLevel(game, level, prepare, withTutorials, saved);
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
