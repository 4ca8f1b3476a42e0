/*
 * Checks which addresses may be handed to the desktop's opener and how they get there. The address
 * filter is tested by itself and through openLink, and the launch is observed by swapping in a
 * script that records its arguments. The chosen opener is shared by the process, so tests that set
 * it reset it with an empty name afterwards.
 */
#include "platform/system/LinkOpener.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

TEST(LinkOpener, OpensOnlyPlainHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in any letter case, but something must follow it, and blanks or line
    // breaks anywhere rule the address out.
    const Case cases[] = {
        {"https://www.velmoracraft.com/s3/", true},
        {"HTTP://example.org/a?b=c&d=e", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"ftp://example.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::isOpenableLink(c.url), c.ok) << c.url;
    EXPECT_EQ(plat::openLink("file:///etc/passwd"), plat::LinkStatus::Refused);
}

TEST(LinkOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    testsupport::TempFolder folder;
    const std::string recorder = folder.file("opener");
    const std::string record = folder.file("args");
    // The recorder writes each argument it got on a line of its own.
    testsupport::writeFile(recorder,
                           "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    plat::setLinkOpenerProgram(recorder);
    // Full of characters a shell would act on; ${IFS} stands in for a blank, which the filter
    // would refuse.
    const std::string url = "https://example.org/s3/?q=$(touch${IFS}pwned);x=`id`|y";
    EXPECT_EQ(plat::openLink(url), plat::LinkStatus::Opened);
    // The script runs as its own process and may write after openLink returns, so this polls for
    // up to 500 x 10 ms, five seconds.
    for (int i = 0; i < 500 && testsupport::readFile(record).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    plat::setLinkOpenerProgram("");
    EXPECT_EQ(testsupport::readFile(record), url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("pwned")));
}

TEST(LinkOpener, AMissingOpenerIsReportedAsNotFound) {
    plat::setLinkOpenerProgram("/nonexistent/quill-opener");
    EXPECT_EQ(plat::openLink("https://example.org/"), plat::LinkStatus::NotFound);
    plat::setLinkOpenerProgram("");
}

} // namespace
