// The sound table, the customers' voice sets and the plays of the sound
// player in the running game.
#include "engine/sound/SoundFixtures.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtil.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TSoundPlayer.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using gametest::PlayedSound;
using Quill::SoundRecord;
using Quill::VoiceSet;

namespace {

// A WAV file of a soft tone lasting that many updates (10 ms each).
std::string ToneWav(int ticks) {
    return soundtest::makeWav(soundtest::tone(ticks * 441, 1, 440, 8000), 1);
}

TEST(SoundTable, TheShippedListGivesEveryEffectItsIdAndEveryCustomerTypeItsLines) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
    Quill::GameApp* app = game.App();

    // 58 entries in the file's order, each the copy of its effect's record.
    const std::vector<SoundRecord>& table = app->GetSoundTable();
    ASSERT_EQ(table.size(), size_t(Quill::kSoundEffectCount));
    for (int i = 0; i < Quill::kSoundEffectCount; ++i) {
        const Quill::SoundEffect& effect = Quill::kSoundEffects[i];
        EXPECT_EQ(table[size_t(i)].id, effect.id) << effect.name;
        EXPECT_EQ(*effect.variable, effect.id) << effect.name;
        EXPECT_EQ(table[size_t(i)].file, app->GetEffectRecord(effect.id).file) << effect.name;
        EXPECT_FALSE(table[size_t(i)].file.empty()) << effect.name;
    }
    EXPECT_EQ(Quill::SFX_Attract_star_add, 0);
    EXPECT_EQ(Quill::SFX_Button_Over, 3);
    EXPECT_EQ(Quill::SFX_Button_Click, 4);
    EXPECT_EQ(Quill::SFX_SimpleFood_candyfloss_process, 30);
    EXPECT_EQ(Quill::SFX_SimpleFood_candyfloss_done, 39);
    EXPECT_EQ(Quill::SFX_Stat_Score, 57);
    EXPECT_EQ(table[3].file, L"data/sounds/button_click");

    // Ten voice sets of six kinds, none empty, numbered from 0 again.
    ASSERT_EQ(app->GetVoiceSets().size(), 10u);
    for (size_t type = 0; type < 10; ++type) {
        const VoiceSet& set = app->GetVoiceSets()[type];
        EXPECT_EQ(set.id, int(type));
        EXPECT_EQ(set.file, L"data/voices/client_" + std::to_wstring(type + 1) + L"/");
        for (size_t kind = 0; kind < VoiceSet::kKinds; ++kind)
            EXPECT_FALSE(set.lines[kind].empty()) << "type " << type << " kind " << kind;
    }

    // Every play loads the effect's file into a fresh sample id, which the
    // sound manager frees once the sound has ended.
    Quill::SoundManager* sounds = app->GetSoundManager();
    Quill::TSoundPlayer* player = app->GetSoundPlayer();
    const int first = sounds->GetFreeSampleId();
    player->PlaySound(Quill::SFX_Button_Click, true);
    player->PlaySound(Quill::SFX_Button_Click, true);
    ASSERT_GE(game.Sounds().size(), 2u);
    const PlayedSound& a = game.Sounds()[game.Sounds().size() - 2];
    const PlayedSound& b = game.Sounds().back();
    EXPECT_EQ(a.kind, PlayedSound::Effect);
    EXPECT_EQ(a.id, 4);
    EXPECT_EQ(a.slot, first);
    EXPECT_EQ(b.slot, first - 1);
    EXPECT_EQ(sounds->GetSamplePath(first), L"data/sounds/button_click");
    EXPECT_EQ(table[3].sampleSlot, first - 1);
    EXPECT_TRUE(sounds->IsSamplePlaying(first));
    ASSERT_TRUE(game.RunUntil([&] { return sounds->GetSampleSound(first) == nullptr; }, 200));
    EXPECT_EQ(sounds->GetSampleSound(first - 1), nullptr);

