#pragma once

#include <cstdarg>
#include <cstddef>

// printf-style formatting that is safe inside a signal handler: no locks, no
// allocation, no locale. Handles flags "-" and "0", width, precision, the
// length modifiers h, l, ll, z and the conversions d i u x X p s ls c %.
// Anything else is written as "?". Always terminates the output and returns
// the number of characters written.
size_t safeFormat(char* out, size_t capacity, const char* format, va_list args);
