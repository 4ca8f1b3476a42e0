/*
 * Converts between BMP file bytes and the engine's pixel layout. Decoding first reduces the two
 * header families to one description, then checks compression, depth and size before allocating
 * pixels, and reads the colour table for indexed depths. From there run-length data is drawn over
 * a prefilled picture, while uncompressed and bit-field data goes through a converter chosen once
 * and applied row by row. The target image is touched only at the end, so a failed decode leaves
 * it alone. Encoding writes uncompressed 24-bit or 32-bit rows, depending on whether the image has
 * alpha.
 */
#include "engine/image/KImageHandlerBmp.h"

#include "engine/image/ImageBytes.h"
#include "engine/system/KMiscTools.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using kimage::opaque;
using kimage::readU16;
using kimage::readU32;

void writeU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Five-bit channels are shifted up without filling the low bits, so full intensity 31 becomes 248,
// not 255.
uint32_t from555(uint32_t w) {
    return opaque(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3);
}
// Green has six bits here, so its maximum 63 becomes 252 while red and blue stop at 248.
uint32_t from565(uint32_t w) {
    return opaque(((w >> 11) & 31) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3);
}

// The header after normalising: height is never negative, with the stored sign kept in topDown.
// The sizes are 64-bit so that negating the lowest 32-bit height, and multiplying width by bits,
// cannot overflow. tablePos is the file position of the colour table and tableEntry the bytes per
// entry.
struct BmpHeader {
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    size_t offset = 0;
    size_t tablePos = 0;
    size_t tableEntry = 4;
};

// How one stored row of uncompressed or bit-field data becomes pixels.
enum class RowKind { Indexed, Rgb555, Rgb565, Bgr24, Bgra32, Xbgr32 };

// Reads one stored row from src and writes width pixels to out. The caller has already checked
// that the row's bytes exist; table is used only for Indexed and needs an entry for each value the
// depth can hold.
void convertRow(RowKind kind, int bits, const unsigned char* src, uint32_t* out, int64_t width, const uint32_t* table) {
    switch (kind) {
    case RowKind::Indexed: {
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int64_t x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - bits * int(x % perByte + 1);
            out[x] = table[(src[x / perByte] >> shift) & mask];
        }
        break;
    }
    case RowKind::Rgb555:
        for (int64_t x = 0; x < width; ++x)
            out[x] = from555(uint32_t(readU16(src + 2 * x)));
        break;
    case RowKind::Rgb565:
        for (int64_t x = 0; x < width; ++x)
            out[x] = from565(uint32_t(readU16(src + 2 * x)));
        break;
    case RowKind::Bgr24:
        for (int64_t x = 0; x < width; ++x, src += 3)
            out[x] = opaque(src[2], src[1], src[0]);
        break;
    case RowKind::Bgra32:
        // The stored order is blue, green, red, alpha; red and blue trade places and alpha is
        // kept.
        for (int64_t x = 0; x < width; ++x, src += 4)
            out[x] = (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
        break;
    case RowKind::Xbgr32:
        // The first stored byte is skipped, and the pixel becomes opaque.
        for (int64_t x = 0; x < width; ++x, src += 4)
            out[x] = opaque(src[3], src[2], src[1]);
        break;
    }
}

// Picks the row conversion, or logs why the data cannot be decoded.
bool chooseRowKind(const BmpHeader& h, const unsigned char* data, size_t size, RowKind& kind, bool& alpha) {
    alpha = false;
    if (h.compression == 0) {
        switch (h.bits) {
        case 1:
        case 4:
        case 8:
            kind = RowKind::Indexed;
            return true;
        case 16:
            kind = RowKind::Rgb555;
            return true;
        case 24:
            kind = RowKind::Bgr24;
            return true;
        case 32:
            kind = RowKind::Bgra32;
            alpha = true;
            return true;
        default:
            KMiscTools::log("BMP: unsupported bit depth of %d for uncompressed data", h.bits);
            return false;
        }
    }
    // Bit fields.
    if (h.bits != 16 && h.bits != 32) {
        KMiscTools::log("BMP: unsupported bit depth of %d for bitfields method", h.bits);
        return false;
    }
    if (size < 66) {
        KMiscTools::log("BMP: file is too short");
        return false;
    }
    // The masks follow the first 54 bytes, hence the minimum of 66. Only the four layouts below
    // are accepted. Being little-endian, a red mask of 0xFF0000 means the third byte of a 32-bit
    // pixel, which is the Bgra32 order.
    const uint32_t red = readU32(data + 54), green = readU32(data + 58), blue = readU32(data + 62);
    if (h.bits == 16 && red == 0x7C00 && green == 0x3E0 && blue == 0x1F) {
        kind = RowKind::Rgb555;
        return true;
    }
    if (h.bits == 16 && red == 0xF800 && green == 0x7E0 && blue == 0x1F) {
        kind = RowKind::Rgb565;
        return true;
    }
    if (h.bits == 32 && red == 0xFF000000u && green == 0xFF0000 && blue == 0xFF00) {
        kind = RowKind::Xbgr32;
        return true;
    }
    if (h.bits == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF) {
        kind = RowKind::Bgra32;
        alpha = true;
        return true;
    }
    KMiscTools::log("BMP: unsupported bit field masks 0x%X, 0x%X, 0x%X", unsigned(red), unsigned(green),
                    unsigned(blue));
    return false;
}

