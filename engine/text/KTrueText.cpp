/*
 * Renders a character set shared by the process from a TrueType face into page pictures, and
 * answers glyph lookups from the result. FreeType reads the font through callbacks that go to the
 * engine's resource file, so that file has to outlive the face. Opening a face only marks the
 * pages dirty; prepareGlyphs or a change of height then runs buildPages, which measures and places
 * the glyphs, renders them and builds the lookup. The set is kept in ascending code order, and the
 * glyph list inherits that order, which the block lookup depends on.
 */
#include "engine/text/KTrueText.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/system/KResource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kByteOrderMark = 0xFEFF;
constexpr uint32_t kLastCode = 0x10FFFF;
constexpr int kDefaultSize26_6 = 768; // 12 points
constexpr int kPad = 2;               // pixels around every glyph in a page

// The characters every TrueType font renders; count -1 until a set is made.
struct GlyphSet {
    // Ascending, because countBlocks and buildLookup open a new block whenever the block number
    // changes from one code to the next.
    std::vector<uint32_t> codes;
    int count = -1;
    int encoding = K_ENC_8BIT;
    int blocks = 0;
};
GlyphSet g_set;

KTrueText::GraphicFactory g_graphicFactory = nullptr;

// Counts the runs of equal block numbers, which equals the number of blocks only for sorted input.
// The start value ~0u matches no block, as codes end at 0x10FFFF, so the first code is counted
// too.
int countBlocks(const std::vector<uint32_t>& sorted) {
    int blocks = 0;
    uint32_t last = ~0u;
    for (uint32_t c : sorted)
        if ((c >> kGlyphBlockShift) != last) {
            last = c >> kGlyphBlockShift;
            ++blocks;
        }
    return blocks;
}

// The set a font takes when none was built: the replacement character and
// the 8-bit codes 32 to 255.
void takeDefaultSet() {
    g_set.codes.clear();
    for (uint32_t c = 32; c <= 255; ++c)
        g_set.codes.push_back(c);
    // Added last to keep the order ascending, since 0xFFFD lies above 255. The set then holds 224
    // + 1 = 225 codes.
    g_set.codes.push_back(kReplacement);
    g_set.count = int(g_set.codes.size());
    g_set.encoding = K_ENC_8BIT;
    g_set.blocks = countBlocks(g_set.codes);
}

// One FreeType library for the process, released when it ends.
struct Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle)
            FT_Done_FreeType(handle); // the library and its memory record
    }
};
// A failed start leaves the handle null, so the next call tries again and callers have to test the
// result.
FT_Library library() {
    static Library lib;
    if (!lib.handle && FT_Init_FreeType(&lib.handle) != 0)
        lib.handle = nullptr;
    return lib.handle;
}

// Gives the smallest power of two, from 4 up, that holds the extent: 256 stays 256, while 257
// becomes 512.
int pictureSideFor(int extent) {
    int side = 4;
    while (side < extent)
        side *= 2;
    return side;
}

} // namespace

// ---------------------------------------------------------------------------
// Glyph set

bool KTrueText::setCharacterSet(int count, const void* const* texts, int encoding) {
    g_set.codes.clear();
    // One flag for each code from 0 to kLastCode, so a repeated character is found without
    // searching the set.
    std::vector<bool> seen(kLastCode + 1, false);
    auto add = [&](uint32_t c) {
        g_set.codes.push_back(c);
        seen[c] = true;
    };
    add(kReplacement);
    // These 96 codes and the replacement character take 97 of the 2048 places, which leaves 1951
    // for the texts.
    for (uint32_t c = 32; c <= 127; ++c)
        add(c);
    bool allFitted = true;
    for (int t = 0; texts && t < count; ++t) {
        int position = 0;
        for (;;) {
            // The loop relies on decodeChar moving the position forward and answering 0 at the end
            // of the text.
            const uint32_t c = decodeChar(encoding, texts[t], position, true);
            if (c == 0)
                break;
            // The range test stands before seen[c] because a code above kLastCode would index past
            // the end of the flags.
            if (c < 32 || c > kLastCode || c == kByteOrderMark || c == kReplacement || seen[c])
                continue;
            if (int(g_set.codes.size()) < kMaxGlyphs) {
                add(c);
            } else {
                // Marked although it was left out, so that later repeats of it are skipped by the
                // test above.
                seen[c] = true;
                allFitted = false;
            }
        }
    }
    // The replacement character was added first, so the set is out of order until this sort.
    std::sort(g_set.codes.begin(), g_set.codes.end());
    g_set.count = int(g_set.codes.size());
    g_set.blocks = countBlocks(g_set.codes);
    g_set.encoding = encoding;
    return allFitted;
}

