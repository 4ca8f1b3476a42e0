/*
 * Reads the application's current size on every call; nothing is cached here.
 */
#include "game/shell/ScreenArea.h"

#include "framework/app/QuillAppBase.h"

namespace Quill {

Rect ApplicationArea() {
    QuillAppBase* app = GetApp();
    return app ? Rect(0, 0, app->GetWidth(), app->GetHeight()) : Rect(0, 0, 800, 600);
}

} // namespace Quill
