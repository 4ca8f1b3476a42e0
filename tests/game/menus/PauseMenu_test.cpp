// The pause menu over a running level through the whole game: Escape and
// its buttons, the restart in story and relax, the way back to the map, and
// the keys coming back to the menu after the screens it opens.
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/Options.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "support/game/MenuSteps.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include "framework/widgets/WidgetManager.h"
#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {

using gametest::GameDriver;
using gametest::StageRecord;
using Quill::PauseMenu;

// The code that game.Key takes for Escape.
constexpr int kPauseMenuEscape = 24;

// The sound manager counts its mutes: the tests expect 0 while a level plays and 1 while the pause
// menu holds it.
int MuteCount(GameDriver& game) {
    return game.App()->GetSoundManager()->GetMuteCount();
}

// Escape, then the menu once its buttons show.
PauseMenu* Pause(GameDriver& game) {
    // Returns null if the menu does not come up within the limit, so callers check the result. The
    // panel may still be dropping then; PauseMenuPress does the waiting.
    game.Key(kPauseMenuEscape);
    if (!game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 20))
        return nullptr;
    return gametest::TopScreen<PauseMenu>(game);
}

// Once the panel has dropped to its place, a click on one of its buttons.
::testing::AssertionResult PauseMenuPress(GameDriver& game, PauseMenu* menu, int id) {
    // The buttons move with the panel, so a click aimed before it rests could miss.
    game.Ticks(60);
    return gametest::ClickButton(game, [=] { return menu->GetButton(id); });
}

// The music volumes sent to the media player since the given command.
std::vector<int> VolumesSince(const GameDriver& game, size_t from) {
    // The caller takes the size of MciCommands() as a mark before an action and passes it as from,
    // the index of the first newer command. Commands with a negative volume are skipped: volumes
    // 80, -1, 70 give 80, 70.
    std::vector<int> volumes;
    const std::vector<gametest::MciCommand> commands = game.MciCommands();
    for (size_t i = from; i < commands.size(); ++i)
        if (commands[i].volume >= 0)
            volumes.push_back(commands[i].volume);
    return volumes;
}

// Counts over all the records of this game, not since a mark. Each comparison adds 0 or 1, and
// both the kind and the exact name have to match.
int Count(const GameDriver& game, StageRecord::Kind kind, const std::wstring& name) {
    int n = 0;
    for (const StageRecord& r : game.Records())
        n += r.kind == kind && r.name == name;
    return n;
}

// Follows the pause through the level's state, its stopped flag and the mute count, which have to
// change together and all go back on resume.
TEST(PauseMenu, EscapePausesTheLevelAndEscapeAgainResumesItOnce) {
    GameDriver game;
    TGame* scene = gametest::PlayStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(MuteCount(game), 0);

    ASSERT_NE(Pause(game), nullptr);
    const StageRecord* push = game.Find(StageRecord::Push, L"PauseMenu");
    ASSERT_NE(push, nullptr);
    // In a Push record the code is the transition; in a Finish record it is the code the screen
    // closed with.
    EXPECT_EQ(push->code, 0) << "pushed without a transition";
    EXPECT_EQ(scene->resultState, 'p');
    EXPECT_TRUE(scene->stopped);
    EXPECT_EQ(MuteCount(game), 1) << "the level's samples are paused";

    // F3 and a second Escape reach the menu, not the level: no second menu.
    game.Key(12);
    game.Key(kPauseMenuEscape);
    // This Escape comes while the menu may already be closing. It must neither close it a second
    // time nor reach the level and pause it again.
    game.Key(kPauseMenuEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 300));
    // Extra time for a late second menu or a second closing to show in the counts below.
    game.Ticks(30);
    EXPECT_EQ(Count(game, StageRecord::Push, L"PauseMenu"), 1);
    EXPECT_EQ(Count(game, StageRecord::Finish, L"PauseMenu"), 1);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"PauseMenu")->code, PauseMenu::kResumeCode);
    EXPECT_EQ(MuteCount(game), 0) << "sounds back";
    EXPECT_FALSE(scene->stopped);
    EXPECT_EQ(scene->resultState, 'i');

    // The level pauses again afterwards.
    ASSERT_NE(Pause(game), nullptr);
}

