#pragma once

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KD3DApi.h"
#include "engine/system/KObjectBase.h"

#include <cstdint>
#include <vector>

class KGraphic;

// The vertex batch on a Direct3D-shaped device: its vertices go into a
// dynamic vertex buffer used as a ring (appending without overwriting what
// earlier draws of the frame use, discarding only on a wrap), mirrored in
// ordinary memory so a lost device only costs re-creating the buffer. The
// Direct3D 9 and Direct3D 8 batches are this template over their device
// interface (KD3DApi.h); the final class appends itself to the list in its
// constructor and calls detach() in its destructor.
template <class Api> class KBatchD3DT : public KBatch, public KObjectListable<typename Api::Batch> {
public:
    using Batch = typename Api::Batch;
    using Window = typename Api::Window;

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

    // ---- module operations, called by the window ----
    static void initDeviceState(Window* window);
    static void releaseDeviceResources();
    static void restoreDeviceResources();
    static bool createVertexBuffer(Batch* batch);
    // End of frame: every ring starts over and a batch left open closes.
    static void resetRings();
    static KList<Batch>& list();

    // ---- read by tests ----
    int getCapacity() const { return m_capacity; }
    int getRingStart() const { return m_ringStart; }
    int getPendingCount() const { return m_pending; }
    bool isOpen() const { return m_open; }
    typename Api::VertexBuffer* getVertexBuffer() const { return m_buffer; }

protected:
    KBatchD3DT() = default;
    void detach();

private:
    struct ScreenVertex { // kind 0
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    struct WorldVertex { // kind 1
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    void flush();
    int stride() const;
    uint32_t vertexFormat() const;

    int m_capacity = 0;
    int m_kind = -1;
    typename Api::VertexBuffer* m_buffer = nullptr;
    std::vector<ScreenVertex> m_screenMirror;
    std::vector<WorldVertex> m_worldMirror;
    bool m_locked = false;
    bool m_open = false;
    KGraphic* m_graphic = nullptr;
    float m_textureScaleX = 1, m_textureScaleY = 1;
    int m_ringStart = 0;
    int m_pending = 0;
    bool m_lost = false;
};
