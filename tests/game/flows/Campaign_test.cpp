// The story campaign played by the robot player at a person's pace: the
// menu, the name, the opening comics, the map's tutorial, then every story
// level in order, each to be won within its silver time, with whatever the
// player earned carried on.
//
// The build runs it in stages, one process each (QUILL_CAMPAIGN_LEVELS
// "first-last"): the first from a fresh profile, each later one from the
// profile folder the stage before left in the build folder after it quit
// through the menu, so a stage starts where a player who came back to the
// game would. Without the variable one run plays every level from the
// first. The robot plays at an average player's pace, or a skilled one's
// (QUILL_ROBOT_PACE "skilled"); the game's random draws start from the seed
// QUILL_ROBOT_SEED gives (the game's own when it is not set), on a clock
// that reads as a real one does. Each pace's campaign on each seed is a
// chain of its own in campaign/<pace>_seed_<seed>. Each stage's rows go into
// levels_<first>-<last>.md there, and every chain's rows together into
// campaign.md beside the test programs' folder: level, cup, score, time
// used against gold and silver, money and goals, and what the customers
// asked for, a table that doubles as a balance check of the level data.
#include "TestPaths.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MainMenu.h"
#include "game/shell/Levels_Manager.h"
#include "support/game/ClockSpread.h"
#include "support/game/GameDriver.h"
#include "support/game/MenuSteps.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gametest::GameDriver;
using gametest::LevelOutcome;
using gametest::Robot;

// The story levels, from the first to the campaign's last: the build's
// stages cover the same levels.
constexpr int kStoryLevels = 64;

struct Levels {
    int first = 1, last = kStoryLevels;
};

// "5-8" from the build's stage, else every level from the first.
Levels LevelsToPlay() {
    Levels levels;
    if (const char* range = std::getenv("QUILL_CAMPAIGN_LEVELS"))
        if (std::sscanf(range, "%d-%d", &levels.first, &levels.last) != 2)
            levels = Levels{0, 0};
    return levels;
}

std::string Padded(int level) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", level);
    return text;
}

// The pace the robot plays at: QUILL_ROBOT_PACE "skilled" or "average"
// (the default).
gametest::PointerPace::Kind Pace() {
    return gametest::PointerPace::Named(std::getenv("QUILL_ROBOT_PACE"));
}

const char* PaceName() {
    return Pace() == gametest::PointerPace::Kind::Skilled ? "skilled" : "average";
}

int Percent(int part, int whole) {
    return whole > 0 ? int(100.0 * part / whole + 0.5) : 0;
}

std::string CampaignRoot() {
    return std::string(QUILL_TEST_BIN) + "/../campaign";
}

// Each pace's chain on each seed has a folder of its own,
// "average_seed_4357" and so on.
constexpr char kSeedMark[] = "_seed_";

// A run on the real clock (ClockSpread.h) keeps a chain of its own,
// "average_realclock_seed_4357".
std::string ChainName(uint32_t seed) {
    return PaceName() + std::string(gametest::RealClockRun() ? "_realclock" : "") + kSeedMark + std::to_string(seed);
}

// This pace's and seed's chain.
std::string CampaignFolder() {
    return CampaignRoot() + "/" + ChainName(gametest::RobotSeed());
}

// The user folder a stage leaves once its last level is won and the player
// has quit: the next stage's start.
std::string ProfileAfter(int level) {
    return CampaignFolder() + "/profile_after_" + Padded(level);
}

