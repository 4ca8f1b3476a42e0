// One frame of the running story level 1 on the software device: the ticks
// of a 60 Hz frame, the scene's frame update, its draw and overlay through
// the game's own graphics, and the present to memory; beside it the
// reference frame (KGraphic on the Direct3D 9 window, renderer 3) in the
// same run. Goal: at most 2.8 times the reference frame. The level is the
// one the game shows today, so later work on the floor re-runs it.
#include "GameRun.h"
#include "ReferenceScene.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/system/SingleInstance.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class LevelApp : public Quill::GameApp {
public:
    explicit LevelApp(const std::string& programFolder) { m_programFolder = programFolder; }
    Quill::Graphics* Screen() const { return m_graphics; }
    KWindow* Window() const { return m_window; }
};

void BM_LevelFrame(benchmark::State& state) {
    const benchgame::PrivateRun run("level");
    if (run.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto app = std::make_unique<LevelApp>(benchgame::GameFolder());
    if (!app->Init()) {
        state.SkipWithError("the game did not start on the shipped data");
        app.reset();
        plat::SingleInstance::release();
        return;
    }
    app->LoadingThreadProc();
    plat::softgpu::setPresentTarget(nullptr); // to memory, even with a display
    Quill::Levels_Manager::Get()->SetMode(0);
    Quill::Levels_Manager::Get()->SetReachedLevel(1);
    auto level = std::make_unique<Quill::TGameWidget>();
    TGame* scene = level->GetGame();
    scene->stopped = false; // play has started
    Quill::Graphics* g = app->Screen();
    constexpr float kTicksPerFrame = 100.0f / 60.0f;
    float due = 0;
    auto frame = [&] {
        for (due += kTicksPerFrame; due >= 1.0f; due -= 1.0f)
            level->Update();
        level->UpdateF(kTicksPerFrame);
        g->PrepareTarget();
        level->Draw(g);
        level->DrawOverlay(g);
        app->Window()->flipBackBuffer(false);
        benchmark::DoNotOptimize(plat::softgpu::memoryPresentTarget().pixels().data());
    };
    // The first frames make the pictures' textures; a running level has them.
    for (int warm = 0; warm < 3; ++warm)
        frame();
    for (auto _ : state)
        frame();
    level.reset();
    app.reset();
    plat::SingleInstance::release();
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_KGraphicFrame", refscene::BM_KGraphicFrame)
        ->ArgName("renderer")
        ->Arg(3)
        ->Unit(benchmark::kMicrosecond);
    peerratio::Reporter reporter;
    reporter.compare("BM_LevelFrame", "BM_KGraphicFrame/renderer:3");
    return peerratio::run(argc, argv, reporter);
}