TEST(PauseMenu, RestartInAStoryLevelStartsItAgainWithoutAsking) {
    GameDriver game;
    TGame* scene = gametest::PlayStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kRestartId));
    // The wait is for the old level's Finish record, since the top screen is called Game both
    // before and after the restart.
    game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 200);
    ASSERT_TRUE(game.Find(StageRecord::Finish, L"Game") != nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"PauseMenu")->code, PauseMenu::kRestartCode);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kRestart);
    EXPECT_EQ(game.Find(StageRecord::Push, L"Relax_sure"), nullptr);
    // The name on top is not enough: the registry has to hold a game again before the new level
    // counts as running.
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game" && game.Registry().game != nullptr; }, 3000));
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 1) << "the same level again";
}

TEST(PauseMenu, RestartInRelaxAsksAndOnlyYesRestarts) {
    GameDriver game;
    TGame* scene = gametest::PlayStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    // The level was started as a story level; only the mode is switched, before the menu opens, so
    // that Restart takes the relax way.
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kRelax);
    // Both values start away from 0, so the reset at the end can be seen.
    GamePlay::Profile::Get()->SetInt(L"RMoney", 700);
    GamePlay::Profile::Get()->SetInt(L"RClown", 1);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kRestartId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Relax_sure"; }, 20));
    ASSERT_TRUE(gametest::AnswerDialog(game, false));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 200));
    // A closing that only starts after the dialog has gone would show within these ticks.
    game.Ticks(20);
    EXPECT_EQ(game.Top(), L"PauseMenu") << "a cancelled restart keeps the menu";
    EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"RMoney", 0), 700);

    // No took only the dialog away, so the same menu pointer still serves.
    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kRestartId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Relax_sure"; }, 20));
    ASSERT_TRUE(gametest::AnswerDialog(game, true));
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 200));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"PauseMenu")->code, PauseMenu::kRestartCode);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kRestart);
    // The default of -1 tells a stored 0 from an entry that is missing.
    EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"RMoney", -1), 0) << "the relax session starts over";
    EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"RClown", -1), 0);
}

TEST(PauseMenu, ExitAsksFirstAndYesGoesBackToTheMap) {
    GameDriver game;
    ASSERT_NE(gametest::PlayStoryLevel(game), nullptr);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kExitId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu_Sure"; }, 20));
    // The mark is set before the answer, so the list holds only the volumes sent because of it or
    // after it.
    size_t commands = game.MciCommands().size();
    ASSERT_TRUE(gametest::AnswerDialog(game, false));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 200));
    game.Ticks(30);
    EXPECT_EQ(game.Top(), L"PauseMenu");
    EXPECT_EQ(menu->GetCloseAction(), 0);
    const std::vector<int> afterNo = VolumesSince(game, commands);
    // The music may still be fading in, so rising volumes are fine and only a drop fails: 40, 45,
    // 50 passes, 50, 45 does not. An empty list counts as sorted too.
    EXPECT_TRUE(std::is_sorted(afterNo.begin(), afterNo.end())) << "No leaves the music playing";

    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kExitId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu_Sure"; }, 20));
    // A new mark, so that the volumes from the first answer do not mix with the fade-out.
    commands = game.MciCommands().size();
    ASSERT_TRUE(gametest::AnswerDialog(game, true));
    game.Ticks(3);
    const std::vector<int> fading = VolumesSince(game, commands);
    // Two volumes are the least that can show a direction; the next check compares the last with
    // the first.
    ASSERT_GE(fading.size(), 2u) << "Yes fades the music out at once";
    EXPECT_LT(fading.back(), fading.front());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 2000));
    // The way to the map takes down everything above GameManager in one call, and the level itself
    // still finishes with its own code.
    const StageRecord* down = game.Find(StageRecord::PopUntil, L"GameManager");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->code, PauseMenu::kToMapCode);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kBackToMap);
    EXPECT_EQ(game.Registry().game, nullptr);
}

