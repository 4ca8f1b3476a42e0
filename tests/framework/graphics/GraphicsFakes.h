/*
 * Lets drawing tests compare output as plain strings. FakeFont gives the drawing code its own
 * FakeFace, which answers measuring calls by fixed arithmetic and appends selected draw and state
 * calls to a log in the order they arrive. While a FakeBatches object lives, Graphics obtains its
 * batches from it, and a test reaches the newest through last. The graphic from fakeImage and the
 * batch from last are not deleted here, so those pointers are good only while their holders keep
 * them.
 */
#pragma once

// Recording stand-ins for the drawing-context tests: a text face that logs
// what it is asked to draw, a font over it with fixed metrics, and images
// drawn through recording graphics.

#include "engine/text/KTextFace.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "support/FakeGraphic.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace graphicsfakes {

// Text arrives untyped and is read as wide characters up to the terminating zero, so it must not
// be null. Each character is cut to one char, which means only plain ASCII shows up unchanged in
// the log.
inline std::string narrow(const void* text) {
    std::string out;
    for (const wchar_t* p = static_cast<const wchar_t*>(text); *p; ++p)
        out += char(*p);
    return out;
}

// Values are printed with %g, so expected strings carry no trailing zeros: 3 and 4.5 after the
// name "text a" give "text a 3 4.5". Beyond six significant digits the value is rounded.
inline std::string line(const std::string& name, std::initializer_list<double> values) {
    std::string out = name;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, " %g", v);
        out += buf;
    }
    return out;
}

// Every glyph is 10 pixels wide and lines are 20 pixels high; a wrapped text
// takes as many lines as its width needs.
class FakeFace : public KTextFace {
public:
    std::vector<std::string> calls;
    float lineSpacing = 3;

    static int linesFor(const void* text, int x1, int x2) {
        // Room is at least 1, so an empty or reversed span cannot cause a division by zero.
        const int width = int(narrow(text).size()) * 10, room = std::max(x2 - x1, 1);
        // This divides rounding up: 12 characters are 120 wide, and in a room of 50 that is (120 +
        // 49) / 50 = 3 lines. Empty text still counts as one line. Word breaks play no part.
        return std::max(1, (width + room - 1) / room);
    }

    // This must stay the wide encoding, because narrow reads all text as wchar_t.
    int getDefaultEncoding() override { return K_ENC_WIDE; }
    int getHeightPix() override { return 20; }
    float getStringWidth(const void* t, float, float, int) override { return float(narrow(t).size()) * 10; }
    float getNCharWidth(const void*, int n, float, float) override { return float(n) * 10; }
    float getCharWidth(uint32_t, float) override { return 10; }
    float getCharKerning(uint32_t) override { return 0; }
    void setColor(float, float, float, float) override {}
    // Of the two colour setters only this one is logged, so a test sees blit colours but no
    // setColor calls.
    void setBlitColor(float r, float g, float b, float a) override { calls.push_back(line("colour", {r, g, b, a})); }
    void setBlend(float) override {}
    void setAlphaMode(int mode) override { calls.push_back(line("alphaMode", {double(mode)})); }
    void drawNumericFromLeft(long, int, int, float) override {}
    void drawStringFromLeft(const void*, int, int, float, int) override {}
    void drawNumericFromRight(long, int, int, float) override {}
    void drawStringFromRight(const void*, int, int, float) override {}
    void drawNumericCentered(long, int, int, int, float) override {}
    void drawStringCentered(const void*, int, int, int, float) override {}
    void drawStringClipped(const void*, int, int, int, int, int, int, float, int, KTextCursorCallback, void*,
                           int) override {}
    // False tells the caller that no position was found; the output arguments are left untouched.
    bool getCharPosition(const void*, int, int, int, float, int, int&, int&, int) override { return false; }
    int getCharIndexAt(const void*, int, int, int, float, int, bool, int) override { return -1; }
    void drawNumericFromLeftF(long, float, float, float, float) override {}
    void drawStringFromLeftF(const void* t, float x, float y, float, float, int encoding) override {
        // Only position and encoding are logged; the two unnamed floats are dropped, so a test
        // cannot see them change.
        calls.push_back(line("text " + narrow(t), {x, y, double(encoding)}));
    }
    void drawNumericFromRightF(long, float, float, float) override {}
    void drawStringFromRightF(const void*, float, float, float) override {}
    void drawNumericCenteredF(long, float, float, float, float) override {}
    void drawStringCenteredF(const void*, float, float, float, float) override {}
    void drawStringClippedF(const void* t, float x1, float y1, float x2, float y2, float, float, float, int cursor,
                            KTextCursorCallback, void*, int) override {
        calls.push_back(line("clipped " + narrow(t), {x1, y1, x2, y2, double(cursor)}));
    }
    bool getCharPositionF(const void*, float, float, float, float, int, float&, float&, int) override { return false; }
    int getCharIndexAtF(const void*, float, float, float, float, float, bool, int) override { return -1; }
    bool hasChar(uint32_t) override { return true; }
    float getLineSpacing() override { return lineSpacing; }
    void setLineSpacing(float s) override {
        // The new value is kept as well as logged, since getMultilineHeight uses it for later
        // measurements.
        lineSpacing = s;
        calls.push_back(line("lineSpacing", {s}));
    }
    void setSpaceExtraWidth(float) override {}
    void drawMultiline(const void* t, int x1, int x2, int y, int style, float, float) override {
        calls.push_back(line("multiline " + narrow(t), {double(x1), double(x2), double(y), double(style)}));
    }
    int getMultilineWidth(const void*, int, int, int, int, float, float) override { return 0; }
    int getMultilineHeight(const void* t, int x1, int x2, int, int, float, float) override {
        const int lines = linesFor(t, x1, x2);
        // Spacing goes between lines only, with its fraction dropped: 3 lines at the default
        // spacing of 3 are 60 + 6 = 66 high.
        return lines * 20 + (lines - 1) * int(lineSpacing);
    }
    void drawMultilineClipped(const void*, int, int, int, int, int, int, int, float, int, KTextCursorCallback, void*,
                              float) override {}
    bool getMultilineCharPosition(const void*, int, int, int, int, int, int, int, float, int, int&, int&, int&, int&,
                                  float) override {
        return false;
    }
    int getMultilineCharIndexAt(const void*, int, int, int, int, int, int, int, float, int, int, float) override {
        return -1;
    }
};

