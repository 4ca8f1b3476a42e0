/*
 * Checks the reading of tune text into a score, the turning of degrees and chord names into note
 * numbers, and the messages for faulty text. Each test parses a short tune held in memory and then
 * asks the score, or the error string, for the result.
 */
#include "music/Score.h"

#include <gtest/gtest.h>

namespace {

// The form plays A, B, A: 2 + 1 + 2 = 5 bars, or 20 beats of half a second each, which gives the
// 10 seconds expected below.
const char* const kTune = R"(tempo 120
meter 4
key G major
lead 12 100 64 40
section A
bar I      | 1:1 3:1 5:1 1':1
bar IV,V   | 6:2 r:1 #4:1
section B
bar vi     | 3,:4
form A B A
)";

} // namespace

TEST(MusicScore, ReadsTheTuneAndItsComposedLength) {
    music::Score score;
    std::string error;
    ASSERT_TRUE(music::parseScore(kTune, score, error)) << error;
    EXPECT_EQ(score.totalBars(), 5);
    EXPECT_DOUBLE_EQ(score.seconds(), 10.0) << "5 bars of 4 beats at 120 bpm";
    // Degrees in G major: 1 is G4, 3 is B4, #4 is C#5, 3, is B3, 1' is G5.
    EXPECT_EQ(music::degreeNote(score, 1, 0, 0), 67);
    EXPECT_EQ(music::degreeNote(score, 3, 0, 0), 71);
    // The arguments after the degree are the accidental and the octave shift: the fourth degree is
    // 72, raised by 1 to 73.
    EXPECT_EQ(music::degreeNote(score, 4, 1, 0), 73);
    EXPECT_EQ(music::degreeNote(score, 3, 0, -1), 59);
    EXPECT_EQ(music::degreeNote(score, 1, 0, 1), 79);
    // The dominant seventh on D: D, F sharp, A and C.
    EXPECT_EQ(music::chordNotes(score, "V7"), (std::vector<int>{74, 78, 81, 84}));
    EXPECT_EQ(score.section("A")->bars[1].chords, (std::vector<std::string>{"IV", "V"}));
}

TEST(MusicScore, MinorKeysRaiseTheDominantsThird) {
    music::Score score;
    std::string error;
    ASSERT_TRUE(music::parseScore("key A minor\nsection A\nbar i | 1:4\nform A\n", score, error)) << error;
    EXPECT_EQ(music::chordNotes(score, "i"), (std::vector<int>{69, 72, 76}));
    // The third is G sharp, 80; the key's own G would be 79.
    EXPECT_EQ(music::chordNotes(score, "V"), (std::vector<int>{76, 80, 83}));
}

TEST(MusicScore, MistakesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Without a meter line a bar has four beats, so 1:3 falls short. A missing form belongs to no
    // single line, so its message carries no number.
    const Case cases[] = {
        {"section A\nbar I | 1:3\nform A\n", "line 2: the melody fills"},
        {"section A\nbar I | 1:4\nform A C\n", "line 3: no section C"},
        {"section A\nbar X | 1:4\nform A\n", "line 2: unknown chord X"},
        {"section A\nbar I | 9:4\nform A\n", "line 2: bad melody token 9:4"},
        {"bar I | 1:4\n", "line 1: a bar outside a section"},
        {"key H major\n", "line 1: unknown key"},
        {"tempo 0\n", "line 1: tempo out of range"},
        {"section A\nbar I | 1:4\n", "no form"},
    };
    for (const Case& c : cases) {
        music::Score score;
        std::string error;
        EXPECT_FALSE(music::parseScore(c.text, score, error)) << c.text;
        // Only a part of the message has to match, so its wording may go on after it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}