std::vector<uint32_t> KTrueText::getCharacterSet() {
    return g_set.codes;
}

void KTrueText::resetCharacterSet() {
    // The count returns to -1, which makes the next constructor or buildPages call takeDefaultSet.
    g_set = GlyphSet{};
}

void KTrueText::setGraphicFactory(GraphicFactory factory) {
    g_graphicFactory = factory;
}

// ---------------------------------------------------------------------------
// Life

KTrueText::KTrueText(const char* path) : m_stream(std::make_unique<FT_StreamRec>()) {
    getTextBatch();
    // Creates the static library before this constructor ends. Statics are destroyed in reverse
    // order, so a font that is itself static can still release its face before the library goes.
    library();
    if (g_set.count < 0)
        takeDefaultSet();
    m_glyphs.reserve(size_t(g_set.count) + 1);
    if (path)
        openFace(path);
}

KTrueText::~KTrueText() {
    closeFace();
}

// The face goes before m_file, because FT_Done_Face calls closeStream, which still reaches the
// file through this object.
void KTrueText::closeFace() {
    if (m_face)
        FT_Done_Face(m_face); // closes the stream, and with it the file
    m_face = nullptr;
    m_file.reset();
}

// FreeType's read callback, with two meanings for the result. With a count of 0 it is a pure seek
// and nonzero reports an error; otherwise the result is the number of bytes read, and 0 reports
// failure.
unsigned long KTrueText::readStream(FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer,
                                    unsigned long count) {
    auto* font = static_cast<KTrueText*>(stream->descriptor.pointer);
    KResourceFile* file = font->m_file ? font->m_file->m_file : nullptr;
    if (!file)
        return count == 0 ? 1 : 0;
    const int sought = file->seek(0, long(offset));
    if (count == 0)
        return sought == K_RES_OK ? 0 : 1;
    // A read counts in full or not at all: if the seek or the read fails, FreeType is told that no
    // bytes came.
    if (sought != K_RES_OK || file->read(buffer, long(count)) != K_RES_OK)
        return 0;
    return count;
}

// Closes the file but keeps the KResource object, which closeFace or the failure path of openFace
// frees afterwards.
void KTrueText::closeStream(FT_StreamRec_* stream) {
    auto* font = static_cast<KTrueText*>(stream->descriptor.pointer);
    if (font->m_file)
        font->m_file->close();
}

bool KTrueText::openFace(const char* path) {
    closeFace();
    m_file = std::make_unique<KResource>();
    if (m_file->open(path) != K_RES_OK) {
        m_file.reset();
        return false;
    }
    long size = 0;
    KResourceFile* file = m_file->m_file;
    // Seeking to the end and asking for the position gives the size FreeType needs, and the last
    // seek returns to the start. An empty file is refused here.
    if (file->seek(2, 0) != K_RES_OK || file->tell(size) != K_RES_OK || size <= 0 || file->seek(0, 0) != K_RES_OK) {
        m_file.reset();
        return false;
    }
    std::memset(m_stream.get(), 0, sizeof(FT_StreamRec));
    m_stream->base = nullptr;
    m_stream->size = static_cast<unsigned long>(size);
    m_stream->pos = 0;
    // The callbacks find their font through this pointer, so the object must stay at one address
    // while the face is open.
    m_stream->descriptor.pointer = this;
    m_stream->read = &KTrueText::readStream;
    m_stream->close = &KTrueText::closeStream;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = m_stream.get();
    FT_Face face = nullptr;
    if (!library() || FT_Open_Face(library(), &args, 0, &face) != 0) {
        // FreeType has closed the stream on failure.
        m_file.reset();
        return false;
    }
    m_face = face;
    m_path = path;
    // Nothing is rendered yet, so a size chosen before the first drawing does not cost a build at
    // the default size.
    m_pagesDirty = true;
    return true;
}

