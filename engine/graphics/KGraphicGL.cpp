/*
 * Draws 2D pictures and shapes with fixed-function OpenGL and keeps each picture in a texture. All
 * objects share one record, g_state, which remembers the bound texture, target, blend factors,
 * colour and y flip, so that repeated GL calls can be skipped; code that calls GL directly has to
 * correct or forget those values afterwards. Pixels enter through uploadPixels, which pads them to
 * a texture size; a textured draw then sets its state through setCopyState or setBlendState and
 * sends a triangle strip from the shared quad arrays. A render target is backed by a pixel buffer
 * with its own context, so beginRenderToTarget and endRenderToTarget come in pairs and may nest.
 * initDeviceState has to supply the window first, because drawing and uploading return early
 * without its context.
 */
#include "engine/graphics/KGraphicGL.h"

#include "engine/graphics/KBatchGL.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowGL.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace pgl = plat::gl;

namespace {

// Holds the objects that exist now: the constructor appends and the destructor unlinks, so the
// list owns nothing.
KList<KGraphicGL> g_graphics;
// One cache for all objects, not one per picture. A value of -1 means unknown or none and forces
// the next state call through to GL.
KGLModuleState g_state;

// Turns a blend code from 0 to 10 into its GL factor by position, so the table order is part of
// the contract. A code outside that range, such as -1 or 11, gets the entry at K_BLEND_SRC_ALPHA
// instead of reading past the table.
GLint blendValue(int code) {
    static const GLint kValues[11] = {GL_ZERO,
                                      GL_ONE,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR};
    return kValues[(code >= 0 && code <= 10) ? code : K_BLEND_SRC_ALPHA];
}

// Both targets go off together because an enabled rectangle target takes precedence over an
// enabled 2D one, and a leftover enable would decide which texture is sampled.
void disableBothTargets() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
}

// GL keeps these addresses, so the draw methods only overwrite the array contents before
// glDrawArrays. Whoever points the arrays elsewhere has to have this called again before the next
// quad.
void pointArraysAtQuad() {
    glVertexPointer(2, GL_FLOAT, 0, g_state.quadPositions);
    glTexCoordPointer(2, GL_FLOAT, 0, g_state.quadTexCoords);
}

bool haveContext() {
    return g_state.window && g_state.window->getRenderingContext();
}

} // namespace

KList<KGraphicGL>& KGraphicGL::list() {
    return g_graphics;
}

KGLModuleState& KGraphicGL::state() {
    return g_state;
}

// Starts with empty slots: -1 marks a slot without a texture, and a size of 1 leaves coordinates
// unchanged when they are divided by it. The dirty flags start set so that the first bind sends
// filter and wrap to the new texture.
KGraphicGL::KGraphicGL() {
    for (int i = 0; i < kMaxTextures; ++i) {
        m_names[i] = m_formats[i] = -1;
        m_textureWidths[i] = m_textureHeights[i] = 1.0f;
        m_targets[i] = GL_TEXTURE_2D;
        m_filterDirty[i] = m_wrapDirty[i] = true;
    }
    g_graphics.append(this);
}

KGraphicGL::~KGraphicGL() {
    // A target deleted while drawn into must not stay on the stack.
    if (g_state.targets.contains(this))
        g_state.targets.clear();
    freePicture();
    g_graphics.unlink(this);
}

// ---------------------------------------------------------------------------
// Settings

GLint KGraphicGL::filterValue() const {
    // Mip-map filters apply only when minifying; applyFilter relies on that when it decides
    // whether to set the magnification filter too.
    if (m_mipMapping)
        return m_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    return m_linear ? GL_LINEAR : GL_NEAREST;
}

// Modes 0, 1 and 2 mean clamp, repeat and mirror; other values clamp.
GLint KGraphicGL::wrapValue() const {
    static const GLint kWraps[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};
    return kWraps[(m_wrap >= 0 && m_wrap <= 2) ? m_wrap : 0];
}

// GL texture parameters belong to the bound texture, so a changed setting is only noted here and
// sent by bindSlot at the next use. Existing flags are kept, since an earlier change may still be
// waiting. Empty slots are skipped because deleteTexture leaves them dirty anyway.
void KGraphicGL::markDirty(bool filter, bool wrap) {
    for (int i = 0; i < kMaxTextures; ++i) {
        if (m_names[i] == -1)
            continue;
        m_filterDirty[i] = m_filterDirty[i] || filter;
        m_wrapDirty[i] = m_wrapDirty[i] || wrap;
    }
}

void KGraphicGL::setMipMapping(bool enabled) {
    if (enabled == m_mipMapping)
        return;
    m_mipMapping = enabled;
    markDirty(true, false);
}

void KGraphicGL::setTextureQuality(bool linear) {
    m_linear = linear;
    markDirty(true, false);
}

void KGraphicGL::setTextureWrap(int mode) {
    KGraphicBase::setTextureWrap(mode);
    markDirty(false, true);
}

// Counts as tinted once a component is below 1. Opaque white multiplies texels by 1, so it needs
// no colour call.
bool KGraphicGL::tinted() const {
    return m_blitColor[0] < 1 || m_blitColor[1] < 1 || m_blitColor[2] < 1 || m_blitColor[3] < 1;
}

// Gives the divisor that turns texels into texture coordinates: the texture width for a 2D
// texture, whose coordinates run from 0 to 1, and 1 for a rectangle texture, which is addressed in
// texels.
float KGraphicGL::getTextureScaleX() {
    return m_targets[0] == GL_TEXTURE_2D ? m_textureWidths[0] : 1.0f;
}

float KGraphicGL::getTextureScaleY() {
    return m_targets[0] == GL_TEXTURE_2D ? m_textureHeights[0] : 1.0f;
}

// ---------------------------------------------------------------------------
// State cache

