/*
 * Splits paths, makes folders and finds the per-user data folder and the fonts folder. The
 * splitting functions work on text alone and accept both kinds of slash, while those that reach
 * the disk first convert the path to narrow text with forward slashes. The two folder lookups keep
 * their answer in file-level variables, so later calls return the stored text. GetAppDataFolder
 * can throw, and it also sets the flag that IsAppDataFolderMissing reports.
 */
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
bool g_appDataFolderMissing = false;
std::wstring g_fontsFolder;

} // namespace

// For "data/sounds/a.ogg" this gives "data/sounds/" with the separator kept and "data/sounds"
// without. A path with no separator gives an empty string.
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
        // The last dot counts, so "a.b.txt" becomes "a.b" and ".profile" becomes empty.
        const size_t dot = name.rfind(L'.');
        if (dot != std::wstring::npos)
            name.resize(dot);
    }
    return name;
}

std::wstring GetFileExtension(const std::wstring& path) {
    // Looking in the file name alone keeps a dot in a folder name, as in "v1.0/readme", from being
    // taken for an extension.
    const std::wstring name = GetPathFileName(path);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

// Removes one separator at most, so "a//" becomes "a/" and a lone "/" becomes empty.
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
    // Parents are made before their children: "a/b//c" makes "a", "a/b" and then the whole path.
    // Starting at 1 skips a leading slash, and the second test skips doubled ones. Results are
    // ignored, so a caller learns of a failure when it uses the folder.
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

// The texts thrown are shown to the player in the system's box, which does
// not wrap: short lines, the folder on a line of its own.
const std::wstring& GetAppDataFolder() {
    // The folder is stored only on success, so a call that threw is tried afresh the next time.
    if (!g_appDataFolder.empty())
        return g_appDataFolder;
    const std::string base = plat::userDataBase();
    // A relative base would make the folder depend on the directory the game was started from.
    if (base.empty() || base[0] != '/') {
        KMiscTools::log("Quill::GetAppDataFolder: ERROR : no per-user data folder (set HOME or XDG_DATA_HOME)");
        throw std::runtime_error("The game finds no home folder\nto keep its files in\n(set HOME or XDG_DATA_HOME).");
    }
    const std::string folder = base + "/" + WideToNarrow(kCompanyName) + "/" + WideToNarrow(kProductFolder);
    // The folder holds the player's profiles and settings: it is created for
    // its owner only and refused when someone else owns it. One that cannot
    // be made at all (a read-only parent) is still the one named: nothing is
    // found or saved there, and the game plays on.
    switch (plat::ensurePrivateFolder(folder)) {
    case plat::PrivateFolder::Ready:
        break;
    case plat::PrivateFolder::CannotCreate:
        KMiscTools::log("Quill::GetAppDataFolder: WARNING : cannot create the folder \"%s\"", folder.c_str());
        g_appDataFolderMissing = true;
        break;
    case plat::PrivateFolder::NotPrivate:
        KMiscTools::log("Quill::GetAppDataFolder: ERROR : \"%s\" is not a private folder of this user", folder.c_str());
        throw std::runtime_error("The game cannot use its folder\n\"" + folder +
                                 "\"\n(it is not a folder of yours alone).");
    }
    // The trailing slash lets callers append a file name directly.
    g_appDataFolder = NarrowToWide(folder + "/");
    // The text passed in is never empty, so an empty result can only mean that the conversion
    // failed.
    if (g_appDataFolder.empty()) {
        KMiscTools::log("Quill::GetAppDataFolder: ERROR : the per-user folder name is not valid UTF-8");
        throw std::runtime_error("The name of the game's folder\nis not valid UTF-8.");
    }
    return g_appDataFolder;
}

// Stays false until GetAppDataFolder has run and failed to create the folder.
bool IsAppDataFolderMissing() {
    return g_appDataFolderMissing;
}

const std::wstring& GetWindowsFontsFolder() {
    // An empty result is not remembered as an answer, so the lookup is repeated on the next call.
    if (g_fontsFolder.empty()) {
        const std::string fonts = plat::fontsFolder();
        if (!fonts.empty())
            g_fontsFolder = NarrowToWide(StripTrailingSlash(fonts) + "/");
    }
    return g_fontsFolder;
}

} // namespace Quill
