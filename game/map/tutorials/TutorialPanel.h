#pragma once

#include "framework/graphics/Rect.h"

#include <string>
#include <vector>

namespace Quill {

class Graphics;
class QuillFont;
class QuillImage;
class TKeyframeAnimator;

// What a tutorial window holds: its text, and a row under it with an
// option (the skip box and its label) at the left and Ok at the right,
// either of which may be missing (a size of 0).
struct TutorialPanelContent {
    std::wstring text;
    QuillFont* font = nullptr;
    int maxTextWidth = 0;
    int optionWidth = 0, optionHeight = 0;
    int okWidth = 0, okHeight = 0;
};

// A tutorial window's panel as large as what it holds. Rectangles are
// relative to the panel's top-left corner.
struct TutorialPanelLayout {
    int width = 0, height = 0;
    std::vector<std::wstring> lines;
    int lineHeight = 0;
    Rect text;   // the lines, each centred across it
    Rect option; // empty without an option
    Rect ok;     // empty without Ok
};

// The text in lines of even length: the greedy wrap at the least width
// that keeps the line count of the wrap at maxWidth, so that no last line
// is left with a word or two under longer ones. A word wider than maxWidth
// stands alone on its line.
std::vector<std::wstring> WrapEvenly(const std::wstring& text, QuillFont& font, int maxWidth);
// The text in lines as long as the width allows, each filled before the
// next starts.
std::vector<std::wstring> WrapWords(const std::wstring& text, QuillFont& font, int width);

TutorialPanelLayout LayOutTutorialPanel(const TutorialPanelContent& content);

// Where a panel of the layout's size stands for a step whose window was
// laid out at `authored` (its place and full size): its arrow's base, given
// from the authored window's corner, keeps its spot when it lies on that
// window's edge, the panel meeting it at the same place along its own edge;
// otherwise the panel keeps the authored corner. Either way the base
// stays where it was on the screen.
Rect PlaceTutorialPanel(const Rect& authored, int arrowBaseX, int arrowBaseY, bool arrow, int width, int height);

// A panel picture drawn at any size: its corners as they are, its edges
// stretched along them and its middle both ways.
void DrawPanelPicture(Graphics* g, QuillImage* picture, const Rect& at);

// Where an animator draws a panel of that size: at its place, dropped by
// its offset, scaled about the panel's middle.
Rect AnimatedPanelRect(const TKeyframeAnimator& animator, int width, int height);

// The panel picture at the animator's place, fade and scale.
void DrawAnimatedPanel(Graphics* g, const TKeyframeAnimator& animator, QuillImage* picture, int width, int height);

} // namespace Quill