// ---------------------------------------------------------------------------
// Size

bool KTrueText::requestSize(int size) {
    // The request is in 1/64 points: size 12 becomes 768, and at 96 dpi that is 12 * 96 / 72 = 16
    // pixels for the em. Sizes below 1 are raised to one point. The caller must have a face.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.width = request.height = size < 1 ? 64 : long(size) * 64;
    request.horiResolution = request.vertResolution = 96;
    return FT_Request_Size(m_face, &request) == 0;
}

void KTrueText::setHeightPix(int size) {
    if (!m_face)
        return;
    // Both height readings include the same m_overshoot, which only a build changes, so the
    // comparison below is between FreeType's own line heights.
    const int old = getHeightPix();
    if (!requestSize(size))
        return;
    m_sizeRequested = true;
    if (getHeightPix() != old) {
        m_pagesDirty = true;
        buildPages();
    }
}

int KTrueText::getHeightPix() {
    if (!m_face || !m_face->size)
        return 0;
    // The metric is in 1/64 pixels. The overshoot is added because buildPages moves all glyphs
    // down by that amount, which makes the line taller; it is 0 until a build has measured it.
    return int(m_face->size->metrics.height >> 6) + m_overshoot;
}

int KTrueText::getEmPixels() const {
    return m_face && m_face->size ? int(m_face->size->metrics.y_ppem) : 0;
}

int KTrueText::getDefaultEncoding() {
    return g_set.encoding;
}

// ---------------------------------------------------------------------------
// Pages

void KTrueText::prepareGlyphs() {
    if (m_pagesDirty && m_face)
        buildPages();
}

// A face without a character map takes the code itself as glyph index. With a map, an unmapped
// code gives index 0, the face's missing glyph, which is rendered and placed like the others.
int KTrueText::glyphIndexOf(uint32_t code) const {
    return m_face->charmap ? int(FT_Get_Char_Index(m_face, code)) : int(code);
}

