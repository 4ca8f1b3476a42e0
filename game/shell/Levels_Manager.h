#pragma once

#include <cstdint>

namespace Quill {

struct sLevelRange;

// Progress through the campaign: the game mode, the level the player has
// reached, the level being played (the reached one, or an earlier one picked
// on the world map for a replay), the stage a level belongs to and the last
// level. It combines its own reached level and mode with the level picked on
// the screen stack (-10: none) and the stage table and campaign end of the
// settings record. Main thread, except GetStageOfLevel, which the level's
// loading job also asks while the main thread only shows the loading screen.
class Levels_Manager {
public:
    enum Mode { kStory = 0, kSurvival = 1, kRelax = 2 };
    // The stage's selected level when nothing is picked.
    static constexpr int32_t kNoSelection = -10;

    static Levels_Manager* Get();
    virtual ~Levels_Manager() = default;
    // Back to the values of program start (the game tests start many games
    // in one process).
    void Reset();

    void SetMode(int32_t mode) { mMode = mode; }
    int32_t GetMode() const { return mMode; }
    bool IsStory() const { return mMode == kStory; }
    bool IsSurvival() const { return mMode == kSurvival; }
    bool IsRelax() const { return mMode == kRelax; }

    // Raises the reached level (never lowers it); always true.
    bool SetReachedLevel(int32_t level);
    // The reached level as the current player's profile has it, lower or
    // not (the game manager, when a play of the campaign opens).
    void RestoreReachedLevel(int32_t level) { mReachedLevel = level; }
    // One level further; the pick on the map is used up.
    void AdvanceLevel();
    int32_t GetReachedLevel() const { return mReachedLevel; }
    // The picked level when it is a replay, else the reached one.
    int32_t GetLevel() const;
    bool IsReplay() const;
    // The picked level, else the reached one; never past the campaign's end.
    int32_t GetCurrentLevel() const;
    // The campaign's last level: the end of the last stage, or the campaign
    // end when that comes first.
    int32_t GetLastLevel() const;
    // The reached level opens one of the stages after the first.
    bool IsFirstLevelOfStage() const;
    // The stage (1 to 8) of a level; -1 asks for the current level's. Outside
    // story mode the stage picked for the arcade game.
    int32_t GetStageOfLevel(int32_t level);
    bool IsDifferentStage(int32_t level);
    void ResetMapVisitFlag() { mapVisited = false; }

    // The outcome of the last finished level: 'G' gold, 'S' silver, 'N' no
    // cup, 'U' survival or relax, 'l' lost; 'n' before any.
    char resultLetter = 'n';
    // Set whenever the game manager opens the map or ends a comics; the map
    // clears it when built.
    bool mapVisited = false;

private:
    Levels_Manager() = default;
    // The stage table entry of a stage (1 to 8), or null when the table is
    // too short; a short table is logged once.
    const sLevelRange* StageEntry(int32_t stage) const;
    int32_t PlaceInStage(int32_t level) const;

    int32_t mReachedLevel = 0;
    int32_t mMode = kStory;
    // Guards the one nested call of GetStageOfLevel that finds the stage of
    // the campaign's end.
    int32_t mStageQueryDepth = 0;
};

} // namespace Quill
