/*
 * Does the part of a picture's work that needs no particular renderer: it turns files, memory
 * blocks or caller arrays into pixels, keeps the drawing settings and prepares texels for upload.
 * A load goes through decodeFresh, finishDecode and uploadDecoded, which waits for the device and
 * passes the pixels to uploadPixels. Mode 1 stops after the decode, and a later mode 2 call on the
 * same object continues from the pixels it left, with m_decoded linking the two. The stored paths,
 * the pixel copy and m_callerPixels record what the picture was made from. Blits with 16-bit
 * positions forward to the float versions.
 */
#include "engine/graphics/KGraphicBase.h"

#include "engine/system/KMiscTools.h"
#include "engine/system/PathLimit.h"
#include "engine/system/KResource.h"

#include <cstring>

namespace {

float clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

bool decodeInto(KImage& image, const char* name, const void* data, int size) {
    if (!data || size <= 0) {
        KMiscTools::log("Graphic: no data to decode for \"%s\", ERROR", name ? name : "");
        return false;
    }
    // The codec is chosen from the name, not the bytes, so data loaded from memory needs a name
    // that detectFormat recognises too.
    const int format = KImage::detectFormat(name);
    if (format < 0) {
        KMiscTools::log("Graphic: no image codec for \"%s\", ERROR", name ? name : "");
        return false;
    }
    return image.decodeImage(format, static_cast<const unsigned char*>(data), size);
}

} // namespace

void KGraphicBase::setColorKey(bool enabled, int blue, int green, int red) {
    m_colorKeyEnabled = enabled;
    // The key has the pixels' own byte order with the alpha byte 0, ready to compare with a pixel
    // masked by 0xFFFFFF. Blue 255, green 0, red 128 gives 0xFF0080. Only the low 8 bits of each
    // component count, so 256 acts as 0.
    m_colorKey = enabled ? uint32_t(blue & 255) << 16 | uint32_t(green & 255) << 8 | uint32_t(red & 255) : 0;
}

void KGraphicBase::storePath(std::string& target, const char* path) {
    target = path ? path : "";
    // A longer path is cut to kPathChars characters, and a null one is kept as an empty string.
    if (target.size() > kPathChars)
        target.resize(kPathChars);
}

bool KGraphicBase::loadPicture(const char* path, bool trueColour, bool alpha, bool split, int mode,
                               const KGraphicPiece* pieces) {
    // Uploading reads no file and leaves the remembered paths as the mode 1 call set them.
    if (mode == 2)
        return loadPictureFromPtr(path, nullptr, 0, trueColour, alpha, split, mode, pieces);
    if (mode != 0 && mode != 1)
        return false;
    unsigned char* data = nullptr;
    long size = 0;
    if (!KResource::loadResource(path, data, size)) {
        KMiscTools::log("Graphic: couldn't read picture \"%s\", ERROR", path ? path : "");
        return false;
    }
    const bool ok = loadPictureFromPtr(path, data, int(size), trueColour, alpha, split, mode, pieces);
    delete[] data;
    // Remembered after the load, whose freePicture keeps restore sources.
    storePath(m_path, path);
    m_maskPath.clear();
    return ok;
}

// Mode 2 works once per decode: uploadDecoded clears m_decoded whether the upload succeeds or not,
// so a second call ends here.
bool KGraphicBase::uploadEarlierDecode(const char* name) {
    if (!m_decoded) {
        KMiscTools::log("Graphic: upload of \"%s\" without an earlier decode, ERROR", name ? name : "");
        return false;
    }
    return uploadDecoded();
}

// The old picture is given up before the new data is decoded, so a load that fails here does not
// leave the earlier image in place.
bool KGraphicBase::decodeFresh(const char* name, const void* data, int size) {
    freePicture();
    forgetRestoreSources();
    if (decodeInto(m_picture, name, data, size))
        return true;
    m_picture.freePixels();
    return false;
}

bool KGraphicBase::finishDecode(bool trueColour, bool alpha, int mode) {
    m_width = float(m_picture.getWidth());
    m_height = float(m_picture.getHeight());
    // Stored now because a later mode 2 call ignores its own trueColour and alpha arguments and
    // uses the ones given with the decode.
    m_trueColour = trueColour;
    m_alphaRequested = alpha;
    m_decoded = true;
    // In mode 1 the upload is skipped and the decoded pixels stay in m_picture and m_mask, with no
    // call to the device.
    return mode == 1 || uploadDecoded();
}

