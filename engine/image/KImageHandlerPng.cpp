/*
 * Reads and writes PNG in memory through libpng, with callbacks that copy to and from buffers held
 * by the handler. Decoding first passes the stream through rewrapCgbi(), then has libpng turn the
 * rows into four 8-bit channels, and for a marked stream convertCgbi() puts the channel order and
 * alpha right afterwards. Library errors leave by a long jump, which runs no destructors on the
 * way, so the buffers and library structs are members and releaseBuffers() frees them on success,
 * failure and destruction. A result that is handed over must be detached from its member before
 * that call.
 */
#include "engine/image/KImageHandlerPng.h"

#include "engine/system/KMiscTools.h"

#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t readBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void appendBE32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

struct Chunk {
    size_t pos; // of the length field
    uint32_t length;
    // Points into the walked stream, so a Chunk is valid only as long as that data. The chunk's
    // own data starts at type + 4.
    const unsigned char* type;
};

// Walks the chunks of a stream; stops at the first one that does not fit.
class ChunkWalker {
public:
    // The size must be at least 8: m_pos starts behind the signature, and next() subtracts it from
    // an unsigned size.
    ChunkWalker(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    bool next(Chunk& chunk) {
        // A chunk takes 12 bytes besides its data: length, type and checksum.
        if (m_size - m_pos < 12)
            return false;
        const uint32_t length = readBE32(m_data + m_pos);
        // Subtracting from what is left, rather than adding to the length, keeps a huge length
        // from wrapping round. With 22 bytes left, a length of up to 10 fits.
        if (length > m_size - m_pos - 12)
            return false;
        chunk = {m_pos, length, m_data + m_pos + 4};
        m_pos += 12 + size_t(length);
        return true;
    }
    size_t pos() const { return m_pos; }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 8;
};

bool isType(const Chunk& c, const char* type) {
    return std::memcmp(c.type, type, 4) == 0;
}

// Checksum of the inflated raw deflate data, bounded by the most bytes the
// picture's rows could need (so a hostile stream cannot keep it busy).
uLong inflatedAdler(const std::vector<unsigned char>& raw, size_t limit) {
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data, without header or checksum.
    if (inflateInit2(&z, -15) != Z_OK)
        return 0;
    uLong adler = adler32(0, nullptr, 0);
    unsigned char buffer[16384];
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = uInt(raw.size());
    size_t total = 0;
    int result = Z_OK;
    // The loop ends at the end of the stream, on an error, or at most one buffer past the limit.
    // The checksum then covers whatever was produced up to there.
    while (result == Z_OK && total <= limit) {
        z.next_out = buffer;
        z.avail_out = sizeof(buffer);
        result = inflate(&z, Z_NO_FLUSH);
        const size_t produced = sizeof(buffer) - z.avail_out;
        if (produced == 0 && result == Z_BUF_ERROR)
            break;
        adler = adler32(adler, buffer, uInt(produced));
        total += produced;
    }
    inflateEnd(&z);
    return adler;
}

// A "CgBI" chunk before the image data marks a stream whose image data is raw
// deflate data without zlib's header and checksum. The library reads only
// zlib streams, so such a stream is rewritten without the marker chunk and
// with its image data joined into one zlib-wrapped chunk. Returns true when
// the stream was rewritten; cgbi tells whether the marker was valid.
bool rewrapCgbi(const unsigned char* data, size_t size, std::vector<unsigned char>& out, bool& cgbi) {
    // Cleared before any return, since decode() passes in a member that readImage() looks at
    // later.
    cgbi = false;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return false;
    ChunkWalker scan(data, size);
    Chunk c;
    bool marked = false;
    // The scan stops at the first IDAT, so a marker behind the start of the image data does not
    // count.
    while (!marked && scan.next(c) && !isType(c, "IDAT"))
        marked = isType(c, "CgBI");
    if (!marked)
        return false;

    // Kept in 64 bits so that the product of two 32-bit sizes cannot overflow.
    uint64_t width = 0, height = 0;
    std::vector<unsigned char> raw;
    size_t idatAt = 0;
    out.assign(data, data + 8);
    ChunkWalker walk(data, size);
    while (walk.next(c)) {
        // The marker is dropped whatever its length, but only a length of 4 sets cgbi. Without it
        // the IDAT chunks are copied unchanged.
        if (isType(c, "CgBI")) {
            if (c.length == 4)
                cgbi = true;
            else
                KMiscTools::log("PNG: library warning: %s", "Incorrect CgBI chunk length");
            continue;
        }
        if (isType(c, "IHDR") && c.length >= 8) {
            width = readBE32(c.type + 4);
            height = readBE32(c.type + 8);
        }
        if (cgbi && isType(c, "IDAT")) {
            // Zero can mean "none yet" because out already holds the 8 signature bytes.
            if (idatAt == 0)
                idatAt = out.size();
            raw.insert(raw.end(), c.type + 4, c.type + 4 + c.length);
            continue;
        }
        out.insert(out.end(), data + c.pos, data + c.pos + 12 + c.length);
    }
    // Whatever follows the last whole chunk is kept, so a cut-off chunk still reaches the library
    // and is judged there.
    out.insert(out.end(), data + walk.pos(), data + size);
    if (!cgbi || idatAt == 0)
        return true;

    // 16-bit RGBA rows plus filter bytes, with room for interlacing.
    const size_t limit = size_t(2 * height * (1 + 8 * width) + 65536);
    // Length, type and the zlib header (deflate, no preset dictionary).
    const uint32_t length = uint32_t(raw.size() + 6);
    // The length counts 2 header bytes, the raw data and 4 checksum bytes: 100 raw bytes give 106,
    // and a chunk of 118 bytes in all. The header pair 0x78 0x01 is valid because 0x7801 is a
    // multiple of 31, as zlib requires.
    const unsigned char head[10] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length),
                                    'I', 'D', 'A', 'T', 0x78, 0x01};
    std::vector<unsigned char> chunk(head, head + sizeof(head));
    chunk.reserve(sizeof(head) + raw.size() + 8);
    chunk.insert(chunk.end(), raw.begin(), raw.end());
    // For larger dimensions the data is not inflated at all and the checksum is written as 0;
    // limit, which could wrap for such sizes, is then unused.
    const bool sane = width * height <= uint64_t(KImage::kMaxPixelCount);
    appendBE32(chunk, uint32_t(sane ? inflatedAdler(raw, limit) : 0));
    // A chunk's checksum covers type and data but not the length, hence the offset of 4. It must
    // come after the Adler checksum, which is part of the data.
    appendBE32(chunk, uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
    // Inserting where the first IDAT stood keeps the chunks that came before and after it on their
    // own sides.
    out.insert(out.begin() + std::ptrdiff_t(idatAt), chunk.begin(), chunk.end());
    return true;
}

} // namespace

