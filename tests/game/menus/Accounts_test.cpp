// The players screen through the whole game: creating, refusing, selecting
// and deleting players, and what reaches the profile files.
#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "game/menus/Accounts.h"
#include "game/menus/MainMenu.h"
#include "game/menus/QuitDialogs.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <fstream>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using gametest::StageRecord;
using Quill::Accounts;

constexpr int kReturn = 7, kEscape = 24, kBackspace = 22;

GamePlay::Profile& Store() {
    return *GamePlay::Profile::Get();
}

// Lists the players (each with its own file) and makes the first current,
// with the given music volumes saved in their files.
void AddPlayers(const std::vector<std::pair<std::wstring, int>>& players) {
    for (const auto& [name, music] : players) {
        Store().SelectUser(name);
        Store().SetInt(L"MUSIC_VOLUME", music);
        Store().SaveUser();
    }
    Store().LoadUser(players.front().first);
}

// To the menu (its first update makes "Player"), then the given players in
// place of the default one.
void ToMenuWith(GameDriver& game, const std::vector<std::pair<std::wstring, int>>& players) {
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    if (players.empty())
        return;
    Store().DeleteUser(L"Player");
    Store().LoadUser(L"Users");
    Store().RemoveString(L"Player");
    Store().SaveUser();
    AddPlayers(players);
}

Accounts* OpenAccounts(GameDriver& game) {
    if (!gametest::ClickMenuButton(game, MainMenu::kChangePlayerId) || game.Top() != L"Accounts")
        return nullptr;
    return gametest::TopScreen<Accounts>(game);
}

::testing::AssertionResult Press(GameDriver& game, Accounts* accounts, int id) {
    return gametest::ClickButton(game, [=] { return accounts->GetButton(id); });
}

void Erase(GameDriver& game, int characters) {
    for (int i = 0; i < characters; ++i)
        game.Key(kBackspace);
    game.Ticks(1);
}

bool Listed(const GameDriver& game, const std::string& name) {
    return game.ReadUserFile("Users.xml").find("id=\"" + name + "\"") != std::string::npos;
}

int ErrorKind(GameDriver& game) {
    if (!game.RunUntil([&] { return game.Top() == L"Account_NewName_Error"; }, 20))
        return -1;
    return gametest::TopScreen<Quill::TAccount_NewName_Error>(game)->mKind;
}

void CloseError(GameDriver& game) {
    game.Ticks(40);
    game.Key(kEscape);
    game.RunUntil([&] { return game.Top() == L"Accounts"; }, 100);
}

// Names are refused when taken (A to Z without case), empty or blank, and
// so are the names the users list keeps for itself, with the same message as
// a taken one; after a refusal Enter takes names again.
TEST(Accounts, NewNamesAreCheckedAndEnterWorksAgainAfterARefusal) {
    GameDriver game;
    ToMenuWith(game, {{L"ANN", 25}});
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    ASSERT_TRUE(Press(game, accounts, Accounts::kCreateId));
    ASSERT_EQ(accounts->GetMode(), 'a');
    game.Ticks(20);

    game.Type(L"Ann");
    game.Key(kReturn);
    EXPECT_EQ(ErrorKind(game), 0) << "taken";
    CloseError(game);
    Erase(game, 3);
    game.Type(L"   ");
    game.Key(kReturn);
    EXPECT_EQ(ErrorKind(game), 1) << "blank";
    CloseError(game);
    Erase(game, 3);
    const std::string users = game.ReadUserFile("Users.xml");
    size_t typed = 0;
    for (const wchar_t* reserved : {L"Users", L"File no exist", L"No in list"}) {
        Erase(game, int(typed));
        game.Type(reserved);
        typed = std::wcslen(reserved);
        game.Key(kReturn);
        EXPECT_EQ(ErrorKind(game), 0) << Quill::WideToNarrow(reserved);
        CloseError(game);
        EXPECT_EQ(accounts->GetMode(), 'a');
    }
    EXPECT_EQ(game.ReadUserFile("Users.xml"), users);

    Erase(game, int(typed));
    game.Type(L"Bob");
    game.Key(kReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Accounts")->code, Accounts::kClosed);
    EXPECT_EQ(Store().GetUserName(), L"Bob");
    EXPECT_TRUE(Listed(game, "Bob"));
}

// The first Play asks a name over the offered "Player": a name the users
// list keeps for itself is refused there too, and the list never maps it.
TEST(Accounts, TheFirstPlayRefusesAReservedName) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kPlayId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100));
    game.Ticks(40);
    game.Type(L"File no exist");
    game.Key(kReturn);
    EXPECT_EQ(ErrorKind(game), 0);
    game.Ticks(40);
    game.Key(kEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100));
    Erase(game, 13);
    game.Type(L"Tavi");
    game.Key(kReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"AccountsStart") != nullptr; }, 300));
    EXPECT_FALSE(Listed(game, "File no exist"));
    EXPECT_TRUE(Listed(game, "Tavi"));
    EXPECT_EQ(Store().GetUserName(), L"Tavi");
}

