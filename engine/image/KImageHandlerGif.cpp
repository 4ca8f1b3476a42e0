/*
 * Decodes the first image of a GIF onto a canvas as large as the logical screen, or larger if the
 * image reaches past it; encoding only logs and fails. decode() walks the blocks in order, skips
 * extensions and loads colour tables into m_colors, where a local table overwrites only as many
 * entries as it holds. At the first image descriptor it fills the canvas, points m_pos and m_end
 * at the compressed data and calls decodeImage(). That expands the LZW codes it pulls through
 * readCode() and turns each index into a colour as it is placed.
 */
#include "engine/image/KImageHandlerGif.h"

#include "engine/image/ImageBytes.h"
#include "engine/system/KMiscTools.h"

#include <algorithm>
#include <memory>

namespace {

using kimage::readU16;

// Rows of an interlaced image in the order they are stored: every 8th from
// 0, every 8th from 4, every 4th from 2, then every 2nd from 1.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : m_height(height), m_interlaced(interlaced) {}
    int row() const { return m_row; }
    void next() {
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        if (!m_interlaced) {
            ++m_row;
            return;
        }
        m_row += kStep[m_pass];
        // A pass that would start past the bottom is skipped: with a height of 3 the rows are 0,
        // then 2 (4 is too far down), then 1. After the last pass m_row stays past the end, so the
        // caller has to stop by counting pixels.
        while (m_row >= m_height && m_pass < 3)
            m_row = kStart[++m_pass];
    }

private:
    int m_height;
    bool m_interlaced;
    int m_pass = 0;
    int m_row = 0;
};

} // namespace

bool KImageHandlerGif::encode(const KImage&, unsigned char*&, long&, int) {
    KMiscTools::log("GIF: encoding isn't supported");
    return false;
}

namespace {

bool gifTooShort() {
    KMiscTools::log("GIF: file is too short");
    return false;
}

} // namespace

