/*
 * Collects textured quads or perspective triangles in plain float arrays and draws them with one
 * glDrawArrays call when the batch ends. The blits append vertices while the batch is open, and
 * endBatch hands the arrays to OpenGL. Storage has to be allocated before beginBatch, or the batch
 * stays closed and the blits do nothing. When the arrays are full or the other kind of shape
 * arrives, flush draws what is pending and reopens with the same picture. The batches share
 * KGraphicGL::state(), whose ownerBatch tells whose colour and texture coordinate arrays are set.
 */
#include "engine/graphics/KBatchGL.h"

#include "engine/graphics/KGraphicGL.h"
#include "engine/window/KWindowGL.h"

#include <cmath>

namespace {

KList<KBatchGL> g_batches;

} // namespace

KList<KBatchGL>& KBatchGL::list() {
    return g_batches;
}

KBatchGL::KBatchGL() {
    g_batches.append(this);
}

KBatchGL::~KBatchGL() {
    // freeBuffer also gives up ownerBatch, which would otherwise go on pointing at a destroyed
    // batch.
    freeBuffer();
    g_batches.unlink(this);
}

bool KBatchGL::allocateBuffer(int quads) {
    // Six vertices are reserved per quad although a quad takes four here, so 10 quads give a
    // capacity of 60 vertices, room for 15 quads before a flush.
    return allocateVertexBuffer(quads * 6, kTransformedVertices);
}

bool KBatchGL::allocateVertexBuffer(int vertices, int kind) {
    if (kind < 0 || kind > 2)
        return false;
    freeBuffer();
    m_capacity = vertices > 0 ? vertices : 0;
    m_pendingQuads = m_pendingTriangles = 0;
    // Triangles need four position floats a vertex; quads pack two into the same array. Kind 2
    // gets no arrays, so beginBatch leaves such a batch closed.
    if (kind <= 1) {
        m_positions.assign(size_t(m_capacity) * 4, 0.0f);
        m_texCoords.assign(size_t(m_capacity) * 2, 0.0f);
        m_colours.assign(size_t(m_capacity) * 4, 0.0f);
    }
    return true;
}

void KBatchGL::freeBuffer() {
    // A batch whose arrays go away must not stay bound as the client arrays.
    if (KGraphicGL::state().ownerBatch == this && KWindowGL::current())
        KGraphicGL::releaseOwnerBatch();
    else if (KGraphicGL::state().ownerBatch == this)
        KGraphicGL::state().ownerBatch = nullptr;
    m_bufferObject = -1;
    m_positions.clear();
    m_positions.shrink_to_fit();
    m_texCoords.clear();
    m_texCoords.shrink_to_fit();
    m_colours.clear();
    m_colours.shrink_to_fit();
    m_open = false;
    m_pendingQuads = m_pendingTriangles = 0;
}

void KBatchGL::beginBatch(KGraphic* graphic) {
    auto* picture = dynamic_cast<KGraphicGL*>(graphic);
    if (!picture || m_positions.empty())
        return;
    // The picture is borrowed and read again by the blits and endBatch, so it must outlive the
    // open batch.
    m_graphic = picture;
    m_textureScaleX = picture->getTextureScaleX();
    m_textureScaleY = picture->getTextureScaleY();
    m_pendingQuads = m_pendingTriangles = 0;
    m_open = true;
}

