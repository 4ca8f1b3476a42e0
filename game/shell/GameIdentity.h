#pragma once

#include "framework/util/FrameworkGlobals.h"

#include <string>

// The names the game gives itself and its data files: the framework's own
// identity constants, under the game's names, and the screens' layout file.
namespace Quill {

inline const std::wstring& kGameCompanyName = kCompanyName;                   // "VelmoraCraft"
inline const std::wstring& kGameTitle = kAppTitle;                            // "Quillmarsh: Tavi's Harvest"
inline const std::wstring& kGameVersion = kAppVersion;                        // "1.0"
inline const std::wstring& kGameStringTablePath = kStringTablePath;           // "data/properties/default.xml"
inline const std::wstring& kGameShippedSettingsPath = kShippedSettingsPath;   // "data/properties/settings_reg.xml"
inline const std::wstring& kGameResourceManifestPath = kResourceManifestPath; // "data/properties/resources.xml"
// The logo list and the layouts of the loading screens and dialogs.
inline constexpr char kLayoutSettingsPath[] = "data/properties/settings.xml";

// Achievement identifiers: the maker's and the product's reverse-domain
// prefix and one suffix each.
constexpr int kAchievementCount = 10;
extern const std::wstring kAchievementIds[kAchievementCount];

} // namespace Quill
