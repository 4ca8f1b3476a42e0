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
    // Updates until the movie shows a frame (the decoder runs in real time).
    static bool updateUntilFrame(Quill::QuillMovie& movie) {
        for (int i = 0; i < 1000 && !movie.GetGraphic(); ++i)
            movie.Update();
        return movie.GetGraphic() != nullptr;
    }
    static uint32_t shownPixel(Quill::QuillMovie& movie) {
        return static_cast<FakeGraphic*>(movie.GetGraphic())->pixels.at(0);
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
    Quill::QuillMovie movie(new FakePicturePlayer);
    ASSERT_TRUE(movie.LoadImage(writeMovie("clip.ogg", 2), false));
    for (int i = 0; i < 2000 && !movie.IsEnded(); ++i) {
        plat::advanceVirtualClock(10'000);
        movie.Update();
    }
    ASSERT_TRUE(movie.IsEnded());
    const uint32_t last = shownPixel(movie);
    EXPECT_TRUE(pixelsNear(last, expectedMoviePixel(kMovieColours[1]), 4));
    plat::advanceVirtualClock(1'000'000);
    movie.Update(); // an ended movie stays on its last frame
    EXPECT_EQ(shownPixel(movie), last);

    movie.Rewind();
    EXPECT_FALSE(movie.IsEnded());
    for (int i = 0; i < 1000 && pixelsNear(shownPixel(movie), last, 4); ++i)
        movie.Update();
    EXPECT_TRUE(pixelsNear(shownPixel(movie), expectedMoviePixel(kMovieColours[0]), 4));
}

TEST_F(QuillMovieTest, AFileThePlayerCannotOpenFails) {
    Quill::QuillMovie movie(new FakePicturePlayer);
    EXPECT_FALSE(movie.OpenFile(std::string(dir.file("missing.ogv")), true));
    EXPECT_FALSE(movie.OpenFile(writeMovie("clip.avi", 2), true));
    EXPECT_EQ(movie.GetGraphic(), nullptr);
    EXPECT_EQ(movie.GetPath(), L"");
}
