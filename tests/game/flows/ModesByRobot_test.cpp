// Survival and relax played by the robot player from the main menu: each
// stage of each mode's map open to the player is picked there and played,
// survival for a minute a game (or until lost), relax to its money goal.
// The player is one who has earned both modes in the story, saved before
// the game starts (ArcadePlayer.h). Every game's row goes into modes.md
// beside the test programs' folder.
#include "TestPaths.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MainMenu.h"
#include "game/shell/Levels_Manager.h"
#include "support/game/ArcadePlayer.h"
#include "support/game/GameDriver.h"
#include "support/game/MenuSteps.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::GameDriver;
using gametest::LevelOutcome;
using gametest::Robot;

constexpr int kKeyReturn = 7;
constexpr int kTicksPerMinute = 6000;

struct ModesByRobotRow {
    std::string mode;
    int stage = 0;
    LevelOutcome outcome;
};

void WriteRows(std::ostream& out, const std::vector<ModesByRobotRow>& rows, const std::string& note) {
    out << "| Mode | Stage | Game | Result | Smiles | Seconds | Money | Total | Goals |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    for (const ModesByRobotRow& r : rows) {
        const LevelOutcome& o = r.outcome;
        out << "| " << r.mode << " | " << r.stage << " | " << o.level << " | "
            << (o.cup == 'U'   ? "won"
                : o.cup == 'l' ? "lost"
                               : "stopped")
            << " | " << o.score << " | " << o.secondsUsed << " | " << o.money << " | " << o.totalMoney << " | "
            << o.goals << " |\n";
    }
    if (!note.empty())
        out << "\n" << note << "\n";
}

// Each mode's table in its own file (the two tests may run side by side),
// and both together in modes.md.
void ModesByRobotWriteTable(const std::vector<ModesByRobotRow>& rows, const std::string& note, const std::string& name) {
    const std::string folder = std::string(QUILL_TEST_BIN) + "/../";
    {
        std::ofstream out(folder + name + ".md");
        WriteRows(out, rows, note);
    }
    std::ofstream all(folder + "modes.md");
    all << "# Survival and relax as the robot played them\n";
    for (const char* part : {"modes_survival.md", "modes_relax.md"})
        if (std::ifstream in(folder + part); in)
            all << "\n" << in.rdbuf();
}

// The time the robot gives each survival game: one it has not lost by
// then it leaves, as a player stops. A survival game has no other end than
// its loss (its staff goal of fifty is out of reach), and a player who
// keeps up with the customers does not lose it.
constexpr int kSurvivalTicks = kTicksPerMinute;
constexpr int kRelaxTicks = 15 * kTicksPerMinute;
constexpr int kStages = 8;

// The robot at the main menu with a player who owns both modes; each mode
// is its own test so that the two run side by side.
class ModesCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gametest::SaveArcadePlayer());
        driver = std::make_unique<GameDriver>(GameDriver::UserFiles::Keep);
        robot = std::make_unique<Robot>(*driver);
        ASSERT_TRUE(driver->Start());
        ASSERT_TRUE(driver->RunUntil([&] { return driver->Top() == L"MainMenu"; }, 3000));
    }
    void TearDown() override {
        ModesByRobotWriteTable(rows, note, table);
        Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
    }

    ::testing::AssertionResult Stop(const std::string& why) {
        note = why;
        return ::testing::AssertionFailure() << why;
    }

    // Every stage of the mode's map from the main menu, each played to its
    // end (a won survival game leads straight to the next, harder one) and
    // left for the main menu again.
    ::testing::AssertionResult PlayStages(const char* mode, int button, int ticks) {
        for (int stage = 1; stage <= kStages; ++stage) {
            const std::string where = std::string(mode) + " stage " + std::to_string(stage) + ": ";
            if (auto entered = robot->EnterModeStage(button, stage); !entered) {
                // A stage past the player's story is not open to him: the
                // stages he can reach are played.
                auto* map = gametest::TopScreen<Quill::Map>(*driver);
                if (stage == 1 || !map)
                    return Stop(where + entered.message());
                note = "Stages " + std::to_string(stage) + " on are not open to this player.";
                return robot->Press(map->mMainMenuButton, "the map's Main menu", 3000);
            }
            for (;;) {
                LevelOutcome outcome;
                const auto played = robot->PlayModeGame(outcome, ticks);
                rows.push_back({mode, stage, outcome});
                ModesByRobotWriteTable(rows, note, table);
                if (!played)
                    return Stop(where + played.message() + " (picture: " + robot->SaveFailureShot(table) + ")");
                if (outcome.cup != 'U' || Quill::Levels_Manager::Get()->IsRelax())
                    break;
                driver->Ticks(100);
                driver->Key(kKeyReturn);
                driver->Ticks(20);
                driver->Key(kKeyReturn);
            }
            if (auto left = robot->LeaveModeGame(); !left)
                return Stop(where + left.message());
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<GameDriver> driver;
    std::unique_ptr<Robot> robot;
    std::vector<ModesByRobotRow> rows;
    std::string note;
    std::string table = "modes";
};

TEST_F(ModesCampaign, TheRobotPlaysEverySurvivalStage) {
    table = "modes_survival";
    ASSERT_TRUE(PlayStages("survival", GameScreens::MainMenu::kSurvivalId, kSurvivalTicks));
    for (const ModesByRobotRow& row : rows)
        EXPECT_NE(row.outcome.cup, 'l') << "the robot keeps up with survival's customers: " << row.outcome.Describe();
}

// Relax from its start: the first customers order what the kitchen makes,
// and every stage's game reaches its money goal, the cash carried on.
TEST_F(ModesCampaign, TheRobotWinsEveryRelaxStage) {
    table = "modes_relax";
    ASSERT_TRUE(PlayStages("relax", GameScreens::MainMenu::kRelaxId, kRelaxTicks));
    for (const ModesByRobotRow& row : rows)
        EXPECT_EQ(row.outcome.cup, 'U') << row.outcome.Describe();
}

} // namespace
