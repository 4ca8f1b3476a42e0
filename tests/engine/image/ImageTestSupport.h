/*
 * Builds BMP, PNG, JPEG and GIF files in memory from small descriptions, runs them through KImage
 * and reads back what the engine logged. A test fills in a spec, gets Bytes from the matching make
 * function, passes them to decode() and compares Decoded::at() with rgba(). BMP and GIF are
 * written byte by byte with the little-endian helpers, PNG and JPEG by their libraries. The
 * builders do not check that pixel data and tables fit the stated sizes; the caller has to see to
 * that.
 */
#pragma once

// Small helpers shared by the image tests: a log reader, pixel makers and
// encoders that build fixtures with the libraries directly (or by hand), so
// that no test depends on our own encoders to check our decoders.

#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace imagetest {

using Bytes = std::vector<unsigned char>;

// Red is the lowest byte: rgba(1, 2, 3) is 0xFF030201. Channels are not masked, so a value above
// 255 would spill into the next one.
inline uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}

// Sends the engine log to a private file and reads it back.
class LogCapture {
public:
    LogCapture() {
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for captures within one process.
        m_path = (std::filesystem::temp_directory_path() /
                  ("quill_image_log_" + std::to_string(getpid()) + "_" + std::to_string(s_counter++) + ".txt"))
                     .string();
        KMiscTools::openLogFile(m_path.c_str(), "image", "test");
    }
    ~LogCapture() { std::filesystem::remove(m_path); }
    // Reads the whole file again on each call, so lines logged since the last call are seen.
    std::string text() const {
        std::ifstream in(m_path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool contains(const std::string& line) const { return text().find(line) != std::string::npos; }

private:
    static inline int s_counter = 0;
    std::string m_path;
};

// Decodes bytes; the image is empty when the decode fails.
struct Decoded {
    bool ok = false;
    KImage image;
    // Has no range check: use it only after a successful decode and with x and y inside the image.
    uint32_t at(int x, int y) const { return image.getPixels()[size_t(y) * image.getWidth() + x]; }
};

inline void decode(Decoded& out, int format, const Bytes& bytes) {
    out.ok = out.image.decodeImage(format, bytes.data(), long(bytes.size()));
}

// The buffer must already reach past the bytes written; neither this nor putLE32 makes it longer.
inline void putLE16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void putLE32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
inline void append(Bytes& b, std::initializer_list<int> values) {
    for (int v : values)
        b.push_back(uint8_t(v));
}

// A BMP with a 40-byte information header: its masks, colour table and
// pixels as given.
struct BmpSpec {
    int width = 1;
    int height = 1;
    int bits = 24;
    int compression = 0;
    std::vector<uint32_t> masks;   // written at 54 when given
    std::vector<uint32_t> colours; // table entries as stored: B | G << 8 | R << 16 | reserved << 24
    // Stored as they stand, so the caller supplies the padding of each row to a multiple of 4
    // bytes and, for a positive height, puts the bottom row first.
    Bytes pixels;
};

inline Bytes makeBmp(const BmpSpec& s) {
    // The 14-byte file header and the 40-byte information header. Fields not set below stay zero,
    // among them the number of colours used, which in BMP means a full table for the bit depth.
    Bytes out(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    putLE32(out, 14, 40);
    putLE32(out, 18, uint32_t(s.width));
    // A negative height passes through the cast as its two's complement, which is how BMP marks
    // rows stored from the top.
    putLE32(out, 22, uint32_t(s.height));
    putLE16(out, 26, 1);
    putLE16(out, 28, uint32_t(s.bits));
    putLE32(out, 30, uint32_t(s.compression));
    for (uint32_t m : s.masks) {
        out.resize(out.size() + 4);
        putLE32(out, out.size() - 4, m);
    }
    for (uint32_t c : s.colours) {
        out.resize(out.size() + 4);
        putLE32(out, out.size() - 4, c);
    }
    // The pixel offset is known only once masks and colours are in: with three masks it is 54 + 12
    // = 66. The file size, likewise, waits for the pixels.
    putLE32(out, 10, uint32_t(out.size()));
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    putLE32(out, 2, uint32_t(out.size()));
    return out;
}

// ---- PNG through libpng ----

struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha; // tRNS for palette pictures
    bool greyKey = false;               // tRNS for grey pictures
    int greyKeyValue = 0;
    // There must be one entry for each line of the height, each long enough for the width, depth
    // and colour type, because libpng reads that much without knowing the vectors' sizes.
    std::vector<std::vector<png_byte>> rows; // stored bytes, as libpng wants them
};

inline void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void pngFlush(png_structp) {}

inline Bytes makePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to here. The bytes written so far are dropped, so a
    // caller sees a failure as an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    png_color_16 key{};
    key.gray = png_uint_16(spec.greyKeyValue);
    if (spec.greyKey)
        png_set_tRNS(png, info, nullptr, 0, &key);
    // Palette and transparency must be set by now, since this call writes the chunks that go
    // before the image data.
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : spec.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    // Takes the full rows even for an interlaced picture; libpng makes the seven passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---- JPEG through libjpeg ----

// components: 1 (grey), 3 (RGB) or 4 (CMYK); samples row by row.
inline Bytes makeJpeg(int width, int height, int components, const std::vector<unsigned char>& samples,
                      int quality = 100) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The library's standard handler ends the process on an error, so unusable arguments stop the
    // whole test program.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    // Set before jpeg_set_defaults, which chooses the file's colour space from it.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. The library allocated the
    // buffer with malloc, and it is the caller's to free.
    Bytes out(buffer, buffer + size);
    free(buffer);
    jpeg_destroy_compress(&cinfo);
    return out;
}

// ---- GIF by hand ----

// LZW-compressed sub-blocks (without the code size byte) for colour indices.
// The code width follows the decoder's table, which trails the encoder's by
// one entry.
inline Bytes gifLzw(int minCodeSize, const std::vector<int>& indices) {
    // The code after clear ends the stream, so table entries start at clear + 2. For code size 8
    // and indices 5, 5, 5, 5 the codes are 256 (clear), 5, 258, 5 and 257 (end), where 258 stands
    // for the pair 5, 5.
    const int clear = 1 << minCodeSize;
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    int width = minCodeSize + 1;
    int decoderNext = clear + 2;
    bool first = true;
    auto put = [&](int code) {
        // Codes are packed from the lowest bit up. At most 7 bits are left over from before and a
        // code has at most 12, so 32 bits are enough.
        bits |= uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    auto emit = [&](int code) {
        put(code);
        // A decoder adds no entry for the first code and one for each later code. From 258 it
        // takes 254 of them to reach 512, so with code size 8 the 256th colour code is the first
        // of 10 bits. The width stops at 12 and the table at 4096 entries.
        if (!first && decoderNext < 4096 && ++decoderNext > (1 << width) - 1 && width < 12)
            ++width;
        first = false;
    };
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    put(clear);
    int current = -1;
    for (int k : indices) {
        // A negative value means that no run has been started yet; for empty input it stays so,
        // and only the clear and end codes are written.
        if (current < 0) {
            current = k;
            continue;
        }
        const auto found = table.find({current, k});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        if (next < 4096)
            table[{current, k}] = next++;
        current = k;
    }
    if (current >= 0)
        emit(current);
    put(clear + 1);
    if (count > 0)
        packed.push_back(uint8_t(bits));
    Bytes blocks;
    // A GIF sub-block holds at most 255 bytes after its length byte: 600 bytes become 255, 255 and
    // 90. A zero length closes the list.
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        blocks.push_back(uint8_t(n));
        blocks.insert(blocks.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    blocks.push_back(0);
    return blocks;
}

struct GifFrame {
    int left = 0, top = 0, width = 1, height = 1;
    bool interlaced = false;
    // For an interlaced frame the caller must put the rows in the order of the passes; the flag
    // only sets a bit in the header.
    std::vector<int> indices; // in stored order
    std::vector<uint32_t> localTable;
};

inline void gifTable(Bytes& out, const std::vector<uint32_t>& table) {
    // Takes colours as rgba() makes them, red lowest, and leaves the alpha byte out.
    for (uint32_t c : table)
        append(out, {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)});
}

// tableSizeCode for a table of 2^(code+1) entries; the table must have that size.
inline Bytes makeGif(int screenWidth, int screenHeight, const std::vector<uint32_t>& globalTable, int background,
                     const std::vector<GifFrame>& frames, const Bytes& beforeImage = {}) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, uint8_t(background), 0};
    putLE16(out, 6, uint32_t(screenWidth));
    putLE16(out, 8, uint32_t(screenHeight));
    auto sizeCode = [](size_t n) {
        int code = 0;
        // Finds the smallest code whose table holds n entries: 4 gives 1 and 256 gives 7, since 2
        // << 7 is 256.
        while ((size_t(2) << code) < n)
            ++code;
        return code;
    };
    if (!globalTable.empty()) {
        out[10] = uint8_t(0x80 | sizeCode(globalTable.size()));
        gifTable(out, globalTable);
    }
    // Copied as it is between the global table and the first image, so it must consist of complete
    // blocks, such as extensions.
    out.insert(out.end(), beforeImage.begin(), beforeImage.end());
    for (const GifFrame& f : frames) {
        Bytes d(10, 0);
        d[0] = 0x2C;
        putLE16(d, 1, uint32_t(f.left));
        putLE16(d, 3, uint32_t(f.top));
        putLE16(d, 5, uint32_t(f.width));
        putLE16(d, 7, uint32_t(f.height));
        d[9] = uint8_t((f.interlaced ? 0x40 : 0) | (f.localTable.empty() ? 0 : 0x80 | sizeCode(f.localTable.size())));
        out.insert(out.end(), d.begin(), d.end());
        gifTable(out, f.localTable);
        // The code size is 8 whatever the table's length, so indices from 0 to 255 can be written,
        // even ones beyond a short table. It must agree with the argument passed to gifLzw.
        out.push_back(8);
        const Bytes lzw = gifLzw(8, f.indices);
        out.insert(out.end(), lzw.begin(), lzw.end());
    }
    out.push_back(0x3B);
    return out;
}

} // namespace imagetest
