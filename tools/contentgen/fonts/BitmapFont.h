#pragma once

#include "art/Colour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fonts {

// How the glyphs of one bitmap font look. Plain fonts are white so that the
// game can tint them; number fonts carry their own gold or silver.
struct FontStyle {
    std::string ttfPath;
    int pixelSize = 12;
    art::Colour fillTop = art::palette::white, fillBottom = art::palette::white;
    double outline = 0; // outline radius in pixels, 0 for none
    art::Colour outlineColour = art::palette::outline;
    int shadowX = 0, shadowY = 0; // a shadow under the glyph, 0,0 for none
    double shadowAlpha = 0.5;
    // Blank pixel rows between the ink of two wrapped lines, or -1 for the
    // tight metrics. The game steps a wrapped line by the font's ascent (the
    // description's value + 2) and a dialog's line by its height, so a font
    // with a gap describes both as the line pitch: the ink of the tallest and
    // deepest printable ASCII glyphs plus the gap. Button labels centre on
    // the ascent: their fonts keep the tight metrics.
    int lineGap = -1;
    // The game tints the glyphs by its drawing colour (fonts whose glyphs
    // carry their own colours).
    bool tinted = false;
};

struct FontFiles {
    std::string description;                 // the XML description
    std::vector<std::vector<uint8_t>> pages; // PNG glyph pages, page i named <name>_<i>.png
};

constexpr int kPageSize = 512;
constexpr int kMaxPages = 8;

// Renders every character of chars into glyph pages and writes the
// description that places each one. name is the file stem ("arial_11").
// False when the face cannot be opened or the glyphs do not fit 8 pages.
bool buildBitmapFont(const FontStyle& style, const std::u32string& chars, const std::string& name, FontFiles& out);

// Printable ASCII followed by the extra characters (duplicates dropped).
std::u32string fontCharacters(const std::u32string& extra);
// The UTF-8 decoding of text (invalid bytes are skipped).
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(char32_t c);

} // namespace fonts
