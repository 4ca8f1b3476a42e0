// The clean-up verdict over a running level through the whole game: the
// one smile it gives or takes, its keys, and the level going on to its end.
#include "game/menus/CleanerAchievementWindow.h"
#include "game/shell/TInstances.h"
#include "game/shell/TavyTalkingSystem.h"
#include "support/game/MenuSteps.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameDriver;
using gametest::PlayedSound;
using gametest::StageRecord;
using Quill::CleanerAchievementWindow;

constexpr int kCleanerAchievementWindowReturn = 7, kCleanerAchievementWindowEscape = 24;

// A level under way with a few smiles to lose, the heroine's welcome said
// (she says a line only when she is silent).
TGame* Playing(GameDriver& game) {
    // The level must be running before its smiles are set; a failed start comes back as null,
    // which the tests assert on.
    TGame* scene = gametest::PlayStoryLevel(game);
    if (!scene)
        return nullptr;
    // With three smiles, the kind that takes one ends at 2, so the loss shows as a plain
    // difference from the starting count.
    scene->smiles = 3;
    const Quill::TavyTalkingSystem* talk = Quill::TInstances::Get()->talkingSystem;
    // Without this wait a verdict line could be dropped because the welcome is still playing. With
    // no talking system there is nothing to wait for.
    if (talk && !game.RunUntil([&] { return !talk->IsSpeaking(); }, 2000))
        return nullptr;
    return scene;
}

// Asks the level itself to open the window, then waits for it to be the top screen; null means it
// did not come up within the limit.
CleanerAchievementWindow* Show(GameDriver& game, TGame& scene, int kind) {
    scene.ShowCleanerAchievement(kind);
    if (!game.RunUntil([&] { return game.Top() == L"Achievement"; }, 20))
        return nullptr;
    return gametest::TopScreen<CleanerAchievementWindow>(game);
}

bool Said(const GameDriver& game, int line) {
    // Searches everything recorded since the driver was made, so a line said before the window
    // opened would count too.
    for (const PlayedSound& s : game.Sounds())
        if (s.kind == PlayedSound::Line && s.id == line)
            return true;
    return false;
}

TEST(CleanerAchievementWindow, EachKindChangesTheSmilesOnceAndTheLevelGoesOn) {
    struct Case {
        int argument, kind, smileChange;
        char stateWhileShown;
    };
    // Argument 7 is outside the three kinds and is expected to act as kind 0: smiles go from 3 to
    // 4. Argument 2 takes them from 3 to 2.
    const Case cases[] = {{0, 0, +1, 'i'}, {1, 1, +1, 'p'}, {2, 2, -1, 'p'}, {7, 0, +1, 'i'}};
    for (const Case& c : cases) {
        // A fresh game for each case keeps sounds, screen records and the once-a-level flags from
        // carrying over.
        GameDriver game;
        TGame* scene = Playing(game);
        ASSERT_NE(scene, nullptr);
        const int before = scene->smiles;
        CleanerAchievementWindow* window = Show(game, *scene, c.argument);
        ASSERT_NE(window, nullptr) << c.argument;
        EXPECT_EQ(window->GetKind(), c.kind);
        EXPECT_EQ(scene->resultState, c.stateWhileShown) << c.argument;
        EXPECT_EQ(Said(game, 21), c.kind == 1) << "the heroine cheers a cleared kitchen";
        game.Ticks(1);
        EXPECT_EQ(window->mYesButton->label, L"OK");

        // No flights alone would also be true before the smile has set out, so the launched flag
        // is needed as well.
        ASSERT_TRUE(game.RunUntil([&] { return scene->achievementLaunched && window->GetFlightCount() == 0; }, 5000))
            << c.argument;
        EXPECT_EQ(scene->smiles, before + c.smileChange) << c.argument;
        game.Key(kCleanerAchievementWindowEscape);
        game.Ticks(100);
        EXPECT_EQ(game.Top(), L"Achievement") << "Escape does not close it";
        EXPECT_EQ(scene->smiles, before + c.smileChange) << "exactly one smile";

        game.Key(kCleanerAchievementWindowReturn);
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 200));
        EXPECT_EQ(game.Find(StageRecord::Finish, L"Achievement")->code, 15);
        EXPECT_TRUE(scene->winWait) << "the level goes on to its end";
        // Kinds 1 and 2 showed 'p' while the window was up; closing it brings the state back to
        // 'i'.
        EXPECT_EQ(scene->resultState, 'i');
        EXPECT_FALSE(scene->stopped);
        EXPECT_EQ(scene->smiles, before + c.smileChange);
    }
}

TEST(CleanerAchievementWindow, OkDuringTheFlightGivesTheSmileAtOnceAndOnlyOnce) {
    GameDriver game;
    TGame* scene = Playing(game);
    ASSERT_NE(scene, nullptr);
    const int before = scene->smiles;
    CleanerAchievementWindow* window = Show(game, *scene, 1);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return window->GetFlightCount() == 1; }, 10));
    // The smile is in the air but not yet counted.
    EXPECT_EQ(scene->smiles, before);
    game.Key(kCleanerAchievementWindowReturn);
    game.Ticks(1);
    EXPECT_EQ(scene->smiles, before + 1) << "given at the press";
    EXPECT_FALSE(window->IsSmilePending());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 300));
    // Checked again after closing: had the flight also paid on landing, 3 would have become 5
    // instead of 4.
    EXPECT_EQ(scene->smiles, before + 1);

    // Once a level: a second window sends no smile.
    scene->achievementShown = false;
    CleanerAchievementWindow* second = Show(game, *scene, 1);
    ASSERT_NE(second, nullptr);
    // The first window's flight began within 10, so 200 ticks are ample for a second one to
    // appear.
    game.Ticks(200);
    EXPECT_EQ(second->GetFlightCount(), 0u);
    EXPECT_EQ(scene->smiles, before + 1);
}

} // namespace
