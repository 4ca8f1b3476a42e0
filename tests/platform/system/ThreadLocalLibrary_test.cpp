#include "support/ChildProcess.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::RunningHelper;

// A program that loaded a library with thread-local data (the GL driver's
// shader compiler is one) ends cleanly under the leak check at exit, also
// when the library's block sits where the check once read a bogus range
// from in front of it, and the buffer only that block holds is no leak.
TEST(ThreadLocalLibrary, AProgramThatLoadedOneEndsCleanlyUnderTheLeakCheck) {
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "only the sanitizer build checks for leaks at exit";
#endif
    RunningHelper probe("thread_local_probe", {std::string(QUILL_TEST_BIN) + "/libthread_local_module.so"});
    ASSERT_TRUE(probe.started());
    EXPECT_EQ(probe.readLine(), "block at page offset 16");
    const auto result = probe.wait();
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 0);
}