// The player's files from one user folder into another; the log stays,
// each run writes its own.
bool CopyUserFiles(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        return false;
    fs::create_directories(to, ec);
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (entry.path().filename() == "log.txt")
            continue;
        fs::copy(entry.path(), fs::path(to) / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return !ec;
}

std::string Row(const LevelOutcome& o) {
    // Won past the silver time: by how much.
    const std::string late = o.won && o.cup == 'N' && o.silverSeconds > 0
                                 ? " (" + std::to_string(o.secondsUsed - o.silverSeconds) + " s late)"
                                 : std::string();
    return "| " + std::to_string(o.level) + " | " + (o.won ? std::string(1, o.cup) : std::string("lost")) + " | " +
           std::to_string(o.score) + " | " + std::to_string(o.secondsUsed) + " / " + std::to_string(o.goldSeconds) +
           " / " + std::to_string(o.silverSeconds) + late + " | " + std::to_string(o.money) + " | " +
           std::to_string(o.totalMoney) + " | " + o.goals + " | " + std::to_string(o.orders.dishes) + " | " +
           std::to_string(o.orders.sauce) + " | " + std::to_string(o.orders.heated) + " | " +
           std::to_string(o.orders.fromRight) + "/" + std::to_string(o.orders.customers) + " | " +
           std::to_string(o.oddReadings) + "/" + std::to_string(o.updates) + " |\n";
}

// The files in the folder whose names start so, in the order of their names.
std::vector<fs::path> Entries(const std::string& folder, const std::string& prefix) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The numbers in a row's cells, from the eighth on: dishes ordered, sauced,
// heated, customers from the right / customers, odd readings / updates.
std::vector<int> CountsOfRow(const std::string& line) {
    std::vector<int> counts;
    std::istringstream cells(line);
    int cell = 0;
    for (std::string text; std::getline(cells, text, '|'); ++cell)
        if (cell >= 8)
            for (std::istringstream parts(text); std::getline(parts, text, '/');)
                counts.push_back(std::atoi(text.c_str()));
    return counts;
}

// One chain's table: every stage's rows so far, in the order of their
// levels, how many levels won each cup, and what the customers asked for.
void WriteChainTable(std::ostream& all, const fs::path& chainFolder) {
    std::string rows;
    for (const fs::path& part : Entries(chainFolder.string(), "levels_"))
        if (std::ifstream in(part); in)
            rows += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int gold = 0, silver = 0, none = 0, lost = 0;
    std::vector<int> totals(7, 0);
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        gold += line.find("| G |") != std::string::npos;
        silver += line.find("| S |") != std::string::npos;
        none += line.find("| N |") != std::string::npos;
        lost += line.find("| lost |") != std::string::npos;
        if (const std::vector<int> counts = CountsOfRow(line); counts.size() == totals.size())
            for (size_t i = 0; i < totals.size(); ++i)
                totals[i] += counts[i];
    }
    const std::string name = chainFolder.filename().string();
    const size_t mark = name.find(kSeedMark);
    std::string pace = name.substr(0, mark);
    if (const size_t real = pace.find("_realclock"); real != std::string::npos)
        pace = pace.substr(0, real) + " pace on the real clock";
    else
        pace += " pace";
    all << "## " << char(std::toupper(pace[0])) << pace.substr(1) << ", seed "
        << name.substr(mark + sizeof kSeedMark - 1) << "\n\n"
        << "Gold " << gold << ", silver " << silver << ", no cup " << none << ", not won " << lost << ". "
        << "Of " << totals[0] << " dishes ordered " << Percent(totals[1], totals[0]) << "% wanted sauce and "
        << Percent(totals[2], totals[0]) << "% wanted them heated; " << Percent(totals[3], totals[4])
        << "% of the customers came from the right; " << Percent(totals[5], totals[6])
        << "% of the updates began on an odd millisecond.\n\n"
        << "| Level | Cup | Score | Seconds used / gold / silver | Money | Player's money | Goals | Dishes | Sauce | "
           "Heated | From the right | Odd readings |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|\n"
        << rows << "\n";
}

// This run's rows in its own file, then every seed's tables into
// campaign.md, written whole and put in place at once: the seeds' chains
// may run side by side.
void WriteTable(const Levels& levels, const std::vector<LevelOutcome>& outcomes, const std::string& note) {
    {
        std::ofstream out(CampaignFolder() + "/levels_" + Padded(levels.first) + "-" + Padded(levels.last) + ".md");
        for (const LevelOutcome& o : outcomes)
            out << Row(o);
        if (!note.empty())
            out << "\n" << note << "\n\n";
    }
    const std::string path = std::string(QUILL_TEST_BIN) + "/../campaign.md";
    const std::string written = path + "." + ChainName(gametest::RobotSeed());
    {
        std::ofstream all(written);
        all << "# The campaign as the robot played it\n\n"
            << "At the paces of a skilled and an average player, on each seed of the game's random draws. A cup N "
               "is a level won past its silver time.\n\n";
        for (const fs::path& chain : Entries(CampaignRoot(), ""))
            if (chain.filename().string().find(kSeedMark) != std::string::npos)
                WriteChainTable(all, chain);
    }
    std::error_code ec;
    fs::rename(written, path, ec);
}

