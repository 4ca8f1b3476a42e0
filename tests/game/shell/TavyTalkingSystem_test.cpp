// The heroine's voice lines in the running game. The tests call Update
// themselves, as the level, the map and the comics do; without driver ticks
// no sound advances, so a started line keeps sounding.
#include "engine/sound/SoundFixtures.h"
#include "framework/sound/SoundManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/TInstances.h"
#include "game/shell/TavyTalkingSystem.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

using gametest::GameDriver;
using gametest::PlayedSound;
using Quill::TavyTalkingSystem;

namespace {

// Starts the game, calls the talking system directly and checks the outcome in three places: its
// current sample, the fixture's record of played sounds and the log. A Say call starts a sample
// through the sound manager and makes it the current one, while the speaking flag, the rest of the
// task lines and the voice volume move on in Update. The order of Say, Update and driver ticks
// therefore decides what each test sees. A failed assertion in SetUp keeps the test body from
// running with null pointers.
class TalkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        talk = game.App()->GetTalkingSystem();
        sounds = game.App()->GetSoundManager();
        ASSERT_EQ(game.Registry().talkingSystem, talk);
    }
    // Counts the voice lines among all recorded sounds; each comparison adds 1 or 0.
    size_t Lines() const {
        size_t lines = 0;
        for (const PlayedSound& s : game.Sounds())
            lines += s.kind == PlayedSound::Line;
        return lines;
    }
    // Writes a new line list and reads it at once, so the lines loaded at the start are replaced
    // and not added to.
    void Lines(const std::string& body) {
        game.WriteDataFile("data/properties/tavyTalking.xml", "<TavyTalking>" + body + "</TavyTalking>");
        talk->LoadLines();
    }

    GameDriver game;
    TavyTalkingSystem* talk = nullptr;
    Quill::SoundManager* sounds = nullptr;
};

TEST_F(TalkingTest, EveryShippedLineHasItsFile) {
    ASSERT_EQ(talk->GetLines().size(), size_t(TavyTalkingSystem::kLineCount));
    for (const auto& [id, path] : talk->GetLines()) {
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for the prefix.
        EXPECT_EQ(path.rfind(L"data/voices/tavy/talk_", 0), 0u) << id;
        // No Update runs between these calls, so the system never learns that it is speaking and
        // no line is held back by the one before.
        talk->Say(id);
        EXPECT_GE(talk->GetCurrentSample(), 0) << id;
    }
    EXPECT_EQ(Lines(), size_t(TavyTalkingSystem::kLineCount));
}

TEST_F(TalkingTest, LinesOfOneUpdateAllStartAndTheTaskLinesRestAfterwards) {
    // Whether she speaks is learnt in Update: both lines start, the second
    // is the current one.
    talk->Say(TavyTalkingSystem::TALK_SERVE_1);
    const int first = talk->GetCurrentSample();
    talk->Say(TavyTalkingSystem::TALK_SERVE_2);
    const int second = talk->GetCurrentSample();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(sounds->IsSamplePlaying(first));
    EXPECT_TRUE(sounds->IsSamplePlaying(second));
    EXPECT_EQ(game.Sounds().back().id, TavyTalkingSystem::TALK_SERVE_2);
    EXPECT_EQ(Lines(), 2u);

    // Speaking: a task line is not said, yet the task lines rest for 1000
    // updates because a line sounds.
    talk->Update();
    EXPECT_TRUE(talk->IsSpeaking());
    talk->SayTaskComplete();
    talk->SayServe();
    EXPECT_EQ(Lines(), 2u);
    EXPECT_FALSE(talk->IsTaskLineReady());
    // The loop runs 999 updates, after which the task lines must still rest; the Update that
    // follows it is the 1000th and ends the rest. The line is still sounding then, so readiness
    // depends on the rest alone and not on silence.
    for (int i = 1; i < TavyTalkingSystem::kTaskLineRest; ++i)
        talk->Update();
    EXPECT_FALSE(talk->IsTaskLineReady());
    talk->Update();
    EXPECT_TRUE(talk->IsTaskLineReady());

    // Once the line has ended, the next Update clears it.
    game.Ticks(300);
    talk->Update();
    EXPECT_FALSE(talk->IsSpeaking());
    EXPECT_EQ(talk->GetCurrentSample(), -1);
}

