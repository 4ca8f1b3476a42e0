// Decoding a 1024 x 1024 PNG and JPEG through KImage, beside the simplest
// decode each library offers on its own, over the same bytes. KImage's layer
// (memory reader, codec dispatch, pixel layout) should cost at most 10% over
// the library.
#include "engine/image/KImage.h"
#include "tests/engine/image/ImageTestSupport.h"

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

// The encoders of the codec tests make the benchmark's files.
const std::vector<unsigned char>& pngBytes() {
    static const std::vector<unsigned char> bytes = [] {
        const std::vector<unsigned char> rgb = makeRgb();
        imagetest::PngSpec spec;
        spec.width = spec.height = kSide;
        for (int y = 0; y < kSide; ++y)
            spec.rows.emplace_back(rgb.begin() + ptrdiff_t(y) * kSide * 3, rgb.begin() + ptrdiff_t(y + 1) * kSide * 3);
        return imagetest::makePng(spec);
    }();
    return bytes;
}

const std::vector<unsigned char>& jpegBytes() {
    static const std::vector<unsigned char> bytes = imagetest::makeJpeg(kSide, kSide, 3, makeRgb(), 90);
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