bool KGraphicBase::loadPictureFromPtr(const char* name, const void* data, int size, bool trueColour, bool alpha, bool,
                                      int mode, const KGraphicPiece*) {
    if (mode == 2)
        return uploadEarlierDecode(name);
    // The mode is tested before decodeFresh runs, so an unknown mode fails without touching the
    // current picture.
    if ((mode != 0 && mode != 1) || !decodeFresh(name, data, size))
        return false;
    return finishDecode(trueColour, alpha, mode);
}

bool KGraphicBase::loadPictureWithMask(const char* path, const char* maskPath, bool trueColour, bool split, int mode,
                                       const KGraphicPiece* pieces) {
    if (mode == 2)
        return loadPictureWithMaskFromPtr(path, nullptr, 0, maskPath, nullptr, 0, trueColour, split, mode, pieces);
    if (mode != 0 && mode != 1)
        return false;
    unsigned char* data = nullptr;
    unsigned char* maskData = nullptr;
    long size = 0, maskSize = 0;
    if (!KResource::loadResource(path, data, size)) {
        KMiscTools::log("Graphic: couldn't read picture \"%s\", ERROR", path ? path : "");
        return false;
    }
    // Both files are read before anything is decoded, so a missing mask leaves the current picture
    // as it was. The picture's buffer is already allocated and has to be freed on this path.
    if (!KResource::loadResource(maskPath, maskData, maskSize)) {
        KMiscTools::log("Graphic: couldn't read mask \"%s\", ERROR", maskPath ? maskPath : "");
        delete[] data;
        return false;
    }
    const bool ok = loadPictureWithMaskFromPtr(path, data, int(size), maskPath, maskData, int(maskSize), trueColour,
                                               split, mode, pieces);
    delete[] data;
    delete[] maskData;
    storePath(m_path, path);
    storePath(m_maskPath, maskPath);
    return ok;
}

bool KGraphicBase::loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                              const void* maskData, int maskSize, bool trueColour, bool, int mode,
                                              const KGraphicPiece*) {
    if (mode == 2)
        return uploadEarlierDecode(name);
    if ((mode != 0 && mode != 1) || !decodeFresh(name, data, size))
        return false;
    // The sizes must match exactly because keyAndBleed reads picture and mask with the same index.
    if (!decodeInto(m_mask, maskName, maskData, maskSize) || m_mask.getWidth() != m_picture.getWidth() ||
        m_mask.getHeight() != m_picture.getHeight()) {
        if (m_mask.getPixels())
            KMiscTools::log("Graphic: mask \"%s\" does not match its picture's size, ERROR", maskName ? maskName : "");
        m_mask.freePixels();
        m_picture.freePixels();
        return false;
    }
    // Has to be set after decodeFresh, which clears it, and before finishDecode, whose upload uses
    // it to decide on alpha and whether to pass the mask.
    m_decodedWithMask = true;
    return finishDecode(trueColour, true, mode); // mask loads always keep alpha
}

void KGraphicBase::forgetRestoreSources() {
    // A picture loaded from memory has nothing to be rebuilt from; the file
    // loads remember their paths again once the load is done.
    m_decoded = m_decodedWithMask = false;
    m_isRenderTarget = false;
    m_path.clear();
    m_maskPath.clear();
    m_pixelCopy.clear();
    // The sizes are reset together with the copy, since makePictureFromArray compares them to
    // decide whether the buffer can be reused.
    m_copyWidth = m_copyHeight = 0;
    // Stops updatePictureFromArray from reading an array that belonged to the previous picture.
    m_callerPixels = nullptr;
}

bool KGraphicBase::uploadDecoded() {
    // A picture without an alpha channel, mask or colour key gets an opaque
    // format even when alpha was asked for.
    m_alpha = m_decodedWithMask || (m_alphaRequested && (m_picture.hasAlpha() || m_colorKeyEnabled));
    bool ok = waitForDevice();
    if (ok)
        ok = uploadPixels(m_picture.getPixels(), m_decodedWithMask ? m_mask.getPixels() : nullptr, m_picture.getWidth(),
                          m_picture.getHeight());
    // Freed after a failed upload as well, so trying again takes a new decode.
    m_picture.freePixels();
    m_mask.freePixels();
    m_decoded = m_decodedWithMask = false;
    return ok;
}

