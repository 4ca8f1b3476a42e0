// The content build: contentgen with two jobs into an empty folder, then again
// over the result (nothing to do), the size of the data folder, and whether
// the clean result equals the build's own data folder byte for byte.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
extern char** environ;

namespace {

// Runs contentgen with the arguments; its wall time in seconds, or -1 when it failed.
double runContentgen(const std::vector<std::string>& args) {
    std::vector<std::string> all{QUILL_CONTENTGEN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Total size, and whether every file of a is in b with the same bytes and
// the other way round.
bool sameTree(const fs::path& a, const fs::path& b, double& megabytes) {
    bool same = true;
    size_t total = 0, files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file())
            continue;
        ++files;
        total += e.file_size();
        const fs::path other = b / fs::relative(e.path(), a);
        if (!fs::is_regular_file(other) || bytesOf(e.path()) != bytesOf(other)) {
            std::fprintf(stderr, "differs from the build: %s\n", fs::relative(e.path(), a).c_str());
            same = false;
        }
    }
    size_t otherFiles = 0;
    for (const auto& e : fs::recursive_directory_iterator(b))
        otherFiles += e.is_regular_file() ? 1 : 0;
    megabytes = double(total) / (1024.0 * 1024.0);
    return same && files == otherFiles;
}

void BM_ContentBuild(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("quill_content_" + std::to_string(getpid()));
    for (auto _ : state) {
        fs::remove_all(folder);
        const std::vector<std::string> args{
            "--jobs", "2", "--state", (folder / "state").string(), QUILL_CONTENT, (folder / "data").string()};
        const double clean = runContentgen(args);
        const double noop = runContentgen(args);
        if (clean < 0 || noop < 0) {
            state.SkipWithError("contentgen failed");
            break;
        }
        state.SetIterationTime(clean);
        double megabytes = 0;
        const bool same = sameTree(folder / "data", QUILL_GAME_DATA, megabytes);
        state.counters["clean_s"] = clean;
        state.counters["noop_s"] = noop;
        state.counters["data_MB"] = megabytes;
        state.counters["same_as_build"] = same ? 1 : 0;
        if (!same)
            state.SkipWithError("the clean build differs from the build's data folder");
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ContentBuild)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
