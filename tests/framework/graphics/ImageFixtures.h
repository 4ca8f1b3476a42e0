#pragma once

// Picture files and images for the image tests: pictures are encoded with
// the engine's own encoders into a temporary folder, and images draw through
// a recording graphic, since no renderer exists in the tests.

#include "engine/image/ImageTestSupport.h"
#include "engine/image/KImage.h"
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillImage.h"
#include "support/ChildProcess.h"
#include "support/FakeGraphic.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace imagefixtures {

inline uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return imagetest::rgba(r, g, b, a);
}

// Writes a picture in the format of the name's extension (not GIF).
inline void writePicture(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                         bool alpha = true) {
    KImage picture;
    auto* copy = new uint32_t[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), copy);
    picture.setPixels(width, height, alpha, copy);
    unsigned char* data = nullptr;
    long size = 0;
    if (!picture.encodeImage(KImage::detectFormat(path.c_str()), data, size))
        throw std::runtime_error("cannot encode " + path);
    testsupport::writeFile(path, std::string(reinterpret_cast<char*>(data), size_t(size)));
    delete[] data;
}

// A picture of one colour.
inline void writeSolid(const std::string& path, int width, int height, uint32_t colour = rgba(10, 20, 30)) {
    writePicture(path, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour));
}

// A GIF of one colour (our encoders write no GIF).
inline void writeGif(const std::string& path, int width, int height) {
    imagetest::GifFrame frame;
    frame.width = width;
    frame.height = height;
    frame.indices.assign(size_t(width) * size_t(height), 1);
    const imagetest::Bytes gif = imagetest::makeGif(width, height, {0x000000, 0x336699}, 0, {frame});
    testsupport::writeFile(path, std::string(gif.begin(), gif.end()));
}

// An image drawn through a recording graphic, which is handed out too so
// tests can look at it without the upload that GetGraphic does.
inline Quill::QuillImage* newFakeImage(testsupport::FakeGraphic** graphic = nullptr) {
    auto* fake = new testsupport::FakeGraphic;
    if (graphic)
        *graphic = fake;
    return new Quill::QuillImage(fake);
}

// An image manager whose images draw through recording graphics; it counts
// the images it makes.
class TestImageManager : public Quill::ImageManager {
public:
    std::atomic<int> imagesMade{0};

protected:
    Quill::QuillImage* NewImage() override {
        ++imagesMade;
        return newFakeImage();
    }
};

} // namespace imagefixtures
