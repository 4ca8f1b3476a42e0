/*
 * Checks how the level manager turns the stage table, the campaign end, the reached level and the
 * picked level into answers about stages and levels. The manager, the stage and the instance
 * registry are reached through shared accessors, so the fixture puts their state back around each
 * test. The tests change the settings record or the pick directly and then ask the manager, whose
 * answers must follow those changes.
 */
#include "game/shell/Levels_Manager.h"

#include "game/settings/TXML_params.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Quill::Levels_Manager;

// Stages of five levels each (1-5 ... 36-40).
class LevelsManagerTest : public testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        manager()->Reset();
        Selected() = 0;
    }

    // A new record, manager and pick, as at program start.
    void Fresh() {
        settings = std::make_unique<Quill::TXML_params>();
        for (int s = 0; s < 8; ++s)
            settings->mStageLevels.push_back({s * 5 + 1, s * 5 + 5});
        // Equal to the end of the last stage, so the campaign end caps nothing until a case lowers
        // it.
        settings->mGameCompleteLevel = 40;
        manager()->Reset();
        Selected() = Levels_Manager::kNoSelection;
        Quill::TInstances::Get()->firstReachedLevel = -1;
    }

    static Levels_Manager* manager() { return Levels_Manager::Get(); }
    // A reference, so that a test can assign the pick as well as read it.
    static int32_t& Selected() { return GameTheater::Stage::Get()->selectedLevel; }

    std::unique_ptr<Quill::TXML_params> settings;
};

TEST_F(LevelsManagerTest, StagesAndLevelsOfTheCampaign) {
    struct Case {
        const char* what;
        // Runs on the new record after Fresh and before the question is asked.
        std::function<void(Quill::TXML_params&)> setUp;
        std::function<int()> ask;
        int expected;
    };
    const auto none = [](Quill::TXML_params&) {};
    // Stage 8 is both the real stage of levels 36-40 and the answer for a level in no stage, so
    // level 37 and level 0 expect the same number.
    const Case cases[] = {
        {"level 37 lies past stage 7", none, [] { return manager()->GetStageOfLevel(37); }, 8},
        {"level 35 ends stage 7", none, [] { return manager()->GetStageOfLevel(35); }, 7},
        {"level 0 lies in no stage", none, [] { return manager()->GetStageOfLevel(0); }, 8},
        {"level 12", none, [] { return manager()->GetStageOfLevel(12); }, 3},
        {"reached 36 with the campaign ending at 35: the end's stage, on every call",
         [](Quill::TXML_params& s) { s.mGameCompleteLevel = 35; },
         [] {
             // Level 36 alone would lie in stage 8; capped at 35 it belongs to stage 7. If the
             // three answers disagree, the negated first one cannot match the expected 7.
             manager()->SetReachedLevel(36);
             const int first = manager()->GetStageOfLevel(36);
             const int second = manager()->GetStageOfLevel(36);
             const int current = manager()->GetStageOfLevel(-1);
             return first == second && second == current ? first : -first;
         },
         7},
        {"the current level is capped by the campaign end", [](Quill::TXML_params& s) { s.mGameCompleteLevel = 35; },
         [] {
             manager()->SetReachedLevel(36);
             return manager()->GetCurrentLevel();
         },
         35},
        {"survival gives the picked stage whatever level is asked", none,
         [] {
             manager()->SetMode(Levels_Manager::kSurvival);
             Selected() = 3;
             // Packs two answers into one number: stage 3 for level 17 and stage 3 for the current
             // level give 3 * 10 + 3 = 33.
             return manager()->GetStageOfLevel(17) * 10 + manager()->GetStageOfLevel(-1);
         },
         33},
        {"the last level: the end of the last stage", none, [] { return manager()->GetLastLevel(); }, 40},
        {"the last level: the campaign end when earlier", [](Quill::TXML_params& s) { s.mGameCompleteLevel = 35; },
         [] { return manager()->GetLastLevel(); }, 35},
        {"the first level of stage 2 opens a stage", none,
         [] {
             manager()->SetReachedLevel(6);
             return int(manager()->IsFirstLevelOfStage());
         },
         1},
        {"the first level of stage 1 does not", none,
         [] {
             manager()->SetReachedLevel(1);
             return int(manager()->IsFirstLevelOfStage());
         },
         0},
    };
    for (const Case& c : cases) {
        // Without this, a campaign end lowered to 35 or a stage picked by one case would carry
        // over into the next.
        Fresh();
        c.setUp(*settings);
        EXPECT_EQ(c.ask(), c.expected) << c.what;
    }
}

TEST_F(LevelsManagerTest, AReplayIsPlayedUntilTheNextAdvance) {
    manager()->SetReachedLevel(12);
    Selected() = 5;
    EXPECT_EQ(manager()->GetLevel(), 5);
    EXPECT_TRUE(manager()->IsReplay());
    EXPECT_EQ(manager()->GetCurrentLevel(), 5);

    // The advance counts from the reached level, not from the replayed one: 12 becomes 13, while
    // the pick of 5 is dropped.
    manager()->AdvanceLevel();
    EXPECT_EQ(manager()->GetReachedLevel(), 13);
    EXPECT_EQ(Selected(), Levels_Manager::kNoSelection);
    EXPECT_FALSE(manager()->IsReplay());
    EXPECT_EQ(manager()->GetLevel(), 13);

    // The reached level never falls; the first one set is kept apart.
    manager()->SetReachedLevel(4);
    EXPECT_EQ(manager()->GetReachedLevel(), 13);
    EXPECT_EQ(Quill::TInstances::Get()->firstReachedLevel, 12);
}

// A table of three stages: no entry past the end is read; the lookups fall
// to stage 8 and the campaign end, and the shortage is logged once.
TEST_F(LevelsManagerTest, AShortStageTableIsLoggedOnceAndNeverReadPast) {
    testsupport::LogCapture log;
    // The table now ends at level 15: level 12 is still found in 11-15, level 33 is not, and 15
    // comes before the campaign end of 40.
    settings->mStageLevels.resize(3);
    EXPECT_EQ(manager()->GetStageOfLevel(12), 3);
    EXPECT_EQ(manager()->GetStageOfLevel(33), 8);
    EXPECT_EQ(manager()->GetLastLevel(), 15);
    // With no last stage to take an end from, the last level is the campaign end.
    settings->mStageLevels.clear();
    EXPECT_EQ(manager()->GetLastLevel(), 40);
    EXPECT_EQ(manager()->GetStageOfLevel(2), 8);
    // One warning for the whole test, although the table shrinks twice, to three entries and then
    // to none.
    EXPECT_EQ(log.count("Quill::Levels_Manager: WARNING : the stage table holds"), 1u) << log.text();
}

} // namespace
