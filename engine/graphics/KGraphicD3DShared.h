#pragma once

#include "engine/graphics/KD3DApi.h"
#include "engine/graphics/KGraphicBase.h"
#include "engine/graphics/KMatrix.h"
#include "engine/system/KObjectBase.h"

#include <cstdint>

// The state one Direct3D device shares among all its pictures and batches:
// the window and device, the swap chain's surfaces, the render-target stack
// and the cache of device states already set, so unchanged states are not
// set again. Each Direct3D version has its own.
template <class Api> struct KD3DModuleState {
    typename Api::Window* window = nullptr;
    typename Api::Device* device = nullptr;
    typename Api::Surface* backBuffer = nullptr;
    typename Api::Surface* depthSurface = nullptr;
    KRenderTargetStack<typename Api::Graphic> targets;
    // state cache (-1: not yet set on the device)
    typename Api::Texture* boundTexture = nullptr;
    float boundWidth = 1, boundHeight = 1;
    int blending = -1;
    bool worldChanged = false;
    int filter = -1, sourceBlend = -1, destBlend = -1, addressMode = -1;
    // The window's picture area for pre-transformed batch vertices; off, 1,
    // 0, 0 while a render target is drawn into.
    bool aspectCorrection = false;
    float scale = 1, offsetX = 0, offsetY = 0;
};

// The picture on a Direct3D-shaped device: managed textures for loaded
// pictures, default-pool textures for render targets, every draw one
// user-pointer primitive of at most four vertices. Each instance is chained
// in its class list, which the window walks on device reset and release.
// The Direct3D 9 and Direct3D 8 pictures are this template over their
// device interface (KD3DApi.h); the final class appends itself to the list
// in its constructor and calls detach() in its destructor.
template <class Api> class KGraphicD3DT : public KGraphicBase, public KObjectListable<typename Api::Graphic> {
public:
    using Graphic = typename Api::Graphic;
    using Window = typename Api::Window;
    using Device = typename Api::Device;
    using Texture = typename Api::Texture;
    using Surface = typename Api::Surface;
    static constexpr int kMaxTextures = 32;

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
    float getTextureScaleX() override { return m_textureWidths[0]; }
    float getTextureScaleY() override { return m_textureHeights[0]; }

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

    // ---- device layer, called by the window ----
    static void initDeviceState(Window* window);
    // Releases the swap-chain surfaces, then frees every render target (or,
    // with all, every picture).
    static void releaseDeviceResources(bool all);
    static void restoreRenderTargets();
    // Closes a render-to-target left open, then resets the state cache.
    static void endFrame();
    // An untextured rectangle with ordinary alpha blending, in the current
    // view; nothing when alpha is not above 0.
    static void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha);
    // Binds the picture's texture slot, filter and wrap, blending with its
    // factors (the batches bind their picture with it).
    static void setBlendState(Graphic* picture, int slot);
    // Rebuilds a picture whose textures were freed, from its restore sources.
    bool restorePicture();

    static KList<Graphic>& list();
    static KD3DModuleState<Api>& state();
    // The Direct3D blend code of a contract blend factor code.
    static int blendCode(int factor);

    // ---- read by tests ----
    Texture* getTexture(int slot = 0) const { return m_textures[slot]; }
    int getTextureFormat(int slot = 0) const { return m_textureFormats[slot]; }
    bool isRenderTarget() const { return m_isRenderTarget; }
    // Copies a rectangle of a texture's level 0 into a 32-bit image at
    // (column, row); false when the texture could not be read.
    bool getPixels(uint32_t* image, int imageWidth, int row, Texture* texture, int x1, int y1, int x2, int y2,
                   int column);

protected:
    KGraphicD3DT();
    // Takes the picture off the render-target stack and the class list and
    // frees it; the final class's destructor calls it.
    void detach();
    Graphic* self() { return static_cast<Graphic*>(this); }
    bool waitForDevice() override;
    bool uploadPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height) override;

private:
    // Pixel layout of a vertex: position, diffuse colour, one texture set.
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    bool createTexture(int index, int width, int height, bool renderTarget, int levels);
    plat::softgpu::Format chooseFormat(bool renderTarget) const;
    plat::softgpu::Result tryCreate(int width, int height, bool renderTarget, int levels, plat::softgpu::Format format,
                                    Texture** texture);
    plat::softgpu::Result flushForRenderTarget(int width, int height, plat::softgpu::Format format, Texture** texture);
    void releaseTexture(int index);
    bool createRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth);
    void preparePixels(const uint32_t* pixels, const uint32_t* mask, int width, int height, Texture* texture,
                       int level);
    void sizeTexture(int width, int height, int& textureWidth, int& textureHeight) const;

    static bool drawGuard();
    static void setUntexturedState(Graphic* picture);
    static void setCopyState(Graphic* picture, int slot);
    // The picture's texture, filter and addressing, blending left as it is.
    static void setSamplingState(Graphic* picture, int slot);
    static void bindTexture(Texture* texture, float width, float height);
    static void setBlending(bool on);
    static void setIdentityWorld();
    static void setWorld(const KMatrix& world);
    static void resetCache();
    void drawTexturedQuad(float x1, float y1, float x2, float y2, float px, float py, bool flipX, bool flipY,
                          float alphaFactor);
    void drawStretchedQuad(float x1, float y1, float x2, float y2, float left, float top, float right, float bottom,
                           bool flipX, bool flipY, float alphaFactor);
    uint32_t blitColour(float alphaFactor) const;
    void fxBlit(bool blended, float x1, float y1, float x2, float y2, float destX, float destY, float angle, float zoom,
                float blend, bool flipX, bool flipY, float centreX, float centreY);
    void untexturedStrip(const float (*points)[2], int count, float red, float green, float blue, float alpha,
                         plat::softgpu::Primitive type, int primitives);

    Texture* m_textures[kMaxTextures] = {};
    int m_textureFormats[kMaxTextures];
    float m_textureWidths[kMaxTextures] = {};
    float m_textureHeights[kMaxTextures] = {};
    int m_textureCount = 0;
    int m_pieceCount = 0;
    Surface* m_surface = nullptr;
    Surface* m_depthSurface = nullptr;
};
