#pragma once

#include "engine/system/KObjectBase.h"

#include <cstdint>

class KTextFace;

// Called around the glyph at the cursor index of a clipped draw: phase 0
// just before it, 1 just after it, 2 after the whole text when the cursor
// was met. The glyph batch is closed around each call.
using KTextCursorCallback = void (*)(KTextFace* font, void* user, int phase, float left, float top, float right,
                                     float bottom);

// Text encodings: 0 8-bit, 1 UTF-8, 2 native wide text (wchar_t units
// holding code points), 3 UTF-16LE, 4 UTF-16BE, 5 UTF-32 in machine order.
// -1 in a text call means the face's default encoding.
enum KTextEncoding : int {
    K_ENC_8BIT = 0,
    K_ENC_UTF8 = 1,
    K_ENC_WIDE = 2,
    K_ENC_UTF16LE = 3,
    K_ENC_UTF16BE = 4,
    K_ENC_UTF32 = 5,
};

// Layout styles and modes of layoutText.
enum KTextStyle : int {
    K_STYLE_LEFT = 0,
    K_STYLE_RIGHT = 1,
    K_STYLE_CENTER = 2,
    K_STYLE_JUSTIFIED = 3,
    K_STYLE_JUSTIFIED_ANYWHERE = 4,
    K_STYLE_JUSTIFIED_ANYWHERE_KEEPSPACES = 5,
};
enum KTextLayoutMode : int {
    K_LAYOUT_MEASURE_HEIGHT = 0,
    K_LAYOUT_DRAW = 1,
    K_LAYOUT_DRAW_CLIPPED = 2,
    K_LAYOUT_CHAR_POSITION = 3,
    K_LAYOUT_CHAR_AT = 4,
    K_LAYOUT_MEASURE_WIDTH = 5,
};

// In and out values of the layout modes 2 to 4.
struct KTextLayoutQuery {
    int charIndex = -1;                      // in: cursor or requested index; out (mode 4): found index
    KTextCursorCallback callback = nullptr;  // mode 2
    void* user = nullptr;                    // mode 2
    float askedX = 0, askedY = 0;            // mode 4
    float left = 0, right = 0;               // out (mode 3)
    float top = 0, bottom = 0;               // out (mode 3)
    bool found = false;                      // out (modes 3 and 4)
};

// The engine's font interface: bitmap fonts and TrueType fonts draw through
// it. Text is a pointer to zero-terminated text in the given encoding.
class KTextFace : public KObjectBase {
public:
    virtual int getDefaultEncoding() = 0;
    virtual int getHeightPix() = 0;
    virtual float getStringWidth(const void* text, float spacing, float scale, int encoding) = 0;
    virtual float getNCharWidth(const void* text, int count, float spacing, float scale) = 0;
    virtual float getCharWidth(uint32_t c, float spacing) = 0;
    virtual float getCharKerning(uint32_t c) = 0;
    virtual void setColor(float r, float g, float b, float a) = 0;
    virtual void setBlitColor(float r, float g, float b, float a) = 0;
    virtual void setBlend(float alpha) = 0;
    virtual void setAlphaMode(int mode) = 0;
    virtual void drawNumericFromLeft(long value, int x, int y, float spacing) = 0;
    virtual void drawStringFromLeft(const void* text, int x, int y, float spacing, int encoding) = 0;
    virtual void drawNumericFromRight(long value, int x, int y, float spacing) = 0;
    virtual void drawStringFromRight(const void* text, int x, int y, float spacing) = 0;
    virtual void drawNumericCentered(long value, int x1, int x2, int y, float spacing) = 0;
    virtual void drawStringCentered(const void* text, int x1, int x2, int y, float spacing) = 0;
    virtual void drawStringClipped(const void* text, int x1, int y1, int x2, int y2, int xOffset, int yOffset,
                                   float spacing, int cursorIndex, KTextCursorCallback callback, void* user,
                                   int encoding) = 0;
    virtual bool getCharPosition(const void* text, int x, int x2, int xOffset, float spacing, int index, int& left,
                                 int& right, int encoding) = 0;
    virtual int getCharIndexAt(const void* text, int x, int x2, int xOffset, float spacing, int askedX,
                               bool clampToEnds, int encoding) = 0;
    virtual void drawNumericFromLeftF(long value, float x, float y, float spacing, float scale) = 0;
    virtual void drawStringFromLeftF(const void* text, float x, float y, float spacing, float scale,
                                     int encoding) = 0;
    virtual void drawNumericFromRightF(long value, float x, float y, float spacing) = 0;
    virtual void drawStringFromRightF(const void* text, float x, float y, float spacing) = 0;
    virtual void drawNumericCenteredF(long value, float x1, float x2, float y, float spacing) = 0;
    virtual void drawStringCenteredF(const void* text, float x1, float x2, float y, float spacing) = 0;
    virtual void drawStringClippedF(const void* text, float x1, float y1, float x2, float y2, float xOffset,
                                    float yOffset, float spacing, int cursorIndex, KTextCursorCallback callback,
                                    void* user, int encoding) = 0;
    virtual bool getCharPositionF(const void* text, float x, float x2, float xOffset, float spacing, int index,
                                  float& left, float& right, int encoding) = 0;
    virtual int getCharIndexAtF(const void* text, float x, float x2, float xOffset, float spacing, float askedX,
                                bool clampToEnds, int encoding) = 0;
    virtual bool hasChar(uint32_t c) = 0;
    virtual float getLineSpacing() = 0;
    virtual void setLineSpacing(float spacing) = 0;
    virtual void setSpaceExtraWidth(float width) = 0;
    virtual void drawMultiline(const void* text, int x1, int x2, int y, int style, float spacing,
                               float lineHeight) = 0;
    virtual int getMultilineWidth(const void* text, int x1, int x2, int y, int style, float spacing,
                                  float lineHeight) = 0;
    virtual int getMultilineHeight(const void* text, int x1, int x2, int y, int style, float spacing,
                                   float lineHeight) = 0;
    virtual void drawMultilineClipped(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset,
                                      int yOffset, float spacing, int cursorIndex, KTextCursorCallback callback,
                                      void* user, float lineHeight) = 0;
    virtual bool getMultilineCharPosition(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset,
                                          int yOffset, float spacing, int index, int& left, int& top, int& right,
                                          int& bottom, float lineHeight) = 0;
    virtual int getMultilineCharIndexAt(const void* text, int x1, int y1, int x2, int y2, int style, int xOffset,
                                        int yOffset, float spacing, int askedX, int askedY, float lineHeight) = 0;

    // Character routines shared by every text call.
    static bool detectEncoding(const void* bytes, long length, int& encoding);
    static uint32_t decodeChar(int encoding, const void* text, int& position, bool forward);
    static void encodeChar(int encoding, void* buffer, int& count, uint32_t codePoint);
    static int countChars(int encoding, const void* text);

    // The multiline layout shared by both fonts; see KTextLayout.cpp.
    static float layoutText(KTextFace* font, int encoding, const void* text, float x1, float y1, float x2, float y2,
                            int style, int xOffset, int yOffset, float spacing, float lineHeight, float lineSpacing,
                            int mode, KTextLayoutQuery* query);
};
