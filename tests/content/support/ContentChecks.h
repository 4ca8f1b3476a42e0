#pragma once

// Checks of a built data folder, run with the current folder set to the
// program folder (the one that holds data/). Each check appends one line per
// problem, naming the file or key at fault, so that a broken build says what
// is wrong rather than only that something is.

#include <string>
#include <vector>

namespace Quill {
class ResourceManager;
}

namespace contentcheck {

using Problems = std::vector<std::string>;

// The manifest parses and its start-up groups load whole; every id the game
// binds resolves.
void checkManifest(Problems& problems, Quill::ResourceManager& manager);
// Every key the game reads is in the string table with a text; texts use no
// "%" and no character beyond ASCII that the fonts were not given.
void checkStrings(Problems& problems);
// Every bitmap font holds every character of every text.
void checkFonts(Problems& problems);
// Every XML file under data/ reads to its end.
void checkXmlFiles(Problems& problems);
// Every picture under data/ decodes; the pictures read by fixed path exist.
void checkPictures(Problems& problems);

// All of the above.
// manager is a fresh resource manager with its caches set.
Problems checkAll(Quill::ResourceManager& manager);

// The keys of the string table (data/properties/default.xml) in file order.
std::vector<std::wstring> stringKeys();

} // namespace contentcheck