void KBatchGL::endBatch() {
    if (!m_open)
        return;
    m_open = false;
    if ((m_pendingQuads == 0 && m_pendingTriangles == 0) || !KWindowGL::current()) {
        m_pendingQuads = m_pendingTriangles = 0;
        return;
    }
    KGLModuleState& s = KGraphicGL::state();
    // The pointers are set again only after another owner took over. They stay valid in between
    // because the vectors change size only in allocateVertexBuffer and freeBuffer, and freeBuffer
    // gives up ownership first.
    if (s.ownerBatch != this) {
        s.ownerBatch = this;
        glEnableClientState(GL_COLOR_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
        glColorPointer(4, GL_FLOAT, 0, m_colours.data());
    }
    KGraphicGL::setBlendState(m_graphic, 0, 1);
    s.colourSet = true; // the colour array overrides the current colour
    if (m_pendingQuads > 0) {
        glVertexPointer(2, GL_FLOAT, 0, m_positions.data());
        glDrawArrays(GL_QUADS, 0, m_pendingQuads);
    } else {
        glVertexPointer(4, GL_FLOAT, 0, m_positions.data());
        glDrawArrays(GL_TRIANGLES, 0, m_pendingTriangles);
    }
    ++m_draws;
    m_pendingQuads = m_pendingTriangles = 0;
}

// Reopening can be refused, and the capacity may be smaller than one shape, so the blits test both
// again after calling this.
void KBatchGL::flush() {
    KGraphicGL* picture = m_graphic;
    endBatch();
    beginBatch(picture);
}

void KBatchGL::blitAlphaRectScaled(float x1, float y1, float x2, float y2, float destX, float destY, float zoom,
                                   float blend, float centreX, float centreY) {
    if (blend <= 0 || zoom <= 0 || !m_open)
        return;
    if (m_pendingTriangles > 0 || m_capacity < m_pendingQuads + 4)
        flush();
    if (!m_open || m_capacity < m_pendingQuads + 4)
        return; // too small to hold even one quad
    const float w = x2 - x1, h = y2 - y1;
    const float cx = w / 2 + centreX, cy = h / 2 + centreY;
    // Zooming keeps the centre point in place: a 10 wide rectangle at destX 100 with zoom 2 and
    // centreX 0 has cx = 5, so left = 100 - 5 = 95 and right = 115, still centred on 105.
    const float left = destX + cx * (1 - zoom), right = left + zoom * w;
    const float top = destY + cy * (1 - zoom), bottom = top + zoom * h;
    const float* c = m_graphic->getBlitColor();
    const float flip = KGraphicGL::flipHeight();
    const float corners[4][4] = {
        {left, top, x1, y1}, {right, top, x2, y1}, {right, bottom, x2, y2}, {left, bottom, x1, y2}};
    for (const auto& v : corners) {
        const size_t i = size_t(m_pendingQuads++);
        m_positions[i * 2] = v[0];
        m_positions[i * 2 + 1] = flip - v[1];
        m_texCoords[i * 2] = v[2] / m_textureScaleX;
        m_texCoords[i * 2 + 1] = v[3] / m_textureScaleY;
        m_colours[i * 4] = c[0];
        m_colours[i * 4 + 1] = c[1];
        m_colours[i * 4 + 2] = c[2];
        m_colours[i * 4 + 3] = blend * c[3];
    }
}

void KBatchGL::blitPerspectiveTriangleColored(float texX1, float texY1, float texX2, float texY2, float texX3,
                                              float texY3, float x1, float y1, float z1, float w1, float r1, float g1,
                                              float b1, float x2, float y2, float z2, float w2, float r2, float g2,
                                              float b2, float x3, float y3, float z3, float w3, float r3, float g3,
                                              float b3) {
    if (!m_open)
        return;
    if (m_pendingQuads > 0 || m_capacity < m_pendingTriangles + 3)
        flush();
    if (!m_open || m_capacity < m_pendingTriangles + 3)
        return;
    const float* c = m_graphic->getBlitColor();
    const float flip = KGraphicGL::flipHeight();
    const float v[3][9] = {{texX1, texY1, x1, y1, z1, w1, r1, g1, b1},
                           {texX2, texY2, x2, y2, z2, w2, r2, g2, b2},
                           {texX3, texY3, x3, y3, z3, w3, r3, g3, b3}};
    for (const auto& p : v) {
        const size_t i = size_t(m_pendingTriangles++);
        const float aw = std::fabs(p[5]);
        // Homogeneous positions: OpenGL divides by w again, which keeps the
        // texturing perspective-correct.
        m_positions[i * 4] = p[2] * aw;
        m_positions[i * 4 + 1] = (flip - p[3]) * aw;
        // Depth is reversed as 1 - z and scaled by w like x and y, so z = 0.25 comes out as 0.75
        // after the division.
        m_positions[i * 4 + 2] = (1 - p[4]) * aw;
        m_positions[i * 4 + 3] = aw;
        m_texCoords[i * 2] = p[0] / m_textureScaleX;
        m_texCoords[i * 2 + 1] = p[1] / m_textureScaleY;
        m_colours[i * 4] = c[0] * p[6];
        m_colours[i * 4 + 1] = c[1] * p[7];
        m_colours[i * 4 + 2] = c[2] * p[8];
        m_colours[i * 4 + 3] = c[3];
    }
}
