// What play reaches. Each test plays a compact road through the whole game
// (the driver records every screen pushed and, while a level runs, its
// kitchen devices, bonuses, customer types and mode) and compares that
// record with the full lists the game itself holds: the screen names its
// sources push, the device kinds of the level content, the bonus ids, the
// customer types of the customer content and the three modes. Whatever no
// player can reach stands in a named list below with the reason; anything
// else missing fails with its name.
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/flows/FlowSteps.h"
#include "game/menus/Accounts.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Options.h"
#include "game/menus/PauseMenu.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/Reachability.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace flows;
using GameScreens::MainMenu;
using gametest::Reachability;
using Quill::PauseMenu;
using Quill::TBonuses_manager;
namespace Keys = GamePlay::ProfileKeys;

// Screens the game knows but no play can bring, with the reason.
const std::map<std::wstring, const char*> kUnreachableScreens = {
    {L"Shop", "the game manager answers its end, but nothing pushes it"},
    {L"Upgrade buy window", "only the staff upgrade opens it, and that device is made but never put on the "
                            "floor (the staff level changes at level start only)"},
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The text between the quote at `quote` and the next one.
std::string QuotedAt(const std::string& text, size_t quote) {
    const size_t end = text.find('"', quote + 1);
    return end == std::string::npos ? std::string() : text.substr(quote + 1, end - quote - 1);
}

bool IsIdentifier(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Every screen name the game's sources push on the stage (by literal or by
// a class's stage-name constant), and the names the game manager answers
// when they end.
std::set<std::wstring> ScreensTheGameNames() {
    std::set<std::wstring> screens;
    std::set<std::string> constantsPushed;
    std::map<std::string, std::string> stageNames;
    const std::filesystem::path root = std::filesystem::path(QUILL_SOURCE_DIR) / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = ReadFile(entry.path());
        for (size_t at = text.find("Push("); at != std::string::npos; at = text.find("Push(", at + 1)) {
            const size_t first = text.find_first_not_of(" \t\n", at + 5);
            if (first == std::string::npos)
                break;
            if (text.compare(first, 2, "L\"") == 0) {
                screens.insert(Wide(QuotedAt(text, first + 1)));
            } else {
                const size_t owner = text.find("::kStageName", first);
                const std::string name = text.substr(first, owner - first);
                if (owner != std::string::npos && IsIdentifier(name))
                    constantsPushed.insert(name);
            }
        }
        // A class's constant lives in the header named after it.
        const size_t constant = text.find("kStageName = L\"");
        if (extension == ".h" && constant != std::string::npos)
            stageNames[entry.path().stem().string()] = QuotedAt(text, text.find('"', constant));
        if (entry.path().filename() == "GameManager.cpp")
            for (size_t at = text.find("name == L\""); at != std::string::npos; at = text.find("name == L\"", at + 1))
                screens.insert(Wide(QuotedAt(text, text.find('"', at))));
    }
    for (const std::string& owner : constantsPushed) {
        EXPECT_TRUE(stageNames.count(owner)) << owner << "::kStageName not found";
        if (stageNames.count(owner))
            screens.insert(Wide(stageNames[owner]));
    }
    return screens;
}

// Names of the first list that the second lacks, one a line.
template <class T> std::string Missing(const std::set<T>& wanted, const std::set<T>& seen) {
    std::wostringstream text;
    for (const T& item : wanted)
        if (!seen.count(item))
            text << item << L"\n";
    const std::wstring wide = text.str();
    return std::string(wide.begin(), wide.end());
}

std::string Missing(const std::set<std::string>& wanted, const std::set<std::string>& seen) {
    std::string text;
    for (const std::string& item : wanted)
        if (!seen.count(item))
            text += item + "\n";
    return text;
}

// The "error loading" lines of the run's log, one a line: every file the
// game looked for and did not find.
std::string LoadErrors(const GameDriver& game) {
    std::istringstream log(game.Log());
    std::string errors;
    for (std::string line; std::getline(log, line);)
        if (line.find("error loading") != std::string::npos)
            errors += line + "\n";
    return errors;
}

// The main menu on top again, its buttons settled.
::testing::AssertionResult BackToMenu(GameDriver& game) {
    if (!RunTo(game, L"MainMenu", 400)) {
        const std::wstring top = game.Top();
        return ::testing::AssertionFailure() << "no main menu, top is " << std::string(top.begin(), top.end());
    }
    game.Ticks(30);
    return ::testing::AssertionSuccess();
}

// Escape on the screen on top, back to the named one.
::testing::AssertionResult EscapeTo(GameDriver& game, const wchar_t* screen) {
    game.Ticks(40);
    game.Key(kKeyEscape);
    if (!game.RunUntil([&] { return game.Top() == screen && !gametest::Fading(game); }, 400))
        return ::testing::AssertionFailure() << "Escape did not lead back";
    return ::testing::AssertionSuccess();
}

// Escape, then the pause menu once its panel has dropped.
PauseMenu* Pause(GameDriver& game) {
    game.Key(kKeyEscape);
    if (!RunTo(game, L"PauseMenu", 20))
        return nullptr;
    game.Ticks(60);
    return gametest::TopScreen<PauseMenu>(game);
}

::testing::AssertionResult PressPause(GameDriver& game, PauseMenu* menu, int id) {
    return gametest::ClickButton(game, [=] { return menu->GetButton(id); });
}

// A player who owns every award (so every bonus is on the floor and both
// arcade modes are open) and is past every comics, tutorial and
// introduction, as his saved file holds him.
gametest::PlayerValues EveryAwardPlayer(const GameDriver& game) {
    gametest::PlayerValues values = gametest::ComicsSeen(game);
    values.merge(gametest::LevelTutorialsSeen());
    for (int key = 1; key <= 19; ++key)
        values[Keys::TwoDigitKey(Keys::kBonusPrefix, key)] = 1;
    values[L"boxTutorial"] = 1;
    values[L"MAP_Tutor_enabled"] = 1;
    values[L"StatisticTutor"] = 1;
    return values;
}

// Before the start: the named player is the one who played last, whom the
// start loads (as after a session of his that followed another player's):
// the game's settings name him.
::testing::AssertionResult MakeLastPlayer(GameDriver& game, const std::string& name) {
    const std::string file = "settings_reg.xml";
    const std::string settings = game.ReadUserFile(file);
    const std::regex last("<String id=\"Last_User\">[^<]*</String>");
    if (!std::regex_search(settings, last))
        return ::testing::AssertionFailure() << "no last player in " << file;
    game.WriteUserFile(file, std::regex_replace(settings, last, "<String id=\"Last_User\">" + name + "</String>"));
    return ::testing::AssertionSuccess();
}

// From the main menu, Play to the map.
::testing::AssertionResult ToMap(GameDriver& game) {
    game.Key(kKeyReturn);
    if (!MapOnTop(game)) {
        const std::wstring top = game.Top();
        return ::testing::AssertionFailure() << "no map after Play, \"" << std::string(top.begin(), top.end())
                                             << "\" on top";
    }
    return ::testing::AssertionSuccess();
}

// From the main menu, a mode's button into its level in play.
TGame* PlayMode(GameDriver& game, int button) {
    if (!gametest::ClickMenuButton(game, button))
        return nullptr;
    if (!game.RunUntil([&] { return game.Top() == L"Map" || game.Top() == L"Game" || game.Top() == L"Statistic"; },
                       3000))
        return nullptr;
    if (game.Top() == L"Map")
        return MapOnTop(game) ? PlayFromMap(game) : nullptr;
    TGame* scene = game.Registry().game;
    return scene && gametest::StartPlay(game, *scene) ? scene : nullptr;
}

// The menus, a first story level with its tutorials, the pause menu and
// its dialogs, a level's end and its verdicts, a damaged profile and the
// relax mode's restart: every screen the game can push.
TEST(Reachability, PlayPushesEveryScreenTheGameNames) {
    {
        GameDriver game;
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(RunTo(game, L"MainMenu", 3000));
        game.Ticks(30);

        // The players' screen, with a blank name refused.
        ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kChangePlayerId));
        ASSERT_TRUE(RunTo(game, L"Accounts", 100));
        auto* accounts = gametest::TopScreen<Quill::Accounts>(game);
        ASSERT_NE(accounts, nullptr);
        ASSERT_TRUE(gametest::ClickButton(game, [&] { return accounts->GetButton(Quill::Accounts::kCreateId); }));
        game.Ticks(20);
        game.Type(L"   ");
        game.Key(kKeyReturn);
        ASSERT_TRUE(RunTo(game, L"Account_NewName_Error", 100));
        ASSERT_TRUE(EscapeTo(game, L"Accounts"));
        ASSERT_TRUE(gametest::ClickButton(game, [&] { return accounts->GetButton(Quill::Accounts::kCancelId); }));
        ASSERT_TRUE(BackToMenu(game));

        // The options and their credits.
        ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kOptionsId));
        ASSERT_TRUE(RunTo(game, L"Options", 100));
        auto* options = gametest::TopScreen<Quill::Options>(game);
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(gametest::ClickButton(game, [&] { return options->GetButton(Quill::Options::kCreditsId); }));
        ASSERT_TRUE(RunTo(game, L"Help", 200));
        ASSERT_TRUE(EscapeTo(game, L"Options"));
        ASSERT_TRUE(EscapeTo(game, L"MainMenu"));
        game.Ticks(30);

        // A locked mode tells how to open it; Exit asks first.
        ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kSurvivalId));
        ASSERT_TRUE(RunTo(game, L"Info", 100));
        ASSERT_TRUE(EscapeTo(game, L"MainMenu"));
        game.Ticks(30);
        ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kExitId));
        ASSERT_TRUE(RunTo(game, L"Sure", 100));
        ASSERT_TRUE(gametest::AnswerDialog(game, false));
        ASSERT_TRUE(BackToMenu(game));

        // Play asks the first player's name, then the opening comics and
        // the map.
        ASSERT_TRUE(gametest::ClickMenuButton(game, MainMenu::kPlayId));
        ASSERT_TRUE(RunTo(game, L"AccountsStart", 200));
        game.Ticks(20);
        game.Type(L"Tavi");
        game.Key(kKeyReturn);
        ASSERT_TRUE(RunTo(game, L"Comics", 1000));
        game.Ticks(20);
        game.Key(kKeyEscape);

        // The map's tutorial, answered as it asks, opens the first level,
        // which comes with its own tutorial. The game ends there, as when
        // the window is closed.
        gametest::Robot robot(game);
        ASSERT_TRUE(robot.AnswerMapTutorial());
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 1000));
        EXPECT_EQ(LoadErrors(game), "") << "files the game looked for and did not find";
    }
    {
        // The player's file damaged between runs: the notice, and play goes
        // on with the player made again.
        GameDriver game(GameDriver::UserFiles::Keep);
        ASSERT_TRUE(DamagePlayerCheck(game));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        ASSERT_TRUE(RunTo(game, L"corruptedProfile", 100));
        ASSERT_TRUE(EscapeTo(game, L"MainMenu"));
        game.Ticks(30);
        EXPECT_EQ(QuitGame(game), 0);
    }
    {
        // The default player, who played last, has won every award in his
        // sessions; the box's tutorial is still to come.
        GameDriver game(GameDriver::UserFiles::Keep);
        gametest::PlayerValues player = EveryAwardPlayer(game);
        player[L"boxTutorial"] = 0;
        ASSERT_TRUE(gametest::SavePlayer(game, player));
        ASSERT_TRUE(MakeLastPlayer(game, "Player"));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(30);
        ASSERT_TRUE(ToMap(game));

        // A level played to its win: food left on the board when the goals
        // are met opens the box tutorial; the countdown's verdict and the
        // results follow.
        gametest::Robot robot(game);
        ASSERT_TRUE(robot.PlayFromMap());
        gametest::LevelOutcome outcome;
        ASSERT_TRUE(robot.PlayLevel(outcome)) << outcome.Describe();
        ASSERT_NE(MapOnTop(game), nullptr);
        ASSERT_TRUE(MapToMainMenu(game));
        game.Ticks(30);

        // The relax mode: the pause menu's help, its restart (asked first
        // here) and its way back to the map (asked first too).
        TGame* scene = PlayMode(game, MainMenu::kRelaxId);
        ASSERT_NE(scene, nullptr);
        PauseMenu* menu = Pause(game);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(PressPause(game, menu, PauseMenu::kHelpId));
        ASSERT_TRUE(RunTo(game, L"Help", 100));
        ASSERT_TRUE(EscapeTo(game, L"PauseMenu"));
        game.Ticks(40);
        ASSERT_TRUE(PressPause(game, menu, PauseMenu::kRestartId));
        ASSERT_TRUE(RunTo(game, L"Relax_sure", 20));
        ASSERT_TRUE(gametest::AnswerDialog(game, false));
        ASSERT_TRUE(RunTo(game, L"PauseMenu", 200));
        game.Ticks(40);
        ASSERT_TRUE(PressPause(game, menu, PauseMenu::kExitId));
        ASSERT_TRUE(RunTo(game, L"PauseMenu_Sure", 20));
        ASSERT_TRUE(gametest::AnswerDialog(game, true));
        ASSERT_NE(MapOnTop(game), nullptr);
        ASSERT_TRUE(MapToMainMenu(game));
        EXPECT_EQ(LoadErrors(game), "") << "files the game looked for and did not find";
        EXPECT_EQ(QuitGame(game), 0);
    }

    std::set<std::wstring> wanted = ScreensTheGameNames();
    for (const auto& [name, reason] : kUnreachableScreens) {
        EXPECT_TRUE(wanted.erase(name)) << "listed as unreachable but the game no longer names it";
        EXPECT_FALSE(Reachability().screens.count(name)) << "listed as unreachable, yet play pushed it";
    }
    EXPECT_GE(wanted.size(), 20u) << "the game's screen names were not found";
    EXPECT_EQ(Missing(wanted, Reachability().screens), "") << "screens no play pushed";
}

