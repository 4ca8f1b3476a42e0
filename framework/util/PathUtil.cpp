#include "framework/util/PathUtil.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/StringUtil.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"

#include <algorithm>
#include <stdexcept>

namespace Quill {

namespace {

size_t lastSeparator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

std::string toFileSystemPath(const std::wstring& path) {
    std::string p = WideToNarrow(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::wstring g_appDataFolder;
std::wstring g_fontsFolder;

} // namespace

std::wstring GetPathDirectory(const std::wstring& path, bool keepSeparator) {
    const size_t sep = lastSeparator(path);
    if (sep == std::wstring::npos)
        return {};
    return path.substr(0, keepSeparator ? sep + 1 : sep);
}

std::wstring GetPathFileName(const std::wstring& path, bool withoutExtension) {
    const size_t sep = lastSeparator(path);
    std::wstring name = sep == std::wstring::npos ? path : path.substr(sep + 1);
    if (withoutExtension) {
        const size_t dot = name.rfind(L'.');
        if (dot != std::wstring::npos)
            name.resize(dot);
    }
    return name;
}

std::wstring GetFileExtension(const std::wstring& path) {
    const std::wstring name = GetPathFileName(path);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::string StripTrailingSlash(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        return path.substr(0, path.size() - 1);
    return path;
}

std::wstring StripTrailingSlash(const std::wstring& path) {
    if (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        return path.substr(0, path.size() - 1);
    return path;
}

void MakeDirectories(const std::wstring& path) {
    const std::string p = toFileSystemPath(path);
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] == '/' && p[i - 1] != '/')
            plat::createFolder(p.substr(0, i), 0700);
    plat::createFolder(p, 0700);
}

bool IsContainedDataPath(const std::wstring& path) {
    return plat::isContainedDataPath(WideToNarrow(path));
}

bool FileExists(const std::wstring& path) {
    plat::FileStatus status;
    const std::string p = toFileSystemPath(path);
    return !p.empty() && plat::fileStatus(p, status);
}

const std::wstring& GetAppDataFolder() {
    if (!g_appDataFolder.empty())
        return g_appDataFolder;
    const std::string base = plat::userDataBase();
    if (base.empty() || base[0] != '/') {
        KMiscTools::log("Quill::GetAppDataFolder: ERROR : no per-user data folder (set HOME or XDG_DATA_HOME)");
        throw std::runtime_error("Quill::GetAppDataFolder: no per-user data folder (set HOME or XDG_DATA_HOME)");
    }
    const std::string folder = base + "/" + WideToNarrow(kCompanyName) + "/" + WideToNarrow(kProductFolder);
    // The folder holds the player's profiles and settings: it is created for
    // its owner only and refused when someone else owns it.
    if (!plat::ensurePrivateFolder(folder)) {
        KMiscTools::log("Quill::GetAppDataFolder: ERROR : cannot create a private folder \"%s\"", folder.c_str());
        throw std::runtime_error("Quill::GetAppDataFolder: cannot create the private folder " + folder);
    }
    g_appDataFolder = NarrowToWide(folder + "/");
    if (g_appDataFolder.empty()) {
        KMiscTools::log("Quill::GetAppDataFolder: ERROR : the per-user folder name is not valid UTF-8");
        throw std::runtime_error("Quill::GetAppDataFolder: the per-user folder name is not valid UTF-8");
    }
    return g_appDataFolder;
}

const std::wstring& GetWindowsFontsFolder() {
    if (g_fontsFolder.empty()) {
        const std::string fonts = plat::fontsFolder();
        if (!fonts.empty())
            g_fontsFolder = NarrowToWide(StripTrailingSlash(fonts) + "/");
    }
    return g_fontsFolder;
}

} // namespace Quill
