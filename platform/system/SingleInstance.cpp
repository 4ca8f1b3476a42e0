#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

int g_listenFd = -1;
std::string g_socketPath;

bool privateFolder(const std::string& path) {
    mkdir(path.c_str(), 0700);
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0077) == 0;
}

// Socket file name: letters and digits of the name, the rest as "_".
std::string socketPathFor(const std::string& name) {
    std::string safe;
    for (unsigned char c : name)
        safe += std::isalnum(c) ? char(c) : '_';
    return SingleInstance::runtimeFolder() + "/" + safe.substr(0, 48) + ".sock";
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    if (path.size() >= sizeof(addr.sun_path))
        return false;
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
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
    const std::string path = socketPathFor(name);
    sockaddr_un addr{};
    if (path.empty() || path[0] != '/' || !fillAddress(path, addr))
        return false; // no private folder: run without the check rather than not at all
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        if (connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
            const char msg[] = "raise\n";
            (void)!write(probe, msg, sizeof(msg) - 1);
            close(probe);
            return true;
        }
        close(probe);
    }
    unlink(path.c_str()); // a socket left by a copy that died
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    g_listenFd = fd;
    g_socketPath = path;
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
    g_listenFd = -1;
    g_socketPath.clear();
}

} // namespace plat
