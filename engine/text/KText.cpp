/*
 * Measures, draws and hit-tests text, and looks up glyphs for fonts described by a character
 * table. The single-line methods of KGlyphFace share one pattern: prepareGlyphs, decode a
 * character, ask findGlyph for its record, then move a pen by kerning, spacing and advance.
 * Multi-line calls go through layout, with a query struct carrying questions in and answers out.
 * Quads are collected in a text batch shared by the faces and held open on one page at a time.
 * KText answers findGlyph from the table given to setCharTable and the pages given to
 * setPageGraphic.
 */
#include "engine/text/KText.h"

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kBatchQuads = 200;

int g_defaultEncoding = K_ENC_8BIT;
// While this is false, KText::findGlyph puts every glyph on page 0 with no kerning and no vertical
// offset, whatever the table's records say.
bool g_extendedTable = false;

// The factory's batch lives for the rest of the run; a batch set from
// outside is only borrowed.
std::unique_ptr<KBatch> g_ownedBatch;
// The batch in use, owned or borrowed. Null makes getTextBatch ask the factory.
KBatch* g_textBatch = nullptr;

// Floor, plus one when the remainder is at least a half: the integer
// operations place glyphs on whole pixels this way.
float wholePen(float pen) {
    // Halves go up on both sides of zero: 2.5 gives 3, and -2.5 has floor -3 and remainder 0.5, so
    // it gives -2, where std::round would give -3.
    const float f = std::floor(pen);
    return pen - f >= 0.5f ? f + 1 : f;
}

// Walks a text character by character, keeping the index.
struct CharWalker {
    int encoding;
    const void* text;
    int position = 0;
    // The last argument picks the direction. Here position moves forward past the character read;
    // drawFromRight passes false to step back.
    uint32_t next() { return KTextFace::decodeChar(encoding, text, position, true); }
};

