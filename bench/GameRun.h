#pragma once

// What a benchmark that starts an application needs: the built game's folder
// and a run on the headless drivers with settings and log in a folder of its
// own, never the user's.

#include "platform/system/Process.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchgame {

// The game's folder, whose data/ is the shipped one.
inline std::string GameFolder() {
    const std::filesystem::path self = plat::programPath();
    return (self.parent_path().parent_path() / "game").string();
}

// Points the user and runtime folders at a new temporary folder, removed
// with this object; empty() when none could be made. Unless told otherwise
// it also picks the headless video and sound drivers.
class PrivateRun {
public:
    explicit PrivateRun(const char* name, bool headless = true) {
        if (headless)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = std::string("/tmp/quill-bench-") + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    ~PrivateRun() {
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }
    PrivateRun(const PrivateRun&) = delete;
    PrivateRun& operator=(const PrivateRun&) = delete;
    bool empty() const { return m_folder.empty(); }

private:
    std::string m_folder;
};

} // namespace benchgame
