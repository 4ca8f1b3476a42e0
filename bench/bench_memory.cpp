// Resident memory of the game over ten story levels played back to back in
// one run: each level loaded as the loading screen and the level screen
// load it, every bonus owned, played for five seconds of 60 Hz frames with a
// worker at every place and the queue kept full, then left. The process's
// resident size is read while each level runs. Goals: under 200 MB while
// the tenth runs, and less than 5 % more there than while the second runs
// (the first level's run brings the pictures every level shares). The smoke
// run plays three levels for a few frames each.
#include "BusiestLevel.h"
#include "Smoke.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kLevels = benchsmoke::Pick(10, 3), kFramesPerLevel = benchsmoke::Pick(300, 10);

// The process's resident size in MB, from the kernel's page counts.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_TenLevelsResident(benchmark::State& state) {
    for (auto _ : state) {
        busiest::GameRun run;
        if (!run.Start()) {
            state.SkipWithError("the game did not start on the shipped data");
            return;
        }
        busiest::OwnEveryBonus();
        busiest::SeeEveryIntroduction();
        state.counters["MB_main_menu"] = ResidentMegabytes();
        std::vector<double> resident(kLevels + 1);
        for (int number = 1; number <= kLevels; ++number) {
            std::unique_ptr<Quill::TGameWidget> level = busiest::LoadStoryLevel(number);
            TGame* game = level->GetGame();
            game->stopped = false; // play has started
            busiest::Crowd crowd{game};
            crowd.Staff();
            busiest::Frames frames{run.app.get(), level.get()};
            for (int frame = 0; frame < kFramesPerLevel; ++frame) {
                crowd.Fill();
                frames.Frame();
            }
            resident[number] = ResidentMegabytes();
            busiest::UnloadLevel(*run.app, level);
        }
        state.counters["MB_after_leaving"] = ResidentMegabytes();
        for (int number = 1; number <= kLevels; ++number)
            state.counters["MB_level_" + std::to_string(number)] = resident[number];
        state.counters["growth_percent_2_to_" + std::to_string(kLevels)] =
            100.0 * (resident[kLevels] / resident[2] - 1.0);
    }
}
BENCHMARK(BM_TenLevelsResident)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
