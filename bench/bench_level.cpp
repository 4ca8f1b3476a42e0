// One frame of the running story level 1 on the software device: the ticks
// of a 60 Hz frame, the scene's frame update, its draw and overlay through
// the game's own graphics, and the present to memory; beside it the
// reference frame (KGraphic on the Direct3D 9 window, renderer 3) in the
// same run. Goal: at most 2.8 times the reference frame, also while the
// closing-time countdown runs. The level is the
// one the game shows today, with all three stoves bought, two dishes on
// the plates of each and four workers (the heroine and one of each staff
// look) walking from stove to stove, so later work on the floor re-runs it.
//
// Then the busiest story level of the level list, with every bonus owned:
// its load (the loading screen's job and the level screen), under 300 ms
// and at most 1.3 times reading and decoding the pictures that load reads;
// and its frame with a worker at every place, the queue kept full and
// particles going, under 2 ms and at most 2.8 times the reference frame.
#include "BusiestLevel.h"
#include "FileLog.h"
#include "GameRun.h"
#include "ReferenceScene.h"
#include "Smoke.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/TGameWidget.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Frames measured per run of a frame benchmark (the smoke run's few show
// that the frame runs).
const int kLevelBenchFrames = benchsmoke::Pick(300, 5);

// The game started on level 1, its first frames drawn (they make the
// pictures' textures, which a running level has).
struct LevelRun {
    busiest::GameRun game;
    std::unique_ptr<Quill::TGameWidget> level;
    busiest::Frames frames;

    bool Start() {
        if (!game.Start())
            return false;
        Quill::Levels_Manager::Get()->SetMode(0);
        Quill::Levels_Manager::Get()->SetReachedLevel(1);
        level = std::make_unique<Quill::TGameWidget>();
        frames = busiest::Frames{game.app.get(), level.get()};
        level->GetGame()->stopped = false; // play has started
        if (!FillStoves() || !AddWalkers())
            return false;
        for (int warm = 0; warm < 3; ++warm)
            Frame();
        return true;
    }
    // Every stove of the bottom row on the floor, each with two portions
    // of its dish waiting on its plates.
    bool FillStoves() {
        TGame* game = level->GetGame();
        auto* stoves = dynamic_cast<Quill::Stove_manager*>(game->managerPos2);
        if (!stoves)
            return false;
        for (int slot = 0; slot < 3; ++slot) {
            Quill::Stove* stove = stoves->GetStove(slot);
            if (!stove)
                return false;
            if (stove->level < 1) {
                stove->level = 1;
                stoves->ActivateStove(slot);
                stove->LoadLevelPicture();
            }
            for (int dish = 0; dish < 2; ++dish)
                stove->PutItem(game->CreateHandObject('f', stove->foodType));
        }
        return true;
    }
    // Three workers beside the heroine, one of each look.
    bool AddWalkers() {
        TGame* game = level->GetGame();
        auto* stoves = dynamic_cast<Quill::Stove_manager*>(game->managerPos2);
        for (int type = Quill::Staff::kMan; type <= Quill::Staff::kBlonde; ++type) {
            Quill::Stove* stove = stoves->GetStove((type + 1) % 3);
            stove->personType = type;
            if (!game->staff->AddStaff(stove, &stoves->staff))
                return false;
        }
        return stoves->staff.size() == 4;
    }
    // A worker that has arrived sets off for the next stove.
    void KeepWalking() {
        auto* stoves = dynamic_cast<Quill::Stove_manager*>(level->GetGame()->managerPos2);
        for (Quill::Staff* member : stoves->staff)
            if (!member->IsWalking())
                member->WalkToDevice(stoves->GetStove((member->device->deviceIndex + 1) % 3));
    }
    void Frame() {
        KeepWalking();
        frames.Frame();
    }
    ~LevelRun() { level.reset(); }
};

// The game window and the reference frame's window cannot be open at once,
// so each run starts the game anew; a fixed count of frames keeps that to
// one start per run.
void BM_LevelFrame(benchmark::State& state) {
    LevelRun run;
    if (!run.Start()) {
        state.SkipWithError("the game did not start on the shipped data");
        return;
    }
    for (auto _ : state)
        run.Frame();
}

BENCHMARK(BM_LevelFrame)->Iterations(kLevelBenchFrames)->Unit(benchmark::kMicrosecond);

// The same level at closing time: every goal met, the closed sign up and
// the box's countdown running over the dishes still on the stoves (its
// pictures, the spotlights and the pulsing digit drawn each frame). Same
// goal as the frame of play. The count lasts 600 frames, past the run.
void BM_LevelCountdownFrame(benchmark::State& state) {
    LevelRun run;
    if (!run.Start()) {
        state.SkipWithError("the game did not start on the shipped data");
        return;
    }
    TGame* game = run.level->GetGame();
    for (size_t i = 0; i < game->tasks->Count(); ++i)
        *game->tasks->currents[i] = game->tasks->Target(i);
    game->closingBox.tutorialDone = true;
    run.Frame();
    game->StartClearing();
    run.Frame();
    if (!game->clearingMode || game->closingBox.countdown >= 1000) {
        state.SkipWithError("the countdown did not start");
        return;
    }
    for (auto _ : state)
        run.Frame();
    if (game->closingBox.ended)
        state.SkipWithError("the countdown ended during the run");
}

BENCHMARK(BM_LevelCountdownFrame)->Iterations(kLevelBenchFrames)->Unit(benchmark::kMicrosecond);

