#include "engine/video/KVideo.h"
#include "platform/system/Clock.h"
#include "support/ChildProcess.h"
#include "support/MovieFixture.h"

#include <gtest/gtest.h>
#include <theora/theoraenc.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using testsupport::TempFolder;
using testsupport::writeFile;
using namespace testsupport;

namespace {

// Keeps what the player uploads instead of needing a renderer.
class CapturingVideo : public KVideo {
public:
    struct Upload {
        long frame;
        std::vector<uint32_t> pixels;
        int width, height;
    };
    std::vector<Upload> uploads;

protected:
    void uploadFrame(const uint32_t* pixels, int width, int height) override {
        uploads.push_back({getFrameNumber(), std::vector<uint32_t>(pixels, pixels + width * height), width, height});
    }
};

// Calls readFrame (the decoder runs on its own thread, in real time) until
// a new frame is shown or a second of real time has passed.
bool showNext(CapturingVideo& v) {
    const size_t before = v.uploads.size();
    for (int i = 0; i < 1000 && v.uploads.size() == before; ++i)
        v.readFrame();
    return v.uploads.size() > before;
}

class KVideoTest : public ::testing::Test {
protected:
    void SetUp() override { plat::useVirtualClock(true); }
    void TearDown() override { plat::useVirtualClock(false); }
    std::string movie(const std::string& name, const std::string& bytes) {
        writeFile(dir.file(name), bytes);
        return dir.file(name);
    }
    TempFolder dir;
};

} // namespace

// At 25 frames a second frame n is due at exactly n x 40 ms: the clock
// standing there shows it, 1 ms before does not (frames 6, 9 and 12 are where
// a floating-point due time lands just past the boundary).
TEST_F(KVideoTest, ShowsFrameNAtNTimesTheFrameDurationThenEnds) {
    for (bool preload : {false, true}) {
        const std::string path = movie("clip.OGV", encodeTestMovie(32, 16, TH_PF_420, 13));
        CapturingVideo v;
        ASSERT_TRUE(v.openVideo(path.c_str(), preload));
        EXPECT_EQ(v.getFrameWidth(), 32);
        for (long n = 0; n < 13; ++n) {
            if (n > 0) {
                plat::advanceVirtualClock(39'000); // 1 ms before frame n is due
                for (int i = 0; i < 20; ++i)
                    v.readFrame();
                EXPECT_EQ(v.uploads.back().frame, n - 1) << "frame " << n << " shown early";
                plat::advanceVirtualClock(1'000);
            }
            ASSERT_TRUE(showNext(v)) << "frame " << n;
            EXPECT_EQ(v.uploads.back().frame, n);
            EXPECT_EQ(v.isEndReached(), n == 12); // taking the last frame ends the movie
        }
        plat::advanceVirtualClock(40'000);
        v.readFrame();
        EXPECT_EQ(v.uploads.size(), 13u);
        EXPECT_TRUE(v.isFrameAvailable());

        v.rewind();
        EXPECT_FALSE(v.isEndReached());
        EXPECT_TRUE(v.isFrameAvailable());
        ASSERT_TRUE(showNext(v));
        EXPECT_EQ(v.uploads.back().frame, 0);
    }
}

TEST_F(KVideoTest, ConvertsEveryPixelOfOddSizedPicturesInEachChromaLayout) {
    for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444}) {
        const std::string path = movie("odd.ogg", encodeTestMovie(17, 9, format, 3));
        CapturingVideo v;
        ASSERT_TRUE(v.openVideo(path.c_str(), true)) << format;
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(showNext(v)) << format << " frame " << k;
            const auto& up = v.uploads.back();
            ASSERT_EQ(up.width, 17);
            ASSERT_EQ(up.height, 9);
            const uint32_t want = expectedMoviePixel(kMovieColours[k]);
            int wrong = 0;
            for (uint32_t p : up.pixels)
                wrong += pixelsNear(p, want, 4) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << "format " << format << " frame " << k << std::hex << " first pixel " << up.pixels[0]
                                << " want " << want;
            plat::advanceVirtualClock(40'000);
        }
    }
}

TEST_F(KVideoTest, RefusesWrongExtensionsMissingFilesAndBrokenStreams) {
    CapturingVideo v;
    const std::string good = encodeTestMovie(16, 16, TH_PF_420, 2);
    EXPECT_FALSE(v.openVideo(movie("clip.avi", good).c_str(), false));
    EXPECT_FALSE(v.openVideo(dir.file("missing.ogv").c_str(), false));
    EXPECT_FALSE(v.openVideo(movie("junk.ogv", "not an ogg file at all").c_str(), false));
    // The first page alone: the headers never complete.
    const size_t firstPage = good.find("OggS", 4);
    EXPECT_FALSE(v.openVideo(movie("cut.ogv", good.substr(0, firstPage)).c_str(), true));
    // An Ogg file whose only stream is not video fails rather than playing
    // forever without a frame.
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    unsigned char body[] = "\x01vorbis-like header that is not theora";
    ogg_packet p{};
    p.packet = body;
    p.bytes = sizeof(body);
    p.b_o_s = 1;
    ogg_stream_packetin(&os, &p);
    std::string audioOnly;
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        audioOnly.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
        audioOnly.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
    }
    ogg_stream_clear(&os);
    EXPECT_FALSE(v.openVideo(movie("audio.ogg", audioOnly).c_str(), false));
    // The player still opens a good movie afterwards.
    EXPECT_TRUE(v.openVideo(movie("good.ogv", good).c_str(), false));
}

TEST_F(KVideoTest, AfterAPauseLongerThanAllThatWasDecodedTheMovieMovesOnlyByTheRest) {
    const std::string path = movie("gap.ogv", encodeTestMovie(16, 16, TH_PF_420, 12));
    CapturingVideo v;
    ASSERT_TRUE(v.openVideo(path.c_str(), true));
    // Let the decoder fill its eight buffers: 8 frames of 40 ms are 320 ms
    // decoded, while the movie clock stands at 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    plat::advanceVirtualClock(1'000'000); // one second without a reading
    v.readFrame();
    // 1000 ms is three whole spans of 320 ms and 40 ms more.
    EXPECT_NEAR(v.getTime(), 0.040, 1e-9);
}