// From the main menu, a player who played before: Play, the comics of a
// stage not yet read, the map.
::testing::AssertionResult BackToTheMap(GameDriver& game, Robot& robot) {
    auto* menu = gametest::TopScreen<GameScreens::MainMenu>(game);
    if (!menu)
        return ::testing::AssertionFailure() << "no main menu on top";
    if (auto pressed = robot.Press(menu->GetButton(GameScreens::MainMenu::kPlayId), "Play"); !pressed)
        return pressed;
    if (!game.RunUntil([&] { return game.Top() == L"Map" || game.Top() == L"Comics"; }, 3000))
        return ::testing::AssertionFailure() << "Play leads to neither the map nor comics";
    if (game.Top() == L"Comics")
        if (auto read = robot.ReadComics(); !read)
            return read;
    return ::testing::AssertionSuccess();
}

// From the map the player leaves for the main menu and quits there, as a
// player who stops for the day: the game saves the profile as it ends.
::testing::AssertionResult QuitFromTheMap(GameDriver& game, Robot& robot) {
    auto* map = gametest::TopScreen<Quill::Map>(game);
    if (!map)
        return ::testing::AssertionFailure() << "no map on top";
    if (auto pressed = robot.Press(map->mMainMenuButton, "the map's Main menu", 3000); !pressed)
        return pressed;
    if (!game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000))
        return ::testing::AssertionFailure() << "the map's Main menu leads elsewhere";
    if (auto quit = gametest::QuitFromMainMenu(game); !quit)
        return quit;
    if (!game.RunUntilExit(600))
        return ::testing::AssertionFailure() << "the game did not end after Exit";
    return ::testing::AssertionSuccess();
}

// What the customers asked for on the Release game at an average player's
// pace on the real clock (QUILL_REAL_CLOCK=1), seed 4357, over levels 14-27
// and 31-34: 337 dishes, 78 sauced and 93 heated; 88 of 346 customers from
// the right; 223,943 of 440,143 updates on an odd millisecond. The driver's
// clock must give the same shares within five points over the same levels.
struct Shares {
    double sauce, heated, fromRight, odd;
};
constexpr Shares kRealClockShares{78.0 / 337, 93.0 / 337, 88.0 / 346, 223943.0 / 440143};
constexpr int kSharesLevels[][2] = {{14, 27}, {31, 34}};

// The shares over kSharesLevels in this chain's rows.
Shares ChainShares() {
    std::vector<int> totals(7, 0);
    for (const fs::path& part : Entries(CampaignFolder(), "levels_"))
        if (std::ifstream in(part); in)
            for (std::string line; std::getline(in, line);) {
                const int level = std::atoi(line.c_str() + std::min<size_t>(2, line.size()));
                const bool counted =
                    std::any_of(std::begin(kSharesLevels), std::end(kSharesLevels),
                                [&](const int* range) { return level >= range[0] && level <= range[1]; });
                if (const std::vector<int> counts = CountsOfRow(line); counted && counts.size() == totals.size())
                    for (size_t i = 0; i < totals.size(); ++i)
                        totals[i] += counts[i];
            }
    const auto share = [](int part, int whole) { return whole > 0 ? double(part) / whole : 0.0; };
    return {share(totals[1], totals[0]), share(totals[2], totals[0]), share(totals[3], totals[4]),
            share(totals[5], totals[6])};
}

