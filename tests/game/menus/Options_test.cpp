// The options screen from the main menu through the whole game: the volume
// sliders, the mute box's bookkeeping, what reaches the player's file and
// the display switches that have the screen built again.
#include "framework/app/QuillAppBase.h"
#include "framework/sound/MusicManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Options.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "platform/desktop/Display.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using gametest::PlayedSound;
using gametest::StageRecord;
using Quill::Options;

Options* OpenOptions(GameDriver& game) {
    if (!gametest::ClickMenuButton(game, MainMenu::kOptionsId))
        return nullptr;
    if (!game.RunUntil([&] { return game.Top() == L"Options"; }, 20))
        return nullptr;
    Options* options = gametest::TopScreen<Options>(game);
    // Until the window has popped in, its controls take no clicks.
    game.Ticks(80);
    return options;
}

// Click sounds since the given count, as effects and as voices.
int Clicks(const GameDriver& game, size_t from, PlayedSound::Kind kind) {
    int n = 0;
    for (size_t i = from; i < game.Sounds().size(); ++i)
        n += game.Sounds()[i].kind == kind && game.Sounds()[i].id == Quill::SFX_Button_Click;
    return n;
}

int ThumbCentreX(const Quill::Slider* slider) {
    return slider->x + slider->GetThumbLeft() + slider->thumbImage->GetWidth() / 2;
}

// Grabs the thumb and drags it to the fraction of the track.
void DragTo(GameDriver& game, const Quill::Slider* slider, double fraction) {
    const int y = slider->y + slider->height / 2;
    game.MouseDown(ThumbCentreX(slider), y);
    game.Ticks(1);
    const int targetX = slider->x + int((slider->width - slider->thumbImage->GetWidth()) * fraction) +
                        slider->thumbImage->GetWidth() / 2;
    game.MouseMove(targetX, y);
    game.Ticks(1);
    game.MouseUp(targetX, y);
    game.Ticks(1);
}

TEST(Options, SlidersSetTheVolumesAsTheyMoveAndTestClicksPlayOnRelease) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    Quill::QuillAppBase* app = game.App();

    // Music: the volume follows the thumb while it is held.
    Quill::Slider* music = options->GetSlider(Options::kMusicId);
    const int y = music->y + music->height / 2;
    game.MouseDown(ThumbCentreX(music), y);
    game.Ticks(1);
    game.MouseMove(music->x + music->width - 5, y);
    game.Ticks(1);
    EXPECT_TRUE(music->dragging);
    EXPECT_GT(app->GetMusicVolume(), 90) << "changed before the release";
    game.MouseMove(music->x + music->width / 2, y);
    game.Ticks(1);
    EXPECT_NEAR(app->GetMusicVolume(), 50, 8);
    game.MouseUp(music->x + music->width / 2, y);
    game.Ticks(1);

    struct Case {
        int id;
        PlayedSound::Kind kind;
        int (Quill::QuillAppBase::*volume)();
    };
    const Case cases[] = {{Options::kSoundId, PlayedSound::Effect, &Quill::QuillAppBase::GetLocalSoundVolume},
                          {Options::kVoiceId, PlayedSound::Voice, &Quill::QuillAppBase::GetVoiceVolume}};
    for (const Case& c : cases) {
        Quill::Slider* slider = options->GetSlider(c.id);
        const int sy = slider->y + slider->height / 2;
        const size_t before = game.Sounds().size();
        game.MouseDown(ThumbCentreX(slider), sy);
        game.Ticks(1);
        for (int step = 1; step <= 4; ++step) {
            game.MouseMove(slider->x + slider->width * step / 5, sy);
            game.Ticks(1);
        }
        EXPECT_EQ(Clicks(game, before, c.kind), 0) << c.id << ": no test click while dragging";
        EXPECT_GT((app->*c.volume)(), 60) << c.id;
        game.MouseUp(slider->x + slider->width * 4 / 5, sy);
        game.Ticks(2);
        EXPECT_EQ(Clicks(game, before, c.kind), 1) << c.id << ": one test click on release";
    }
}

TEST(Options, MuteFollowsTheSlidersAndGivesBackTheStoredVolumes) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    Quill::QuillAppBase* app = game.App();
    Quill::Checkbox* mute = options->GetBox(Options::kMuteId);
    ASSERT_FALSE(mute->checked);

    // The last audible channel going silent checks the box; raising any
    // channel again unchecks it.
    for (int id : {Options::kMusicId, Options::kSoundId, Options::kVoiceId})
        DragTo(game, options->GetSlider(id), 0);
    EXPECT_EQ(app->GetMusicVolume() + app->GetLocalSoundVolume() + app->GetVoiceVolume(), 0);
    EXPECT_TRUE(mute->checked);
    DragTo(game, options->GetSlider(Options::kVoiceId), 0.5);
    EXPECT_FALSE(mute->checked);

    // Mute all stores what plays and silences all three; again, it gives
    // them back.
    DragTo(game, options->GetSlider(Options::kMusicId), 0.4);
    const int music = app->GetMusicVolume(), voice = app->GetVoiceVolume();
    const size_t before = game.Sounds().size();
    gametest::ClickWidgetAt(game, mute, mute->x + 10, mute->y + 8);
    game.Ticks(2);
    EXPECT_EQ(app->GetMusicVolume() + app->GetLocalSoundVolume() + app->GetVoiceVolume(), 0);
    EXPECT_EQ(options->GetSlider(Options::kMusicId)->value, 0);
    EXPECT_GE(Clicks(game, before, PlayedSound::Effect), 1);
    EXPECT_NE(game.ReadUserFile("settings_reg.xml").find("0"), std::string::npos);
    gametest::ClickWidgetAt(game, mute, mute->x + 10, mute->y + 8);
    game.Ticks(2);
    EXPECT_EQ(app->GetMusicVolume(), music);
    EXPECT_EQ(app->GetLocalSoundVolume(), 0);
    EXPECT_EQ(app->GetVoiceVolume(), voice);
}

