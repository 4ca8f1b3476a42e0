#pragma once

// The drawing side of the particle library: the device interface a program
// implements and the objects it hands back. The library never draws by
// itself; it makes its textures and vertex buffers through the device and
// asks the device to draw quads from them.
//
// Every operation returns a 32-bit result, 0 for success.
//
// Vertex layout the library writes, 28 bytes a vertex, four vertices a
// particle quad in perimeter order (top left, top right, bottom right,
// bottom left before rotation), no index buffers:
//   0 x, 4 y, 8 z, 12 rhw (floats; screen pixels, z 0, rhw 1)
//   16 colour 0xAARRGGBB (the same on all four vertices)
//   20 u, 24 v (floats, 0..1 across the texture)

#include <cstdint>

namespace FlareParticles::FlareGraphics {

constexpr int32_t kVertexStride = 28;
constexpr int32_t kVertexColourOffset = 16;
constexpr int32_t kVertexUOffset = 20;
constexpr int32_t kVertexVOffset = 24;
// Render state 4 picks the blend of later draws: value 1 adds the colour
// weighted by its alpha, value 0 blends normally.
constexpr int32_t kRenderStateBlend = 4;

// Common base of textures and buffers. The two hooks exist for devices that
// lose their objects; the library's devices keep everything in memory.
class IDeviceObject {
public:
    virtual int32_t OnDeviceLost() = 0;
    virtual int32_t OnDeviceReset() = 0;

protected:
    virtual ~IDeviceObject() = default;
};

class ITexture : public IDeviceObject {
public:
    ~ITexture() override = default;
};

class IVertexBuffer : public IDeviceObject {
public:
    virtual int32_t Lock() = 0;
    virtual int32_t Unlock() = 0;
    virtual uint8_t* Data() = 0;
    ~IVertexBuffer() override = default;
};

// A vertex buffer filled by copying into it rather than by locking.
class IVertexBuffer2 : public IDeviceObject {
public:
    // Copies byteCount bytes from source to byteOffset within the buffer.
    virtual int32_t Upload(const void* source, int32_t byteOffset, int32_t byteCount, int32_t flags) = 0;
    ~IVertexBuffer2() override = default;
};

// Pixels the library owns, described for texture creation: 32 bits a
// pixel, width x height, top row first. The device fills one in
// CreateBitmap; the library deletes it when it no longer needs it.
class CBitmap {
public:
    CBitmap(uint32_t* pixels, int32_t width, int32_t height, int32_t format)
        : pixels(pixels), width(width), height(height), format(format) {}
    virtual ~CBitmap() = default;

    uint32_t* pixels; // not owned
    int32_t width;
    int32_t height;
    int32_t format; // kept for the device; the library only makes 32-bit pixels
};

class IDevice {
public:
    // The three operations without a role in this library answer 0.
    virtual int32_t NoOp0(int32_t first, int32_t second) = 0;
    virtual int32_t SetRenderState(int32_t state, int32_t value) = 0;
    virtual int32_t CreateVertexBuffer(IVertexBuffer** out, int32_t count, int32_t stride, int32_t usage,
                                       int32_t flags) {
        (void)out, (void)count, (void)stride, (void)usage, (void)flags;
        return -1;
    }
    virtual int32_t CreateVertexBuffer2(IVertexBuffer2** out, int32_t count, int32_t stride, int32_t usage,
                                        int32_t flags) = 0;
    virtual int32_t CreateIndexBuffer(IDeviceObject** out, int32_t count, int32_t format, int32_t usage) = 0;
    virtual int32_t CreateTexture(ITexture** out, CBitmap* bitmap, int32_t flags) = 0;
    virtual int32_t CreateBitmap(CBitmap** out, uint32_t* pixels, int32_t width, int32_t height, int32_t format) = 0;
    virtual int32_t NoOp7(int32_t value) = 0;
    virtual int32_t SetTexture(int32_t stage, ITexture* texture) = 0;
    // Draws count quads starting at quad first (four vertices a quad).
    virtual int32_t DrawParticles(IVertexBuffer* buffer, int32_t first, int32_t count, int32_t flags) {
        (void)buffer, (void)first, (void)count, (void)flags;
        return -1;
    }
    virtual int32_t DrawVertexBuffer(IVertexBuffer2* buffer, int32_t first, int32_t count, int32_t flags) = 0;
    virtual int32_t NoOp11() = 0;
    virtual ~IDevice() = default;
};

} // namespace FlareParticles::FlareGraphics