TEST(Campaign, TheRobotWinsTheStoryLevelsInOrder) {
    const Levels levels = LevelsToPlay();
    ASSERT_TRUE(levels.first >= 1 && levels.last >= levels.first)
        << "QUILL_CAMPAIGN_LEVELS is not first-last: " << std::getenv("QUILL_CAMPAIGN_LEVELS");
    std::error_code ec;
    // The first stage starts the chain afresh: rows and profiles of an
    // earlier run are gone.
    if (levels.first == 1)
        fs::remove_all(CampaignFolder(), ec);
    fs::create_directories(CampaignFolder(), ec);

    GameDriver game;
    game.SetSeed(gametest::RobotSeed());
    if (levels.first > 1) {
        ASSERT_TRUE(CopyUserFiles(ProfileAfter(levels.first - 1), game.UserFilePath("")))
            << "no profile left by the stage that ends with level " << levels.first - 1 << " in "
            << ProfileAfter(levels.first - 1);
    }
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));
    Robot robot(game, Pace());
    if (levels.first == 1)
        ASSERT_TRUE(robot.NewPlayerToFirstLevel(L"ROBOT"));
    else
        ASSERT_TRUE(BackToTheMap(game, robot));

    std::vector<LevelOutcome> outcomes;
    std::string note;
    for (int level = levels.first; level <= levels.last && note.empty(); ++level) {
        if (level > 1) {
            if (auto map = robot.OnToTheMap(); !map) {
                note = "Level " + std::to_string(level) + " did not start: " + map.message();
                break;
            }
            if (auto started = robot.PlayFromMap(); !started) {
                note = "Level " + std::to_string(level) + " did not start: " + started.message();
                break;
            }
        }
        LevelOutcome outcome;
        const auto played = robot.PlayLevel(outcome);
        outcomes.push_back(outcome);
        // The table so far, so a long run shows how far it got.
        WriteTable(levels, outcomes, "");
        if (!played)
            note = "Stopped at level " + std::to_string(level) + ": " + outcome.Describe();
        else if (outcome.level != level)
            note = "The map's Play started level " + std::to_string(outcome.level) + " instead of level " +
                   std::to_string(level);
    }
    // The spread of the clock's readings at the game's updates, for a
    // comparison of the virtual clock with the real one.
    std::cout << "clock readings mod 10 at the updates:";
    for (int count : game.ClockReadings())
        std::cout << " " << count;
    std::cout << std::endl;
    if (note.empty())
        if (auto map = robot.OnToTheMap(); !map)
            note = "After level " + std::to_string(levels.last) + ": " + map.message();
    WriteTable(levels, outcomes, note);
    ASSERT_TRUE(note.empty()) << note;
    // At either pace every level is won within its silver time; a skilled
    // player needs at least 40% of it (a level won faster is too easy), and
    // wins gold on at least half of the campaign.
    for (const LevelOutcome& o : outcomes) {
        EXPECT_NE(o.cup, 'N') << "level " << o.level << " won " << o.secondsUsed - o.silverSeconds
                              << " s past its silver time";
        if (Pace() == gametest::PointerPace::Kind::Skilled) {
            EXPECT_GE(o.secondsUsed * 10, o.silverSeconds * 4) << "level " << o.level << " won in " << o.secondsUsed
                                                               << " s of its " << o.silverSeconds << " s for silver";
        }
    }
    // The chain that played the levels of the real clock's run draws as it
    // did, once the last of them is played.
    if (Pace() == gametest::PointerPace::Kind::Average && gametest::RobotSeed() == GameDriver::kGameSeed &&
        !gametest::RealClockRun() && levels.first <= kSharesLevels[1][1] && levels.last >= kSharesLevels[1][1]) {
        const Shares shares = ChainShares();
        std::cout << "shares on the driver's clock: sauce " << shares.sauce << ", heated " << shares.heated
                  << ", from the right " << shares.fromRight << ", odd readings " << shares.odd << std::endl;
        EXPECT_NEAR(shares.sauce, kRealClockShares.sauce, 0.05);
        EXPECT_NEAR(shares.heated, kRealClockShares.heated, 0.05);
        EXPECT_NEAR(shares.fromRight, kRealClockShares.fromRight, 0.05);
        EXPECT_NEAR(shares.odd, kRealClockShares.odd, 0.05);
    }
    if (Pace() == gametest::PointerPace::Kind::Skilled && levels.last == kStoryLevels) {
        int rows = 0, gold = 0;
        for (const fs::path& part : Entries(CampaignFolder(), "levels_"))
            if (std::ifstream in(part); in)
                for (std::string line; std::getline(in, line);) {
                    rows += line.rfind("| ", 0) == 0;
                    gold += line.find("| G |") != std::string::npos;
                }
        EXPECT_GE(gold * 2, rows) << "gold on " << gold << " of " << rows << " levels";
    }
    // The music faded between every screen and level, the heroine and the
    // customers spoke all along: no volume refused, no sound asked after once
    // it had played out.
    std::istringstream log(game.Log());
    for (std::string line; std::getline(log, line);)
        for (const char* warning : {"Invalid music volume", "No sound instance"})
            EXPECT_EQ(line.find(warning), std::string::npos) << line;
    // The player stops here and the next stage carries on from what the
    // game saved.
    const std::string userFolder = game.UserFilePath("");
    ASSERT_TRUE(QuitFromTheMap(game, robot));
    fs::remove_all(ProfileAfter(levels.last), ec);
    ASSERT_TRUE(CopyUserFiles(userFolder, ProfileAfter(levels.last))) << "the profile could not be kept";
}

} // namespace
