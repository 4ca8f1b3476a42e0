/*
 * Renders the characters of a font face into packed PNG pages and an XML description that says
 * where each one lies. buildBitmapFont copies FreeType's coverage into padded glyph cells, widens
 * it for the outline, packs the cells onto pages, then paints and describes them. Packing has to
 * come before the last two steps, since both read the page and position it stores in each glyph.
 * The UTF-8 helpers convert between text and the code points that name the glyphs.
 */
#include "fonts/BitmapFont.h"

#include "art/Art.h"
#include "art/Picture.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fonts {

// The lead byte carries the top bits and each following byte six more: U+00E9 gives 0xC0 | 3 and
// 0x80 | 0x29, the bytes C3 A9.
std::string encodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = text[i];
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an impossible lead.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is dropped byte by byte. The added 1 keeps
        // this test from rejecting a plain ASCII byte in the last position.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for
        // one, two and three following bytes.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (text[i + k] & 0x3F);
        out += c;
        i += size_t(extra) + 1;
    }
    return out;
}

std::u32string fontCharacters(const std::u32string& extra) {
    std::u32string chars;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        chars += c;
    // Control characters are dropped, so line breaks in the extra text never become glyphs; the
    // others keep the order of their first appearance.
    for (char32_t c : extra)
        if (c >= 0x20 && chars.find(c) == std::u32string::npos)
            chars += c;
    return chars;
}

namespace {

struct Glyph {
    char32_t code;
    int width = 0, height = 0;            // cell size with padding
    std::vector<float> fill, edge, shade; // coverage masks of the cell
    int advance = 0, yOffset = 0;
    int page = 0, x = 0, y = 0; // place on its page
};

// The result goes inside a double-quoted attribute, so an apostrophe can pass unchanged.
std::string escape(char32_t c) {
    switch (c) {
    case U' ':
        return "&nbsp;";
    case U'&':
        return "&amp;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'"':
        return "&quot;";
    default:
        return encodeUtf8(c);
    }
}

// The outline mask: the coverage widened by a disc of the given radius,
// with a soft rim for the fractional part.
std::vector<float> widen(const std::vector<float>& a, int w, int h, double radius) {
    std::vector<float> out(a.size(), 0.0f);
    const int r = int(std::ceil(radius));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    // With radius 1.5 the weight is 1 up to distance 1, about 0.59 on the diagonal
                    // and 0 at distance 2. Taking the largest weighted neighbour rather than a sum
                    // keeps the mask within 0 to 1.
                    const double weight = std::clamp(radius + 0.5 - std::sqrt(double(dx * dx + dy * dy)), 0.0, 1.0);
                    best = std::max(best, float(weight) * a[size_t(sy) * w + sx]);
                }
            out[size_t(y) * w + x] = best;
        }
    return out;
}

// The rows from the top of the highest ink to the bottom of the lowest,
// over the printable ASCII glyphs that have ink (their cels, padding
// included, since an outline or a shadow fills it).
int inkHeight(const std::vector<Glyph>& glyphs) {
    int top = 0, bottom = 0;
    bool any = false;
    for (const Glyph& g : glyphs) {
        // The space has no ink, and accented capitals would raise the top, so neither counts. With
        // no glyph left the height is 0.
        if (g.code < 0x21 || g.code > 0x7E)
            continue;
        top = any ? std::min(top, g.yOffset) : g.yOffset;
        bottom = any ? std::max(bottom, g.yOffset + g.height) : g.yOffset + g.height;
        any = true;
    }
    return bottom - top;
}

} // namespace

