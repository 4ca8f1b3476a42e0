/*
 * The device stands in for real graphics by keeping state and copying bytes. Uploads land in a
 * Buffer, SetTexture and SetRenderState set what is current, and DrawVertexBuffer decodes the
 * uploaded vertices into Quads stamped with that state. Take hands the quads over and starts a new
 * frame. Objects made here count themselves in and out through a reference to liveObjects, so the
 * device must outlive them.
 */
#pragma once

// A particle device that draws nothing and remembers everything: the quads
// each draw hands it (decoded from the vertex layout), the blend in force
// and the texture set, and how many of the objects it made are still alive,
// so a test can tell that the library frees all it made.

#include "platform/flare/FlareGraphics.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace flaretest {

namespace fg = FlareParticles::FlareGraphics;

struct Quad {
    float x[4], y[4], u[4], v[4];
    uint32_t colour; // of the first vertex
    bool additive;
    const fg::ITexture* texture;

    float CentreX() const { return (x[0] + x[1] + x[2] + x[3]) / 4; }
    float CentreY() const { return (y[0] + y[1] + y[2] + y[3]) / 4; }
    // The length of the edge from corner 0 to corner 1, which stays right when the quad is
    // rotated.
    float Width() const { return std::hypot(x[1] - x[0], y[1] - y[0]); }
};

class RecordingDevice : public fg::IDevice {
public:
    struct Texture : fg::ITexture {
        Texture(int& live, int w, int h) : live(live), width(w), height(h) { ++live; }
        ~Texture() override { --live; }
        int32_t OnDeviceLost() override { return 0; }
        int32_t OnDeviceReset() override { return 0; }
        int& live;
        int width, height;
    };
    // Holds bytes up to the furthest upload: a buffer of a whole batch costs
    // nothing until something is drawn from it.
    struct Buffer : fg::IVertexBuffer2 {
        Buffer(int& live, size_t bytes) : live(live), size(bytes) { ++live; }
        ~Buffer() override { --live; }
        int32_t OnDeviceLost() override { return 0; }
        int32_t OnDeviceReset() override { return 0; }
        int32_t Upload(const void* source, int32_t offset, int32_t count, int32_t) override {
            // The sign checks come first, so the casts to size_t never turn a negative number into
            // a huge one.
            if (offset < 0 || count < 0 || size_t(offset) + size_t(count) > size)
                return -1;
            // The data only grows: after uploads of 400 and then 100 bytes at offset 0, the last
            // 300 of the first are still there.
            if (data.size() < size_t(offset) + size_t(count))
                data.resize(size_t(offset) + size_t(count));
            std::memcpy(data.data() + offset, source, size_t(count));
            return 0;
        }
        int& live;
        size_t size;
        std::vector<uint8_t> data;
    };
    struct Bitmap : fg::CBitmap {
        Bitmap(int& live, uint32_t* p, int32_t w, int32_t h, int32_t f) : CBitmap(p, w, h, f), live(live) { ++live; }
        ~Bitmap() override { --live; }
        int& live;
    };

    int32_t NoOp0(int32_t, int32_t) override { return 0; }
    int32_t SetRenderState(int32_t state, int32_t value) override {
        // Calls are counted even when the blend stays the same, so a test can spot repeated ones.
        ++renderStateCalls;
        additive = state == fg::kRenderStateBlend && value == 1;
        return 0;
    }
    int32_t CreateVertexBuffer2(fg::IVertexBuffer2** out, int32_t count, int32_t stride, int32_t, int32_t) override {
        if (!out)
            return -1;
        *out = new Buffer(liveObjects, size_t(count) * size_t(stride));
        return 0;
    }
    // Index buffers are always refused, so drawing has to manage with vertex buffers alone.
    int32_t CreateIndexBuffer(fg::IDeviceObject**, int32_t, int32_t, int32_t) override { return -1; }
    int32_t CreateTexture(fg::ITexture** out, fg::CBitmap* bitmap, int32_t) override {
        // A failure leaves the output pointer and both counters untouched.
        if (!out || !bitmap || failTextures)
            return -1;
        // This only ever rises, unlike liveObjects, so it still shows how many textures were made
        // after they are freed.
        ++texturesMade;
        *out = new Texture(liveObjects, bitmap->width, bitmap->height);
        return 0;
    }
    int32_t CreateBitmap(fg::CBitmap** out, uint32_t* pixels, int32_t w, int32_t h, int32_t format) override {
        if (!out)
            return -1;
        *out = new Bitmap(liveObjects, pixels, w, h, format);
        return 0;
    }
    int32_t NoOp7(int32_t) override { return 0; }
    int32_t SetTexture(int32_t, fg::ITexture* t) override {
        texture = t;
        return 0;
    }
    int32_t DrawVertexBuffer(fg::IVertexBuffer2* buffer, int32_t first, int32_t count, int32_t) override {
        // The cast holds because vertex buffers drawn here are expected to come from this device,
        // which makes only Buffer objects.
        auto* b = static_cast<Buffer*>(buffer);
        // Without a texture the draw succeeds but records nothing.
        if (!texture)
            return 0;
        constexpr size_t kQuadBytes = 4 * fg::kVertexStride;
        // The range counts quads, not vertices, and ends where the uploaded data does: asked for
        // five with three uploaded, it records three.
        for (int32_t q = first; q < first + count && size_t(q + 1) * kQuadBytes <= b->data.size(); ++q) {
            Quad quad{};
            for (int k = 0; k < 4; ++k) {
                // Four vertices make a quad, so corner 1 of quad 2 is vertex 2 * 4 + 1 = 9.
                const uint8_t* at = b->data.data() + (size_t(q) * 4 + size_t(k)) * fg::kVertexStride;
                std::memcpy(&quad.x[k], at, 4);
                std::memcpy(&quad.y[k], at + 4, 4);
                std::memcpy(&quad.u[k], at + fg::kVertexUOffset, 4);
                std::memcpy(&quad.v[k], at + fg::kVertexVOffset, 4);
                if (k == 0)
                    std::memcpy(&quad.colour, at + fg::kVertexColourOffset, 4);
            }
            quad.additive = additive;
            quad.texture = texture;
            quads.push_back(quad);
        }
        return 0;
    }
    int32_t NoOp11() override { return 0; }

    // The quads drawn since the last call, and forgets them.
    std::vector<Quad> Take() {
        std::vector<Quad> out;
        // Swapping with an empty vector leaves nothing behind, so the next frame starts from zero.
        out.swap(quads);
        return out;
    }

    std::vector<Quad> quads;
    // Until a blend is set, draws are recorded as additive.
    bool additive = true;
    // The pointer is borrowed: the device neither owns nor deletes the texture.
    fg::ITexture* texture = nullptr;
    int liveObjects = 0;
    int texturesMade = 0;
    int renderStateCalls = 0;
    bool failTextures = false;
};

} // namespace flaretest
