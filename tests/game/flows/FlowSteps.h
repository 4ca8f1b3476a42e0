#pragma once

// Steps shared by the whole-game flows: a player's way between the menu,
// the map and the level, what a run leaves behind (its screen changes and
// its user files) for comparing one run with the next.

#include "game/map/worldmap/Map.h"
#include "game/shell/Profile.h"
#include "support/game/GameDriver.h"
#include "support/game/MenuSteps.h"
#include "support/game/SceneSupport.h"

#include <filesystem>
#include <map>
#include <string>

namespace flows {

using gametest::GameDriver;
using gametest::StageRecord;

constexpr int kKeyReturn = 7, kKeyEscape = 24;

inline bool RunTo(GameDriver& game, const wchar_t* screen, int ticks = 1000) {
    return game.RunUntil([&] { return game.Top() == screen; }, ticks);
}

inline GamePlay::Profile& Player() {
    return *GamePlay::Profile::Get();
}

// Every screen change of the run with its tick, one a line.
inline std::wstring Trace(const GameDriver& game) {
    std::wstring text;
    for (const StageRecord& r : game.Records())
        text += std::to_wstring(int(r.kind)) + L" " + r.name + L" " + std::to_wstring(r.code) + L" @" +
                std::to_wstring(r.tick) + L"\n";
    return text;
}

// Every screen change of the run in order, without its tick: for runs whose
// customers walk at random, so that the time a level takes varies while
// the screens it leads through do not.
inline std::wstring ScreenLog(const GameDriver& game) {
    std::wstring text;
    for (const StageRecord& r : game.Records())
        text += std::to_wstring(int(r.kind)) + L" " + r.name + L" " + std::to_wstring(r.code) + L"\n";
    return text;
}

// The user folder's files by name, the log left out (it carries the date).
inline std::map<std::string, std::string> UserFiles(const GameDriver& game) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(game.UserFilePath(""), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "log.txt" && entry.is_regular_file(ec))
            files[name] = game.ReadUserFile(name);
    }
    return files;
}

// The map on top, once the fade that brings it in (and holds the mouse) is over.
inline Quill::Map* MapOnTop(GameDriver& game) {
    if (!RunTo(game, L"Map", 3000))
        return nullptr;
    game.Ticks(60);
    return gametest::TopScreen<Quill::Map>(game);
}

// The map's Main menu button, back to a new main menu.
inline ::testing::AssertionResult MapToMainMenu(GameDriver& game) {
    Quill::Map* map = gametest::TopScreen<Quill::Map>(game);
    if (!map)
        return ::testing::AssertionFailure() << "no map on top";
    // An award won on the way here holds the buttons until its ceremony ends.
    if (!game.RunUntil([&] { return !map->mMainMenuButton->disabled; }, 3000))
        return ::testing::AssertionFailure() << "the map's buttons stay disabled";
    ::testing::AssertionResult clicked = gametest::ClickButton(game, [&] { return map->mMainMenuButton; });
    if (!clicked)
        return clicked;
    if (!RunTo(game, L"MainMenu"))
        return ::testing::AssertionFailure() << "no main menu after the map";
    return ::testing::AssertionSuccess();
}

// From the main menu, as a new player: Play, the offered name kept with
// Return (or the given name typed over it), the opening comics skipped with
// Escape, the map, and back to the menu by the map's Main menu button, which
// leaves the map's tutorial (and counts it as seen) when it is up.
inline ::testing::AssertionResult FirstPlayBackToMenu(GameDriver& game, const std::wstring& name = L"") {
    ::testing::AssertionResult pressed = gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId);
    if (!pressed)
        return pressed;
    // Only a player who has not played yet is asked for a name.
    if (RunTo(game, L"AccountsStart", 100)) {
        game.Ticks(40);
        if (!name.empty())
            game.Type(name);
        game.Key(kKeyReturn);
        if (!game.RunUntil([&] { return game.Find(StageRecord::Finish, L"AccountsStart") != nullptr; }, 300))
            return ::testing::AssertionFailure() << "the offered name was not taken";
    }
    if (!RunTo(game, L"Comics"))
        return ::testing::AssertionFailure() << "no opening comics";
    game.Key(kKeyEscape);
    if (!RunTo(game, L"Map", 3000))
        return ::testing::AssertionFailure() << "no map after the comics";
    Quill::Map* map = gametest::TopScreen<Quill::Map>(game);
    if (!map)
        return ::testing::AssertionFailure() << "no map on top";
    // The tutorial comes over the map shortly after it; its first step
    // passes a click on the map's Main menu button on to the map.
    if (!game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 300))
        return MapToMainMenu(game);
    game.Ticks(40);
    const Quill::WidgetPos at = map->mMainMenuButton->GetAbsPos();
    if (!gametest::ClickScreenAt(game, at.x + map->mMainMenuButton->width / 2, at.y + map->mMainMenuButton->height / 2))
        return ::testing::AssertionFailure() << "the map's tutorial takes no click";
    if (!RunTo(game, L"MainMenu"))
        return ::testing::AssertionFailure() << "no main menu after the map";
    return ::testing::AssertionSuccess();
}

// The map's Play button, to the reached level in play (its intro closed,
// its banner gone); null when play did not begin.
inline TGame* PlayFromMap(GameDriver& game) {
    Quill::Map* map = gametest::TopScreen<Quill::Map>(game);
    if (!map || !gametest::ClickButton(game, [&] { return map->mPlayButton; }))
        return nullptr;
    if (!game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000))
        return nullptr;
    TGame* scene = game.Registry().game;
    return scene && gametest::StartPlay(game, *scene) ? scene : nullptr;
}

// Before the start: the first player's file no longer matches its check
// (the check's last digit changed), as a file damaged between two runs.
// False when there was no check to alter.
inline bool DamagePlayerCheck(GameDriver& game) {
    const std::string check = game.ReadUserFile("1.xml.crc");
    if (check.empty())
        return false;
    game.WriteUserFile("1.xml.crc", check.substr(0, check.size() - 1) + (check.back() == '0' ? "1" : "0"));
    return true;
}

// Exit, Yes, and the game's end: its exit status.
inline int QuitGame(GameDriver& game) {
    EXPECT_TRUE(gametest::QuitFromMainMenu(game));
    EXPECT_TRUE(game.RunUntilExit(300));
    return game.ExitStatus();
}

} // namespace flows
