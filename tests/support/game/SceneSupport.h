#pragma once

// Getting a test to the running level: a fresh player plays from the menu
// to the map and picks a level; and the start of play, which the level's
// intro screen gives when it closes.

#include "framework/app/QuillAppBase.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "support/game/GameFixtures.h"

#include <string>

namespace gametest {

// From the start to the level (-10: the reached one), every stage's comics
// marked seen so the map comes straight after the menu. Null when the level
// screen did not come.
inline TGame* StartStoryLevel(GameDriver& game, int level = -10) {
    constexpr int kKeyReturn = 7;
    if (!StartToMainMenu(game))
        return nullptr;
    game.Ticks(1);
    for (int comics : game.Registry().settings->mComicsLevels)
        GamePlay::Profile::Get()->SetInt(L"Comics_" + std::to_wstring(comics), 1);
    // The statistics tutorial seen too, so that the level's intro closes on
    // the first Return.
    GamePlay::Profile::Get()->SetInt(L"StatisticTutor", 1);
    // A confirmed player: Play starts at once instead of asking for a name.
    GamePlay::Profile::Get()->SetBool(L"PlayerAccoundUsed", true);
    game.Key(kKeyReturn);
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 2000))
        return nullptr;
    game.Stage().selectedLevel = level;
    game.Stage().Pop(3, 0);
    if (!game.RunUntil([&] { return game.Top() == L"Game"; }, 3000))
        return nullptr;
    return game.Registry().game;
}

// What the level's intro does when it closes: sounds resume, the stage's
// music starts, the banner runs and play begins.
inline void StartPlay(TGame& scene) {
    if (Quill::TSoundPlayer* sounds = scene.soundPlayer) {
        sounds->PauseSounds(false);
        sounds->Unmute();
    }
    scene.widget->PlayLevelMusic();
    scene.stopped = false;
    scene.bannerRunning = true;
    scene.childStageOpen = 0;
    scene.childStageAux = 0;
}

// Levels with no customers: their arrival side is random, so pictures of
// the running level compared with goldens keep the street empty. Call
// before the game starts.
inline void NoCustomers(GameDriver& game) {
    game.WriteDataFile("data/properties/clients.xml", "<Workbook/>");
}

// A story level (the reached one) under way: its play begun and a few
// ticks run. Null when the level screen did not come.
inline TGame* PlayStoryLevel(GameDriver& game, int ticks = 5) {
    TGame* scene = StartStoryLevel(game);
    if (scene) {
        StartPlay(*scene);
        game.Ticks(ticks);
    }
    return scene;
}

} // namespace gametest