// Keeps the batch open on one page at a time: switching pages draws what is
// pending first.
class GlyphBatch {
public:
    explicit GlyphBatch(KBatch* batch) : m_batch(batch) {}
    // Closing here draws the quads still pending, so a drawing method may leave its loop by break
    // without losing the last page.
    ~GlyphBatch() { close(); }
    // A copy would hold the same open page, and both destructors would end the batch.
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    bool use(KGraphic* picture) {
        // On false the caller leaves out the quad but still moves its pen, so a missing page or
        // batch does not shift the text that follows.
        if (!m_batch || !picture)
            return false;
        // Neighbouring glyphs from one page stay in a single begin/end pair. Pages A, A, B cost
        // two pairs; A, B, A cost three.
        if (picture != m_open) {
            close();
            m_batch->beginBatch(picture);
            m_open = picture;
        }
        return true;
    }
    void close() {
        if (m_open)
            m_batch->endBatch();
        // Clearing the page makes a second close do nothing, which drawClipped relies on: it
        // closes by hand and the destructor closes again.
        m_open = nullptr;
    }
    KBatch* batch() const { return m_batch; }

private:
    KBatch* m_batch;
    KGraphic* m_open = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// Shared text batch

KBatch* KGlyphFace::getTextBatch() {
    if (!g_textBatch) {
        // The factory answers null until a renderer is up; ask again on the
        // next need rather than giving up for the run.
        g_ownedBatch.reset(KMiscTools::createKBatch());
        if (g_ownedBatch) {
            g_ownedBatch->allocateBuffer(kBatchQuads);
            g_textBatch = g_ownedBatch.get();
        }
    }
    return g_textBatch;
}

void KGlyphFace::setTextBatch(KBatch* batch) {
    // Null goes back to the owned batch. If that was not made yet the pointer stays null, and the
    // next getTextBatch tries the factory. A borrowed batch must stay alive until it is replaced
    // here.
    g_textBatch = batch ? batch : g_ownedBatch.get();
    if (batch)
        batch->allocateBuffer(kBatchQuads);
}

// ---------------------------------------------------------------------------
// Looks

void KGlyphFace::setColor(float r, float g, float b, float a) {
    // The values are kept as well as pushed to the pages, so that a page set later through
    // setPageGraphic gets the same colour.
    m_colorRed = r;
    m_colorGreen = g;
    m_colorBlue = b;
    m_colorAlpha = a;
    applyPageLooks();
}

void KGlyphFace::setBlitColor(float r, float g, float b, float a) {
    setColor(r, g, b, a);
}

void KGlyphFace::setBlend(float alpha) {
    // No page needs telling: putGlyph passes this value along with each quad, so it takes effect
    // from the next glyph drawn.
    m_blend = alpha;
}

void KGlyphFace::setAlphaMode(int mode) {
    m_alphaMode = mode;
    applyPageLooks();
}

// ---------------------------------------------------------------------------
// Widths

float KGlyphFace::widthOf(const void* text, int encoding, int count, float spacing, float scale) {
    prepareGlyphs();
    if (!text)
        return 0;
    CharWalker walk{encoding, text};
    float width = 0;
    KTextGlyph g;
    // A negative count means the whole text. Characters without a glyph add no width but still use
    // up one of the count.
    for (int i = 0; count < 0 || i < count; ++i) {
        const uint32_t c = walk.next();
        if (c == 0)
            break;
        if (!findGlyph(c, g))
            continue;
        // Kerning belongs to the gap before a glyph, so the first character has none. With
        // advances 10 and 8, spacing 2, a kerning of -1 on the second character and scale 2, the
        // sum is 12 - 1 + 10 = 21 and the result 42. Spacing after the last character is included.
        if (i > 0)
            width += g.kerning;
        width += spacing + g.advance;
    }
    return width * scale;
}

float KGlyphFace::getStringWidth(const void* text, float spacing, float scale, int encoding) {
    return widthOf(text, resolveEncoding(encoding), -1, spacing, scale);
}

float KGlyphFace::getNCharWidth(const void* text, int count, float spacing, float scale) {
    // The clamp matters because widthOf takes a negative count to mean the whole text; here it has
    // to measure nothing.
    return widthOf(text, getDefaultEncoding(), std::max(count, 0), spacing, scale);
}

float KGlyphFace::getCharWidth(uint32_t c, float spacing) {
    prepareGlyphs();
    KTextGlyph g;
    if (c == 0 || !findGlyph(c, g))
        return 0;
    // Kerning is included, so this is what the character adds inside a string, not at its start.
    return g.kerning + spacing + g.advance;
}

float KGlyphFace::getCharKerning(uint32_t c) {
    prepareGlyphs();
    KTextGlyph g;
    return findGlyph(c, g) ? g.kerning : 0;
}

bool KGlyphFace::hasChar(uint32_t c) {
    prepareGlyphs();
    KTextGlyph g;
    return findGlyph(c, g);
}

// ---------------------------------------------------------------------------
// Drawing on one line

void KGlyphFace::putGlyph(const KTextGlyph& g, float x, float y, float zoom, bool centred) {
    // With the zoom centre moved to the glyph's top-left corner, a scaled
    // bitmap glyph grows right and down from the pen. TrueType glyphs and
    // the integer operations pass no centre offsets.
    const float cx = centred ? -(g.sx2 - g.sx1) * 0.5f : 0;
    const float cy = centred ? -(g.sy2 - g.sy1) * 0.5f : 0;
    // The batch is used without a null check, so call this after GlyphBatch::use has returned
    // true; that rules out a null batch and opens the right page.
    getTextBatch()->blitAlphaRectScaled(g.sx1, g.sy1, g.sx2, g.sy2, x, y, zoom, m_blend, cx, cy);
}

void KGlyphFace::drawFromLeft(const void* text, float x, float y, float spacing, float scale, int encoding,
                              bool whole) {
    prepareGlyphs();
    if (!text)
        return;
    GlyphBatch batch(getTextBatch());
    // A face that does not scale its glyphs here gets quads at zoom 1, while the pen below still
    // moves by the full scale.
    const float glyphScale = scalesGlyphs() ? scale : 1;
    CharWalker walk{encoding, text};
    float pen = x;
    KTextGlyph g;
    for (int i = 0;; ++i) {
        const uint32_t c = walk.next();
        if (c == 0)
            break;
        if (!findGlyph(c, g))
            continue;
        if (i > 0)
            pen += scale * g.kerning;
        // Only the drawn position is rounded, not the pen, so errors do not add up. With advances
        // of 7.4 from 0 the glyphs land on 0, 7 and 15; rounding the pen itself would put the
        // third on 14.
        const float left = whole ? wholePen(pen) : pen;
        if (batch.use(g.picture))
            putGlyph(g, left + glyphScale * g.offsetX, y + glyphScale * g.offsetY, glyphScale,
                     !whole && scalesGlyphs());
        pen += scale * (spacing + g.advance);
        if (c == ' ')
            pen += scale * m_spaceExtraWidth;
    }
}

void KGlyphFace::drawFromRight(const void* text, float x, float y, float spacing, int encoding, bool whole) {
    prepareGlyphs();
    if (!text)
        return;
    // Stepping back needs a place to start from, so a forward pass first finds the position just
    // before the terminator. A copy of the position is decoded so that end does not move past the
    // zero.
    int end = 0;
    for (;;) {
        int p = end;
        if (KTextFace::decodeChar(encoding, text, p, true) == 0)
            break;
        end = p;
    }
    GlyphBatch batch(getTextBatch());
    float pen = x;
    KTextGlyph g;
    int position = end;
    while (position > 0) {
        // This moves position back before the glyph lookup, so the continue below cannot loop on
        // the same character.
        const uint32_t c = KTextFace::decodeChar(encoding, text, position, false);
        if (!findGlyph(c, g))
            continue;
        // The steps of drawFromLeft run in reverse: advance and spacing come off before the glyph
        // is placed, kerning after it, since kerning lies on its left. From x = 100 with advance
        // 10, spacing 2 and kerning -1, the glyph sits at 88 and the pen goes on from 89.
        pen -= g.advance + spacing;
        if (batch.use(g.picture))
            putGlyph(g, std::floor(pen) + g.offsetX, y + g.offsetY, 1, !whole && scalesGlyphs());
        pen -= g.kerning;
    }
}

void KGlyphFace::drawStringFromLeft(const void* text, int x, int y, float spacing, int encoding) {
    drawFromLeft(text, float(x), float(y), spacing, 1, resolveEncoding(encoding), true);
}

void KGlyphFace::drawStringFromLeftF(const void* text, float x, float y, float spacing, float scale, int encoding) {
    drawFromLeft(text, x, y, spacing, scale, resolveEncoding(encoding), false);
}

void KGlyphFace::drawStringFromRight(const void* text, int x, int y, float spacing) {
    drawFromRight(text, float(x), float(y), spacing, getDefaultEncoding(), true);
}

void KGlyphFace::drawStringFromRightF(const void* text, float x, float y, float spacing) {
    drawFromRight(text, x, y, spacing, getDefaultEncoding(), false);
}

void KGlyphFace::drawStringCentered(const void* text, int x1, int x2, int y, float spacing) {
    const int w = int(getStringWidth(text, spacing, 1, -1));
    // With x1 = 10, x2 = 110 and w = 40 the text starts at 10 + 60 / 2 = 40. Text wider than the
    // span hangs over on both sides: w = 140 gives 10 - 40 / 2 = -10.
    drawStringFromLeft(text, x1 + (x2 - w - x1) / 2, y, spacing, -1);
}

void KGlyphFace::drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) {
    const float w = getStringWidth(text, spacing, 1, -1);
    drawStringFromLeftF(text, x1 + (x2 - x1 - w) * 0.5f, y, spacing, 1, -1);
}

