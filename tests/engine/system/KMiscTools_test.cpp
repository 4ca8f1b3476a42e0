/*
 * Checks the engine's system helpers: keys, paths, time, mouse, cursor, single instance and folder
 * listing. Several tests drive the platform layer directly, by setting a key, the cursor or the
 * virtual clock, and then read the result through the engine's calls. That platform state is
 * shared by the whole process, so key, clock and cursor tests put it back before they end. The
 * single-instance test uses a helper program as the second copy.
 */
#include "engine/system/KMiscTools.h"
#include "platform/desktop/Input.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(KMiscTools, VirtualKeysMapToEngineKeysWithTheHigherKeyWinning) {
    // 100 is the answer for a code without an engine key, and also for codes outside the table
    // such as 300 and -1.
    const struct {
        int virtualKey;
        int key;
    } cases[] = {{16, 6}, {17, 9}, {37, 0}, {65, 25}, {90, 50}, {112, 10}, {34, 99}, {255, 100}, {300, 100}, {-1, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(KMiscTools::virtualKeyToKey(c.virtualKey), c.key) << c.virtualKey;
}

TEST(KMiscTools, KeyStateFollowsTheKeyTable) {
    plat::desktop::setVirtualKeyDown(65, true); // A
    EXPECT_TRUE(KMiscTools::isKeyDown(25));
    EXPECT_FALSE(KMiscTools::isKeyDown(26));
    EXPECT_FALSE(KMiscTools::isKeyDown(100)); // none has no key
    EXPECT_FALSE(KMiscTools::isKeyDown(101));
    plat::desktop::setVirtualKeyDown(65, false);
    EXPECT_FALSE(KMiscTools::isKeyDown(25));
}

TEST(KMiscTools, MakeFilePathJoinsTheProgramFolder) {
    const std::string folder = KMiscTools::getProgramFolder();
    EXPECT_EQ(std::string(KMiscTools::makeFilePath("/data/x.png")), folder + "/data/x.png");
    // Backslashes become slashes and the joint gets exactly one slash, whether or not the path
    // starts with one. A path with a drive letter is left as it is.
    EXPECT_EQ(std::string(KMiscTools::makeFilePath("data\\x.png")), folder + "/data/x.png");
    EXPECT_EQ(std::string(KMiscTools::makeFilePath("")), folder + "/");
    EXPECT_EQ(std::string(KMiscTools::makeFilePath("D:/x/y")), "D:/x/y");
}

TEST(KMiscTools, SystemDescriptionAndUserNameAreRead) {
    EXPECT_EQ(std::string(KMiscTools::getOSVersionString()).rfind("Linux ", 0), 0u);
    EXPECT_NE(std::string(KMiscTools::getUserName()), "");
}

TEST(KMiscTools, FactoriesMakeNothingBeforeARendererIsChosen) {
    EXPECT_EQ(KMiscTools::createKGraphic(), nullptr);
    EXPECT_EQ(KMiscTools::createKBatch(), nullptr);
    EXPECT_EQ(KMiscTools::createKWindow(7, 0), nullptr);
    // Also shows that the code 7 passed to createKWindow just above left no trace.
    EXPECT_EQ(KMiscTools::getRendererCode(), -1); // an unknown code is not recorded
}

TEST(KMiscTools, PauseAdvancesTheVirtualClockInsteadOfSpinning) {
    plat::useVirtualClock(true);
    const uint32_t t0 = KMiscTools::getMilliseconds();
    KMiscTools::pause(250, true);
    EXPECT_EQ(KMiscTools::getMilliseconds() - t0, 250u);
    // Zero and negative times must leave the clock where it is.
    KMiscTools::pause(0, false);
    KMiscTools::pause(-5, false);
    EXPECT_EQ(KMiscTools::getMilliseconds() - t0, 250u);
    plat::useVirtualClock(false);
}

// The engine's start was read from the real clock when the process began;
// the virtual clock's times must not depend on it.
TEST(KMiscTools, UnderTheVirtualClockTheMillisecondsAreTheVirtualClocks) {
    plat::useVirtualClock(true);
    const uint64_t before = plat::counterNow();
    // 7,000,000,000 clock units read as 7000 milliseconds, so a millisecond is 1,000,000 units
    // here.
    plat::setVirtualClock(7'000'000'000ull);
    EXPECT_EQ(KMiscTools::getMilliseconds(), 7000u);
    plat::advanceVirtualClock(1500);
    // The step of 1500 adds one whole millisecond; the rest is cut off, not rounded up.
    EXPECT_EQ(KMiscTools::getMilliseconds(), 7001u);
    plat::setVirtualClock(before);
    plat::useVirtualClock(false);
}

TEST(KMiscTools, RealPauseWaitsAtLeastTheTime) {
    const uint32_t t0 = KMiscTools::getMilliseconds();
    KMiscTools::pause(20, false);
    // Only a lower limit is checked, because a real wait may run over.
    EXPECT_GE(KMiscTools::getMilliseconds() - t0, 20u);
}

TEST(KMiscTools, MouseMappingUsesOffsetAndScaleOnlyOnceAWindowIsAttached) {
    plat::desktop::setCursorClientPosition(110, 60);
    EXPECT_EQ(KMiscTools::getMouseX(), 0); // no window yet
    int window = 0;
    // The address of an int stands in for a window, so this works only while the calls below do
    // not look inside it.
    KMiscTools::attachWindow(reinterpret_cast<KWindow*>(&window));
    EXPECT_TRUE(KMiscTools::setMouseTransform(10, 0, 0.5f));
    // Returns false because the same values change nothing.
    EXPECT_FALSE(KMiscTools::setMouseTransform(10, 0, 0.5f));
    EXPECT_EQ(KMiscTools::getMouseX(), 50);   // (110 + 0.5 - 10) * 0.5
    EXPECT_EQ(KMiscTools::getPointerX(), 50); // (110 - 10) * 0.5
    EXPECT_EQ(KMiscTools::getMouseY(), 30);
    // Runs the mapping backwards: 50 / 0.5 + 10 = 110 and 30 / 0.5 + 0 = 60.
    KMiscTools::setMousePosition(50, 30);
    int x = 0, y = 0;
    ASSERT_TRUE(plat::desktop::cursorClientPosition(x, y));
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 60);
}

TEST(KMiscTools, HidingAndShowingTheCursorBalancesTheDisplayCount) {
    KMiscTools::hideMouseCursor();
    EXPECT_EQ(plat::desktop::showCursor(true), 0); // hidden at -1, so one show makes it 0
    // Undoes the probe above, since reading the count also changes it.
    plat::desktop::showCursor(false);
    KMiscTools::showMouseCursor();
    EXPECT_EQ(plat::desktop::showCursor(false), -1); // shown at 0
    plat::desktop::showCursor(true);
}

TEST(KMiscTools, SingleInstanceSetsTheClassNameAndFindsARunningCopy) {
    // The process id keeps test runs at the same time from claiming each other's name.
    const std::string name = "QuillTest" + std::to_string(::getpid());
    // The first call finds no other copy and claims the name for this process, which the helper
    // runs below depend on.
    EXPECT_FALSE(KMiscTools::isAlreadyRunning(name.c_str()));
    EXPECT_EQ(KMiscTools::getWindowClassName(), L"__zud_wclass_" + std::wstring(name.begin(), name.end()) + L"__");
    EXPECT_TRUE(KMiscTools::isWindowClassNameSet());
    EXPECT_FALSE(plat::SingleInstance::takeRaiseRequest());
    // The helper exits with 1 when it finds the name taken, and doing so leaves a raise request
    // for this process to pick up.
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name}).exitCode, 1);
    EXPECT_TRUE(plat::SingleInstance::takeRaiseRequest());
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name + "Other"}).exitCode, 0);
    plat::SingleInstance::release();
    // Once the name is released, the same helper run finds it free.
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name}).exitCode, 0);
}

