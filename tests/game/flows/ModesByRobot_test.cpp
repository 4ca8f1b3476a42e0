// Survival and relax played by the robot player at a person's pace from the
// main menu: each stage of each mode's map open to the player is picked
// there and played, survival for three minutes the first stage's game and
// a minute each later one (or until lost), relax to its money goal. The
// player is one who has earned both modes in the story, saved before the
// game starts (ArcadePlayer.h). The game's random draws start from the seed
// QUILL_ROBOT_SEED gives (the game's own when it is not set). Every game's
// row goes into modes.md beside the test programs' folder, a table for each
// mode and seed.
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

#include <algorithm>
#include <filesystem>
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

// Each mode's table on each seed in its own file (the tests may run side by
// side), and all of them together in modes.md, written whole and put in
// place at once.
void ModesByRobotWriteTable(const std::vector<ModesByRobotRow>& rows, const std::string& note,
                            const std::string& mode) {
    namespace fs = std::filesystem;
    const std::string folder = std::string(QUILL_TEST_BIN) + "/../";
    const std::string seed = std::to_string(gametest::RobotSeed());
    const std::string name = "modes_" + mode + "_seed_" + seed;
    {
        std::ofstream out(folder + name + ".md");
        out << "## " << mode << ", seed " << seed << "\n\n";
        WriteRows(out, rows, note);
    }
    std::vector<fs::path> parts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (const std::string file = entry.path().filename().string(); file.rfind("modes_", 0) == 0 &&
                                                                       file.find("_seed_") != std::string::npos &&
                                                                       entry.path().extension() == ".md")
            parts.push_back(entry.path());
    std::sort(parts.begin(), parts.end());
    const std::string written = folder + name + ".all";
    {
        std::ofstream all(written);
        all << "# Survival and relax as the robot played them\n";
        for (const fs::path& part : parts)
            if (std::ifstream in(part); in)
                all << "\n" << in.rdbuf();
    }
    fs::rename(written, folder + "modes.md", ec);
}

// The time the robot gives each survival game: one it has not lost by
// then it leaves, as a player stops. A survival game has no other end than
// its loss (its staff goal of fifty is out of reach), and a player who
// keeps up with the customers does not lose it. The first stage's game, a
// newcomer's, is played longer.
constexpr int kFirstSurvivalTicks = 3 * kTicksPerMinute;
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
        driver->SetSeed(gametest::RobotSeed());
        robot = std::make_unique<Robot>(*driver, gametest::PointerPace::Kind::Skilled);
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
    ::testing::AssertionResult PlayStages(const char* mode, int button, int firstTicks, int ticks) {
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
                const auto played = robot->PlayModeGame(outcome, stage == 1 ? firstTicks : ticks);
                rows.push_back({mode, stage, outcome});
                ModesByRobotWriteTable(rows, note, table);
                if (!played)
                    return Stop(where + played.message() + " (picture: " + robot->SaveFailureShot("modes_" + table) +
                                ")");
                if (outcome.cup != 'U' || Quill::Levels_Manager::Get()->IsRelax())
                    break;
                driver->Ticks(100);
                robot->Pace().Key(kKeyReturn);
                driver->Ticks(20);
                robot->Pace().Key(kKeyReturn);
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
    std::string table = "both";
};

TEST_F(ModesCampaign, TheRobotPlaysEverySurvivalStage) {
    table = "survival";
    ASSERT_TRUE(PlayStages("survival", GameScreens::MainMenu::kSurvivalId, kFirstSurvivalTicks, kSurvivalTicks));
    for (const ModesByRobotRow& row : rows)
        EXPECT_NE(row.outcome.cup, 'l') << "the robot keeps up with survival's customers: " << row.outcome.Describe();
}

// Relax from its start: the first customers order what the kitchen makes,
// and every stage's game reaches its money goal, the cash carried on.
TEST_F(ModesCampaign, TheRobotWinsEveryRelaxStage) {
    table = "relax";
    ASSERT_TRUE(PlayStages("relax", GameScreens::MainMenu::kRelaxId, kRelaxTicks, kRelaxTicks));
    for (const ModesByRobotRow& row : rows)
        EXPECT_EQ(row.outcome.cup, 'U') << row.outcome.Describe();
}

} // namespace
