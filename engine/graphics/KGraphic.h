#pragma once

#include "engine/system/KObjectBase.h"

#include <cstdint>

// One piece of a picture held in several textures: the piece's rectangle in
// picture pixels, the texture that holds it and its corner in that texture.
struct KGraphicPiece {
    float x1;
    float y1;
    float x2; // exclusive
    float y2; // exclusive
    int32_t texture;
    float textureX;
    float textureY;
};

// Called for each pixel of a grabbed back buffer; it may change the colour.
using KGraphicGrabCallback = void (*)(int x, int y, unsigned char& red, unsigned char& green, unsigned char& blue);

// The engine's picture: one image held in textures of the renderer in use,
// with the blits that copy it onto the current drawing target and a few
// untextured primitives. One implementation per back end; callers get one
// from KMiscTools::createKGraphic and never name the back end.
//
// Pixels are 32-bit values alpha << 24 | blue << 16 | green << 8 | red, top
// row first. Integer destination positions are 16-bit: only the low 16 bits
// of a wider value count. Angles are in degrees.
class KGraphic : public KObjectBase {
public:
    ~KGraphic() override = default;

    virtual void setColorKey(bool enabled, int blue, int green, int red) = 0;
    virtual void setPreferOneBitAlpha(bool prefer) = 0;
    virtual void setMipMapping(bool enabled) = 0;

    // Load modes: 0 decode and upload, 1 decode only (no device call, so it
    // may run on the loading thread), 2 upload what mode 1 decoded.
    virtual bool loadPicture(const char* path, bool trueColour, bool alpha, bool split = false, int mode = 0,
                             const KGraphicPiece* pieces = nullptr) = 0;
    virtual bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColour, bool alpha,
                                    bool split = false, int mode = 0, const KGraphicPiece* pieces = nullptr) = 0;
    virtual bool loadPictureWithMask(const char* path, const char* maskPath, bool trueColour, bool split = false,
                                     int mode = 0, const KGraphicPiece* pieces = nullptr) = 0;
    virtual bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                            const void* maskData, int maskSize, bool trueColour, bool split = false,
                                            int mode = 0, const KGraphicPiece* pieces = nullptr) = 0;
    // The array is remembered (not owned) for updatePictureFromArray.
    virtual bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColour, bool alpha,
                                      bool split = false, const KGraphicPiece* pieces = nullptr) = 0;
    virtual void updatePictureFromArray() = 0;
    virtual void freePicture() = 0;

    // The first row from which every row down to the picture's bottom holds
    // only opaque texels (the height when its last row holds any that are
    // not): drawn one texel to a pixel with ordinary alpha blending, those
    // rows hide whatever lies under them. -1 when that is not known (no
    // picture, a render target, a back end that does not keep track).
    virtual int opaqueRowsFrom() const { return -1; }

    virtual bool makeRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth) = 0;
    virtual void clearRenderTarget() = 0;
    virtual void beginRenderToTarget() = 0;
    virtual void endRenderToTarget() = 0;
    virtual bool isRenderTargetLost() = 0;
    virtual bool grabBackBuffer(KGraphicGrabCallback callback, bool split = false,
                                const KGraphicPiece* pieces = nullptr) = 0;

    virtual float getWidth() = 0;
    virtual float getHeight() = 0;
    virtual float getTextureWidth() = 0;
    virtual float getTextureHeight() = 0;

    virtual void setTextureQuality(bool linear) = 0;
    // 0 additive, 1 ordinary alpha blending (default), 2 premultiplied,
    // 3 darken by source alpha, 4 as 0, 5 multiply; others change nothing.
    virtual void setAlphaMode(int mode) = 0;
    virtual void setBlendFactors(int source, int destination) = 0;
    // 0 clamp, 1 repeat, 2 mirrored repeat; others change nothing.
    virtual void setTextureWrap(int mode) = 0;
    virtual void setBlitColor(float red, float green, float blue, float alpha) = 0;

    virtual void plotPixel(float x, float y, float red, float green, float blue, float alpha) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) = 0;
    virtual void drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) = 0;
    virtual void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float red,
                          float green, float blue, float alpha) = 0;

    virtual void blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX = false,
                          bool flipY = false) = 0;
    virtual void blitRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                            bool flipX = false, bool flipY = false, float centreX = 0, float centreY = 0) = 0;
    virtual void blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX = false,
                               bool flipY = false) = 0;
    virtual void blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                                 float zoom, float blend, bool flipX = false, bool flipY = false, float centreX = 0,
                                 float centreY = 0) = 0;
    // Source point i lands on destination point i; drawn blended as the
    // triangles (1, 2, 4) and (2, 4, 3).
    virtual void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                   float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                   float dx4, float dy4) = 0;
    virtual void blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                        float dy2, float blend, float angle, bool flipX = false, bool flipY = false,
                                        float centreX = 0, float centreY = 0) = 0;
    virtual void blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX = false,
                           bool flipY = false) = 0;
    virtual void blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle, float zoom,
                             bool flipX = false, bool flipY = false, float centreX = 0, float centreY = 0) = 0;
    virtual void blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX = false,
                                bool flipY = false) = 0;
    virtual void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                  float zoom, float blend, bool flipX = false, bool flipY = false, float centreX = 0,
                                  float centreY = 0) = 0;
    virtual void blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1,
                                  float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX = false,
                                  bool flipY = false) = 0;

    // Formats are the image codes: 0 BMP, 1 JPEG, 2 TGA, 3 PNG (GIF cannot
    // be written).
    virtual bool savePicture(const char* path, int format) = 0;
    virtual float getTextureScaleX() = 0;
    virtual float getTextureScaleY() = 0;

    // Pictures held in several textures. Nothing here makes one, so isSplit
    // answers false and the split blits draw nothing.
    virtual bool isSplit() = 0;
    virtual void blitRectFxSplitInt(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                                    float zoom, bool flipX, bool flipY, float centreX, float centreY) = 0;
    virtual void blitAlphaRectFxSplitInt(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                                         float zoom, float blend, bool flipX, bool flipY, float centreX,
                                         float centreY) = 0;
    virtual void blitRectFxSplit(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                 float zoom, bool flipX, bool flipY, float centreX, float centreY) = 0;
    virtual void blitAlphaRectFxSplit(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                      float zoom, float blend, bool flipX, bool flipY, float centreX,
                                      float centreY) = 0;
};
