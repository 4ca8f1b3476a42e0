/*
 * Stands in for pictures and batches by turning calls into lines of text and by keeping real
 * decoded pixels. The path-based loads fetch bytes through KResource and pass them to the FromPtr
 * forms, which record the call, decode with KImage and let finishLoad set the state flags. Drawing
 * calls only add a line and never change the pixels. The one state shared between pictures is the
 * registry in made(), which constructor and destructor change under a lock.
 */
#include "support/FakeGraphic.h"

#include "engine/image/KImage.h"
#include "engine/system/KResource.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace testsupport {

namespace {

// Joins the name and its numbers with single spaces. %g keeps six significant digits and drops
// trailing zeros, so 16 prints as "16", 0.5 as "0.5" and 1234567 as "1.23457e+06"; expected
// strings in tests must be written the same way.
std::string format(const std::string& name, std::initializer_list<double> values) {
    std::string line = name;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof(buf), " %g", v);
        line += buf;
    }
    return line;
}

} // namespace

// A static inside the function is built on first use, so the list exists before the first picture
// is entered, whatever the order of static construction.
std::vector<FakeGraphic*>& FakeGraphic::made() {
    static std::vector<FakeGraphic*> all;
    return all;
}

// Pictures are made and deleted on several threads in the shared-image
// tests; the registry of made pictures is changed under this lock.
static std::mutex& madeLock() {
    static std::mutex lock;
    return lock;
}

// The order of the registry is the order in which constructors obtained the lock.
FakeGraphic::FakeGraphic() {
    std::lock_guard<std::mutex> guard(madeLock());
    made().push_back(this);
}

// The entry is set to null, not erased, so the pictures after it keep their index. Whoever walks
// the list must expect null entries.
FakeGraphic::~FakeGraphic() {
    std::lock_guard<std::mutex> guard(madeLock());
    auto& all = made();
    for (auto& g : all)
        if (g == this)
            g = nullptr;
}

void FakeGraphic::record(const std::string& name, std::initializer_list<double> values) {
    calls.push_back(format(name, values));
}

// Decodes into the caller's buffers, with the format chosen from the name. On failure out, w and h
// are left untouched, since they are assigned only after the decoder has succeeded.
bool FakeGraphic::decodeInto(const char* name, const void* data, int size, std::vector<uint32_t>& out, int& w,
                             int& h) {
    KImage image;
    if (!data || size <= 0 ||
        !image.decodeImage(KImage::detectFormat(name), static_cast<const unsigned char*>(data), size))
        return false;
    w = image.getWidth();
    h = image.getHeight();
    // Both factors are widened before the multiplication, so the count is not computed in int.
    out.assign(image.getPixels(), image.getPixels() + size_t(w) * size_t(h));
    return true;
}

// Ends each decoding or upload attempt. The mode is noted even when the load failed, but the flags
// then keep their old values. On success mode 1 gives decoded without uploaded; any other mode
// gives uploaded without decoded.
bool FakeGraphic::finishLoad(bool ok, int mode) {
    lastLoadMode = mode;
    if (!ok)
        return false;
    decoded = mode == 1;
    uploaded = mode != 1;
    return true;
}

bool FakeGraphic::loadPicture(const char* path, bool trueColour, bool alpha, bool split, int mode,
                              const KGraphicPiece* pieces) {
    unsigned char* data = nullptr;
    long size = 0;
    // A resource that cannot be loaded returns before anything is recorded, so neither calls nor
    // lastLoadMode shows the attempt.
    if (!KResource::loadResource(path, data, size))
        return false;
    // Owns the loaded bytes until the return. The call below keeps only decoded pixels, so
    // releasing the file data afterwards is fine.
    std::unique_ptr<unsigned char[]> keep(data);
    return loadPictureFromPtr(path, data, int(size), trueColour, alpha, split, mode, pieces);
}

bool FakeGraphic::loadPictureFromPtr(const char* name, const void* data, int size, bool, bool, bool, int mode,
                                     const KGraphicPiece*) {
    record(std::string("loadPictureFromPtr ") + (name ? name : ""), {double(mode)});
    // Mode 2 ignores data and size and completes an earlier mode 1 load. Mode 1 sets decoded, mode
    // 2 then turns it into uploaded, and a second mode 2 fails because decoded is false again.
    if (mode == 2)
        return finishLoad(decoded, mode);
    return finishLoad(decodeInto(name, data, size, pixels, width, height), mode);
}

