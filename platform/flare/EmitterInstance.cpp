/*
 * Simulates, emits and draws the particles of one running emitter. Advance ages and moves the
 * particles that exist; Move then places the emitter, emits what fell due and brings each newborn
 * up to the current time. For one moment Advance belongs before Move, or the newborns would live
 * that step twice. Draw turns the result into textured quads, batch by batch, in scratch memory
 * held by the shared file state. Layer state and layer description are paired by index, and random
 * choices come from the instance's own generator, so the order of its draws shapes the effect.
 */
#include "platform/flare/EmitterInstance.h"

#include "platform/flare/EffectDesc.h"
#include "platform/flare/ParticleFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FlareParticles {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegrees = kPi / 180.0f;
// A step longer than this is a caller's mistake (a stalled clock); the
// simulation takes it as this long so particles never jump across the screen.
constexpr float kLongestStep = 0.25f;

// Both axes must reach the limit: (-1500, 200) is a real place off the screen, (-999, -999) is
// parked.
bool parked(float x, float y) {
    return x <= kParkedPosition && y <= kParkedPosition;
}

// Velocity changes before position, so the step is travelled at the new speed. Drag also slows
// what gravity has just added.
void integrate(float gravity, float drag, float dt, float& x, float& y, float& vx, float& vy) {
    vy += gravity * dt;
    if (drag > 0) {
        // The floor at 0 lets strong drag stop a particle but not throw it backwards: drag 5 over
        // 0.25 s would otherwise give a factor of -0.25.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        vx *= keep;
        vy *= keep;
    }
    x += vx * dt;
    y += vy * dt;
}

// Copies the fields bytewise because the target is a plain byte array; it needs kVertexStride
// bytes of room.
void putVertex(uint8_t* at, float x, float y, uint32_t colour, float u, float v) {
    const float position[4] = {x, y, 0.0f, 1.0f};
    std::memcpy(at, position, sizeof position);
    std::memcpy(at + FlareGraphics::kVertexColourOffset, &colour, 4);
    std::memcpy(at + FlareGraphics::kVertexUOffset, &u, 4);
    std::memcpy(at + FlareGraphics::kVertexVOffset, &v, 4);
}

} // namespace

// A null emitter leaves m_layers empty, so the loops over layers run zero times and m_emitter is
// not dereferenced.
EmitterInstance::EmitterInstance(std::shared_ptr<FileShared> shared, const EmitterDesc* emitter, uint64_t seed)
    : m_shared(std::move(shared)), m_emitter(emitter), m_random(seed) {
    if (!m_emitter)
        return;
    m_layers.resize(m_emitter->layers.size());
    // Rate emission counts as settled up to the end of the delay, which is where EmitRate starts
    // owing particles.
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].rateTime = m_emitter->layers[i].delay;
}

// Emits nothing itself. A step that is not finite or not above zero changes nothing, not even the
// clock.
void EmitterInstance::Advance(float time, float step) {
    if (!std::isfinite(time) || !std::isfinite(step) || step <= 0)
        return;
    step = std::min(step, kLongestStep);
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const LayerDesc& desc = m_emitter->layers[i];
        std::vector<Particle>& particles = m_layers[i].particles;
        // Survivors are packed to the front in their old order, so the drawing order stays steady,
        // and the resize cuts off the rest.
        size_t kept = 0;
        for (Particle& p : particles) {
            p.age += step;
            // Dropping at age >= life keeps age / life below 1 and life above 0, which the
            // division in DrawLayer relies on.
            if (p.age >= p.life)
                continue;
            integrate(desc.gravity, desc.drag, step, p.x, p.y, p.vx, p.vy);
            p.rotation += p.spin * step;
            particles[kept++] = p;
        }
        particles.resize(kept);
    }
    // The clock does not run backwards when a caller passes an earlier time.
    m_time = std::max(m_time, time);
}

