#pragma once

#include "engine/system/KMiscTools.h"

namespace Quill::sound {

// The sound and music managers' warnings go to the log as they are.
inline void Warn(const char* text) {
    KMiscTools::log("%s", text);
}

} // namespace Quill::sound
