#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace plat {
namespace {

int g_lockFd = -1;
int g_listenFd = -1;
std::string g_socketPath;

bool privateFolder(const std::string& path) {
    mkdir(path.c_str(), 0700);
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

// Files of one name: letters and digits of the name, the rest as "_".
std::string basePathFor(const std::string& name) {
    const std::string folder = SingleInstance::runtimeFolder();
    if (folder.empty())
        return std::string();
    std::string safe;
    for (unsigned char c : name)
        safe += std::isalnum(c) ? char(c) : '_';
    return folder + "/" + safe.substr(0, 48);
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    if (path.size() >= sizeof(addr.sun_path))
        return false;
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The running copy may have taken the lock an instant ago and not be
// listening yet: the request is tried for a short while.
void askToRaise(const sockaddr_un& addr) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) {
            const char msg[] = "raise\n";
            (void)!write(fd, msg, sizeof(msg) - 1);
            close(fd);
            return;
        }
        close(fd);
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
}

// The lock file is opened without following a link. A link found there is
// replaced by a lock file of this program's own: followed, it could lead each
// copy to a file of its own (two copies would run), and left alone it would
// leave every copy unchecked. Copies meeting the link at the same moment take
// turns on a lock of the folder, so that none removes the lock file another
// has just made in its place.
int openLockFile(const std::string& folder, const std::string& lockPath) {
    constexpr int kFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(lockPath.c_str(), kFlags, 0600);
    if (fd >= 0 || errno != ELOOP)
        return fd;
    std::fprintf(stderr,
                 "The instance lock \"%s\" is a symbolic link: it is not followed; a lock file takes its place\n",
                 lockPath.c_str());
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return -1;
    if (flock(folderFd, LOCK_EX) == 0) {
        struct stat st {};
        if (lstat(lockPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            unlink(lockPath.c_str());
        fd = open(lockPath.c_str(), kFlags, 0600);
    }
    close(folderFd);
    return fd;
}

int listenAt(const sockaddr_un& addr) {
    unlink(addr.sun_path); // a socket left by a copy that died
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Where no lock file can be had (no private folder, or something other than
// a file at the lock's path), the claim is a socket name of the kernel's own
// namespace instead: one process at a time can hold it, and it ends with
// that process. Nothing on disk can block it. The name carries the user id;
// a holder of another user is not taken for a running copy.
bool claimByName(const std::string& name) {
    std::string safe;
    for (unsigned char c : name)
        safe += std::isalnum(c) ? char(c) : '_';
    const std::string abstractName = "quillmarsh-" + std::to_string(getuid()) + "-" + safe.substr(0, 48);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, abstractName.data(), abstractName.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0 && listen(fd, 8) == 0) {
        g_listenFd = fd;
        return false;
    }
    close(fd);
    if (errno != EADDRINUSE)
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (peer < 0)
            return false;
        if (connect(peer, reinterpret_cast<const sockaddr*>(&addr), length) == 0) {
            ucred cred{};
            socklen_t credLength = sizeof(cred);
            const bool ours =
                getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &credLength) == 0 && cred.uid == getuid();
            if (ours) {
                const char msg[] = "raise\n";
                (void)!write(peer, msg, sizeof(msg) - 1);
            }
            close(peer);
            return ours;
        }
        close(peer);
        // Bound but not listening yet.
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

} // namespace

std::string SingleInstance::runtimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        const std::string folder = std::string(xdg) + "/quillmarsh";
        if (privateFolder(folder))
            return folder;
    }
    const std::string folder = "/tmp/quillmarsh-" + std::to_string(getuid());
    return privateFolder(folder) ? folder : std::string();
}

bool SingleInstance::claim(const std::string& name) {
    release();
    const std::string base = basePathFor(name);
    sockaddr_un addr{};
    if (base.empty() || !fillAddress(base + ".sock", addr)) {
        std::fprintf(stderr, "No private runtime folder for the instance lock; another copy is looked for by name\n");
        return claimByName(name);
    }
    // The claim is the lock on this file, which the kernel gives to exactly
    // one process and takes back when that process ends, however it ends.
    // The file itself stays: removing it would let a later copy lock a new
    // file while an earlier one still holds the old.
    const int lockFd = openLockFile(base.substr(0, base.rfind('/')), base + ".lock");
    if (lockFd < 0) {
        std::fprintf(stderr,
                     "The instance lock \"%s.lock\" cannot be opened (%s); another copy is looked for by name\n",
                     base.c_str(), std::strerror(errno));
        return claimByName(name);
    }
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(lockFd);
        if (held)
            askToRaise(addr);
        return held;
    }
    g_lockFd = lockFd;
    g_listenFd = listenAt(addr);
    if (g_listenFd >= 0)
        g_socketPath = addr.sun_path;
    return false;
}

bool SingleInstance::takeRaiseRequest() {
    if (g_listenFd < 0)
        return false;
    bool asked = false;
    for (;;) {
        const int peer = accept4(g_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            break;
        // Only a process of the same user can reach the private folder;
        // the peer's credentials are checked all the same.
        ucred cred{};
        socklen_t len = sizeof(cred);
        if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid())
            asked = true;
        close(peer);
    }
    return asked;
}

void SingleInstance::release() {
    if (g_listenFd >= 0) {
        close(g_listenFd);
        unlink(g_socketPath.c_str());
    }
    // The socket goes before the lock, so a copy that takes the lock next
    // never has its new socket removed by this one.
    if (g_lockFd >= 0)
        close(g_lockFd);
    g_lockFd = g_listenFd = -1;
    g_socketPath.clear();
}

} // namespace plat