bool KImageHandlerGif::decode(const unsigned char* data, long size, KImage& target) {
    const size_t n = size_t(size);
    if (n < 3 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F')
        return false;
    if (n < 13)
        return gifTooShort();
    const int screenWidth = readU16(data + 6);
    const int screenHeight = readU16(data + 8);
    const int flags = data[10];
    const int background = data[11];
    // Indexes that no table covers keep this grey ramp (entry 5 is 0xFF050505), so it has to be
    // set before either table is read.
    for (uint32_t i = 0; i < 256; ++i)
        m_colors[i] = 0xFF000000u | (i << 16) | (i << 8) | i;

    // Reads a table of 2^(code+1) entries at pos; the data after pos must
    // also leave room for the smallest image that could follow.
    auto readTable = [&](size_t& pos, int sizeCode) {
        // The low three bits give the size: 0 means 2 entries in 6 bytes, 7 means 256 entries in
        // 768 bytes, which exactly fills m_colors.
        const size_t count = size_t(2) << (sizeCode & 7);
        if (n - pos < count * 3 + 13)
            return false;
        for (size_t i = 0; i < count; ++i, pos += 3)
            m_colors[i] = 0xFF000000u | (uint32_t(data[pos + 2]) << 16) | (uint32_t(data[pos + 1]) << 8) | data[pos];
        return true;
    };

    // Every way the walk below can run out of data is a file cut short.
    size_t pos = 13;
    if ((flags & 0x80) && !readTable(pos, flags))
        return gifTooShort();

    while (pos < n) {
        const int block = data[pos];
        if (block == 0x21) {
            if (n - pos < 2)
                return gifTooShort();
            if (data[pos + 1] == 0xF9) {
                // Graphic control: transparency and timing are not used.
                if (n - pos < 3)
                    return gifTooShort();
                // Introducer, label and size byte, then the data and one terminator: a size of 4
                // moves the walk on by 8 bytes. The condition of the outer loop catches a jump
                // past the end.
                pos += 3 + size_t(data[pos + 2]) + 1;
                continue;
            }
            pos += 2;
            for (;;) {
                if (pos >= n)
                    return gifTooShort();
                const size_t length = data[pos++];
                if (length == 0)
                    break;
                // This may step past the end; the check at the top of the loop catches it before
                // the next read.
                pos += length;
            }
        } else if (block == 0x2C) {
            if (n - pos < 10)
                return gifTooShort();
            const int left = readU16(data + pos + 1);
            const int top = readU16(data + pos + 3);
            const int width = readU16(data + pos + 5);
            const int height = readU16(data + pos + 7);
            const int imageFlags = data[pos + 9];
            pos += 10;
            if ((imageFlags & 0x80) && !readTable(pos, imageFlags))
                return gifTooShort();

            // An image reaching past the screen grows the canvas.
            const int canvasWidth = std::max(screenWidth, left + width);
            const int canvasHeight = std::max(screenHeight, top + height);
            if (!KImage::checkDecodeSize("GIF", canvasWidth, canvasHeight))
                return false;
            const size_t count = size_t(canvasWidth) * size_t(canvasHeight);
            std::unique_ptr<uint32_t[]> canvas(new uint32_t[count]);
            // The new array is uninitialised and decodeImage() may stop early, so the pixels need
            // a value first.
            std::fill_n(canvas.get(), count, m_colors[background]);
            m_pos = data + pos;
            m_end = data + n;
            // What the data leaves out keeps the background; the picture
            // still shows.
            const bool whole = m_pos < m_end && decodeImage(*m_pos++, canvas.get(), canvasWidth, left, top, width,
                                                            height, (imageFlags & 0x40) != 0);
            // A broken LZW code also makes decodeImage() return true, so this message is about
            // missing data only. The picture is delivered either way.
            if (!whole)
                KMiscTools::log("GIF: file is too short; the rest of the picture keeps the background colour");
            target.setPixels(canvasWidth, canvasHeight, false, canvas.release());
            return true;
        } else {
            return false; // the trailer before any image, or an unknown block
        }
    }
    return gifTooShort();
}

// Codes are packed least significant bit first into sub-blocks, each after a
// length byte; a zero length counts as 256.
bool KImageHandlerGif::readCode(int& code) {
    // Whole bytes are added above the bits still held until a code is complete. With a width of 3,
    // the byte 0x8C gives 4 (binary 100), then 1 (001), and the two bits left over wait for the
    // next byte, which is shifted up by 2. A sub-block may end in the middle of a code.
    while (m_bitCount < m_codeWidth) {
        if (m_blockLeft == 0) {
            if (m_pos >= m_end)
                return false;
            m_blockLeft = *m_pos++;
            if (m_blockLeft == 0)
                m_blockLeft = 256;
        }
        if (m_pos >= m_end)
            return false;
        m_bits |= uint32_t(*m_pos++) << m_bitCount;
        m_bitCount += 8;
        --m_blockLeft;
    }
    code = int(m_bits & ((1u << m_codeWidth) - 1));
    m_bits >>= m_codeWidth;
    m_bitCount -= m_codeWidth;
    return true;
}

bool KImageHandlerGif::decodeImage(int minCodeSize, uint32_t* canvas, int canvasWidth, int left, int top, int width,
                                   int height, bool interlaced) {
    // Codes are at most 12 bits wide, so the clear code needs fewer.
    if (minCodeSize > 11) {
        KMiscTools::log("GIF: invalid LZW code");
        return true;
    }
    // For a minimum size of 2 the colours are 0 to 3, the clear code is 4, the end code is 5, the
    // first free code is 6 and codes start out 3 bits wide.
    m_clearCode = 1 << minCodeSize;
    const int endCode = m_clearCode + 1;
    int nextCode = m_clearCode + 2;
    m_codeWidth = minCodeSize + 1;
    m_maxCode = (1 << m_codeWidth) - 1;
    m_bits = 0;
    m_bitCount = 0;
    m_blockLeft = 0;

    const int64_t total = int64_t(width) * height;
    int64_t placed = 0;
    int x = 0;
    RowOrder rows(height, interlaced);
    auto place = [&](uint8_t index) {
        // This stays inside the canvas because decode() made it at least left + width by top +
        // height, and the loops below stop at total.
        canvas[size_t(top + rows.row()) * size_t(canvasWidth) + size_t(left + x)] = m_colors[index];
        ++placed;
        if (++x == width) {
            x = 0;
            rows.next();
        }
    };

    int code = 0;
    if (!readCode(code)) // the opening clear code
        return false;
    bool firstCode = true;
    int previous = 0;
    uint8_t previousFirst = 0;
    while (placed < total) {
        if (!readCode(code))
            return false; // the rest keeps the background
        // The first code after a clear is taken as a plain colour index. No string comes before
        // it, so nothing is added to the table.
        if (firstCode) {
            place(uint8_t(code & 255));
            previous = code;
            previousFirst = uint8_t(code & 255);
            firstCode = false;
            continue;
        }
        if (code == m_clearCode) {
            m_codeWidth = minCodeSize + 1;
            m_maxCode = (1 << m_codeWidth) - 1;
            nextCode = m_clearCode + 2;
            firstCode = true;
            continue;
        }
        if (code == endCode)
            return true;
        if (code > nextCode) {
            KMiscTools::log("GIF: invalid LZW code");
            return true;
        }

        // Collect the string backwards on the stack.
        int depth = 0;
        int walk = code;
        // The code names the entry that this very step will add: the previous string plus its own
        // first index. With a minimum size of 2, the codes 4, 1, 6 get here with 6: previousFirst
        // (1) goes on the stack, the walk starts at 1, and two more pixels of index 1 are placed.
        if (code == nextCode) {
            m_stack[depth++] = previousFirst;
            walk = previous;
        }
        while (walk >= m_clearCode) {
            // One slot stays free for the root index pushed after the loop.
            if (depth >= kMaxCodes - 1) {
                KMiscTools::log("GIF: stack overflow");
                return true;
            }
            m_stack[depth++] = m_suffix[walk];
            walk = m_prefix[walk];
        }
        m_stack[depth++] = uint8_t(walk & 255);
        const uint8_t first = m_stack[depth - 1];
        // Popping gives the string in forward order; one that is longer than the space left is cut
        // at the last pixel.
        while (depth > 0 && placed < total)
            place(m_stack[--depth]);

        // A full table stays as it is until a clear code, and codes stay 12 bits wide.
        if (nextCode < kMaxCodes) {
            m_prefix[nextCode] = uint16_t(previous);
            m_suffix[nextCode] = first;
            ++nextCode;
            // The width grows once the next free code no longer fits: when nextCode reaches 8
            // after 3-bit codes, the next read takes 4 bits.
            if (nextCode > m_maxCode && m_codeWidth < 12) {
                ++m_codeWidth;
                m_maxCode = (1 << m_codeWidth) - 1;
            }
        }
        previous = code;
        previousFirst = first;
    }
    return true;
}
