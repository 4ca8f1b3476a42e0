#pragma once

// The generator each emitter instance owns: a permuted congruential
// generator (32-bit output, 64-bit state). Instances never share one and
// never touch the program's generators, so an effect draws the same
// particles whenever it is given the same calls.

#include "platform/flare/EffectDesc.h"

#include <cstdint>

namespace FlareParticles {

class FlareRandom {
public:
    explicit FlareRandom(uint64_t seed) {
        Next();
        m_state += seed;
        Next();
    }

    uint32_t Next() {
        const uint64_t old = m_state;
        m_state = old * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t shifted = uint32_t(((old >> 18) ^ old) >> 27);
        const uint32_t rotation = uint32_t(old >> 59);
        return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
    }
    // 0 (included) to 1 (excluded).
    float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
    float Between(float a, float b) { return a + (b - a) * Unit(); }
    float In(const Range& r) { return Between(r.min, r.max); }
    // 0 .. count - 1; count must be positive.
    uint32_t Below(uint32_t count) { return uint32_t((uint64_t(Next()) * count) >> 32); }

private:
    uint64_t m_state = 0;
};

} // namespace FlareParticles