    // A customer's line: a fresh sample of one of its kind's files.
    const int line = player->LoadVoiceLine(-1, 2, 0);
    ASSERT_GE(line, 0);
    const std::wstring path = sounds->GetSamplePath(line);
    const std::vector<std::string>& hellos = app->GetVoiceSets()[2].lines[0];
    EXPECT_TRUE(std::any_of(hellos.begin(), hellos.end(), [&](const std::string& name) {
        return path == L"data/voices/client_3/" + Quill::NarrowToWide(name);
    })) << Quill::WideToNarrow(path);
    EXPECT_EQ(app->GetVoiceSets()[2].sampleSlot, line);
    player->PlayVoice(line, false);
    EXPECT_EQ(game.Sounds().back().kind, PlayedSound::Voice);
    EXPECT_EQ(game.Sounds().back().id, -1);
    EXPECT_EQ(game.Sounds().back().slot, line);
    // Played out, its sample is freed by the sound manager: the player then
    // reports it finished, without a warning about the emptied sample.
    EXPECT_TRUE(player->IsSoundPlaying(line));
    ASSERT_TRUE(game.RunUntil([&] { return sounds->GetSampleSound(line) == nullptr; }, 400));
    EXPECT_FALSE(player->IsSoundPlaying(line));
    EXPECT_EQ(gametest::CountOf(game.Log(), "No sound instance"), 0);
}

// The sound list of the fixtures below: an effect twice, an effect outside
// its section, odd values, paths that leave the program folder and three of
// the ten customer types.
const char kFixtureList[] = R"(<Volumes><Sounds>
  <Sfx>
    <Button_Click file="data/fx/first" vol="0.5" m="x" t="7"/>
    <Smile file="../outside/smile"/>
    <Button_Click file="data/fx/second"/>
    <Not_An_Effect file="data/fx/first"/>
  </Sfx>
  <Button_Over file="data/fx/first"/>
  <ClientTypes Type_1="data/fxvoices" Type_2="/tmp" Type_3="data/fxempty"/>
  <Clients hello_str="hello" leave_str="bye" menu_str="order" status_str="wait" succeed_str="thanks" long_succeed_str="_1" volume="0.8"/>
</Sounds></Volumes>
)";

