#pragma once

// The whole-game driver: the real Quill::GameApp started in this process,
// headless on the software device, on the virtual clock, with the random
// generator seeded as the game seeds it (4357; a test may start it from
// another seed, SetSeed) and its own user, runtime and program folders. The
// program folder holds a copy of the built data/ folder made of links, over
// which a test may write or remove files before the start.
//
// The test steps the main loop itself: input is queued through the desktop
// as a player's would be and reaches the game at the next pass; waits are
// counted in updates (ticks of 10 ms) or presented frames. The loop keeps
// its own clock (vertical sync off): one update every 10 ms of virtual time,
// a real draw after each, so a wait ends on its tick and what changes in a
// draw changes here too. The user settings therefore come back with
// "WaitForVSync" false. Each sleep of the loop wakes a fraction of a
// millisecond late, as a real one does (ClockSpread.h): the clock's readings
// at the game's draws spread as a player's do.
//
// The loading thread runs for real; the driver lets it work while the main
// loop waits, so the number of updates a load takes does not depend on the
// machine. A test may also hold it at a gate after a given resource.
//
// The driver records every change of the screen stack (push, pop, start,
// finish, cover, uncover) and the loading hand-off, every sound the game
// plays (effects, voices, the heroine's lines) and every command sent to the
// media player, with the tick at which it happened, and reads back the log,
// the user files and the screen. What it sees pushed and played also goes
// to the process's reachability record (Reachability.h).
//
// Sound is mixed by the driver, not by a sound card: each update mixes 10 ms
// (441 frames), so a sample plays for as many updates as it lasts and a
// test learns exactly when it ends.
//
// One driver at a time: making one empties the user folder, unless it is
// made to keep it, as a second run of the game finds the files the first
// left (the folder itself is the process's own). The game ends
// when the driver goes (its screens hear -2), so widgets a test pushes
// itself must outlive the driver. GameFixtures.h has pictures made on the
// spot and edits of the shipped files.
//
//     GameDriver game;
//     game.WriteDataFile("data/properties/settings.xml", "<Settings/>");
//     ASSERT_TRUE(game.Start());
//     ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
//     game.Key(24); // Escape
//     ASSERT_TRUE(game.RunUntilExit(100));
//     EXPECT_EQ(game.ExitStatus(), 0);
//     EXPECT_NE(game.Log().find("End log"), std::string::npos);

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TGame;
namespace GameTheater {
class Stage;
}
namespace Quill {
class GameApp;
class TInstances;
} // namespace Quill

namespace gametest {

class ClockSpread;
class DrivenApp;
class SoundRecorder;
class StageRecorder;

struct StageRecord {
    enum Kind { Push, Pop, PopUntil, Start, Finish, Cover, Uncover, HandOff };
    Kind kind;
    std::wstring name; // for Pop the top screen, for PopUntil its target; empty for HandOff
    int code;          // finish or pop code; the transition of a push
    int tick;          // the update during which it happened (0: during start-up)
};

// One play through the game's sound player or its voice-line system.
struct PlayedSound {
    enum Kind { Effect, Voice, Line };
    Kind kind;
    int id;   // the effect or line id asked for; -1 for a play by sample id
    int slot; // the sample id played; -1 when nothing could be loaded
    int tick;
};

// One command to the media player (MP3 music).
struct MciCommand {
    std::string text;
    uint32_t result; // 0 when the media player carried it out
    int volume;      // for a volume command, the volume 0 to 100; else -1
    int tick;
};

// A picture, such as a presented frame: 0xRRGGBB values, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class GameDriver {
public:
    // The seed the game starts its random generator with.
    static constexpr uint32_t kGameSeed = 4357;
    // What a new driver does with the user folder the last one left.
    enum class UserFiles { Clear, Keep };
    explicit GameDriver(UserFiles userFiles = UserFiles::Clear);
    // Ends a game still running, as closing the program would.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // --- before the start ---
    // Paths relative to the program folder, such as "data/intro/a.png".
    void WriteDataFile(const std::string& relative, const std::string& bytes);
    void RemoveDataFile(const std::string& relative);
    std::string ReadDataFile(const std::string& relative) const;
    std::string ProgramFolder() const;
    // Files of the user folder (settings, profiles, the log).
    void WriteUserFile(const std::string& name, const std::string& bytes);
    std::string UserFilePath(const std::string& name) const;
    std::string ReadUserFile(const std::string& name) const;
    // The random generator's seed for the next start, for a test that plays
    // the game on other draws than the game's own seed gives.
    void SetSeed(uint32_t seed) { mSeed = seed; }
    uint32_t Seed() const { return mSeed; }
    // How many updates began at each reading of the clock's milliseconds
    // mod 10, since the start: the spread of the game's draws.
    const std::array<int, 10>& ClockReadings() const { return mClockReadings; }
    // What the customers of the levels played since the start came to,
    // read with the level (every tenth of a second).
    struct OrderTally {
        int customers = 0, fromRight = 0;
        // Orders, those with a main dish, and those wanting it sauced or
        // heated.
        int orders = 0, dishes = 0, sauce = 0, heated = 0;
    };
    const OrderTally& Orders() const { return mOrderTally; }

