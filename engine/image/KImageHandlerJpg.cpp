#include "engine/image/KImageHandlerJpg.h"

#include "engine/system/KMiscTools.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

namespace {

// The memory source's state; its functions are further down.
struct MemorySource {
    jpeg_source_mgr manager;
    const JOCTET* data;
    size_t size;
    bool ranOut; // the decoder wanted bytes past the end of the data
};

// Whether a decode met the end of its data before the picture's end.
bool jpegSourceRanOut(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor)
        return false;
    const jpeg_source_mgr* src = reinterpret_cast<j_decompress_ptr>(cinfo)->src;
    return src && reinterpret_cast<const MemorySource*>(src)->ranOut;
}

// The standard error manager, except that a fatal error jumps back into the
// call that set the recovery point.
struct ErrorManager {
    jpeg_error_mgr manager;
    jmp_buf recovery;
};

void errorExit(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    KMiscTools::log("Jpeg: library error: %s%s", text, jpegSourceRanOut(cinfo) ? " (the file is cut short)" : "");
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

jpeg_error_mgr* useErrorManager(ErrorManager& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    return &errors.manager;
}

// ---- memory source ----

// Supplied when the decoder wants more than the data holds, so that a cut-off
// file ends as a complete picture. Kept apart from the caller's data, which is
// never written.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void jmem_src_init_source(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    src->manager.next_input_byte = src->data;
    src->manager.bytes_in_buffer = src->size;
}