void EmitterInstance::Move(float time, float step, float x, float y, float z, int32_t flags) {
    (void)step, (void)z, (void)flags;
    if (!std::isfinite(time) || !std::isfinite(x) || !std::isfinite(y))
        return;
    m_time = std::max(m_time, time);
    // m_fromTime stays as it was, so the next real move also covers the time spent parked.
    if (parked(x, y))
        return;
    if (!m_placed) {
        // Nothing was emitted while the emitter had no place: rate emission
        // starts now, and bursts already due go off here.
        m_placed = true;
        // Start and end of the first path are the same point, so nothing is strewn between (0, 0)
        // and the first place.
        m_x = x;
        m_y = y;
        m_fromTime = time;
        // Time before the first placement is lost to rate emission: with duration 0.5 and no
        // delay, an emitter first placed at 0.3 emits for the remaining 0.2 s only.
        for (Layer& layer : m_layers)
            layer.rateTime = std::max(layer.rateTime, time);
    }
    m_fromX = m_x;
    m_fromY = m_y;
    m_x = x;
    m_y = y;
    const float now = m_time;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        EmitBursts(m_emitter->layers[i], m_layers[i], now);
        EmitRate(m_emitter->layers[i], m_layers[i], now);
    }
    m_fromTime = now;
}

void EmitterInstance::PathAt(float t, float& x, float& y) const {
    const float span = m_time - m_fromTime;
    // A move from x 100 at 1.00 s to x 120 at 1.02 s gives 110 for 1.01 s. Without elapsed time
    // the answer is the newest place.
    const float f = span > 0 ? std::clamp((t - m_fromTime) / span, 0.0f, 1.0f) : 1.0f;
    x = m_fromX + (m_x - m_fromX) * f;
    y = m_fromY + (m_y - m_fromY) * f;
}

uint32_t EmitterInstance::PickColour(const LayerDesc& desc) {
    if (desc.palette.empty())
        return 0xFFFFFF;
    return desc.palette[m_random.Below(uint32_t(desc.palette.size()))];
}

// Catches up on each burst that is due, so a long gap between moves can set off several in one
// call.
void EmitterInstance::EmitBursts(const LayerDesc& desc, Layer& layer, float now) {
    if (desc.burst <= 0)
        return;
    while (layer.burstsDone < desc.bursts) {
        const float due = desc.delay + float(layer.burstsDone) * desc.burstEvery;
        // The tolerance absorbs rounding in the summed time, so a burst due at 0.3 still goes off
        // when the clock says 0.29999.
        if (due > now + 1e-4f)
            break;
        Birth birth{};
        // A burst that fell due before the current path began is born at the path's start.
        birth.time = std::max(due, m_fromTime);
        PathAt(birth.time, birth.x, birth.y);
        if (desc.burstArea > 0) {
            // The square root spreads the centres evenly over the disc; a plain random radius
            // would crowd them in the middle.
            const float r = desc.burstArea * std::sqrt(m_random.Unit());
            const float a = m_random.Between(0, kTwoPi);
            birth.scatterX = r * std::cos(a);
            birth.scatterY = r * std::sin(a);
        }
        // Drawn even when the layer does not use it, so leaving it out would shift the random
        // numbers that follow.
        const uint32_t shared = PickColour(desc);
        for (int k = 0; k < desc.burst; ++k) {
            birth.colour = desc.colourPerBurst ? shared : PickColour(desc);
            // A burst of 4 gets the slots 0, 0.25, 0.5 and 0.75; 1 is left out because on a circle
            // it would fall on 0.
            Spawn(desc, layer, birth, now, desc.even ? float(k) / float(desc.burst) : -1.0f);
        }
        ++layer.burstsDone;
    }
}

void EmitterInstance::EmitRate(const LayerDesc& desc, Layer& layer, float now) {
    if (desc.rate <= 0)
        return;
    const float start = std::max(layer.rateTime, desc.delay);
    const float end = desc.loop ? now : std::min(now, desc.delay + desc.duration);
    if (end <= start)
        return;
    // The fraction is carried to the next call: rate 30 with 0.01 s steps owes 0.3 each time, so
    // the fourth call reaches 1.2, emits one particle and keeps 0.2.
    const float owed = desc.rate * (end - start) + layer.rateCarry;
    const int count = int(owed);
    layer.rateCarry = owed - float(count);
    layer.rateTime = end;
    // More than a layer can hold would only be thrown away.
    const int born = std::min(count, desc.cap);
    for (int k = 0; k < born; ++k) {
        Birth birth{};
        // Births are spread over the interval with its end included and its start left out, so
        // neighbouring intervals do not share a moment. Four births in 0 to 0.02 s fall at 0.005,
        // 0.01, 0.015 and 0.02.
        birth.time = start + (end - start) * (float(k) + 1.0f) / float(born);
        PathAt(birth.time, birth.x, birth.y);
        birth.colour = PickColour(desc);
        Spawn(desc, layer, birth, now);
    }
}

