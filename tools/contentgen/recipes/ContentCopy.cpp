// Hand-written data files (settings, layouts, the string table, the
// manifest) are copied from content/ as they are.
#include "pipeline/Files.h"
#include "recipes/Recipes.h"

#include <string>

namespace contentgen {
namespace {

// Folders of content/ that are sources for other recipes, not data.
const char* const kSourceOnly[] = {"music/", "voices/"};

bool copied(const std::string& file) {
    // Notes for the people who write content (README.md, the floor plan)
    // stay out of the data folder.
    if (file.size() >= 3 && file.compare(file.size() - 3, 3, ".md") == 0)
        return false;
    for (const char* folder : kSourceOnly)
        if (file.rfind(folder, 0) == 0)
            return false;
    return true;
}

} // namespace

Recipe contentCopyRecipe() {
    Recipe r;
    r.name = "content";
    r.source = __FILE__;
    r.inputs = {"."};
    r.tasks = [](const Output&) {
        Task t{"copy", 1, [](Output& out) {
                   bool ok = true;
                   for (const std::string& file : listFiles(out.contentFolder())) {
                       if (!copied(file))
                           continue;
                       std::string bytes;
                       ok = readFile(out.contentPath(file), bytes) && out.write(file, bytes) && ok;
                   }
                   return ok;
               }};
        return std::vector<Task>{t};
    };
    return r;
}

} // namespace contentgen
