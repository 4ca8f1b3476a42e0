#pragma once

#include <cstddef>
#include <cstdint>

namespace Quill {

// The checksum that guards saved files: polynomial 0x04C11DB7 taken most
// significant bit first, with no reflection and no final XOR. Callers start
// from 0. "123456789" gives 0x89A1897F.
void InitCRC32Table();
uint32_t UpdateCRC32(size_t count, uint32_t crc, const void* bytes);

} // namespace Quill
