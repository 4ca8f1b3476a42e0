// The comics screen in the running game: its clocks, the scene change, the
// end, input and sound.
#include "ComicsFixture.h"

#include "engine/sound/KSound.h"
#include "engine/sound/SoundFixtures.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "support/game/ClickReach.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <algorithm>
#include <vector>

using comicstest::ComicsTest;
using comicstest::Scene;
using gametest::StageRecord;

namespace {

class ComicsPlayer : public ComicsTest {
protected:
    int FreeSampleIds() {
        int free = 0;
        for (int id = 0; id < Quill::SoundManager::kSampleCount; ++id)
            free += Sounds().GetSampleSound(id) ? 0 : 1;
        return free;
    }
    // The comics' pop: its tick, or -1.
    int PopTick() const {
        const StageRecord* pop = game.Find(StageRecord::Pop, L"Comics");
        return pop ? pop->tick : -1;
    }
};

TEST_F(ComicsPlayer, BothClocksStepATenthEveryTenUpdates) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"1000\""));
    EXPECT_EQ(game.Registry().GetComics(), comics);
    EXPECT_EQ(comics->GetSceneCount(), 1);
    Frame(9);
    EXPECT_EQ(comics->updateCount, 9u);
    EXPECT_FLOAT_EQ(comics->GetSceneTime(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(comics->GetSceneTime(), 0.1f);
    EXPECT_FLOAT_EQ(comics->GetTotalTime(), 0.1f);
    Frame(100);
    EXPECT_NEAR(comics->GetSceneTime(), 1.1f, 1e-5);
}

// A display that paces the frames runs one update or two before each frame
// (at 60 Hz five in three): the clocks still step a tenth every ten
// updates, whichever updates the frames follow.
TEST_F(ComicsPlayer, TheClocksKeepTimeWhenFramesFollowTwoUpdates) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"1000\""));
    // One update of its own puts every frame after an odd update.
    game.App()->Update();
    for (int frame = 0; frame < 100; ++frame) {
        game.App()->Update();
        Frame();
    }
    EXPECT_EQ(comics->updateCount, 201u);
    EXPECT_NEAR(comics->GetSceneTime(), 2.0f, 1e-4);
    EXPECT_NEAR(comics->GetTotalTime(), 2.0f, 1e-4);
}

TEST_F(ComicsPlayer, TheCoverGrowsWhileTheOldSceneEndsAndTheNextStartsAtItsFirstStepDown) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"0\" fadespeed=\"0\"") + Scene(2, "", " end=\"1000\""));
    std::vector<int> alphas;
    std::vector<unsigned> scenes;
    std::vector<bool> covered;
    for (int frame = 1; frame <= 17; ++frame) {
        Frame();
        alphas.push_back(comics->GetFadeAlpha());
        scenes.push_back(comics->GetCurrentSceneIndex());
        covered.push_back(comics->IsSceneEnded());
    }
    // 270 in the ninth frame, which is also the first step down.
    EXPECT_EQ(alphas, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 240, 210, 180, 150, 120, 90, 60, 30, 0}));
    EXPECT_EQ(scenes, (std::vector<unsigned>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(covered[15]);
    EXPECT_FALSE(covered[16]);
    // The new scene's clock counts from the change.
    EXPECT_EQ(comics->updateCount, 8u);
    EXPECT_EQ(Pops(), 0);
}

TEST_F(ComicsPlayer, ASlowFadeStepsOnMultiplesOfItsSpeedCountedAgainFromTheChange) {
    Start();
    Quill::Comics* comics =
        Play(Scene(1, "", " end=\"0\" fadespeed=\"5\"") + Scene(2, "", " end=\"1000\" fadespeed=\"5.7\""));
    int frames = 0;
    while (comics->GetCurrentSceneIndex() == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 45);
    EXPECT_EQ(comics->GetFadeAlpha(), 240);
    std::vector<unsigned> steps;
    int alpha = comics->GetFadeAlpha();
    while (alpha > 0 && frames < 200) {
        Frame();
        ++frames;
        if (comics->GetFadeAlpha() != alpha)
            steps.push_back(comics->updateCount);
        alpha = comics->GetFadeAlpha();
    }
    EXPECT_EQ(steps, (std::vector<unsigned>{5, 10, 15, 20, 25, 30, 35, 40}));
    EXPECT_FALSE(comics->IsSceneEnded());
}

TEST_F(ComicsPlayer, TheLastSceneEndsTheComicsOnTheNextFrameWithoutAFade) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"0.5\""));
    ASSERT_TRUE(FrameUntil([&] { return comics->IsFinished(); }, 100));
    const int finished = game.Tick();
    EXPECT_EQ(PopTick(), -1);
    EXPECT_FALSE(comics->IsSceneEnded());
    Frame();
    EXPECT_EQ(PopTick(), finished + 1);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Comics")->code, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Stack().empty(); }, 100));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Comics")->code, 0);
    EXPECT_EQ(Pops(), 1);
    // The screen is gone, and so is its registration.
    Frame();
    EXPECT_EQ(game.Registry().GetComics(), nullptr);
}

