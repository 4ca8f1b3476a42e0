// Particles per frame as the game runs them: live particles of one emitter
// spread over an 800 x 600 Direct3D 9 window on the software device,
// advanced by one fixed step, moved, drawn through the game's particle device
// (one tinted quad blit each, added) and presented to memory. The arguments
// are the particle count (500, 1,000, 2,000, 4,000) and the draw workers
// (0: none, -1: as many as the device takes by default). Every pair runs
// unless the command line picks the count and the workers first:
//   bench_particles [particles [workers|default]] [benchmark options]
// Beside it, in the same program, the reference frame of bench_frame; the
// run ends with the ratio of each particle frame to it. Goal, on one core
// (taskset -c N): 2,000 particles under 1 ms a frame. The workers'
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
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

BENCHMARK(BM_KGraphicFrame)->ArgName("renderer")->Arg(3)->Unit(benchmark::kMicrosecond);

// The particle counts and worker counts to run: those the command line
// names before its options (which are removed from it), else all of them.
struct Choice {
    std::vector<int64_t> particles = {500, 1000, 2000, 4000};
    std::vector<int64_t> workers = {0, -1};
    bool ok = true;
};

Choice Choose(int& argc, char** argv) {
    Choice choice;
    std::vector<std::string> given;
    while (argc > 1 && std::string(argv[1]).rfind("--", 0) != 0) {
        given.emplace_back(argv[1]);
        std::copy(argv + 2, argv + argc, argv + 1);
        --argc;
    }
    auto number = [&](const std::string& text, int64_t low, int64_t high, int64_t& out) {
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != 0 || v < low || v > high)
            return false;
        out = v;
        return true;
    };
    int64_t value = 0;
    if (given.size() > 2 || (!given.empty() && !number(given[0], 1, 4096, value)))
        choice.ok = false;
    else if (!given.empty())
        choice.particles = {value};
    if (given.size() == 2) {
        if (given[1] == "default")
            choice.workers = {-1};
        else if (number(given[1], -1, 8, value))
            choice.workers = {value};
        else
            choice.ok = false;
    }
    return choice;
}

} // namespace

int main(int argc, char** argv) {
    const Choice choice = Choose(argc, argv);
    if (!choice.ok) {
        std::fprintf(stderr, "usage: %s [particles (1..4096) [workers (0..8, -1 or default: the device's own)]] "
                             "[benchmark options]\n", argv[0]);
        return 2;
    }
    benchmark::RegisterBenchmark("BM_ParticleFrame", BM_ParticleFrame)
        ->ArgNames({"particles", "workers"})
        ->ArgsProduct({choice.particles, choice.workers})
        ->Unit(benchmark::kMicrosecond);
    peerratio::Reporter reporter;
    for (int64_t particles : choice.particles)
        for (int64_t workers : choice.workers)
            reporter.compare("BM_ParticleFrame/particles:" + std::to_string(particles) +
                                 "/workers:" + std::to_string(workers),
                             "BM_KGraphicFrame/renderer:3");
    return peerratio::run(argc, argv, reporter);
}