// Leaving for the map asks the stage once: the map that comes has no fade
// left over it and takes the pointer (its Main menu button works).
TEST(PauseMenu, LeavingForTheMapLeavesNoFadeOverTheMap) {
    GameDriver game;
    ASSERT_NE(gametest::PlayStoryLevel(game), nullptr);
    GamePlay::Profile::Get()->SetInt(L"MAP_Tutor_enabled", 1);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kExitId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu_Sure"; }, 20));
    ASSERT_TRUE(gametest::AnswerDialog(game, true));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 2000));
    // Time for a fade to run out, or for a second request to the stage to be recorded.
    game.Ticks(100);
    EXPECT_EQ(Count(game, StageRecord::PopUntil, L"GameManager"), 1);
    EXPECT_FALSE(gametest::Fading(game)) << "a fade stays over the map";

    auto* map = gametest::TopScreen<Quill::Map>(game);
    ASSERT_NE(map, nullptr);
    // A fade left over the map would take this click, and the main menu would not come.
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return map->mMainMenuButton; }));
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 1000));
}

// Escape keeps working after a screen above the menu has closed.
TEST(PauseMenu, TheKeysComeBackAfterHelpAndOptions) {
    GameDriver game;
    TGame* scene = gametest::PlayStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kHelpId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 100));
    game.Ticks(20);
    game.Key(kPauseMenuEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 200));
    // The same Escape must not go on to the menu below: that would resume the level and put Game
    // on top within these ticks.
    game.Ticks(40);
    EXPECT_EQ(game.Top(), L"PauseMenu") << "Escape closed only the help";

    ASSERT_TRUE(PauseMenuPress(game, menu, PauseMenu::kOptionsId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Options"; }, 20));
    // The options screen is looked up inside the lambda, which gives null if it is not on top. The
    // written return type lets the button pass as a plain Widget pointer.
    ASSERT_TRUE(gametest::ClickButton(game, [&]() -> Quill::Widget* {
        auto* options = gametest::TopScreen<Quill::Options>(game);
        return options ? options->GetButton(Quill::Options::kOkId) : nullptr;
    }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 200));
    // Escape has to work again without any click on the menu first, as a click could itself bring
    // the keys back.
    game.Key(kPauseMenuEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 300));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"PauseMenu")->code, PauseMenu::kResumeCode);
    EXPECT_FALSE(scene->stopped);
}

// The menu's reader stops at its Exit element: one moved first leaves the
// title and the other buttons at the menu's origin.
TEST(PauseMenu, TheLayoutEndsWithTheExitElement) {
    GameDriver game;
    std::string layout = game.ReadDataFile("data/properties/settings.xml");
    const std::string exitLine = "<Exit x=\"55\" y=\"282\"/>";
    const size_t exitAt = layout.find(exitLine), titleAt = layout.find("<Title c_x=");
    // Without these checks a changed layout file would make erase or insert throw instead of
    // failing with a clear place.
    ASSERT_NE(exitAt, std::string::npos);
    ASSERT_NE(titleAt, std::string::npos);
    layout.erase(exitAt, exitLine.size());
    // titleAt was found before the erase and still holds as long as the Exit line stood after the
    // title: taking out text at 300 does not move position 100.
    layout.insert(titleAt, exitLine);
    // The changed file is written before the level starts, so the menu opened later is laid out
    // from it.
    game.WriteDataFile("data/properties/settings.xml", layout);
    ASSERT_NE(gametest::PlayStoryLevel(game), nullptr);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);
    game.Ticks(60);
    // How far below its layout place the panel rests. With the origin at 235, 30, Exit stands at
    // 290, 346, while Resume, whose place was not read, stays at 235, 64.
    const int restingDrop = 34;
    EXPECT_EQ(menu->GetButton(PauseMenu::kExitId)->x, 235 + 55);
    EXPECT_EQ(menu->GetButton(PauseMenu::kExitId)->y, 30 + 282 + restingDrop);
    EXPECT_EQ(menu->GetButton(PauseMenu::kResumeId)->x, 235);
    EXPECT_EQ(menu->GetButton(PauseMenu::kResumeId)->y, 30 + restingDrop);
    EXPECT_EQ(menu->GetButton(PauseMenu::kHelpId)->width, 0) << "its picture rectangle was never read";
}

} // namespace
