// links: game
// Any levels file loads into whole level records: every record appended has
// its four decoded codes, whatever its code texts hold, and a level lookup
// of any number stays inside the list.
#include "game/settings/TXML_params.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The loaders read "data/properties/levels.xml" from the current folder: run
// from a private folder made once per process. At exit the folder goes
// unless something else was left in it (a crash input the fuzzer wrote).
std::filesystem::path g_folder;

void LeaveProgramFolder() {
    std::error_code error;
    std::filesystem::remove(g_folder / "data" / "properties" / "levels.xml", error);
    std::filesystem::remove(g_folder / "data" / "properties", error);
    std::filesystem::remove(g_folder / "data", error);
    std::filesystem::remove(g_folder, error);
}

bool EnterProgramFolder() {
    g_folder = std::filesystem::temp_directory_path() / ("quill_levels_fuzz_" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(g_folder / "data" / "properties", error);
    std::filesystem::current_path(g_folder, error);
    if (error)
        return false;
    std::atexit(LeaveProgramFolder);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = EnterProgramFolder();
    if (!ready)
        return 0;
    // A new file each time: truncating the last one in place makes some
    // file systems write it out to disk at close, which costs more than the
    // rest of the run. Written unbuffered, as one block.
    const char* path = "data/properties/levels.xml";
    ::unlink(path);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return 0;
    const bool written = size == 0 || ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (!written)
        return 0;

    Quill::TXML_params record;
    record.LoadLevels();
    for (const Quill::sLevel& level : record.levels)
        if (level.managerCodesA.size() != 4 || level.managerCodesB.size() != 4 || level.stoveTypes.empty())
            __builtin_trap();
    if (record.levelManagerCodes.size() != 4)
        __builtin_trap();
    // A lookup of any number lands on the first or the last record or one
    // between them.
    for (const int n : {-5, 0, 1, 2, 64, 1000}) {
        const Quill::sLevel* level = &record.GetLevel(n);
        if (!record.levels.empty() && (level < &record.levels.front() || level > &record.levels.back()))
            __builtin_trap();
    }
    return 0;
}