TEST(SoundTable, FixturesShowTheListsRulesAndTheVoiceFilesKinds) {
    GameDriver game;
    game.WriteDataFile("data/properties/sound.xml", kFixtureList);
    game.WriteDataFile("data/fx/first.wav", ToneWav(30));
    game.WriteDataFile("data/fx/second.wav", ToneWav(30));
    for (const char* name : {"hello_1.wav", "hello1.wav", "_hello2.wav", ".hello3.wav", "byebye.wav", "nothing.wav"})
        game.WriteDataFile(std::string("data/fxvoices/") + name, ToneWav(10));
    ASSERT_TRUE(game.Start());
    Quill::GameApp* app = game.App();
    // Before the start-up job would: read here on the main thread.
    app->SoundsInit();

    const std::vector<SoundRecord>& table = app->GetSoundTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].id, 4);
    EXPECT_EQ(table[0].file, L"data/fx/first");
    EXPECT_DOUBLE_EQ(table[0].vol, 0.5);
    EXPECT_DOUBLE_EQ(table[0].m, 0.0);
    EXPECT_EQ(table[0].t, 7);
    EXPECT_EQ(table[1].id, Quill::SFX_Smile);
    EXPECT_TRUE(table[1].file.empty()) << "a path leaving the program folder counts as none";
    EXPECT_EQ(table[2].id, 4);
    EXPECT_EQ(table[2].file, L"data/fx/second");
    EXPECT_EQ(Quill::SFX_Button_Click, 4);
    EXPECT_EQ(Quill::SFX_Button_Over, 0) << "outside its section the name means nothing";
    EXPECT_EQ(gametest::CountOf(game.Log(), "Refusing a path outside the program folder"), 2);

    // The first entry of an id is the one played; an entry without a file
    // plays nothing.
    Quill::SoundManager* sounds = app->GetSoundManager();
    Quill::TSoundPlayer* player = app->GetSoundPlayer();
    player->PlaySound(Quill::SFX_Button_Click, true);
    ASSERT_GE(game.Sounds().back().slot, 0);
    EXPECT_EQ(sounds->GetSamplePath(game.Sounds().back().slot), L"data/fx/first");
    player->PlaySound(Quill::SFX_Smile, true);
    EXPECT_EQ(game.Sounds().back().slot, -1);
    // An effect missing from the list plays the entry of id 0, if any.
    player->PlaySound(Quill::SFX_Stat_Score, true);
    EXPECT_EQ(game.Sounds().back().slot, -1);
    // By sample id: that sample as it is.
    const int slot = app->LoadSound("data/fx/second");
    player->PlaySound(slot, false);
    EXPECT_EQ(game.Sounds().back().id, -1);
    EXPECT_EQ(game.Sounds().back().slot, slot);
    EXPECT_TRUE(sounds->IsSamplePlaying(slot));

    // "hello_1" is refused by "hello" (an underscore follows) and taken by
    // the later kind "_1"; "hello1" is a greeting; "byebye" leaves; names
    // starting with "_" or "." are neither filed nor counted.
    ASSERT_EQ(app->GetVoiceSets().size(), 10u);
    const VoiceSet& set = app->GetVoiceSets()[0];
    EXPECT_EQ(set.file, L"data/fxvoices/");
    EXPECT_DOUBLE_EQ(set.vol, 0.8);
    EXPECT_EQ(set.lines[0], (std::vector<std::string>{"hello1"}));
    EXPECT_EQ(set.lines[1], (std::vector<std::string>{"byebye"}));
    EXPECT_EQ(set.lines[5], (std::vector<std::string>{"hello_1"}));
    int counted = -1;
    app->GetVoiceSets().clear();
    app->LoadVoiceSets(counted);
    EXPECT_EQ(counted, 4);

    // A loaded line is one of its list; unknown types, kinds and empty lists
    // give -1.
    const int hello = player->LoadVoiceLine(0, 0, 0);
    ASSERT_GE(hello, 0);
    EXPECT_EQ(sounds->GetSamplePath(hello), L"data/fxvoices/hello1");
    struct Case {
        int type, kind;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 0}, Case{2, 0}, Case{9, 0}, Case{10, 0}, Case{0, 6}, Case{-2, 0}})
        EXPECT_EQ(player->LoadVoiceLine(0, c.type, c.kind), -1) << c.type << ", " << c.kind;
    // A type or kind of -1 loads the effect of that id.
    const int effect = player->LoadVoiceLine(Quill::SFX_Button_Click, -1, 3);
    ASSERT_GE(effect, 0);
    EXPECT_EQ(sounds->GetSamplePath(effect), L"data/fx/first");
}

// The missing list is named when it is read; its effects then play as
// silence, without a warning of their own each time.
TEST(SoundTable, WithoutTheSoundListEveryEffectIsZeroAndPlaysSilently) {
    GameDriver game;
    game.RemoveDataFile("data/properties/sound.xml");
    ASSERT_TRUE(game.Start());
    Quill::GameApp* app = game.App();
    app->SoundsInit();
    EXPECT_TRUE(app->GetSoundTable().empty());
    for (const Quill::SoundEffect& effect : Quill::kSoundEffects)
        EXPECT_EQ(*effect.variable, 0) << effect.name;
    ASSERT_EQ(app->GetVoiceSets().size(), 10u);
    for (const VoiceSet& set : app->GetVoiceSets())
        for (const std::vector<std::string>& lines : set.lines)
            EXPECT_TRUE(lines.empty());

    app->GetSoundPlayer()->PlaySound(Quill::SFX_Button_Click, true);
    EXPECT_EQ(game.Sounds().back().slot, -1);
    EXPECT_EQ(gametest::CountOf(game.Log(), "Invalid sample ID"), 0) << game.Log();
    EXPECT_GE(gametest::CountOf(game.Log(), "the data file \"data/properties/sound.xml\" is missing or damaged"), 1);
    EXPECT_EQ(app->GetSoundPlayer()->LoadVoiceLine(0, 0, 0), -1);
}

} // namespace