// The random draws below happen in a fixed order; reordering them changes the look of an effect
// for the same seed.
void EmitterInstance::Spawn(const LayerDesc& desc, Layer& layer, const Birth& birth, float now, float slot) {
    if (int(layer.particles.size()) >= desc.cap)
        return;
    Particle p{};
    auto aroundCircle = [&] { return slot >= 0 ? slot * kTwoPi : m_random.Between(0, kTwoPi); };
    // Where in the spawn area, relative to the spawn centre.
    float ax = 0, ay = 0;
    switch (desc.area) {
    case SpawnArea::Point:
        break;
    case SpawnArea::Circle: {
        const float r = desc.areaWidth * std::sqrt(m_random.Unit());
        const float a = aroundCircle();
        ax = r * std::cos(a);
        ay = r * std::sin(a);
        break;
    }
    case SpawnArea::Ring: {
        // Width is the middle radius and height the thickness: 40 and 10 give radii from 35 to 45.
        const float r = desc.areaWidth + m_random.Between(-0.5f, 0.5f) * desc.areaHeight;
        const float a = aroundCircle();
        ax = r * std::cos(a);
        ay = r * std::sin(a);
        break;
    }
    case SpawnArea::Rect:
        ax = m_random.Between(-0.5f, 0.5f) * desc.areaWidth;
        ay = m_random.Between(-0.5f, 0.5f) * desc.areaHeight;
        break;
    case SpawnArea::Line:
        ax = m_random.Between(-0.5f, 0.5f) * desc.areaWidth;
        break;
    }
    const float sinceStart = std::max(0.0f, birth.time - desc.delay);
    const float cx = desc.offsetX + desc.driftX * sinceStart + birth.scatterX;
    const float cy = desc.offsetY + desc.driftY * sinceStart + birth.scatterY;
    // In local space the emitter's place is left out here and added by DrawLayer, so these
    // particles follow later moves.
    p.x = cx + ax + (desc.localSpace ? 0.0f : birth.x);
    p.y = cy + ay + (desc.localSpace ? 0.0f : birth.y);

    float heading = desc.angle;
    // A particle born exactly on the spawn centre has no outward direction and falls back to angle
    // and cone.
    if (desc.radial && (ax != 0 || ay != 0))
        heading = std::atan2(ay, ax) / kDegrees;
    else
        heading += (slot >= 0 ? slot - 0.5f : m_random.Between(-0.5f, 0.5f)) * desc.cone;
    const float speed = m_random.In(desc.speed);
    p.vx = speed * std::cos(heading * kDegrees);
    p.vy = speed * std::sin(heading * kDegrees);
    p.life = m_random.In(desc.life);
    p.size = m_random.In(desc.size);
    p.rotation = m_random.In(desc.rotation);
    p.spin = m_random.In(desc.spin);
    p.phase = m_random.Between(0, kTwoPi);
    p.colour = birth.colour;

    // A particle born between two calls has already lived part of the step.
    p.age = std::max(0.0f, now - birth.time);
    if (p.age >= p.life)
        return;
    if (p.age > 0) {
        // The catch-up is a single step as long as the age: a particle born at 0.993 is moved by
        // 0.007 s when the clock says 1.
        integrate(desc.gravity, desc.drag, p.age, p.x, p.y, p.vx, p.vy);
        p.rotation += p.spin * p.age;
    }
    layer.particles.push_back(p);
}

// Pending bursts and rate time are used up by Move alone, so an emitter that is not yet placed
// still counts as alive.
int32_t EmitterInstance::IsAlive() {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const LayerDesc& desc = m_emitter->layers[i];
        const Layer& layer = m_layers[i];
        if (!layer.particles.empty())
            return 1;
        if (desc.burst > 0 && layer.burstsDone < desc.bursts)
            return 1;
        if (desc.rate > 0 && (desc.loop || layer.rateTime < desc.delay + desc.duration))
            return 1;
    }
    return 0;
}

void EmitterInstance::Offset(float dx, float dy, float dz) {
    (void)dz;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    // Added only while drawing, so the simulation does not see it and live particles shift at
    // once.
    m_offsetX = dx;
    m_offsetY = dy;
}

void EmitterInstance::Delete(int32_t flags) {
    (void)flags;
    // The instance must come from new and must not be touched after this call.
    delete this;
}

