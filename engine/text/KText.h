#pragma once

#include "engine/text/KTextFace.h"

#include <cstdint>

// Glyph lookups go by blocks of 2048 character codes: a block's table is
// made only when a face has a glyph in it.
inline constexpr int kGlyphBlockShift = 11;
inline constexpr int kGlyphBlockSize = 1 << kGlyphBlockShift;

class KBatch;
class KGraphic;

// One character of a bitmap font's table. A table is an array of these
// ended by a record whose code is 0; the first record's height is the
// font's height.
struct KTextCharEntry {
    int32_t code;
    int16_t x1, y1, x2, y2; // source rectangle in the page, inclusive
    int16_t advance;
    int16_t height;
    int32_t page;
    int32_t kerning; // added before the character unless it starts the text
    int32_t yOffset;
};
static_assert(sizeof(KTextCharEntry) == 28, "character records are 28 bytes in tables shared with the framework");

// What a face knows of one glyph, in the terms the shared pen rules need.
struct KTextGlyph {
    KGraphic* picture = nullptr; // page picture, may be null (nothing drawn)
    int page = 0;
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0; // source rectangle, right and bottom exclusive
    float advance = 0;                        // advance plus the page's extra spacing
    float kerning = 0;                        // applied before the glyph unless it is the text's first
    float offsetX = 0, offsetY = 0;           // where the quad sits relative to the pen and the line top
};

// The line-drawing, measuring and hit-testing rules shared by the bitmap and
// the TrueType face. A face supplies its glyphs; this class walks the text
// with the pen rules and puts the quads into the shared text batch.
class KGlyphFace : public KTextFace {
public:
    // The batch every face draws its glyphs with. Made on first need by the
    // renderer factory (200 quads) and kept for the rest of the run; null
    // while no renderer can make one, in which case nothing is drawn.
    static KBatch* getTextBatch();
    // Puts a batch in place of the shared one (not owned), for a renderer
    // made outside the factory and for tests; null goes back to the factory.
    static void setTextBatch(KBatch* batch);

    float getStringWidth(const void* text, float spacing, float scale, int encoding) override;
    float getNCharWidth(const void* text, int count, float spacing, float scale) override;
    float getCharWidth(uint32_t c, float spacing) override;
    float getCharKerning(uint32_t c) override;
    void setColor(float r, float g, float b, float a) override;
    void setBlitColor(float r, float g, float b, float a) override;
    void setBlend(float alpha) override;
    void setAlphaMode(int mode) override;
    void drawNumericFromLeft(long value, int x, int y, float spacing) override;
    void drawStringFromLeft(const void* text, int x, int y, float spacing, int encoding) override;
    void drawNumericFromRight(long value, int x, int y, float spacing) override;
    void drawStringFromRight(const void* text, int x, int y, float spacing) override;
    void drawNumericCentered(long value, int x1, int x2, int y, float spacing) override;
    void drawStringCentered(const void* text, int x1, int x2, int y, float spacing) override;
    void drawStringClipped(const void* text, int x1, int y1, int x2, int y2, int xOffset, int yOffset, float spacing,
                           int cursorIndex, KTextCursorCallback callback, void* user, int encoding) override;
    bool getCharPosition(const void* text, int x, int x2, int xOffset, float spacing, int index, int& left, int& right,
                         int encoding) override;
    int getCharIndexAt(const void* text, int x, int x2, int xOffset, float spacing, int askedX, bool clampToEnds,
                       int encoding) override;
    void drawNumericFromLeftF(long value, float x, float y, float spacing, float scale) override;
    void drawStringFromLeftF(const void* text, float x, float y, float spacing, float scale, int encoding) override;
    void drawNumericFromRightF(long value, float x, float y, float spacing) override;
    void drawStringFromRightF(const void* text, float x, float y, float spacing) override;
    void drawNumericCenteredF(long value, float x1, float x2, float y, float spacing) override;
    void drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) override;
    void drawStringClippedF(const void* text, float x1, float y1, float x2, float y2, float xOffset, float yOffset,
                            float spacing, int cursorIndex, KTextCursorCallback callback, void* user,
                            int encoding) override;
    bool getCharPositionF(const void* text, float x, float x2, float xOffset, float spacing, int index, float& left,
                          float& right, int encoding) override;
    int getCharIndexAtF(const void* text, float x, float x2, float xOffset, float spacing, float askedX,
                        bool clampToEnds, int encoding) override;
    bool hasChar(uint32_t c) override;
    float getLineSpacing() override { return m_lineSpacing; }
    void setLineSpacing(float spacing) override { m_lineSpacing = spacing; }
    void setSpaceExtraWidth(float width) override { m_spaceExtraWidth = width; }
    void drawMultiline(const void* text, int x1, int x2, int y, int style, float spacing, float lineHeight) override;
    int getMultilineWidth(const void* text, int x1, int x2, int y, int style, float spacing, float lineHeight) override;
    int getMultilineHeight(const void* text, int x1, int x2, int y, int style, float spacing,
                           float lineHeight) override;
    void drawMultilineClipped(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset, int yOffset,
                              float spacing, int cursorIndex, KTextCursorCallback callback, void* user,
                              float lineHeight) override;
    bool getMultilineCharPosition(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset, int yOffset,
                                  float spacing, int index, int& left, int& top, int& right, int& bottom,
                                  float lineHeight) override;
    int getMultilineCharIndexAt(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset, int yOffset,
                                float spacing, int askedX, int askedY, float lineHeight) override;