// A name that is another player's but for full-width small letters is the
// same stored name: it is refused and the other player keeps its file.
TEST(Accounts, AFullWidthNameCannotTakeAnotherPlayersEntry) {
    GameDriver game;
    ToMenuWith(game, {{L"ann", 40}});
    const std::string users = game.ReadUserFile("Users.xml");
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    ASSERT_TRUE(Press(game, accounts, Accounts::kCreateId));
    // As the login name may offer it: set, not typed.
    accounts->GetEdit()->SetText(L"\xff41\xff4e\xff4e");
    ASSERT_TRUE(Press(game, accounts, Accounts::kOkId));
    EXPECT_EQ(ErrorKind(game), 0);
    EXPECT_EQ(game.ReadUserFile("Users.xml"), users);
    EXPECT_EQ(Accounts::NormalizeFullWidth(L"\xff41\xff5a\xff21!"), L"az\xff21!") << "small letters only";
}

TEST(Accounts, SixPlayersOfferNoCreateUntilOneIsDeleted) {
    GameDriver game;
    ToMenuWith(game, {{L"A", 25}, {L"B", 25}, {L"C", 25}, {L"D", 25}, {L"E", 25}, {L"F", 25}});
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    game.Ticks(60);
    EXPECT_FALSE(accounts->IsCreateAllowed());
    EXPECT_FALSE(accounts->GetButton(Accounts::kCreateId)->visible);
    EXPECT_TRUE(accounts->GetButton(Accounts::kSelectId)->visible);

    ASSERT_TRUE(Press(game, accounts, Accounts::kDeleteId));
    ASSERT_TRUE(Press(game, accounts, Accounts::kOkId));
    ASSERT_TRUE(game.RunUntil([&] { return accounts->GetMode() == 'm'; }, 200));
    game.Ticks(10);
    EXPECT_TRUE(accounts->GetButton(Accounts::kCreateId)->visible);
    EXPECT_FALSE(Listed(game, "A"));
    EXPECT_EQ(accounts->GetList()->GetLineCount(), 5);
}

// Players made one by one as a player makes them; at six the place of New
// says why there is no New.
TEST(Accounts, AtSixPlayersTheScreenSaysWhyThereIsNoNew) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    for (const wchar_t* name : {L"Ann", L"Bob", L"Cid", L"Dee", L"Eve"}) {
        Accounts* accounts = OpenAccounts(game);
        ASSERT_NE(accounts, nullptr);
        ASSERT_TRUE(Press(game, accounts, Accounts::kCreateId));
        game.Ticks(20);
        game.Type(name);
        game.Key(kReturn);
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200)) << name;
    }
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    game.Ticks(60);
    ASSERT_EQ(accounts->GetList()->GetLineCount(), 6);
    const Quill::Widget* create = accounts->GetButton(Accounts::kCreateId);
    EXPECT_FALSE(create->visible);
    // The words stand where the button would: light text on the window.
    const gametest::Screenshot shot = game.TakeScreenshot();
    int lit = 0;
    for (int y = create->y; y < create->y + create->height; ++y)
        for (int x = create->x; x < create->x + create->width; ++x)
            lit += (shot.At(x, y) & 0xff) > 0xd0 && ((shot.At(x, y) >> 16) & 0xff) > 0xd0;
    EXPECT_GT(lit, 40) << "no message in place of New";
    // All of it: no word is dropped to fit its place.
    gametest::TextBoxes texts;
    accounts->Draw(&texts);
    for (const gametest::TextBox& text : texts.boxes)
        EXPECT_FALSE(text.cut) << "\"" << Quill::WideToNarrow(text.text) << "\" loses words";
}

TEST(Accounts, DeletingTheLastPlayerAsksForANewOne) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    ASSERT_TRUE(Press(game, accounts, Accounts::kDeleteId));
    ASSERT_TRUE(Press(game, accounts, Accounts::kOkId));
    ASSERT_TRUE(game.RunUntil([&] { return accounts->GetMode() == 'a'; }, 200));
    EXPECT_EQ(Store().GetUserName(), L"");
    EXPECT_EQ(accounts->GetList()->GetLineCount(), 0);
    EXPECT_FALSE(Listed(game, "Player"));
    EXPECT_TRUE(game.ReadUserFile("1.xml").empty());
}

TEST(Accounts, ADoubleClickChoosesThatPlayerWithItsVolumes) {
    GameDriver game;
    ToMenuWith(game, {{L"Ann", 40}, {L"Bob", 70}});
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    game.Ticks(60);
    Quill::ListWidget* list = accounts->GetList();
    const int line = list->GetLineIdx(L"Bob");
    ASSERT_GE(line, 0);
    const int itemHeight = list->GetItemHeight();
    game.MouseMove(list->x + list->width / 2, list->y + line * itemHeight + itemHeight / 2);
    game.Ticks(1);
    game.DoubleClick(list->x + list->width / 2, list->y + line * itemHeight + itemHeight / 2);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
    EXPECT_EQ(Store().GetUserName(), L"Bob");
    EXPECT_EQ(game.App()->GetMusicVolume(), 70);
}

