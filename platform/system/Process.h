#pragma once

#include <string>

namespace plat {

// Full path of the running program, or empty when it cannot be read.
std::string programPath();

// Operating-system release numbers and a readable name of the system.
struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string name;
};
OsVersion osVersion();

// Id of the calling process.
int processId();

// Login name of the user running the program, or empty.
std::string userName();

} // namespace plat
