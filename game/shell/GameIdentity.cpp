#include "game/shell/GameIdentity.h"

namespace Quill {

const std::wstring kGameCompanyName = L"VelmoraCraft";
const std::wstring kGameTitle = L"Quillmarsh: Tavi's Harvest";
const std::wstring kGameVersion = L"1.0";
const std::wstring kGameStringTablePath = L"data/properties/default.xml";
const std::wstring kGameShippedSettingsPath = L"data/properties/settings_reg.xml";
const std::wstring kGameResourceManifestPath = L"data/properties/resources.xml";

namespace {
const std::wstring kAchievementPrefix = L"com.velmoracraft.quillmarsh.";
} // namespace

const std::wstring kAchievementIds[kAchievementCount] = {
    kAchievementPrefix + L"ACHIEVEMENT_SECRET_1",   kAchievementPrefix + L"ACHIEVEMENT_STOVE",
    kAchievementPrefix + L"ACHIEVEMENT_CLIENTS",    kAchievementPrefix + L"ACHIEVEMENT_ANTISMILES",
    kAchievementPrefix + L"ACHIEVEMENT_RELAX",      kAchievementPrefix + L"ACHIEVEMENT_SMILES",
    kAchievementPrefix + L"ACHIEVEMENT_SUPERORDER", kAchievementPrefix + L"ACHIEVEMENT_SURVIVAL",
    kAchievementPrefix + L"ACHIEVEMENT_TIPS",       kAchievementPrefix + L"ACHIEVEMENT_RECYCLER",
};

} // namespace Quill
