/*
 * Drives the application's main loop on a virtual clock and checks how often it updates, draws and
 * presents, and what it does as it ends. A test takes an application from the fixture, hangs hooks
 * such as onUpdate and onPresent on it, and runs the loop until a hook calls Shutdown or the
 * window closes. Time passes when the loop sleeps or a hook advances the clock, so the counts do
 * not depend on the machine's speed. Most checks read the trace, where 'U' stands for an update
 * and 'D' for a draw. Settings files must be written before the application starts, and hooks set
 * before the loop runs.
 */
#include "engine/window/KWindow.h"
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/AppTestSupport.h"

#include <algorithm>

namespace {

using apptest::AppTest;
using apptest::TestApp;

// Runs the loop until the engine clock reaches the time (in ms).
void RunUntil(TestApp& a, uint32_t endMs) {
    // The hook already in place is copied and called first, so a test must set its own onUpdate
    // before calling RunUntil, which blocks until the loop ends.
    auto previous = a.onUpdate;
    a.onUpdate = [previous, endMs](TestApp& self) {
        if (previous)
            previous(self);
        // Checked once per update, so the loop stops at the first update at or after endMs. A test
        // that counts whole seconds up to t0 + 3000 therefore runs a little longer, to t0 + 3100.
        if (KMiscTools::getMilliseconds() >= endMs)
            self.Shutdown();
    };
    a.Run();
}

// A display that honours vertical sync: every present waits for the next
// refresh of a 60 Hz screen.
void PaceAt60Hz(TestApp& a) {
    // The virtual clock counts in microseconds: 16667 is one refresh, and 60 of them make 1.00002
    // seconds.
    a.onPresent = [](TestApp&) { plat::advanceVirtualClock(16667); };
}

// Gives the longest unbroken run of `kind` at or after `from`; another letter sets the running
// count back to 0. "UUDUUUD" gives 3 for 'U', and an empty trace gives 0.
size_t LongestRun(const std::string& trace, char kind, size_t from = 0) {
    size_t best = 0, run = 0;
    for (size_t i = from; i < trace.size(); ++i) {
        run = trace[i] == kind ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

TEST_F(AppTest, AtSixtyHertzEachSecondHasAHundredUpdatesAndSixtyDraws) {
    auto& a = Start();
    a.FinishLoadingFirst();
    PaceAt60Hz(a);
    const uint32_t t0 = KMiscTools::getMilliseconds();
    RunUntil(a, t0 + 3100);
    // Counting starts one second in, so the loop's first frames do not disturb the rates.
    for (uint32_t second = 1; second <= 2; ++second) {
        const uint32_t from = t0 + second * 1000, to = from + 1000;
        EXPECT_NEAR(a.CountBetween('U', from, to), 100, 2) << "second " << second;
        EXPECT_NEAR(a.CountBetween('D', from, to), 60, 1) << "second " << second;
    }
    ASSERT_FALSE(a.fractions.empty());
    // 100 updates shared among 60 draws is about 1.667 updates per draw, the same number as 1000 /
    // 600.
    EXPECT_FLOAT_EQ(a.fractions.back(), 1000.0f / 600.0f);
    EXPECT_TRUE(a.IsVSyncTiming());
    EXPECT_NEAR(a.GetFPS(), 60, 1);
}

// No onPresent hook is set here, so presents take no virtual time and cannot pace the loop,
// although the settings still ask for vertical sync.
TEST_F(AppTest, VerticalSyncThatDoesNotPaceFallsBackToTheClockForGood) {
    auto& a = Start();
    a.FinishLoadingFirst();
    // Presents return at once: time only moves when the loop sleeps.
    const uint32_t t0 = KMiscTools::getMilliseconds();
    RunUntil(a, t0 + 2000);
    EXPECT_FALSE(a.IsVSyncTiming());
    EXPECT_NE(apptest::LogText().find("vertical sync does not pace the frames"), std::string::npos);
    // Paced by the clock with a refresh-sized step: still about 100 updates
    // and 60 draws a second.
    EXPECT_NEAR(a.CountBetween('U', t0 + 1000, t0 + 2000), 100, 3);
    // Only the second half of the run is counted, after the loop has had a second to notice and
    // switch over.
    EXPECT_NEAR(a.CountBetween('D', t0 + 1000, t0 + 2000), 60, 2);
    // The shutdown wrote the fallback into the user settings.
    EXPECT_NE(testsupport::readFile(apptest::UserFile("settings_reg.xml"))
                  .find("<Boolean id=\"WaitForVSync\">false</Boolean>"),
              std::string::npos);
}

TEST_F(AppTest, ClockDrivenLoopUpdatesEveryTenMillisecondsAndClampsTheLag) {
    // Has to come before Start, which reads the file; with the setting off the loop is paced by
    // the clock from its first frame.
    WriteUserSettings("<Properties><Boolean id=\"WaitForVSync\">false</Boolean></Properties>");
    auto& a = Start();
    a.FinishLoadingFirst();
    size_t stallAt = 0;
    const uint32_t t0 = KMiscTools::getMilliseconds();
    // Stalls once, from inside an update. stallAt doubles as the "already done" flag and as the
    // place in the trace from which the catching up is measured.
    a.onUpdate = [&](TestApp& self) {
        if (!stallAt && KMiscTools::getMilliseconds() >= t0 + 1500) {
            stallAt = self.trace.size();
            plat::advanceVirtualClock(1000000); // a one-second stall
        }
    };
    RunUntil(a, t0 + 3500);
    EXPECT_NEAR(a.CountBetween('U', t0 + 200, t0 + 1200), 100, 2);
    ASSERT_GT(stallAt, 0u);

    // Once loading has completed, no more than 10 updates run in a row; the
    // stall is caught up as 200 ms (20 updates), not 1000.
    EXPECT_LE(LongestRun(a.trace, 'U'), 10u) << a.trace;
    // The lower bound shows that the limit was really reached; without it a loop that never had to
    // catch up would pass too.
    EXPECT_GE(LongestRun(a.trace, 'U'), 9u) << a.trace;
    const std::string after = a.trace.substr(stallAt);
    // Finds the position just after the third draw that follows the stall. At most 10 updates run
    // between draws, so 20 owed updates need two batches, and the third draw lies beyond both.
    const size_t thirdDraw = [&] {
        size_t at = 0;
        for (int n = 0; n < 3; ++n)
            at = after.find('D', at) + 1;
        return at;
    }();
    const auto caughtUp = std::count(after.begin(), after.begin() + long(thirdDraw), 'U');
    // 20 updates are owed for the 200 ms; the range leaves room for one fewer and for ordinary
    // updates that fall before the third draw.
    EXPECT_GE(caughtUp, 19);
    EXPECT_LE(caughtUp, 22);
    // The sum is 2700: a run of 3500 ms, less the stall of 1000, plus the 250 it may count for,
    // less 50 of slack.
    EXPECT_GE(a.GetClock(), 3500 - 1000 + 250 - 50); // the stall counted as at most 250 ms
}

// A screen whose picture changes at every update while `moving` is set, as
// people walking past do.
class MovingScreen : public Quill::Widget {
public:
    void Update() override {
        Widget::Update();
        // The dirty mark has to be renewed at each update, since it stands for one change of the
        // picture and not for a lasting state.
        if (moving)
            MarkDirty();
    }
    // Paints nothing: the test depends on the dirty mark alone, not on different pixels.
    void Draw(Quill::Graphics*) override {}
    bool moving = false;
};

TEST_F(AppTest, AScreenAtRestIsPresentedAgainOnlyWhenItChangesOrThePlayerActs) {
    WriteUserSettings("<Properties><Boolean id=\"WaitForVSync\">false</Boolean></Properties>");
    auto& a = Start();
    a.FinishLoadingFirst();
    auto* screen = new MovingScreen();
    a.GetWidgetManager()->AddWidget(screen);
    std::vector<uint32_t> presents;
    // Only notes the time of each present and does not move the clock, so the loop stays
    // clock-driven.
    a.onPresent = [&](TestApp&) { presents.push_back(KMiscTools::getMilliseconds()); };
    const uint32_t t0 = KMiscTools::getMilliseconds();
    // Still for a second, moving for a second, still again with the player
    // moving the pointer (drawn into the frame) for a second, then still.
    a.onUpdate = [&](TestApp&) {
        const uint32_t since = KMiscTools::getMilliseconds() - t0;
        screen->moving = since >= 1000 && since < 2000;
        if (since >= 3000 && since < 4000) {
            plat::desktop::InputEvent move;
            move.kind = plat::desktop::InputEvent::MouseMove;
            // The event names its window, so it must carry the handle of the one the application
            // opened.
            move.window = a.GetWindow()->getWindowHandle();
            // The position follows the time, so updates 10 ms apart put the pointer 10 pixels
            // further on, and it wraps at 800 to stay inside the game's width.
            move.x = int(since % 800);
            move.y = 300;
            plat::desktop::injectInput(move);
        }
    };
    RunUntil(a, t0 + 5000);
    // Counts presents in the half-open span from t0 + from up to, but not including, t0 + to.
    auto presentsIn = [&](uint32_t from, uint32_t to) {
        return std::count_if(presents.begin(), presents.end(),
                             [&](uint32_t t) { return t >= t0 + from && t < t0 + to; });
    };
    // Each span begins 200 ms into a phase at rest, so presents left over from the phase before
    // are not counted. In 800 ms there are 80 updates, and four presents a second come to about 3.
    for (uint32_t from : {200u, 2200u, 4200u}) {
        // Every update is still drawn; the unchanged picture is shown again
        // four times a second, for a desktop that lost it.
        EXPECT_NEAR(a.CountBetween('D', t0 + from, t0 + from + 800), 80, 3) << from;
        EXPECT_NEAR(presentsIn(from, from + 800), 3, 1) << from;
    }
    // While something changes, each update is presented as well: 800 ms at 10 ms apiece is 80. The
    // second span gets there through pointer moves alone, with the widget at rest.
    EXPECT_NEAR(presentsIn(1100, 1900), 80, 3);
    EXPECT_NEAR(presentsIn(3100, 3900), 80, 3);
    screen->moving = false;
    // The test made the widget and deletes it itself. It has to leave the manager first, because
    // the manager lives on after this function and would keep a pointer to freed memory.
    a.GetWidgetManager()->RemoveWidget(screen);
    delete screen;
}

TEST_F(AppTest, BeforeLoadingCompletesUpdatesInARowAreNotLimited) {
    WriteUserSettings("<Properties><Boolean id=\"WaitForVSync\">false</Boolean></Properties>");
    auto& a = Start();
    // Written by the update hook and read by the loading procedure on its own thread, so it has to
    // be atomic.
    std::atomic<bool> release{false};
    a.loadingProc = [&](TestApp&) {
        while (!release.load())
            std::this_thread::yield();
    };
    bool stalled = false;
    const uint32_t t0 = KMiscTools::getMilliseconds();
    a.onUpdate = [&](TestApp&) {
        const uint32_t now = KMiscTools::getMilliseconds();
        if (!stalled && now >= t0 + 1000) {
            stalled = true;
            plat::advanceVirtualClock(1000000);
        }
        // The loader is let go 1.5 seconds before the loop ends, which leaves time for the
        // hand-off checked below.
        if (now >= t0 + 2500)
            release = true;
    };
    RunUntil(a, t0 + 4000);
    // The one-second stall is still cut to 200 ms, or 20 updates, but here they come in a single
    // run, well beyond the 10 allowed after loading; 19 leaves one of slack.
    EXPECT_GE(LongestRun(a.trace, 'U'), 19u) << a.trace;
    EXPECT_EQ(a.handOffs, 1);
}

TEST_F(AppTest, DeferredDeletionWaitsForTheEndOfThePassAndDeletesOnce) {
    // Adds one to the test's counter when destroyed, so a widget deleted twice or not at all shows
    // up as a number other than 1.
    struct Counted : Quill::Widget {
        explicit Counted(int* deaths) : deaths(deaths) {}
        ~Counted() override { ++*deaths; }
        int* deaths;
    };
    auto& a = Start();
    a.FinishLoadingFirst();
    int deaths = 0;
    int step = 0;
    a.onUpdate = [&](TestApp& self) {
        if (step == 0) {
            auto* widget = new Counted(&deaths);
            self.SafeDeleteWidget(widget);
            // Queued twice on purpose: the list must not delete the same pointer a second time.
            self.SafeDeleteWidget(widget);
            self.ProcessSafeDeleteList(); // inside a pass: nothing yet
            EXPECT_EQ(deaths, 0);
        } else if (step == 1) {
            // By the second update the first pass has ended and the list has been worked off.
            EXPECT_EQ(deaths, 1);
            self.Shutdown();
        }
        ++step;
    };
    a.Run();
    // Checked again after the loop, since the shutdown must not delete the widget once more.
    EXPECT_EQ(deaths, 1);
}

TEST_F(AppTest, ApplicationClockStartsAtZeroAndNeverJumpsMoreThan250) {
    auto& a = Make();
    plat::advanceVirtualClock(5000);
    // The 5 ms before the first call do not count: that call sets the zero point.
    EXPECT_EQ(a.GetClock(), 0);
    plat::advanceVirtualClock(40000);
    EXPECT_EQ(a.GetClock(), 40);
    plat::advanceVirtualClock(3000000);
    // Three seconds passed but only 250 ms are added: 40 + 250 = 290. The rest is dropped, so the
    // next call, with no time gone by, still gives 290.
    EXPECT_EQ(a.GetClock(), 290);
    EXPECT_EQ(a.GetClock(), 290);
}

TEST_F(AppTest, ShutdownWaitsForTheLoaderThenTearsDownInOrder) {
    auto& a = Start();
    // Sleeps in real time, so the loader is normally still busy when the first update asks for the
    // shutdown.
    a.loadingProc = [](TestApp&) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    std::vector<std::string> steps;
    a.onUpdate = [](TestApp& self) { self.Shutdown(); };
    // Runs once the loader has returned but before any manager checked here is gone, so game code
    // may still use the resources.
    a.onPreTerminate = [&](TestApp& self) {
        EXPECT_TRUE(self.m_loadingProcReturned.load());
        EXPECT_TRUE(self.IsShuttingDown());
        EXPECT_FALSE(self.IsRunning());
        EXPECT_NE(self.GetResourceManager(), nullptr);
        steps.push_back("pre-terminate");
    };
    // Settings are written after the resource, font and music managers are gone. A hook here may
    // use the registry and the strings, but none of those three.
    a.onWriteSettings = [&](TestApp& self) {
        EXPECT_EQ(self.GetResourceManager(), nullptr);
        EXPECT_EQ(self.GetFontManager(), nullptr);
        EXPECT_EQ(self.GetMusicManager(), nullptr);
        EXPECT_NE(self.GetRegistry(), nullptr);
        EXPECT_NE(self.GetStrings(), nullptr);
        steps.push_back("write settings");
    };
    a.Run();
    EXPECT_EQ(steps, (std::vector<std::string>{"pre-terminate", "write settings"}));
    EXPECT_EQ(a.GetRegistry(), nullptr);
    EXPECT_EQ(a.GetStrings(), nullptr);
    // The sound manager, image manager, widget manager and window stay for
    // the destructor.
    EXPECT_NE(a.GetSoundManager(), nullptr);
    EXPECT_NE(a.GetWidgetManager(), nullptr);
    ASSERT_NE(a.GetWindow(), nullptr);
    EXPECT_TRUE(a.GetWindow()->isQuit());
    const std::string log = apptest::LogText();
    EXPECT_NE(log.find("Seconds       = "), std::string::npos);
    EXPECT_NE(testsupport::readFile(apptest::UserFile("settings_reg.xml")).find("ShippedOnly"), std::string::npos);
}

TEST_F(AppTest, CrashReportNamesTheExceptionAndEachFrame) {
    Start();
    // Addresses and module names are matched by index, and the 2 passed below is their count. The
    // null module must be printed as "(null)".
    const uintptr_t frames[] = {0x401000, 0x402abc};
    const char* const modules[] = {"quillmarsh", nullptr};
    Quill::QuillAppBase::WriteCrashReport(false, 0xC0000005u, "EXCEPTION_ACCESS_VIOLATION", true, 0x10, nullptr, 0, 2,
                                          frames, modules);
    const std::string log = apptest::LogText();
    EXPECT_NE(log.find("Quill: EXCEPTION CAUGHT: \n\tIsAssert = false\n\tException Code: C0000005\n\t"
                       "EXCEPTION_ACCESS_VIOLATION\n\tOccurred in (null)\n\tOn Line: 0\n\t"),
              std::string::npos)
        << log;
    const size_t dump = log.find("Begin Stack Dump:");
    ASSERT_NE(dump, std::string::npos);
    // Addresses are padded to eight hex digits, so 0x401000 reads 00401000. Each search starts
    // where the one before matched, which also checks the order.
    const size_t first = log.find("\n\tquillmarsh @ 00401000", dump);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(log.find("\n\t(null) @ 00402abc", first), std::string::npos);
}

} // namespace

namespace {

TEST_F(AppTest, ClosingTheWindowEndsTheLoopAndRunsTheShutdown) {
    auto& a = Start();
    a.FinishLoadingFirst();
    const KWindowHandle window = a.GetWindow()->getWindowHandle();
    int updates = 0;
    a.onUpdate = [&](TestApp& self) {
        // The request is sent once, at the fifth update, and reaches the loop as input from the
        // desktop would.
        if (++updates == 5) {
            plat::desktop::InputEvent close;
            close.kind = plat::desktop::InputEvent::CloseRequest;
            close.window = window;
            plat::desktop::injectInput(close);
        }
        // A way out: a loop that ignored the request would otherwise run for ever and hang the
        // whole test program.
        if (updates > 1000) {
            ADD_FAILURE() << "the loop did not end when the window closed";
            self.Shutdown();
        }
    };
    a.Run();
    // A few updates may still follow the fifth, as a pass already begun is finished first.
    EXPECT_LT(updates, 20);
    EXPECT_TRUE(a.GetWindow()->isQuit());
    EXPECT_FALSE(a.IsShutdown()); // ended by the window, not by the game
    EXPECT_NE(apptest::LogText().find("Seconds       = "), std::string::npos);
    EXPECT_NE(testsupport::readFile(apptest::UserFile("settings_reg.xml")).find("MusicVolume"), std::string::npos);
}

} // namespace
