#pragma once

#include <string>

namespace plat {

// One running copy per user and name: the first copy listens on a socket in
// a private runtime folder; a later copy connects, asks the first to raise
// its window and is told to exit.
class SingleInstance {
public:
    // True when another copy of the program with this name is running (it
    // has been asked to come to the front). Otherwise this process becomes
    // the running copy.
    static bool claim(const std::string& name);

    // True when another copy asked this one to raise its window since the
    // last call. Never blocks.
    static bool takeRaiseRequest();

    // Stops listening and removes the socket (used at exit and by tests).
    static void release();

    // Folder holding the sockets: $XDG_RUNTIME_DIR/quillmarsh, else a folder
    // in /tmp named after the user id; created 0700 and checked to be ours.
    static std::string runtimeFolder();
};

} // namespace plat