void KGraphicGL::forgetBinding() {
    // Changes the cache only and makes no GL call. The next bindSlot with a texture then binds
    // again, and scales of 1 leave coordinates as they are.
    g_state.boundTexture = -1;
    g_state.enabledTarget = -1;
    g_state.scaleX = g_state.scaleY = 1;
}

// Brings both GL and the cache to the same known state: no texture, white colour, only the vertex
// array on, and arrays pointing at the shared quad. It is needed after each context switch, since
// every context has its own state and the cached values describe the previous one. A context must
// be current.
void KGraphicGL::resetCache() {
    forgetBinding();
    g_state.blendSource = g_state.blendDest = -1;
    g_state.colourSet = false;
    g_state.ownerBatch = nullptr;
    disableBothTargets();
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    pointArraysAtQuad();
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::initDeviceState(KWindowGL* window) {
    g_state.window = window;
    g_state.targets.clear();
    forgetBinding();
    g_state.blendSource = g_state.blendDest = -1;
    g_state.colourSet = false;
    g_state.ownerBatch = nullptr;
    // The cache has been cleared by now, so a null window also leaves haveContext false and the
    // draw methods idle.
    if (!window || !window->getRenderingContext())
        return;
    g_state.flipHeight = float(window->getHeight());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    resetCache();
    // This call bypasses blendFunc and leaves the cached factors at -1, so the first cached
    // request is sent to GL whatever its factors are.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void KGraphicGL::endFrame() {
    if (!haveContext())
        return;
    // Ends the targets still open, innermost first. With A below B, ending B pops it and begins A
    // again, which takes the depth from 2 to 1; the next turn ends A and the loop stops at 0.
    while (KGraphicGL* target = g_state.targets.current()) {
        KMiscTools::log("OpenGL: missing endRenderToTarget");
        // endRenderToTarget returns early when the object has no pixel buffer context, which
        // leaves the depth unchanged. Comparing the depth before and after is what keeps this loop
        // finite.
        const int before = g_state.targets.depth();
        target->endRenderToTarget();
        if (g_state.targets.depth() >= before)
            g_state.targets.pop(); // a target that cannot end is dropped
    }
    forgetBinding();
    g_state.blendSource = g_state.blendDest = -1;
    g_state.colourSet = false;
    g_state.targets.clear();
    disableBothTargets();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1, 1, 1, 1);
}

// Skips the GL call when both factors are already set. Callers that cannot rely on the cache first
// store -1, which equals no GL factor.
void KGraphicGL::blendFunc(GLint source, GLint dest) {
    if (g_state.blendSource == source && g_state.blendDest == dest)
        return;
    glBlendFunc(GLenum(source), GLenum(dest));
    g_state.blendSource = source;
    g_state.blendDest = dest;
}

// Sets colourSet so that a later untinted draw knows it has to go back to white; otherwise this
// colour would tint the next picture.
void KGraphicGL::setColour(float red, float green, float blue, float alpha) {
    glColor4f(red, green, blue, alpha);
    g_state.colourSet = true;
}

// Takes the vertex arrays back from a batch. The draw methods call it before filling the shared
// quad, because GL would otherwise read the vertices from wherever the arrays pointed last. It
// does nothing when no batch is recorded as owner.
void KGraphicGL::releaseOwnerBatch() {
    if (!g_state.ownerBatch)
        return;
    g_state.ownerBatch = nullptr;
    glDisableClientState(GL_COLOR_ARRAY);
    pointArraysAtQuad();
}

// Acts on whichever texture is bound to the slot's target, so the slot has to be bound before the
// call.
void KGraphicGL::applyFilter(int slot) const {
    const GLenum target = m_targets[slot];
    const GLint filter = filterValue();
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    // Magnification has no mip-map filters: those leave it as it is.
    if (filter == GL_LINEAR || filter == GL_NEAREST)
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
}

