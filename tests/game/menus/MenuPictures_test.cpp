// The looks of the menu, the players screen in its modes and each dialog,
// compared with golden pictures on the software device. The menu is shown
// without what moves at random.
#include "framework/widgets/EditWidget.h"
#include "game/menus/Accounts.h"
#include "game/menus/MainMenu.h"
#include "game/menus/QuitDialogs.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using Quill::Accounts;

// To the calm menu with its boards at rest.
void ToSettledMenu(GameDriver& game) {
    // The calming comes before the start, so the menu is already without its random movement when
    // it first appears.
    gametest::CalmMainMenu(game);
    // ASSERT_TRUE leaves by a plain return, so this helper has to return void. It ends only the
    // helper: the calling test goes on with the failure recorded.
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    // The pointer is drawn too: always at one place.
    game.MouseMove(790, 330);
    // The boards need this time to come to rest; a picture taken earlier would catch them on the
    // way.
    game.Ticks(400);
}

// Runs a pushed screen's pop-in to its end.
void Settle(GameDriver& game) {
    game.Ticks(80);
    // One more frame draws the state that the last tick left, so the picture does not show an
    // older one.
    game.Frames(1);
}

TEST(MenuPictures, TheSettledMenu) {
    GameDriver game;
    ToSettledMenu(game);
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("menu_settled"));
}

TEST(MenuPictures, ThePlayersScreenInItsModes) {
    GameDriver game;
    ToSettledMenu(game);
    // A fixed player name keeps the list the same from run to run.
    GamePlay::Profile::Get()->SelectUser(L"Ann");
    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kChangePlayerId));
    auto* accounts = gametest::TopScreen<Accounts>(game);
    ASSERT_NE(accounts, nullptr);
    Settle(game);
    EXPECT_TRUE(game.MatchesGolden("accounts_list"));

    ASSERT_TRUE(gametest::ClickButton(game, [&] { return accounts->GetButton(Accounts::kCreateId); }));
    // The name is typed before the wait, so the golden picture holds the field with its text.
    game.Type(L"Tavi");
    Settle(game);
    EXPECT_TRUE(game.MatchesGolden("accounts_new_player"));
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return accounts->GetButton(Accounts::kOkId); }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));

    ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kChangePlayerId));
    // OK closed the first players screen, so the pointer is fetched anew for the one just opened.
    accounts = gametest::TopScreen<Accounts>(game);
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return accounts->GetButton(Accounts::kDeleteId); }));
    Settle(game);
    EXPECT_TRUE(game.MatchesGolden("accounts_delete"));
}

TEST(MenuPictures, EachDialog) {
    GameDriver game;
    ToSettledMenu(game);
    // A captureless lambda converts to the plain function pointer in make, so each dialog is built
    // only when its turn in the loop comes.
    struct Shown {
        const char* golden;
        const wchar_t* name;
        Quill::Widget* (*make)();
    };
    // Two stage names appear twice: there the constructor argument picks the text, 's' or 'r' and
    // 0 or 1, and only the golden name tells the pictures apart.
    const Shown dialogs[] = {
        {"dialog_sure", L"Sure", [] { return static_cast<Quill::Widget*>(new Quill::TMainMenu_sure()); }},
        {"dialog_corrupted_profile", L"corruptedProfile",
         [] { return static_cast<Quill::Widget*>(new Quill::corruptedProfile()); }},
        {"dialog_info_survival", L"Info", [] { return static_cast<Quill::Widget*>(new Quill::TMainMenu_info('s')); }},
        {"dialog_info_relax", L"Info", [] { return static_cast<Quill::Widget*>(new Quill::TMainMenu_info('r')); }},
        {"dialog_name_taken", L"Account_NewName_Error",
         [] { return static_cast<Quill::Widget*>(new Quill::TAccount_NewName_Error(0)); }},
        {"dialog_name_empty", L"Account_NewName_Error",
         [] { return static_cast<Quill::Widget*>(new Quill::TAccount_NewName_Error(1)); }},
    };
    MainMenu* menu = gametest::TopScreen<MainMenu>(game);
    for (const Shown& d : dialogs) {
        game.Stage().Push(d.name, d.make(), menu, false, 0);
        Settle(game);
        EXPECT_TRUE(game.MatchesGolden(d.golden)) << d.golden;
        // 24 is Escape, which has to close each of these dialogs.
        game.Key(24);
        // A dialog that stayed open would lie under the next ones and spoil their pictures, so the
        // test stops here instead of going on.
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 100));
        game.Ticks(40); // the dimmer's fade-out
    }
}

} // namespace
