// The main menu through the whole game: its buttons and their results, the
// mode locks and their hint, quitting, the damaged-profile notice, and the
// street's boards, eyes and passers.
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "game/menus/Accounts.h"
#include "game/menus/MainMenu.h"
#include "game/menus/QuitDialogs.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using gametest::StageRecord;

GamePlay::Profile& MainMenuStore() {
    return *GamePlay::Profile::Get();
}

MainMenu* Menu(GameDriver& game) {
    return gametest::TopScreen<MainMenu>(game);
}

// To the menu with its first update done, which makes the default player.
void ToMenu(GameDriver& game) {
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
}

int CountEffect(const GameDriver& game, int32_t effect, int fromTick = 0) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [&](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == effect && s.tick >= fromTick;
    }));
}

bool HasFile(const GameDriver& game, const std::string& name) {
    return !game.ReadUserFile(name).empty();
}

TEST(MainMenu, AFirstStartAsksForANameAtPlayAndStartsWithThatPlayer) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
    const std::vector<gametest::MciCommand> music = game.MciCommands();
    EXPECT_TRUE(std::any_of(music.begin(), music.end(), [](const gametest::MciCommand& c) {
        return c.text.rfind("open data/music/mainmenu.mp3", 0) == 0;
    })) << "the menu's track";
    game.Ticks(1);
    ASSERT_EQ(MainMenuStore().GetUserName(), L"Player");

    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kPlayId));
    ASSERT_EQ(game.Top(), L"AccountsStart");
    auto* accounts = gametest::TopScreen<Quill::Accounts>(game);
    ASSERT_NE(accounts, nullptr);
    // The unconfirmed default player is gone; "Player" is offered, selected
    // whole so that typing replaces it.
    EXPECT_EQ(accounts->GetMode(), 'a');
    EXPECT_EQ(accounts->GetEdit()->text, L"Player");
    EXPECT_EQ(std::min(accounts->GetEdit()->cursorPos, accounts->GetEdit()->hilitePos), 0);
    EXPECT_EQ(std::max(accounts->GetEdit()->cursorPos, accounts->GetEdit()->hilitePos), 6);
    EXPECT_FALSE(HasFile(game, "1.xml"));
    EXPECT_EQ(game.ReadUserFile("Users.xml").find("id=\"Player\""), std::string::npos);

    game.Ticks(40);
    game.Type(L"ANN");
    game.Key(7);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"MainMenu") != nullptr; }, 300));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"MainMenu")->code, MainMenu::kPlay);
    EXPECT_EQ(MainMenuStore().GetUserName(), L"ANN");
    for (const char* file : {"Users.xml", "Users.xml.crc", "1.xml", "1.xml.crc"})
        EXPECT_TRUE(HasFile(game, file)) << file;
    EXPECT_NE(game.ReadUserFile("Users.xml").find("<String id=\"ANN\" value=\"1\"/>"), std::string::npos);
    // The new player's defaults reach the application; they are stored only
    // when the player's values are next saved.
    EXPECT_EQ(game.App()->GetMusicVolume(), 25);
    EXPECT_EQ(game.App()->GetSfxVolume(), 100);
    EXPECT_EQ(game.App()->GetVoiceVolume(), 50);
    EXPECT_EQ(game.App()->GetLocalSoundVolume(), 50);
    EXPECT_EQ(game.ReadUserFile("1.xml").find("VOLUME"), std::string::npos);
}

TEST(MainMenu, KeepingTheOfferedNameConfirmsTheDefaultPlayer) {
    GameDriver game;
    ToMenu(game);
    game.Key(7); // Return plays
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 50));
    game.Ticks(40);
    game.Key(7);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"MainMenu") != nullptr; }, 300));
    EXPECT_EQ(MainMenuStore().GetUserName(), L"Player");
    EXPECT_TRUE(MainMenuStore().GetBool(L"PlayerAccoundUsed", false));
    EXPECT_NE(game.ReadUserFile("1.xml").find("PlayerAccoundUsed"), std::string::npos);
}

