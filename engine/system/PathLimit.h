#pragma once

#include <cstddef>

// The engine's paths are cut to this many characters.
inline constexpr size_t kPathChars = 259;
