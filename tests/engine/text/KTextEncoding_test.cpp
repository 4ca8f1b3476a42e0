/*
 * Checks how KTextFace turns code points into bytes and back for the encodings numbered 0 to 5,
 * and how it picks an encoding from the first bytes of a text. encodeAll builds a zero-terminated
 * text and decodeAll reads one back, both by handing one position from call to call. The round
 * trip covers both directions; separate tests pin exact bytes, because an error shared by encoder
 * and decoder would cancel out.
 */
#include "engine/text/KTextFace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Bytes of a text encoded with encodeChar, terminated by a zero unit.
std::vector<uint8_t> encodeAll(int encoding, const std::vector<uint32_t>& cps) {
    // Eight bytes per code point leave room beyond the four that the longest form takes, and the
    // 16 zero bytes at the end terminate the text whatever the unit size.
    std::vector<uint8_t> buf(cps.size() * 8 + 16, 0);
    int count = 0;
    for (uint32_t cp : cps)
        KTextFace::encodeChar(encoding, buf.data(), count, cp);
    return buf;
}

std::vector<uint32_t> decodeAll(int encoding, const void* text) {
    std::vector<uint32_t> out;
    int pos = 0;
    // The decoder returns 0 at the terminator, so a text cannot hold U+0000 here.
    while (uint32_t c = KTextFace::decodeChar(encoding, text, pos, true))
        out.push_back(c);
    return out;
}

} // namespace

TEST(KTextEncoding, ByteOrderMarksNeedMoreThanTheirOwnLength) {
    const struct {
        std::vector<uint8_t> bytes;
        long length;
        int encoding;
    } cases[] = {
        {{0xFF, 0xFE}, 2, 0}, {{0xFF, 0xFE, 0x41}, 3, 3}, {{0xFE, 0xFF, 0}, 3, 4},
        {{0xEF, 0xBB, 0xBF}, 3, 0}, {{0xEF, 0xBB, 0xBF, 0x41}, 4, 1}, {{'<', '?'}, 2, 0},
    };
    for (const auto& c : cases) {
        int enc = -1;
        EXPECT_TRUE(KTextFace::detectEncoding(c.bytes.data(), c.length, enc));
        EXPECT_EQ(enc, c.encoding);
    }
    // A value that no case uses shows that a failed detection leaves the output as it was.
    int enc = 7;
    EXPECT_FALSE(KTextFace::detectEncoding(nullptr, 4, enc));
    EXPECT_FALSE(KTextFace::detectEncoding("x", 0, enc));
    EXPECT_EQ(enc, 7);
}

TEST(KTextEncoding, EveryEncodingRoundTripsForwardsAndBackwards) {
    // Values sit on the length limits: 0x7FF is the last two-byte UTF-8 code and 0x800 the first
    // of three bytes, while 0x1F600 and 0x10FFFF need a surrogate pair in UTF-16.
    const std::vector<uint32_t> text = {'A', 0xE9, 0x7FF, 0x800, 0x4E2D, 0xFFFD, 0x1F600, 0x10FFFF};
    for (int enc = 1; enc <= 5; ++enc) {
        const auto bytes = encodeAll(enc, text);
        EXPECT_EQ(decodeAll(enc, bytes.data()), text) << "encoding " << enc;
        EXPECT_EQ(KTextFace::countChars(enc, bytes.data()), int(text.size())) << "encoding " << enc;
        // Walk forwards to the end, then back to the start.
        int pos = 0, end = 0;
        while (KTextFace::decodeChar(enc, bytes.data(), pos, true) != 0)
            end = pos; // the terminator moves the position too
        pos = end;
        std::vector<uint32_t> backward;
        while (pos > 0)
            backward.insert(backward.begin(), KTextFace::decodeChar(enc, bytes.data(), pos, false));
        EXPECT_EQ(backward, text) << "encoding " << enc;
        EXPECT_EQ(pos, 0);
    }
    // 0x4E2D does not fit in one byte, so encoding 0 stores a question mark.
    const auto latin = encodeAll(0, {'A', 0xE9, 0x4E2D});
    EXPECT_EQ(decodeAll(0, latin.data()), (std::vector<uint32_t>{'A', 0xE9, '?'}));
}

TEST(KTextEncoding, KnownUnitsOfEachEncoding) {
    auto utf8 = encodeAll(1, {0x7FF, 0x110000});
    EXPECT_EQ(std::vector<uint8_t>(utf8.begin(), utf8.begin() + 3), (std::vector<uint8_t>{0xDF, 0xBF, '?'}));
    // 0x1F600 less 0x10000 is 0xF600: its upper ten bits 0x3D give 0xD83D, its lower ten bits
    // 0x200 give 0xDE00, each stored low byte first.
    auto le = encodeAll(3, {0x1F600});
    EXPECT_EQ(std::vector<uint8_t>(le.begin(), le.begin() + 4), (std::vector<uint8_t>{0x3D, 0xD8, 0x00, 0xDE}));
    auto be = encodeAll(4, {0x41, 0x110000});
    EXPECT_EQ(std::vector<uint8_t>(be.begin(), be.begin() + 4), (std::vector<uint8_t>{0x00, 0x41, 0x00, 0x3F}));
    // Holds where wchar_t has 32 bits.
    auto wide = encodeAll(2, {0x1F600});
    wchar_t w;
    std::memcpy(&w, wide.data(), sizeof(w));
    EXPECT_EQ(uint32_t(w), 0x1F600u); // one wide unit holds any code point
}

TEST(KTextEncoding, MalformedUtf8DecodesAsDescribedAndAlwaysEnds) {
    const struct {
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> decoded;
        std::vector<int> positions; // position after each decoded character
    } cases[] = {
        {{0xC3, 0xA9, 0}, {0xE9}, {2}},
        {{0xC3, 0}, {}, {}},                        // the text ends inside a sequence
        {{0x80, 'a', 0}, {0x80, 'a'}, {1, 2}},      // stray continuation byte
        {{0xF8, 'b', 0}, {0xF8, 'b'}, {1, 2}},      // no such lead byte
        {{0xE2, 0x82, 0}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        std::vector<int> positions;
        int pos = 0;
        while (uint32_t cp = KTextFace::decodeChar(1, c.bytes.data(), pos, true)) {
            got.push_back(cp);
            positions.push_back(pos);
        }
        EXPECT_EQ(got, c.decoded);
        EXPECT_EQ(positions, c.positions);
    }
    // Backwards over leading continuation bytes stops at the start.
    const uint8_t cont[] = {0x80, 0x80, 0x80, 0};
    int pos = 3;
    KTextFace::decodeChar(1, cont, pos, false);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(KTextFace::decodeChar(1, cont, pos, false), 0u); // nothing before the start
    EXPECT_EQ(pos, 0);
    const uint8_t e9[] = {0xC3, 0xA9, 0};
    pos = 2;
    EXPECT_EQ(KTextFace::decodeChar(1, e9, pos, false), 0xE9u);
    EXPECT_EQ(pos, 0);
}

TEST(KTextEncoding, LoneSurrogatesStandForThemselves) {
    // Built from native 16-bit units, so reading them as encoding 3 relies on a little-endian
    // machine. No low surrogate follows 0xD800, so it comes out alone.
    const uint16_t units[] = {0xD800, 'x', 0xDC00, 0};
    EXPECT_EQ(decodeAll(3, units), (std::vector<uint32_t>{0xD800, 'x', 0xDC00}));
    EXPECT_EQ(KTextFace::countChars(3, units), 2); // a high surrogate is not counted
}