// Each name is written on a row picture 44 pixels high: a click anywhere
// on a row, even just above its lower edge, picks the player written on it.
TEST(Accounts, AClickNearARowsLowerEdgePicksThatRowsPlayer) {
    GameDriver game;
    ToMenuWith(game, {{L"Ann", 40}, {L"Bob", 70}});
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    game.Ticks(60);
    Quill::ListWidget* list = accounts->GetList();
    for (const wchar_t* name : {L"Ann", L"Bob"}) {
        const int line = list->GetLineIdx(name);
        ASSERT_GE(line, 0);
        gametest::ClickWidgetAt(game, list, list->x + list->width / 2, accounts->GetRowTop(line) + 41);
        game.Ticks(2);
        EXPECT_EQ(accounts->GetUserName(), name);
    }
}

// The users list names a file "../x": deleting that player removes only the
// list entry; nothing outside the profile folder is touched.
TEST(Accounts, ATamperedFileNameDeletesNothingButTheEntry) {
    GameDriver game;
    ToMenuWith(game, {{L"Ann", 25}});
    Store().LoadUser(L"Users");
    Store().SetString(L"Bob", L"../x");
    ASSERT_TRUE(Store().SaveUser());
    Store().LoadUser(L"Ann");
    const std::string outside = game.UserFilePath("../x.xml");
    std::ofstream(outside) << "<Profile/>";

    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    game.Ticks(60);
    Quill::ListWidget* list = accounts->GetList();
    const int line = list->GetLineIdx(L"Bob");
    ASSERT_GE(line, 0);
    gametest::ClickWidgetAt(game, list, list->x + list->width / 2,
                            list->y + line * list->GetItemHeight() + list->GetItemHeight() / 2);
    game.Ticks(2);
    ASSERT_EQ(accounts->GetUserName(), L"Bob");
    ASSERT_TRUE(Press(game, accounts, Accounts::kDeleteId));
    ASSERT_TRUE(Press(game, accounts, Accounts::kOkId));
    ASSERT_TRUE(game.RunUntil([&] { return accounts->GetMode() == 'm'; }, 200));
    EXPECT_FALSE(Listed(game, "Bob"));
    EXPECT_TRUE(Listed(game, "Ann"));
    std::ifstream kept(outside);
    EXPECT_TRUE(kept.good());
    EXPECT_NE(game.Log().find("no file of \"Bob\" was removed"), std::string::npos);
    std::remove(outside.c_str());
}

// After a deletion the remaining player is loaded, so the save at the end
// writes that player's own values into its file.
TEST(Accounts, AfterADeletionTheNextPlayerKeepsItsValues) {
    GameDriver game;
    ToMenuWith(game, {{L"Ann", 30}, {L"Bob", 40}});
    Accounts* accounts = OpenAccounts(game);
    ASSERT_NE(accounts, nullptr);
    ASSERT_EQ(accounts->GetUserName(), L"Ann");
    ASSERT_TRUE(Press(game, accounts, Accounts::kDeleteId));
    ASSERT_TRUE(Press(game, accounts, Accounts::kOkId));
    ASSERT_TRUE(game.RunUntil([&] { return accounts->GetMode() == 'm'; }, 200));
    game.CloseWindow();
    ASSERT_TRUE(game.RunUntilExit(200));
    EXPECT_EQ(game.ExitStatus(), 0);
    const std::string bob = game.ReadUserFile("2.xml");
    EXPECT_NE(bob.find("<Integer id=\"MUSIC_VOLUME\" value=\"40\"/>"), std::string::npos) << bob;
    EXPECT_EQ(bob.find("_1_2_LastUser"), std::string::npos) << "not the users list";
    EXPECT_TRUE(Listed(game, "Bob"));
}

// The login name is offered as a new player's name; one the store keeps for
// itself is never offered, and control characters (which went into the users
// list raw) are left out of it.
TEST(Accounts, TheLoginNameIsOfferedUnlessItIsReserved) {
    struct Case {
        const char* login;
        const wchar_t* offered;
    };
    const Case cases[] = {
        {"_1_2_LastUser_3_4_5_6_7_8_9_10", L""}, {"Users", L""}, {"tavi.k", L"tavi.k"}, {"ta\tvi\x7F\x01", L"tavi"}};
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    // An empty users list keeps the offer in the field.
    Store().DeleteUser(L"Player");
    Store().LoadUser(L"Users");
    Store().RemoveString(L"Player");
    Store().SaveUser();
    // The login name the engine read at start, replaced for the test.
    char* login = const_cast<char*>(KMiscTools::getUserName());
    for (const Case& c : cases) {
        std::strcpy(login, c.login);
        Accounts accounts;
        EXPECT_EQ(accounts.GetEdit()->text, c.offered) << c.login;
    }
}

} // namespace
