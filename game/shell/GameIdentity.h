#pragma once

#include <string>

// The names the game gives itself and its data files. They match the
// framework's own identity constants; the game reads only the manifest path.
namespace Quill {

extern const std::wstring kGameCompanyName;          // "VelmoraCraft"
extern const std::wstring kGameTitle;                // "Quillmarsh: Tavi's Harvest"
extern const std::wstring kGameVersion;              // "1.0"
extern const std::wstring kGameStringTablePath;      // "data/properties/default.xml"
extern const std::wstring kGameShippedSettingsPath;  // "data/properties/settings_reg.xml"
extern const std::wstring kGameResourceManifestPath; // "data/properties/resources.xml"

// Achievement identifiers: the maker's and the product's reverse-domain
// prefix and one suffix each.
constexpr int kAchievementCount = 10;
extern const std::wstring kAchievementIds[kAchievementCount];

} // namespace Quill