bool KGraphicBase::makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColour, bool alpha,
                                        bool, const KGraphicPiece*) {
    // The product is formed in 64 bits: 65536 by 65536 would overflow an int and could slip past
    // the limit.
    if (!pixels || width <= 0 || height <= 0 || int64_t(width) * height > KImage::kMaxPixelCount) {
        KMiscTools::log("Graphic: makePictureFromArray given no pixels or a size of %dx%d, ERROR", width, height);
        return false;
    }
    m_path.clear();
    m_maskPath.clear();
    m_isRenderTarget = false;
    // An array of the same size as before reuses the buffer. Whichever way this goes, the copy
    // ends up with exactly width * height values, and the caller's array must supply that many.
    if (width != m_copyWidth || height != m_copyHeight) {
        m_pixelCopy.assign(size_t(width) * size_t(height), 0);
        m_copyWidth = width;
        m_copyHeight = height;
    }
    std::memcpy(m_pixelCopy.data(), pixels, m_pixelCopy.size() * 4);
    if (!waitForDevice())
        return false;
    m_width = float(width);
    m_height = float(height);
    m_trueColour = trueColour;
    m_alpha = alpha;
    const bool ok = uploadPixels(m_pixelCopy.data(), nullptr, width, height);
    // Only the pointer is kept, so the caller's array must stay alive and keep its size for as
    // long as updatePictureFromArray may be called.
    if (ok)
        m_callerPixels = pixels;
    if (!keepsPixelCopy()) {
        m_pixelCopy.clear();
        m_copyWidth = m_copyHeight = 0;
    }
    return ok;
}

void KGraphicBase::updatePictureFromArray() {
    if (!m_callerPixels)
        return;
    // No copy is held when keepsPixelCopy answered false, so the caller's array is uploaded
    // directly at the picture's stored size.
    if (m_pixelCopy.empty()) {
        uploadPixels(m_callerPixels, nullptr, int(m_width), int(m_height));
        return;
    }
    std::memcpy(m_pixelCopy.data(), m_callerPixels, m_pixelCopy.size() * 4);
    uploadPixels(m_pixelCopy.data(), nullptr, m_copyWidth, m_copyHeight);
}

// Leaves both outputs untouched for an unknown mode, which setAlphaMode relies on to keep the
// current factors. In mode 1 a source alpha of 0.25 gives a quarter of the source plus three
// quarters of the destination; mode 3 adds no source colour and only scales the destination by 1 -
// alpha.
bool KGraphicBase::alphaModeFactors(int mode, int& source, int& destination) {
    static const int kModes[6][2] = {
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE},     {K_BLEND_SRC_ALPHA, K_BLEND_INV_SRC_ALPHA},
        {K_BLEND_ONE, K_BLEND_INV_SRC_ALPHA}, {K_BLEND_ZERO, K_BLEND_INV_SRC_ALPHA},
        {K_BLEND_SRC_ALPHA, K_BLEND_ONE},     {K_BLEND_ZERO, K_BLEND_SRC_COLOR},
    };
    if (mode < 0 || mode > 5)
        return false;
    source = kModes[mode][0];
    destination = kModes[mode][1];
    return true;
}

void KGraphicBase::setAlphaMode(int mode) {
    alphaModeFactors(mode, m_sourceFactor, m_destFactor);
}

void KGraphicBase::setBlendFactors(int source, int destination) {
    // Unlike setAlphaMode, a value outside 0 to 10 is replaced, not ignored. With both out of
    // range the result is the additive pair of mode 0.
    m_sourceFactor = (source >= 0 && source <= 10) ? source : K_BLEND_SRC_ALPHA;
    m_destFactor = (destination >= 0 && destination <= 10) ? destination : K_BLEND_ONE;
}

void KGraphicBase::setTextureWrap(int mode) {
    if (mode >= 0 && mode <= 2)
        m_wrap = mode;
}

void KGraphicBase::setBlitColor(float red, float green, float blue, float alpha) {
    m_blitColor[0] = clamp01(red);
    m_blitColor[1] = clamp01(green);
    m_blitColor[2] = clamp01(blue);
    m_blitColor[3] = clamp01(alpha);
}