std::unique_ptr<uint32_t[]> decodeRows(const BmpHeader& h, const unsigned char* data, size_t size,
                                       const uint32_t* table, bool& alpha) {
    RowKind kind;
    if (!chooseRowKind(h, data, size, kind, alpha))
        return nullptr;
    // Rows are padded to a multiple of four bytes. A 24-bit row 5 pixels wide has 120 bits, so
    // rowBytes is 15 and stride 16.
    const size_t stride = size_t((h.width * h.bits + 31) / 32) * 4;
    const size_t rowBytes = size_t((h.width * h.bits + 7) / 8);
    // Every row must be in the data (the last one need not carry its padding);
    // checked before the pixel array is made.
    if (h.offset > size || size - h.offset < rowBytes || (size - h.offset - rowBytes) / stride < size_t(h.height - 1)) {
        KMiscTools::log("BMP: file is too short");
        return nullptr;
    }
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(h.width) * size_t(h.height)]);
    for (int64_t stored = 0; stored < h.height; ++stored) {
        const int64_t row = h.topDown ? stored : h.height - 1 - stored;
        convertRow(kind, h.bits, data + h.offset + size_t(stored) * stride, pixels.get() + size_t(row * h.width),
                   h.width, table);
    }
    return pixels;
}

// Run-length data: a count and a value, or a zero and an escape (end of line,
// end of bitmap, a move, or a run of literal pixels). Pixels beyond the right
// edge or the last row are dropped: encoders fill a row up to a whole number
// of bytes or words before its end of line, and those pixels belong to no row.
// False when the data ends before the last row or an end of bitmap.
bool decodeRle(const BmpHeader& h, const unsigned char* data, size_t size, const uint32_t* table, uint32_t* pixels) {
    // Method 2 packs two 4-bit indexes in a byte, high half first; method 1 uses a whole byte per
    // index. Either way the index stays below the table's 256 entries.
    const bool rle4 = h.compression == 2;
    int64_t x = 0, y = 0;
    auto place = [&](int index) {
        if (x < h.width && y < h.height) {
            const int64_t row = h.topDown ? y : h.height - 1 - y;
            pixels[row * h.width + x] = table[index];
        }
        // The position advances even for a dropped pixel, so a later relative move starts from
        // where the data says it is.
        ++x;
    };
    size_t pos = h.offset;
    while (y < h.height && pos < size && size - pos >= 2) {
        const int count = data[pos];
        const int value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit data the two halves of value alternate: count 5 with value 0x12 places 1,
            // 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                place(rle4 ? ((i & 1) ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            // An end of bitmap counts as success even with rows still to come; they keep the
            // caller's fill.
            return true;
        } else if (value == 2) {
            if (size - pos < 2)
                return false;
            // Moves go only right and down in stored order, since both bytes are unsigned. The
            // pixels skipped are left as they were.
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            // A literal run is padded to an even number of bytes. Five 4-bit pixels take 3 bytes
            // plus 1 of padding, so pos advances by 4; eight 8-bit pixels take 8 and need none.
            const size_t bytes = rle4 ? size_t(value + 1) / 2 : size_t(value);
            for (int i = 0; i < value; ++i) {
                const size_t at = pos + (rle4 ? size_t(i / 2) : size_t(i));
                // Tested for each pixel rather than once for the run, so the pixels present before
                // the data stops are still drawn.
                if (at >= size)
                    return false;
                place(rle4 ? ((i & 1) ? data[at] & 15 : data[at] >> 4) : data[at]);
            }
            pos += bytes + (bytes & 1);
        }
    }
    return y >= h.height;
}