// Every kind of each kitchen place named by some level of the content.
std::set<std::string> DevicesTheContentNames(const Quill::TXML_params& settings) {
    std::set<std::string> devices;
    for (const Quill::sLevel& level : settings.levels) {
        for (int32_t type : level.stoveTypes)
            devices.insert(gametest::DeviceName("stove", type));
        for (int32_t type : level.fuTypes)
            devices.insert(gametest::DeviceName("station", type));
        for (int32_t type : level.singleTypes)
            devices.insert(gametest::DeviceName("maker", type));
    }
    return devices;
}

// Lets the customers come until every type the current stage lets in has
// come in (nobody is served: the customers come, wait and go, and each new
// one is of a type the floor shows least).
bool LetTheStagesCustomersComeIn(GameDriver& game) {
    const int stage = Quill::Levels_Manager::Get()->GetStageOfLevel(-1);
    std::set<int> coming;
    for (int type = 0; type < Quill::Clients_manager::kClientTypes; ++type)
        if (!Quill::Clients_manager::ComesNot(type, stage))
            coming.insert(type);
    return game.RunUntil(
        [&] { return Missing(coming, Reachability().customerTypes).empty() || game.Top() != L"Game"; }, 60000);
}

// Story levels whose kitchens hold, between them, every device kind and
// whose stages let in, with the arcade modes' stage, every customer type;
// then each arcade mode from the main menu with every award owned.
TEST(Reachability, PlayPutsEveryDeviceBonusCustomerTypeAndModeOnTheFloor) {
    // Levels 21, 53 and 61 show the food makers 0-2, 3, 4 and 6, and 5 and
    // 7; each shows every stove and topping station kind.
    std::set<std::string> devices;
    for (int level : {21, 53, 61}) {
        GameDriver game;
        TGame* scene = gametest::StartStoryLevel(game, -10, {}, false, {{L"Level", level}});
        ASSERT_NE(scene, nullptr) << level;
        EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), level);
        game.Ticks(5);
        EXPECT_TRUE(LetTheStagesCustomersComeIn(game)) << "level " << level;
        if (devices.empty())
            devices = DevicesTheContentNames(*game.Registry().settings);
    }

    std::set<int> customerTypes;
    for (int button : {MainMenu::kSurvivalId, MainMenu::kRelaxId}) {
        GameDriver game;
        ASSERT_TRUE(gametest::SavePlayer(game, EveryAwardPlayer(game)));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(30);
        // The campaign's map and back.
        ASSERT_TRUE(ToMap(game));
        ASSERT_TRUE(MapToMainMenu(game));
        game.Ticks(30);
        TGame* scene = PlayMode(game, button);
        ASSERT_NE(scene, nullptr) << button;
        game.Ticks(5);
        if (button != MainMenu::kRelaxId)
            continue;
        const int types = int(game.Registry().settings->mClientSpeeds.size());
        for (int type = 0; type < types; ++type)
            customerTypes.insert(type);
        EXPECT_TRUE(LetTheStagesCustomersComeIn(game));
    }

    EXPECT_GE(devices.size(), 14u) << "the content's device kinds were not found";
    EXPECT_EQ(Missing(devices, Reachability().devices), "") << "devices no level put on the floor";

    const std::set<int> bonuses = {
        TBonuses_manager::kCoffee,        TBonuses_manager::kMusic,          TBonuses_manager::kCandies,
        TBonuses_manager::kClown,         TBonuses_manager::kSauce,          TBonuses_manager::kFoodUpgrades2,
        TBonuses_manager::kFoodUpgrades3, TBonuses_manager::kStoves2,        TBonuses_manager::kStoves3,
        TBonuses_manager::kFourOrders,    TBonuses_manager::kFiveOrders,     TBonuses_manager::kStaff2,
        TBonuses_manager::kStaff3,        TBonuses_manager::kDoubleRecharge, TBonuses_manager::kTableSpare,
        TBonuses_manager::kBonusTable,    TBonuses_manager::kSuperMenu,      TBonuses_manager::kMicrowave,
        TBonuses_manager::kButton};
    EXPECT_EQ(Missing(bonuses, Reachability().bonuses), "") << "bonus ids no level held";

    ASSERT_FALSE(customerTypes.empty()) << "the customer content names no type";
    EXPECT_EQ(Missing(customerTypes, Reachability().customerTypes), "") << "customer types that never came in";

    const std::set<int> modes = {Quill::Levels_Manager::kStory, Quill::Levels_Manager::kSurvival,
                                 Quill::Levels_Manager::kRelax};
    EXPECT_EQ(Missing(modes, Reachability().modes), "") << "modes no level ran in";
}

} // namespace
