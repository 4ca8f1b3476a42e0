#include "framework/graphics/QuillMovie.h"

#include "engine/video/KVideo.h"
#include "platform/system/Clock.h"
#include "support/ChildProcess.h"
#include "support/FakeGraphic.h"
#include "support/MovieFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A player whose frames go to a recording picture instead of a renderer's.
class FakePicturePlayer : public KVideo {
protected:
    KGraphic* makeFrameGraphic() override { return new FakeGraphic; }
};

class QuillMovieTest : public ::testing::Test {
protected:
    void SetUp() override { plat::useVirtualClock(true); }
    void TearDown() override { plat::useVirtualClock(false); }

    std::string writeMovie(const std::string& name, int frames) {
        const std::string path = dir.file(name);
        writeFile(path, encodeTestMovie(24, 10, TH_PF_420, frames));
        return path;
    }
    // Updates until the movie shows a frame. The decoder runs on a thread
    // in real time while the movie's clock stands still, so no frame can
    // fall behind the clock and be dropped, however slowly the thread runs.
    static bool updateUntilFrame(Quill::QuillMovie& movie) {
        for (int i = 0; i < 10000 && !movie.GetGraphic(); ++i)
            movie.Update();
        return movie.GetGraphic() != nullptr;
    }
    // Updates, clock still, until the shown pixel is near the colour.
    static bool updateUntilShown(Quill::QuillMovie& movie, uint32_t colour) {
        for (int i = 0; i < 10000 && !(movie.GetGraphic() && pixelsNear(shownPixel(movie), colour, 4)); ++i)
            movie.Update();
        return movie.GetGraphic() && pixelsNear(shownPixel(movie), colour, 4);
    }
    static uint32_t shownPixel(Quill::QuillMovie& movie) {
        auto* graphic = static_cast<FakeGraphic*>(movie.GetGraphic());
        return graphic ? graphic->pixels.at(0) : 0;
    }
    TempFolder dir;
};

} // namespace

TEST_F(QuillMovieTest, DrawsNothingUntilTheFirstFrameThenShowsTheMovieAsOneCel) {
    Quill::QuillMovie movie(new FakePicturePlayer);
    ASSERT_TRUE(movie.OpenFile(writeMovie("intro.ogv", 3), true));
    EXPECT_EQ(movie.GetGraphic(), nullptr);
    ASSERT_TRUE(updateUntilFrame(movie));
    EXPECT_TRUE(pixelsNear(shownPixel(movie), expectedMoviePixel(kMovieColours[0]), 4));
    EXPECT_EQ(movie.GetWidth(), 24);
    EXPECT_EQ(movie.GetHeight(), 10);
    movie.SetRows(4);
    movie.SetCols(3);
    EXPECT_EQ(movie.GetRows(), 1);
    EXPECT_EQ(movie.GetCols(), 1);
    EXPECT_EQ(movie.GetPath(), std::wstring(dir.path().begin(), dir.path().end()) + L"/intro.ogv");
}

TEST_F(QuillMovieTest, EndsAfterTheLastFrameAndPlaysAgainAfterRewind) {
    // Two frames of 40 ms. The clock moves only once a frame is shown, and
    // then to the second frame's first quarter, so no frame is ever late,
    // however slowly the decoder thread runs. It moves in steps shorter than
    // a frame: after a longer pause the player's clock skips ahead by less.
    Quill::QuillMovie movie(new FakePicturePlayer);
    ASSERT_TRUE(movie.LoadImage(writeMovie("clip.ogg", 2), false));
    const uint32_t first = expectedMoviePixel(kMovieColours[0]), second = expectedMoviePixel(kMovieColours[1]);
    ASSERT_TRUE(updateUntilShown(movie, first));
    EXPECT_FALSE(movie.IsEnded());
    for (int step = 0; step < 5; ++step) {
        plat::advanceVirtualClock(10'000);
        movie.Update();
    }
    ASSERT_TRUE(updateUntilShown(movie, second));
    for (int i = 0; i < 10000 && !movie.IsEnded(); ++i)
        movie.Update();
    ASSERT_TRUE(movie.IsEnded());
    plat::advanceVirtualClock(1'000'000);
    movie.Update(); // an ended movie stays on its last frame
    EXPECT_TRUE(pixelsNear(shownPixel(movie), second, 4));

    movie.Rewind();
    EXPECT_FALSE(movie.IsEnded());
    EXPECT_TRUE(updateUntilShown(movie, first));
}

TEST_F(QuillMovieTest, AFileThePlayerCannotOpenFails) {
    Quill::QuillMovie movie(new FakePicturePlayer);
    EXPECT_FALSE(movie.OpenFile(std::string(dir.file("missing.ogv")), true));
    EXPECT_FALSE(movie.OpenFile(writeMovie("clip.avi", 2), true));
    EXPECT_EQ(movie.GetGraphic(), nullptr);
    EXPECT_EQ(movie.GetPath(), L"");
}