KImageHandlerPng::~KImageHandlerPng() {
    releaseBuffers();
}

void KImageHandlerPng::releaseBuffers() {
    // m_writing picks the destroy function that matches how m_png was created. The pointers are
    // cleared afterwards, so a second call, such as the one from the destructor, does nothing.
    if (m_png) {
        if (m_writing)
            png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
        else
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }
    m_png = nullptr;
    m_info = nullptr;
    delete[] m_pixels;
    m_pixels = nullptr;
    delete[] m_rows;
    m_rows = nullptr;
    delete[] m_row;
    m_row = nullptr;
    delete[] m_output;
    m_output = nullptr;
    m_input = nullptr;
    m_inputSize = m_inputPos = 0;
}

void KImageHandlerPng::readData(png_structp png, png_bytep out, png_size_t count) {
    auto* self = static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
    // A stream that ends early is an error, not a picture with garbage rows.
    if (count > self->m_inputSize - self->m_inputPos)
        png_error(png, "unexpected end of data");
    std::memcpy(out, self->m_input + self->m_inputPos, count);
    self->m_inputPos += count;
}

void KImageHandlerPng::writeData(png_structp png, png_bytep in, png_size_t count) {
    auto* self = static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
    if (count > self->m_outputCapacity - self->m_outputPos) {
        KMiscTools::log("PNG: encoded data does not fit its %zu-byte buffer", self->m_outputCapacity);
        png_error(png, "output buffer full");
    }
    std::memcpy(self->m_output + self->m_outputPos, in, count);
    self->m_outputPos += count;
}

