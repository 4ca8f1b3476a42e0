#include "framework/util/Crc32.h"

#include <array>

namespace Quill {

namespace {

// tables[0] is the byte-at-a-time table; tables[k] advances a byte k more
// places, so eight bytes are folded in per step ("slicing by eight").
using Tables = std::array<std::array<uint32_t, 256>, 8>;

// Built once on first use; the loading thread and the main thread may both
// read files, so the tables are a thread-safe static rather than a flag.
const Tables& crcTables() {
    static const Tables tables = [] {
        Tables t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[0][i] = c;
        }
        for (size_t k = 1; k < 8; ++k)
            for (uint32_t i = 0; i < 256; ++i)
                t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
        return t;
    }();
    return tables;
}

} // namespace

void InitCRC32Table() {
    crcTables();
}

uint32_t UpdateCRC32(size_t count, uint32_t crc, const void* bytes) {
    const Tables& t = crcTables();
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (; count >= 8; count -= 8, b += 8) {
        crc ^= uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
        crc = t[7][crc >> 24] ^ t[6][crc >> 16 & 0xFF] ^ t[5][crc >> 8 & 0xFF] ^ t[4][crc & 0xFF] ^ t[3][b[4]] ^
              t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]];
    }
    for (; count > 0; --count, ++b)
        crc = (crc << 8) ^ t[0][(crc >> 24) ^ *b];
    return crc;
}

} // namespace Quill
