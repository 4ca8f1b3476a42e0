/*
 * Produces repeatable pseudo-random numbers: the same seed gives the same sequence. Seeding fills
 * the state, and draws consume it word by word, rebuilding the whole block when it runs out.
 */
#include "framework/util/MersenneTwister.h"

namespace Quill {

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kDefaultSeed = 4357;
} // namespace

MersenneTwister::MersenneTwister() {
    SetSeed(kDefaultSeed);
}

MersenneTwister::MersenneTwister(uint32_t seed) {
    SetSeed(seed);
}

void MersenneTwister::SetSeed(uint32_t seed) {
    if (seed == 0)
        seed = kDefaultSeed;
    m_state[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + uint32_t(i);
    // Marks the block as used up, so the first draw regenerates it.
    m_index = kStateSize;
}

// Works in place and in ascending order: from word 227 on, the word 397 places ahead wraps to one
// already renewed in this pass.
void MersenneTwister::Regenerate() {
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t y = (m_state[i] & kUpperMask) | (m_state[(i + 1) % kStateSize] & kLowerMask);
        m_state[i] = m_state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    m_index = 0;
}

int MersenneTwister::Next() {
    if (m_index >= kStateSize)
        Regenerate();
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int>(y & kLowerMask);
}

uint32_t MersenneTwister::Next(uint32_t n) {
    if (n == 0)
        return 0;
    return static_cast<uint32_t>(Next()) % n;
}

float MersenneTwister::Next(float x) {
    // Dividing in double by the largest draw lets the result reach x itself.
    return static_cast<float>(x * (Next() / 2147483647.0));
}

} // namespace Quill
