#pragma once

// One running emitter: its layers' particles, the place it was last put and
// what each layer has emitted so far.

#include "platform/flare/FlareParticles.h"
#include "platform/flare/FlareRandom.h"

#include <memory>
#include <vector>

namespace FlareParticles {

struct EmitterDesc;
struct FileShared;
struct LayerDesc;

class EmitterInstance final : public IFlareEmitterInstance {
public:
    // A null emitter makes an inert instance.
    EmitterInstance(std::shared_ptr<FileShared> shared, const EmitterDesc* emitter, uint64_t seed);

    void Advance(float time, float step) override;
    void Move(float time, float step, float x, float y, float z, int32_t flags) override;
    int32_t IsAlive() override;
    void Draw() override;
    void Offset(float dx, float dy, float dz) override;
    void Delete(int32_t flags) override;

private:
    struct Particle {
        float x, y; // world position, or offset from the emitter in local space
        float vx, vy;
        float age, life;
        float size;
        float rotation, spin; // degrees, degrees per second
        float phase;          // radians, starts the flicker, flutter and sway
        uint32_t colour;      // 0xRRGGBB from the palette
    };
    struct Layer {
        std::vector<Particle> particles;
        int burstsDone = 0;
        float rateTime = 0; // rate emission is accounted up to here
        float rateCarry = 0;
    };
    // Where and when one batch of particles is born.
    struct Birth {
        float time;
        float x, y; // the emitter's place at that time
        float scatterX, scatterY;
        uint32_t colour;
    };

    ~EmitterInstance() override = default;
    void EmitBursts(const LayerDesc& desc, Layer& layer, float now);
    void EmitRate(const LayerDesc& desc, Layer& layer, float now);
    // slot places the particle among its burst (0..1) when the layer spreads
    // bursts evenly; -1 otherwise.
    void Spawn(const LayerDesc& desc, Layer& layer, const Birth& birth, float now, float slot = -1.0f);
    // The emitter's place at time t, on the straight path of the last move.
    void PathAt(float t, float& x, float& y) const;
    uint32_t PickColour(const LayerDesc& desc);
    void DrawLayer(const LayerDesc& desc, const Layer& layer);

    std::shared_ptr<FileShared> m_shared;
    const EmitterDesc* m_emitter;
    std::vector<Layer> m_layers;
    FlareRandom m_random;
    bool m_placed = false;
    float m_x = 0, m_y = 0;         // where the last real move put it
    float m_fromX = 0, m_fromY = 0; // where the move before it did
    float m_fromTime = 0, m_time = 0;
    float m_offsetX = 0, m_offsetY = 0;
};

} // namespace FlareParticles
