/*
 * Gives each default-built record the next id from one atomic counter, starting at 0.
 */
#include "game/shell/SoundRecord.h"

#include <atomic>

namespace Quill {

namespace {
std::atomic<int32_t> gNextRecordId{0};
} // namespace

SoundRecord::SoundRecord() : id(gNextRecordId++) {}

void SoundRecord::ResetCounter() {
    gNextRecordId = 0;
}

} // namespace Quill