// ---------------------------------------------------------------------------
// Numbers: formatted as 8-bit text. The buffer holds any 64-bit value with
// its sign.

namespace {
struct NumberText {
    char text[32];
    explicit NumberText(long value) { std::snprintf(text, sizeof text, "%ld", value); }
};
} // namespace

void KGlyphFace::drawNumericFromLeft(long value, int x, int y, float spacing) {
    // The temporary lives until the end of the full expression, so its buffer stays valid for the
    // whole call. The encoding is fixed to 8-bit because snprintf writes plain chars, whatever the
    // default encoding is.
    drawFromLeft(NumberText(value).text, float(x), float(y), spacing, 1, K_ENC_8BIT, true);
}

void KGlyphFace::drawNumericFromLeftF(long value, float x, float y, float spacing, float scale) {
    drawFromLeft(NumberText(value).text, x, y, spacing, scale, K_ENC_8BIT, false);
}

void KGlyphFace::drawNumericFromRight(long value, int x, int y, float spacing) {
    drawFromRight(NumberText(value).text, float(x), float(y), spacing, K_ENC_8BIT, true);
}

void KGlyphFace::drawNumericFromRightF(long value, float x, float y, float spacing) {
    drawFromRight(NumberText(value).text, x, y, spacing, K_ENC_8BIT, false);
}

