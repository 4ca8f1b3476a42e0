#pragma once

// Where the texts and pictures of a draw stand: a drawing context that
// draws nothing and notes the rectangle of each text a screen, a panel or
// the HUD writes, with the font's ascent (the step from one wrapped line to
// the next) as its height, and the rectangle each picture covers; and how
// light a pixel of the frame is, to tell the ink of a text from the panel
// under it.

#include "engine/text/KText.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"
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
    int drawn = 0;                    // its place among the draw's texts and pictures
    int alpha = 255;                  // the colour's alpha it is written in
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
        boxes.push_back({text, left, y, w, f->GetAscent(), false, false, f, drawCount++, GetColor().alpha});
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
            boxes.push_back(
                {lines[i], left, r.y + int(i) * pitch, w, f->GetAscent(), cut, true, f, drawCount++, GetColor().alpha});
        }
        return height;
    }
    void DrawImage(Quill::QuillImage* image, int x, int y) override {
        if (image)
            Picture(image, x, y, image->GetWidth(), image->GetHeight(), Whole(image));
    }
    void DrawImage(Quill::QuillImage* image, int x, int y, int width, int height) override {
        if (image)
            Picture(image, x, y, width, height, Whole(image));
    }
    void DrawImage(Quill::QuillImage* image, const Quill::Rect& dest, const Quill::Rect& src) override {
        Picture(image, dest.x, dest.y, dest.width, dest.height, src);
    }
    void DrawImageF(Quill::QuillImage* image, float x, float y) override {
        if (image)
            Picture(image, int(x), int(y), image->GetWidth(), image->GetHeight(), Whole(image));
    }
    void DrawImageCel(Quill::QuillImage* image, int x, int y, int cel) override {
        if (!image)
            return;
        const int w = image->GetCelWidth(), h = image->GetCelHeight();
        const int cols = w > 0 ? std::max(image->GetWidth() / w, 1) : 1;
        Picture(image, x, y, w, h, Quill::Rect(cel % cols * w, cel / cols * h, w, h));
    }
    // A transformed picture is centred on the point; it covers the box
    // around its turned and scaled corners.
    void DrawImageTransform(Quill::QuillImage* image, Quill::Transform& transform, const Quill::Rect& src, float x,
                            float y) override {
        if (!image)
            return;
        const Quill::Matrix3& m = transform.GetMatrix();
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (float cx : {-float(src.width) / 2.0f, float(src.width) / 2.0f})
            for (float cy : {-float(src.height) / 2.0f, float(src.height) / 2.0f}) {
                float out[3];
                m.MultiplyVector(cx, cy, 1.0f, out);
                left = std::min(left, out[0]), right = std::max(right, out[0]);
                top = std::min(top, out[1]), bottom = std::max(bottom, out[1]);
            }
        Picture(image, int(std::lround(x + left)), int(std::lround(y + top)), int(std::lround(right - left)),
                int(std::lround(bottom - top)), src);
    }
    void DrawImageTransform(Quill::QuillImage* image, Quill::Transform& transform, float x, float y) override {
        if (image)
            DrawImageTransform(image, transform, Quill::Rect(0, 0, image->GetWidth(), image->GetHeight()), x, y);
    }

    // The rows a text's glyphs fill (a bitmap font's glyph pictures below
    // the text's top), across its box; the box itself for other fonts.
    static Quill::Rect Ink(const TextBox& b) {
        if (!b.font || b.font->GetCharRecords().empty())
            return Quill::Rect(b.x, b.y, b.w, b.h);
        int top = b.h, bottom = 0;
        for (wchar_t c : b.text)
            for (const KTextCharEntry& glyph : b.font->GetCharRecords())
                if (glyph.code == int32_t(c) && c != L' ') {
                    top = std::min(top, int(glyph.yOffset));
                    bottom = std::max(bottom, int(glyph.yOffset) + glyph.y2 - glyph.y1 + 1);
                }
        return bottom > top ? Quill::Rect(b.x, b.y + top, b.w, bottom - top) : Quill::Rect(b.x, b.y, b.w, b.h);
    }
    // A picture as drawn: the rectangle it covers, and the part of the
    // image drawn there.
    struct PictureBox {
        Quill::QuillImage* image;
        int x, y, w, h;
        int drawn; // its place among the draw's texts and pictures
        Quill::Rect src;
    };
    // The part of a drawn picture that shows: the box of its pixels that
    // are more than faintly opaque, where the draw put them (the whole box
    // when the image keeps no pixels).
    static Quill::Rect Visible(const PictureBox& p) {
        const uint32_t* bits = p.image ? p.image->GetBits() : nullptr;
        if (!bits || p.src.width <= 0 || p.src.height <= 0)
            return Quill::Rect(p.x, p.y, p.w, p.h);
        const int width = p.image->GetWidth();
        int left = p.src.width, top = p.src.height, right = -1, bottom = -1;
        for (int y = 0; y < p.src.height; ++y)
            for (int x = 0; x < p.src.width; ++x)
                if ((bits[size_t(p.src.y + y) * size_t(width) + size_t(p.src.x + x)] >> 24) > 32) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        if (right < 0)
            return Quill::Rect(p.x, p.y, 0, 0);
        const double sx = double(p.w) / p.src.width, sy = double(p.h) / p.src.height;
        return Quill::Rect(p.x + int(left * sx), p.y + int(top * sy), int((right + 1 - left) * sx + 0.5),
                           int((bottom + 1 - top) * sy + 0.5));
    }
    std::vector<TextBox> boxes;
    std::vector<PictureBox> pictures;

private:
    void Picture(Quill::QuillImage* image, int x, int y, int w, int h, const Quill::Rect& src) {
        if (image && w > 0 && h > 0)
            pictures.push_back({image, x, y, w, h, drawCount++, src});
    }
    static Quill::Rect Whole(Quill::QuillImage* image) {
        return Quill::Rect(0, 0, image->GetWidth(), image->GetHeight());
    }
    int drawCount = 0;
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
