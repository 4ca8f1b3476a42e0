/*
 * Answers questions about the running process, its user and the system from procfs,
 * /etc/os-release, uname and the account database. Each call reads afresh, and a text that cannot
 * be read comes back empty, except the system name, which falls back from distribution to kernel
 * name to "Linux".
 */
#include "platform/system/Process.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace plat {

std::string programPath() {
    std::vector<char> buf(4096);
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    return std::string(buf.data(), static_cast<size_t>(n));
}

namespace {

std::string distributionName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // Skips the 12 characters of "PRETTY_NAME="; the surrounding quotes go next.
            std::string v = line.substr(12);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

} // namespace

OsVersion osVersion() {
    OsVersion v;
    utsname u{};
    if (uname(&u) == 0) {
        // Parsing stops at the first mismatch: "6.8-rc1" sets 6 and 8 and leaves build at 0.
        std::sscanf(u.release, "%d.%d.%d", &v.major, &v.minor, &v.build);
        v.name = u.sysname;
    }
    const std::string distro = distributionName();
    if (!distro.empty())
        v.name = distro;
    if (v.name.empty())
        v.name = "Linux";
    return v;
}

int processId() { return static_cast<int>(getpid()); }

std::string userName() {
    passwd pw{};
    passwd* result = nullptr;
    std::vector<char> buf(4096);
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !result->pw_name)
        return {};
    return result->pw_name;
}

} // namespace plat