TEST_F(ComicsPlayer, AComicsWithoutScenesEndsAtOnce) {
    Start();
    game.WriteDataFile("data/properties/comics/comics_902.xml", "<Comicses><Comics_902/></Comicses>");
    int pops = 0;
    for (int number : {901, 902}) {
        auto* comics = new Quill::Comics(number);
        EXPECT_EQ(comics->GetSceneCount(), 0);
        game.Stage().Push(L"Comics", comics, nullptr, true, 0);
        Frame();
        EXPECT_EQ(Pops(), ++pops) << number;
        ASSERT_TRUE(game.RunUntil([&] { return game.Stack().empty(); }, 100)) << number;
    }
    EXPECT_EQ(Pops(), 2);
}

TEST_F(ComicsPlayer, TheEndHappensOnceWhateverAsksForItDuringTheClosingFade) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"0\"") + Scene(2, "", " end=\"1000\""));
    Frame(5);
    ASSERT_TRUE(comics->IsSceneEnded());
    game.Key(24); // Escape, during the scene change
    Frame();
    ASSERT_EQ(Pops(), 1);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Comics")->code, 0);
    // The stage's fade still shows the comics: Escape, a click and Skip again.
    // The comics are off the stack by now, so the click is sent as it is:
    // nothing is there to take it, and it must not end anything twice.
    game.Key(24);
    Frame();
    game.Click(400, 300);
    Frame();
    comics->ButtonDepress(Quill::Comics::kSkipButtonId);
    ASSERT_TRUE(game.RunUntil([&] { return game.Stack().empty(); }, 100));
    EXPECT_EQ(Pops(), 1);
}

TEST_F(ComicsPlayer, TheSkipButtonRidesTheUpperBarAndEndsTheComics) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"1000\""));
    Quill::ButtonWidget* skip = comics->GetSkipButton();
    ASSERT_NE(skip, nullptr);
    const int bar = 136; // the bar picture's height
    EXPECT_EQ(skip->x, 632);
    EXPECT_EQ(skip->y, 11 - bar);
    Frame(30);
    EXPECT_EQ(comics->GetBarSlide(), 30);
    EXPECT_EQ(skip->y, 11 + 30 - bar);
    EXPECT_EQ(skip->width, 160);
    EXPECT_EQ(skip->height, 48);
    Frame(200);
    EXPECT_EQ(comics->GetBarSlide(), bar);
    EXPECT_EQ(skip->y, 11);
    gametest::ClickWidgetAt(game, skip, skip->x + 50, skip->y + 20);
    Frame(2);
    EXPECT_EQ(Pops(), 1);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Comics")->code, 0);
}

TEST_F(ComicsPlayer, AllSamplesOfTheComicsGoWithIt) {
    game.WriteDataFile("data/comics/test/hum.wav", soundtest::makeWav(soundtest::tone(4410, 1, 440, 8000), 1));
    Start();
    const int before = FreeSampleIds();
    Play(Scene(1, R"(<Sound_1 id="1" path="data/comics/test/hum.wav"/><Sound_2 id="2" path="data/comics/test/hum"/>
                     <Text_1 textid="1" sound="data/comics/test/hum.wav" start_time="100"/>
                     <Text_2 textid="2" sound="data/comics/test/none.wav" start_time="100"/>)",
               " end=\"1000\""));
    EXPECT_EQ(FreeSampleIds(), before - 3);
    game.Key(24);
    ASSERT_TRUE(game.RunUntil([&] { return game.Stack().empty(); }, 100));
    Frame();
    EXPECT_EQ(FreeSampleIds(), before);
}

TEST_F(ComicsPlayer, FocusLostPausesTheActionsSoundAndFocusBackResumesItAtTheMusicVolume) {
    game.WriteDataFile("data/comics/test/hum.wav", soundtest::makeWav(soundtest::tone(44100 * 4, 1, 440, 8000), 1));
    game.WriteUserFile("settings_reg.xml", "<Properties><Integer id=\"MusicVolume\">40</Integer>"
                                           "<Integer id=\"VoiceVolume\">70</Integer></Properties>");
    Start();
    Quill::Comics* comics = Play(Scene(1, R"(<Sound_1 id="7" path="data/comics/test/hum.wav"/>
        <Action_1><PlaySnd_1 value1="7"/></Action_1>
        <Object_1 image="comics/test/box" onStart="1"/>)",
                                       " end=\"1000\""));
    Frame();
    const int sample = comics->GetCurrentSound();
    ASSERT_NE(sample, -1);
    EXPECT_TRUE(Sounds().IsSamplePlaying(sample));
    EXPECT_EQ(Sounds().GetCurrentSampleVolume(sample), 70);

    game.LoseFocus();
    Frame();
    EXPECT_FALSE(Sounds().IsSamplePlaying(sample));
    EXPECT_TRUE(Sounds().GetSampleSound(sample)->isPaused());

    game.GainFocus();
    Frame();
    EXPECT_TRUE(Sounds().IsSamplePlaying(sample));
    EXPECT_EQ(Sounds().GetCurrentSampleVolume(sample), 40);
}

