// The story as shipped, played in the running game on the real data: the
// opening comics with its track, ended by the Skip button.
#include "ComicsFixture.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/shell/TInstances.h"

using gametest::StageRecord;

namespace {

TEST(ShippedComics, TheOpeningComicsPlaysWithItsTrackAndSkipEndsItOnce) {
    gametest::GameDriver game;
    // The music list is read by the start-up job.
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
    auto* comics = new Quill::Comics(1);
    game.Stage().Push(L"Comics", comics, nullptr, true, 0);
    EXPECT_GE(comics->GetSceneCount(), 2);
    game.Frames(200);
    int opens = 0;
    for (const gametest::MciCommand& c : game.MciCommands())
        opens += c.text.rfind("open data/music/comics.mp3", 0) == 0 && c.result == 0 ? 1 : 0;
    EXPECT_EQ(opens, 1);
    EXPECT_GT(comics->GetSceneTime(), 0.5f);
    EXPECT_EQ(comics->GetBarSlide(), 120) << "the bars are in";

    Quill::ButtonWidget* skip = comics->GetSkipButton();
    game.Click(skip->x + skip->width / 2, skip->y + skip->height / 2);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
    ASSERT_NE(game.Find(StageRecord::Pop, L"Comics"), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Comics")->code, 0);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Comics", 1), nullptr) << "popped once";
}

} // namespace
