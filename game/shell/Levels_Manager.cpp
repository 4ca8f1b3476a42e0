/*
 * Answers which level is played and which stage it belongs to by combining the reached level kept
 * here with the level picked on the stage and the table and campaign end in the settings. A pick
 * of kNoSelection makes the queries fall back to the reached level. Missing settings or a short
 * table are tolerated: the lookups then find no range and the campaign end reads as 0.
 */
#include "game/shell/Levels_Manager.h"

#include "engine/system/KMiscTools.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

// Stages 1 to 6 are looked up one by one; 7 also takes everything after it
// but stage 8, which is never looked up: whatever lies outside 1 to 7 is 8.
constexpr int32_t kLookedUpStages = 7;
constexpr int32_t kLastStage = 8;
constexpr int32_t kNoCap = 9999999;

const TXML_params* Settings() {
    return TInstances::Get()->settings;
}

int32_t CampaignEnd() {
    const TXML_params* settings = Settings();
    return settings ? settings->mGameCompleteLevel : 0;
}

// A reference into the stage itself, so AdvanceLevel clears the pick by assigning through it.
int32_t& StageSelectedLevel() {
    return GameTheater::Stage::Get()->selectedLevel;
}

// A short table is reported once per game.
bool gShortTableLogged = false;

} // namespace

Levels_Manager* Levels_Manager::Get() {
    static Levels_Manager manager;
    return &manager;
}

// The stage's pick and the registry's firstReachedLevel live outside this object and keep their
// values.
void Levels_Manager::Reset() {
    *this = Levels_Manager();
    gShortTableLogged = false;
}

bool Levels_Manager::SetReachedLevel(int32_t level) {
    if (level >= mReachedLevel)
        mReachedLevel = level;
    TInstances* registry = TInstances::Get();
    // -1 means nothing is recorded yet; the first level passed in is kept, even one below the
    // reached level.
    if (registry->firstReachedLevel == -1)
        registry->firstReachedLevel = level;
    return true;
}

void Levels_Manager::AdvanceLevel() {
    ++mReachedLevel;
    StageSelectedLevel() = kNoSelection;
}

// Picking the reached level itself is not a replay: with 12 reached, a pick of 12 gives false and
// a pick of 5 gives true.
bool Levels_Manager::IsReplay() const {
    const int32_t selected = StageSelectedLevel();
    return selected != kNoSelection && selected != mReachedLevel;
}

int32_t Levels_Manager::GetLevel() const {
    return IsReplay() ? StageSelectedLevel() : mReachedLevel;
}

int32_t Levels_Manager::GetCurrentLevel() const {
    const int32_t selected = StageSelectedLevel();
    const int32_t level = selected != kNoSelection ? selected : mReachedLevel;
    return std::min(level, CampaignEnd());
}

const sLevelRange* Levels_Manager::StageEntry(int32_t stage) const {
    const TXML_params* settings = Settings();
    const size_t count = settings ? settings->mStageLevels.size() : 0;
    // The lower bound is tested first because a negative stage cast to size_t would become huge.
    if (stage >= 1 && size_t(stage) <= count)
        return &settings->mStageLevels[size_t(stage - 1)];
    if (!gShortTableLogged) {
        gShortTableLogged = true;
        KMiscTools::log("Quill::Levels_Manager: WARNING : the stage table holds %d of %d stages; the missing ones "
                        "hold no level",
                        int(count), int(kLastStage));
    }
    return nullptr;
}

int32_t Levels_Manager::GetLastLevel() const {
    const TXML_params* settings = Settings();
    const int32_t end = CampaignEnd();
    if (!settings || settings->mStageLevels.empty()) {
        StageEntry(1); // reports the empty table
        return end;
    }
    return std::min(end, settings->mStageLevels.back().last);
}

bool Levels_Manager::IsFirstLevelOfStage() const {
    const TXML_params* settings = Settings();
    if (!settings || settings->mStageLevels.size() < 2)
        return false;
    // The search skips the first entry, so the campaign's opening level does not count.
    return std::any_of(settings->mStageLevels.begin() + 1, settings->mStageLevels.end(),
                       [this](const sLevelRange& stage) { return stage.first == mReachedLevel; });
}

int32_t Levels_Manager::PlaceInStage(int32_t level) const {
    for (int32_t stage = 1; stage < kLookedUpStages; ++stage) {
        const sLevelRange* entry = StageEntry(stage);
        if (entry && entry->first <= level && level <= entry->last)
            return stage;
    }
    const sLevelRange* seventh = StageEntry(kLookedUpStages);
    // If stage 7 spans 61 to 70, level 65 gives 7 and 71 gives 8. A level below 61 that no earlier
    // range held falls through to 8 as well.
    if (seventh && level >= seventh->first)
        return level <= seventh->last ? kLookedUpStages : kLastStage;
    return kLastStage;
}

int32_t Levels_Manager::GetStageOfLevel(int32_t level) {
    // Every way out lowers the depth again, so the cap below applies on
    // every outer call, not only on the first.
    struct DepthGuard {
        int32_t& depth;
        explicit DepthGuard(int32_t& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(mStageQueryDepth);

    // Outside story mode the argument is replaced by the profile's level, and a pick is returned
    // directly as the stage number.
    if (!IsStory()) {
        level = GamePlay::Profile::Get()->GetInt(GamePlay::ProfileKeys::kLevel, GamePlay::ProfileKeys::kDefaultLevel);
        if (StageSelectedLevel() != kNoSelection)
            return StageSelectedLevel();
    }
    // A current or reached level beyond the campaign's end counts as being
    // in the last level's stage.
    int32_t cap = kNoCap;
    // Only the outer call, at depth 1, asks for the cap. The nested call runs at depth 2 and skips
    // this, which ends the recursion even when the campaign's end equals the reached level.
    if (mStageQueryDepth == 1 && (level == -1 || level == mReachedLevel))
        cap = GetStageOfLevel(CampaignEnd());
    const int32_t place = level == -1 ? GetCurrentLevel() : level;
    // With a campaign end of 70 in stage 7 and 71 reached, the place is 8 but the cap of 7 wins.
    return std::min(PlaceInStage(place), cap);
}

// Outside story mode both calls ignore their argument and agree, so the answer is false.
bool Levels_Manager::IsDifferentStage(int32_t level) {
    return GetStageOfLevel(mReachedLevel) != GetStageOfLevel(level);
}

} // namespace Quill
