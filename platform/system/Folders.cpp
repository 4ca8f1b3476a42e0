/*
 * Works out where per-user data and fonts live, and creates, restricts and lists folders through
 * POSIX calls. No state is kept between calls, and failures come back as return values.
 * userDataBase only computes a path; making the folders of a path is the work of
 * ensurePrivateFolder.
 */
#include "platform/system/Folders.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace plat {

std::string userDataBase() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else {
        passwd pw{};
        passwd* result = nullptr;
        std::vector<char> buf(4096);
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
            result->pw_dir[0] == '/')
            home = result->pw_dir;
    }
    if (home.empty())
        return {};
    // Trailing slashes go before the join, so "/home/a//" gives "/home/a/.local/share"; a home of
    // "/" is left as it is.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home + "/.local/share";
}

bool createFolder(const std::string& path, unsigned mode) {
    return !path.empty() && mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

PrivateFolder ensurePrivateFolder(const std::string& path) {
    if (path.empty())
        return PrivateFolder::CannotCreate;
    std::string partial;
    size_t pos = 0;
    // Each pass makes one longer prefix: "/a/b" gives "/a", then "/a/b" once no further slash is
    // found.
    while (pos != std::string::npos) {
        const size_t next = path.find('/', pos + 1);
        partial = path.substr(0, next);
        pos = next;
        if (partial.empty() || partial == "/")
            continue;
        // EEXIST is accepted whatever the entry is: a plain file in mid-path makes the next mkdir
        // fail, and one at the end is caught by the S_ISDIR check below.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return PrivateFolder::CannotCreate;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return PrivateFolder::NotPrivate;
    if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0)
        return PrivateFolder::NotPrivate;
    return PrivateFolder::Ready;
}

bool walkFolder(const std::string& path, const std::function<bool(const std::string&, bool)>& visit) {
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    while (dirent* e = readdir(dir)) {
        bool isFolder = e->d_type == DT_DIR;
        // Some file systems report no type, and a link's own type says nothing of its target, so
        // stat decides; a dangling link counts as not a folder.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            isFolder = stat((path + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (!visit(e->d_name, isFolder))
            break;
    }
    closedir(dir);
    return true;
}

std::string fontsFolder() {
    return "/usr/share/fonts/truetype";
}

} // namespace plat
