/*
 * Turns TGA bytes into an array of 32-bit pixels and writes a KImage back as uncompressed TGA.
 * Decoding checks the 18-byte header, builds a 256-entry table for 8-bit pixels, then pulls values
 * through TgaPixelReader, which does the bounds checks for pixel data. Rows and columns are placed
 * by the descriptor bits, so the finished array runs top row first, left to right. A failed check
 * after the header is read ends the decode before the target receives any pixels.
 */
#include "engine/image/KImageHandlerTga.h"

#include "engine/image/ImageBytes.h"
#include "engine/system/KMiscTools.h"

#include <cstring>
#include <memory>

namespace {

using kimage::opaque;

// Header fields are little-endian; the cast through 16 bits keeps the sign, so bytes FF FF give
// -1, which the colour map check can refuse.
int16_t readS16(const unsigned char* p) {
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

// Reads pixel values of one depth from the data, never past its end.
class TgaPixelReader {
public:
    TgaPixelReader(const unsigned char* data, size_t size, size_t pos, int depth, const uint32_t* table)
        : m_data(data), m_size(size), m_pos(pos), m_bytes((depth + 7) / 8), m_depth(depth), m_table(table) {}

    // The position is compared first because the unsigned subtraction would wrap if m_pos were
    // beyond m_size.
    bool hasBytes(size_t count) const { return m_pos <= m_size && m_size - m_pos >= count; }
    size_t bytesPerPixel() const { return size_t(m_bytes); }

    bool readByte(unsigned char& out) {
        if (!hasBytes(1))
            return false;
        out = m_data[m_pos++];
        return true;
    }

    // Moves past the pixel only when all its bytes are present; on false, neither the position nor
    // out changes.
    bool readPixel(uint32_t& out) {
        if (!hasBytes(size_t(m_bytes)))
            return false;
        const unsigned char* p = m_data + m_pos;
        m_pos += size_t(m_bytes);
        switch (m_depth) {
        case 8:
            out = m_table[p[0]];
            break;
        case 15:
        case 16: {
            const uint32_t w = uint32_t(p[0] | (p[1] << 8));
            // Each 5-bit channel is shifted up to 8 bits with the low three bits left zero: 0x7C00
            // gives a first channel of 31 << 3 = 248. The top bit of the word is ignored.
            out = opaque(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3);
            break;
        }
        case 24:
            out = opaque(p[2], p[1], p[0]);
            break;
        default: // 32
            // Stored bytes 0 and 2 swap places, so byte 2 ends up lowest, while byte 3 stays on
            // top as alpha.
            out = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            break;
        }
        return true;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos;
    int m_bytes;
    int m_depth;
    const uint32_t* m_table;
};

} // namespace

bool KImageHandlerTga::decode(const unsigned char* data, long size, KImage& target) {
    const size_t n = size_t(size);
    if (n < 18) {
        KMiscTools::log("TGA: file is too short");
        return false;
    }
    const size_t idLength = data[0];
    const int mapType = data[1];
    const int imageType = data[2];
    const int mapLength = readS16(data + 5);
    const int mapEntryBits = data[7];
    const int width = readS16(data + 12);
    const int height = readS16(data + 14);
    const int depth = data[16];
    const int descriptor = data[17];
    size_t pos = 18 + idLength;
    if (n < pos) {
        KMiscTools::log("TGA: file is too short");
        return false;
    }

    // 8-bit pixels without a colour map are grey levels; a map overwrites the
    // first entries.
    uint32_t table[256];
    // Filled even for files with a map, so indexes beyond a short map still read a defined grey.
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = opaque(i, i, i);
    if (mapType != 0) {
        if (mapEntryBits != 24) {
            KMiscTools::log("TGA: unsupported color map entry size of %d bits", mapEntryBits);
            return false;
        }
        if (mapLength < 0 || mapLength > 256) {
            KMiscTools::log("TGA: unsupported color map length of %d entries", mapLength);
            return false;
        }
        // pos has been checked against n already, so the subtraction cannot wrap.
        if (n - pos < size_t(mapLength) * 3) {
            KMiscTools::log("TGA: file is too short");
            return false;
        }
        for (int i = 0; i < mapLength; ++i, pos += 3)
            table[i] = opaque(data[pos + 2], data[pos + 1], data[pos]);
    }
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) {
        KMiscTools::log("TGA: unsupported pixel depth of %d", depth);
        return false;
    }
    if (!KImage::checkDecodeSize("TGA", width, height))
        return false;

    TgaPixelReader reader(data, n, pos, depth, table);
    const bool rle = (imageType & 8) != 0;
    const size_t pixelCount = size_t(width) * size_t(height);
    // Raw data must hold every pixel; checked before the array is made.
    if (!rle && !reader.hasBytes(pixelCount * reader.bytesPerPixel())) {
        KMiscTools::log("TGA: file is too short");
        return false;
    }
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[pixelCount]);
    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;

    for (int stored = 0; stored < height; ++stored) {
        // Bottom-first files are flipped here: with height 3, stored row 0 goes to row 2.
        uint32_t* row = pixels.get() + size_t(topFirst ? stored : height - 1 - stored) * size_t(width);
        auto place = [&](int x, uint32_t value) { row[rightToLeft ? width - 1 - x : x] = value; };
        int x = 0;
        while (x < width) {
            int count = 1;
            bool repeat = false;
            if (rle) {
                unsigned char header = 0;
                if (!reader.readByte(header)) {
                    KMiscTools::log("TGA: end of file met while decompressing");
                    return false;
                }
                // The low seven bits hold the length less one and the top bit marks a run: 0x83 is
                // one value repeated 4 times, 0x03 is 4 separate values.
                count = (header & 127) + 1;
                repeat = (header & 128) != 0;
                // A packet may not continue into the next row; without this check place would
                // write outside the row.
                if (x + count > width) {
                    KMiscTools::log("TGA: decompressing past the end of the current scanline at %d,%d; length was %d",
                                    x, stored, count);
                    return false;
                }
            }
            uint32_t value = 0;
            for (int i = 0; i < count; ++i) {
                // A run reads its value once, at i == 0, and reuses it for the rest of the packet.
                if ((i == 0 || !repeat) && !reader.readPixel(value)) {
                    KMiscTools::log("TGA: end of file met while decompressing");
                    return false;
                }
                place(x++, value);
            }
        }
    }
    // Until this release the unique_ptr frees the array on each early return.
    target.setPixels(width, height, depth == 32, pixels.release());
    return true;
}

bool KImageHandlerTga::encode(const KImage& source, unsigned char*& data, long& size, int /*quality*/) {
    const int width = source.getWidth();
    const int height = source.getHeight();
    const bool alpha = source.hasAlpha();
    const size_t bytes = alpha ? 4 : 3;
    const size_t total = 18 + size_t(width) * size_t(height) * bytes;
    unsigned char* out = new unsigned char[total];
    std::memset(out, 0, 18);
    // Type 2 lacks the run-length bit that decode tests. The descriptor byte stays zero from the
    // memset, which decode takes as bottom row first and left to right, matching the row writer
    // below.
    out[2] = 2;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = alpha ? 32 : 24;
    writeRowsBottomUpBgr(source, out + 18, size_t(width) * bytes);
    data = out;
    size = long(total);
    return true;
}
