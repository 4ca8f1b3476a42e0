#include "engine/text/KTextFace.h"

#include <cmath>

// The multiline layout: a text is split into paragraphs at line feeds, each
// paragraph wrapped into lines that fit the box, and each line aligned and
// then measured, drawn or searched by mode. The font is called back with
// the line as code points (encoding 5).

namespace {

constexpr int kLineCapacity = 4096;
constexpr int kParagraphMax = 4094;

// One paragraph at a time; the layout is main-thread only.
uint32_t g_line[kLineCapacity];

bool isWideScript(uint32_t c) { return c >= 0x1000 && c <= 0xFFFF && c != 0xFEFF; }

// Truncation, plus one when the remainder is at least a half.
int roundHalfUp(float v) {
    const int t = static_cast<int>(v);
    return (v - float(t) >= 0.5f) ? t + 1 : t;
}

struct Paragraph {
    int length = 0;       // characters kept in g_line
    int decoded = 0;      // characters read, line feed and dropped ones included
    bool endedWithLineFeed = false;
};

Paragraph readParagraph(int encoding, const void* text, int& pos) {
    Paragraph p;
    for (;;) {
        const uint32_t c = KTextFace::decodeChar(encoding, text, pos, true);
        if (c == 0)
            break;
        ++p.decoded;
        if (c == 10) {
            p.endedWithLineFeed = true;
            break;
        }
        // Tabs, carriage returns and other controls are dropped.
        if (c >= 32 && c != 0xFEFF && p.length < kParagraphMax)
            g_line[p.length++] = c;
    }
    g_line[p.length] = 0;
    return p;
}


// Finds where the line starting at s ends. Words are never split: a word
// wider than the box stays whole on its own line and overflows.
int fitLine(KTextFace* font, int s, int n, float width, float spacing, bool& anywhere) {
    if (s >= n)
        return n;
    float sum = -font->getCharKerning(g_line[s]);
    int lastBreak = -1;
    int j = s;
    while (j < n && sum <= width) {
        const uint32_t c = g_line[j];
        if (c == ' ' || anywhere)
            lastBreak = j;
        if (isWideScript(c))
            anywhere = true;
        sum += font->getCharWidth(c, spacing);
        ++j;
    }
    if (sum <= width)
        return n; // the rest of the paragraph fits
    if (lastBreak < 0) {
        // The first word alone overflows: end the line after that word
        // rather than letting the rest of the paragraph run on with it.
        while (j < n && g_line[j] != ' ')
            ++j;
        return j;
    }
    // A first character wider than the box still goes on the line, so the
    // layout always moves on.
    return lastBreak == s && anywhere ? s + 1 : lastBreak;
}

int countSpaces(int s, int e) {
    int k = 0;
    for (int i = s; i < e; ++i)
        if (g_line[i] == ' ')
            ++k;
    return k;
}

} // namespace