void KGlyphFace::drawNumericCentered(long value, int x1, int x2, int y, float spacing) {
    const NumberText n(value);
    // widthOf is called directly to measure in the 8-bit encoding that the drawing below uses; the
    // centring arithmetic is that of drawStringCentered.
    const int w = int(widthOf(n.text, K_ENC_8BIT, -1, spacing, 1));
    drawFromLeft(n.text, float(x1 + (x2 - w - x1) / 2), float(y), spacing, 1, K_ENC_8BIT, true);
}

void KGlyphFace::drawNumericCenteredF(long value, float x1, float x2, float y, float spacing) {
    const NumberText n(value);
    const float w = widthOf(n.text, K_ENC_8BIT, -1, spacing, 1);
    drawFromLeft(n.text, x1 + (x2 - x1 - w) * 0.5f, y, spacing, 1, K_ENC_8BIT, false);
}

// ---------------------------------------------------------------------------
// Clipped drawing with the cursor callback

struct KGlyphFace::ClipBox {
    // Callers raise right and bottom to at least x1 and y1. The std::clamp calls in drawClipped
    // need this, because their lower bound must not exceed the upper one.
    float x1, y1, right, bottom; // the box
    // These may lie outside the box: a negative offset scrolls the text left or up under its edge.
    float penStart, top;         // where the text starts
};

