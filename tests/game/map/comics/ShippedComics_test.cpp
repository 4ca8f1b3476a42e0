// The story as shipped, reached the way a player reaches it: the opening
// comics after the first player presses Play, and the closing one after the
// last level is won. Each plays its script with the comics' track and opens
// the map once it ends.
#include "framework/widgets/ButtonWidget.h"
#include "game/map/comics/Comics.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

constexpr int kKeyReturn = 7, kKeyEscape = 24;

bool RunTo(GameDriver& game, const wchar_t* screen, int ticks = 1000) {
    return game.RunUntil([&] { return game.Top() == screen; }, ticks);
}

int Count(const GameDriver& game, StageRecord::Kind kind, const wchar_t* name) {
    int count = 0;
    for (const StageRecord& r : game.Records())
        count += r.kind == kind && r.name == name ? 1 : 0;
    return count;
}

int TrackOpens(const GameDriver& game) {
    int opens = 0;
    for (const gametest::MciCommand& c : game.MciCommands())
        opens += c.text.rfind("open data/music/comics.mp3", 0) == 0 && c.result == 0 ? 1 : 0;
    return opens;
}

bool Saved(const GameDriver& game, const std::string& key) {
    return game.ReadUserFile("1.xml").find("<Integer id=\"" + key + "\" value=\"1\"/>") != std::string::npos;
}

TEST(ShippedComics, TheFirstPlayOpensTheStoryWithItsTrackAndSkipLeadsToTheMap) {
    GameDriver game;
    ASSERT_TRUE(gametest::SavePlayer(game));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    game.Key(kKeyReturn);
    ASSERT_TRUE(RunTo(game, L"Comics"));
    Quill::Comics* comics = game.Registry().GetComics();
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->GetNumber(), 1);
    EXPECT_GE(comics->GetSceneCount(), 2);
    game.Frames(200);
    EXPECT_EQ(TrackOpens(game), 1);
    EXPECT_GT(comics->GetSceneTime(), 0.5f);
    EXPECT_EQ(comics->GetBarSlide(), 136) << "the bars are in (the bar picture's height)";

    Quill::ButtonWidget* skip = comics->GetSkipButton();
    gametest::ClickWidgetAt(game, skip, skip->x + skip->width / 2, skip->y + skip->height / 2);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Count(game, StageRecord::Pop, L"Comics"), 1);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Comics")->code, 0);
    EXPECT_TRUE(Saved(game, "Comics_1"));
    EXPECT_EQ(game.Registry().GetComics(), nullptr);
}

// Read to its end, a click on each text as the prompt asks, the opening
// story stops only the sounds it still holds: a line that has played out
// is not asked for again.
TEST(ShippedComics, TheOpeningStoryReadToItsEndAsksForNoSoundItNoLongerHolds) {
    GameDriver game;
    ASSERT_TRUE(gametest::SavePlayer(game));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    game.Key(kKeyReturn);
    ASSERT_TRUE(RunTo(game, L"Comics"));
    Quill::Comics* comics = game.Registry().GetComics();
    ASSERT_NE(comics, nullptr);
    int clicks = 0;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (game.Top() != L"Comics")
                return true;
            if (comics->IsWaitingForClick()) {
                game.Click(400, 300);
                ++clicks;
            }
            return false;
        },
        40000));
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_GT(clicks, 3);
    EXPECT_EQ(gametest::CountOf(game.Log(), "No sound instance"), 0) << game.Log();
}

TEST(ShippedComics, WinningTheLastLevelPlaysTheClosingStoryOnceThenTheMap) {
    GameDriver game;
    gametest::PlayerValues saved = gametest::ComicsSeen(game, 65);
    saved[L"Level"] = 64;
    saved[L"MAP_Tutor_enabled"] = 1;
    ASSERT_TRUE(gametest::SavePlayer(game, saved));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    game.Key(kKeyReturn);
    ASSERT_TRUE(RunTo(game, L"Map"));
    game.Stage().selectedLevel = -10;
    game.Stage().Pop(3, 0);
    ASSERT_TRUE(RunTo(game, L"Game", 2000));
    game.Stage().Pop(7, 0); // won

    ASSERT_TRUE(RunTo(game, L"Comics"));
    Quill::Comics* comics = game.Registry().GetComics();
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->GetNumber(), 65);
    EXPECT_GE(comics->GetSceneCount(), 2);
    game.Frames(100);
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_TRUE(Saved(game, "Comics_65"));
    // The map stays: the closing story is not played again.
    game.Frames(100);
    EXPECT_EQ(game.Top(), L"Map");
    EXPECT_EQ(Count(game, StageRecord::Push, L"Comics"), 1);
    EXPECT_EQ(Count(game, StageRecord::Pop, L"Comics"), 1);
}

} // namespace
