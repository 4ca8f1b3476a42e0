// The content build: contentgen with two jobs into an empty folder, then again
// over the result (nothing to do), the size of the data folder, and whether
// the clean result equals the build's own data folder byte for byte.
//
// The smoke run leaves the clean build to the build itself (which makes the
// data folder with the same tool) and runs contentgen over a copy of the
// build's data folder and state: nothing to do, and the copy stays the
// build's data byte for byte.
#include "Smoke.h"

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

// The figures of a data folder made by contentgen, the last run having had
// nothing to do: whether it is the build's data folder byte for byte.
bool countSameAsBuild(benchmark::State& state, const fs::path& data, double noopSeconds) {
    double megabytes = 0;
    const bool same = sameTree(data, QUILL_GAME_DATA, megabytes);
    state.counters["noop_s"] = noopSeconds;
    state.counters["data_MB"] = megabytes;
    state.counters["same_as_build"] = same ? 1 : 0;
    return same;
}

// This run's folder, and contentgen's arguments for making content/ into
// its data folder with its state file.
fs::path contentRunFolder() {
    return fs::temp_directory_path() / ("quill_content_" + std::to_string(getpid()));
}
std::vector<std::string> contentgenArgs(const fs::path& folder) {
    return {"--jobs", "2", "--state", (folder / "state").string(), QUILL_CONTENT, (folder / "data").string()};
}

void BM_ContentBuild(benchmark::State& state) {
    const fs::path folder = contentRunFolder();
    for (auto _ : state) {
        fs::remove_all(folder);
        const std::vector<std::string> args = contentgenArgs(folder);
        const double clean = runContentgen(args);
        const double noop = runContentgen(args);
        if (clean < 0 || noop < 0) {
            state.SkipWithError("contentgen failed");
            break;
        }
        state.SetIterationTime(clean);
        state.counters["clean_s"] = clean;
        if (!countSameAsBuild(state, folder / "data", noop))
            state.SkipWithError("the clean build differs from the build's data folder");
    }
    fs::remove_all(folder);
}

void BM_ContentNothingToDo(benchmark::State& state) {
    const fs::path folder = contentRunFolder();
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::error_code error;
        fs::copy_file(QUILL_CONTENT_STATE, folder / "state", error);
        if (!error)
            fs::copy(QUILL_GAME_DATA, folder / "data", fs::copy_options::recursive, error);
        if (error) {
            state.SkipWithError(("the build's data folder could not be copied: " + error.message()).c_str());
            break;
        }
        const double noop = runContentgen(contentgenArgs(folder));
        if (noop < 0) {
            state.SkipWithError("contentgen failed");
            break;
        }
        state.SetIterationTime(noop);
        if (!countSameAsBuild(state, folder / "data", noop))
            state.SkipWithError("contentgen changed the build's data folder with nothing to do");
    }
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::internal::Benchmark* content =
        benchsmoke::Active() ? benchmark::RegisterBenchmark("BM_ContentNothingToDo", BM_ContentNothingToDo)
                             : benchmark::RegisterBenchmark("BM_ContentBuild", BM_ContentBuild);
    content->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    return benchsmoke::RunRegistered(argc, argv);
}
