// links: platform
// An icon file of any content decodes to a whole picture or to nothing, and
// never reads outside the file.
#include "platform/desktop/Icon.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::desktop::IconImage icon;
    if (plat::desktop::decodeIcon(data, size, icon) && icon.pixels.size() != size_t(icon.width) * size_t(icon.height))
        __builtin_trap();
    return 0;
}
