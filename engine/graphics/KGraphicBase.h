#pragma once

#include "engine/graphics/KGraphic.h"
#include "engine/image/KImage.h"

#include <cstdint>
#include <string>
#include <vector>

// Blend factor codes of setBlendFactors, the same for source and destination.
enum KBlendFactor : int {
    K_BLEND_ZERO = 0,
    K_BLEND_ONE = 1,
    K_BLEND_DEST_COLOR = 2,
    K_BLEND_INV_DEST_COLOR = 3,
    K_BLEND_SRC_ALPHA = 4,
    K_BLEND_INV_SRC_ALPHA = 5,
    K_BLEND_DEST_ALPHA = 6,
    K_BLEND_INV_DEST_ALPHA = 7,
    K_BLEND_SRC_ALPHA_SAT = 8,
    K_BLEND_SRC_COLOR = 9,
    K_BLEND_INV_SRC_COLOR = 10,
};

// The smallest power of two at or above v (1 for v below 2): the size of a
// texture for a picture on a device that wants such sizes.
inline int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// What every back end's picture does alike: its state and setters, the load
// modes with decoding, the colour key and the bleeding of transparent pixels,
// pixel-array pictures, the blend tables, and the integer and split entries
// of the blits. A back end supplies the device work: uploads, render
// targets, the float-position blits and the primitives.
class KGraphicBase : public KGraphic {
public:
    KGraphicBase() = default;
    ~KGraphicBase() override = default;

    void setColorKey(bool enabled, int blue, int green, int red) override;
    void setPreferOneBitAlpha(bool prefer) override { m_preferOneBitAlpha = prefer; }
    void setMipMapping(bool enabled) override { m_mipMapping = enabled; }
    int opaqueRowsFrom() const override { return m_opaqueRowsFrom; }

    bool loadPicture(const char* path, bool trueColour, bool alpha, bool split = false, int mode = 0,
                     const KGraphicPiece* pieces = nullptr) override;
    bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColour, bool alpha,
                            bool split = false, int mode = 0, const KGraphicPiece* pieces = nullptr) override;
    bool loadPictureWithMask(const char* path, const char* maskPath, bool trueColour, bool split = false, int mode = 0,
                             const KGraphicPiece* pieces = nullptr) override;
    bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                    const void* maskData, int maskSize, bool trueColour, bool split = false,
                                    int mode = 0, const KGraphicPiece* pieces = nullptr) override;
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColour, bool alpha,
                              bool split = false, const KGraphicPiece* pieces = nullptr) override;
    void updatePictureFromArray() override;

    float getWidth() override { return m_width; }
    float getHeight() override { return m_height; }

    void setTextureQuality(bool linear) override { m_linear = linear; }
    void setAlphaMode(int mode) override;
    void setBlendFactors(int source, int destination) override;
    void setTextureWrap(int mode) override;
    void setBlitColor(float red, float green, float blue, float alpha) override;

    void blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX = false,
                  bool flipY = false) override;
    void blitRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                    bool flipX = false, bool flipY = false, float centreX = 0, float centreY = 0) override;
    void blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX = false,
                       bool flipY = false) override;
    void blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                         float blend, bool flipX = false, bool flipY = false, float centreX = 0,
                         float centreY = 0) override;

    bool isSplit() override { return false; }
    void blitRectFxSplitInt(float, float, float, float, short, short, float, float, bool, bool, float, float) override {
    }
    void blitAlphaRectFxSplitInt(float, float, float, float, short, short, float, float, float, bool, bool, float,
                                 float) override {}
    void blitRectFxSplit(float, float, float, float, float, float, float, float, bool, bool, float, float) override {}
    void blitAlphaRectFxSplit(float, float, float, float, float, float, float, float, float, bool, bool, float,
                              float) override {}

    // Read by tests and by the back ends.
    bool isColorKeyEnabled() const { return m_colorKeyEnabled; }
    uint32_t getColorKey() const { return m_colorKey; }
    int getSourceFactor() const { return m_sourceFactor; }
    int getDestFactor() const { return m_destFactor; }
    int getWrapMode() const { return m_wrap; }
    bool isLinear() const { return m_linear; }
    const float* getBlitColor() const { return m_blitColor; }
    bool hasAlpha() const { return m_alpha; }
    bool isTrueColour() const { return m_trueColour; }
    const std::string& getPath() const { return m_path; }
    const std::string& getMaskPath() const { return m_maskPath; }

    // The pixels an upload writes into a texture that keeps alpha: the colour
    // key applied (keyed pixels get alpha 0), with a mask its green byte as
    // alpha, and every transparent pixel given the colour of its first
    // opaque neighbour (below, above, above-left, above-right, below-left,
    // below-right, left, right) so that filtering at the edges of
    // transparent areas does not darken them. Pixels and mask are width x
    // height in the image layout, and so is out, which may be the texture's
    // own memory (every pixel of it is written before any is read).
    static void keyAndBleed(const uint32_t* pixels, const uint32_t* mask, int width, int height, bool keyEnabled,
                            uint32_t key, uint32_t* out);
    // The same without bleeding, for formats that drop alpha.
    static void keyOnly(const uint32_t* pixels, int width, int height, bool keyEnabled, uint32_t key, uint32_t* out);

    // What opaqueRowsFrom reports for pixels (alpha in the top byte) of a
    // width x height picture.
    static int firstOfOpaqueRows(const uint32_t* pixels, int width, int height);

    // The two factors of an alpha mode; false for modes outside the table.
    static bool alphaModeFactors(int mode, int& source, int& destination);

