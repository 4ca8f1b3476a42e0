#pragma once

namespace Quill {

class MersenneTwister;

// The framework's one generator, seeded 4357 before the program starts.
MersenneTwister& GlobalRandom();

// The generator's next value, 0 to 2147483647.
int Rand();
// 0 to n - 1, mixing in the engine clock; 0 when n is not positive.
int Rand(int n);
// 0 to x inclusive.
float Rand(float x);

} // namespace Quill