// Places every glyph of the set, page by page and row by row, and answers
// the number of pages used.
int KTrueText::measureGlyphs(int pageSide, int& widest, int& lastPageBottom) {
    int penX = kPad, penY = kPad, rowHeight = 0, page = 0;
    widest = 0;
    m_overshoot = 0;
    const int ascender = int(m_face->size->metrics.ascender >> 6);
    for (int i = 0; i < g_set.count; ++i) {
        // A glyph that fails to load gets no entry, so findGlyph later answers its code with the
        // fallback glyph.
        const uint32_t code = g_set.codes[size_t(i)];
        if (FT_Load_Glyph(m_face, FT_UInt(glyphIndexOf(code)), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = m_face->glyph;
        const int w = int(slot->bitmap.width), rows = int(slot->bitmap.rows);
        // On a 256 page a glyph 10 wide fits at penX 244, since 244 + 10 + 2 = 256, and wraps at
        // 245. The widest row is noted only on a wrap, so the last row is left to the per-glyph
        // pass in buildPages.
        if (pageSide < penX + w + kPad) {
            widest = std::max(widest, penX);
            penX = kPad;
            penY += rowHeight + kPad;
        }
        // Tested before this glyph's own height is counted, so a taller glyph may reach below
        // pageSide; buildPages enlarges the pictures for that case.
        if (pageSide < penY + rowHeight) {
            if (page == kMaxPages - 1) {
                KMiscTools::log("KTrueText: %s: maximum graphics per font reached, some characters will be missing, "
                                "WARNING.",
                                m_path.c_str());
                break;
            }
            ++page;
            penX = kPad;
            penY = kPad;
            rowHeight = 0;
        }
        KTrueTextGlyph g;
        g.code = int32_t(code);
        g.texLeft = float(penX);
        g.texTop = float(penY);
        g.texRight = float(penX + w);
        g.texBottom = float(penY + rows);
        g.advance = float(slot->advance.x >> 6);
        g.page = page;
        g.left = float(slot->bitmap_left);
        // Negative for a bitmap that rises above the ascender: with ascender 15 and bitmap top 17
        // it is -2. The overshoot is then 2, and buildPages adds it to bring the top to 0.
        g.top = float(ascender - slot->bitmap_top);
        m_glyphs.push_back(g);
        // Grows with some slack and never shrinks within a page: 12 rows give 17, a glyph of 15
        // rows leaves that alone, and one of 18 rows raises it to 23.
        if (rows > rowHeight)
            rowHeight = rows + 5;
        penX += w + kPad;
        if (slot->bitmap_top > ascender)
            m_overshoot = std::max(m_overshoot, slot->bitmap_top - ascender);
    }
    lastPageBottom = rowHeight + penY;
    return m_glyphs.empty() ? 0 : page + 1;
}

// Draws into one buffer at a time and hands it over when the page number changes, so the glyphs
// must be grouped by page, as measureGlyphs leaves them.
void KTrueText::renderPages(int side) {
    std::vector<uint32_t> pixels(size_t(side) * size_t(side), 0);
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        const KTrueTextGlyph& g = m_glyphs[i];
        if (FT_Load_Glyph(m_face, FT_UInt(glyphIndexOf(uint32_t(g.code))), FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bm = m_face->glyph->bitmap;
            // The second load may hint differently from the measuring one:
            // copy no more than the place the glyph was given.
            const int x0 = int(g.texLeft), y0 = int(g.texTop);
            const int w = std::min(int(bm.width), int(g.texRight) - x0);
            const int rows = std::min(int(bm.rows), int(g.texBottom) - y0);
            const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
            if (mono || bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                for (int y = 0; y < rows; ++y) {
                    const unsigned char* line = bm.buffer + long(y) * bm.pitch;
                    uint32_t* out = pixels.data() + size_t(y0 + y) * size_t(side) + size_t(x0);
                    for (int x = 0; x < w; ++x) {
                        // Mono bitmaps hold eight pixels a byte, highest bit first: x = 10 is bit
                        // 5 of byte 1.
                        const uint32_t alpha = mono ? ((line[x >> 3] >> (7 - (x & 7))) & 1 ? 255u : 0u) : line[x];
                        // Coverage goes into the alpha byte and the colour stays white, so a blit
                        // colour can tint the text without a new rendering.
                        out[x] = alpha << 24 | 0x00FFFFFFu;
                    }
                }
            }
        }
        const bool lastOfPage = i + 1 == m_glyphs.size() || m_glyphs[i + 1].page != g.page;
        if (!lastOfPage)
            continue;
        const int page = g.page;
        KGraphic* picture = g_graphicFactory ? g_graphicFactory() : KMiscTools::createKGraphic();
        m_pages[page].reset(picture);
        // Moved before the upload so that the pointer given to the picture is to the storage the
        // page keeps.
        m_pagePixels[page] = std::move(pixels);
        if (picture) {
            picture->makePictureFromArray(m_pagePixels[page].data(), side, side, true, true, false);
            picture->setTextureQuality(true);
            picture->setBlitColor(m_colorRed, m_colorGreen, m_colorBlue, m_colorAlpha);
            picture->setAlphaMode(m_alphaMode);
        }
        // The buffer was moved away above and needs its size and its transparent pixels back for
        // the next page.
        if (i + 1 < m_glyphs.size())
            pixels.assign(size_t(side) * size_t(side), 0);
    }
}

// Gives each block that occurs a table of glyph numbers. Entries hold the index plus one, as the
// tables start zeroed and 0 has to mean that the set has no such glyph.
void KTrueText::buildLookup() {
    m_blockIds.clear();
    m_blockLookups.clear();
    // Stays at the first glyph when the replacement character could not be placed.
    m_fallbackGlyph = 0;
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        const uint32_t code = uint32_t(m_glyphs[i].code);
        const int32_t id = int32_t(code >> kGlyphBlockShift);
        if (m_blockIds.empty() || m_blockIds.back() != id) {
            m_blockIds.push_back(id);
            m_blockLookups.push_back(std::make_unique<int32_t[]>(kGlyphBlockSize));
        }
        m_blockLookups.back()[code & (kGlyphBlockSize - 1)] = int32_t(i + 1);
        if (code == kReplacement)
            m_fallbackGlyph = int(i);
    }
}

void KTrueText::buildPages() {
    // Cleared first, so a size request that fails is not repeated by each later prepareGlyphs; the
    // font then simply has no glyphs.
    m_pagesDirty = false;
    // The pictures go before the pixels, because a picture may still refer to them.
    for (auto& page : m_pages)
        page.reset();
    for (auto& pixels : m_pagePixels)
        pixels = {};
    m_pageCount = 0;
    m_glyphs.clear();
    if (!m_sizeRequested && !requestSize(kDefaultSize26_6 / 64))
        return;
    if (g_set.count < 0)
        takeDefaultSet();

    const int pageSide = getHeightPix() < 20 ? 256 : 512;
    int widest = 0, lastPageBottom = 0;
    m_pageCount = measureGlyphs(pageSide, widest, lastPageBottom);
    // The overshoot is final only after the last glyph is measured, so the shift needs a pass of
    // its own.
    for (KTrueTextGlyph& g : m_glyphs)
        g.top += float(m_overshoot);

    // Every page picture gets one side, large enough for the packed rows
    // and for every glyph placed, also one that reaches below its row.
    int extent = std::max(widest, lastPageBottom);
    // The extra pixel matches findGlyph, whose source rectangle ends one past the bitmap.
    for (const KTrueTextGlyph& g : m_glyphs)
        extent = std::max({extent, int(g.texRight) + 1, int(g.texBottom) + 1});
    if (m_pageCount > 0)
        renderPages(pictureSideFor(extent));
    buildLookup();
}

// ---------------------------------------------------------------------------
// Glyphs

bool KTrueText::findGlyph(uint32_t c, KTextGlyph& out) {
    if (m_glyphs.empty() || c == kByteOrderMark)
        return false;
    // Used when the code's block is absent or its entry is 0.
    int index = m_fallbackGlyph;
    const int32_t id = int32_t(c >> kGlyphBlockShift);
    for (size_t b = 0; b < m_blockIds.size(); ++b)
        if (m_blockIds[b] == id) {
            const int32_t entry = m_blockLookups[b][c & (kGlyphBlockSize - 1)];
            if (entry > 0)
                index = entry - 1;
            break;
        }
    const KTrueTextGlyph& g = m_glyphs[size_t(index)];
    out.page = g.page;
    out.picture = m_pages[g.page].get();
    out.sx1 = g.texLeft;
    out.sy1 = g.texTop;
    // Takes in one transparent pixel to the right and, below, one row. The next glyph in the row
    // starts two pixels after texRight, so none of it shows.
    out.sx2 = g.texRight + 1;
    out.sy2 = g.texBottom + 1;
    out.advance = g.advance;
    out.kerning = 0;
    out.offsetX = g.left;
    out.offsetY = g.top;
    return true;
}

void KTrueText::applyPageLooks() {
    for (auto& page : m_pages) {
        if (!page)
            continue;
        page->setBlitColor(m_colorRed, m_colorGreen, m_colorBlue, m_colorAlpha);
        page->setAlphaMode(m_alphaMode);
    }
}