bool readHeader(const unsigned char* data, size_t size, BmpHeader& h) {
    // Data without the signature is turned down silently, as is an unsupported header size below;
    // a short file is logged.
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return false;
    if (size < 18) {
        KMiscTools::log("BMP: file is too short");
        return false;
    }
    h.offset = readU32(data + 10);
    h.headerSize = readU32(data + 14);
    if (h.headerSize != 12 && h.headerSize < 40)
        return false;
    // The 12-byte header has 16-bit sizes, three-byte table entries and no compression field, so
    // compression keeps its default 0. Headers of 40 bytes or more share the field positions read
    // in the other branch.
    if (h.headerSize == 12) {
        if (size < 26) {
            KMiscTools::log("BMP: file is too short");
            return false;
        }
        h.width = int16_t(readU16(data + 18));
        h.height = int16_t(readU16(data + 20));
        h.bits = readU16(data + 24);
        h.tablePos = 26;
        h.tableEntry = 3;
    } else {
        if (size < 54) {
            KMiscTools::log("BMP: file is too short");
            return false;
        }
        h.width = int32_t(readU32(data + 18));
        h.height = int32_t(readU32(data + 22));
        h.bits = readU16(data + 28);
        h.compression = readU32(data + 30);
        h.tablePos = 14 + size_t(h.headerSize);
        h.tableEntry = 4;
    }
    // A negative height marks rows stored top first: -100 becomes height 100 with topDown set. A
    // negative width is not converted, and checkDecodeSize later refuses it.
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    return true;
}

} // namespace

bool KImageHandlerBmp::decode(const unsigned char* data, long size, KImage& target) {
    const size_t n = size_t(size);
    BmpHeader h;
    if (!readHeader(data, n, h))
        return false;
    if (h.compression > 3) {
        KMiscTools::log("BMP: unsupported compression method %d", int(h.compression));
        return false;
    }
    if (h.compression == 1 && h.bits != 8) {
        KMiscTools::log("BMP: unsupported bit depth of %d for RLE8 method", h.bits);
        return false;
    }
    if (h.compression == 2 && h.bits != 4) {
        KMiscTools::log("BMP: unsupported bit depth of %d for RLE4 method", h.bits);
        return false;
    }
    if (!KImage::checkDecodeSize("BMP", h.width, h.height))
        return false;

    // The table is read for the indexed depths whatever count the header
    // gives, as far as the data holds it; missing entries stay opaque black.
    uint32_t table[256];
    for (uint32_t& entry : table)
        entry = 0xFF000000u;
    // Depths above 8 have no entries to read, so the loop is skipped and the table goes unused.
    const size_t entries = h.bits == 1 ? 2 : h.bits == 4 ? 16 : h.bits == 8 ? 256 : 0;
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = h.tablePos + i * h.tableEntry;
        // Three bytes are enough even for four-byte entries, because the fourth is not used for
        // the colour.
        if (at > n || n - at < 3)
            break;
        table[i] = opaque(data[at + 2], data[at + 1], data[at]);
    }

    const size_t count = size_t(h.width) * size_t(h.height);
    bool alpha = false;
    std::unique_ptr<uint32_t[]> pixels;
    if (h.compression == 1 || h.compression == 2) {
        // Untouched pixels get the first table entry's four stored bytes read
        // as one pixel value (red and blue swapped, alpha the reserved byte).
        uint32_t fill = 0xFF000000u;
        if (h.tablePos <= n && n - h.tablePos >= 4)
            fill = readU32(data + h.tablePos);
        // The array is filled completely before decoding, since moves and early ends leave pixels
        // that decodeRle never writes.
        pixels.reset(new uint32_t[count]);
        std::fill_n(pixels.get(), count, fill);
        // What the data leaves out keeps the fill; the picture still shows.
        if (!decodeRle(h, data, n, table, pixels.get()))
            KMiscTools::log("BMP: file is too short; the rest of the picture keeps the fill colour");
    } else {
        pixels = decodeRows(h, data, n, table, alpha);
        if (!pixels)
            return false;
    }
    target.setPixels(int32_t(h.width), int32_t(h.height), alpha, pixels.release());
    return true;
}

bool KImageHandlerBmp::encode(const KImage& source, unsigned char*& data, long& size, int /*quality*/) {
    const int width = source.getWidth();
    const int height = source.getHeight();
    const bool alpha = source.hasAlpha();
    const size_t bytes = alpha ? 4 : 3;
    // Rounds the row up to a multiple of four: 3 pixels at 3 bytes make 9, stored as 12.
    const size_t stride = (size_t(width) * bytes + 3) & ~size_t(3);
    const size_t total = 54 + stride * size_t(height);
    unsigned char* out = new unsigned char[total];
    // Clearing the buffer supplies the row padding and the header fields not set below, among them
    // compression 0, which marks the rows as uncompressed.
    std::memset(out, 0, total);
    out[0] = 'B';
    out[1] = 'M';
    writeU32(out + 2, uint32_t(total));
    writeU32(out + 10, 54);
    writeU32(out + 14, 40);
    writeU32(out + 18, uint32_t(width) & 0xFFFF);
    // The height is written as a positive number, which readHeader takes as bottom row first,
    // matching the order writeRowsBottomUpBgr produces.
    writeU32(out + 22, uint32_t(height) & 0xFFFF);
    out[26] = 1;
    out[28] = uint8_t(alpha ? 32 : 24);
    writeU32(out + 38, 2835);
    writeU32(out + 42, 2835);
    writeRowsBottomUpBgr(source, out + 54, stride);
    data = out;
    size = long(total);
    return true;
}
