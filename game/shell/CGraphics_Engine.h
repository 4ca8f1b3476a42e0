#pragma once

// The particle library's drawing device over the engine: textures are
// engine pictures, vertex buffers stay in system memory, and every particle
// quad becomes one engine quad blit tinted with the particle's colour,
// added (render state 4 = 1) or blended normally (anything else).

#include "platform/flare/FlareGraphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KGraphic;
class KWindow;

namespace FlareParticles {

class CTexture_Engine;

class CGraphics_Engine : public FlareGraphics::IDevice {
public:
    // The engine's alpha modes the device draws with.
    static constexpr int32_t kBlendAdd = 4;
    static constexpr int32_t kBlendNormal = 1;

    // The window is kept for the library's sake and not used here.
    explicit CGraphics_Engine(KWindow* window);
    ~CGraphics_Engine() override = default;

    int32_t NoOp0(int32_t first, int32_t second) override;
    int32_t SetRenderState(int32_t state, int32_t value) override;
    int32_t CreateVertexBuffer(FlareGraphics::IVertexBuffer** out, int32_t count, int32_t stride, int32_t usage,
                               int32_t flags) override;
    int32_t CreateVertexBuffer2(FlareGraphics::IVertexBuffer2** out, int32_t count, int32_t stride, int32_t usage,
                                int32_t flags) override;
    int32_t CreateIndexBuffer(FlareGraphics::IDeviceObject** out, int32_t count, int32_t format,
                              int32_t usage) override;
    int32_t CreateTexture(FlareGraphics::ITexture** out, FlareGraphics::CBitmap* bitmap, int32_t flags) override;
    int32_t CreateBitmap(FlareGraphics::CBitmap** out, uint32_t* pixels, int32_t width, int32_t height,
                         int32_t format) override;
    int32_t NoOp7(int32_t value) override;
    int32_t SetTexture(int32_t stage, FlareGraphics::ITexture* texture) override;
    int32_t DrawParticles(FlareGraphics::IVertexBuffer* buffer, int32_t first, int32_t count, int32_t flags) override;
    int32_t DrawVertexBuffer(FlareGraphics::IVertexBuffer2* buffer, int32_t first, int32_t count,
                             int32_t flags) override;
    int32_t NoOp11() override;

    int32_t GetBlendMode() const { return m_blendMode; }
    KWindow* GetWindow() const { return m_window; }

private:
    CTexture_Engine* m_texture = nullptr; // not owned
    KWindow* m_window;
    int32_t m_blendMode = 0; // the engine adds in mode 0 as in mode 4
};

class CTexture_Engine : public FlareGraphics::ITexture {
public:
    // Takes the picture. The texture needs nothing of the device that made
    // it: its picture draws through the window's own renderer.
    explicit CTexture_Engine(KGraphic* picture) : m_picture(picture) {}
    ~CTexture_Engine() override;
    CTexture_Engine(const CTexture_Engine&) = delete;
    CTexture_Engine& operator=(const CTexture_Engine&) = delete;

    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    KGraphic* GetPicture() const { return m_picture; }

private:
    KGraphic* m_picture;
};

class CVertexBuffer_Engine : public FlareGraphics::IVertexBuffer {
public:
    // count x stride zero bytes; throws std::bad_alloc when memory runs out.
    CVertexBuffer_Engine(int32_t count, int32_t stride, int32_t usage);

    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    // The bytes live in memory: locking has nothing to do.
    int32_t Lock() override { return 0; }
    int32_t Unlock() override { return 0; }
    uint8_t* Data() override { return m_data.data(); }

    size_t GetSize() const { return m_data.size(); }
    int32_t GetStride() const { return m_stride; }
    int32_t GetUsage() const { return m_usage; }

private:
    std::vector<uint8_t> m_data;
    int32_t m_usage;
    int32_t m_stride;
};

namespace FlareGraphics {

// The copy-in face of a memory vertex buffer.
class CVertexBuffer2Adaptor : public IVertexBuffer2 {
public:
    // Takes the buffer.
    explicit CVertexBuffer2Adaptor(CVertexBuffer_Engine* wrapped) : m_wrapped(wrapped) {}
    ~CVertexBuffer2Adaptor() override;
    CVertexBuffer2Adaptor(const CVertexBuffer2Adaptor&) = delete;
    CVertexBuffer2Adaptor& operator=(const CVertexBuffer2Adaptor&) = delete;

    int32_t OnDeviceLost() override { return 0; }
    int32_t OnDeviceReset() override { return 0; }
    // A copy that would leave the buffer is refused with -1.
    int32_t Upload(const void* source, int32_t byteOffset, int32_t byteCount, int32_t flags) override;

    CVertexBuffer_Engine* GetWrapped() const { return m_wrapped; }

private:
    CVertexBuffer_Engine* m_wrapped;
};

} // namespace FlareGraphics

} // namespace FlareParticles
