#pragma once

#include "engine/system/KObjectBase.h"

class KGraphic;

// Collects textured quads or triangles that share one picture and draws them
// with one draw call. One implementation per renderer; callers get one from
// KMiscTools::createKBatch and never name the back end.
//
// Order of use: allocateBuffer or allocateVertexBuffer once, then any number
// of beginBatch, additions, endBatch; additions to a batch that is not open
// are ignored.
class KBatch : public KObjectBase {
public:
    // Vertex kinds of allocateVertexBuffer.
    enum VertexKind : int {
        kScreenVertices = 0,     // "DYNTL": pre-transformed screen vertices
        kTransformedVertices = 1 // "DYNL": 2D vertices through the world, view and projection
    };

    ~KBatch() override = default;

    // Room for that many quads: quads x 6 vertices of kind 1.
    virtual bool allocateBuffer(int quads) = 0;
    // Frees any earlier storage, then makes room for the vertices.
    virtual bool allocateVertexBuffer(int vertices, int kind) = 0;
    virtual void freeBuffer() = 0;

    // Opens the batch for primitives textured by the picture's first texture.
    virtual void beginBatch(KGraphic* graphic) = 0;
    // Draws what is pending and closes the batch.
    virtual void endBatch() = 0;

    // Adds the source rectangle (x1, y1)-(x2, y2) of the picture at
    // (destX, destY), zoomed about its centre moved by (centreX, centreY),
    // with the alpha blend.
    virtual void blitAlphaRectScaled(float x1, float y1, float x2, float y2, float destX, float destY, float zoom,
                                     float blend, float centreX, float centreY) = 0;
    // Adds a triangle: texture positions in picture pixels, then per vertex a
    // homogeneous position and a colour.
    virtual void blitPerspectiveTriangleColored(float texX1, float texY1, float texX2, float texY2, float texX3,
                                                float texY3, float x1, float y1, float z1, float w1, float r1, float g1,
                                                float b1, float x2, float y2, float z2, float w2, float r2, float g2,
                                                float b2, float x3, float y3, float z3, float w3, float r3, float g3,
                                                float b3) = 0;
};
