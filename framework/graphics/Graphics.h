#pragma once

#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/Transform.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

class KBatch;
class KGraphic;
class KTextFace;
class KWindow;

namespace Quill {

// What a drawing context needs of the application: the logical screen size
// and the game window (null while there is none). The application registers
// itself with Graphics::SetHost; without a host the screen is 800 x 600 and
// there is no window.
class GraphicsHost {
public:
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual KWindow* GetWindow() = 0;

protected:
    ~GraphicsHost() = default;
};

// A corner of a textured triangle: destination pixels, texture position as
// a fraction of the image's size, and a packed 0xAARRGGBB colour.
struct TexturedVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t color = 0;
};

struct PolyPoint {
    int x = 0, y = 0;
};

// The framework's 2D drawing context. It is bound to a destination (the
// screen, or an image that is an engine render target), carries a current
// state with a stack of saved states, and turns every request into engine
// calls: primitives and images through the target's graphic, triangles
// through its own batch, text through the font's text face and transforms
// through the window's world matrix. Main thread only.
class Graphics : public GraphicsState {
public:
    // A context on the image, or on the screen when the image is null or has
    // no engine graphic.
    explicit Graphics(QuillImage* image = nullptr);
    // Takes the other's state but not its saved states, its batch or its
    // private empty image.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    virtual void PushState();
    virtual void PopState();
    virtual void SetFont(QuillFont* f) { font = f; }
    virtual QuillFont* GetFont() { return font; }
    virtual void SetColor(const Color& c) { color = c; }
    virtual Color& GetColor() { return color; }
    virtual void SetDrawMode(int mode) { drawMode = mode; }
    virtual int GetDrawMode() { return drawMode; }
    virtual void SetColorizeImages(bool on) { colorizeImages = on; }
    virtual bool GetColorizeImages() { return colorizeImages; }
    virtual void SetColorCodes(bool on) { colorCodes = on; }
    virtual bool GetColorCodes() { return colorCodes; }
    virtual void SetSmoothing(bool on) { smoothing = on; }
    virtual bool GetSmoothing() { return smoothing; }
    virtual void SetTransform(QuillEngineTransform& transform);
    virtual void ClearTransforms();
    virtual void PushTransform(QuillEngineTransform& transform);
    virtual void PopTransform();
    virtual void Translate(int x, int y);
    virtual void Translate(float x, float y);
    virtual void EmptyHook() {}
    virtual void ClearClipRect();
    virtual void SetClipRect(const Rect& r);
    virtual void SetClipRect(int x, int y, int width, int height);
    virtual void ClipRect(const Rect& r);
    virtual void ClipRect(int x, int y, int width, int height);
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawRect(const Rect& r);
    virtual void DrawRect(int x, int y, int width, int height);
    virtual void FillRect(const Rect& r);
    virtual void FillRect(int x, int y, int width, int height);
    virtual void ClearRect(const Rect& r);
    virtual void ClearRect(int x, int y, int width, int height);
    virtual void PolyFill(const PolyPoint* points, int count);
    virtual void DrawString(const std::wstring& text, int x, int y);
    virtual int DrawColoredString(const std::wstring& text, int x, int y, int oldColour = -1);
    virtual void DrawStringClipped(const std::wstring& text, int x, int y);
    // Writes one line in which, with colour codes on, "^RRGGBB^" changes the
    // context colour, "^oldclr^" restores oldColour (-1: the colour at the
    // call) and "^^" is a caret. Justification -1 left, 0 centred in width,
    // 1 right-aligned. Returns the width written.
    virtual int WriteString(const std::wstring& text, int x, int y, int width = -1, int justification = -1,
                            bool draw = true, int offset = 0, int length = -1, int oldColour = -1);
    // Returns the height of the text wrapped to the width.
    virtual int WriteWordWrapped(const std::wstring& text, int x, int y, int width, int lineSpacing = -1,
                                 int justification = -1, bool draw = true);
    // Within the rectangle; words are dropped from the end while the text is
    // taller than a rectangle of positive height.
    virtual int WriteWordWrapped(const Rect& r, const std::wstring& text, int lineSpacing = -1, int justification = -1,
                                 bool draw = true);
    virtual int GetWordWrappedHeight(const std::wstring& text, int width, int lineSpacing = -1, int justification = -1);
    virtual int GetWordWrappedHeight(const std::wstring& text, const Rect& r, int lineSpacing = -1,
                                     int justification = -1);

