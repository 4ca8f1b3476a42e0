#pragma once

#include "engine/text/KText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KGraphic;
class KResource;
struct FT_FaceRec_;
struct FT_StreamRec_;

// One glyph rendered into a page picture.
struct KTrueTextGlyph {
    int32_t code;
    float texLeft, texTop, texRight, texBottom; // place in the page picture
    float advance;                              // whole pixels
    int32_t page;
    float left; // bitmap left bearing
    float top;  // from the line top to the bitmap top
};

// A TrueType font: the process-wide character set rendered at one size into
// at most eight page pictures, then drawn like a bitmap font. Characters
// outside the set show the font's replacement glyph.
class KTrueText : public KGlyphFace {
public:
    static constexpr int kMaxPages = 8;
    static constexpr int kMaxGlyphs = 2048;

    // Opens the face when a path is given; a font that fails to open has no
    // glyphs, measures 0 and draws nothing.
    explicit KTrueText(const char* path = nullptr);
    ~KTrueText() override;
    KTrueText(const KTrueText&) = delete;
    KTrueText& operator=(const KTrueText&) = delete;

    // Builds the characters every TrueType font can show: the replacement
    // character, printable ASCII and every other character of the texts, at
    // most 2048 in all. False when some did not fit. Fonts made earlier
    // switch to the new set when their pages are next rebuilt.
    static bool setCharacterSet(int count, const void* const* texts, int encoding);
    // The set in ascending order (empty before any font or set was made).
    static std::vector<uint32_t> getCharacterSet();
    // Forgets the set, so the next font takes the default one; for tests.
    static void resetCharacterSet();

    // Makes the page pictures; the renderer's factory by default. Tests give
    // a recording picture; null goes back to the factory.
    using GraphicFactory = KGraphic* (*)();
    static void setGraphicFactory(GraphicFactory factory);

    // The size in points at 96 dpi (12 gives an em of 16 pixels).
    void setHeightPix(int size);

    int getDefaultEncoding() override;
    int getHeightPix() override;

    // For tests and tools: what the last page build made.
    int getPageCount() const { return m_pageCount; }
    KGraphic* getPage(int page) const { return page >= 0 && page < m_pageCount ? m_pages[page].get() : nullptr; }
    const std::vector<KTrueTextGlyph>& getGlyphs() const { return m_glyphs; }
    bool isOpen() const { return m_face != nullptr; }
    // The em of the current size in pixels, 0 without a face.
    int getEmPixels() const;

protected:
    bool findGlyph(uint32_t c, KTextGlyph& glyph) override;
    void prepareGlyphs() override;
    void applyPageLooks() override;
    bool scalesGlyphs() const override { return false; }

private:
    bool openFace(const char* path);
    void closeFace();
    bool requestSize(int size);
    void buildPages();
    int measureGlyphs(int pageSide, int& widest, int& lastPageBottom);
    void renderPages(int pictureSide);
    void buildLookup();
    int glyphIndexOf(uint32_t code) const;

    static unsigned long readStream(FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer,
                                    unsigned long count);
    static void closeStream(FT_StreamRec_* stream);

    std::unique_ptr<FT_StreamRec_> m_stream;
    FT_FaceRec_* m_face = nullptr;
    std::unique_ptr<KResource> m_file;
    bool m_sizeRequested = false;
    bool m_pagesDirty = true;
    int m_overshoot = 0;
    int m_pageCount = 0;
    std::unique_ptr<KGraphic> m_pages[kMaxPages];
    // Each page keeps its pixels: a picture may upload them again later.
    std::vector<uint32_t> m_pagePixels[kMaxPages];
    std::vector<KTrueTextGlyph> m_glyphs; // the rendered glyphs, without the ending record
    int m_fallbackGlyph = 0;
    std::vector<int32_t> m_blockIds;
    std::vector<std::unique_ptr<int32_t[]>> m_blockLookups;
    std::string m_path;
};