// Needs the slot's texture bound. Rectangle textures cannot repeat or mirror, so an ordinary
// picture that asks for either is moved to a 2D texture first.
void KGraphicGL::applyWrap(int slot) {
    GLint wrap = wrapValue();
    if (m_targets[slot] == GL_TEXTURE_RECTANGLE && wrap != GL_CLAMP_TO_EDGE) {
        if (m_pbuffer)
            wrap = GL_CLAMP_TO_EDGE; // a render target keeps its pixel buffer's target
        else
            convertToPowerOfTwoTarget(slot);
    }
    // The target is read again here because the conversion above may have changed it to
    // GL_TEXTURE_2D.
    glTexParameteri(m_targets[slot], GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(m_targets[slot], GL_TEXTURE_WRAP_T, wrap);
}

// Rebuilds a rectangle texture as a 2D one with the same size and texels. No rescaling is needed
// because sizeTexture rounds each side to a power of two separately, for example 512 x 128. The
// rectangle texture has to be bound on entry, since glGetTexImage reads the bound one.
void KGraphicGL::convertToPowerOfTwoTarget(int slot) {
    const int tw = int(m_textureWidths[slot]), th = int(m_textureHeights[slot]);
    std::vector<uint32_t> texels(size_t(tw) * size_t(th));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    GLuint name = GLuint(m_names[slot]);
    glDeleteTextures(1, &name);
    // A GL texture keeps the target it was first bound to, so the other target needs a fresh name.
    glGenTextures(1, &name);
    m_names[slot] = GLint(name);
    m_targets[slot] = GL_TEXTURE_2D;
    glDisable(GL_TEXTURE_RECTANGLE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, m_formats[slot], tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The new texture starts with GL's default parameters, so the filter has to be sent again;
    // applyWrap sets the wrap after this returns.
    applyFilter(slot);
    // The cache still names the deleted texture. The scales change as well: rectangle coordinates
    // were divided by 1, while 2D ones have to be divided by the texture size.
    g_state.boundTexture = GLint(name);
    g_state.enabledTarget = GL_TEXTURE_2D;
    g_state.scaleX = float(tw);
    g_state.scaleY = float(th);
}

// Makes a slot's texture current and skips whatever the cache says is in place. An empty slot
// switches texturing off, which makes drawStretchedQuad draw nothing. The scales stored here are
// the ones the draw methods divide by, so they have to be read after this call.
void KGraphicGL::bindSlot(KGraphicGL* p, int slot) {
    const GLint name = p->m_names[slot];
    if (name != g_state.boundTexture) {
        if (name == -1) {
            forgetBinding();
            disableBothTargets();
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            // The coordinate array is off exactly while no texture is recorded as bound, so it is
            // switched on only when leaving that state.
            if (g_state.boundTexture == -1)
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            const GLenum target = p->m_targets[slot];
            if (GLint(target) != g_state.enabledTarget) {
                disableBothTargets();
                glEnable(target);
                g_state.enabledTarget = GLint(target);
            }
            glBindTexture(target, GLuint(name));
            g_state.boundTexture = name;
            const bool rectangle = target == GL_TEXTURE_RECTANGLE;
            g_state.scaleX = rectangle ? 1.0f : p->m_textureWidths[slot];
            g_state.scaleY = rectangle ? 1.0f : p->m_textureHeights[slot];
        }
    }
    if (name == -1)
        return;
    // Runs even when the texture was already bound, because a setting may have changed since the
    // last draw. The texture is current at this point, as applyFilter and applyWrap require.
    if (p->m_filterDirty[slot]) {
        p->m_filterDirty[slot] = false;
        p->applyFilter(slot);
    }
    if (p->m_wrapDirty[slot]) {
        p->m_wrapDirty[slot] = false;
        p->applyWrap(slot);
    }
}

// Prepares an opaque draw: blending is off, so alpha is written but does not mix with the
// background. A tint still multiplies the texels.
void KGraphicGL::setCopyState(KGraphicGL* p, int slot) {
    if (!p || !haveContext())
        return;
    bindSlot(p, slot);
    glDisable(GL_BLEND);
    if (p->tinted())
        setColour(p->m_blitColor[0], p->m_blitColor[1], p->m_blitColor[2], p->m_blitColor[3]);
    else if (g_state.colourSet) {
        // White is restored only if some earlier call changed the colour, which saves a GL call in
        // a run of untinted draws.
        glColor4f(1, 1, 1, 1);
        g_state.colourSet = false;
    }
}

// Prepares a blended draw with the picture's own factors. The factor scales the tint's alpha: a
// blit alpha of 0.5 with a factor of 0.5 gives 0.25. An untinted picture with a factor below 1 is
// drawn in white with that alpha.
void KGraphicGL::setBlendState(KGraphicGL* p, int slot, float factor) {
    if (!p || !haveContext())
        return;
    bindSlot(p, slot);
    glEnable(GL_BLEND);
    blendFunc(blendValue(p->m_sourceFactor), blendValue(p->m_destFactor));
    if (p->tinted())
        setColour(p->m_blitColor[0], p->m_blitColor[1], p->m_blitColor[2], p->m_blitColor[3] * factor);
    else if (factor < 1)
        setColour(1, 1, 1, factor);
    else if (g_state.colourSet) {
        glColor4f(1, 1, 1, 1);
        g_state.colourSet = false;
    }
}

// Prepares a flat-coloured draw. Texturing has to be off, or the shape would be multiplied by a
// texel of the last picture. With a null p, as from fillRect, ordinary alpha blending replaces an
// object's factors.
void KGraphicGL::setUntexturedState(KGraphicGL* p, float red, float green, float blue, float alpha) {
    if (!haveContext())
        return;
    if (g_state.boundTexture != -1 || g_state.enabledTarget != -1) {
        forgetBinding();
        disableBothTargets();
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glEnable(GL_BLEND);
    if (p)
        blendFunc(blendValue(p->m_sourceFactor), blendValue(p->m_destFactor));
    else
        blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setColour(red, green, blue, alpha);
}

void KGraphicGL::fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    if (alpha <= 0 || !haveContext())
        return;
    setUntexturedState(nullptr, red, green, blue, alpha);
    releaseOwnerBatch();
    // Callers count y downwards while GL counts upwards: with a flipHeight of 480, a y of 10
    // becomes 470.
    const float h = g_state.flipHeight;
    const float points[8] = {x1, h - y1, x2, h - y1, x1, h - y2, x2, h - y2};
    std::memcpy(g_state.quadPositions, points, sizeof points);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// ---------------------------------------------------------------------------
// Textures

void KGraphicGL::sizeTexture(int width, int height, bool renderTarget, int& tw, int& th, GLenum& target) const {
    // Render targets get at least 64 texels per side, so a 20 x 20 request is given 64 x 64.
    const int minimum = renderTarget ? 64 : 1;
    const bool rectangles = g_state.window && g_state.window->supportsNonSquareTextures();
    // Pictures that repeat or mirror need a power-of-two target: rectangle
    // textures only clamp.
    const bool wraps = !renderTarget && m_wrap != 0;
    // Sides are rounded separately only when rectangle textures are supported and mip-mapping is
    // off. A 300 x 100 picture then gets 512 x 128, as a rectangle texture if it clamps and as a
    // 2D one if it wraps. Otherwise it gets a 512 x 512 2D texture, and the mip-map loop in
    // uploadPixels relies on that square.
    if (rectangles && !m_mipMapping) {
        tw = nextPowerOfTwo(std::max(width, minimum));
        th = nextPowerOfTwo(std::max(height, minimum));
        target = (tw == th || wraps) ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE;
    } else {
        tw = th = nextPowerOfTwo(std::max({width, height, minimum}));
        target = GL_TEXTURE_2D;
    }
}

// Copies the picture into the top left of a wider texture buffer. The caller has to size the
// buffer for textureWidth and at least height rows; texels outside the picture keep the value they
// had. Colour key and mask count only when the picture has alpha.
void KGraphicGL::copyPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height, int textureWidth,
                            std::vector<uint32_t>& out) const {
    std::vector<uint32_t> prepared;
    const uint32_t* rows = pixels;
    if (m_alpha) {
        prepared.resize(size_t(width) * size_t(height));
        keyAndBleed(pixels, mask, width, height, m_colorKeyEnabled, m_colorKey, prepared.data());
        rows = prepared.data();
    }
    // Source and destination rows differ in length, so each is copied by itself: for a width of
    // 300 in a 512 texture, row 2 goes from offset 600 to offset 1024.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(textureWidth), rows + size_t(y) * size_t(width), size_t(width) * 4);
}

// Returns a slot to the state the constructor gave it, and may be called on an empty slot. Without
// a context no GL call is made and only the record is reset.
void KGraphicGL::deleteTexture(int slot) {
    if (m_names[slot] != -1) {
        if (haveContext()) {
            // GL may hand out a deleted name again. If the cache kept it, bindSlot would take the
            // new texture for the bound one and skip the bind.
            if (g_state.boundTexture == m_names[slot])
                forgetBinding();
            GLuint name = GLuint(m_names[slot]);
            glDeleteTextures(1, &name);
        }
    }
    m_names[slot] = m_formats[slot] = -1;
    m_textureWidths[slot] = m_textureHeights[slot] = 1.0f;
    m_targets[slot] = GL_TEXTURE_2D;
    m_filterDirty[slot] = m_wrapDirty[slot] = true;
}

// Replaces the picture with a single texture in slot 0. Invalid input returns false before
// anything is released, so the old picture survives.
bool KGraphicGL::uploadPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height) {
    if (!haveContext() || !pixels || width <= 0 || height <= 0)
        return false;
    if (m_pbuffer)
        freePicture(); // a former render target becomes an ordinary picture
    for (int i = 1; i < kMaxTextures; ++i)
        deleteTexture(i);
    m_textureCount = 1;
    int tw = 0, th = 0;
    GLenum target = GL_TEXTURE_2D;
    sizeTexture(width, height, false, tw, th, target);
    const GLint format = m_alpha ? (m_trueColour ? GL_RGBA8 : GL_RGBA) : (m_trueColour ? GL_RGB8 : GL_RGB);
    std::vector<uint32_t> texels(size_t(tw) * size_t(th), 0);
    copyPixels(pixels, m_alpha ? mask : nullptr, width, height, tw, texels);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is kept when size, format and target all match, which is common for pictures of
    // similar size: 300 x 200 and 400 x 250 can both land in 512 x 256. The whole texture is sent,
    // zero padding included, so nothing of a larger predecessor remains around the new picture.
    const bool reuse = m_names[0] != -1 && m_textureWidths[0] == float(tw) && m_textureHeights[0] == float(th) &&
                       m_formats[0] == format && m_targets[0] == target;
    if (reuse) {
        glBindTexture(target, GLuint(m_names[0]));
        glTexSubImage2D(target, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    } else {
        deleteTexture(0);
        GLuint name = 0;
        glGenTextures(1, &name);
        m_names[0] = GLint(name);
        m_textureWidths[0] = float(tw);
        m_textureHeights[0] = float(th);
        m_formats[0] = format;
        m_targets[0] = target;
        glBindTexture(target, name);
        glTexImage2D(target, 0, format, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    // The texture may be new and carry GL's defaults, so the next bindSlot sends both settings.
    m_filterDirty[0] = m_wrapDirty[0] = true;

    if (m_mipMapping) {
        // Each level halves the picture (keyed and bled already) and the
        // square texture side, down to 1 x 1.
        KImage level;
        const size_t n = size_t(width) * size_t(height);
        auto* copy = new uint32_t[n];
        // Cuts the picture out of the padded rows, so that shrinking it does not mix the empty
        // padding into its edges.
        for (int y = 0; y < height; ++y)
            std::memcpy(copy + size_t(y) * width, texels.data() + size_t(y) * tw, size_t(width) * 4);
        level.setPixels(width, height, true, copy);
        int pw = width, ph = height;
        // For a 300 x 100 picture in a 512 texture, level 1 has side 256 with a 150 x 50 picture
        // and level 2 has side 128 with 75 x 25. Picture and texture halve together, so the same
        // coordinates fit each level. Once a picture side reaches 0 the level is sent as zeros,
        // since GL needs the chain complete down to 1 x 1.
        for (int side = tw, l = 1; side > 1; ++l) {
            side /= 2;
            pw /= 2;
            ph /= 2;
            std::vector<uint32_t> buffer(size_t(side) * size_t(side), 0);
            if (pw > 0 && ph > 0) {
                level.resample(pw, ph);
                for (int y = 0; y < ph; ++y)
                    std::memcpy(buffer.data() + size_t(y) * side, level.getPixels() + size_t(y) * pw, size_t(pw) * 4);
            }
            glTexImage2D(GL_TEXTURE_2D, l, format, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        }
    }

    // The upload bound its texture without going through bindSlot, so the cache is cleared and GL
    // is put into the matching untextured state.
    forgetBinding();
    disableBothTargets();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    return true;
}

// Releases context, pixel buffer and textures, in that order, and leaves an empty object. The
// handles are cleared and empty slots are skipped, so a second call finds nothing left to release.
void KGraphicGL::freePicture() {
    const KGLEntryPoints& e = KWindowGL::entryPoints();
    if (m_pbufferContext) {
        // Deleting the current context would leave the thread with none, and glDeleteTextures
        // below needs one, so the window's context is made current first.
        if (pgl::currentContext() == m_pbufferContext && g_state.window)
            pgl::makeCurrent(g_state.window->getDeviceContext(), g_state.window->getRenderingContext());
        pgl::deleteContext(m_pbufferContext);
        m_pbufferContext = nullptr;
    }
    if (m_pbuffer) {
        if (e.releasePbufferDC)
            e.releasePbufferDC(m_pbuffer, m_pbufferDC);
        if (e.destroyPbuffer)
            e.destroyPbuffer(m_pbuffer);
    }
    m_pbuffer = nullptr;
    m_pbufferDC = nullptr;
    for (int i = 0; i < kMaxTextures; ++i)
        deleteTexture(i);
    m_textureCount = 0;
    m_picture.freePixels();
    m_mask.freePixels();
}

// ---------------------------------------------------------------------------
// Render targets

bool KGraphicGL::makeRenderTarget(int width, int height, bool, bool alpha, bool depth) {
    KWindowGL* w = g_state.window;
    if (!w || !w->hasRenderTargetSupport() || !haveContext())
        return false;
    // Support is checked before this line, so a missing feature leaves the old picture alone. From
    // here on the picture is gone, whether or not the later steps succeed.
    freePicture();
    if (width <= 0 || height <= 0)
        return false;
    const KGLEntryPoints& e = KWindowGL::entryPoints();
    int tw = 0, th = 0;
    GLenum target = GL_TEXTURE_2D;
    sizeTexture(width, height, true, tw, th, target);

    glFlush();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GLuint name = 0;
    glGenTextures(1, &name);
    m_names[0] = GLint(name);
    m_formats[0] = alpha ? GL_RGBA : GL_RGB;
    m_targets[0] = target;
    m_textureWidths[0] = float(tw);
    m_textureHeights[0] = float(th);
    m_textureCount = 1;
    glBindTexture(target, name);
    // The null pointer reserves storage without sending texels.
    glTexImage2D(target, 0, m_formats[0], tw, th, 0, GL_RGBA, GL_FLOAT, nullptr);
    applyFilter(0);
    applyWrap(0);
    // Filter and wrap were sent just now while the texture was bound, so the first bindSlot need
    // not repeat them.
    m_filterDirty[0] = m_wrapDirty[0] = false;
    forgetBinding();
    disableBothTargets();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();

    // Pairs of attribute and value, closed by a single 0. Alpha and depth bits are requested only
    // when the caller wants them.
    const int attributes[] = {pgl::wgl::kSupportOpenGL,
                              1,
                              pgl::wgl::kDrawToPbuffer,
                              1,
                              pgl::wgl::kBindToTextureRgba,
                              1,
                              pgl::wgl::kDoubleBuffer,
                              0,
                              pgl::wgl::kPixelType,
                              pgl::wgl::kTypeRgba,
                              pgl::wgl::kRedBits,
                              8,
                              pgl::wgl::kGreenBits,
                              8,
                              pgl::wgl::kBlueBits,
                              8,
                              pgl::wgl::kAlphaBits,
                              alpha ? 8 : 0,
                              pgl::wgl::kDepthBits,
                              depth ? 16 : 0,
                              0};
    int formats[2] = {};
    unsigned count = 0;
    if (!e.choosePixelFormat(pgl::currentDC(), attributes, nullptr, 2, formats, &count) || count == 0) {
        KMiscTools::log("OpenGL: wglChoosePixelFormatARB ERROR");
        return false;
    }
    // Format and target have to agree with the texture created above, because endRenderToTarget
    // binds this buffer as that texture's image.
    const int pbufferAttributes[] = {pgl::wgl::kTextureFormat,
                                     alpha ? pgl::wgl::kTextureRgba : pgl::wgl::kTextureRgb,
                                     pgl::wgl::kTextureTarget,
                                     target == GL_TEXTURE_RECTANGLE ? pgl::wgl::kTextureRectangleNV
                                                                    : pgl::wgl::kTexture2D,
                                     pgl::wgl::kMipmapTexture,
                                     0,
                                     0};
    m_pbuffer = e.createPbuffer(pgl::currentDC(), formats[0], tw, th, pbufferAttributes);
    if (!m_pbuffer) {
        KMiscTools::log("OpenGL: wglCreatePbufferARB ERROR");
        return false;
    }
    m_pbufferDC = e.getPbufferDC(m_pbuffer);
    m_pbufferContext = pgl::createContext(m_pbufferDC);
    // The buffer is asked for its real size, which then serves as viewport and coordinate scale.
    // The requested size stands if the query writes nothing.
    int actualW = tw, actualH = th;
    e.queryPbuffer(m_pbuffer, pgl::wgl::kPbufferWidth, &actualW);
    e.queryPbuffer(m_pbuffer, pgl::wgl::kPbufferHeight, &actualH);
    m_textureWidths[0] = float(actualW);
    m_textureHeights[0] = float(actualH);
    m_width = float(width);
    m_height = float(height);
    m_alpha = alpha;
    m_isRenderTarget = true;
    // Sharing lets textures loaded in the window's context be drawn into the target. It is done
    // right after the context is created, because wglShareLists requires the second context to
    // have no objects of its own yet.
    pgl::shareLists(w->getRenderingContext(), m_pbufferContext);
    m_clearPending = true;
    return true;
}

// Redirects drawing into the pixel buffer until endRenderToTarget. It does nothing, and pushes
// nothing, for an object without a pixel buffer context.
void KGraphicGL::beginRenderToTarget() {
    KWindowGL* w = g_state.window;
    if (!m_pbufferContext || !w)
        return;
    const KGLEntryPoints& e = KWindowGL::entryPoints();
    g_state.targets.push(this);
    // A buffer may not be drawn into while it is bound as a texture image, so the binding made by
    // the last endRenderToTarget is undone first.
    e.releaseTexImage(m_pbuffer, pgl::wgl::kFrontLeft);
    pgl::makeCurrent(m_pbufferDC, m_pbufferContext);
    const int pw = int(m_textureWidths[0]), ph = int(m_textureHeights[0]);
    w->setTargetView(pw, ph, true);
    float saved[4];
    // The window's clear colour is borrowed: it is saved, set to transparent black for the
    // setWorldView call and then put back, so the window's own setting is unchanged.
    std::memcpy(saved, w->getClearColor(), sizeof saved);
    w->setClearColor(0, 0, 0, 0);
    glViewport(0, 0, pw, ph);
    glDisable(GL_SCISSOR_TEST);
    // The pending flag is true only for the first begin after makeRenderTarget; later begins pass
    // false.
    w->setWorldView(0, 0, 0, 1, m_clearPending);
    m_clearPending = false;
    w->setClearColor(saved[0], saved[1], saved[2], saved[3]);
    // Inside a target the flip h - y becomes -y, so a destY of 10 goes out as -10.
    // endRenderToTarget puts the window height back.
    g_state.flipHeight = 0;
    resetCache();
}

// Switches back to the window's context and turns the finished buffer into this picture's texture,
// after which it can be blitted like any other.
void KGraphicGL::endRenderToTarget() {
    KWindowGL* w = g_state.window;
    if (!m_pbufferContext || !w)
        return;
    const KGLEntryPoints& e = KWindowGL::entryPoints();
    glFlush();
    pgl::makeCurrent(w->getDeviceContext(), w->getRenderingContext());
    // bindTexImage attaches the buffer to the currently bound texture, so the bind has to come
    // first and in the window's context. These direct calls bypass the cache, which is why
    // resetCache follows them.
    glEnable(m_targets[0]);
    glBindTexture(m_targets[0], GLuint(m_names[0]));
    e.bindTexImage(m_pbuffer, pgl::wgl::kFrontLeft);
    resetCache();
    g_state.flipHeight = float(w->getHeight());
    w->setTargetView(w->getWidth(), w->getHeight(), false);
    w->usePictureViewport();
    w->setWorldView(0, 0, 0, 1, false);
    if (g_state.targets.current() == this)
        g_state.targets.pop();
    // The target under this one is begun again, which pushes it back.
    if (KGraphicGL* outer = g_state.targets.current()) {
        g_state.targets.pop();
        outer->beginRenderToTarget();
    }
}

// Ordinary pictures have no pixel buffer and are reported as not lost; so is a target whose query
// is unavailable or fails.
bool KGraphicGL::isRenderTargetLost() {
    if (!m_pbuffer)
        return false;
    int lost = 0;
    const KGLEntryPoints& e = KWindowGL::entryPoints();
    return e.queryPbuffer && e.queryPbuffer(m_pbuffer, pgl::wgl::kPbufferLost, &lost) && lost != 0;
}

// ---------------------------------------------------------------------------
// Drawing

void KGraphicGL::drawStretchedQuad(float x1, float y1, float x2, float y2, float left, float top, float right,
                                   float bottom, bool flipX, bool flipY) {
    // Relies on setCopyState or setBlendState having run just before; a picture without a texture
    // ends here.
    if (g_state.boundTexture == -1)
        return;
    releaseOwnerBatch();
    // Flipping swaps the destination edges and leaves the texture coordinates alone, so the
    // picture is mirrored within the same area.
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const float sx = g_state.scaleX, sy = g_state.scaleY;
    // Texels become texture coordinates: in a 512 wide 2D texture an x of 128 gives 0.25, while in
    // a rectangle texture the scale is 1 and it stays 128.
    const float u1 = x1 / sx, u2 = x2 / sx, v1 = y1 / sy, v2 = y2 / sy;
    // Strip order is top left, top right, bottom left, bottom right; positions and coordinates
    // have to use the same order.
    const float tex[8] = {u1, v1, u2, v1, u1, v2, u2, v2};
    const float pos[8] = {left, top, right, top, left, bottom, right, bottom};
    std::memcpy(g_state.quadTexCoords, tex, sizeof tex);
    std::memcpy(g_state.quadPositions, pos, sizeof pos);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void KGraphicGL::drawTexturedQuad(float x1, float y1, float x2, float y2, float left, float top, bool flipX,
                                  bool flipY) {
    // The size on screen equals the source size. The bottom is the top minus the height, because y
    // has been flipped to point upwards by now.
    drawStretchedQuad(x1, y1, x2, y2, left, top, left + (x2 - x1), top - (y2 - y1), flipX, flipY);
}

void KGraphicGL::blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX, bool flipY) {
    if (!haveContext())
        return;
    setCopyState(this, 0);
    drawTexturedQuad(x1, y1, x2, y2, destX, g_state.flipHeight - destY, flipX, flipY);
}

void KGraphicGL::blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                                bool flipY) {
    if (!haveContext())
        return;
    setBlendState(this, 0, 1);
    drawTexturedQuad(x1, y1, x2, y2, destX, g_state.flipHeight - destY, flipX, flipY);
}

// Draws a piece turned and zoomed about its centre, which centreX and centreY shift. A blend of 0
// or less skips the draw only when blending.
void KGraphicGL::fxBlit(bool blended, float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                        float zoom, float blend, bool flipX, bool flipY, float centreX, float centreY) {
    if (zoom <= 0 || (blended && blend <= 0) || !haveContext())
        return;
    if (blended)
        setBlendState(this, 0, blend);
    else
        setCopyState(this, 0);
    const float cx = (x2 - x1) / 2 + centreX, cy = (y2 - y1) / 2 + centreY;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL applies these to the vertices in reverse: scale, rotate, then move. A 64 x 32 piece at
    // (100, 50) with a flipHeight of 480 has cx 32 and cy 16, so the origin moves to (132, 414).
    // The quad starts at (-32, 16) around it, which without rotation or zoom puts its top left at
    // (100, 430), and 430 is 480 - 50.
    glTranslatef(destX + cx, g_state.flipHeight - destY - cy, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 1);
    drawTexturedQuad(x1, y1, x2, y2, -cx, cy, flipX, flipY);
    glPopMatrix();
}

void KGraphicGL::blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle, float zoom,
                             bool flipX, bool flipY, float centreX, float centreY) {
    fxBlit(false, x1, y1, x2, y2, destX, destY, angle, zoom, 1, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                  float zoom, float blend, bool flipX, bool flipY, float centreX, float centreY) {
    fxBlit(true, x1, y1, x2, y2, destX, destY, angle, zoom, blend, flipX, flipY, centreX, centreY);
}

void KGraphicGL::blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                        float dy2, float blend, float angle, bool flipX, bool flipY, float centreX,
                                        float centreY) {
    if (blend <= 0 || !haveContext())
        return;
    setBlendState(this, 0, blend);
    const float cx = (dx2 - dx1) / 2 + centreX, cy = (dy2 - dy1) / 2 + centreY;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(dx1 + cx, g_state.flipHeight - dy1 - cy, 0);
    glRotatef(angle, 0, 0, 1);
    // The corners are given relative to the pivot. For a destination from (100, 50) to (300, 150),
    // cx is 100 and cy 50, so the quad runs from (-100, 50) to (100, -50). A centreX of 10 moves
    // the pivot right, and the horizontal edges become -110 and 90.
    drawStretchedQuad(sx1, sy1, sx2, sy2, -cx, cy, (dx2 - dx1) - cx, cy - (dy2 - dy1), flipX, flipY);
    glPopMatrix();
}

void KGraphicGL::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                   float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                   float dx4, float dy4) {
    if (!haveContext())
        return;
    setBlendState(this, 0, 1);
    releaseOwnerBatch();
    // Without a texture the quad is drawn in the blit colour.
    if (g_state.boundTexture == -1)
        setColour(m_blitColor[0], m_blitColor[1], m_blitColor[2], m_blitColor[3]);
    // Read after setBlendState, because binding the texture is what sets the scales.
    const float sx = g_state.scaleX, sy = g_state.scaleY, h = g_state.flipHeight;
    // Strip order 1, 2, 4, 3: the triangles (1, 2, 4) and (2, 4, 3).
    const float tex[8] = {sx1 / sx, sy1 / sy, sx2 / sx, sy2 / sy, sx4 / sx, sy4 / sy, sx3 / sx, sy3 / sy};
    const float pos[8] = {dx1, h - dy1, dx2, h - dy2, dx4, h - dy4, dx3, h - dy3};
    std::memcpy(g_state.quadTexCoords, tex, sizeof tex);
    std::memcpy(g_state.quadPositions, pos, sizeof pos);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void KGraphicGL::blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic* maskGraphic, float mx1,
                                  float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2,
                                  bool flipX, bool flipY) {
    // Draws nothing unless the mask is a graphic of this class and the context offers a second
    // texture unit.
    auto* mask = dynamic_cast<KGraphicGL*>(maskGraphic);
    KWindowGL* w = g_state.window;
    const KGLEntryPoints& e = KWindowGL::entryPoints();
    if (!mask || !haveContext() || !w->hasMultitexture() || !e.activeTexture || !e.clientActiveTexture)
        return;
    releaseOwnerBatch();
    // Binds directly rather than through bindSlot, since the cache describes a single texture
    // unit. Filter and wrap are sent on each call for the same reason.
    auto bindUnit = [](KGraphicGL* p) {
        disableBothTargets();
        if (p->m_names[0] == -1)
            return;
        const GLenum target = p->m_targets[0];
        glEnable(target);
        glBindTexture(target, GLuint(p->m_names[0]));
        p->applyFilter(0);
        p->applyWrap(0);
    };
    // Same rule as getTextureScaleX, applied to either picture, with 1 for an empty slot.
    auto scaleOf = [](const KGraphicGL* p, bool x) {
        if (p->m_names[0] == -1 || p->m_targets[0] == GL_TEXTURE_RECTANGLE)
            return 1.0f;
        return x ? p->m_textureWidths[0] : p->m_textureHeights[0];
    };

    e.activeTexture(GL_TEXTURE0_ARB);
    bindUnit(this);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    e.activeTexture(GL_TEXTURE1_ARB);
    bindUnit(mask);
    // Unit 1 passes the colour of unit 0 through and multiplies the alphas. A picture alpha of 0.8
    // under a mask alpha of 0.5 comes out as 0.4, and the mask's own colour is ignored.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    e.activeTexture(GL_TEXTURE0_ARB);

    // The binds above went past the cache, and applyWrap may even have stored the mask's texture
    // in it, so the record is rewritten to describe unit 0.
    g_state.boundTexture = m_names[0];
    g_state.enabledTarget = m_names[0] == -1 ? -1 : GLint(m_targets[0]);
    g_state.scaleX = scaleOf(this, true);
    g_state.scaleY = scaleOf(this, false);
    g_state.ownerBatch = nullptr;
    g_state.colourSet = false;
    glEnable(GL_BLEND);
    // Storing -1 first makes blendFunc send the factors even if the cache held the same ones.
    g_state.blendSource = g_state.blendDest = -1;
    blendFunc(blendValue(m_sourceFactor), blendValue(m_destFactor));
    setColour(m_blitColor[0], m_blitColor[1], m_blitColor[2], m_blitColor[3]);

    const float h = g_state.flipHeight;
    float left = dx1, right = dx2, top = h - dy1, bottom = h - dy2;
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const float pw = scaleOf(this, true), ph = scaleOf(this, false);
    // The mask has its own scale because its texture may differ in size and target from the
    // picture's.
    const float mw = scaleOf(mask, true), mh = scaleOf(mask, false);
    const float pos[8] = {left, top, right, top, left, bottom, right, bottom};
    const float tex0[8] = {sx1 / pw, sy1 / ph, sx2 / pw, sy1 / ph, sx1 / pw, sy2 / ph, sx2 / pw, sy2 / ph};
    const float tex1[8] = {mx1 / mw, my1 / mh, mx2 / mw, my1 / mh, mx1 / mw, my2 / mh, mx2 / mw, my2 / mh};
    std::memcpy(g_state.quadPositions, pos, sizeof pos);
    std::memcpy(g_state.quadTexCoords, tex0, sizeof tex0);
    std::memcpy(g_state.quadTexCoords2, tex1, sizeof tex1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, g_state.quadTexCoords);
    // Coordinate arrays belong to the client unit selected here, which is separate from the unit
    // chosen by activeTexture. The array is switched off again before returning to unit 0.
    e.clientActiveTexture(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, g_state.quadTexCoords2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    e.clientActiveTexture(GL_TEXTURE0_ARB);

    // Unit 1 has to be off again, or later draws that know only unit 0 would still be multiplied
    // by the mask.
    e.activeTexture(GL_TEXTURE1_ARB);
    disableBothTargets();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    e.activeTexture(GL_TEXTURE0_ARB);
    // Keeps the rule bindSlot depends on: with no texture recorded as bound, the coordinate array
    // is off.
    if (m_names[0] == -1)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    pointArraysAtQuad();
    glColor4f(1, 1, 1, 1);
    g_state.colourSet = false;
}

// Common path of the point, line and quad methods: sets flat colour with this object's blend
// factors, flips y and draws. The points go into the shared quad array, so count has to stay
// within its room; the callers pass at most four.
void KGraphicGL::untextured(const float (*points)[2], int count, GLenum mode, float red, float green, float blue,
                            float alpha) {
    if (alpha <= 0 || !haveContext())
        return;
    setUntexturedState(this, red, green, blue, alpha);
    releaseOwnerBatch();
    const float h = g_state.flipHeight;
    for (int i = 0; i < count; ++i) {
        g_state.quadPositions[2 * i] = points[i][0];
        g_state.quadPositions[2 * i + 1] = h - points[i][1];
    }
    glDrawArrays(mode, 0, count);
}

void KGraphicGL::plotPixel(float x, float y, float red, float green, float blue, float alpha) {
    const float p[1][2] = {{x, y}};
    untextured(p, 1, GL_POINTS, red, green, blue, alpha);
}

void KGraphicGL::drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    const float p[2][2] = {{x1, y1}, {x2, y2}};
    untextured(p, 2, GL_LINES, red, green, blue, alpha);
}

void KGraphicGL::drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    const float p[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    untextured(p, 4, GL_TRIANGLE_STRIP, red, green, blue, alpha);
}

void KGraphicGL::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float red,
                          float green, float blue, float alpha) {
    // Corners arrive in order around the outline, while a strip needs the last two exchanged;
    // without that the two triangles would overlap and leave a gap.
    const float p[4][2] = {{x1, y1}, {x2, y2}, {x4, y4}, {x3, y3}};
    untextured(p, 4, GL_TRIANGLE_STRIP, red, green, blue, alpha);
}

// ---------------------------------------------------------------------------
// Capture and saving

bool KGraphicGL::grabBackBuffer(KGraphicGrabCallback callback, bool, const KGraphicPiece*) {
    KWindowGL* w = g_state.window;
    KImage image;
    // The window is read before anything is freed, so a failed grab keeps the old picture.
    if (!haveContext() || !w->getBackBufferAsImage(&image) || !image.getPixels())
        return false;
    freePicture();
    forgetRestoreSources();
    if (callback) {
        uint32_t* px = image.getPixels();
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                uint32_t& p = px[size_t(y) * image.getWidth() + x];
                // Red sits in the lowest byte. After the callback the pixel is packed again from
                // r, g and b with full alpha: 255, 128, 0 becomes 0xFF0080FF.
                unsigned char r = p & 255, g = (p >> 8) & 255, b = (p >> 16) & 255;
                callback(x, y, r, g, b);
                p = 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
            }
    }
    // The callback has run by now, so its x and y refer to the back buffer's size and not to the
    // resampled one.
    if (w->isCorrectionActive())
        image.resample(w->getWidth(), w->getHeight());
    m_width = float(image.getWidth());
    m_height = float(image.getHeight());
    m_trueColour = true;
    // Set before uploadPixels, which reads this flag to pick a format without alpha and to skip
    // colour keying.
    m_alpha = false;
    return uploadPixels(image.getPixels(), nullptr, image.getWidth(), image.getHeight());
}