void KGlyphFace::drawClipped(const void* text, const ClipBox& box, float spacing, int cursorIndex,
                             KTextCursorCallback callback, void* user, int encoding, bool whole) {
    prepareGlyphs();
    if (!text)
        return;
    GlyphBatch batch(getTextBatch());
    const float lineHeight = float(getHeightPix());
    CharWalker walk{encoding, text};
    float pen = box.penStart;
    float cursor[4] = {0, 0, 0, 0};
    bool cursorMet = false;
    KTextGlyph g;
    for (int i = 0;; ++i) {
        const uint32_t read = walk.next();
        // The end of the text stands for a space, so that a cursor after the
        // last character has a place to be shown.
        const bool atEnd = read == 0;
        const uint32_t c = atEnd ? uint32_t(' ') : read;
        if (findGlyph(c, g)) {
            if (i > 0)
                pen += g.kerning;
            const float left = whole ? wholePen(pen) : pen;
            // Drawing stops at the right edge and the rest of the text is not visited, so a cursor
            // index from here on gets no callbacks.
            if (left >= box.right)
                break;
            // The quad, cut to the box by shrinking its source rectangle.
            KTextGlyph cut = g;
            float dx = left + g.offsetX, dy = box.top + g.offsetY;
            // Source and target move together, which works because clipped glyphs are drawn at
            // zoom 1. With box.x1 = 100, dx = 96 and a source from 20 to 30, sx1 becomes 24 and dx
            // 100; if the box ends at 103, sx2 is then cut to 27 and three pixels are drawn.
            if (dx < box.x1) {
                cut.sx1 += box.x1 - dx;
                dx = box.x1;
            }
            if (dy < box.y1) {
                cut.sy1 += box.y1 - dy;
                dy = box.y1;
            }
            cut.sx2 = std::min(cut.sx2, cut.sx1 + (box.right - dx));
            cut.sy2 = std::min(cut.sy2, cut.sy1 + (box.bottom - dy));
            // A glyph wholly outside the box ends up with an empty or reversed rectangle: starting
            // 15 pixels left of the box, a source from 20 to 30 gets sx1 = 35 and is left out.
            const bool visible = cut.sx2 > cut.sx1 && cut.sy2 > cut.sy1;
            const bool atCursor = callback && i == cursorIndex;
            if (atCursor) {
                // The cursor rectangle takes its width from the uncut quad, not the advance, and
                // its height from the line, then is limited to the box.
                cursor[0] = std::max(left, box.x1);
                cursor[1] = std::clamp(box.top, box.y1, box.bottom);
                cursor[2] = std::clamp(left + (g.sx2 - g.sx1), cursor[0], box.right);
                cursor[3] = std::clamp(box.top + lineHeight, cursor[1], box.bottom);
                // Pending glyphs must be drawn and the batch closed before foreign code runs, so
                // that what the callback draws lands on top of the earlier text. Phase 0 comes
                // before the glyph, phase 1 after it and phase 2 after the whole text.
                batch.close();
                callback(this, user, 0, cursor[0], cursor[1], cursor[2], cursor[3]);
            }
            if (visible && !atEnd && batch.use(cut.picture))
                putGlyph(cut, dx, dy, 1, false);
            if (atCursor) {
                // The glyph itself was just put into the batch; closing draws it before phase 1 is
                // reported.
                batch.close();
                callback(this, user, 1, cursor[0], cursor[1], cursor[2], cursor[3]);
                cursorMet = true;
            }
            pen += spacing + g.advance;
            if (c == ' ')
                pen += m_spaceExtraWidth;
        }
        if (atEnd)
            break;
    }
    batch.close();
    if (cursorMet)
        callback(this, user, 2, cursor[0], cursor[1], cursor[2], cursor[3]);
}

void KGlyphFace::drawStringClipped(const void* text, int x1, int y1, int x2, int y2, int xOffset, int yOffset,
                                   float spacing, int cursorIndex, KTextCursorCallback callback, void* user,
                                   int encoding) {
    // If x2 is less than x1 the box becomes empty at x1 instead of reversed; the same goes for y.
    const ClipBox box{float(x1),           float(y1),          float(std::max(x1, x2)), float(std::max(y1, y2)),
                      float(x1 + xOffset), float(y1 + yOffset)};
    drawClipped(text, box, spacing, cursorIndex, callback, user, resolveEncoding(encoding), true);
}

void KGlyphFace::drawStringClippedF(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                                    float yOffset, float spacing, int cursorIndex, KTextCursorCallback callback,
                                    void* user, int encoding) {
    const ClipBox box{x1, y1, std::max(x1, x2), std::max(y1, y2), x1 + xOffset, y1 + yOffset};
    drawClipped(text, box, spacing, cursorIndex, callback, user, resolveEncoding(encoding), false);
}

// ---------------------------------------------------------------------------
// Positions

bool KGlyphFace::charPosition(const void* text, float x, float spacing, int index, float& left, float& right,
                              int encoding, bool whole) {
    prepareGlyphs();
    if (text && index >= 0) {
        CharWalker walk{encoding, text};
        float pen = x;
        KTextGlyph g;
        for (int i = 0;; ++i) {
            const uint32_t read = walk.next();
            const uint32_t c = read == 0 ? uint32_t(' ') : read;
            const bool found = findGlyph(c, g);
            if (found && i > 0)
                pen += g.kerning;
            // The test comes after kerning, so left is where the drawing methods put the glyph,
            // and before the end check, so an index equal to the text's length is valid: index 2
            // in "AB" gives the place after B. A character without a glyph gets zero width.
            if (i == index) {
                left = whole ? wholePen(pen) : pen;
                right = left + (found ? g.advance : 0);
                return true;
            }
            if (read == 0)
                break;
            if (found) {
                pen += spacing + g.advance;
                if (c == ' ')
                    pen += m_spaceExtraWidth;
            }
        }
    }
    left = right = x;
    return false;
}

