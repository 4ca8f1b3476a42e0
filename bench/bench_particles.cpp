// Particles per frame as the game runs them: live particles of one emitter
// spread over an 800 x 600 Direct3D 9 window on the software device,
// advanced by one fixed step, moved, drawn through the game's particle device
// (one tinted quad blit each, added) and presented to memory. The arguments
// are the particle count (500, 1,000, 2,000, 4,000) and the draw workers
// (0: none, -1: as many as the device takes by default). Beside it, in the
// same program, the reference frame of bench_frame; the run ends with the
// ratio of 2,000 particles on the device's default workers to it. Goal, on
// one core (taskset -c N): 2,000 particles under 1 ms a frame. The workers'
// processor time shows as process_cpu_us.
#include "ReferenceScene.h"

#include "engine/window/KWindow.h"
#include "game/shell/CGraphics_Engine.h"
#include "platform/flare/FlareParticles.h"
#include "platform/softgpu/core/Raster.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace refscene;

// count a second living one second, capped at count: a full screen of
// glints of the sizes the game's effects use.
std::string Effect(int64_t count) {
    const std::string n = std::to_string(count);
    return R"(<Flare version="1"><Emitter id="1">
  <Layer sprite="twinkle" blend="add" rate=")" +
           n + R"(" loop="1" life="1" cap=")" + n + R"(" area="rect" width="760" height="560"
         speed="20..60" gravity="30" size="8..16" rotation="0..90" spin="-90..90" colors="ffd34a fff2b0"
         alphaCurve="0@0 1@0.2 0@1"/>
</Emitter></Flare>)";
}

void BM_ParticleFrame(benchmark::State& state) {
    const std::string effect = Effect(state.range(0));
    plat::softgpu::useDrawWorkers(int(state.range(1)));
    plat::softgpu::resetAdapter();
    std::unique_ptr<KWindow> window(KMiscTools::createKWindow(3, 0));
    if (!window || !window->createGameWindow(kWidth, kHeight, 32, true, "particle benchmark")) {
        state.SkipWithError("the Direct3D 9 window did not open");
        return;
    }
    plat::softgpu::setPresentTarget(nullptr);
    FlareParticles::SetLogHandler([](const char*) {});
    auto device = std::make_unique<FlareParticles::CGraphics_Engine>(window.get());
    auto* library = FlareParticles::CreateParticleLibrary(FlareParticles::kLibraryVersion, nullptr);
    library->Initialize(device.get());
    auto* file = library->LoadFileFromMemory(effect.c_str(), effect.size(), "bench.flare");
    file->Prepare();
    auto* instance = file->NewInstance(file->GetEmitter(1)->GetHandle());

    float clock = 0;
    auto step = [&] {
        instance->Advance(clock, 0.01f);
        instance->Move(clock, 0.01f, -1000.0f, -1000.0f, 0.0f, 1);
        clock += 0.01f;
        instance->Move(clock, 0.01f, kWidth / 2.0f, kHeight / 2.0f, 0.0f, 1);
    };
    // Past the first life, the layer holds its full count.
    while (clock < 1.2f)
        step();
    const peerratio::ProcessCpu process;
    // Where a frame goes: queueing the sprites, and presenting, which waits
    // for the draw workers to finish them.
    double drawSeconds = 0, presentSeconds = 0;
    for (auto _ : state) {
        step();
        window->setWorldView(0, 0, 0, 1, true);
        const auto start = std::chrono::steady_clock::now();
        instance->Draw();
        const auto drawn = std::chrono::steady_clock::now();
        window->flipBackBuffer(false);
        const auto presented = std::chrono::steady_clock::now();
        drawSeconds += std::chrono::duration<double>(drawn - start).count();
        presentSeconds += std::chrono::duration<double>(presented - drawn).count();
        benchmark::DoNotOptimize(plat::softgpu::memoryPresentTarget().pixels().data());
    }
    // The software device's draw workers included.
    process.count(state, "process_cpu_us", 1e6);
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_us"] = drawSeconds * 1e6 / frames;
    state.counters["present_us"] = presentSeconds * 1e6 / frames;

    instance->Delete(1);
    file->Unprepare();
    file->Delete(1);
    device.reset();
    library->Shutdown();
    FlareParticles::DestroyParticleLibrary(library);
    FlareParticles::SetLogHandler(nullptr);
    window.reset();
    plat::softgpu::useDrawWorkers(-1);
}

BENCHMARK(BM_ParticleFrame)
    ->ArgNames({"particles", "workers"})
    ->ArgsProduct({{500, 1000, 2000, 4000}, {0, -1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KGraphicFrame)->ArgName("renderer")->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    peerratio::Reporter reporter;
    reporter.compare("BM_ParticleFrame/particles:2000/workers:-1", "BM_KGraphicFrame/renderer:3");
    return peerratio::run(argc, argv, reporter);
}
