/*
 * Holds the registered host in one plain global; the last call wins.
 */
#include "framework/widgets/WidgetHost.h"

namespace Quill {

namespace {
WidgetHost* g_host = nullptr;
}

void SetWidgetHost(WidgetHost* host) {
    g_host = host;
}
WidgetHost* GetWidgetHost() {
    return g_host;
}

} // namespace Quill
