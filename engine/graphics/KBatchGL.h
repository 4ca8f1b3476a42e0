#pragma once

#include "engine/graphics/KBatch.h"
#include "engine/system/KObjectBase.h"

#include <cstdint>
#include <vector>

class KGraphic;
class KGraphicGL;

// The vertex batch on OpenGL: client-side arrays of positions, texture
// coordinates and colours, drawn with one glDrawArrays per batch. Quads and
// triangles are never pending together: adding the other kind draws what
// is pending first. The batch keeps the client arrays bound between its
// own draws; a single-picture draw takes them back.
class KBatchGL : public KBatch, public KObjectListable<KBatchGL> {
public:
    KBatchGL();
    ~KBatchGL() override;

    bool allocateBuffer(int quads) override;
    bool allocateVertexBuffer(int vertices, int kind) override;
    void freeBuffer() override;
    void beginBatch(KGraphic* graphic) override;
    void endBatch() override;
    void blitAlphaRectScaled(float x1, float y1, float x2, float y2, float destX, float destY, float zoom, float blend,
                             float centreX, float centreY) override;
    void blitPerspectiveTriangleColored(float texX1, float texY1, float texX2, float texY2, float texX3, float texY3,
                                        float x1, float y1, float z1, float w1, float r1, float g1, float b1, float x2,
                                        float y2, float z2, float w2, float r2, float g2, float b2, float x3, float y3,
                                        float z3, float w3, float r3, float g3, float b3) override;

    static KList<KBatchGL>& list();

    // ---- read by tests ----
    int getCapacity() const { return m_capacity; }
    int getPendingQuadVertices() const { return m_pendingQuads; }
    int getPendingTriangleVertices() const { return m_pendingTriangles; }
    bool isOpen() const { return m_open; }
    // Draw calls made by this batch so far.
    int getDrawCount() const { return m_draws; }

private:
    void flush();

    int m_capacity = 0;
    std::vector<float> m_positions;
    std::vector<float> m_texCoords;
    std::vector<float> m_colours;
    bool m_open = false;
    int32_t m_bufferObject = -1; // client arrays only: never made
    KGraphicGL* m_graphic = nullptr;
    float m_textureScaleX = 1, m_textureScaleY = 1;
    int m_pendingQuads = 0;
    int m_pendingTriangles = 0;
    int m_draws = 0;
};
