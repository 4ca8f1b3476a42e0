#include "framework/util/Crc32.h"

#include <array>

namespace Quill {

namespace {

using Table = std::array<uint32_t, 256>;

// Built once on first use; the loading thread and the main thread may both
// read files, so the table is a thread-safe static rather than a flag.
const Table& crcTable() {
    static const Table table = [] {
        Table t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

void InitCRC32Table() {
    crcTable();
}

uint32_t UpdateCRC32(size_t count, uint32_t crc, const void* bytes) {
    const Table& table = crcTable();
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ table[(crc >> 24) ^ b[i]];
    return crc;
}

} // namespace Quill