bool KGlyphFace::getCharPosition(const void* text, int x, int, int xOffset, float spacing, int index, int& left,
                                 int& right, int encoding) {
    float l = 0, r = 0;
    const bool ok = charPosition(text, float(x + xOffset), spacing, index, l, r, resolveEncoding(encoding), true);
    // On failure both edges fall back to x without xOffset.
    left = ok ? int(l) : x;
    right = ok ? int(r) : x;
    return ok;
}

bool KGlyphFace::getCharPositionF(const void* text, float x, float, float xOffset, float spacing, int index,
                                  float& left, float& right, int encoding) {
    const bool ok = charPosition(text, x + xOffset, spacing, index, left, right, resolveEncoding(encoding), false);
    // charPosition has set both to x + xOffset on failure; callers are to get plain x, as in the
    // integer version.
    if (!ok)
        left = right = x;
    return ok;
}

int KGlyphFace::charIndexAt(const void* text, float x, float spacing, float askedX, bool clampToEnds, int encoding) {
    prepareGlyphs();
    if (clampToEnds && askedX < x)
        return 0;
    if (!text)
        return clampToEnds ? 0 : -1;
    CharWalker walk{encoding, text};
    float pen = x;
    KTextGlyph g;
    int i = 0;
    for (;; ++i) {
        const uint32_t read = walk.next();
        const uint32_t c = read == 0 ? uint32_t(' ') : read;
        if (findGlyph(c, g)) {
            if (i > 0)
                pen += g.kerning;
            // The range is half open, so a shared edge belongs to the character on the right: with
            // advances of 10, no spacing and no kerning, 10 from the start is character 1.
            if (pen <= askedX && askedX < pen + g.advance)
                return i;
            pen += spacing + g.advance;
            if (c == ' ')
                pen += m_spaceExtraWidth;
        }
        if (read == 0)
            break;
    }
    // At this point i is the index of the terminator, so a point beyond the end of "abc" gives 3
    // when clamped.
    return clampToEnds ? i : -1;
}

int KGlyphFace::getCharIndexAt(const void* text, int x, int, int xOffset, float spacing, int askedX, bool clampToEnds,
                               int encoding) {
    return charIndexAt(text, float(x + xOffset), spacing, float(askedX), clampToEnds, resolveEncoding(encoding));
}

int KGlyphFace::getCharIndexAtF(const void* text, float x, float, float xOffset, float spacing, float askedX,
                                bool clampToEnds, int encoding) {
    return charIndexAt(text, x + xOffset, spacing, askedX, clampToEnds, resolveEncoding(encoding));
}

// ---------------------------------------------------------------------------
// Several lines

float KGlyphFace::layout(const void* text, float x1, float y1, float x2, float y2, int style, int xOffset, int yOffset,
                         float spacing, float lineHeight, int mode, KTextLayoutQuery* query) {
    prepareGlyphs();
    // Without text the answer is zero width, or the unchanged top y1, which getMultilineHeight
    // turns into height 0.
    if (!text)
        return mode == K_LAYOUT_MEASURE_WIDTH ? 0 : y1;
    // A negative line height asks for the font's own; zero is taken as given.
    const float height = lineHeight < 0 ? float(getHeightPix()) : lineHeight;
    return layoutText(this, getDefaultEncoding(), text, x1, y1, x2, y2, style, xOffset, yOffset, spacing, height,
                      m_lineSpacing, mode, query);
}

void KGlyphFace::drawMultiline(const void* text, int x1, int x2, int y, int style, float spacing, float lineHeight) {
    layout(text, float(x1), float(y), float(x2), float(y), style, 0, 0, spacing, lineHeight, K_LAYOUT_DRAW, nullptr);
}

int KGlyphFace::getMultilineWidth(const void* text, int x1, int x2, int y, int style, float spacing, float lineHeight) {
    return int(layout(text, float(x1), float(y), float(x2), float(y), style, 0, 0, spacing, lineHeight,
                      K_LAYOUT_MEASURE_WIDTH, nullptr));
}

