// links: engine
// A TrueType face from any bytes must open or be refused cleanly, and a face
// that opens must build its glyph pages and measure text without reading or
// writing outside them.
#include "FuzzFile.h"

#include "engine/text/KTrueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file("truetype_face", ".ttf", data, size);
    if (!file.written())
        return 0;
    KTrueText font(file.path().c_str());
    font.setHeightPix(size > 0 ? data[0] % 40 : 12);
    font.getStringWidth("Hello, \xe9!", 0, 1, 0);
    font.getCharWidth(0xFFFD, 1);
    font.drawStringFromLeft("abc", 0, 0, 0, 0); // no batch: measured, not drawn
    return 0;
}
