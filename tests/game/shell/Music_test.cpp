// Music through the sound player in the running game: the menu's track, its
// fades and the music volume, seen as the media player's commands.
#include "framework/sound/MusicManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "platform/mci/Mci.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using gametest::GameDriver;
using gametest::MciCommand;
using gametest::StageRecord;

namespace {

const std::string kMenuTrack = "data/music/mainmenu.mp3";

// The commands from the nth on.
std::vector<MciCommand> From(const std::vector<MciCommand>& commands, size_t first) {
    return std::vector<MciCommand>(commands.begin() + std::ptrdiff_t(std::min(first, commands.size())), commands.end());
}

TEST(Music, TheMenuTrackFadesInAfterTheHandOffAndFadesOutAtItsSpeed) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
    // Read once: a later change of the speeds is not seen.
    game.WriteDataFile("data/properties/global.xml",
                       "<Settings><Global><Music speed_in=\"5\" speed_out=\"5\"/></Global></Settings>");

    // The menu starts its track when it is shown, after the start-up job
    // handed off: opened, played, at volume 0.
    const std::vector<MciCommand> commands = game.MciCommands();
    const auto open = std::find_if(commands.begin(), commands.end(), [](const MciCommand& c) {
        return c.text == "open " + kMenuTrack + " type mp3audio alias " + kMenuTrack;
    });
    ASSERT_NE(open, commands.end());
    EXPECT_EQ(open->result, 0u);
    EXPECT_GE(open->tick, game.Find(StageRecord::HandOff, L"")->tick);
    EXPECT_EQ(open->tick, game.Find(StageRecord::Start, L"MainMenu")->tick);
    ASSERT_LT(size_t(open - commands.begin()) + 2, commands.size());
    EXPECT_EQ(open[1].text, "play " + kMenuTrack + " repeat from 0");
    EXPECT_EQ(open[2].volume, 0);
    const size_t start = size_t(open - commands.begin()) + 3;

    // The fade-in climbs by 0.5 an update from the next one: 25 at its 50th
    // step, held there. The music runs before the screens in an update, so
    // its step is the first volume of each; the menu's first update also
    // sets the new player's volumes.
    game.Ticks(60);
    std::map<int, int> steps;
    for (const MciCommand& c : From(game.MciCommands(), start))
        if (c.text.rfind("setaudio ", 0) == 0)
            steps.try_emplace(c.tick, c.volume);
    const int first = open->tick + 1;
    for (int step = 1; step <= 50; ++step)
        EXPECT_EQ(steps[first + step - 1], step / 2) << step;
    EXPECT_EQ(steps[first + 50], 25);
    EXPECT_EQ(steps.count(first + 51), 0u) << "the fade is over";
    Quill::TSoundPlayer* player = game.App()->GetSoundPlayer();
    EXPECT_DOUBLE_EQ(player->GetLastMusicVolume(), 0.25);
    EXPECT_EQ(player->GetMusicVolume(), 25);
    EXPECT_TRUE(plat::mciDeviceInfo(kMenuTrack.c_str()).playing);

    // The fade-out steps 24 ... 0, -1 and stops the track at its 27th update.
    const size_t before = game.MciCommands().size();
    player->FadeOutMusic();
    game.Ticks(30);
    const std::vector<MciCommand> fadeOut = From(game.MciCommands(), before);
    ASSERT_EQ(fadeOut.size(), 28u);
    for (int step = 0; step < 26; ++step)
        EXPECT_EQ(fadeOut[size_t(step)].volume, 24 - step) << step;
    EXPECT_NE(fadeOut[25].result, 0u) << "the media player refuses a volume below 0";
    EXPECT_EQ(fadeOut[26].text, "stop " + kMenuTrack);
    EXPECT_EQ(fadeOut[26].tick, fadeOut[0].tick + 26);
    EXPECT_EQ(fadeOut[27].text, "unload " + kMenuTrack);
    EXPECT_FALSE(plat::mciDeviceInfo(kMenuTrack.c_str()).open);
    EXPECT_FALSE(game.App()->GetMusicManager()->IsMediaPlayerActive());
    // The step under 0 leaves the global volume at 0 rather than asking it
    // for a volume it refuses.
    EXPECT_EQ(player->GetMusicVolume(), 0);
    EXPECT_EQ(gametest::CountOf(game.Log(), "Invalid music volume"), 0);

    // There is no music of key 8: nothing opens.
    const size_t silent = game.MciCommands().size();
    player->PlayMusic(8);
    game.Ticks(5);
    for (const MciCommand& c : From(game.MciCommands(), silent))
        EXPECT_TRUE(c.text.rfind("open ", 0) != 0 || c.result != 0) << c.text;

    player->SetMusicVolume(0.255);
    EXPECT_EQ(player->GetMusicVolume(), 25);
    EXPECT_EQ(game.App()->GetMusicVolume(), 25);
}

TEST(Music, WithoutFadeSpeedsTheDefaultsServeAndAreLogged) {
    GameDriver game;
    game.WriteDataFile("data/properties/global.xml", "<Settings><Global/></Settings>");
    ASSERT_TRUE(game.Start());
    Quill::TSoundPlayer* player = game.App()->GetSoundPlayer();
    player->LoadMusicSpeeds();
    EXPECT_FLOAT_EQ(player->GetFadeInSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(player->GetFadeOutSpeed(), 1.0f);
    EXPECT_NE(game.Log().find("Quill::TSoundPlayer::LoadMusicSpeeds: WARNING : No music fade speeds"),
              std::string::npos);
}

} // namespace