    // Image drawing (GraphicsImage.cpp). Images are drawn whole wherever
    // they land: the clip rectangle does not apply to them.
    virtual void DrawImage(QuillImage* image, int x, int y, int width, int height);
    virtual void DrawImage(QuillImage* image, const Rect& dest, const Rect& src);
    virtual void DrawImage(QuillImage* image, int x, int y, const Rect& src);
    virtual void DrawImage(QuillImage* image, int x, int y);
    virtual void DrawImageScaled(QuillImage* image, const Rect& dest, const Rect& src);
    virtual void DrawImageF(QuillImage* image, float x, float y, const Rect& src);
    virtual void DrawImageF(QuillImage* image, float x, float y);
    virtual void DrawImageBox(const Rect& src, const Rect& dest, QuillImage* image);
    virtual void DrawImageBox(const Rect& dest, QuillImage* image);
    // A panel picture at any size: the source's corners (corner pixels
    // square) drawn as they are, its edges stretched along them and its
    // middle both ways.
    void DrawImagePanel(const Rect& src, const Rect& dest, QuillImage* image, int corner);
    virtual void DrawImageCel(QuillImage* image, int x, int y, int cel);
    virtual void DrawImageCel(QuillImage* image, const Rect& dest, int column, int row);
    virtual void DrawImageCel(QuillImage* image, int x, int y, int column, int row);
    virtual void DrawImageAnim(QuillImage* image, int x, int y, int time);
    virtual void DrawImageMirror(QuillImage* image, const Rect& dest, const Rect& src, bool mirror);
    virtual void DrawImageMirror(QuillImage* image, int x, int y, const Rect& src, bool mirror);
    virtual void DrawImageMirror(QuillImage* image, int x, int y, bool mirror);
    virtual void DrawImageRotated(QuillImage* image, int x, int y, float degrees, int centreX, int centreY,
                                  const Rect* src = nullptr);
    virtual void DrawImageRotated(QuillImage* image, int x, int y, float degrees, const Rect* src = nullptr);
    virtual void DrawImageRotatedF(QuillImage* image, float x, float y, float degrees, float centreX, float centreY,
                                   const Rect* src = nullptr);
    virtual void DrawImageRotatedF(QuillImage* image, float x, float y, float degrees, const Rect* src = nullptr);
    virtual void DrawImageTransform(QuillImage* image, Transform& transform, const Rect& src, float x, float y);
    virtual void DrawImageTransform(QuillImage* image, Transform& transform, float x, float y);
    virtual void DrawTriangleTex(QuillImage* image, const TexturedVertex& v1, const TexturedVertex& v2,
                                 const TexturedVertex& v3);
    // triangles holds count x 3 vertices.
    virtual void DrawTrianglesTex(QuillImage* image, const TexturedVertex* triangles, int count);
    virtual void DrawImageMatrix(QuillImage* image, const Matrix3& matrix, const Rect& src, const Rect& dest, float x,
                                 float y);
    virtual void DrawImageMatrix(QuillImage* image, const Matrix3& matrix, const Rect& src, float x, float y);
    virtual void DrawImageMatrix(QuillImage* image, const Matrix3& matrix, float x, float y);

    // Binds the destination as the engine's render target (or the screen)
    // and the transform in force as the window's world matrix.
    virtual void PrepareTarget();

    // Sends drawing back to the screen; the application calls it before it
    // presents a frame.
    static void EndRenderTarget();
    static QuillImage* GetCurrentRenderTarget() { return s_currentRenderTarget; }

    void SetSpareFlag(bool flag) { spareFlag = flag; }

    static void SetHost(GraphicsHost* host);
    static GraphicsHost* GetHost();
    // The batch every new context makes; the engine's factory by default.
    using BatchFactory = KBatch* (*)();
    static void SetBatchFactory(BatchFactory factory);

    // Room of each context's batch.
    static constexpr int kBatchVertices = 500;
    // Spans one PolyFill records at most; later ones are dropped.
    static constexpr int kMaxPolySpans = 8192;

protected:
    std::list<GraphicsState> stateStack;
    KBatch* batch = nullptr; // owned
    bool ownsTargetImage = false;
    bool spareFlag = false;

private:
    struct PolySpan {
        int x, y, length;
    };

    void MakeBatch();
    // Width and height of the whole destination.
    Rect DestinationRect();
    // Clips the line (destination pixels) against clipRect and draws it in
    // the current colour.
    void DrawClippedLine(float x1, float y1, float x2, float y2);
    // The target's graphic when a primitive may draw at all.
    KGraphic* PrimitiveGraphic();

    // Text helpers (GraphicsText.cpp).
    // The font's face, or null when there is no font or it has no face.
    KTextFace* TextFace();
    // Gives the face the text colour (the font's colour with the context's
    // alpha) and the blend of the draw mode; returns the context colour to
    // restore afterwards. The context colour holds the text colour meanwhile.
    Color BeginText(KTextFace* face);
    // Draws the shadow, bold and plain copies by calling draw with each
    // copy's offset from the text's position; the shadow is drawn in black.
    void DrawTextCopies(KTextFace* face, const std::function<void(int, int)>& draw);

    // Image helpers (GraphicsImage.cpp).
    void ApplyImageState(QuillImage* image, KGraphic* graphic);
    // The nine parts of a box picture whose corners are a x b pixels.
    void DrawImageBox(const Rect& src, const Rect& dest, QuillImage* image, float a, float b);
    static Rect WholeImage(QuillImage* image);

    std::vector<PolySpan> polySpans; // PolyFill scratch, meaningless between calls

    static QuillImage* s_currentRenderTarget;
};

// Restores a context's state when it goes out of scope: draw code makes one
// right after PushState so an exception passing through still pops.
class GraphicsStateGuard {
public:
    explicit GraphicsStateGuard(Graphics& g) : m_graphics(g) {}
    ~GraphicsStateGuard() { m_graphics.PopState(); }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

private:
    Graphics& m_graphics;
};

// Engine colour channels: each clamped to 0..255 and divided by 255, since
// callers compute alphas beyond both ends.
void ToEngineColour(const Color& c, float out[4]);

} // namespace Quill
