/*
 * Checks a web address, then starts an opener program with it as a separate process. openLink
 * tests the address with isOpenableLink before anything is spawned, and turns the spawn error into
 * a LinkStatus. The program name is shared between threads and guarded by g_lock.
 */
#include "platform/system/LinkOpener.h"

#include <cctype>
#include <cerrno>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace plat {

namespace {

std::mutex g_lock;
std::string g_program;

// The prefix must be given in lower case, since only the text is lowered.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool isOpenableLink(const std::string& url) {
    const size_t schemeEnd = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeEnd == 0 || url.size() == schemeEnd)
        return false;
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

void setLinkOpenerProgram(const std::string& program) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_program = program;
}

LinkStatus openLink(const std::string& url) {
    if (!isOpenableLink(url))
        return LinkStatus::Refused;
    std::string program;
    {
        // The name is copied under the lock, so a concurrent setLinkOpenerProgram cannot change
        // the string argv points into.
        std::lock_guard<std::mutex> guard(g_lock);
        program = g_program.empty() ? "xdg-open" : g_program;
    }
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code, so errno is not read here.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    switch (error) {
    case 0:
        break;
    case ENOENT:
        return LinkStatus::NotFound;
    case EACCES:
    case EPERM:
        return LinkStatus::Denied;
    case ENOMEM:
    case EAGAIN:
        return LinkStatus::OutOfMemory;
    default:
        return LinkStatus::Failed;
    }
    // The opener returns quickly; a detached waiter reaps it so that no
    // zombie is left behind and the game never waits for the browser.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return LinkStatus::Opened;
}

} // namespace plat
