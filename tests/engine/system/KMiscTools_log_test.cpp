/*
 * Checks the engine's log through the file it writes: line layout, order, length limits, threads,
 * reopening and fork. Lines logged before a file is open wait in a buffer and follow the opening
 * line once one is opened. The tests close the log before reading it back, so the end line is part
 * of what they check. That line carries no time stamp, which is why it is compared whole while
 * other lines are compared from column 10.
 */
#include "engine/system/KMiscTools.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using testsupport::readFile;
using testsupport::splitLines;
using testsupport::TempFolder;

namespace {

// "hh:mm:ss: " before the text.
bool isStamped(const std::string& line) {
    // The length check has to come first, as the code below reads up to index 9. Only the shape is
    // tested, so "99:99:99: " passes as well.
    if (line.size() < 10)
        return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(line[size_t(i)])))
            return false;
    return line[2] == ':' && line[5] == ':' && line[8] == ':' && line[9] == ' ';
}

} // namespace

// Each test runs in its own process, so the log starts unopened with only
// the start-up lines of the tool object in its pre-open buffer.

TEST(KMiscToolsLog, FileHoldsOpeningLineThenEarlierLinesThenLaterOnesThenEnd) {
    TempFolder dir;
    KMiscTools::log("before open %d", 1);
    KMiscTools::openLogFile(dir.file("log.txt").c_str(), "Game", "1.0");
    KMiscTools::log("after open %s", "two");
    KMiscTools::closeLogAtExit();
    KMiscTools::closeLogAtExit(); // a second close finds the log closed

    const auto lines = splitLines(readFile(dir.file("log.txt")));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(isStamped(lines.front()));
    EXPECT_EQ(lines.front().substr(10), "Start log: Game 1.0");
    EXPECT_EQ(lines.back(), "End log");
    std::vector<std::string> texts;
    // Leaves out the first and last lines: with 5 lines, i runs from 1 to 3.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(isStamped(lines[i])) << lines[i];
        texts.push_back(lines[i].substr(10));
    }
    EXPECT_EQ(texts.front().rfind("System: running on ", 0), 0u);
    ASSERT_GE(texts.size(), 2u);
    // The tool object's start-up lines come first in the buffer, so positions are counted from the
    // end.
    EXPECT_EQ(texts[texts.size() - 2], "before open 1");
    EXPECT_EQ(texts.back(), "after open two");
}

TEST(KMiscToolsLog, PreOpenBufferKeepsExactlyItsFirst8192Bytes) {
    TempFolder dir;
    const std::string filler(90, 'x');
    for (int i = 0; i < 100; ++i) // 100 lines of 100 bytes: well past 8192
        KMiscTools::log("%s", filler.c_str());
    KMiscTools::openLogFile(dir.file("log.txt").c_str(), "a", "b");
    KMiscTools::log("after");
    KMiscTools::closeLogAtExit();

    const std::string text = readFile(dir.file("log.txt"));
    // The opening line is written straight to the file and takes no room in the buffer, so
    // counting begins after it.
    const size_t start = text.find('\n') + 1;
    const std::string ending = "after\nEnd log\n";
    // Guards the unsigned subtraction below, which would wrap round on a shorter file.
    ASSERT_GE(text.size(), start + ending.size() + 10);
    ASSERT_EQ(text.compare(text.size() - ending.size(), ending.size(), ending), 0);
    // The stored bytes run from the opening line to the stamp of "after",
    // which may follow a line cut in its middle.
    const size_t stored = text.size() - ending.size() - 10 - start;
    EXPECT_EQ(stored, 8192u);
    // A last byte other than a line end shows that the buffer was filled to the byte, not just to
    // the last line that fitted.
    EXPECT_NE(text[start + stored - 1], '\n');
}

TEST(KMiscToolsLog, LongTextIsCutAt2047CharactersAndStillEndsTheLine) {
    TempFolder dir;
    KMiscTools::openLogFile(dir.file("log.txt").c_str(), "a", "b");
    const std::string huge(5000, 'y');
    KMiscTools::log("%s", huge.c_str());
    KMiscTools::closeLogAtExit();
    const auto lines = splitLines(readFile(dir.file("log.txt")));
    ASSERT_GE(lines.size(), 3u);
    // The last line is "End log", so the long one is second from the end.
    const std::string& cut = lines[lines.size() - 2];
    EXPECT_TRUE(isStamped(cut));
    EXPECT_EQ(cut.size(), 10u + 2047u);
}

TEST(KMiscToolsLog, LinesFromSeveralThreadsNeverMix) {
    TempFolder dir;
    KMiscTools::openLogFile(dir.file("log.txt").c_str(), "a", "b");
    std::vector<std::thread> threads;
    for (char c = 'a'; c < 'e'; ++c)
        threads.emplace_back([c] {
            const std::string body(200, c);
            for (int i = 0; i < 200; ++i)
                KMiscTools::log("%s", body.c_str());
        });
    for (auto& t : threads)
        t.join();
    KMiscTools::closeLogAtExit();
    int ours = 0;
    for (const auto& line : splitLines(readFile(dir.file("log.txt")))) {
        // A whole line has 10 stamp characters and 200 letters. A line broken by another thread
        // either fails this length test, which lowers the count, or fails the comparison of its
        // letters below.
        if (line.size() != 210 || !isStamped(line))
            continue;
        const std::string body = line.substr(10);
        EXPECT_EQ(body, std::string(200, body[0]));
        ++ours;
    }
    // Four threads, a to d, write 200 lines each.
    EXPECT_EQ(ours, 800);
}

TEST(KMiscToolsLog, ReopeningClosesTheOldFileWithItsEndLine) {
    TempFolder dir;
    KMiscTools::openLogFile(dir.file("first.txt").c_str(), "a", "b");
    KMiscTools::log("in first");
    KMiscTools::openLogFile(dir.file("second.txt").c_str(), "c", "d");
    KMiscTools::closeLogAtExit();
    const auto first = splitLines(readFile(dir.file("first.txt")));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), "End log");
    const auto second = splitLines(readFile(dir.file("second.txt")));
    // Just the opening and end lines: neither the buffered start-up lines nor "in first" are
    // written a second time.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].substr(10), "Start log: c d");
}

TEST(KMiscToolsLog, UnopenableLogKeepsCollectingLines) {
    TempFolder dir;
    KMiscTools::openLogFile(dir.file("missing/folder/log.txt").c_str(), "a", "b");
    KMiscTools::log("kept for later");
    KMiscTools::openLogFile(dir.file("log.txt").c_str(), "a", "b");
    KMiscTools::closeLogAtExit();
    // The failed open must not empty the buffer, or the line would be missing from the file opened
    // later.
    EXPECT_NE(readFile(dir.file("log.txt")).find("kept for later\n"), std::string::npos);
}

TEST(KMiscToolsLog, AForkedChildExitingLeavesTheLogOpen) {
    TempFolder dir;
    KMiscTools::openLogFile(dir.file("log.txt").c_str(), "a", "b");
    const pid_t child = fork();
    if (child == 0)
        std::exit(0); // runs the exit handlers in the child only
    ASSERT_GT(child, 0);
    // Waits until the child's exit handlers have run, so an end line written by the child would
    // already be in the file.
    waitpid(child, nullptr, 0);
    KMiscTools::log("after the child");
    KMiscTools::closeLogAtExit();
    const auto lines = splitLines(readFile(dir.file("log.txt")));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].substr(10), "after the child");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "End log"), 1);
}