// The pictures the busiest level's load reads, found by a load before the
// measured ones.
std::vector<std::string> g_levelPictures;

// The level's load to its first picture on screen: pictures are read by
// the load and decoded when first drawn, so the load alone would leave out
// work the player waits for. (The level's first tick opens its intro over
// it, a screen of its own.)
std::unique_ptr<Quill::TGameWidget> LoadToFirstFrame(busiest::GameRun& run, int number) {
    std::unique_ptr<Quill::TGameWidget> level = busiest::LoadStoryLevel(number);
    busiest::Frames{run.app.get(), level.get()}.Draw();
    return level;
}

// The game started for a player who owns every bonus; false, with the
// benchmark told, when it did not start.
bool StartOwningEverything(busiest::GameRun& run, benchmark::State& state) {
    if (!run.Start()) {
        state.SkipWithError("the game did not start on the shipped data");
        return false;
    }
    busiest::OwnEveryBonus();
    busiest::SeeEveryIntroduction();
    return true;
}

// Logs the pictures of a load to the first frame; false when it read none.
bool FindLevelPictures(busiest::GameRun& run, int number) {
    filelog::Start();
    std::unique_ptr<Quill::TGameWidget> level = LoadToFirstFrame(run, number);
    filelog::Stop();
    g_levelPictures = filelog::log().pictures;
    busiest::UnloadLevel(*run.app, level);
    return !g_levelPictures.empty();
}

void BM_BusiestLevelLoad(benchmark::State& state) {
    busiest::GameRun run;
    if (!StartOwningEverything(run, state))
        return;
    const int number = busiest::BusiestStoryLevel();
    if (!FindLevelPictures(run, number)) {
        state.SkipWithError("the level's load read no pictures");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<Quill::TGameWidget> level = LoadToFirstFrame(run, number);
        state.PauseTiming();
        busiest::UnloadLevel(*run.app, level);
        state.ResumeTiming();
    }
    state.counters["level"] = number;
    state.counters["pictures"] = double(g_levelPictures.size());
}
BENCHMARK(BM_BusiestLevelLoad)->Unit(benchmark::kMillisecond);

void BM_BusiestLevelPictures(benchmark::State& state) {
    if (g_levelPictures.empty()) {
        busiest::GameRun run; // a load finds the pictures
        if (!StartOwningEverything(run, state))
            return;
        if (!FindLevelPictures(run, busiest::BusiestStoryLevel())) {
            state.SkipWithError("the level's load read no pictures");
            return;
        }
    }
    for (auto _ : state)
        if (!filelog::DecodePictures(g_levelPictures)) {
            state.SkipWithError("a picture of the level did not decode");
            break;
        }
}
BENCHMARK(BM_BusiestLevelPictures)->Unit(benchmark::kMillisecond);

void BM_BusiestLevelFrame(benchmark::State& state) {
    busiest::GameRun run;
    if (!StartOwningEverything(run, state))
        return;
    std::unique_ptr<Quill::TGameWidget> level = busiest::LoadStoryLevel(busiest::BusiestStoryLevel());
    TGame* game = level->GetGame();
    game->stopped = false; // play has started
    busiest::Crowd crowd{game, int(state.range(0))};
    crowd.Staff();
    busiest::Frames frames{run.app.get(), level.get()};
    // Two seconds of play let the first customers in and the workers start.
    const int warmFrames = benchsmoke::Pick(120, 10);
    for (int warm = 0; warm < warmFrames; ++warm) {
        crowd.Fill();
        frames.Frame();
    }
    const peerratio::ProcessCpu process;
    for (auto _ : state) {
        crowd.Fill();
        frames.Frame();
    }
    // The software device's draw workers included.
    process.count(state, "process_cpu_us", 1e6);
    state.counters["customers"] = crowd.Customers();
    double workers = 0;
    if (game->staff)
        for (const std::vector<Quill::Staff*>* list : game->staff->GetAllStaffLists())
            workers += list ? double(list->size()) : 0;
    state.counters["staff"] = workers;
    state.counters["free_places"] = game->staff ? double(game->staff->CountFreePlaces()) : 0;
    state.counters["particles"] = game->particles ? double(game->particles->GetLiveCount()) : 0;
    busiest::UnloadLevel(*run.app, level);
}
// The particle effects are the costliest part of the frame (the scene draws
// them under and again over the held item), so the frame is also measured
// without them.
BENCHMARK(BM_BusiestLevelFrame)
    ->ArgName("effects")
    ->Arg(4)
    ->Arg(0)
    ->Iterations(kLevelBenchFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_KGraphicFrame", refscene::BM_KGraphicFrame)
        ->ArgName("renderer")
        ->Arg(3)
        ->Unit(benchmark::kMicrosecond);
    peerratio::Reporter reporter;
    const std::string frames = "/iterations:" + std::to_string(kLevelBenchFrames);
    reporter.compare("BM_LevelFrame" + frames, "BM_KGraphicFrame/renderer:3");
    reporter.compare("BM_LevelCountdownFrame" + frames, "BM_KGraphicFrame/renderer:3");
    reporter.compare("BM_BusiestLevelFrame/effects:4" + frames, "BM_KGraphicFrame/renderer:3");
    reporter.compare("BM_BusiestLevelFrame/effects:0" + frames, "BM_KGraphicFrame/renderer:3");
    reporter.compare("BM_BusiestLevelLoad", "BM_BusiestLevelPictures");
    return peerratio::run(argc, argv, reporter);
}
