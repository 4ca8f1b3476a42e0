#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A tiny valid MP3 (MPEG-1 layer III, 44.1 kHz mono, 128 kbit/s) written
// bit by bit, since no encoder is installed. Each granule codes one
// spectral line in the count1 region with table B, which gives a steady
// low tone that the decoder turns into non-silent PCM. The gain sets the
// loudness (each step of 4 doubles it; 204 peaks near a third of full scale).
namespace testsupport {

class BitWriter {
public:
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_used == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1u)
                m_bytes.back() |= uint8_t(0x80u >> m_used);
            m_used = (m_used + 1) & 7;
        }
    }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int m_used = 0;
};

inline std::string makeMp3(int frames, int globalGain = 204) {
    constexpr int kFrameBytes = 417; // 144 * 128000 / 44100, no padding
    // Count1 quadruples, table B: four bits of 15 - vwxy, then a sign bit
    // per non-zero value. Lines 0-3 silent, line 4 at +1.
    constexpr int kHuffmanBits = 4 + 4 + 1;
    std::string out;
    for (int f = 0; f < frames; ++f) {
        BitWriter w;
        w.put(0xFFFB, 16); // sync, MPEG-1, layer III, no CRC
        w.put(9, 4);       // 128 kbit/s
        w.put(0, 2);       // 44100 Hz
        w.put(0, 1);       // no padding
        w.put(0, 1);       // private
        w.put(3, 2);       // mono
        w.put(0, 2 + 1 + 1 + 2);
        // Side information, 17 bytes for mono.
        w.put(0, 9); // main data begins right here
        w.put(0, 5); // private bits
        w.put(0, 4); // scale factor selection
        for (int gr = 0; gr < 2; ++gr) {
            w.put(kHuffmanBits, 12); // part2_3_length
            w.put(0, 9);             // big_values
            w.put(uint32_t(globalGain), 8);
            w.put(0, 4);  // scalefac_compress: no scale factor bits
            w.put(0, 1);  // long blocks
            w.put(0, 15); // table_select x3
            w.put(0, 4);  // region0_count
            w.put(0, 3);  // region1_count
            w.put(0, 1);  // preflag
            w.put(0, 1);  // scalefac_scale
            w.put(1, 1);  // count1 table B
        }
        for (int gr = 0; gr < 2; ++gr) {
            w.put(15 - 0, 4); // (0,0,0,0)
            w.put(15 - 8, 4); // (1,0,0,0)
            w.put(0, 1);      // positive
        }
        std::vector<uint8_t>& bytes = w.bytes();
        bytes.resize(kFrameBytes, 0);
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return out;
}

} // namespace testsupport