protected:
    // Loops while the device cannot take uploads; false when it stays lost.
    virtual bool waitForDevice() { return true; }
    // Uploads pixels (and an optional mask of the same size) as the
    // picture's texture with the picture's flags; false when no texture
    // could be made.
    virtual bool uploadPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height) = 0;
    // Whether the back end keeps a private pixel copy to rebuild the
    // picture from (Direct3D) or only needs it during the upload.
    virtual bool keepsPixelCopy() const { return true; }

    // Uploads what a decode step left in m_picture and m_mask, then empties
    // them.
    bool uploadDecoded();
    // Steps shared by the loads from memory: the upload of load mode 2, a
    // fresh decode of the picture for modes 0 and 1, and what follows it.
    bool uploadEarlierDecode(const char* name);
    bool decodeFresh(const char* name, const void* data, int size);
    bool finishDecode(bool trueColour, bool alpha, int mode);
    static void storePath(std::string& target, const char* path);
    void forgetRestoreSources();

    bool m_colorKeyEnabled = false;
    uint32_t m_colorKey = 0;
    bool m_preferOneBitAlpha = false;
    bool m_mipMapping = false;
    KImage m_picture;
    KImage m_mask;
    bool m_decoded = false; // a decode-only load left pixels for the upload
    bool m_decodedWithMask = false;
    const uint32_t* m_callerPixels = nullptr;
    std::vector<uint32_t> m_pixelCopy;
    int m_copyWidth = 0, m_copyHeight = 0;
    float m_width = 0, m_height = 0;
    bool m_trueColour = false;
    bool m_alpha = false;
    bool m_alphaRequested = false;
    bool m_linear = false;
    int m_sourceFactor = K_BLEND_SRC_ALPHA;
    int m_destFactor = K_BLEND_INV_SRC_ALPHA;
    int m_wrap = 0; // 0 clamp, 1 repeat, 2 mirrored repeat
    float m_blitColor[4] = {1, 1, 1, 1};
    std::string m_path;     // restore source: the picture's file
    std::string m_maskPath; // and its mask's

    bool m_isRenderTarget = false;
    bool m_clearPending = false;
    bool m_lost = false;
    bool m_wantsDepth = false;
    int m_opaqueRowsFrom = -1; // set by back ends that keep track
};

// The stack of render targets being drawn into: the current one and up to
// three saved ones; beginning a fifth drops the oldest.
template <class T> class KRenderTargetStack {
public:
    static constexpr int kDepth = 4;
    void push(T* target) {
        if (m_count == kDepth) {
            for (int i = 1; i < kDepth; ++i)
                m_entries[i - 1] = m_entries[i];
            --m_count;
        }
        m_entries[m_count++] = target;
    }
    // Removes the current target and answers the one now current (null when
    // the stack is empty).
    T* pop() {
        if (m_count > 0)
            m_entries[--m_count] = nullptr;
        return current();
    }
    T* current() const { return m_count > 0 ? m_entries[m_count - 1] : nullptr; }
    int depth() const { return m_count; }
    bool contains(const T* target) const {
        for (int i = 0; i < m_count; ++i)
            if (m_entries[i] == target)
                return true;
        return false;
    }
    void clear() {
        for (T*& e : m_entries)
            e = nullptr;
        m_count = 0;
    }

private:
    T* m_entries[kDepth] = {};
    int m_count = 0;
};
