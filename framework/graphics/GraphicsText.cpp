// Text output of the drawing context: single lines, clipped lines, lines with
// colour codes and word-wrapped blocks, all through the font's text face.

#include "framework/graphics/Graphics.h"

#include "engine/text/KTextFace.h"
#include "framework/graphics/QuillFont.h"
#include "framework/util/StringUtil.h"

#include <vector>

namespace Quill {

namespace {

// Goes through ToEngineColour, so channels outside 0 to 255 are clamped before the face sees them.
void SetFaceColour(KTextFace* face, const Color& c) {
    float f[4];
    ToEngineColour(c, f);
    face->setBlitColor(f[0], f[1], f[2], f[3]);
}

// A hexadecimal digit; anything else counts as 0.
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

// The six characters of a colour code: "oldclr", another word starting
// with "o" (black), or RRGGBB.
int CodeColour(const std::wstring& text, size_t at, int oldColour) {
    // No hexadecimal digit is an o, so the first character is enough to tell words from colours.
    // The caller guarantees that six characters can be read from here.
    if (text[at] == L'o')
        return text.compare(at, 6, L"oldclr") == 0 ? oldColour : 0;
    int value = 0;
    // Each digit moves the earlier ones up four bits, so FF8000 becomes 0xFF8000, with red in the
    // highest of the three bytes.
    for (size_t i = 0; i < 6; ++i)
        value = value << 4 | HexDigit(text[at + i]);
    return value;
}

} // namespace

// A face that is not null also proves that there is a font, which is why the helpers below use the
// font without testing it.
KTextFace* Graphics::TextFace() {
    return font ? font->PrepareText() : nullptr;
}

Color Graphics::BeginText(KTextFace* face) {
    const Color saved = color;
    const Color& fontColour = font->GetColor();
    // A tinted font multiplies its colour by the context's: 200 with 128 gives 200 * 128 / 255 =
    // 100. An untinted font ignores the context's red, green and blue. The lambda reads the saved
    // copy, as the context colour is being replaced.
    const auto tint = [&](int fontPart, int drawPart) {
        return font->IsTinted() ? fontPart * drawPart / 255 : fontPart;
    };
    color = Color(tint(fontColour.red, saved.red), tint(fontColour.green, saved.green),
                  tint(fontColour.blue, saved.blue), saved.alpha);
    SetFaceColour(face, color);
    face->setAlphaMode(drawMode == 1 ? 0 : 1);
    return saved;
}

// Call this after BeginText, since it takes the context colour as the text colour. The copies go
// from back to front, so the plain text ends on top of its shadow.
void Graphics::DrawTextCopies(KTextFace* face, const std::function<void(int, int)>& draw) {
    const bool bold = font->IsBold();
    if (font->HasShadow()) {
        SetFaceColour(face, Color(0, 0, 0, color.alpha));
        // Bold text reaches one pixel further right, so its shadow moves by 2 instead of 1 to stay
        // visible beside it.
        draw(bold ? 2 : 1, 1);
        SetFaceColour(face, color);
    }
    if (bold)
        draw(1, 0);
    draw(0, 0);
}

void Graphics::DrawString(const std::wstring& text, int x, int y) {
    if (text.empty())
        return;
    KTextFace* face = TextFace();
    if (!face)
        return;
    PrepareTarget();
    const Color saved = BeginText(face);
    // The clip only decides whether the line is drawn; a visible line is
    // drawn whole.
    const Rect visible =
        Rect(x + int(transX), y + int(transY), font->StringWidth(text), font->GetHeight()).Intersection(clipRect);
    if (visible.width > 0 && visible.height > 0) {
        const float X = float(x) + transX, Y = float(y) + transY;
        DrawTextCopies(face, [&](int dx, int dy) {
            face->drawStringFromLeftF(text.c_str(), X + float(dx), Y + float(dy), 0, 1, K_ENC_WIDE);
        });
    }
    // Restored whether or not the line was visible. WriteString depends on this, because it sets a
    // colour between two calls and expects to find it again.
    color = saved;
}

void Graphics::DrawStringClipped(const std::wstring& text, int x, int y) {
    if (text.empty())
        return;
    KTextFace* face = TextFace();
    if (!face)
        return;
    PrepareTarget();
    const Color saved = BeginText(face);
    // The box is made larger than the measured text before it is cut by the clip rectangle; its
    // right and bottom edges are then the limits handed to the face.
    const Rect box = Rect(x + int(transX), y + int(transY), font->StringWidth(text) + 4, font->GetAscent() + 23)
                         .Intersection(clipRect);
    const float right = float(box.x + box.width), bottom = float(box.y + box.height);
    const float X = float(x) + transX, Y = float(y) + transY;
    DrawTextCopies(face, [&](int dx, int dy) {
        face->drawStringClippedF(text.c_str(), X + float(dx), Y + float(dy), right, bottom, 0, 0, 0, -1, nullptr,
                                 nullptr, K_ENC_WIDE);
    });
    color = saved;
}

int Graphics::WriteString(const std::wstring& text, int x, int y, int width, int justification, bool draw, int offset,
                          int length, int oldColour) {
    if (!font)
        return 0;
    PrepareTarget();
    // Fixed before any code is read, so that oldclr returns to the colour at the call even after
    // several changes.
    if (oldColour == -1)
        oldColour = color.ToInt();
    if (draw && (justification == 0 || justification == 1)) {
        // A first pass measures without drawing. It asks for left alignment, so it does not
        // recurse again. For a width of 200 and text of 120, centring moves x by 40 and right
        // alignment by 80.
        const int w = WriteString(text, x, y, width, -1, false, offset, length, oldColour);
        x += justification == 0 ? (width - w) / 2 : width - w;
    }

    const size_t size = text.size();
    // The start is held within the text, so size - begin cannot wrap below zero. With 10
    // characters and offset 4, a length of 3 stops at 7 and a length of 9 runs to the end.
    const size_t begin = std::min(size_t(std::max(offset, 0)), size);
    size_t end = size;
    if (length >= 0 && size_t(length) <= size - begin)
        end = begin + size_t(length);

    // Gathers the text of one colour, so it is drawn and measured in one go, with codes removed
    // and doubled carets reduced to one.
    std::wstring piece;
    int advance = 0;
    for (size_t i = begin; i < end;) {
        if (text[i] != L'^' || !colorCodes) {
            piece += text[i++];
            continue;
        }
        if (i + 1 < end && text[i + 1] == L'^') {
            piece += L'^';
            i += 2;
            continue;
        }
        // A code spans the caret, six characters and a closing caret; a
        // shorter tail ends the line there.
        if (end - i < 8)
            break;
        const int code = CodeColour(text, i + 1, oldColour);
        if (draw) {
            // The gathered text is drawn before the colour changes, as it belongs to the previous
            // code. The alpha is kept, so a code never alters transparency, and the last colour
            // set stays in the context after the return.
            DrawString(piece, x + advance, y);
            color = Color(uint32_t(code), color.alpha);
        }
        // Counted in the measuring pass too, so both passes arrive at the same width.
        advance += font->StringWidth(piece);
        piece.clear();
        i += 8;
    }
    if (draw)
        DrawString(piece, x + advance, y);
    return advance + font->StringWidth(piece);
}

int Graphics::DrawColoredString(const std::wstring& text, int x, int y, int oldColour) {
    if (!font)
        return 0;
    PrepareTarget();
    const bool savedCodes = colorCodes;
    // Codes are switched on for this one call whatever the context's setting, which is put back
    // afterwards.
    colorCodes = true;
    const int width = WriteString(text, x, y, -1, -1, true, 0, -1, oldColour);
    colorCodes = savedCodes;
    return width;
}

int Graphics::WriteWordWrapped(const std::wstring& text, int x, int y, int width, int lineSpacing, int justification,
                               bool draw) {
    KTextFace* face = TextFace();
    if (!face)
        return 0;
    PrepareTarget();
    // The spacing belongs to the face and would affect its later users, so it is saved here and
    // put back before returning. A spacing of -1 means the font's ascent.
    const float savedSpacing = face->getLineSpacing();
    face->setLineSpacing(float(lineSpacing == -1 ? font->GetAscent() : lineSpacing));
    const Color saved = BeginText(face);
    const int style = justification == 0 ? K_STYLE_CENTER : justification == 1 ? K_STYLE_RIGHT : K_STYLE_LEFT;

    const int height = face->getMultilineHeight(text.c_str(), x, x + width, y, style, 0, -1);
    if (draw) {
        const int X = x + int(transX), Y = y + int(transY);
        DrawTextCopies(face, [&](int dx, int dy) {
            face->drawMultiline(text.c_str(), X + dx, X + dx + width, Y + dy, style, 0, -1);
        });
    }
    color = saved;
    face->setLineSpacing(savedSpacing);
    // One ascent is added to the face's height, so the fitting and measuring methods below work
    // with that larger figure.
    return height + font->GetAscent();
}

int Graphics::WriteWordWrapped(const Rect& r, const std::wstring& text, int lineSpacing, int justification, bool draw) {
    if (!font || r.width == 0)
        return 0;
    PrepareTarget();
    std::wstring fitted = text;
    if (r.height > 0 && GetWordWrappedHeight(fitted, r, lineSpacing, justification) > r.height) {
        std::vector<std::wstring> words;
        SplitString(fitted, words);
        while (!words.empty() && GetWordWrappedHeight(fitted, r, lineSpacing, justification) > r.height) {
            // Removes the last word and one separator: "one two three" loses 6 of its 13
            // characters and leaves "one two". The minimum stops the erase at the start of the
            // text when a single word is left.
            fitted.erase(fitted.size() - std::min(fitted.size(), words.back().size() + 1));
            words.pop_back();
        }
    }
    return WriteWordWrapped(fitted, r.x, r.y, r.width, lineSpacing, justification, draw);
}

int Graphics::GetWordWrappedHeight(const std::wstring& text, int width, int lineSpacing, int justification) {
    if (!font)
        return 0;
    // The drawing routine does the measuring with drawing off, so measured and drawn heights
    // follow the same rules.
    return WriteWordWrapped(text, 0, 0, width, lineSpacing, justification, false);
}

int Graphics::GetWordWrappedHeight(const std::wstring& text, const Rect& r, int lineSpacing, int justification) {
    if (!font)
        return 0;
    return WriteWordWrapped(text, r.x, r.y, r.width, lineSpacing, justification, false);
}

} // namespace Quill