// Reads the picture back from its texture instead of from kept pixels, so it also covers render
// targets.
bool KGraphicGL::savePicture(const char* path, int format) {
    const int w = int(m_width), h = int(m_height);
    if (w <= 0 || h <= 0) {
        KMiscTools::log("OpenGL: failed to encode image in format %d for savePicture", format);
        return false;
    }
    KImage image;
    // The parentheses zero the buffer, so areas the texture does not cover, or a picture without a
    // texture, are saved as transparent black.
    auto* pixels = new uint32_t[size_t(w) * size_t(h)]();
    if (m_names[0] != -1 && haveContext()) {
        const int tw = int(m_textureWidths[0]), th = int(m_textureHeights[0]);
        std::vector<uint32_t> texels(size_t(tw) * size_t(th));
        glBindTexture(m_targets[0], GLuint(m_names[0]));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(m_targets[0], 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The bind above bypassed the cache, so the recorded texture no longer holds.
        forgetBinding();
        // The texture is usually larger than the picture because of its padding, so only the
        // overlap is copied, row by row with separate row lengths.
        for (int y = 0; y < std::min(h, th); ++y)
            std::memcpy(pixels + size_t(y) * w, texels.data() + size_t(y) * tw, size_t(std::min(w, tw)) * 4);
    }
    image.setPixels(w, h, true, pixels);
    return image.encodeToFile(path, format, "OpenGL", "savePicture");
}
