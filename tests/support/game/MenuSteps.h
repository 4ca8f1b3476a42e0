#pragma once

// A player's steps through the main menu for the game tests: pressing its
// buttons and answering its dialogs with real clicks, once the button has
// come to rest and shows, and only where a player's click would reach it.

#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/menus/MainMenu.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TMyDialog.h"
#include "support/game/ClickReach.h"
#include "support/game/GameDriver.h"

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace gametest {

// The screen on top of the stack as its class, or null.
template <class Screen> Screen* TopScreen(GameDriver& game) {
    const auto& actors = game.Stage().GetActors();
    return actors.empty() ? nullptr : dynamic_cast<Screen*>(actors.back().GetWidget());
}

// The widget of the topmost screen of that name, or null.
inline Quill::Widget* ScreenWidget(const GameDriver& game, const std::wstring& name) {
    const auto& actors = game.Stage().GetActors();
    for (auto it = actors.rbegin(); it != actors.rend(); ++it)
        if (it->GetName() == name)
            return it->GetWidget();
    return nullptr;
}

// Clicks the middle of a button once it shows and has stopped moving; fails
// without clicking when the button is then disabled, hidden or covered.
inline ::testing::AssertionResult ClickButton(GameDriver& game, const std::function<Quill::Widget*()>& find) {
    // Boards carry the menu's buttons in; a button counts as resting once
    // it has kept its place for a while.
    int lastY = -100000, stillChecks = 0;
    const bool ready = game.RunUntil(
        [&] {
            Quill::Widget* button = find();
            if (!button || !button->visible) {
                stillChecks = 0;
                return false;
            }
            stillChecks = button->y == lastY ? stillChecks + 1 : 0;
            lastY = button->y;
            return stillChecks >= 10;
        },
        1000);
    if (!ready)
        return ::testing::AssertionFailure() << "the button never came to rest";
    Quill::Widget* button = find();
    const Quill::WidgetPos at = button->GetAbsPos();
    const int x = at.x + button->width / 2, y = at.y + button->height / 2;
    ::testing::AssertionResult reaches = ClickReaches(game, button, x, y);
    if (!reaches)
        return reaches;
    game.Click(x, y);
    game.Ticks(1);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult ClickMenuButton(GameDriver& game, int id) {
    return ClickButton(game, [&]() -> Quill::Widget* {
        auto* menu = TopScreen<GameScreens::MainMenu>(game);
        return menu ? menu->GetButton(id) : nullptr;
    });
}

// Answers the dialog on top with Yes (true) or No.
inline ::testing::AssertionResult AnswerDialog(GameDriver& game, bool yes) {
    return ClickButton(game, [&]() -> Quill::Widget* {
        auto* dialog = TopScreen<Quill::TMyDialog>(game);
        return dialog ? (yes ? dialog->mYesButton : dialog->mNoButton) : nullptr;
    });
}

// Exit, then Yes on "Sure": the menu ends with 0 and the game shuts down.
inline ::testing::AssertionResult QuitFromMainMenu(GameDriver& game) {
    ::testing::AssertionResult pressed = ClickMenuButton(game, GameScreens::MainMenu::kExitId);
    if (!pressed)
        return pressed;
    if (!game.RunUntil([&] { return game.Top() == L"Sure"; }, 100))
        return ::testing::AssertionFailure() << "no \"Sure\" dialog";
    return AnswerDialog(game, true);
}

// The main menu without what moves at random (the people walking past, the
// blinking eyes and the trembling plate of food), so that its pictures are
// the same in every run: the random draws mix in the clock, which the
// loading thread's waits move on by a varying amount.
inline void CalmMainMenu(GameDriver& game) {
    std::string layout = game.ReadDataFile("data/properties/mainmenu.xml");
    const size_t from = layout.find("<Eyes>"), to = layout.find("</Passers>");
    if (from != std::string::npos && to != std::string::npos)
        layout.erase(from, to + std::string("</Passers>").size() - from);
    game.WriteDataFile("data/properties/mainmenu.xml", layout);
    game.RemoveDataFile("data/mainmenu/foods.png");
}

// No pictures for the people walking past the menu. The menu preloads them
// each time it is shown, also when a screen pushed over it in a test ends;
// without them that preload adds nothing to the loader's counts.
inline void EmptyMenuStreet(GameDriver& game) {
    const std::filesystem::path folder = std::filesystem::path(game.ProgramFolder()) / "data/mainmenu_passers";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files.push_back("data/mainmenu_passers/" + entry.path().filename().string());
    for (const std::string& file : files)
        game.RemoveDataFile(file);
}

// A value of the current player as his file holds it; -1 when it is not
// there.
inline int SavedInt(const wchar_t* key) {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    std::map<std::wstring, int32_t> values;
    if (!profile->PeekIntegers(profile->GetFileName(profile->GetUserName()), &values) || !values.count(key))
        return -1;
    return values[key];
}

// Values of a player's file by key.
using PlayerValues = std::map<std::wstring, int32_t>;

// Every story comics marked seen, as the data's comics list names them
// (below `before`), so that Play and the level ends lead to the map.
inline PlayerValues ComicsSeen(const GameDriver& game, int before = 1000) {
    PlayerValues seen;
    const std::string list = game.ReadDataFile("data/properties/comics/comics_settings.xml");
    const std::regex entry("<Comics_([0-9]{1,2})");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
        if (const int level = std::stoi((*it)[1].str()); level < before)
            seen[L"Comics_" + std::to_wstring(level)] = 1;
    return seen;
}

// Before the start: the file of the default player ("Player", whom a start
// without a chosen player loads) as his earlier sessions left it, with
// these values and his name confirmed, so that Play goes on without asking
// for one. The game's own store writes it and the users list naming it
// into the user folder; values of a file already there are kept unless
// given.
inline ::testing::AssertionResult SavePlayer(GameDriver& game, const PlayerValues& values = {}) {
    if (game.Running())
        return ::testing::AssertionFailure() << "the player's file is written before the start";
    const std::wstring name = L"Player";
    GamePlay::Profile::Reset();
    bool saved = false;
    {
        GamePlay::Profile store(Quill::NarrowToWide(game.UserFilePath("")));
        if (!store.LoadUser(name)) {
            if (!store.LoadUser(L"Users"))
                store.SelectUser(L"Users");
            store.SetUserName(L"Users");
            store.SetString(name, store.AddUser());
            store.SaveUser();
            store.SelectUser(name);
        }
        for (const auto& [key, value] : values)
            store.SetInt(key, value);
        store.SetBool(L"PlayerAccoundUsed", true);
        saved = store.SaveUser();
    }
    GamePlay::Profile::Reset();
    if (!saved)
        return ::testing::AssertionFailure() << "the player's file could not be written";
    return ::testing::AssertionSuccess();
}

} // namespace gametest
