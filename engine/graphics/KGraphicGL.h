#pragma once

#include "engine/graphics/KGraphicBase.h"
#include "engine/system/KObjectBase.h"
#include "platform/gl/Wgl.h"

#include <cstdint>

class KWindowGL;
class KGraphicGL;
class KBatchGL;

// The OpenGL state one window shares among all its pictures and batches, so
// that a texture is bound, a target enabled, the blend function set and the
// colour changed only when they differ from what was last sent.
struct KGLModuleState {
    KWindowGL* window = nullptr;
    // A vertex at y is sent at flipHeight - y: the game height on the
    // window, 0 while a render target is drawn into.
    float flipHeight = 0;
    GLint boundTexture = -1;
    GLint enabledTarget = -1;
    float scaleX = 1, scaleY = 1;
    GLint blendSource = -1, blendDest = -1;
    bool colourSet = false; // the current colour may differ from opaque white
    KBatchGL* ownerBatch = nullptr;
    KRenderTargetStack<KGraphicGL> targets;
    float quadPositions[8] = {};
    float quadTexCoords[8] = {};
    float quadTexCoords2[8] = {};
};

// The picture in an OpenGL texture, drawn with fixed-function OpenGL:
// client arrays of four vertices, blending, the matrix stack for rotation
// and zoom, the combiner of a second texture unit for masked blits, and
// pixel buffers for render targets. Each instance is chained in the class
// list, which the window walks before its context goes away.
class KGraphicGL : public KGraphicBase, public KObjectListable<KGraphicGL> {
public:
    static constexpr int kMaxTextures = 32;

    KGraphicGL();
    ~KGraphicGL() override;

    void setMipMapping(bool enabled) override;
    void setTextureQuality(bool linear) override;
    void setTextureWrap(int mode) override;

    void freePicture() override;
    bool makeRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth) override;
    void clearRenderTarget() override { m_clearPending = true; }
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override;
    bool grabBackBuffer(KGraphicGrabCallback callback, bool split = false,
                        const KGraphicPiece* pieces = nullptr) override;

    float getTextureWidth() override { return m_textureWidths[0]; }
    float getTextureHeight() override { return m_textureHeights[0]; }
    float getTextureScaleX() override;
    float getTextureScaleY() override;

    void plotPixel(float x, float y, float red, float green, float blue, float alpha) override;
    void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) override;
    void drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float red,
                  float green, float blue, float alpha) override;

    void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                           float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                           float dy4) override;
    void blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                                float blend, float angle, bool flipX = false, bool flipY = false, float centreX = 0,
                                float centreY = 0) override;
    void blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX = false,
                   bool flipY = false) override;
    void blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle, float zoom,
                     bool flipX = false, bool flipY = false, float centreX = 0, float centreY = 0) override;
    void blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX = false,
                        bool flipY = false) override;
    void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle, float zoom,
                          float blend, bool flipX = false, bool flipY = false, float centreX = 0,
                          float centreY = 0) override;
    void blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1, float mx2,
                          float my2, float dx1, float dy1, float dx2, float dy2, bool flipX = false,
                          bool flipY = false) override;

    bool savePicture(const char* path, int format) override;

    // ---- module operations, called by the OpenGL window ----
    static void initDeviceState(KWindowGL* window);
    // After each buffer swap: closes targets left open, forgets the cache.
    static void endFrame();
    // An untextured rectangle with ordinary alpha blending; nothing when
    // alpha is not above 0.
    static void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha);
    static void setFlipHeight(float height) { state().flipHeight = height; }
    static float flipHeight() { return state().flipHeight; }

    // ---- shared with the OpenGL batches ----
    static void setBlendState(KGraphicGL* picture, int slot, float alphaFactor);
    static void setCopyState(KGraphicGL* picture, int slot);
    static void setUntexturedState(KGraphicGL* picture, float red, float green, float blue, float alpha);
    // Gives the client arrays back to the quad arrays when a batch has them.
    static void releaseOwnerBatch();

    static KList<KGraphicGL>& list();
    static KGLModuleState& state();

    // ---- read by tests ----
    GLint getTextureName(int slot = 0) const { return m_names[slot]; }
    GLint getInternalFormat(int slot = 0) const { return m_formats[slot]; }
    GLenum getTextureTarget(int slot = 0) const { return m_targets[slot]; }
    int getTextureCount() const { return m_textureCount; }
    bool isFilterDirty(int slot = 0) const { return m_filterDirty[slot]; }
    bool isWrapDirty(int slot = 0) const { return m_wrapDirty[slot]; }
    bool hasPbuffer() const { return m_pbuffer != nullptr; }
    GLint filterValue() const;
    GLint wrapValue() const;

protected:
    bool uploadPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height) override;
    bool keepsPixelCopy() const override { return false; }

private:
    bool tinted() const;
    void sizeTexture(int width, int height, bool renderTarget, int& textureWidth, int& textureHeight,
                     GLenum& target) const;
    void copyPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height, int textureWidth,
                    std::vector<uint32_t>& out) const;
    void deleteTexture(int slot);
    void applyFilter(int slot) const;
    void applyWrap(int slot);
    // A rectangle texture cannot repeat: it becomes a 2D texture of the
    // same power-of-two size.
    void convertToPowerOfTwoTarget(int slot);
    void markDirty(bool filter, bool wrap);
    static void bindSlot(KGraphicGL* picture, int slot);
    static void forgetBinding();
    static void resetCache();
    static void blendFunc(GLint source, GLint dest);
    static void setColour(float red, float green, float blue, float alpha);
    static void drawTexturedQuad(float x1, float y1, float x2, float y2, float left, float top, bool flipX, bool flipY);
    static void drawStretchedQuad(float x1, float y1, float x2, float y2, float left, float top, float right,
                                  float bottom, bool flipX, bool flipY);
    void fxBlit(bool blended, float x1, float y1, float x2, float y2, float destX, float destY, float angle, float zoom,
                float blend, bool flipX, bool flipY, float centreX, float centreY);
    void untextured(const float (*points)[2], int count, GLenum mode, float red, float green, float blue, float alpha);

    GLint m_names[kMaxTextures];
    GLint m_formats[kMaxTextures];
    float m_textureWidths[kMaxTextures];
    float m_textureHeights[kMaxTextures];
    GLenum m_targets[kMaxTextures];
    bool m_filterDirty[kMaxTextures];
    bool m_wrapDirty[kMaxTextures];
    int m_textureCount = 0;
    plat::gl::Pbuffer m_pbuffer = nullptr;
    plat::gl::DeviceContext m_pbufferDC = nullptr;
    plat::gl::RenderingContext m_pbufferContext = nullptr;
};
