#pragma once

// The running story level for the level benchmarks: the game started on the
// shipped data (settings and main-menu pictures loaded), a level loaded the
// way the loading screen and the level screen load it, and frames of 60 Hz
// drawn on the software device and presented to memory. The busiest level
// is the one the level list gives the most kitchen places and the most
// customers to serve; it is picked from the data, so new levels and devices
// are measured as they come.

#include "GameRun.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageManager.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TResources.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace busiest {

class LevelApp : public Quill::GameApp {
public:
    explicit LevelApp(const std::string& programFolder) { m_programFolder = programFolder; }
    Quill::Graphics* Screen() const { return m_graphics; }
    KWindow* Window() const { return m_window; }
};

// Places a level's kitchen offers (digits other than 0 in its availability
// codes).
inline int KitchenPlaces(const Quill::sLevel& level) {
    int places = 0;
    for (int32_t code : level.managerCodesB)
        for (; code > 0; code /= 10)
            places += code % 10 != 0;
    return places;
}

// The story level (1-based) with the most kitchen places, then the most
// customers to serve, then the latest; 1 without a level list.
inline int BusiestStoryLevel() {
    const Quill::TXML_params* settings = Quill::TInstances::Get()->settings;
    int best = 1, bestPlaces = -1, bestClients = -1;
    for (size_t i = 0; settings && i < settings->levels.size(); ++i) {
        const Quill::sLevel& level = settings->levels[i];
        const int places = KitchenPlaces(level);
        if (places > bestPlaces || (places == bestPlaces && level.clientsQuest >= bestClients)) {
            best = int(i) + 1;
            bestPlaces = places;
            bestClients = level.clientsQuest;
        }
    }
    return best;
}

// Every bonus of the shop owned by the current player.
inline void OwnEveryBonus() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    for (int id = 0; id <= 19; ++id)
        if (id != 18)
            profile->SetInt(GamePlay::ProfileKeys::TwoDigitKey(GamePlay::ProfileKeys::kBonusPrefix, id), 1);
}

// Every introduction window already seen: the tutorials skipped, each
// bonus, the first tip and the hire hint introduced. The benchmarks drive
// the level screen alone, with no screen stack to show windows over it.
inline void SeeEveryIntroduction() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(L"SkipAll", 1);
    for (int id = 0; id <= 19; ++id)
        profile->SetInt(GamePlay::ProfileKeys::NumberedKey(GamePlay::ProfileKeys::kBonusTutorialPrefix, id), 1);
    profile->SetInt(L"Tips_tutorial", 1);
    profile->SetInt(L"level6feedback", 1);
}

// The game started to its main menu, on the headless drivers, with settings
// of its own.
struct GameRun {
    benchgame::PrivateRun folders{"level"};
    std::unique_ptr<LevelApp> app;

    bool Start() {
        if (folders.empty())
            return false;
        app = std::make_unique<LevelApp>(benchgame::GameFolder());
        if (!app->Init())
            return false;
        app->LoadingThreadProc();
        plat::softgpu::setPresentTarget(nullptr); // to memory, even with a display
        return true;
    }
    ~GameRun() {
        app.reset();
        plat::SingleInstance::release();
    }
};

// A story level's load: the loading screen's job (the level's picture
// folders), then the level screen itself.
inline std::unique_ptr<Quill::TGameWidget> LoadStoryLevel(int number) {
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
    Quill::Levels_Manager::Get()->RestoreReachedLevel(number);
    Quill::TResources::Get()->LoadLevelImages();
    return std::make_unique<Quill::TGameWidget>();
}

// What a level's load leaves behind is given back, as leaving a level does:
// the level screen, the level's pictures and the shared images no one holds.
inline void UnloadLevel(LevelApp& app, std::unique_ptr<Quill::TGameWidget>& level) {
    level.reset();
    Quill::TResources::Get()->ReleaseGroup(0);
    app.GetImageManager()->PurgeImages();
}

// One frame of 60 Hz: the ticks due, the frame update, the draw and the
// present to memory.
struct Frames {
    LevelApp* app = nullptr;
    Quill::TGameWidget* level = nullptr;
    float due = 0;

    void Frame() {
        constexpr float kTicksPerFrame = 100.0f / 60.0f;
        for (due += kTicksPerFrame; due >= 1.0f; due -= 1.0f)
            level->Update();
        level->UpdateF(kTicksPerFrame);
        Draw();
    }
    // The draw and present alone.
    void Draw() {
        Quill::Graphics* g = app->Screen();
        g->PrepareTarget();
        level->Draw(g);
        level->DrawOverlay(g);
        app->Window()->flipBackBuffer(false);
        benchmark::DoNotOptimize(plat::softgpu::memoryPresentTarget().pixels().data());
    }
};

// The level at its busiest: a worker at every free place, customers let in
// while an order place or the door is free (one every third of a second, so
// the queue fills and stays full as the impatient leave) and sparks and
// coins kept going over the floor.
struct Crowd {
    TGame* game = nullptr;
    int effects = 4; // how many of the four sparks and coins to keep going
    int sparks[4] = {-1, -1, -1, -1};
    int frame = 0;

    void Staff() {
        if (game->staff)
            game->staff->AddStartingStaff(game->staff->CountFreePlaces(), "");
    }
    void Fill() {
        constexpr int kFramesBetweenCustomers = 20;
        const bool orderPlaceFree = game->articles && game->articles->FindFreeOrderPosition() != -1;
        if (game->clients && ++frame % kFramesBetweenCustomers == 0 && (orderPlaceFree || !game->entranceBusy))
            game->clients->SpawnClient();
        if (!game->particles)
            return;
        // A portion's spark and a table's coins, two of each across the floor.
        constexpr int kEffects[4] = {1, 6, 1, 6};
        constexpr float kPlaces[4][2] = {{200, 420}, {320, 300}, {480, 420}, {600, 300}};
        for (int k = 0; k < effects && k < 4; ++k)
            if (sparks[k] < 0 || !game->particles->IsEffectActive(sparks[k]))
                sparks[k] = game->particles->SpawnEffectAt(kEffects[k], kPlaces[k][0], kPlaces[k][1], 60);
    }
    // The customers on the floor (those gone not counted).
    int Customers() const {
        int count = 0;
        for (const Quill::Client* client : game->clients ? game->clients->clients : std::vector<Quill::Client*>())
            count += client && !client->IsInState(Quill::Client::kGone);
        return count;
    }
};

} // namespace busiest
