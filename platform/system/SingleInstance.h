#pragma once

#include <string>

namespace plat {

// One running copy per user and name: the copy that holds the lock on a file
// in a private runtime folder runs and listens on a socket beside it; any
// other copy, however many start at the same instant, finds the lock taken,
// connects to ask the running copy to raise its window and is told to exit.
class SingleInstance {
public:
    // True when another copy of the program with this name is running (it
    // has been asked to come to the front). Otherwise this process becomes
    // the running copy.
    static bool claim(const std::string& name);

    // True when another copy asked this one to raise its window since the
    // last call. Never blocks.
    static bool takeRaiseRequest();

    // Stops listening, removes the socket and gives up the claim (used at
    // exit and by tests).
    static void release();

    // Folder holding the locks and sockets: $XDG_RUNTIME_DIR/quillmarsh, else a folder
    // in /tmp named after the user id; created 0700 and checked to be ours.
    static std::string runtimeFolder();
};

} // namespace plat
