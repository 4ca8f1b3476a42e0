// Decoding a 1024 x 1024 PNG and JPEG through KImage, beside the simplest
// decode each library offers on its own, over the same bytes. KImage's layer
// (memory reader, codec dispatch, pixel layout) should cost at most 10% over
// the library.
#include "engine/image/KImage.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSide = 1024;

// A picture with smooth areas, edges and some noise, like game art.
std::vector<unsigned char> makeRgb() {
    std::vector<unsigned char> rgb(size_t(kSide) * kSide * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            unsigned char* p = &rgb[(size_t(y) * kSide + x) * 3];
            const bool stripe = ((x / 64) + (y / 64)) % 2 == 0;
            p[0] = uint8_t((x / 4) + noise);
            p[1] = uint8_t(stripe ? 200 : (y / 4));
            p[2] = uint8_t(((x * y) >> 10) + noise);
        }
    return rgb;
}

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

const std::vector<unsigned char>& pngBytes() {
    static const std::vector<unsigned char> bytes = [] {
        const std::vector<unsigned char> rgb = makeRgb();
        std::vector<unsigned char> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, appendBytes, nullptr);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSide; ++y)
            png_write_row(png, rgb.data() + size_t(y) * kSide * 3);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return bytes;
}

const std::vector<unsigned char>& jpegBytes() {
    static const std::vector<unsigned char> bytes = [] {
        const std::vector<unsigned char> rgb = makeRgb();
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kSide;
        cinfo.image_height = kSide;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * kSide * 3);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        std::vector<unsigned char> out(buffer, buffer + size);
        std::free(buffer);
        jpeg_destroy_compress(&cinfo);
        return out;
    }();
    return bytes;
}

void decodeThroughKImage(benchmark::State& state, int format, const std::vector<unsigned char>& bytes) {
    for (auto _ : state) {
        KImage image;
        if (!image.decodeImage(format, bytes.data(), long(bytes.size())))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getPixels());
    }
}

void BM_KImagePng(benchmark::State& state) {
    decodeThroughKImage(state, K_IMAGE_PNG, pngBytes());
}
void BM_KImageJpeg(benchmark::State& state) {
    decodeThroughKImage(state, K_IMAGE_JPG, jpegBytes());
}

// libpng's simplified reader, straight to RGBA.
void BM_LibpngSimplest(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = pngBytes();
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

// libjpeg's own memory source, default RGB output, one scan line at a time.
void BM_LibjpegSimplest(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = jpegBytes();
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        std::vector<unsigned char> pixels(size_t(cinfo.output_width) * cinfo.output_height * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_KImagePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngSimplest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KImageJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegSimplest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