bool buildBitmapFont(const FontStyle& style, const std::u32string& chars, const std::string& name, FontFiles& out) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    if (FT_New_Face(library, style.ttfPath.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize)) != 0) {
        std::fprintf(stderr, "contentgen: cannot open the face %s\n", style.ttfPath.c_str());
        FT_Done_FreeType(library);
        return false;
    }
    // FreeType gives these metrics in 64ths of a pixel, the descender negative below the baseline;
    // both round up, so 700 becomes 11.
    const int ascent = int(std::ceil(face->size->metrics.ascender / 64.0));
    const int descent = int(std::ceil(-face->size->metrics.descender / 64.0));
    // Room on every side for the outline and the shadow together: outline 1.5 with a shadow of 1,2
    // gives 2 + 2 = 4.
    const int pad = int(std::ceil(style.outline)) + std::max(std::abs(style.shadowX), std::abs(style.shadowY));

    // Some glyphs ("w", "j") start left of the pen. The description has no
    // horizontal offset the game honours, so every cell gets the same left
    // margin instead: all letters move right alike and keep their spacing.
    int margin = 0;
    // A pass of its own, because the margin must be final before the first cell is laid out. A
    // leftmost glyph at -2 gives margin 2, and a glyph at 1 then starts at 3.
    for (char32_t c : chars)
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) == 0)
            margin = std::max(margin, -int(face->glyph->bitmap_left));

    std::vector<Glyph> glyphs;
    for (char32_t c : chars) {
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) != 0)
            continue;
        // The face has a single slot that the next load overwrites, so the coverage is copied into
        // the glyph before moving on.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph g;
        g.code = c;
        const int left = std::max(0, margin + int(slot->bitmap_left));
        g.width = std::max(1, left + int(bm.width) + 2 * pad);
        g.height = std::max(1, int(bm.rows) + 2 * pad);
        // An outlined glyph moves the pen on by one extra pad; a shadow alone does not widen the
        // advance.
        g.advance = int(std::lround(slot->advance.x / 64.0)) + (style.outline > 0 ? pad : 0);
        g.yOffset = ascent - slot->bitmap_top;
        if (bm.rows == 0)
            g.yOffset = 0;
        g.fill.assign(size_t(g.width) * g.height, 0.0f);
        // Rows are stepped by the bitmap's pitch, which may be larger than its width.
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col)
                g.fill[size_t(row + pad) * g.width + (left + pad + int(col))] =
                    bm.buffer[row * bm.pitch + int(col)] / 255.0f;
        // Without an outline the edge equals the fill, so the shadow can be cast from the edge in
        // both cases.
        g.edge = style.outline > 0 ? widen(g.fill, g.width, g.height, style.outline) : g.fill;
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // The line pitch: the tight one is the ascent; with a gap, the ink's
    // height and the gap (see FontStyle::lineGap).
    const int tightHeight = ascent + descent + 2 * pad;
    // With ascent 11, ink 15 and gap 2 the pitch is 17. A gap of 0 still counts as a gap; only
    // negative values choose the tight metrics.
    const int pitch = style.lineGap < 0 ? ascent : std::max(ascent, inkHeight(glyphs) + style.lineGap);
    const int height = style.lineGap < 0 ? tightHeight : pitch;

    // Shelf packing, tallest first, one pixel apart so filtering never bleeds.
    std::vector<Glyph*> order;
    // These pointers aim into glyphs, which must not grow or be reordered from here on. Sorting
    // the pointers leaves the description in the order of chars.
    for (Glyph& g : glyphs)
        order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int page = 0, x = 1, y = 1, shelf = 0;
    for (Glyph* g : order) {
        // One free pixel is kept at the right border too: at x = 500 a cell 11 wide still fits,
        // and one 12 wide starts a new shelf.
        if (x + g->width + 1 > kPageSize) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        if (y + g->height + 1 > kPageSize) {
            ++page;
            x = y = 1;
            shelf = 0;
        }
        // Failing here leaves out untouched, since it is first written after the packing.
        if (page >= kMaxPages)
            return false;
        g->page = page;
        g->x = x;
        g->y = y;
        x += g->width + 1;
        shelf = std::max(shelf, g->height);
    }

    // Paint each page: shadow, outline, then the fill with its vertical
    // gradient across the line from the top of the ascent to the baseline.
    out.pages.clear();
    for (int p = 0; p <= page; ++p) {
        std::vector<uint8_t> rgba(size_t(kPageSize) * kPageSize * 4, 0);
        for (const Glyph& g : glyphs) {
            if (g.page != p)
                continue;
            for (int cy = 0; cy < g.height; ++cy)
                for (int cx = 0; cx < g.width; ++cx) {
                    const size_t i = size_t(cy) * g.width + cx;
                    double r = 0, gr = 0, b = 0, a = 0; // premultiplied
                    // Lays a colour over what is already there, so the calls must run from back to
                    // front. A fill of coverage 0.25 over an opaque outline leaves 0.75 of the
                    // outline's colour.
                    auto over = [&](art::Colour c, double alpha) {
                        alpha *= c.a;
                        r = c.r * alpha + r * (1 - alpha);
                        gr = c.g * alpha + gr * (1 - alpha);
                        b = c.b * alpha + b * (1 - alpha);
                        a = alpha + a * (1 - alpha);
                    };
                    if (style.shadowX || style.shadowY) {
                        const int sx = cx - style.shadowX, sy = cy - style.shadowY;
                        if (sx >= 0 && sy >= 0 && sx < g.width && sy < g.height)
                            over({0.1, 0.06, 0.04, 1}, style.shadowAlpha * g.edge[size_t(sy) * g.width + sx]);
                    }
                    if (style.outline > 0)
                        over(style.outlineColour, g.edge[i]);
                    // Taking off the pad measures from the ink: with yOffset 3 and ascent 11 the
                    // first ink row gets 3/11, and rows below the baseline stay at fillBottom.
                    const double t = std::clamp((g.yOffset + cy - pad) / double(std::max(1, ascent)), 0.0, 1.0);
                    over(art::mix(style.fillTop, style.fillBottom, t), g.fill[i]);
                    uint8_t* px = &rgba[(size_t(g.y + cy) * kPageSize + (g.x + cx)) * 4];
                    auto byte = [&](double v) { return uint8_t(std::clamp(v * 255.0 + 0.5, 0.0, 255.0)); };
                    // The bytes hold straight colour, so the alpha is divided out; fully clear
                    // pixels become 0 instead of dividing by zero.
                    px[0] = byte(a > 0 ? r / a : 0);
                    px[1] = byte(a > 0 ? gr / a : 0);
                    px[2] = byte(a > 0 ? b / a : 0);
                    px[3] = byte(a);
                }
        }
        art::Picture picture(kPageSize, kPageSize);
        cairo_surface_t* s = picture.surface();
        // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards
        // so that it notices the change.
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int py = 0; py < kPageSize; ++py)
            for (int px = 0; px < kPageSize; ++px) {
                const uint8_t* c = &rgba[(size_t(py) * kPageSize + px) * 4];
                const uint32_t alpha = c[3];
                // Cairo's ARGB32 words hold premultiplied colour. Division rounding down keeps
                // each channel at or below alpha: 200 at alpha 128 becomes 100.
                reinterpret_cast<uint32_t*>(data + py * stride)[px] =
                    alpha << 24 | (c[0] * alpha / 255) << 16 | (c[1] * alpha / 255) << 8 | (c[2] * alpha / 255);
            }
        cairo_surface_mark_dirty(s);
        out.pages.push_back(picture.png());
    }

    // The description: UTF-8 with a byte-order mark, since it holds the
    // accented characters of the string table.
    std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    char line[512];
    // The ascent is written 2 less than the pitch because the game adds 2 back: pitch 17 is
    // written as 15.
    std::snprintf(line, sizeof(line),
                  "<BitmapFont name=\"%s\" style=\"%s\" size=\"%d\" ascent=\"%d\" descent=\"%d\" height=\"%d\" "
                  "kerning=\"0\"%s>\n",
                  name.c_str(), style.outline > 0 ? "outlined" : "plain", style.pixelSize, pitch - 2, descent, height,
                  style.tinted ? " tint=\"1\"" : "");
    xml += line;
    xml += "\t<ImagePlanes>\n";
    for (int p = 0; p <= page; ++p) {
        std::snprintf(line, sizeof(line), "\t\t<Plane id=\"%d\" path=\"%s_%d.png\"/>\n", p, name.c_str(), p);
        xml += line;
    }
    xml += "\t</ImagePlanes>\n\t<FontTable>\n";
    for (const Glyph& g : glyphs) {
        // The second corner is inclusive: x = 1 and width 12 give sx2 = 12. The x_offset can stay
        // 0 because the left margin is already part of the cell.
        std::snprintf(line, sizeof(line),
                      "\t\t<Char code=\"%s\" graphic_id=\"%d\" sx1=\"%d\" sy1=\"%d\" sx2=\"%d\" sy2=\"%d\" "
                      "advance=\"%d\" x_offset=\"0\" y_offset=\"%d\"/>\n",
                      escape(g.code).c_str(), g.page, g.x, g.y, g.x + g.width - 1, g.y + g.height - 1, g.advance,
                      g.yOffset);
        xml += line;
    }
    xml += "\t</FontTable>\n</BitmapFont>\n";
    out.description = xml;
    return true;
}

} // namespace fonts