TEST(KMiscTools, EnumerateFolderListsEveryEntryUntilTheCallbackStops) {
    testsupport::TempFolder dir;
    testsupport::writeFile(dir.file("a.txt"), "a");
    ASSERT_TRUE(KMiscTools::createDirectory(dir.file("sub").c_str()));
    EXPECT_FALSE(KMiscTools::createDirectory(dir.file("sub").c_str())); // exists already

    std::vector<std::pair<std::string, bool>> seen;
    KMiscTools::enumerateFolder(
        dir.path().c_str(),
        [](const char* name, bool isFolder, void* user) {
            static_cast<decltype(seen)*>(user)->emplace_back(name, isFolder);
            return true;
        },
        &seen);
    // Sorted because a folder has no fixed order of entries.
    std::sort(seen.begin(), seen.end());
    const decltype(seen) expected{{".", true}, {"..", true}, {"a.txt", false}, {"sub", true}};
    EXPECT_EQ(seen, expected);

    int calls = 0;
    KMiscTools::enumerateFolder(
        dir.path().c_str(),
        [](const char*, bool, void* user) {
            ++*static_cast<int*>(user);
            // Returning false ends the listing, so one call is made although the folder has four
            // entries.
            return false;
        },
        &calls);
    EXPECT_EQ(calls, 1);
    KMiscTools::enumerateFolder(nullptr, nullptr, nullptr); // does nothing
}
