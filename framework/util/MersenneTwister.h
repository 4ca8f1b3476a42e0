#pragma once

#include <cstdint>

namespace Quill {

// MT19937 with the reference seeding, regeneration and tempering; each drawn
// word has its top bit cleared, so values run from 0 to 2147483647.
class MersenneTwister {
public:
    MersenneTwister();
    explicit MersenneTwister(uint32_t seed);

    // A seed of 0 stands for 4357.
    void SetSeed(uint32_t seed);

    int Next();
    // 0 to n - 1; 0 when n is 0 (there is no range to draw from).
    uint32_t Next(uint32_t n);
    // The same for a plain int (so Next(6) is not ambiguous); 0 when n <= 0.
    uint32_t Next(int n) { return n > 0 ? Next(static_cast<uint32_t>(n)) : 0; }
    // 0 to x inclusive.
    float Next(float x);

private:
    void Regenerate();

    static constexpr int kStateSize = 624;
    uint32_t m_state[kStateSize];
    int m_index = kStateSize;
};

} // namespace Quill