bool FakeGraphic::loadPictureWithMask(const char* path, const char* maskPath, bool trueColour, bool split, int mode,
                                      const KGraphicPiece* pieces) {
    unsigned char *data = nullptr, *mask = nullptr;
    long size = 0, maskSize = 0;
    if (!KResource::loadResource(path, data, size))
        return false;
    // Held before the mask is fetched, so the picture's bytes are also released when the mask
    // fails to load.
    std::unique_ptr<unsigned char[]> keep(data);
    if (!KResource::loadResource(maskPath, mask, maskSize))
        return false;
    std::unique_ptr<unsigned char[]> keepMask(mask);
    return loadPictureWithMaskFromPtr(path, data, int(size), maskPath, mask, int(maskSize), trueColour, split, mode,
                                      pieces);
}

bool FakeGraphic::loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                             const void* maskData, int maskSize, bool, bool, int mode,
                                             const KGraphicPiece*) {
    record(std::string("loadPictureWithMaskFromPtr ") + (name ? name : "") + " " + (maskName ? maskName : ""),
           {double(mode)});
    if (mode == 2)
        return finishLoad(decoded, mode);
    // The mask is decoded into its own buffer and must match the picture's size, as the two are
    // paired by index. Pixel 0xFF112233 with mask 0xFF804020 becomes 0x40112233: the mask's 0x40
    // replaces the alpha and the colour stays.
    std::vector<uint32_t> mask;
    int mw = 0, mh = 0;
    if (!decodeInto(name, data, size, pixels, width, height) ||
        !decodeInto(maskName, maskData, maskSize, mask, mw, mh) || mw != width || mh != height)
        return finishLoad(false, mode);
    // The mask's green byte becomes the alpha.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (pixels[i] & 0xFFFFFFu) | ((mask[i] >> 8) & 0xFFu) << 24;
    return finishLoad(true, mode);
}

bool FakeGraphic::makePictureFromArray(const uint32_t* source, int w, int h, bool, bool, bool,
                                       const KGraphicPiece*) {
    // Recorded before the arguments are checked, so a rejected call is visible too.
    record("makePictureFromArray", {double(w), double(h)});
    if (!source || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    // A copy is taken, so the caller's array may change or go away without affecting this picture.
    pixels.assign(source, source + size_t(w) * size_t(h));
    uploaded = true;
    decoded = false;
    return true;
}

// Drops the picture and its flags, while calls, lastLoadMode and the drawing settings survive.
void FakeGraphic::freePicture() {
    record("freePicture");
    pixels.clear();
    width = height = 0;
    uploaded = decoded = false;
}

bool FakeGraphic::makeRenderTarget(int w, int h, bool, bool, bool) {
    record("makeRenderTarget", {double(w), double(h)});
    width = w;
    height = h;
    // A new target starts with every pixel 0, alpha included.
    pixels.assign(size_t(w) * size_t(h), 0);
    uploaded = true;
    return true;
}

// The colour is stored as well as recorded, so a test can check the current value without
// searching the calls.
void FakeGraphic::setBlitColor(float r, float g, float b, float a) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
    record("setBlitColor", {r, g, b, a});
}

void FakeGraphic::plotPixel(float x, float y, float r, float g, float b, float a) {
    record("plotPixel", {x, y, r, g, b, a});
}

void FakeGraphic::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    record("drawLine", {x1, y1, x2, y2, r, g, b, a});
}

void FakeGraphic::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    record("drawRect", {x1, y1, x2, y2, r, g, b, a});
}

void FakeGraphic::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                           float g, float b, float a) {
    record("drawQuad", {x1, y1, x2, y2, x3, y3, x4, y4, r, g, b, a});
}

// The casts are needed because a braced list of doubles accepts floats but not shorts or bools.
// Flags print as 0 or 1: a 16 by 16 blit to 10, 20 with only fx set reads "blitRect 0 0 16 16 10
// 20 1 0".
void FakeGraphic::blitRect(float x1, float y1, float x2, float y2, short dx, short dy, bool fx, bool fy) {
    record("blitRect", {x1, y1, x2, y2, double(dx), double(dy), double(fx), double(fy)});
}

void FakeGraphic::blitRectFx(float x1, float y1, float x2, float y2, short dx, short dy, float angle, float zoom,
                             bool fx, bool fy, float cx, float cy) {
    record("blitRectFx", {x1, y1, x2, y2, double(dx), double(dy), angle, zoom, double(fx), double(fy), cx, cy});
}

void FakeGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, short dx, short dy, bool fx, bool fy) {
    record("blitAlphaRect", {x1, y1, x2, y2, double(dx), double(dy), double(fx), double(fy)});
}

// The blend value comes after the zoom and before the flags.
void FakeGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, short dx, short dy, float angle,
                                  float zoom, float blend, bool fx, bool fy, float cx, float cy) {
    record("blitAlphaRectFx",
           {x1, y1, x2, y2, double(dx), double(dy), angle, zoom, blend, double(fx), double(fy), cx, cy});
}

void FakeGraphic::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                    float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                    float dx4, float dy4) {
    record("blitArbitraryQuad", {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
}

// Here blend comes before angle, the reverse of blitAlphaRectFx, and there is no zoom, since the
// destination rectangle gives the size.
void FakeGraphic::blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                         float dy2, float blend, float angle, bool fx, bool fy, float cx, float cy) {
    record("blitAlphaRectStretchFx",
           {sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, blend, angle, double(fx), double(fy), cx, cy});
}

// The forms ending in F take float positions, so 10.5 is recorded as 10.5 and not cut to a whole
// number.
void FakeGraphic::blitRectF(float x1, float y1, float x2, float y2, float dx, float dy, bool fx, bool fy) {
    record("blitRectF", {x1, y1, x2, y2, dx, dy, double(fx), double(fy)});
}

void FakeGraphic::blitRectFxF(float x1, float y1, float x2, float y2, float dx, float dy, float angle, float zoom,
                              bool fx, bool fy, float cx, float cy) {
    record("blitRectFxF", {x1, y1, x2, y2, dx, dy, angle, zoom, double(fx), double(fy), cx, cy});
}

void FakeGraphic::blitAlphaRectF(float x1, float y1, float x2, float y2, float dx, float dy, bool fx, bool fy) {
    record("blitAlphaRectF", {x1, y1, x2, y2, dx, dy, double(fx), double(fy)});
}

void FakeGraphic::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float dx, float dy, float angle,
                                   float zoom, float blend, bool fx, bool fy, float cx, float cy) {
    record("blitAlphaRectFxF", {x1, y1, x2, y2, dx, dy, angle, zoom, blend, double(fx), double(fy), cx, cy});
}

// The mask picture itself leaves no trace in the line; only its rectangle does.
void FakeGraphic::blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic*, float mx1, float my1,
                                   float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool fx,
                                   bool fy) {
    record("blitRectWithMask",
           {sx1, sy1, sx2, sy2, mx1, my1, mx2, my2, dx1, dy1, dx2, dy2, double(fx), double(fy)});
}

// A quad is counted as six vertices, so 10 quads are recorded as "allocateVertexBuffer 60 1".
bool FakeBatch::allocateBuffer(int quads) { return allocateVertexBuffer(quads * 6, 1); }

bool FakeBatch::allocateVertexBuffer(int vertices, int kind) {
    calls.push_back(format("allocateVertexBuffer", {double(vertices), double(kind)}));
    capacity = vertices;
    return vertices > 0;
}

void FakeBatch::beginBatch(KGraphic* graphic) {
    calls.push_back("beginBatch");
    open = true;
    picture = graphic;
}

void FakeBatch::endBatch() {
    calls.push_back("endBatch");
    open = false;
}

// Quads outside a beginBatch and endBatch pair leave no line. Their number is not compared with
// capacity.
void FakeBatch::blitAlphaRectScaled(float x1, float y1, float x2, float y2, float destX, float destY, float zoom,
                                    float blend, float centreX, float centreY) {
    if (open)
        calls.push_back(format("quad", {x1, y1, x2, y2, destX, destY, zoom, blend, centreX, centreY}));
}

// The line holds three texture points, three screen points and the first corner's colour, 15
// numbers in all. The unnamed parameters, which include the other two colours, are not recorded.
void FakeBatch::blitPerspectiveTriangleColored(float tx1, float ty1, float tx2, float ty2, float tx3, float ty3,
                                               float x1, float y1, float, float, float r1, float g1, float b1,
                                               float x2, float y2, float, float, float, float, float, float x3,
                                               float y3, float, float, float, float, float) {
    if (open)
        calls.push_back(format("triangle", {tx1, ty1, tx2, ty2, tx3, ty3, x1, y1, x2, y2, x3, y3, r1, g1, b1}));
}

} // namespace testsupport