// A float holds every 16-bit integer exactly, so this and the three forwarding blits below lose no
// precision in the position.
void KGraphicBase::blitRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX, bool flipY) {
    blitRectF(x1, y1, x2, y2, float(destX), float(destY), flipX, flipY);
}

void KGraphicBase::blitRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle, float zoom,
                              bool flipX, bool flipY, float centreX, float centreY) {
    blitRectFxF(x1, y1, x2, y2, float(destX), float(destY), angle, zoom, flipX, flipY, centreX, centreY);
}

void KGraphicBase::blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY, bool flipX,
                                 bool flipY) {
    blitAlphaRectF(x1, y1, x2, y2, float(destX), float(destY), flipX, flipY);
}

void KGraphicBase::blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX, short destY, float angle,
                                   float zoom, float blend, bool flipX, bool flipY, float centreX, float centreY) {
    blitAlphaRectFxF(x1, y1, x2, y2, float(destX), float(destY), angle, zoom, blend, flipX, flipY, centreX, centreY);
}

// Walks up from the bottom and stops at the first row that is not fully opaque. With 4 rows and
// one translucent pixel in row 1, rows 3 and 2 pass and the answer is 2. A fully opaque picture
// gives 0.
int KGraphicBase::firstOfOpaqueRows(const uint32_t* pixels, int width, int height) {
    int row = height;
    while (row > 0) {
        const uint32_t* p = pixels + size_t(row - 1) * size_t(width);
        // Combining with AND leaves the top byte at 255 only if each pixel in the row has alpha
        // 255; a single 254 clears a bit.
        uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x)
            all &= p[x];
        if ((all >> 24) != 255)
            break;
        --row;
    }
    return row;
}

// Copies the pixels and makes those of the key colour transparent without changing their colour.
// The output needs room for width * height values and must not overlap the input, because of the
// memcpy.
void KGraphicBase::keyOnly(const uint32_t* pixels, int width, int height, bool keyEnabled, uint32_t key,
                           uint32_t* out) {
    const size_t n = size_t(width) * size_t(height);
    std::memcpy(out, pixels, n * 4);
    if (!keyEnabled)
        return;
    for (size_t i = 0; i < n; ++i)
        if ((out[i] & 0xFFFFFFu) == key)
            out[i] &= 0xFFFFFFu;
}

// The first pass settles each pixel's alpha; the second gives fully transparent pixels the colour
// of a visible neighbour. Without that, linear filtering would mix the key colour or other hidden
// colours into the edges of the visible parts.
void KGraphicBase::keyAndBleed(const uint32_t* pixels, const uint32_t* mask, int width, int height, bool keyEnabled,
                               uint32_t key, uint32_t* out) {
    const size_t n = size_t(width) * size_t(height);
    bool anyTransparent = false;
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = pixels[i];
        // The mask's green byte replaces the picture's own alpha, so a mask pixel of 0x00808080
        // gives alpha 128.
        if (mask)
            p = (p & 0xFFFFFFu) | (((mask[i] >> 8) & 255u) << 24);
        // Tested after the mask, so a pixel of the key colour becomes transparent even where the
        // mask is opaque.
        if (keyEnabled && (p & 0xFFFFFFu) == key)
            p &= 0xFFFFFFu;
        anyTransparent |= (p >> 24) == 0;
        out[i] = p;
    }
    if (!anyTransparent)
        return;
    // Neighbours in order of preference; only opaque (alpha above 0) ones
    // lend their colour, and those are never changed, so one pass suffices.
    static const int kOffsets[8][2] = {{0, 1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& p = out[size_t(y) * width + x];
            if (p >> 24)
                continue;
            for (const auto& o : kOffsets) {
                const int nx = x + o[0], ny = y + o[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const uint32_t q = out[size_t(ny) * width + nx];
                if (q >> 24) {
                    // The colour is taken but alpha stays 0: a neighbour of 0xFF336699 leaves
                    // 0x00336699. Since filled pixels still count as transparent, colour spreads
                    // by one pixel only, and a pixel with no visible neighbour keeps its own.
                    p = q & 0xFFFFFFu;
                    break;
                }
            }
        }
}