// There is nothing to flush in memory, but the function is still needed: given a null one, libpng
// uses its stdio default, which would take the handler pointer for a FILE.
void KImageHandlerPng::flushData(png_structp) {}

void KImageHandlerPng::onError(png_structp png, png_const_charp message) {
    KMiscTools::log("PNG: library error: %s", message);
    // libpng requires that an error handler never returns; this goes back to the setjmp() in the
    // running call.
    png_longjmp(png, 1);
}

void KImageHandlerPng::onWarning(png_structp, png_const_charp message) {
    KMiscTools::log("PNG: library warning: %s", message);
}

bool KImageHandlerPng::decode(const unsigned char* data, long size, KImage& target) {
    m_input = data;
    m_inputSize = size_t(size);
    m_inputPos = 0;
    // The rewritten stream is a member because m_input points into it for as long as the library
    // reads.
    if (rewrapCgbi(data, m_inputSize, m_rewrapped, m_cgbi)) {
        m_input = m_rewrapped.data();
        m_inputSize = m_rewrapped.size();
    }
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!m_png) {
        KMiscTools::log("PNG: k_png_create_read_struct failed to initialize for decoding");
        return false;
    }
    m_info = png_create_info_struct(m_png);
    if (!m_info) {
        KMiscTools::log("PNG: k_png_create_info_struct failed to initialize for decoding");
        releaseBuffers();
        return false;
    }
    // The library's errors jump back here; everything this call holds is in
    // members, so nothing on the skipped frames needs destroying.
    if (setjmp(png_jmpbuf(m_png))) {
        releaseBuffers();
        return false;
    }
    png_set_read_fn(m_png, this, &KImageHandlerPng::readData);
    png_set_error_fn(m_png, this, &KImageHandlerPng::onError, &KImageHandlerPng::onWarning);
    const bool ok = readImage(target);
    releaseBuffers();
    return ok;
}

bool KImageHandlerPng::readImage(KImage& target) {
    png_read_info(m_png, m_info);
    const int colorType = png_get_color_type(m_png, m_info);
    const int depth = png_get_bit_depth(m_png, m_info);
    const png_uint_32 width = png_get_image_width(m_png, m_info);
    const png_uint_32 height = png_get_image_height(m_png, m_info);
    if (!KImage::checkDecodeSize("PNG", width, height))
        return false;

    png_set_strip_16(m_png);
    if (depth < 8)
        png_set_packing(m_png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_png);
    // Expanding scales the values to the full range, so a 1-bit white becomes 255 rather than 1;
    // the grey is then copied into three channels.
    if (colorType == PNG_COLOR_TYPE_GRAY) {
        if (depth < 8)
            png_set_expand_gray_1_2_4_to_8(m_png);
        png_set_gray_to_rgb(m_png);
    }
    const bool transparency = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_tRNS_to_alpha(m_png);
    // Three-channel rows get an opaque fourth byte from the library, so that
    // every row lands straight in the pixel array.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || transparency;
    if (!alpha)
        png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
    // Makes png_read_image() run all passes of an interlaced picture itself.
    png_set_interlace_handling(m_png);
    // Applies the transformations requested above to m_info. The depth, channel and row size
    // queries below describe the output rows only after this call.
    png_read_update_info(m_png, m_info);

    const int outDepth = png_get_bit_depth(m_png, m_info);
    if (outDepth != 8) {
        KMiscTools::log("PNG: unsupported bit depth (%d)", outDepth);
        return false;
    }
    const int channels = png_get_channels(m_png, m_info);
    // The row pointers set up below assume exactly four bytes per pixel, so any other layout has
    // to be refused before the library writes through them.
    if (channels != 4 || png_get_rowbytes(m_png, m_info) != size_t(width) * 4) {
        KMiscTools::log("PNG: unsupported number of channels (%d)", channels);
        return false;
    }

    m_pixels = new uint32_t[size_t(width) * height];
    m_rows = new png_bytep[height];
    for (png_uint_32 y = 0; y < height; ++y)
        m_rows[y] = reinterpret_cast<png_bytep>(m_pixels + size_t(y) * width);
    png_read_image(m_png, m_rows);
    // Has to wait until all rows are in, because it works on the pixel array in place.
    if (m_cgbi)
        convertCgbi(size_t(width) * height, alpha);
    png_read_end(m_png, nullptr);

    target.setPixels(int32_t(width), int32_t(height), alpha, m_pixels);
    // The target now has the array; clearing the member keeps releaseBuffers() from freeing it.
    m_pixels = nullptr;
    return true;
}

