#include "platform/system/Files.h"

#include "platform/system/Crash.h"
#include "platform/system/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> splitComponents(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Folder listings for caseless lookups. A picture is probed under several
// names and extensions, and reading its whole folder for every miss made the
// probes cost more than the loads. A listing is used while the folder's
// identity and modification time stay as they were when it was read; one
// read within two seconds of the folder's last change is not kept, since an
// entry added within the same clock tick leaves that time as it was.
class FolderListings {
public:
    // Finds an entry of folder whose name equals name without regard to case.
    bool find(const std::string& folder, const std::string& name, std::string& found) {
        const std::string path = folder.empty() ? "." : folder;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        const std::string key = lower(name);
        std::lock_guard<std::mutex> lock(mutex_);
        auto kept = listings_.find(path);
        if (kept == listings_.end() || !kept->second.sameFolder(st)) {
            Listing listing;
            if (!listing.read(path, st))
                return false;
            if (!listing.settled())
                return listing.lookUp(key, found);
            if (listings_.size() >= kMaxFolders)
                listings_.clear();
            kept = listings_.insert_or_assign(path, std::move(listing)).first;
        }
        return kept->second.lookUp(key, found);
    }

private:
    static constexpr size_t kMaxFolders = 1024;

    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified {};
        std::unordered_map<std::string, std::string> byLowerName;

        bool read(const std::string& path, const struct stat& st) {
            DIR* dir = opendir(path.c_str());
            if (!dir)
                return false;
            device = st.st_dev;
            inode = st.st_ino;
            modified = st.st_mtim;
            // The first of two names that differ only in case wins, as a
            // scan in the folder's own order would find it.
            while (dirent* e = readdir(dir))
                byLowerName.emplace(lower(e->d_name), e->d_name);
            closedir(dir);
            return true;
        }
        bool sameFolder(const struct stat& st) const {
            return st.st_dev == device && st.st_ino == inode && st.st_mtim.tv_sec == modified.tv_sec &&
                   st.st_mtim.tv_nsec == modified.tv_nsec;
        }
        bool settled() const {
            timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            return now.tv_sec - modified.tv_sec > 2;
        }
        bool lookUp(const std::string& lowerName, std::string& found) const {
            const auto it = byLowerName.find(lowerName);
            if (it == byLowerName.end())
                return false;
            found = it->second;
            return true;
        }
    };

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

bool findCaseless(const std::string& folder, const std::string& name, std::string& found) {
    static FolderListings listings;
    return listings.find(folder, name, found);
}

std::string resolveCaseless(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::string current = absolute ? "/" : "";
    for (const std::string& part : splitComponents(path)) {
        std::string candidate = current + part;
        if (!exists(candidate)) {
            std::string found;
            if (part == "." || part == ".." || !findCaseless(current, part, found))
                return path;
            candidate = current + found;
        }
        current = candidate + "/";
    }
    if (!current.empty() && current.back() == '/' && current != "/")
        current.pop_back();
    return current;
}

// Windows font file names to the free fonts that stand in for them.
std::string standInFont(const std::string& fileName) {
    const std::string name = lower(fileName);
    const std::string liberation = "/usr/share/fonts/truetype/liberation2/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    if (name == "arial.ttf")
        return liberation + "LiberationSans-Regular.ttf";
    if (name == "arialbd.ttf")
        return liberation + "LiberationSans-Bold.ttf";
    if (name == "ariali.ttf")
        return liberation + "LiberationSans-Italic.ttf";
    if (name == "arialbi.ttf")
        return liberation + "LiberationSans-BoldItalic.ttf";
    if (name.find("bd") != std::string::npos || name.find("bold") != std::string::npos)
        return dejavu + "DejaVuSans-Bold.ttf";
    if (name.find("mono") != std::string::npos || name.rfind("cour", 0) == 0)
        return dejavu + "DejaVuSansMono.ttf";
    return dejavu + "DejaVuSans.ttf";
}

