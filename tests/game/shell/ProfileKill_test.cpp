#include "game/shell/Profile.h"

#include "game/shell/ProfileTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>

using GamePlay::Profile;

namespace {

// The forked child: saves the player's "Counter" and the users list over and
// over, reporting each counter on the pipe before the saves that store it.
[[noreturn]] void SaveForever(Profile& store, int report) {
    for (int32_t i = store.GetInt(L"Counter", 0) + 1;; ++i) {
        if (write(report, &i, sizeof i) != sizeof i)
            _exit(3);
        store.SetInt(L"Counter", i);
        store.SaveUser();
        store.SetLastUser(L"Player " + std::to_wstring(i));
        store.LoadUser(L"Player");
    }
}

// Reads reports until `wanted` of them came or the pipe is closed (wanted
// < 0); keeps the last. Returns how many it read.
int ReadReports(int fd, int wanted, int32_t& last) {
    int got = 0;
    int32_t value = 0;
    while ((wanted < 0 || got < wanted) && read(fd, &value, sizeof value) == sizeof value) {
        last = value;
        ++got;
    }
    return got;
}

// A thousand kills in four runs of 250 with seeds of their own, so that
// they share the cores: each kill costs a fork, which is slow for a process
// under the address sanitizer.
class ProfileKillTest : public ProfileFolderTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(ProfileKillTest, EverySaveSurvivesBeingKilledAtAnyPoint) {
    {
        Profile setup(Folder());
        ASSERT_TRUE(setup.SelectUser(L"Player"));
    }
    std::mt19937 random(4357 + GetParam());
    auto store = std::make_unique<Profile>(Folder());
    ASSERT_TRUE(store->LoadUser(L"Player"));
    for (int round = 0; round < 250; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(*store, fds[1]);
        }
        close(fds[1]);
        int32_t last = 0;
        ASSERT_EQ(ReadReports(fds[0], 1, last), 1) << "round " << round;
        // The child is a real process: the kill lands wherever its saves
        // have got to after this wait, anywhere within about one pass.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 12000));
        kill(child, SIGKILL);
        ReadReports(fds[0], -1, last); // reports sent before the kill
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saver stopped on its own";

        // A fresh store over what the kill left, as the next start of the
        // game builds it, finds every file whole.
        store = std::make_unique<Profile>(Folder());
        ASSERT_FALSE(store->mUsersCorrupted) << "round " << round;
        ASSERT_TRUE(store->LoadUser(L"Player")) << "round " << round;
        ASSERT_FALSE(store->mUserCorrupted) << "round " << round;
        ASSERT_FALSE(Exists("Users.xml.bak") || Exists("1.xml.bak")) << "round " << round;
        const int32_t counter = store->GetInt(L"Counter", 0);
        ASSERT_TRUE(counter == last || counter == last - 1)
            << "round " << round << ": counter " << counter << ", last reported " << last;
    }
}

INSTANTIATE_TEST_SUITE_P(FourRuns, ProfileKillTest, testing::Values(0u, 1u, 2u, 3u));

} // namespace
