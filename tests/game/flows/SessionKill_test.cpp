// A new player's first session killed before a step that changes a user
// file, then the game started again over what the kill left, as a player
// who lost power or whose desktop ended the game would start it: every file
// whole and matching its check, no damage reported where none was done, and
// a greeting for one player whose file is there: the one being made, or the
// default one before her, and never a second profile beside her.
//
// The session (a name typed at Play, the comics skipped, the map's tutorial
// left by its Main menu button, Exit) runs in a forked child that counts
// the file layer's steps in the user folder and kills itself at the chosen
// one; the restart runs in a child of its own, so that no game thread is
// ever copied into a fork. Every step is tried under the label "long"
// (SessionKill.EveryStep, in shards); the regular run tries a sample.
#include "framework/util/Crc32.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/flows/FlowSteps.h"
#include "platform/system/Files.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace flows;
namespace fs = std::filesystem;

constexpr wchar_t kSessionKillName[] = L"MIRA";

// The forked session's hook: each step in the user folder is reported on the
// pipe ("<step> <file>"), and the one numbered gKillAt (from 1) is never taken.
int gStepReport = -1;
long gKillAt = 0, gStepsTaken = 0;
std::string gSessionFolder;

void CountStep(const char* step, const std::string& path) {
    if (path.rfind(gSessionFolder, 0) != 0)
        return;
    if (++gStepsTaken == gKillAt)
        raise(SIGKILL);
    const std::string line = std::string(step) + " " + path.substr(gSessionFolder.size()) + "\n";
    if (write(gStepReport, line.data(), line.size()) != ssize_t(line.size()))
        _exit(3);
}

struct ChildRun {
    testsupport::ChildResult result;
    std::string output; // what it wrote on the pipe it was handed
};

ChildRun InChild(const std::function<int(int report)>& body) {
    ChildRun run;
    run.result = testsupport::runInFork(body, &run.output);
    return run;
}

// The session on an empty user folder, killed before step killAt (never
// for 0). Exits 0 when it played through to the end.
ChildRun PlayFirstSession(long killAt) {
    return InChild([killAt](int report) {
        GameDriver game;
        gStepReport = report;
        gKillAt = killAt;
        gSessionFolder = game.UserFilePath("");
        plat::setFileChangeHook(&CountStep);
        const bool played =
            gametest::StartToMainMenu(game) && FirstPlayBackToMenu(game, kSessionKillName) && QuitGame(game) == 0;
        return played ? 0 : 1;
    });
}

// A profile document that parses to its end and whose companion holds the
// checksum of its bytes; empty, or what is wrong with it.
std::string CheckPair(const GameDriver& game, const std::string& name) {
    const std::string bytes = game.ReadUserFile(name);
    const std::string companion = game.ReadUserFile(name + ".crc");
    if (companion != "\xEF\xBB\xBF" + std::to_string(Quill::UpdateCRC32(bytes.size(), 0, bytes.data())))
        return name + " does not match its companion; ";
    Quill::XMLParser reader;
    Quill::XMLElement element;
    if (!reader.OpenData(bytes.data(), bytes.size(), Quill::NarrowToWide(name)))
        return name + " does not open; ";
    while (reader.NextElement(&element)) {
    }
    return reader.HasFailed() ? name + " does not parse; " : "";
}

// The game started over the folder the kill left, to its main menu: what is
// wrong with what it finds and greets (empty when nothing is). A player the
// users list named when the session was killed is greeted.
std::string RestartProblems(bool newPlayerListed) {
    GameDriver game(GameDriver::UserFiles::Keep);
    if (!gametest::StartToMainMenu(game))
        return "the restart reaches no main menu";
    game.Ticks(100);
    std::string problems;
    if (game.Find(StageRecord::Push, L"corruptedProfile"))
        problems += "the damaged-profile dialog came; ";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(game.UserFilePath(""), ec)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (extension == ".tmp" || extension == ".bak")
            problems += name + " is left; ";
        else if (extension == ".xml" && name != "settings_reg.xml")
            problems += CheckPair(game, name);
    }
    bool greetedIsListed = false;
    const std::wstring greeted = Player().GetUserName();
    const auto listed = Player().PeekUserList();
    for (const auto& [name, fileName] : listed) {
        if (!fs::exists(game.UserFilePath(Quill::WideToNarrow(fileName) + ".xml")))
            problems += "the listed " + Quill::WideToNarrow(name) + " has no file; ";
        greetedIsListed = greetedIsListed || name == greeted;
    }
    if (!greetedIsListed)
        problems += "the menu greets \"" + Quill::WideToNarrow(greeted) + "\", who is not a listed player; ";
    // One person played: the player being made, or the default one before
    // her, and never both.
    if (greeted != kSessionKillName && (newPlayerListed || greeted != L"Player"))
        problems += "the menu greets \"" + Quill::WideToNarrow(greeted) + "\"; ";
    if (listed.size() != 1)
        problems += std::to_string(listed.size()) + " players are listed; ";
    return problems;
}