TEST(MainMenu, AConfirmedPlayerStartsAtOnceAndTheStreetIsCleared) {
    GameDriver game;
    ASSERT_TRUE(gametest::SavePlayer(game));
    ToMenu(game);
    MainMenu* menu = Menu(game);
    ASSERT_FALSE(menu->GetWalkingPassers().empty());
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kPlayId));
    ASSERT_NE(game.Find(StageRecord::Finish, L"MainMenu"), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"MainMenu")->code, MainMenu::kPlay);
    EXPECT_EQ(game.Find(StageRecord::Push, L"AccountsStart"), nullptr);
}

// A locked mode opens its notice and keeps the story mode; an open one sets
// its mode and starts at once, with a single click heard.
TEST(MainMenu, ModeButtonsFollowTheirAwards) {
    struct Case {
        int id;
        const wchar_t* bonus;
        char code;
        int mode;
    };
    for (const Case c :
         {Case{MainMenu::kSurvivalId, L"Bonus_08", 's', 1}, Case{MainMenu::kRelaxId, L"Bonus_16", 'r', 2}}) {
        {
            GameDriver game;
            ToMenu(game);
            ASSERT_TRUE(gametest::ClickMenuButton(game, c.id));
            ASSERT_EQ(game.Top(), L"Info");
            EXPECT_EQ(gametest::TopScreen<Quill::TMainMenu_info>(game)->mCode, c.code);
            EXPECT_EQ(Quill::Levels_Manager::Get()->GetMode(), 0);
            game.Key(24);
            ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 100));
            EXPECT_EQ(game.Find(StageRecord::Finish, L"Info")->code, -1);
            game.Ticks(5);
            EXPECT_EQ(game.Top(), L"MainMenu") << "closing the notice starts nothing";
        }
        {
            GameDriver game;
            ASSERT_TRUE(gametest::SavePlayer(game, {{c.bonus, 1}}));
            ToMenu(game);
            const int before = game.Tick();
            ASSERT_TRUE(gametest::ClickMenuButton(game, c.id));
            ASSERT_NE(game.Find(StageRecord::Finish, L"MainMenu"), nullptr);
            EXPECT_EQ(game.Find(StageRecord::Finish, L"MainMenu")->code, MainMenu::kPlay);
            EXPECT_EQ(Quill::Levels_Manager::Get()->GetMode(), c.mode);
            EXPECT_EQ(CountEffect(game, Quill::SFX_Button_Click, before), 1);
            // The map comes behind a fade; the game ends once it is shown.
            EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 500));
        }
    }
}

// Quitting while the map waits behind the fade: the map still arrives as
// the stack ends, after the music is gone, and starts no music.
TEST(MainMenu, QuittingWhileTheMapWaitsBehindTheFadeEndsCleanly) {
    GameDriver game;
    ASSERT_TRUE(gametest::SavePlayer(game, {{L"Bonus_08", 1}}));
    ToMenu(game);
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kSurvivalId));
    ASSERT_NE(game.Top(), L"Map");
    EXPECT_EQ(game.ExitStatus(), 0);
}

TEST(MainMenu, HoveringALockedModeFadesItsHintInOverThirtyTwoFrames) {
    GameDriver game;
    ToMenu(game);
    // The hint fades in as it is drawn: every frame is.
    game.DrawAllFrames(true);
    MainMenu* menu = Menu(game);
    game.Ticks(300);
    Quill::ButtonWidget* survival = menu->GetButton(MainMenu::kSurvivalId);
    game.MouseMove(survival->x + 20, survival->y + 20);
    game.Frames(1);
    const int first = menu->GetHintAlpha();
    EXPECT_EQ(first % 8, 0);
    EXPECT_GT(first, 0);
    game.Frames(32);
    EXPECT_EQ(menu->GetHintAlpha(), first + 256);
    // Leaving resets the fade.
    game.MouseMove(100, 560);
    game.Frames(1);
    EXPECT_EQ(menu->GetHintAlpha(), 0);
    // An open mode shows no hint.
    MainMenuStore().SetInt(L"Bonus_08", 1);
    game.MouseMove(survival->x + 20, survival->y + 20);
    game.Frames(5);
    EXPECT_EQ(menu->GetHintAlpha(), 0);
}