    // With on, the loop times its updates as the user settings say
    // ("WaitForVSync" as shipped or saved) instead of by its own clock.
    void KeepSettingsTiming(bool on);

    // --- running ---
    // The game's initialisation; true when the main loop runs.
    bool Start();
    bool Running() const { return mLoopRunning; }
    int Tick() const;
    // Run passes until that many more updates (or presented frames) have
    // run, or the game ends.
    void Ticks(int count);
    void Frames(int count);
    // Runs until done() holds, checked between passes; false when it still
    // does not after maxTicks updates (or the game ended first).
    bool RunUntil(const std::function<bool()>& done, int maxTicks);
    bool RunUntilExit(int maxTicks);
    // Drawing is most of a pass's cost, so that the driver draws only the
    // frames that count: the frame after an input (pointer or key), the
    // frames the game needs drawn to go on (GameNeedsFrame), the last frame
    // of Ticks and Frames (the picture on screen when they return is the
    // one it always was), and, when a picture is read after any other wait
    // (TakeScreenshot, MatchesGolden), the game as it stands then. Frames
    // are still presented and counted.
    // Besides those, every nth update's frame (n of 1 or less: none).
    void DrawEvery(int n);
    int DrawEveryN() const { return mDrawEvery; }
    // With off, the last frame of Ticks and Frames is drawn only when one of
    // the rules above asks for it: for a player (the robot) that reads the
    // game, not the picture, after each step.
    void DrawWaitEnds(bool on) { mDrawWaitEnds = on; }
    bool DrawsWaitEnds() const { return mDrawWaitEnds; }
    // With on, every frame is drawn.
    void DrawAllFrames(bool on);
    // With on, the loop paces its frames as the real game does: while the
    // player does nothing, a screen at rest is drawn only at the rate its
    // moving parts need. Off (the default), every update is followed by a
    // frame.
    void PaceFrames(bool on);
    // The next frame is drawn.
    void DrawNextFrame();
    // Whether the game needs the coming frame drawn to go on: parts of it
    // move on only as they draw. The one list of them, for the driver and
    // the robot alike.
    bool GameNeedsFrame() const;

    // --- input, delivered at the next pass ---
    void MouseMove(int x, int y);
    // A motion on the pointer's way to where it goes: unlike MouseMove, it
    // asks for no drawn frame of its own (the frames the game needs are
    // drawn all the same), as a player's hand reports dozens on the way.
    void MouseMotion(int x, int y);
    // button: 1 left, 2 right, 3 middle; game coordinates.
    void MouseDown(int x, int y, int button = 1);
    void MouseUp(int x, int y, int button = 1);
    void Click(int x, int y, int button = 1);
    // Two presses that arrive as one double click.
    void DoubleClick(int x, int y, int button = 1);
    // Engine key codes (24 Escape, 7 Return, 25-50 A-Z ...).
    void KeyDown(int key);
    void KeyUp(int key);
    void Key(int key);
    void Type(const std::wstring& text);
    void CloseWindow();
    void LoseFocus();
    void GainFocus();