TEST_F(TalkingTest, TheTaskLinesNeverRepeatTheLastOne) {
    int last = -1;
    for (int i = 0; i < 40; ++i) {
        talk->SayRandomNotLast({10, 11, 12}, talk->GetLastTaskLineIndex());
        const int index = talk->GetLastTaskLineIndex();
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 2);
        EXPECT_NE(index, last) << i;
        EXPECT_EQ(game.Sounds().back().id, 10 + index);
        last = index;
    }
    // One line: always that one. Two: still never the last, whatever the
    // generator gives.
    talk->SayRandomNotLast({7}, 0);
    EXPECT_EQ(game.Sounds().back().id, 7);
    for (int i = 0; i < 10; ++i) {
        const int before = talk->GetLastTaskLineIndex();
        // With two lines a single choice is left: after position 0 it must be 1, and after 1 it
        // must be 0 again.
        talk->SayRandomNotLast({5, 6}, before);
        EXPECT_NE(talk->GetLastTaskLineIndex(), before) << i;
    }
}

TEST_F(TalkingTest, TheLineListIsReadByNameWithItsLaterEntriesWinning) {
    game.WriteDataFile("data/fx/serve_a.wav", soundtest::makeWav(soundtest::tone(4410, 1, 440, 8000), 1));
    // Three entries come through. The second TALK_SERVE_1 replaces the first, MySound_3 is
    // accepted although its tag has a prefix, and the refused path leaves its line listed with an
    // empty path. The Line_4 tag, the unknown name and the lower-case name add nothing.
    Lines(R"(<Sound_1 name="TALK_SERVE_1" path="data/fx/serve_b"/>
             <Sound_2 name="TALK_SERVE_1" path="data/fx/serve_a"/>
             <MySound_3 name="TALK_NEW_STAGE" path="data/fx/stage"/>
             <Line_4 name="TALK_SERVE_2" path="data/fx/unread"/>
             <Sound_5 name="TALK_UNKNOWN" path="data/fx/unknown"/>
             <Sound_6 name="TALK_SERVE_3" path="../secret"/>
             <Sound_7 name="talk_serve_4" path="data/fx/lower"/>)");
    EXPECT_EQ(talk->GetLines(),
              (std::map<int32_t, std::wstring>{{TavyTalkingSystem::TALK_SERVE_1, L"data/fx/serve_a"},
                                               {TavyTalkingSystem::TALK_SERVE_3, L""},
                                               {TavyTalkingSystem::TALK_NEW_STAGE, L"data/fx/stage"}}));
    EXPECT_NE(game.Log().find("Refusing a line outside the program folder: ../secret"), std::string::npos);
    talk->Say(TavyTalkingSystem::TALK_SERVE_1);
    ASSERT_GE(talk->GetCurrentSample(), 0);
    EXPECT_EQ(sounds->GetSamplePath(talk->GetCurrentSample()), L"data/fx/serve_a");
}

TEST_F(TalkingTest, ALineThatCannotLoadOnlyWarns) {
    // A missing list, or a line whose file is missing: nothing loads, one
    // warning each time, and no line is current.
    for (const bool listMissing : {true, false}) {
        if (listMissing) {
            game.RemoveDataFile("data/properties/tavyTalking.xml");
            talk->LoadLines();
            EXPECT_TRUE(talk->GetLines().empty());
        } else {
            Lines(R"(<Sound_0 name="TALK_TASKS_DEFAULT" path="data/voices/tavy/missing"/>)");
        }
        // The log runs on through both rounds, so the warnings are counted as an increase over
        // this number.
        const int before =
            gametest::CountOf(game.Log(), "Quill::SoundManager::PlaySample: WARNING : Invalid sample ID.");
        talk->SayTasksDefault();
        EXPECT_EQ(talk->GetCurrentSample(), -1);
        // The failed attempt is recorded too, with -1 for its slot.
        EXPECT_EQ(game.Sounds().back().slot, -1);
        talk->Update();
        EXPECT_FALSE(talk->IsSpeaking());
        const std::string log = game.Log();
        EXPECT_EQ(gametest::CountOf(log, "Quill::SoundManager::PlaySample: WARNING : Invalid sample ID."), before + 1);
        // With no current sample, Update must not ask the sound manager about sample -1, which
        // would bring a message of its own.
        EXPECT_EQ(gametest::CountOf(log, "IsSamplePlaying"), 0);
    }
}

TEST_F(TalkingTest, UpdateFollowsTheVoiceVolume) {
    EXPECT_FLOAT_EQ(talk->GetVoiceVolume(), float(game.App()->GetVoiceVolume()));
    game.App()->SetVoiceVolume(70);
    // The talking system holds its own copy of the volume, so the new value has not arrived until
    // Update fetches it, and that happens even while no line sounds.
    EXPECT_NE(talk->GetVoiceVolume(), 70.0f);
    talk->Update();
    EXPECT_FLOAT_EQ(talk->GetVoiceVolume(), 70.0f);
    EXPECT_FALSE(talk->IsSpeaking());
    EXPECT_EQ(talk->GetCurrentSample(), -1);
}

} // namespace