TEST(Options, MuteWithNothingStoredGivesTheStartingVolumes) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    Quill::QuillAppBase* app = game.App();
    // A silent player. The menu music's fade-in sets the music volume until
    // it ends, so the volume is set again until it holds.
    GamePlay::Profile::Get()->SetInt(L"MUSIC_VOLUME", 0);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            game.Registry().soundPlayer->SetMusicVolume(0);
            return app->GetMusicManager()->GetMusicVolume() == 0;
        },
        2000));
    app->SetLocalSoundVolume(0);
    app->SetVoiceVolume(0);
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    Quill::Checkbox* mute = options->GetBox(Options::kMuteId);
    ASSERT_TRUE(mute->checked) << "opened silent";
    gametest::ClickWidgetAt(game, mute, mute->x + 10, mute->y + 8);
    game.Ticks(2);
    EXPECT_EQ(app->GetMusicVolume(), 25);
    EXPECT_EQ(app->GetLocalSoundVolume(), 50);
    EXPECT_EQ(app->GetVoiceVolume(), 50);
    EXPECT_DOUBLE_EQ(options->GetSlider(Options::kSoundId)->value, 0.5);
}

TEST(Options, ClosingWritesTheVolumesToThePlayersFile) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    GamePlay::Profile::Get()->SetInt(L"SOUND_VOLUME", 30);
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    DragTo(game, options->GetSlider(Options::kMusicId), 0);
    DragTo(game, options->GetSlider(Options::kVoiceId), 1);
    game.Key(24); // Escape closes as OK does
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Options")->code, Options::kClosedCode);
    game.Ticks(2);
    const std::string file = game.ReadUserFile("1.xml");
    for (const char* entry :
         {"<Integer id=\"MUSIC_VOLUME\" value=\"0\"/>", "<Integer id=\"SOUND_VOLUME\" value=\"100\"/>",
          "<Integer id=\"VOICE_VOLUME\" value=\"100\"/>"})
        EXPECT_NE(file.find(entry), std::string::npos) << entry << "\n" << file;
}

// Volumes that do not fall on an exact fraction (0.29 * 100 is a hair
// under 29) come back whole: opening and closing the options, or muting
// and unmuting, loses no step.
TEST(Options, StoredVolumesSurviveOpeningClosingAndMuting) {
    {
        GameDriver first;
        ASSERT_TRUE(gametest::StartToMainMenu(first));
        first.Ticks(1);
        GamePlay::Profile* player = GamePlay::Profile::Get();
        player->SetInt(L"MUSIC_VOLUME", 29);
        player->SetInt(L"LOCAL_SOUND_VOLUME", 57);
        player->SetInt(L"VOICE_VOLUME", 58);
        ASSERT_TRUE(player->SaveUser());
    }
    GameDriver game(GameDriver::UserFiles::Keep);
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    GamePlay::Profile* player = GamePlay::Profile::Get();
    // Past the menu music's fade-in.
    ASSERT_TRUE(game.RunUntil([&] { return game.App()->GetMusicVolume() == 29; }, 2000));
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    Quill::Checkbox* mute = options->GetBox(Options::kMuteId);
    gametest::ClickWidgetAt(game, mute, mute->x + 10, mute->y + 8);
    game.Ticks(2);
    gametest::ClickWidgetAt(game, mute, mute->x + 10, mute->y + 8);
    game.Ticks(2);
    EXPECT_EQ(game.App()->GetMusicVolume(), 29);
    EXPECT_EQ(game.App()->GetLocalSoundVolume(), 57);
    EXPECT_EQ(game.App()->GetVoiceVolume(), 58);
    game.Key(24);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
    EXPECT_EQ(player->GetInt(L"MUSIC_VOLUME", -1), 29);
    EXPECT_EQ(player->GetInt(L"LOCAL_SOUND_VOLUME", -1), 57);
    EXPECT_EQ(player->GetInt(L"VOICE_VOLUME", -1), 58);
}