FileChangeHook g_fileChangeHook = nullptr;

void noteFileChange(const char* step, const std::string& path) {
    if (g_fileChangeHook)
        g_fileChangeHook(step, path);
}

bool isInUserDataBase(const std::string& path) {
    const std::string base = userDataBase();
    return !base.empty() && path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
           path[base.size()] == '/';
}

} // namespace

std::string resolveReadPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || exists(p))
        return p;
    const std::string fonts = fontsFolder() + "/";
    if (p.size() > fonts.size() && p.compare(0, fonts.size(), fonts) == 0 &&
        p.find('/', fonts.size()) == std::string::npos)
        return standInFont(p.substr(fonts.size()));
    return resolveCaseless(p);
}

std::FILE* openForReading(const std::string& path, bool* refused) {
    if (refused)
        *refused = false;
    const std::string resolved = resolveReadPath(path);
    // Non-blocking, so that a pipe at the path cannot hang the open; the
    // flag is cleared once the file is known to be a regular one. In the
    // user folder a link is not followed: its files are the program's own.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (isInUserDataBase(resolved))
        flags |= O_NOFOLLOW;
    const int fd = open(resolved.c_str(), flags);
    if (fd < 0) {
        if (refused)
            *refused = errno == ELOOP;
        return nullptr;
    }
    // A folder opens for reading too but has no bytes to give.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        if (refused)
            *refused = true;
        close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    return f;
}

bool isContainedDataPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p[0] == '/' || (p.size() > 1 && p[1] == ':'))
        return false;
    int depth = 0;
    for (const std::string& part : splitComponents(p)) {
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (part != ".") {
            ++depth;
        }
    }
    return true;
}

bool fileStatus(const std::string& path, FileStatus& out) {
    struct stat st {};
    if (stat(resolveReadPath(path).c_str(), &st) != 0)
        return false;
    out.isFolder = S_ISDIR(st.st_mode);
    out.modified = static_cast<int64_t>(st.st_mtime);
    out.size = static_cast<uint64_t>(st.st_size);
    return true;
}

std::FILE* openPrivateForWriting(const std::string& path, bool* replacedLink) {
    if (replacedLink)
        *replacedLink = false;
    // Non-blocking so that a pipe planted at path cannot hang the open; the
    // flag is cleared again once the file is known to be a regular one.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == ELOOP && unlink(path.c_str()) == 0) {
        if (replacedLink)
            *replacedLink = true;
        fd = open(path.c_str(), flags | O_EXCL, 0600);
    }
    if (fd < 0)
        return nullptr;
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0 || fchmod(fd, 0600) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, "w");
    if (!f)
        close(fd);
    return f;
}

std::string tempPathFor(const std::string& path) {
    return path + ".tmp";
}

bool writeTempFile(const std::string& path, const void* data, size_t size) {
    const std::string temp = tempPathFor(path);
    // A file left by an earlier run keeps its mode and a link would be
    // followed: the temporary file is always made new.
    noteFileChange("create", temp);
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The creation mode passes through the umask; the file must end 0600.
    noteFileChange("fill", temp);
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool commitTempFile(const std::string& path) {
    const std::string temp = tempPathFor(path);
    // A temporary file left by an interrupted run may be committed too, so
    // it is checked the same way as a new one.
    const int fd = open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            unlink(temp.c_str());
        return false;
    }
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fchmod(fd, 0600) == 0;
    close(fd);
    if (ok)
        noteFileChange("rename", path);
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool writeFileAtomic(const std::string& path, const void* data, size_t size) {
    return writeTempFile(path, data, size) && commitTempFile(path);
}

bool renameFile(const std::string& from, const std::string& to) {
    noteFileChange("rename", to);
    return rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path) {
    noteFileChange("remove", path);
    return unlink(path.c_str()) == 0;
}

void setFileChangeHook(FileChangeHook hook) {
    g_fileChangeHook = hook;
}

} // namespace plat