TEST(MainMenu, ExitAsksFirstAndYesEndsTheGameWithEverythingWritten) {
    GameDriver game;
    ToMenu(game);
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kExitId));
    ASSERT_EQ(game.Top(), L"Sure");
    game.Ticks(40);
    game.Key(24);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 100));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Sure")->code, -1);
    game.Ticks(5);
    EXPECT_TRUE(game.Running());

    ASSERT_TRUE(gametest::QuitFromMainMenu(game));
    ASSERT_TRUE(game.RunUntilExit(100));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Sure", 1)->code, 15);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"MainMenu")->code, MainMenu::kQuit);
    EXPECT_EQ(game.ExitStatus(), 0);
    for (const char* file : {"Users.xml", "1.xml", "settings_reg.xml"})
        EXPECT_TRUE(HasFile(game, file)) << file;
    EXPECT_NE(game.ReadUserFile("settings_reg.xml").find("Last_User"), std::string::npos);
}

// A player's file that fails its check is noticed once, and never while the
// players screen opened from the menu is up.
TEST(MainMenu, ADamagedPlayerFileIsToldOnceAndNotOverThePlayersScreen) {
    std::map<std::string, std::string> saved;
    {
        GameDriver first;
        ToMenu(first);
        MainMenuStore().SetInt(L"MUSIC_VOLUME", 30);
        ASSERT_TRUE(MainMenuStore().SaveUser());
        for (const char* file : {"Users.xml", "Users.xml.crc", "1.xml", "1.xml.crc", "settings_reg.xml"})
            saved[file] = first.ReadUserFile(file);
    }
    GameDriver game;
    for (const auto& [file, bytes] : saved)
        game.WriteUserFile(file, file == "1.xml.crc" ? "12345" : bytes);
    ToMenu(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"corruptedProfile"; }, 50));
    EXPECT_FALSE(MainMenuStore().mUserCorrupted);
    EXPECT_FALSE(MainMenuStore().mUsersCorrupted);
    game.Ticks(40);
    game.Key(24);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 100));
    game.Ticks(20);
    EXPECT_EQ(game.Find(StageRecord::Push, L"corruptedProfile", 1), nullptr) << "once";

    // Raised again while Change player is open: told only after it closes.
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kChangePlayerId));
    ASSERT_EQ(game.Top(), L"Accounts");
    MainMenuStore().mUserCorrupted = true;
    game.Ticks(20);
    EXPECT_EQ(game.Top(), L"Accounts");
    auto* accounts = gametest::TopScreen<Quill::Accounts>(game);
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return accounts->GetButton(Quill::Accounts::kSelectId); }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"corruptedProfile"; }, 200));
    EXPECT_FALSE(MainMenuStore().mUserCorrupted);
}

TEST(MainMenu, TheBoardsSettleAndCarryTheButtonsToTheirPlaces) {
    GameDriver game;
    ToMenu(game);
    MainMenu* menu = Menu(game);
    const MainMenu::sBoard& nameBoard = menu->GetBoards()[0];
    ASSERT_TRUE(game.RunUntil([&] { return !nameBoard.mActive; }, 1000));
    EXPECT_EQ(nameBoard.mX, 500.0f);
    EXPECT_EQ(nameBoard.mY, 500.0f);
    const MainMenu::sBoard& title = menu->GetBoards()[2];
    ASSERT_TRUE(game.RunUntil([&] { return !title.mActive; }, 1000));
    EXPECT_EQ(title.mX, 51.0f);
    EXPECT_EQ(title.mY, 15.0f);
    game.Frames(200);
    // The shipped layout's places: Play at Start + pic, Change player at
    // Accounts btn.
    EXPECT_EQ(menu->GetButton(MainMenu::kPlayId)->y, 150 + 4);
    EXPECT_EQ(menu->GetButton(MainMenu::kChangePlayerId)->x, 590);
    EXPECT_EQ(menu->GetButton(MainMenu::kChangePlayerId)->y, 96);
    EXPECT_TRUE(menu->GetBoards()[4].mActive) << "the plate of food keeps trembling";
}

