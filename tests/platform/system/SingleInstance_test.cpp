#include "platform/system/SingleInstance.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using testsupport::RunningHelper;

namespace {

// A runtime folder of the test's own for as long as it lives; the one the
// process had comes back after.
class RuntimeFolder {
public:
    RuntimeFolder() {
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        mHadOne = saved != nullptr;
        mSaved = saved ? saved : "";
        setenv("XDG_RUNTIME_DIR", mFolder.path().c_str(), 1);
    }
    ~RuntimeFolder() {
        if (mHadOne)
            setenv("XDG_RUNTIME_DIR", mSaved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    std::string file(const std::string& name) const { return mFolder.file(name); }

private:
    testsupport::TempFolder mFolder;
    bool mHadOne = false;
    std::string mSaved;
};

} // namespace

TEST(SingleInstance, OfCopiesStartedTogetherExactlyOneKeepsRunningAndTheOthersRaiseIt) {
    const RuntimeFolder runtime;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "QuillRace" + std::to_string(getpid()) + "_" + std::to_string(round % 5);
        std::vector<std::unique_ptr<RunningHelper>> copies;
        for (int i = 0; i < 4; ++i) {
            copies.push_back(std::make_unique<RunningHelper>("instance_probe", std::vector<std::string>{name, "hold"}));
            ASSERT_TRUE(copies.back()->started());
        }
        // Every copy is waiting; one byte each lets them claim at once.
        for (auto& copy : copies)
            ASSERT_TRUE(copy->write("g"));
        int first = -1, others = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string verdict = copies[size_t(i)]->readLine();
            if (verdict == "first") {
                EXPECT_EQ(first, -1) << "two copies run";
                first = i;
            } else {
                EXPECT_EQ(verdict, "running");
                ++others;
            }
        }
        ASSERT_NE(first, -1);
        EXPECT_EQ(others, 3);
        // The others asked before answering: the running copy may end now,
        // and its claim ends with it, so the next round of the same name
        // starts afresh.
        for (auto& copy : copies)
            copy->closeInput();
        for (int i = 0; i < 4; ++i) {
            const int exitCode = copies[size_t(i)]->wait().exitCode;
            EXPECT_EQ(exitCode, i == first ? 0 : 1) << "copy " << i << (i == first ? " was not raised" : "");
        }
    }
}

// A link planted where the lock file belongs is not followed: it gives way
// to a lock file of the program's own, with a word on standard error, and
// the check still lets only one copy run. The link's target is left as it
// was.
TEST(SingleInstance, ALinkAtTheLockFileIsReplacedAndStillOnlyOneCopyRuns) {
    const RuntimeFolder runtime;
    const std::string name = "QuillLinkedLock" + std::to_string(getpid());
    const std::string lock = plat::SingleInstance::runtimeFolder() + "/" + name + ".lock";
    const std::string target = runtime.file("elsewhere");
    testsupport::writeFile(target, "not a lock");
    auto plantLink = [&] {
        std::remove(lock.c_str());
        ASSERT_EQ(symlink(target.c_str(), lock.c_str()), 0);
    };

    plantLink();
    std::string errors;
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name}, &errors).exitCode, 0);
    EXPECT_NE(errors.find("is a symbolic link: it is not followed"), std::string::npos) << errors;
    struct stat st {};
    ASSERT_EQ(lstat(lock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    plantLink();
    RunningHelper first("instance_probe", {name, "hold"});
    ASSERT_TRUE(first.write("g"));
    EXPECT_EQ(first.readLine(), "first");
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name}).exitCode, 1) << "a second copy ran";
    first.closeInput();
    EXPECT_EQ(first.wait().exitCode, 0) << "the running copy was not asked to come forward";
    EXPECT_EQ(testsupport::readFile(target), "not a lock");
}

// A folder where the lock file belongs, or no private runtime folder at all,
// left every copy unchecked: two ran side by side. The copies then look for
// one another by a name no file can block, and still only one runs.
TEST(SingleInstance, WithoutALockFileStillOnlyOneCopyRuns) {
    const RuntimeFolder runtime;
    const std::string name = "QuillBlockedLock" + std::to_string(getpid());
    const std::string lock = plat::SingleInstance::runtimeFolder() + "/" + name + ".lock";
    ASSERT_EQ(mkdir(lock.c_str(), 0700), 0);

    RunningHelper first("instance_probe", {name, "hold"});
    ASSERT_TRUE(first.write("g"));
    EXPECT_EQ(first.readLine(), "first");
    std::string errors;
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name}, &errors).exitCode, 1) << "a second copy ran";
    EXPECT_NE(errors.find(".lock\" cannot be opened"), std::string::npos) << errors;
    first.closeInput();
    EXPECT_EQ(first.wait().exitCode, 0) << "the running copy was not asked to come forward";
    // With the first copy gone, the next one runs.
    EXPECT_EQ(testsupport::runHelper("instance_probe", {name}).exitCode, 0);
}
