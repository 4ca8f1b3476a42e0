// links: framework
// A bitmap-font description of any bytes must load or fail cleanly, and the
// records it makes must be safe to bind and to measure with: codes in any
// block, any page number, any rectangle.
#include "FuzzFile.h"

#include "engine/text/KText.h"
#include "framework/graphics/QuillFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file("font_description", ".xml", data, size);
    if (!file.written())
        return 0;

    KText::setDefaultEncoding(K_ENC_WIDE); // page, kerning and y offset columns read
    Quill::QuillFont font(file.widePath());
    if (font.PrepareText()) {
        font.StringWidth(L"Az 09 \u00e9\u3042");
        font.CharWidth(L'A');
        font.GetLineSpacing();
        KTextFace* face = font.GetTextFace();
        for (const KTextCharEntry& r : font.GetCharRecords())
            face->hasChar(uint32_t(r.code));
        const wchar_t text[] = L"Ab cD";
        face->drawStringFromLeft(text, 0, 0, 0, K_ENC_WIDE); // no batch: measured, not drawn
        face->getMultilineHeight(text, 0, 40, 0, 0, 0, -1);
    }
    return 0;
}