// A sound that has played out is freed by the sound manager, and its id
// may since hold another sound: a later stop, or the pause and resume of a
// focus change, leaves that other sound alone and asks for nothing the
// comics no longer holds.
TEST_F(ComicsPlayer, AStopOrPauseAfterItsSoundPlayedOutTouchesNoOtherSound) {
    game.WriteDataFile("data/comics/test/blip.wav", soundtest::makeWav(soundtest::tone(441, 1, 440, 8000), 1));
    game.WriteDataFile("data/comics/test/hum.wav", soundtest::makeWav(soundtest::tone(44100 * 8, 1, 220, 8000), 1));
    // Samples played are let go by the sound manager once the game has
    // loaded: the comics comes after the main menu, as in the game.
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    Quill::Comics* comics = Play(Scene(1, R"(<Sound_1 id="3" path="data/comics/test/blip.wav"/>
        <Action_1><PlaySnd_1 value1="3"/></Action_1>
        <Action_2><StopSnd_1 value1="3"/></Action_2>
        <Object_1 image="comics/test/box" onStart="1"/>
        <Object_2 image="comics/test/coin" start="2" onStart="2"/>)",
                                       " end=\"1000\""));
    Frame();
    const int blip = comics->GetCurrentSound();
    ASSERT_NE(blip, -1);
    ASSERT_TRUE(game.RunUntil([&] { return !Sounds().GetSampleSound(blip); }, 300)) << "the blip is never let go";
    // Another part of the game loads a sound of its own: it takes the id.
    const int hum = Sounds().AutoLoadSample(L"data/comics/test/hum.wav", 100);
    ASSERT_EQ(hum, blip);
    Sounds().PlaySample(hum);
    const int humVolume = Sounds().GetCurrentSampleVolume(hum);
    const size_t logBefore = game.Log().size();

    game.LoseFocus();
    Frame();
    game.GainFocus();
    Frame();
    EXPECT_EQ(Sounds().GetCurrentSampleVolume(hum), humVolume) << "turned to the music volume by the comics";
    ASSERT_TRUE(FrameUntil([&] { return comics->GetSceneTime() > 2.1f; }, 300));
    EXPECT_TRUE(Sounds().IsSamplePlaying(hum)) << "stopped by the comics";
    EXPECT_EQ(gametest::CountOf(game.Log().substr(logBefore), "No sound instance"), 0) << game.Log();
}

TEST(ComicsMusic, TheComicsTrackStartsOnceAndTheEndClicksAndFadesItOut) {
    gametest::GameDriver game;
    game.WriteDataFile("data/comics/test/bg.png", gametest::SolidPng(800, 600, comicstest::kSky));
    game.WriteDataFile("data/properties/comics/comics_900.xml", "<Comicses><Comics_900>" + Scene(1, "", " end=\"0\"") +
                                                                    Scene(2, "", " end=\"1000\"") +
                                                                    "</Comics_900></Comicses>");
    // The music list is read by the start-up job.
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
    const std::string track = "data/music/comics.mp3";
    auto opened = [&] {
        int opens = 0;
        for (const gametest::MciCommand& c : game.MciCommands())
            opens += c.text.rfind("open " + track, 0) == 0 && c.result == 0 ? 1 : 0;
        return opens;
    };
    game.Stage().Push(L"Comics", new Quill::Comics(comicstest::kNumber), nullptr, true, 0);
    game.Frames(2);
    EXPECT_EQ(opened(), 1);
    // The next scene asks for the music again; it is not started twice.
    game.Frames(30);
    EXPECT_EQ(opened(), 1);

    const size_t before = game.MciCommands().size();
    game.Key(24);
    game.Frames(3);
    const auto& sounds = game.Sounds();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == Quill::SFX_Button_Click;
    }));
    // The track fades: its volume only falls from here.
    int last = 101, steps = 0;
    const std::vector<gametest::MciCommand> commands = game.MciCommands();
    for (size_t i = before; i < commands.size(); ++i) {
        const gametest::MciCommand& c = commands[i];
        if (c.volume < 0)
            continue;
        EXPECT_LE(c.volume, last);
        last = c.volume;
        ++steps;
    }
    EXPECT_GT(steps, 0);
}

} // namespace