ChildRun Restart(bool newPlayerListed) {
    return InChild([newPlayerListed](int report) {
        const std::string problems = RestartProblems(newPlayerListed);
        if (write(report, problems.data(), problems.size()) != ssize_t(problems.size()))
            return 3;
        return problems.empty() ? 0 : 1;
    });
}

// The steps of a whole session, one a line.
std::vector<std::string> SessionSteps() {
    const ChildRun whole = PlayFirstSession(0);
    EXPECT_EQ(whole.result.exitCode, 0) << "the session does not play through";
    return testsupport::splitLines(whole.output);
}

// Kills the session before each of the given steps and restarts over what
// it left.
void KillAndRestart(const std::vector<std::string>& steps, const std::vector<long>& killPoints) {
    for (const long step : killPoints) {
        ASSERT_LE(size_t(step), steps.size());
        const std::string where = "killed before step " + std::to_string(step) + " of " + std::to_string(steps.size()) +
                                  " (" + steps[size_t(step) - 1] + ")";
        const ChildRun killed = PlayFirstSession(step);
        ASSERT_EQ(killed.result.signal, SIGKILL) << where << ": the session was not killed there";
        // The session takes the same steps each time.
        const std::vector<std::string> taken = testsupport::splitLines(killed.output);
        ASSERT_EQ(taken, std::vector<std::string>(steps.begin(), steps.begin() + (step - 1))) << where;
        const std::string users = testsupport::readFile(Quill::WideToNarrow(Quill::GetAppDataFolder()) + "Users.xml");
        const bool listed = users.find("id=\"" + Quill::WideToNarrow(kSessionKillName) + "\"") != std::string::npos;
        const ChildRun restart = Restart(listed);
        EXPECT_EQ(restart.result.exitCode, 0) << where << ": " << restart.output;
    }
}

// The first step from the given one (counted from 1) that is this step; 0
// when none is.
long StepFrom(const std::vector<std::string>& steps, long from, const std::string& step) {
    for (long at = std::max(from, 1L); at <= long(steps.size()); ++at)
        if (steps[size_t(at) - 1] == step)
            return at;
    return 0;
}

// Five points spread over the session from its second step (the first
// temporary file made), each at another place within a save of a pair (a
// document and its companion take six steps), and the last; then the
// making of the named player, which follows the removal of the default
// one's file: before her file's first and second commits, and before the
// settings record her. A little over a minute of the regular run.
TEST(SessionKill, ASampleOfStepsLeavesAGreetablePlayer) {
    const std::vector<std::string> steps = SessionSteps();
    ASSERT_FALSE(steps.empty());
    const long count = long(steps.size());
    std::vector<long> sample;
    for (long k = 0; k < 5; ++k)
        sample.push_back(std::min(count, 2 + k * (count / 5) + k));
    sample.push_back(count);
    const long removed = StepFrom(steps, 1, "remove 1.xml");
    const long firstCommit = StepFrom(steps, removed, "rename 1.xml");
    const long secondCommit = StepFrom(steps, firstCommit + 1, "rename 1.xml");
    const long recorded = StepFrom(steps, secondCommit, "rename settings_reg.xml");
    ASSERT_TRUE(removed && firstCommit && secondCommit && recorded);
    sample.insert(sample.end(), {firstCommit, secondCommit, recorded});
    KillAndRestart(steps, sample);
}

// Every step, in the shard that QUILL_KILL_SHARD names ("<n>/<of>", every
// of-th step from the n-th; all of them when unset).
TEST(SessionKill, EveryStep) {
    long shard = 1, shards = 1;
    if (const char* text = std::getenv("QUILL_KILL_SHARD")) {
        ASSERT_EQ(std::sscanf(text, "%ld/%ld", &shard, &shards), 2) << text;
    }
    const std::vector<std::string> steps = SessionSteps();
    ASSERT_FALSE(steps.empty());
    std::vector<long> points;
    for (long step = shard; step <= long(steps.size()); step += shards)
        points.push_back(step);
    KillAndRestart(steps, points);
}

} // namespace
