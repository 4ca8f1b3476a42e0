// Another copy of a program, for the single-instance tests.
// Usage: instance_probe <name>
//   claims and gives the claim up at once: exits 1 when another copy with
//   the name runs (after asking it to come forward), 0 when it is the first.
// Usage: instance_probe <name> hold
//   waits for one byte on its input so that several copies can be started
//   together, claims, and writes "running" or "first". A copy that found
//   another exits 1; the first keeps its claim until its input closes, then
//   exits 0 when another copy asked it to come forward, 3 when none did.
#include "platform/system/SingleInstance.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const bool hold = argc > 2 && std::strcmp(argv[2], "hold") == 0;
    char go = 0;
    if (hold && read(0, &go, 1) != 1)
        return 2;
    const bool running = plat::SingleInstance::claim(argv[1]);
    if (!hold) {
        plat::SingleInstance::release();
        return running ? 1 : 0;
    }
    std::printf("%s\n", running ? "running" : "first");
    std::fflush(stdout);
    if (running)
        return 1;
    while (read(0, &go, 1) > 0) {
    }
    const bool asked = plat::SingleInstance::takeRaiseRequest();
    plat::SingleInstance::release();
    return asked ? 0 : 3;
}
