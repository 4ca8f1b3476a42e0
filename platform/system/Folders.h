#pragma once

#include <functional>
#include <string>

namespace plat {

// The base of per-user application data: $XDG_DATA_HOME, else
// $HOME/.local/share, else the home folder of the user's account entry.
// Empty when none can be found; callers must then fail rather than fall back
// to a relative path. Never ends with a separator.
std::string userDataBase();

// Creates one folder with the given mode. True only when it was created now.
bool createFolder(const std::string& path, unsigned mode = 0700);

// Creates every missing folder of the path, owner-only, and narrows the
// last one to owner-only even when it existed.
enum class PrivateFolder {
    Ready,        // the folder exists, belongs to the current user and is private
    CannotCreate, // it does not exist and cannot be made (a read-only or missing parent)
    NotPrivate,   // something is there that is not a private folder of the current user
};
PrivateFolder ensurePrivateFolder(const std::string& path);

// Calls visit for each entry of the folder ("." and ".." included) in the
// order the file system gives them, until visit returns false.
// False when the folder cannot be listed.
bool walkFolder(const std::string& path, const std::function<bool(const std::string& name, bool isFolder)>& visit);

// The folder that stands in for the system fonts folder. Windows font names
// asked for inside it resolve to installed free fonts (see resolveReadPath).
std::string fontsFolder();

} // namespace plat