float KTextFace::layoutText(KTextFace* font, int encoding, const void* text, float x1, float y1, float x2, float y2,
                            int style, int xOffset, int yOffset, float spacing, float lineHeight, float lineSpacing,
                            int mode, KTextLayoutQuery* query) {
    const float width = x2 - x1;
    float y = y1;
    float widest = 0;
    int pos = 0;
    int indexBase = 0;
    const int ix1 = static_cast<int>(x1);
    const int iy1 = static_cast<int>(y1);

    for (;;) {
        const Paragraph para = readParagraph(encoding, text, pos);
        const int n = para.length;
        bool anywhere = style == K_STYLE_JUSTIFIED_ANYWHERE || style == K_STYLE_JUSTIFIED_ANYWHERE_KEEPSPACES;
        int s = 0;
        do {
            const int e = fitLine(font, s, n, width, spacing, anywhere);
            int lineEnd = e;
            int next = e;
            if (style != K_STYLE_JUSTIFIED_ANYWHERE_KEEPSPACES) {
                while (lineEnd > s && g_line[lineEnd - 1] == ' ')
                    --lineEnd;
                while (next < n && g_line[next] == ' ')
                    ++next;
            }
            const bool lastLine = next >= n;
            const uint32_t saved = g_line[lineEnd];
            g_line[lineEnd] = 0;
            const uint32_t* line = g_line + s;

            float extraPerChar = 0, extraPerSpace = 0;
            if (style >= K_STYLE_JUSTIFIED && e + 1 < n) {
                const float slack = width - font->getStringWidth(line, spacing, 1, K_ENC_UTF32);
                const int chars = lineEnd - s;
                const int spaces = countSpaces(s, lineEnd);
                if (anywhere) {
                    if (chars >= 2)
                        extraPerChar = slack / float(chars - 1);
                } else if (spaces >= 1) {
                    extraPerSpace = slack / float(spaces);
                }
            }

            if (mode != K_LAYOUT_MEASURE_HEIGHT) {
                font->setSpaceExtraWidth(extraPerSpace);
                const float lineSpacingX = spacing + extraPerChar;
                const float w = font->getStringWidth(line, lineSpacingX, 1, K_ENC_UTF32);
                float left = x1;
                if (style == K_STYLE_RIGHT)
                    left = x2 - w;
                else if (style == K_STYLE_CENTER)
                    left = x1 + (width - w) * 0.5f;
                const int L = roundHalfUp(left);
                if (style == K_STYLE_RIGHT || style == K_STYLE_CENTER || mode == K_LAYOUT_MEASURE_WIDTH)
                    widest = std::fmax(widest, w);

                // The requested index belongs to this line when it lies from
                // its start to the next line's start, or to the paragraph's
                // end inclusive on its last line.
                const int lineStartIndex = indexBase + s;
                const int lineLimit = indexBase + (lastLine ? n + 1 : next);
                const bool holdsIndex =
                    query && query->charIndex >= lineStartIndex && query->charIndex < lineLimit;
                const int indexInLine = holdsIndex ? query->charIndex - lineStartIndex : -1;
                const int iy = static_cast<int>(y);

                switch (mode) {
                case K_LAYOUT_DRAW: font->drawStringFromLeft(line, L, iy, lineSpacingX, K_ENC_UTF32); break;
                case K_LAYOUT_DRAW_CLIPPED: {
                    const int top = iy + yOffset;
                    if (y1 <= float(top + static_cast<int>(lineHeight)) && float(top) < y2)
                        font->drawStringClipped(line, ix1, iy1, static_cast<int>(x2), static_cast<int>(y2),
                                                L + xOffset - ix1, top - iy1, lineSpacingX, indexInLine,
                                                query ? query->callback : nullptr, query ? query->user : nullptr,
                                                K_ENC_UTF32);
                    break;
                }
                case K_LAYOUT_CHAR_POSITION:
                    if (holdsIndex) {
                        float l = 0, r = 0;
                        if (font->getCharPositionF(line, std::floor(x1), std::floor(x2), float(L + xOffset - ix1),
                                                   lineSpacingX, indexInLine, l, r, K_ENC_UTF32)) {
                            query->found = true;
                            query->left = l;
                            query->right = r;
                            query->top = float(iy + yOffset - iy1);
                            query->bottom = query->top + lineHeight;
                        }
                    }
                    break;
                case K_LAYOUT_CHAR_AT:
                    if (query) {
                        const float top = float(iy + yOffset - iy1);
                        if (top <= query->askedY && query->askedY < top + lineSpacing + lineHeight) {
                            const int r = font->getCharIndexAtF(line, std::floor(x1), std::floor(x2),
                                                                float(L + xOffset - ix1), lineSpacingX,
                                                                query->askedX, true, K_ENC_UTF32);
                            if (r != -1) {
                                g_line[lineEnd] = saved;
                                query->charIndex = lineStartIndex + r;
                                query->found = true;
                                font->setSpaceExtraWidth(0);
                                return 0;
                            }
                        }
                    }
                    break;
                default: break;
                }
            }
            g_line[lineEnd] = saved;
            y += lineHeight + lineSpacing;
            s = next;
        } while (s < n);

        indexBase += para.decoded;
        if (!para.endedWithLineFeed)
            break;
    }
    font->setSpaceExtraWidth(0);
    if (mode == K_LAYOUT_MEASURE_WIDTH)
        return widest;
    return y - lineSpacing;
}
