/*
 * Joins one shared prefix to ten suffixes at program start, giving the achievement identifiers.
 */
#include "game/shell/GameIdentity.h"

namespace Quill {

namespace {
// Must stay above the table, whose entries read it while being constructed in definition order.
const std::wstring kAchievementPrefix = L"com.velmoracraft.quillmarsh.";
} // namespace

// With fewer entries than kAchievementCount this still compiles, leaving empty strings at the end.
const std::wstring kAchievementIds[kAchievementCount] = {
    kAchievementPrefix + L"ACHIEVEMENT_SECRET_1",   kAchievementPrefix + L"ACHIEVEMENT_STOVE",
    kAchievementPrefix + L"ACHIEVEMENT_CLIENTS",    kAchievementPrefix + L"ACHIEVEMENT_ANTISMILES",
    kAchievementPrefix + L"ACHIEVEMENT_RELAX",      kAchievementPrefix + L"ACHIEVEMENT_SMILES",
    kAchievementPrefix + L"ACHIEVEMENT_SUPERORDER", kAchievementPrefix + L"ACHIEVEMENT_SURVIVAL",
    kAchievementPrefix + L"ACHIEVEMENT_TIPS",       kAchievementPrefix + L"ACHIEVEMENT_RECYCLER",
};

} // namespace Quill
