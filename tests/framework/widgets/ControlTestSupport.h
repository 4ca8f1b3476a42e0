#pragma once

// Stand-ins for the control tests: a font of fixed metrics with no face
// behind it, and a recording context that also logs the text, outline,
// line and fractional image calls the controls make.

#include "framework/graphics/QuillFont.h"
#include "framework/widgets/WidgetTestSupport.h"

#include <string>

namespace controltest {

using widgettest::fmt;

inline std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Every glyph 10 pixels wide except the characters from U+2000 on, which
// have no width; height 20, ascent 10, line spacing 24.
class FixedFont : public Quill::QuillFont {
public:
    FixedFont() : QuillFont(L"") {}
    int CharWidth(wchar_t c) override { return c >= 0x2000 ? 0 : 10; }
    int StringWidth(const std::wstring& text) override {
        int w = 0;
        for (wchar_t c : text)
            w += CharWidth(c);
        return w;
    }
    int GetAscent() const override { return 10; }
    int GetHeight() const override { return 20; }
    int GetLineSpacing() const override { return 24; }
};

class Recorder : public widgettest::RecordingGraphics {
public:
    void DrawStringClipped(const std::wstring& text, int px, int py) override {
        calls.push_back("clipped " + Narrow(text) + " " + where(px, py) + " " + colour() +
                        fmt(" in %d,%d %dx%d", clipRect.x, clipRect.y, clipRect.width, clipRect.height));
    }
    void DrawRect(int px, int py, int w, int h) override {
        calls.push_back("rect " + where(px, py) + fmt(" %dx%d ", w, h) + colour());
    }
    void DrawLine(int x1, int y1, int x2, int y2) override {
        calls.push_back("line " + where(x1, y1) + " " + where(x2, y2) + " " + colour());
    }
    int WriteString(const std::wstring& text, int px, int py, int w, int justification, bool, int, int, int) override {
        calls.push_back("write " + Narrow(text) + " " + where(px, py) + fmt(" w%d j%d ", w, justification) + colour());
        return 0;
    }
    int WriteWordWrapped(const Quill::Rect& r, const std::wstring& text, int lineSpacing, int justification,
                         bool) override {
        calls.push_back("wrap " + Narrow(text) + " " + where(r.x, r.y) +
                        fmt(" w%d s%d j%d ", r.width, lineSpacing, justification) + colour());
        return 30;
    }
    void DrawImage(Quill::QuillImage* image, int px, int py, int w, int h) override {
        calls.push_back("image " + imageName(image) + " " + where(px, py) + fmt(" %dx%d", w, h));
    }
    using widgettest::RecordingGraphics::DrawImage;
    void DrawImageF(Quill::QuillImage* image, float px, float py) override {
        calls.push_back("imagef " + imageName(image) + fmt(" %g,%g", transX + px, transY + py));
    }
    using widgettest::RecordingGraphics::DrawImageF;
    void SetColorizeImages(bool on) override {
        Quill::Graphics::SetColorizeImages(on);
        calls.push_back(on ? "colorize on" : "colorize off");
    }

    // The calls so far, emptied.
    widgettest::Log Take() {
        widgettest::Log out;
        out.swap(calls);
        return out;
    }
};

} // namespace controltest