TEST(Options, TheFullScreenBoxClosesTheScreenToBeBuiltAgain) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    Quill::Checkbox* box = options->GetBox(Options::kFullScreenId);
    gametest::ClickWidgetAt(game, box, box->x + 10, box->y + 8);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Options") != nullptr; }, 20));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Options")->code, Options::kRebuildCode);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Options", 1) != nullptr; }, 20));
    EXPECT_EQ(game.Top(), L"Options");
    Options* again = gametest::TopScreen<Options>(game);
    ASSERT_NE(again, nullptr);
    game.Ticks(5);
    EXPECT_EQ(again->GetBox(Options::kFullScreenId)->checked, !game.App()->IsWindowed())
        << "the new screen shows the real mode";
}

// Clicks a box of the options screen and waits for the screen built anew
// for the display it made.
Options* ClickBoxAndRebuild(GameDriver& game, int id) {
    Options* options = gametest::TopScreen<Options>(game);
    if (!options)
        return nullptr;
    const int pushes = int(std::count_if(game.Records().begin(), game.Records().end(), [](const StageRecord& r) {
        return r.kind == StageRecord::Push && r.name == L"Options";
    }));
    Quill::Checkbox* box = options->GetBox(id);
    gametest::ClickWidgetAt(game, box, box->x + 10, box->y + 8);
    if (!game.RunUntil([&] { return game.Find(StageRecord::Push, L"Options", pushes) != nullptr; }, 40))
        return nullptr;
    game.Ticks(80);
    return gametest::TopScreen<Options>(game);
}

// The main menu as the screen shows it, once the options have closed.
gametest::Screenshot MenuPicture(GameDriver& game) {
    game.Key(24);
    game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200);
    game.Ticks(60);
    return game.TakeScreenshot();
}

bool CornersDrawn(const gametest::Screenshot& shot) {
    const int w = shot.width - 1, h = shot.height - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}})
        if (shot.At(x, y) == 0)
            return false;
    return true;
}

// On a wide desktop every mode the boxes offer fills the screen: the
// window, full screen with widescreen (the 4:3 picture between side
// frames) and full screen without (the display in the game's own size).
// The boxes show the mode in use, and the choice is kept in the settings.
TEST(Options, EveryFullScreenAndWidescreenChoiceFillsTheScreen) {
    GameDriver game;
    plat::desktop::setTestDesktopSize(1280, 720);
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ASSERT_TRUE(game.App()->IsWindowed());
    game.Ticks(60);
    gametest::Screenshot shot = game.TakeScreenshot();
    EXPECT_EQ(shot.width, 800);
    EXPECT_TRUE(CornersDrawn(shot)) << "window";
    ASSERT_NE(OpenOptions(game), nullptr);

    Options* options = ClickBoxAndRebuild(game, Options::kFullScreenId);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->GetBox(Options::kFullScreenId)->checked);
    EXPECT_TRUE(options->GetBox(Options::kWideScreenId)->checked);
    EXPECT_FALSE(options->GetBox(Options::kWideScreenId)->GetOffsetDraw());
    shot = MenuPicture(game);
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    EXPECT_TRUE(CornersDrawn(shot)) << "full screen, widescreen";

    ASSERT_NE(OpenOptions(game), nullptr);
    options = ClickBoxAndRebuild(game, Options::kWideScreenId);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->GetBox(Options::kFullScreenId)->checked);
    EXPECT_FALSE(options->GetBox(Options::kWideScreenId)->checked);
    shot = MenuPicture(game);
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);
    EXPECT_TRUE(CornersDrawn(shot)) << "full screen, no widescreen";

    // Widescreen again, then back to the window.
    ASSERT_NE(OpenOptions(game), nullptr);
    options = ClickBoxAndRebuild(game, Options::kWideScreenId);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->GetBox(Options::kWideScreenId)->checked);
    options = ClickBoxAndRebuild(game, Options::kFullScreenId);

    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->GetBox(Options::kFullScreenId)->checked);
    shot = MenuPicture(game);
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);
    EXPECT_TRUE(CornersDrawn(shot)) << "window";

    ASSERT_TRUE(gametest::QuitFromMainMenu(game));
    ASSERT_TRUE(game.RunUntilExit(300));
    EXPECT_NE(game.ReadUserFile("settings_reg.xml").find("<Boolean id=\"isWideScreen\">true</Boolean>"),
              std::string::npos)
        << game.ReadUserFile("settings_reg.xml");
}

// A mode switched behind the screen's back (Alt+Enter) is followed: the box
// changes and the screen is built again for the new mode.
TEST(Options, TheFullScreenBoxFollowsAModeChangedElsewhere) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    Options* options = OpenOptions(game);
    ASSERT_NE(options, nullptr);
    const bool windowed = game.App()->IsWindowed();
    game.App()->SwitchScreenMode(!windowed);
    ASSERT_NE(game.App()->IsWindowed(), windowed) << "the display did not switch";
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Options", 1) != nullptr; }, 20));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Options")->code, Options::kRebuildCode);
    Options* again = gametest::TopScreen<Options>(game);
    ASSERT_NE(again, nullptr);
    game.Ticks(2);
    EXPECT_EQ(again->GetBox(Options::kFullScreenId)->checked, windowed);
}

} // namespace