// Height 20, ascent 15, 10 pixels a character.
class FakeFont : public Quill::QuillFont {
public:
    FakeFace face;
    // Clearing this makes PrepareText return null, which lets a test follow the path of a font
    // without a text face.
    bool hasFace = true;

    FakeFont() : QuillFont(L"") {}
    KTextFace* PrepareText() override { return hasFace ? &face : nullptr; }
    // This uses the same 10 pixels a character as FakeFace, so the font and its face agree on
    // widths.
    int StringWidth(const std::wstring& text) override { return int(text.size()) * 10; }
    int GetHeight() const override { return 20; }
    int GetAscent() const override { return 15; }
};

// An image of the size drawn through a recording graphic that is handed out.
inline std::unique_ptr<Quill::QuillImage> fakeImage(int width, int height, testsupport::FakeGraphic** graphic) {
    auto* fake = new testsupport::FakeGraphic;
    fake->width = width;
    fake->height = height;
    *graphic = fake;
    auto image = std::make_unique<Quill::QuillImage>(fake);
    image->SetSize(width, height);
    return image;
}

// Contexts made while it lives get recording batches; the last one made is
// at hand.
class FakeBatches {
public:
    // The factory is a single setting on Graphics, so only one of these objects should live at a
    // time: the first to be destroyed removes the factory for both.
    FakeBatches() { Quill::Graphics::SetBatchFactory(&make); }
    ~FakeBatches() {
        Quill::Graphics::SetBatchFactory(nullptr);
        // Clearing the pointer keeps the next test from reaching a batch that belonged to this
        // one.
        last() = nullptr;
    }
    static testsupport::FakeBatch*& last() {
        // The static inside an inline function gives all source files that include the header one
        // shared pointer. It is returned by reference so that make and the destructor can assign
        // to it.
        static testsupport::FakeBatch* batch = nullptr;
        return batch;
    }

private:
    static KBatch* make() { return last() = new testsupport::FakeBatch; }
};

// Only the calls whose names start with one of the prefixes.
inline std::vector<std::string> only(const std::vector<std::string>& calls, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        for (const char* n : names)
            if (c.rfind(n, 0) == 0) {
                out.push_back(c);
                // Stopping at the first match keeps a call that fits two prefixes from being
                // listed twice.
                break;
            }
    return out;
}

} // namespace graphicsfakes
