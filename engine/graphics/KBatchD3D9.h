#pragma once

#include "engine/graphics/KBatch.h"
#include "engine/system/KObjectBase.h"
#include "platform/softgpu/Runtime9.h"

#include <cstdint>
#include <vector>

class KWindowD3D9;
class KGraphic;

// The vertex batch on the Direct3D-9-shaped device: its vertices go into a
// dynamic vertex buffer used as a ring (appending without overwriting what
// earlier draws of the frame use, discarding only on a wrap), mirrored in
// ordinary memory so a lost device only costs re-creating the buffer.
class KBatchD3D9 : public KBatch, public KObjectListable<KBatchD3D9> {
public:
    KBatchD3D9();
    ~KBatchD3D9() override;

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

    // ---- module operations, called by the Direct3D 9 window ----
    static void initDeviceState(KWindowD3D9* window);
    static void releaseDeviceResources();
    static void restoreDeviceResources();
    static bool createVertexBuffer(KBatchD3D9* batch);
    // End of frame: every ring starts over and a batch left open closes.
    static void resetRings();
    static KList<KBatchD3D9>& list();

    // ---- read by tests ----
    int getCapacity() const { return m_capacity; }
    int getRingStart() const { return m_ringStart; }
    int getPendingCount() const { return m_pending; }
    bool isOpen() const { return m_open; }
    plat::softgpu::VertexBuffer9* getVertexBuffer() const { return m_buffer; }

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
    plat::softgpu::VertexBuffer9* m_buffer = nullptr;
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
