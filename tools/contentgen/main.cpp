// Builds the game's data folder from content/: copies the hand-written files
// and runs the recipes that draw, render and synthesise the rest, each only
// when what it is made from has changed.
//
//   contentgen [--jobs N] [--state FILE] [--verbose] <content folder> <data folder>
//   contentgen --contact-sheet <picture folder> <out.png>

#include "art/ContactSheet.h"
#include "recipes/Recipes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--jobs N] [--state FILE] [--verbose] <content folder> <data folder>\n"
                 "       %s --contact-sheet <picture folder> <out.png>\n",
                 self, self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0)
        return art::writeContactSheet(argv[2], argv[3]) ? 0 : 1;

    contentgen::RunOptions options;
    options.toolSourceFolder = CONTENTGEN_SOURCE_DIR;
    std::string folders[2];
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--jobs" && i + 1 < argc)
            options.jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--state" && i + 1 < argc)
            options.stateFile = argv[++i];
        else if (arg == "--verbose")
            options.verbose = true;
        else if (positional < 2 && !arg.empty() && arg[0] != '-')
            folders[positional++] = arg;
        else
            return usage(argv[0]);
    }
    if (positional != 2)
        return usage(argv[0]);
    options.contentFolder = folders[0];
    options.dataFolder = folders[1];
    if (options.stateFile.empty())
        options.stateFile = options.dataFolder + ".contentgen-state";

    const contentgen::RunReport report = contentgen::runRecipes(contentgen::allRecipes(), options);
    for (const std::string& name : report.rebuilt)
        std::printf("contentgen: made %s\n", name.c_str());
    return report.ok ? 0 : 1;
}