void EmitterInstance::Draw() {
    FileShared& shared = *m_shared;
    if (!shared.prepared || !shared.device || !shared.vertices)
        return;
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (!m_layers[i].particles.empty())
            DrawLayer(m_emitter->layers[i], m_layers[i]);
}

void EmitterInstance::DrawLayer(const LayerDesc& desc, const Layer& layer) {
    FileShared& shared = *m_shared;
    FlareGraphics::ITexture* texture = shared.textures[int(desc.sprite)];
    if (!texture)
        return;
    shared.device->SetRenderState(FlareGraphics::kRenderStateBlend, desc.additive ? 1 : 0);
    shared.device->SetTexture(0, texture);

    constexpr int kQuadBytes = 4 * FlareGraphics::kVertexStride;
    const float baseX = m_offsetX + (desc.localSpace ? m_x : 0.0f);
    const float baseY = m_offsetY + (desc.localSpace ? m_y : 0.0f);
    // The scratch grows to the largest batch drawn so far: files that
    // never draw many particles never hold a whole batch of vertices.
    const size_t batchBytes = std::min(layer.particles.size(), size_t(FileShared::kBatchQuads)) * kQuadBytes;
    if (shared.scratch.size() < batchBytes)
        shared.scratch.resize(batchBytes);
    int quads = 0;
    auto flush = [&] {
        // A failed upload drops its batch, and the count is reset either way so that the next
        // batch starts at the front of the scratch.
        if (quads > 0 && shared.vertices->Upload(shared.scratch.data(), 0, quads * kQuadBytes, 0) == 0)
            shared.device->DrawVertexBuffer(shared.vertices, 0, quads, 0);
        quads = 0;
    };
    for (const Particle& p : layer.particles) {
        const float f = p.age / p.life;
        float alpha = desc.alphaCurve.At(f);
        if (desc.twinkle > 0)
            alpha *= 0.55f + 0.45f * std::sin(p.phase + p.age * desc.twinkle * kTwoPi);
        const float size = p.size * desc.sizeCurve.At(f);
        const uint32_t a8 = uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        // An alpha that rounds to 0 or a size of 0 shows nothing, so the particle takes no room in
        // the batch.
        if (a8 == 0 || size <= 0)
            continue;
        const uint32_t colour = a8 << 24 | desc.colourCurve.At(f, p.colour);

        float halfLength = size * 0.5f, halfWidth = size * 0.5f;
        float angle = p.rotation * kDegrees;
        if (desc.alignToMotion) {
            angle = std::atan2(p.vy, p.vx);
            // Half the extra length goes to each end: stretch 0.1 at 200 px/s makes the sprite 20
            // px longer.
            halfLength += 0.5f * desc.stretch * std::sqrt(p.vx * p.vx + p.vy * p.vy);
        }
        if (desc.flip > 0)
            halfWidth *= std::max(0.15f, std::fabs(std::cos(p.phase + p.age * desc.flip * kTwoPi)));
        float cx = baseX + p.x, cy = baseY + p.y;
        // The sway moves only the drawn centre, not the simulated position; scaling the phase
        // gives it another starting point than flicker and flutter.
        if (desc.wobble > 0)
            cx += desc.wobble * std::sin(p.phase * 1.7f + p.age * desc.wobbleRate * kTwoPi);

        const float c = std::cos(angle), s = std::sin(angle);
        const float ax = c * halfLength, ay = s * halfLength; // along the sprite's x
        const float bx = -s * halfWidth, by = c * halfWidth;  // along its y
        uint8_t* at = shared.scratch.data() + size_t(quads) * kQuadBytes;
        // At angle 0 a particle of size 8 centred on (100, 50) gets the corners (96, 46), (104,
        // 46), (104, 54) and (96, 54).
        putVertex(at, cx - ax - bx, cy - ay - by, colour, 0, 0);
        putVertex(at + FlareGraphics::kVertexStride, cx + ax - bx, cy + ay - by, colour, 1, 0);
        putVertex(at + 2 * FlareGraphics::kVertexStride, cx + ax + bx, cy + ay + by, colour, 1, 1);
        putVertex(at + 3 * FlareGraphics::kVertexStride, cx - ax + bx, cy - ay + by, colour, 0, 1);
        if (++quads == FileShared::kBatchQuads)
            flush();
    }
    // Sends the last, partly filled batch.
    flush();
}

} // namespace FlareParticles
