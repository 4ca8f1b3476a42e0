/*
 * Builds small Ogg Theora movies in memory and supplies the pixel values a test should find in
 * them. Frame k is filled with colour k % 4 of kMovieColours, expectedMoviePixel converts that
 * colour to a pixel, and pixelsNear allows for the loss in encoding. In the encoder, header
 * packets must all be written before the first frame goes in.
 */
#include "support/MovieFixture.h"

#include <theora/theoraenc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {

const YCbCr kMovieColours[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {200, 128, 128}};

// Video-range Y'CbCr to the pixel value the player makes, in the test's own
// arithmetic (double precision, rounded), for comparison with a tolerance.
uint32_t expectedMoviePixel(const YCbCr& c) {
    // Red lands in the low byte and blue in bits 16 to 23. Colour {81, 90, 240} gives red 254.4,
    // cut to 254, while green and blue fall just below 0 and are clamped: 0xFF0000FE.
    const double y = (c.y - 16) / 219.0, cb = (c.cb - 128) / 224.0, cr = (c.cr - 128) / 224.0;
    auto ch = [](double v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | ch(255 * (y + 1.772 * cb)) << 16 | ch(255 * (y - 0.344136 * cb - 0.714136 * cr)) << 8 |
           ch(255 * (y + 1.402 * cr));
}

// Compares each of the four bytes on its own, alpha included; a difference equal to the tolerance
// still passes.
bool pixelsNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Pageout yields a page only when enough data has gathered, while flush forces out what is left.
static void writePages(ogg_stream_state& os, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
    }
}

// Encodes an Ogg Theora movie of solid-colour frames.
std::string encodeTestMovie(int width, int height, th_pixel_fmt format, int frames, int fpsNum, int fpsDen) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16-pixel blocks, so 100 becomes 112 and 96 stays 96; the picture fields
    // keep the real size.
    info.frame_width = uint32_t((width + 15) & ~15);
    info.frame_height = uint32_t((height + 15) & ~15);
    info.pic_width = uint32_t(width);
    info.pic_height = uint32_t(height);
    info.fps_numerator = uint32_t(fpsNum);
    info.fps_denominator = uint32_t(fpsDen);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = format;
    // The top of Theora's 0 to 63 scale, which keeps the decoded colours close to the input.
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
    // Ends the header pages here, so the first frame starts on a fresh page.
    writePages(os, out, true);

    // For a 112 by 96 frame, 4:2:0 gives chroma planes of 56 by 48, 4:2:2 gives 56 by 96 and 4:4:4
    // the full size.
    const int cw = format == TH_PF_444 ? int(info.frame_width) : int(info.frame_width) / 2;
    const int chh = format == TH_PF_420 ? int(info.frame_height) / 2 : int(info.frame_height);
    std::vector<uint8_t> planes[3] = {std::vector<uint8_t>(info.frame_width * info.frame_height),
                                      std::vector<uint8_t>(size_t(cw * chh)), std::vector<uint8_t>(size_t(cw * chh))};
    for (int k = 0; k < frames; ++k) {
        const YCbCr& c = kMovieColours[k % 4];
        std::memset(planes[0].data(), c.y, planes[0].size());
        std::memset(planes[1].data(), c.cb, planes[1].size());
        std::memset(planes[2].data(), c.cr, planes[2].size());
        th_ycbcr_buffer buffer;
        buffer[0] = {int(info.frame_width), int(info.frame_height), int(info.frame_width), planes[0].data()};
        buffer[1] = {cw, chh, cw, planes[1].data()};
        buffer[2] = {cw, chh, cw, planes[2].data()};
        th_encode_ycbcr_in(enc, buffer);
        // The flag marks the last frame's packet as the end of the stream.
        while (th_encode_packetout(enc, k == frames - 1, &packet) > 0)
            ogg_stream_packetin(&os, &packet);
        writePages(os, out, false);
    }
    // Writes the packets that pageout was still holding back.
    writePages(os, out, true);
    ogg_stream_clear(&os);
    th_comment_clear(&comment);
    th_encode_free(enc);
    th_info_clear(&info);
    return out;
}

} // namespace testsupport
