#include "engine/video/KVideo.h"
#include "platform/system/Clock.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <theora/theoraenc.h>

#include <cstring>
#include <string>
#include <vector>

using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

struct YCbCr {
    uint8_t y, cb, cr;
};

// Frame k is one solid colour from this list (repeating).
const YCbCr kColours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {200, 128, 128}};

// Video-range Y'CbCr to the pixel value the player makes, in the test's own
// arithmetic (double precision, rounded), for comparison with a tolerance.
uint32_t expectedPixel(const YCbCr& c) {
    const double y = (c.y - 16) / 219.0, cb = (c.cb - 128) / 224.0, cr = (c.cr - 128) / 224.0;
    auto ch = [](double v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | ch(255 * (y + 1.772 * cb)) << 16 | ch(255 * (y - 0.344136 * cb - 0.714136 * cr)) << 8 |
           ch(255 * (y + 1.402 * cr));
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

void writePages(ogg_stream_state& os, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
    }
}

// Encodes an Ogg Theora movie of solid-colour frames.
std::string encodeMovie(int width, int height, th_pixel_fmt format, int frames, int fpsNum = 25, int fpsDen = 1) {
    th_info info;
    th_info_init(&info);
    info.frame_width = uint32_t((width + 15) & ~15);
    info.frame_height = uint32_t((height + 15) & ~15);
    info.pic_width = uint32_t(width);
    info.pic_height = uint32_t(height);
    info.fps_numerator = uint32_t(fpsNum);
    info.fps_denominator = uint32_t(fpsDen);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = format;
    info.quality = 63;
    th_enc_ctx* enc = th_encode_alloc(&info);
    ogg_stream_state os;
    ogg_stream_init(&os, 4242);
    th_comment comment;
    th_comment_init(&comment);
    std::string out;
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(enc, &comment, &packet) > 0) {
        ogg_stream_packetin(&os, &packet);
        if (first)
            writePages(os, out, true); // the first page holds the first header alone
        first = false;
    }
    writePages(os, out, true);

    const int cw = format == TH_PF_444 ? int(info.frame_width) : int(info.frame_width) / 2;
    const int chh = format == TH_PF_420 ? int(info.frame_height) / 2 : int(info.frame_height);
    std::vector<uint8_t> planes[3] = {std::vector<uint8_t>(info.frame_width * info.frame_height),
                                      std::vector<uint8_t>(size_t(cw * chh)), std::vector<uint8_t>(size_t(cw * chh))};
    for (int k = 0; k < frames; ++k) {
        const YCbCr& c = kColours[k % 4];
        std::memset(planes[0].data(), c.y, planes[0].size());
        std::memset(planes[1].data(), c.cb, planes[1].size());
        std::memset(planes[2].data(), c.cr, planes[2].size());
        th_ycbcr_buffer buffer;
        buffer[0] = {int(info.frame_width), int(info.frame_height), int(info.frame_width), planes[0].data()};
        buffer[1] = {cw, chh, cw, planes[1].data()};
        buffer[2] = {cw, chh, cw, planes[2].data()};
        th_encode_ycbcr_in(enc, buffer);
        while (th_encode_packetout(enc, k == frames - 1, &packet) > 0)
            ogg_stream_packetin(&os, &packet);
        writePages(os, out, false);
    }
    writePages(os, out, true);
    ogg_stream_clear(&os);
    th_comment_clear(&comment);
    th_encode_free(enc);
    th_info_clear(&info);
    return out;
}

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

TEST_F(KVideoTest, ShowsFrameNAtNTimesTheFrameDurationThenEnds) {
    for (bool preload : {false, true}) {
        const std::string path = movie("clip.OGV", encodeMovie(32, 16, TH_PF_420, 6));
        CapturingVideo v;
        ASSERT_TRUE(v.openVideo(path.c_str(), preload));
        EXPECT_EQ(v.getFrameWidth(), 32);
        for (long n = 0; n < 6; ++n) {
            if (n > 0) {
                plat::advanceVirtualClock(39'000); // 1 ms before frame n is due
                for (int i = 0; i < 20; ++i)
                    v.readFrame();
                EXPECT_EQ(v.uploads.back().frame, n - 1) << "frame " << n << " shown early";
                plat::advanceVirtualClock(1'000);
            }
            ASSERT_TRUE(showNext(v)) << "frame " << n;
            EXPECT_EQ(v.uploads.back().frame, n);
            EXPECT_EQ(v.isEndReached(), n == 5); // taking the last frame ends the movie
        }
        plat::advanceVirtualClock(40'000);
        v.readFrame();
        EXPECT_EQ(v.uploads.size(), 6u);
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
        const std::string path = movie("odd.ogg", encodeMovie(17, 9, format, 3));
        CapturingVideo v;
        ASSERT_TRUE(v.openVideo(path.c_str(), true)) << format;
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(showNext(v)) << format << " frame " << k;
            const auto& up = v.uploads.back();
            ASSERT_EQ(up.width, 17);
            ASSERT_EQ(up.height, 9);
            const uint32_t want = expectedPixel(kColours[k]);
            int wrong = 0;
            for (uint32_t p : up.pixels)
                wrong += near(p, want, 4) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << "format " << format << " frame " << k << std::hex << " first pixel "
                                << up.pixels[0] << " want " << want;
            plat::advanceVirtualClock(40'000);
        }
    }
}

TEST_F(KVideoTest, RefusesWrongExtensionsMissingFilesAndBrokenStreams) {
    CapturingVideo v;
    const std::string good = encodeMovie(16, 16, TH_PF_420, 2);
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
    writePages(os, audioOnly, true);
    ogg_stream_clear(&os);
    EXPECT_FALSE(v.openVideo(movie("audio.ogg", audioOnly).c_str(), false));
    // The player still opens a good movie afterwards.
    EXPECT_TRUE(v.openVideo(movie("good.ogv", good).c_str(), false));
}
