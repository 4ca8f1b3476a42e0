/*
 * Creates the shared registry on the first call and returns it.
 */
#include "game/shell/TInstances.h"

namespace Quill {

TInstances* TInstances::Get() {
    static TInstances instance;
    return &instance;
}

} // namespace Quill