protected:
    // Fills the glyph of a code point; false when the face has none (the
    // character is then skipped but still counts as a character).
    virtual bool findGlyph(uint32_t c, KTextGlyph& glyph) = 0;
    // Called before any operation that needs glyphs.
    virtual void prepareGlyphs() {}
    // Passes the colour and the alpha mode on to every page picture.
    virtual void applyPageLooks() = 0;
    // Bitmap glyphs grow with the scale of the float operations; TrueType
    // glyphs keep their size and only the pen advance is scaled.
    virtual bool scalesGlyphs() const = 0;

    int resolveEncoding(int encoding) { return encoding == -1 ? getDefaultEncoding() : encoding; }

    float m_blend = 1;
    int m_alphaMode = 1;
    float m_colorRed = 1, m_colorGreen = 1, m_colorBlue = 1, m_colorAlpha = 1;
    float m_spaceExtraWidth = 0;
    float m_lineSpacing = 0;

private:
    struct ClipBox;
    float widthOf(const void* text, int encoding, int count, float spacing, float scale);
    void drawFromLeft(const void* text, float x, float y, float spacing, float scale, int encoding, bool whole);
    void drawFromRight(const void* text, float x, float y, float spacing, int encoding, bool whole);
    void drawClipped(const void* text, const ClipBox& box, float spacing, int cursorIndex, KTextCursorCallback callback,
                     void* user, int encoding, bool whole);
    bool charPosition(const void* text, float x, float spacing, int index, float& left, float& right, int encoding,
                      bool whole);
    int charIndexAt(const void* text, float x, float spacing, float askedX, bool clampToEnds, int encoding);
    float layout(const void* text, float x1, float y1, float x2, float y2, int style, int xOffset, int yOffset,
                 float spacing, float lineHeight, int mode, KTextLayoutQuery* query);
    void putGlyph(const KTextGlyph& glyph, float x, float y, float zoom, bool centred);
};

// A bitmap font: glyphs cut from up to eight page pictures, placed by a
// character table that stays the caller's.
class KText : public KGlyphFace {
public:
    static constexpr int kMaxPages = 8;

    KText();
    ~KText() override;
    KText(const KText&) = delete;
    KText& operator=(const KText&) = delete;

    // Keeps the pointer (null empties the font) and builds the code lookup;
    // when a code occurs twice the first record wins.
    void setCharTable(const KTextCharEntry* table);
    // Not owned; gives the picture the font's colour and alpha mode.
    void setPageGraphic(KGraphic* graphic, int page);
    void setPageSpacing(int page, float spacing);

    // The encoding of calls passed -1; also turns on the page, kerning and
    // y offset columns of every character table.
    static void setDefaultEncoding(int encoding);
    // Back to the start-up state (8-bit text, plain tables), for tests.
    static void resetDefaults();

    int getDefaultEncoding() override;
    int getHeightPix() override;

protected:
    bool findGlyph(uint32_t c, KTextGlyph& glyph) override;
    void applyPageLooks() override;
    bool scalesGlyphs() const override { return true; }

private:
    void freeLookup();
    int recordIndex(uint32_t c) const;

    const KTextCharEntry* m_charTable = nullptr;
    int m_blockCount = 0;
    int32_t* m_blockIds = nullptr;
    int32_t** m_blockLookups = nullptr;
    KGraphic* m_pages[kMaxPages] = {};
    float m_pageSpacing[kMaxPages] = {};
};
