// Builds the game's data folder: copies the hand-written content and makes
// the pictures, fonts, sounds and music that are drawn or synthesised by code.
// Usage: contentgen <content folder> <data folder>

#include "Pictures.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Copies every file of the content folder but its README.
bool copyContent(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& entry : fs::recursive_directory_iterator(from, ec)) {
        if (!entry.is_regular_file() || entry.path() == from / "README.md")
            continue;
        const fs::path target = to / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "contentgen: cannot copy %s: %s\n", entry.path().c_str(), ec.message().c_str());
            return false;
        }
    }
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <data folder>\n", argv[0]);
        return 2;
    }
    bool ok = copyContent(argv[1], argv[2]);
    ok = contentgen::makePictures(argv[2]) && ok;
    return ok ? 0 : 1;
}