int KGlyphFace::getMultilineHeight(const void* text, int x1, int x2, int y, int style, float spacing,
                                   float lineHeight) {
    // Measuring the height yields a y coordinate below the text rather than a size, so the
    // starting y is taken off.
    return int(layout(text, float(x1), float(y), float(x2), float(y), style, 0, 0, spacing, lineHeight,
                      K_LAYOUT_MEASURE_HEIGHT, nullptr) -
               float(y));
}

void KGlyphFace::drawMultilineClipped(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset,
                                      int yOffset, float spacing, int cursorIndex, KTextCursorCallback callback,
                                      void* user, float lineHeight) {
    KTextLayoutQuery q;
    q.charIndex = cursorIndex;
    q.callback = callback;
    q.user = user;
    layout(text, float(x1), float(y1), float(x2), float(y2), style, xOffset, yOffset, spacing, lineHeight,
           K_LAYOUT_DRAW_CLIPPED, &q);
}

bool KGlyphFace::getMultilineCharPosition(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset,
                                          int yOffset, float spacing, int index, int& left, int& top, int& right,
                                          int& bottom, float lineHeight) {
    KTextLayoutQuery q;
    q.charIndex = index;
    layout(text, float(x1), float(y1), float(x2), float(y2), style, xOffset, yOffset, spacing, lineHeight,
           K_LAYOUT_CHAR_POSITION, &q);
    // The four outputs keep their former values when the index is not found, so check the result
    // before using them.
    if (!q.found)
        return false;
    left = int(q.left);
    top = int(q.top);
    right = int(q.right);
    bottom = int(q.bottom);
    return true;
}

int KGlyphFace::getMultilineCharIndexAt(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset,
                                        int yOffset, float spacing, int askedX, int askedY, float lineHeight) {
    // charIndex is an answer here, while in getMultilineCharPosition it is the question.
    KTextLayoutQuery q;
    q.askedX = float(askedX);
    q.askedY = float(askedY);
    layout(text, float(x1), float(y1), float(x2), float(y2), style, xOffset, yOffset, spacing, lineHeight,
           K_LAYOUT_CHAR_AT, &q);
    return q.found ? q.charIndex : -1;
}

// ---------------------------------------------------------------------------
// KText

KText::KText() = default;

KText::~KText() {
    // The lookup arrays are all that is owned here. The character table and the page graphics
    // belong to the caller.
    freeLookup();
}

void KText::setDefaultEncoding(int encoding) {
    g_defaultEncoding = encoding;
    // This holds for every KText, including those whose table is already set, because findGlyph
    // reads the switch on each lookup. It is turned on whichever encoding is passed; resetDefaults
    // turns it off.
    g_extendedTable = true;
}

void KText::resetDefaults() {
    g_defaultEncoding = K_ENC_8BIT;
    g_extendedTable = false;
}

int KText::getDefaultEncoding() {
    return g_defaultEncoding;
}

int KText::getHeightPix() {
    // The first record's height stands for the whole font.
    return m_charTable ? m_charTable[0].height : 0;
}

void KText::freeLookup() {
    for (int i = 0; i < m_blockCount; ++i)
        delete[] m_blockLookups[i];
    delete[] m_blockLookups;
    delete[] m_blockIds;
    m_blockLookups = nullptr;
    m_blockIds = nullptr;
    // A count of 0 makes recordIndex find nothing and a repeated call free nothing, so
    // setCharTable may call this before building anew.
    m_blockCount = 0;
}

