// A second copy of a program: exits 1 when another copy with the given name
// already runs (after asking it to come forward), 0 when it is the first.
#include "platform/system/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const bool running = plat::SingleInstance::claim(argv[1]);
    plat::SingleInstance::release();
    return running ? 1 : 0;
}
