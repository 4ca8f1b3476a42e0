#pragma once

namespace FlareParticles {

// Writes one line through the program's log handler (FlareParticles.h).
void FlareLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace FlareParticles