void KText::setCharTable(const KTextCharEntry* table) {
    freeLookup();
    // The pointer is kept, not the records, so the table must outlive its use here. It has to end
    // with a record of code 0. Null leaves the font without glyphs.
    m_charTable = table;
    if (!table)
        return;
    int count = 0;
    while (table[count].code != 0)
        ++count;

    // Distinct blocks in ascending order.
    int32_t* ids = new int32_t[std::max(count, 1)];
    int blocks = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t id = int32_t(uint32_t(table[i].code) >> kGlyphBlockShift);
        // Insertion into a sorted array: with ids 0 and 4, id 2 finds the place of 4, the tail
        // moves up by one, and 0, 2, 4 results. There are never more blocks than records, so the
        // array cannot overflow.
        int32_t* at = std::lower_bound(ids, ids + blocks, id);
        if (at == ids + blocks || *at != id) {
            std::copy_backward(at, ids + blocks, ids + blocks + 1);
            *at = id;
            ++blocks;
        }
    }
    m_blockIds = ids;
    m_blockCount = blocks;
    m_blockLookups = new int32_t*[std::max(blocks, 1)];
    // The empty parentheses zero the slots, and 0 stands for "no glyph".
    for (int b = 0; b < blocks; ++b)
        m_blockLookups[b] = new int32_t[kGlyphBlockSize]();

    // Last to first, so that the first record of a repeated code wins.
    for (int i = count - 1; i >= 0; --i) {
        const uint32_t code = uint32_t(table[i].code);
        const int b = int(std::lower_bound(ids, ids + blocks, int32_t(code >> kGlyphBlockShift)) - ids);
        // The high bits of a code choose the block and the low bits the slot, so kGlyphBlockSize
        // must be 1 << kGlyphBlockShift. Storing i + 1 keeps record 0 apart from an empty slot;
        // recordIndex takes the 1 off again.
        m_blockLookups[b][code & (kGlyphBlockSize - 1)] = i + 1;
    }
}

int KText::recordIndex(uint32_t c) const {
    const int32_t id = int32_t(c >> kGlyphBlockShift);
    // An unknown block and an empty slot both come out as -1, the latter as 0 - 1.
    for (int b = 0; b < m_blockCount; ++b)
        if (m_blockIds[b] == id)
            return m_blockLookups[b][c & (kGlyphBlockSize - 1)] - 1;
    return -1;
}

bool KText::findGlyph(uint32_t c, KTextGlyph& g) {
    if (!m_charTable)
        return false;
    const int index = recordIndex(c);
    if (index < 0)
        return false;
    const KTextCharEntry& e = m_charTable[index];
    const int page = g_extendedTable ? e.page : 0;
    g.page = page;
    // A page number out of range, or a page not set, still counts as found: the glyph takes up its
    // width but is not drawn.
    g.picture = page >= 0 && page < kMaxPages ? m_pages[page] : nullptr;
    g.sx1 = e.x1;
    g.sy1 = e.y1;
    // The table's right and bottom edges are inclusive, hence the 1: x1 = 10 and x2 = 17 make a
    // quad from 10 to 18, 8 pixels wide.
    g.sx2 = float(e.x2) + 1;
    g.sy2 = float(e.y2) + 1;
    // Page spacing is added to the advance here, so measuring, drawing and hit-testing agree on
    // it.
    g.advance = float(e.advance) + (page >= 0 && page < kMaxPages ? m_pageSpacing[page] : 0);
    g.kerning = g_extendedTable ? float(e.kerning) : 0;
    g.offsetX = 0;
    g.offsetY = g_extendedTable ? float(e.yOffset) : 0;
    return true;
}

void KText::setPageGraphic(KGraphic* graphic, int page) {
    if (page < 0 || page >= kMaxPages)
        return;
    // The graphic is borrowed and used again by applyPageLooks and by drawing, so it must stay
    // valid until replaced. Null empties the page.
    m_pages[page] = graphic;
    if (graphic) {
        graphic->setBlitColor(m_colorRed, m_colorGreen, m_colorBlue, m_colorAlpha);
        graphic->setAlphaMode(m_alphaMode);
    }
    // The result is not needed; the call creates the shared batch early if the factory can already
    // supply one.
    getTextBatch();
}

void KText::setPageSpacing(int page, float spacing) {
    if (page >= 0 && page < kMaxPages)
        m_pageSpacing[page] = spacing;
}

void KText::applyPageLooks() {
    for (KGraphic* page : m_pages) {
        if (!page)
            continue;
        page->setBlitColor(m_colorRed, m_colorGreen, m_colorBlue, m_colorAlpha);
        page->setAlphaMode(m_alphaMode);
    }
}
