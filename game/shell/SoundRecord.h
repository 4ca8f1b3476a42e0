#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

// One entry of the sound table: a sound file and the sample id that its
// last play loaded. Every record built takes the next id of one
// process-wide counter; copies keep the id, so the table's copies of an
// effect answer to the effect's id.
struct SoundRecord {
    SoundRecord();
    SoundRecord(const SoundRecord&) = default;
    SoundRecord& operator=(const SoundRecord&) = default;
    virtual ~SoundRecord() = default;

    // The counter starts again at 0.
    static void ResetCounter();

    // Relative to the program folder; the extension may be left out (".ogg",
    // then ".wav" are tried).
    std::wstring file;
    // Read from the list and kept; playback does not depend on them.
    double vol = 0.0;
    double m = 0.0;
    int32_t t = 0;
    int32_t sampleSlot = -1;
    int32_t id;
};

// The voice lines of one customer type: its folder ("<folder>/" as the
// record's file) and the files found there, sorted into the six kinds of
// line, each name without its extension.
struct VoiceSet : SoundRecord {
    static constexpr int kKinds = 6;
    std::array<std::vector<std::string>, kKinds> lines;
};

// A music file and the key that the screens play it by.
struct MusicEntry {
    std::wstring path;
    int32_t key = 0;
};

} // namespace Quill
