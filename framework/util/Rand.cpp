#include "framework/util/Rand.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/MersenneTwister.h"

namespace Quill {

MersenneTwister& GlobalRandom() {
    // Built on first use so that static initialisers elsewhere may draw.
    static MersenneTwister generator(4357);
    return generator;
}

int Rand() {
    return GlobalRandom().Next();
}

int Rand(int n) {
    if (n <= 0)
        return 0;
    const auto range = static_cast<uint32_t>(n);
    const uint32_t fromClock = KMiscTools::getMilliseconds() % range;
    const uint32_t fromGenerator = static_cast<uint32_t>(GlobalRandom().Next()) % range;
    // Halving the sum of two values below n keeps the result below n.
    return static_cast<int>((uint64_t(fromClock) + fromGenerator) / 2);
}

float Rand(float x) {
    return GlobalRandom().Next(x);
}

} // namespace Quill