// Blue-green-red order with colour premultiplied by alpha, to straight RGBA.
void KImageHandlerPng::convertCgbi(size_t count, bool alpha) {
    auto* p = reinterpret_cast<unsigned char*>(m_pixels);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const unsigned a = p[3];
        // Undoes the premultiplication, rounding down: a value of 64 at alpha 128 becomes 64 * 255
        // / 128 = 127. An alpha of 0 would divide by zero, so such pixels only have red and blue
        // swapped.
        if (alpha && a != 0)
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(p[c] * 255u / a);
        const unsigned char blue = p[0];
        p[0] = p[2];
        p[2] = blue;
    }
}

bool KImageHandlerPng::encode(const KImage& source, unsigned char*& data, long& size, int /*quality*/) {
    // Set before anything is created, so that releaseBuffers() uses the write variant on each path
    // below.
    m_writing = true;
    m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!m_png) {
        KMiscTools::log("PNG: k_png_create_write_struct failed to initialize for encoding");
        return false;
    }
    m_info = png_create_info_struct(m_png);
    if (!m_info) {
        KMiscTools::log("PNG: k_png_create_info_struct failed to initialize for encoding");
        releaseBuffers();
        return false;
    }
    if (setjmp(png_jmpbuf(m_png))) {
        releaseBuffers();
        return false;
    }
    writeImage(source);
    data = m_output;
    size = long(m_outputPos);
    // The array, made with new[], now belongs to the caller. It is usually larger than size, which
    // counts only the bytes written.
    m_output = nullptr;
    releaseBuffers();
    return true;
}

void KImageHandlerPng::writeImage(const KImage& source) {
    const png_uint_32 width = png_uint_32(source.getWidth());
    const png_uint_32 height = png_uint_32(source.getHeight());
    const bool alpha = source.hasAlpha();
    // Six bytes per pixel leave room above the raw rows, which need at most four per pixel and a
    // filter byte each: 100 x 100 pixels get 64096 bytes for 40100. writeData() raises an error if
    // that is still too little.
    m_outputCapacity = size_t(width) * height * 6 + 4096;
    m_output = new unsigned char[m_outputCapacity];
    m_outputPos = 0;
    png_set_write_fn(m_png, this, &KImageHandlerPng::writeData, &KImageHandlerPng::flushData);
    png_set_IHDR(m_png, m_info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(m_png, m_info);
    m_row = new png_byte[size_t(width) * 4];
    for (png_uint_32 y = 0; y < height; ++y) {
        const uint32_t* in = source.getPixels() + size_t(y) * width;
        png_bytep out = m_row;
        // Red is in the lowest byte: 0x80332211 is written as 11 22 33 80, or without the last
        // byte when the picture has no alpha.
        for (png_uint_32 x = 0; x < width; ++x) {
            *out++ = png_byte(in[x]);
            *out++ = png_byte(in[x] >> 8);
            *out++ = png_byte(in[x] >> 16);
            if (alpha)
                *out++ = png_byte(in[x] >> 24);
        }
        png_write_row(m_png, m_row);
    }
    // Writes out what remains and the closing chunk; only after this is m_outputPos the size of
    // the file.
    png_write_end(m_png, m_info);
}