    // --- the loading thread ---
    // Holds the start-up job after its n-th resource of the group (1 for
    // the first) until ReleaseLoading or the game's shutdown.
    void HoldLoadingAfter(const std::wstring& group, int resources);
    // Holds the next level job before its first resource, so that the
    // level-loading screen stays up, until ReleaseLoading or the shutdown.
    void HoldLevelLoading();
    void ReleaseLoading();
    bool LoadingHeld() const;

    // --- what the game shows and keeps ---
    Quill::GameApp* App() const;
    GameTheater::Stage& Stage() const;
    Quill::TInstances& Registry() const;
    // Screen names on the stack, bottom first.
    std::vector<std::wstring> Stack() const;
    std::wstring Top() const;
    const std::vector<StageRecord>& Records() const { return mRecords; }
    // The nth (0 first) record of that kind and name, or null.
    const StageRecord* Find(StageRecord::Kind kind, const std::wstring& name, int nth = 0) const;
    const std::vector<PlayedSound>& Sounds() const { return mSounds; }
    std::vector<MciCommand> MciCommands() const;
    std::string Log() const;
    int Presents() const;
    // Frames the main loop has drawn (asked the game to draw) so far.
    int Draws() const;
    Screenshot TakeScreenshot() const;
    static bool SavePng(const Screenshot& shot, const std::string& path);
    // The picture as PNG bytes (empty when it cannot be encoded).
    static std::string EncodePng(const Screenshot& picture);
    // Compares the last presented frame with tests/golden/<name>.png (exact
    // pixels); with QUILL_UPDATE_GOLDEN set, writes the file instead.
    ::testing::AssertionResult MatchesGolden(const std::string& name) const;

    // --- the end ---
    // Ends the process as the program's entry does (deleting the game and
    // closing the log) and returns its exit status.
    int ExitStatus();
    bool Exited() const { return mExited; }

private:
    // The drawing rules above, kept by the driver so that they hold for a
    // game started after they were set.
    int mDrawEvery = 0;
    bool mDrawWaitEnds = true;
    bool mSettingsTiming = false;
    uint32_t mSeed = kGameSeed;
    std::unique_ptr<ClockSpread> mClockSpread;
    std::array<int, 10> mClockReadings{};
    OrderTally mOrderTally;
    std::set<int> mSeenClients, mSeenOrders;
    int mNotedLevelTime = 0;
    friend class DrivenApp;
    friend class StageRecorder;
    friend class SoundRecorder;
    void Record(StageRecord::Kind kind, const std::wstring& name, int code);
    static void RecordMci(const char* command, uint32_t result, void* driver);
    bool Pump();
    // Feeds the reachability record (Reachability.h) with the running level.
    void NoteLevelInPlay();
    void TallyOrders(const TGame& scene);
    void EndLoop();
    // When the last frame presented was left undrawn, runs the loop on to
    // its next presented frame and draws that.
    void DrawStaleScreen();
    void WaitForLoader() const;
    void Materialize(const std::string& relativeFolder);
    void QueueMouse(int kind, int x, int y, int button, int clicks = 1, bool drawn = true);
    void QueueKey(int kind, int key);

    std::string mProgramFolder;
    std::string mStartFolder;
    std::unique_ptr<DrivenApp> mApp;
    std::unique_ptr<StageRecorder> mRecorder;
    std::unique_ptr<SoundRecorder> mSoundRecorder;
    std::vector<StageRecord> mRecords;
    std::vector<PlayedSound> mSounds;
    mutable std::mutex mMciLock;
    std::vector<MciCommand> mMci;
    bool mLoopRunning = false;
    bool mExited = false;
    int mLastTick = 0;
    // The level last noted for the reachability record, and when.
    static constexpr int kTicksBetweenLevelNotes = 10;
    const TGame* mNotedScene = nullptr;
    int mNotedTick = 0;
    int mExitStatus = 0;
};

} // namespace gametest
