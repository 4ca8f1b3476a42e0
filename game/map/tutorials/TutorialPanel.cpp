/*
 * Computes the size, inner layout and screen place of a tutorial panel and draws its picture. Text
 * is wrapped first, because the widest line and the line count decide the panel's size, and the
 * option and Ok are then set in a row below. PlaceTutorialPanel fits the resulting size to the
 * authored window, and AnimatedPanelRect applies the animator's offset and scale. These functions
 * keep no state: callers hold the layout and pass it back in when drawing.
 */
#include "game/map/tutorials/TutorialPanel.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

// From the panel's edge to what it holds: the wooden board and the inset's
// rim take the first dozen pixels.
constexpr int kPanelSide = 24, kPanelTop = 20, kPanelBottom = 18;
// Between the text and the row, and between the row's option and Ok.
constexpr int kPanelRowGap = 10, kPanelOptionGap = 24;
// A lower bound on the whole panel, sides included, so a very short text still gets a board of
// this width.
constexpr int kPanelMinWidth = 180;
// A panel picture's corners: its rounded board and inset lie within them.
constexpr int kPanelCorner = 24;

std::vector<std::wstring> PanelWords(const std::wstring& text) {
    std::vector<std::wstring> words;
    SplitString(text, words, L" \t\n");
    // Drops the empty pieces that neighbouring separators can leave; in the wrap they would add
    // stray spaces or blank lines.
    words.erase(std::remove(words.begin(), words.end(), std::wstring()), words.end());
    return words;
}

std::vector<std::wstring> PanelWrapGreedily(const std::vector<std::wstring>& words, QuillFont& font, int width) {
    std::vector<std::wstring> lines;
    for (const std::wstring& word : words) {
        // Measures the whole joined line, space included, rather than adding up word widths. The
        // first word of a line is taken without a test, so a too-wide word still gets placed and
        // the loop always moves on.
        if (!lines.empty() && font.StringWidth(lines.back() + L" " + word) <= width)
            lines.back() += L" " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

int PanelWidestLine(const std::vector<std::wstring>& lines, QuillFont& font) {
    int widest = 0;
    for (const std::wstring& line : lines)
        widest = std::max(widest, font.StringWidth(line));
    return widest;
}

} // namespace

std::vector<std::wstring> WrapEvenly(const std::wstring& text, QuillFont& font, int maxWidth) {
    const std::vector<std::wstring> words = PanelWords(text);
    const size_t count = PanelWrapGreedily(words, font, maxWidth).size();
    // The fewest lines the width allows stay; the least width that keeps
    // them evens the lines out.
    int low = 1, high = std::max(maxWidth, 1);
    // No width below the widest word is worth trying. The cap at high matters for a word wider
    // than maxWidth, which would otherwise push low past the limit and wrap the other lines too
    // wide.
    for (const std::wstring& word : words)
        low = std::max(low, std::min(font.StringWidth(word), high));
    // A binary search in which high always keeps the line count. Four words of 30 with spaces of 5
    // and a limit of 100 wrap as three and one; the search tries 65, which still gives two lines,
    // fails at each width below, and ends at 65 with two and two.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (PanelWrapGreedily(words, font, middle).size() <= count)
            high = middle;
        else
            low = middle + 1;
    }
    return PanelWrapGreedily(words, font, low);
}

std::vector<std::wstring> WrapWords(const std::wstring& text, QuillFont& font, int width) {
    return PanelWrapGreedily(PanelWords(text), font, width);
}

