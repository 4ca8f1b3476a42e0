/*
 * Checks letter spacing by measuring the ink of a rendered font instead of trusting its numbers.
 * At each pixel size a font is built in memory, its description is parsed into cells, and its
 * first page is decoded from PNG bytes by cairo. Advances then come from the description and ink
 * edges from the pixels, and the two together give the blank between neighbouring letters.
 */
#include "art/Art.h"
#include "fonts/BitmapFont.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Cell {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, advance = 0;
};

// The leading space keeps a name from matching the tail of a longer one. The 3 skips that space,
// the equals sign and the quote; a missing attribute reads as 0.
int attribute(const std::string& line, const char* name) {
    const size_t at = line.find(std::string(" ") + name + "=\"");
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + std::strlen(name) + 3);
}

// The cells of the description's plain ASCII letters.
std::map<char, Cell> cells(const std::string& xml) {
    std::map<char, Cell> out;
    for (size_t at = xml.find("<Char code=\""); at != std::string::npos; at = xml.find("<Char code=\"", at + 1)) {
        const std::string line = xml.substr(at, xml.find('>', at) - at);
        // The searched prefix is 12 characters long, so the code starts at index 12. A quote at
        // index 13 means a one-character code; longer ones, such as entities, are passed over.
        if (line[12] != '"' && line[13] == '"')
            out[line[12]] = {attribute(line, "sx1"), attribute(line, "sy1"), attribute(line, "sx2"),
                             attribute(line, "sy2"), attribute(line, "advance")};
    }
    return out;
}

struct Reader {
    // Held by reference, so the page bytes must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->at + length > r->bytes.size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The first and one past the last column of the cell holding ink.
std::pair<int, int> inkColumns(cairo_surface_t* page, const Cell& c) {
    const unsigned char* data = cairo_image_surface_get_data(page);
    const int stride = cairo_image_surface_get_stride(page);
    int first = -1, last = -1;
    for (int x = c.x1; x <= c.x2; ++x) {
        int column = 0;
        for (int y = c.y1; y <= c.y2; ++y)
            column += reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24;
        // The column's alphas are summed, so a faint anti-aliased fringe below 128 does not count
        // as ink. A cell without ink gives {-1, -1}.
        if (column >= 128) {
            if (first < 0)
                first = x - c.x1;
            last = x - c.x1 + 1;
        }
    }
    return {first, last};
}

} // namespace

// Letters set by their advances stand evenly apart: a glyph that starts
// left of the pen ("w") is not pushed right into its neighbour.
TEST(BitmapFont, LettersStandEvenlyApart) {
    for (int size : {13, 14, 18, 20}) {
        fonts::FontStyle style;
        style.ttfPath = art::sansRegularPath();
        style.pixelSize = size;
        fonts::FontFiles files;
        ASSERT_TRUE(fonts::buildBitmapFont(style, fonts::fontCharacters(U""), "test", files));
        Reader reader{files.pages.at(0)};
        cairo_surface_t* page = cairo_image_surface_create_from_png_stream(readPng, &reader);
        ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
        const std::map<char, Cell> table = cells(files.description);
        // The blank between the ink of two letters set one after the other.
        auto gap = [&](char a, char b) {
            // With an advance of 8, a's ink ending at 7 and b's starting at 1, the blank is 8 + 1
            // - 7 = 2 pixels.
            return table.at(a).advance + inkColumns(page, table.at(b)).first - inkColumns(page, table.at(a)).second;
        };
        for (char letter : {'w', 'v', 'y'}) {
            EXPECT_LE(std::abs(gap('a', letter) - gap(letter, 'a')), 1) << size << " px, around " << letter;
            EXPECT_LE(std::abs(gap('o', letter) - gap(letter, 'n')), 1) << size << " px, around " << letter;
        }
        cairo_surface_destroy(page);
    }
}
