// Options changed in one run hold in the next: the volumes set on the
// sliders, mute and the plain pointer, in the menu and in a level.
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/flows/FlowSteps.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Options.h"
#include "game/shell/GameApp.h"
#include "support/game/ClickReach.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;
using Quill::Options;

Options* OpenOptions(GameDriver& game) {
    if (!gametest::ClickMenuButton(game, GameScreens::MainMenu::kOptionsId) || !RunTo(game, L"Options", 20))
        return nullptr;
    game.Ticks(80); // the window pops in before its controls take clicks
    return gametest::TopScreen<Options>(game);
}

void CloseOptions(GameDriver& game) {
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"MainMenu", 200));
}

// Grabs the slider's thumb and drags it to the fraction of its track.
void DragTo(GameDriver& game, const Quill::Slider* slider, double fraction) {
    const int thumb = slider->thumbImage->GetWidth();
    const int y = slider->y + slider->height / 2;
    game.MouseDown(slider->x + slider->GetThumbLeft() + thumb / 2, y);
    game.Ticks(1);
    const int x = slider->x + int((slider->width - thumb) * fraction) + thumb / 2;
    game.MouseMove(x, y);
    game.Ticks(1);
    game.MouseUp(x, y);
    game.Ticks(1);
}

void ClickBox(GameDriver& game, const Quill::Checkbox* box) {
    gametest::ClickWidgetAt(game, box, box->x + 10, box->y + 8);
    game.Ticks(2);
}

struct Heard {
    int music, local, voice;
    bool operator==(const Heard&) const = default;
};

Heard HeardIn(const GameDriver& game) {
    Quill::GameApp* app = game.App();
    return {app->GetMusicVolume(), app->GetLocalSoundVolume(), app->GetVoiceVolume()};
}

// The last volume sent to the music player since the tick.
int LastMusicVolume(const GameDriver& game, int fromTick) {
    int volume = -1;
    for (const gametest::MciCommand& c : game.MciCommands())
        if (c.volume >= 0 && c.tick >= fromTick)
            volume = c.volume;
    return volume;
}

TEST(OptionsFlow, VolumesMuteAndThePlainPointerHoldAfterARestartInTheMenuAndInALevel) {
    Heard set{};
    {
        GameDriver first;
        // A returning player, past the opening comics and the map's and
        // the result screen's tutorials, so that Play leads to the map.
        ASSERT_TRUE(
            gametest::SavePlayer(first, {{L"MAP_Tutor_enabled", 1}, {L"Comics_1", 1}, {L"StatisticTutor", 1}}));
        ASSERT_TRUE(gametest::StartToMainMenu(first));
        first.Ticks(1);
        ASSERT_TRUE(first.App()->GetCustomCursorsEnabled()) << "the game's own pointer to begin with";
        Options* options = OpenOptions(first);
        ASSERT_NE(options, nullptr);
        DragTo(first, options->GetSlider(Options::kMusicId), 0.3);
        DragTo(first, options->GetSlider(Options::kSoundId), 0.8);
        DragTo(first, options->GetSlider(Options::kVoiceId), 0.6);
        set = HeardIn(first);
        ClickBox(first, options->GetBox(Options::kCustomCursorId));
        ClickBox(first, options->GetBox(Options::kMuteId));
        EXPECT_EQ(HeardIn(first), (Heard{0, 0, 0}));
        EXPECT_FALSE(first.App()->GetCustomCursorsEnabled());
        CloseOptions(first);
        ASSERT_EQ(QuitGame(first), 0);
    }
    ASSERT_NE(set, (Heard{0, 0, 0}));

    GameDriver game(GameDriver::UserFiles::Keep);
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    EXPECT_EQ(HeardIn(game), (Heard{0, 0, 0})) << "still muted";
    EXPECT_EQ(LastMusicVolume(game, 0), 0);
    EXPECT_FALSE(game.App()->GetCustomCursorsEnabled());

    // The options show it, and unmuting gives back the volumes set before.
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->GetBox(Options::kMuteId)->checked);
    EXPECT_FALSE(options->GetBox(Options::kCustomCursorId)->checked);
    ClickBox(game, options->GetBox(Options::kMuteId));
    EXPECT_EQ(HeardIn(game), set);
    CloseOptions(game);

    // A level plays at those volumes with the plain pointer.
    game.Key(kKeyReturn);
    ASSERT_NE(MapOnTop(game), nullptr);
    const int levelFrom = game.Tick();
    ASSERT_NE(PlayFromMap(game), nullptr);
    // The level's music fades in to the player's volume and stays there.
    EXPECT_TRUE(game.RunUntil([&] { return HeardIn(game) == set; }, 2000));
    game.Ticks(100);
    EXPECT_EQ(HeardIn(game), set);
    EXPECT_EQ(LastMusicVolume(game, levelFrom), set.music);
    EXPECT_FALSE(game.App()->GetCustomCursorsEnabled());
}

} // namespace
