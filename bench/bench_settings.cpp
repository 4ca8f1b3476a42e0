// The master settings load of the shipped files into a fresh record, against
// libexpat reading the same files once each in the same program. Goals:
// under 50 ms, and at most twice expat's time.
#include "game/settings/TXML_params.h"

#include <benchmark/benchmark.h>
#ifdef QUILL_HAVE_EXPAT
#include <expat.h>
#endif

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every file the master load reads.
const char* const kSettingsFiles[] = {"settings_ingame.xml", "levels.xml", "settings.xml", "box_tutorial.xml",
                                      "comics/comics_settings.xml"};

// A program folder holding the shipped settings under data/properties, the
// current folder for the whole run and removed at exit.
struct ProgramFolder {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quill_bench_settings_" + std::to_string(::getpid()));
    ProgramFolder() {
        const std::filesystem::path properties = folder / "data" / "properties";
        for (const char* name : kSettingsFiles) {
            std::filesystem::create_directories((properties / name).parent_path());
            std::filesystem::copy_file(std::filesystem::path(QUILL_CONTENT) / "properties" / name, properties / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::current_path(folder);
    }
    ~ProgramFolder() {
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(folder, error);
    }
};

void EnterProgramFolder() {
    static const ProgramFolder folder;
}

void BM_MasterLoad(benchmark::State& state) {
    EnterProgramFolder();
    size_t levels = 0;
    for (auto _ : state) {
        Quill::TXML_params record;
        record.Load();
        levels = record.levels.size();
        benchmark::DoNotOptimize(levels);
    }
    if (levels == 0)
        state.SkipWithError("the shipped levels did not load");
    state.counters["levels"] = double(levels);
}
BENCHMARK(BM_MasterLoad)->Unit(benchmark::kMillisecond);

#ifdef QUILL_HAVE_EXPAT
// Each file read whole into memory, as the framework's reader does, then
// parsed once, counting the start elements a loader would look at.
void BM_ExpatSameFiles(benchmark::State& state) {
    EnterProgramFolder();
    size_t elements = 0;
    for (auto _ : state) {
        elements = 0;
        for (const char* name : kSettingsFiles) {
            std::ifstream in(std::string("data/properties/") + name, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            XML_Parser parser = XML_ParserCreate(nullptr);
            XML_SetUserData(parser, &elements);
            XML_SetStartElementHandler(
                parser, [](void* user, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(user); });
            const bool ok = XML_Parse(parser, bytes.data(), int(bytes.size()), 1) != XML_STATUS_ERROR;
            XML_ParserFree(parser);
            if (!ok) {
                state.SkipWithError("expat failed");
                return;
            }
        }
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_ExpatSameFiles)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