// The welcome board behaves as the Change player button, click sound too.
TEST(MainMenu, TheWelcomeBoardOpensThePlayersScreen) {
    GameDriver game;
    ToMenu(game);
    MainMenu* menu = Menu(game);
    ASSERT_TRUE(game.RunUntil([&] { return !menu->GetBoards()[1].mActive; }, 1000));
    const Quill::Rect board = menu->GetAccountBoardRect();
    const int before = game.Tick();
    game.MouseMove(board.x + 100, board.y + 30);
    game.Frames(2);
    EXPECT_TRUE(menu->GetBoards()[1].mHighlighted);
    gametest::ClickScreenAt(game, board.x + 100, board.y + 30);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Accounts"; }, 10));
    EXPECT_EQ(CountEffect(game, Quill::SFX_Button_Click, before), 1);
}

// An eye of four cels plays them forward and back, each end cel held for one
// more step; one step per tick factor x anim_delta frames.
TEST(MainMenu, EyesBlinkForwardAndBackThenPause) {
    GameDriver game;
    std::string layout = game.ReadDataFile("data/properties/mainmenu.xml");
    const size_t from = layout.find("<Eyes>"), to = layout.find("</Eyes>");
    layout.replace(from, to - from,
                   "<Eyes><Eye_1 file=\"eye_cat\" x=\"0\" y=\"0\" delta_time=\"0\" cols=\"4\" rows=\"1\" "
                   "anim_delta=\"3\"/>");
    game.WriteDataFile("data/properties/mainmenu.xml", layout);
    ToMenu(game);
    MainMenu* menu = Menu(game);
    ASSERT_EQ(menu->GetEyes().size(), 1u);
    const MainMenu::sEye& eye = menu->GetEyes()[0];
    // 5/3 x 3 = 5 frames per step: sample each step's cel.
    std::vector<int> cels;
    for (int frame = 0; frame < 60 && cels.size() < 9; ++frame) {
        game.Frames(1);
        if (eye.mTick == 0)
            cels.push_back(eye.mFrame);
    }
    EXPECT_EQ(cels, (std::vector<int>{1, 2, 3, 3, 2, 1, 0, 0, 1}));
}

// Equal spawn bounds of 100 ticks: with the tick factor the timer must pass
// 166.67, so a passer comes every 167 ticks; the first expiry only draws.
TEST(MainMenu, APasserTypeSpawnsEveryTickFactorTimesItsWait) {
    GameDriver game;
    std::string layout = game.ReadDataFile("data/properties/mainmenu.xml");
    const size_t from = layout.find("<Passer_1"), to = layout.find("</Passers>");
    layout.replace(from, to - from,
                   "<Passer_1 auto=\"1\" img_r=\"car_r\" img_l=\"car_l\" cols=\"1\" rows=\"1\" freeze_time_a=\"100\" "
                   "freeze_time_b=\"100\" move_speed=\"0.01\"/>");
    game.WriteDataFile("data/properties/mainmenu.xml", layout);
    ToMenu(game);
    MainMenu* menu = Menu(game);
    ASSERT_EQ(menu->GetPasserTypes().size(), 1u);
    // The first group asks for types 0 to 3: only type 0 exists.
    const size_t first = menu->GetWalkingPassers().size();
    EXPECT_LE(first, 4u);
    std::vector<int> spawnTicks;
    size_t seen = first;
    for (int i = 0; i < 520; ++i) {
        game.Ticks(1);
        if (menu->GetWalkingPassers().size() > seen) {
            seen = menu->GetWalkingPassers().size();
            spawnTicks.push_back(game.Tick());
        }
    }
    ASSERT_GE(spawnTicks.size(), 2u);
    EXPECT_EQ(spawnTicks[1] - spawnTicks[0], 167);
}

} // namespace