TutorialPanelLayout LayOutTutorialPanel(const TutorialPanelContent& content) {
    TutorialPanelLayout layout;
    int textWidth = 0, textHeight = 0;
    if (content.font) {
        layout.lines = WrapEvenly(content.text, *content.font, content.maxTextWidth);
        layout.lineHeight = content.font->GetAscent();
        textWidth = PanelWidestLine(layout.lines, *content.font);
        // Lines advance by the ascent, but the last needs the font's full height: three lines with
        // ascent 14 and height 18 take 46.
        if (!layout.lines.empty())
            textHeight = int(layout.lines.size() - 1) * layout.lineHeight + content.font->GetHeight();
    }
    const bool option = content.optionWidth > 0, ok = content.okWidth > 0;
    const int rowWidth = content.optionWidth + content.okWidth + (option && ok ? kPanelOptionGap : 0);
    const int rowHeight = std::max(option ? content.optionHeight : 0, ok ? content.okHeight : 0);
    // The wider of text and row decides: a text of 150 over an option of 120 and an Ok of 73 gives
    // a row of 217 and a panel of 265. The option then starts at 24 and Ok at 168, leaving the gap
    // of 24 between them.
    layout.width = std::max(std::max(textWidth, rowWidth) + 2 * kPanelSide, kPanelMinWidth);
    layout.text = Rect((layout.width - textWidth) / 2, kPanelTop, textWidth, textHeight);
    int bottom = kPanelTop + textHeight;
    // Without an option or Ok the gap above the row is left out too, so the bottom margin follows
    // the text directly.
    if (rowHeight > 0) {
        const int rowTop = bottom + kPanelRowGap;
        // Alone, either stands in the middle; together the option leads and
        // Ok closes the row at the right.
        const int rowLeft = (layout.width - rowWidth) / 2;
        if (option)
            layout.option = Rect(ok ? kPanelSide : rowLeft, rowTop + (rowHeight - content.optionHeight) / 2,
                                 content.optionWidth, content.optionHeight);
        if (ok)
            layout.ok = Rect(option ? layout.width - kPanelSide - content.okWidth : rowLeft,
                             rowTop + (rowHeight - content.okHeight) / 2, content.okWidth, content.okHeight);
        bottom = rowTop + rowHeight;
    }
    layout.height = bottom + kPanelBottom;
    return layout;
}

Rect PlaceTutorialPanel(const Rect& authored, int arrowBaseX, int arrowBaseY, bool arrow, int width, int height) {
    // Both tests are needed: a base with x 0 but a y far below the window passes the edge test
    // alone.
    const bool within =
        arrowBaseX >= 0 && arrowBaseX <= authored.width && arrowBaseY >= 0 && arrowBaseY <= authored.height;
    const bool onEdge =
        arrowBaseX == 0 || arrowBaseX == authored.width || arrowBaseY == 0 || arrowBaseY == authored.height;
    if (!arrow || !within || !onEdge || authored.width <= 0 || authored.height <= 0)
        return Rect(authored.x, authored.y, width, height);
    // Keeps the base at the same fraction of each side. For a window of 400 by 200 at (100, 100),
    // a base at (400, 100) and a panel of 240 by 120, the base falls at (240, 60) and the panel
    // goes to (260, 140).
    const int alongX = int(std::lround(double(arrowBaseX) * width / authored.width));
    const int alongY = int(std::lround(double(arrowBaseY) * height / authored.height));
    return Rect(authored.x + arrowBaseX - alongX, authored.y + arrowBaseY - alongY, width, height);
}

void DrawPanelPicture(Graphics* g, QuillImage* picture, const Rect& at) {
    if (picture && at.width > 0 && at.height > 0)
        g->DrawImagePanel(Rect(0, 0, picture->GetWidth(), picture->GetHeight()), at, picture, kPanelCorner);
}

Rect AnimatedPanelRect(const TKeyframeAnimator& animator, int width, int height) {
    using Animator = TKeyframeAnimator;
    float x = float(animator.baseX), y = float(animator.baseY) + float(int(animator.ValueOr(Animator::kOffsetY, 0)));
    // The polar shift is applied only when the running channels reach as far as the angle. The
    // angle is in radians, as std::cos and std::sin take it.
    if (animator.running.size() > Animator::kAngle) {
        x += animator.GetRadius() * std::cos(animator.GetAngle());
        y += animator.GetRadius() * std::sin(animator.GetAngle());
    }
    const float sx = animator.ValueOr(Animator::kScaleX, 1.0f), sy = animator.ValueOr(Animator::kScaleY, 1.0f);
    const float w = float(width) * sx, h = float(height) * sy;
    // Half of the lost size is added to the corner, which keeps the middle still: a width of 200
    // at scale 0.5 is drawn 100 wide and 50 further right.
    return Rect(int(x + (float(width) - w) / 2.0f), int(y + (float(height) - h) / 2.0f), int(w), int(h));
}

void DrawAnimatedPanel(Graphics* g, const TKeyframeAnimator& animator, QuillImage* picture, int width, int height) {
    g->PushState();
    GraphicsStateGuard restore(*g);
    g->SetColorizeImages(true);
    // Missing scale channels mean full size, but a missing alpha channel means 0, so such a panel
    // is not visible.
    g->SetColor(Color(255, 255, 255, std::clamp(int(animator.ValueOr(TKeyframeAnimator::kAlpha, 0.0f)), 0, 255)));
    DrawPanelPicture(g, picture, AnimatedPanelRect(animator, width, height));
}

} // namespace Quill
