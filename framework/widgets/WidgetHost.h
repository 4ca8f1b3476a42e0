#pragma once

namespace Quill {

class FontManager;
class Widget;

// What the widget tree needs of the application: the cursor, the deletion
// of widgets at the end of the main-loop pass, and the shared-font cache.
// The application base implements it and registers itself as the process's
// host at construction; the widget manager is handed it as well.
class WidgetHost {
public:
    // 0 arrow, 1 hand, 2 drag, 3 text, system cursors up to 12.
    virtual void SetCursor(int cursor) = 0;
    // Deletes the widget once the current main-loop pass has ended, so that
    // no walk still holds it.
    virtual void SafeDeleteWidget(Widget* widget) = 0;
    // Null when there is none yet.
    virtual FontManager* GetFontManager() = 0;

protected:
    ~WidgetHost() = default;
};

// The process's host, reached by widgets that have no manager yet (a button
// takes its default font at construction). Null until set; not owned.
void SetWidgetHost(WidgetHost* host);
WidgetHost* GetWidgetHost();

} // namespace Quill