boolean jmem_src_fill_input_buffer(j_decompress_ptr cinfo) {
    std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
    reinterpret_cast<MemorySource*>(cinfo->src)->ranOut = true;
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

// A skip past the end lands on the end-of-image marker: one refill is enough,
// since nothing after it is ever read.
void jmem_src_skip_input_data(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    if (size_t(count) > src->bytes_in_buffer) {
        jmem_src_fill_input_buffer(cinfo);
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void jmem_src_term_source(j_decompress_ptr) {}

void jpeg_memory_src(j_decompress_ptr cinfo, const JOCTET* data, size_t size) {
    if (!cinfo->src)
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    src->manager.init_source = jmem_src_init_source;
    src->manager.fill_input_buffer = jmem_src_fill_input_buffer;
    src->manager.skip_input_data = jmem_src_skip_input_data;
    src->manager.resync_to_restart = jpeg_resync_to_restart;
    src->manager.term_source = jmem_src_term_source;
    src->manager.next_input_byte = nullptr;
    src->manager.bytes_in_buffer = 0;
    src->data = data;
    src->size = size;
    src->ranOut = false;
}

// ---- memory destination ----

struct MemoryDestination {
    jpeg_destination_mgr manager;
    JOCTET* buffer;
    size_t capacity;
};

void jmem_dest_init_destination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    if (!dest->buffer) {
        std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    dest->manager.next_output_byte = dest->buffer;
    dest->manager.free_in_buffer = dest->capacity;
}

// The buffer is sized so that it never fills; if it does, the encode fails
// rather than return a cut-off file.
boolean jmem_dest_empty_output_buffer(j_compress_ptr cinfo) {
    std::fputs("jmem_dest: empty_output_buffer: buffer should not ever be full\n", stderr);
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
    return FALSE;
}

void jmem_dest_term_destination(j_compress_ptr) {}

void jpeg_memory_dest(j_compress_ptr cinfo, JOCTET* buffer, size_t capacity) {
    if (!buffer) {
        std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    if (!cinfo->dest)
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->manager.init_destination = jmem_dest_init_destination;
    dest->manager.empty_output_buffer = jmem_dest_empty_output_buffer;
    dest->manager.term_destination = jmem_dest_term_destination;
    dest->buffer = buffer;
    dest->capacity = capacity;
}

// What a call allocates, in memory the long jump cannot lose track of.
struct CallBuffers {
    uint32_t* pixels = nullptr;
    JSAMPLE* row = nullptr;
    JOCTET* output = nullptr;
    void release() {
        delete[] pixels;
        delete[] row;
        delete[] output;
        pixels = nullptr;
        row = nullptr;
        output = nullptr;
    }
};

bool readPixels(jpeg_decompress_struct& cinfo, CallBuffers& buffers) {
    jpeg_read_header(&cinfo, TRUE);
    jpeg_calc_output_dimensions(&cinfo);
    const int components = cinfo.out_color_components;
    if (components != 1 && components != 3) {
        KMiscTools::log("Jpeg: unsupported number of color components (%d)", components);
        return false;
    }
    if (!KImage::checkDecodeSize("Jpeg", cinfo.output_width, cinfo.output_height))
        return false;
    // Grey and RGB output is expanded to RGBA by the library, straight into
    // the pixel rows; other colour spaces go through a row buffer.
    const bool direct = cinfo.out_color_space == JCS_GRAYSCALE || cinfo.out_color_space == JCS_RGB;
    if (direct)
        cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);

    const size_t width = cinfo.output_width;
    buffers.pixels = new uint32_t[width * cinfo.output_height];
    if (!direct)
        buffers.row = new JSAMPLE[width * size_t(components)];
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* out = buffers.pixels + size_t(cinfo.output_scanline) * width;
        JSAMPROW row = direct ? reinterpret_cast<JSAMPROW>(out) : buffers.row;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break; // cannot happen with a memory source; finishing then fails
        if (direct)
            continue;
        const JSAMPLE* p = buffers.row;
        for (size_t x = 0; x < width; ++x, p += components) {
            const uint32_t r = p[0];
            const uint32_t g = components == 3 ? p[1] : r;
            const uint32_t b = components == 3 ? p[2] : r;
            out[x] = 0xFF000000u | (b << 16) | (g << 8) | r;
        }
    }
    jpeg_finish_decompress(&cinfo);
    // The library's warning goes to standard error only: a picture that is
    // partly blank for want of data also says so in the log.
    if (jpegSourceRanOut(reinterpret_cast<j_common_ptr>(&cinfo)))
        KMiscTools::log("Jpeg: file is too short; the rest of the picture is left unfinished");
    return true;
}

void writePixels(jpeg_compress_struct& cinfo, const KImage& source, int quality, CallBuffers& buffers) {
    const size_t width = size_t(source.getWidth());
    const size_t height = size_t(source.getHeight());
    const size_t capacity = width * height * 6 + 4096;
    buffers.output = new JOCTET[capacity];
    jpeg_memory_dest(&cinfo, buffers.output, capacity);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    buffers.row = new JSAMPLE[width * 3];
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* in = source.getPixels() + size_t(cinfo.next_scanline) * width;
        JSAMPLE* p = buffers.row;
        for (size_t x = 0; x < width; ++x) {
            *p++ = JSAMPLE(in[x]);
            *p++ = JSAMPLE(in[x] >> 8);
            *p++ = JSAMPLE(in[x] >> 16);
        }
        JSAMPROW row = buffers.row;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
}

} // namespace

bool KImageHandlerJpg::decode(const unsigned char* data, long size, KImage& target) {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors;
    CallBuffers buffers;
    cinfo.err = useErrorManager(errors);
    if (setjmp(errors.recovery)) {
        buffers.release();
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = 8L * 1024 * 1024;
    jpeg_memory_src(&cinfo, data, size_t(size));
    // A throw (out of memory) passes through here too, so nothing may leak.
    bool ok = false;
    try {
        ok = readPixels(cinfo, buffers);
    } catch (...) {
        buffers.release();
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    if (ok) {
        target.setPixels(int32_t(cinfo.output_width), int32_t(cinfo.output_height), false, buffers.pixels);
        buffers.pixels = nullptr;
    }
    buffers.release();
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

bool KImageHandlerJpg::encode(const KImage& source, unsigned char*& data, long& size, int quality) {
    jpeg_compress_struct cinfo{};
    ErrorManager errors;
    CallBuffers buffers;
    cinfo.err = useErrorManager(errors);
    if (setjmp(errors.recovery)) {
        buffers.release();
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    try {
        writePixels(cinfo, source, quality, buffers);
    } catch (...) {
        buffers.release();
        jpeg_destroy_compress(&cinfo);
        throw;
    }
    const auto* dest = reinterpret_cast<const MemoryDestination*>(cinfo.dest);
    size = long(dest->capacity - dest->manager.free_in_buffer);
    data = buffers.output;
    buffers.output = nullptr;
    buffers.release();
    jpeg_destroy_compress(&cinfo);
    return true;
}
