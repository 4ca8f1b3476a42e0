// links: engine
// Decoding, counting and re-encoding arbitrary bytes in every encoding must
// stay inside the text and always terminate, forwards and backwards.
#include "engine/text/KTextFace.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Room for the terminator of the widest unit.
    std::vector<uint8_t> text(size + sizeof(uint32_t) * 2, 0);
    if (size)
        std::memcpy(text.data(), data, size);
    const int units[] = {1, 1, int(sizeof(wchar_t)), 2, 2, 4};
    for (int enc = 0; enc <= 5; ++enc) {
        const int unitCount = int(size) / units[enc];
        std::vector<uint8_t> aligned((unitCount + 2) * units[enc], 0);
        std::memcpy(aligned.data(), text.data(), size_t(unitCount) * units[enc]);
        KTextFace::countChars(enc, aligned.data());
        int pos = 0;
        int steps = 0;
        while (KTextFace::decodeChar(enc, aligned.data(), pos, true) != 0 && steps++ <= unitCount) {
        }
        while (pos > 0 && steps-- >= -unitCount)
            KTextFace::decodeChar(enc, aligned.data(), pos, false);
    }
    int encoding = 0;
    KTextFace::detectEncoding(data, long(size), encoding);
    return 0;
}
