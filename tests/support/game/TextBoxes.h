#pragma once

// Where the texts of a draw stand: a drawing context that draws nothing and
// notes the rectangle of each text a screen, a panel or the HUD writes,
// with the font's ascent (the step from one wrapped line to the next) as
// its height; and how light a pixel of the frame is, to tell the ink of a
// text from the panel under it.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

// A text as drawn: its words and the rectangle its letters fill.
struct TextBox {
    std::wstring text;
    int x, y, w, h;
    bool cut;                         // words were dropped to fit its box
    bool wrapped = false;             // a line of a word-wrapped text
    Quill::QuillFont* font = nullptr; // the font it is written in
};

// Draws nothing; notes where each text would stand. A line stands from
// its top at y for the font's ascent; wrapped text is laid out greedily
// line by line, centred or left as asked.
class TextBoxes : public Quill::Graphics {
public:
    int WriteString(const std::wstring& text, int x, int y, int width, int justification, bool, int, int,
                    int) override {
        Quill::QuillFont* f = GetFont();
        if (!f || text.empty())
            return 0;
        const int w = f->StringWidth(text);
        const int left = justification == 0 ? x + (width - w) / 2 : justification == 1 ? x + width - w : x;
        boxes.push_back({text, left, y, w, f->GetAscent(), false, false, f});
        return w;
    }
    void DrawString(const std::wstring& text, int x, int y) override {
        WriteString(text, x, y, -1, -1, true, 0, -1, -1);
    }
    int WriteWordWrapped(const Quill::Rect& r, const std::wstring& text, int lineSpacing, int justification,
                         bool draw) override {
        Quill::QuillFont* f = GetFont();
        if (!f || !draw || text.empty())
            return Graphics::WriteWordWrapped(r, text, lineSpacing, justification, false);
        const int height = GetWordWrappedHeight(text, r.width, lineSpacing, justification);
        const bool cut = r.height > 0 && height > r.height;
        std::vector<std::wstring> words, lines;
        Quill::SplitString(text, words);
        for (const std::wstring& word : words) {
            if (!lines.empty() && f->StringWidth(lines.back() + L" " + word) <= r.width)
                lines.back() += L" " + word;
            else
                lines.push_back(word);
        }
        const int pitch = lines.empty() ? 0 : height / int(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const int w = f->StringWidth(lines[i]);
            const int left = justification == 0   ? r.x + (r.width - w) / 2
                             : justification == 1 ? r.x + r.width - w
                                                  : r.x;
            boxes.push_back({lines[i], left, r.y + int(i) * pitch, w, f->GetAscent(), cut, true, f});
        }
        return height;
    }
    void DrawImage(Quill::QuillImage*, int, int) override {}
    void DrawImage(Quill::QuillImage*, int, int, int, int) override {}
    void DrawImageF(Quill::QuillImage*, float, float) override {}

    std::vector<TextBox> boxes;
};

inline bool Overlap(const TextBox& a, const TextBox& b) {
    // A pixel of antialiasing is not an overlap.
    return a.x + a.w > b.x + 1 && b.x + b.w > a.x + 1 && a.y + a.h > b.y + 1 && b.y + b.h > a.y + 1;
}

inline std::string Describe(const TextBox& b) {
    return "\"" + Quill::WideToNarrow(b.text) + "\" at " + std::to_string(b.x) + "," + std::to_string(b.y) + " " +
           std::to_string(b.w) + "x" + std::to_string(b.h);
}

// The relative luminance (0 black to 1 white) of a 0xRRGGBB pixel, and the
// contrast ratio of two luminances (1 to 21), as readability is measured.
inline double Luminance(uint32_t rgb) {
    const auto channel = [](uint32_t v) {
        const double s = double(v & 0xFF) / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

inline double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace gametest
