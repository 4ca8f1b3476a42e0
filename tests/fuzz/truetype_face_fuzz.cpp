// links: engine
// A TrueType face from any bytes must open or be refused cleanly, and a face
// that opens must build its glyph pages and measure text without reading or
// writing outside them.
#include "engine/text/KTrueText.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quill_truetype_face_fuzz_" + std::to_string(::getpid()) + ".ttf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        KTrueText font(path.c_str());
        font.setHeightPix(size > 0 ? data[0] % 40 : 12);
        font.getStringWidth("Hello, \xe9!", 0, 1, 0);
        font.getCharWidth(0xFFFD, 1);
        font.drawStringFromLeft("abc", 0, 0, 0, 0); // no batch: measured, not drawn
    }
    std::remove(path.c_str());
    return 0;
}
