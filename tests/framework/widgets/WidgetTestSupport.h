#pragma once

// Small recording stand-ins for the widget tests: an application host, a
// widget that logs every hook the tree and the manager call, and a drawing
// context that logs what the draw code asks of it.

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "support/FakeGraphic.h"

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgettest {

using Log = std::vector<std::string>;

inline std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string fmt(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Records cursor changes and deferred deletions; Flush runs the deletions
// as the main loop does at the end of a pass.
class FakeHost : public Quill::WidgetHost {
public:
    std::vector<int> cursors;
    std::vector<Quill::Widget*> toDelete;
    Quill::FontManager* fonts = nullptr;

    void SetCursor(int cursor) override { cursors.push_back(cursor); }
    void SafeDeleteWidget(Quill::Widget* widget) override { toDelete.push_back(widget); }
    Quill::FontManager* GetFontManager() override { return fonts; }
    void Flush() {
        for (Quill::Widget* w : toDelete)
            delete w;
        toDelete.clear();
    }
};

// A widget that writes one line per hook into a shared log, prefixed with
// its name.
class Probe : public Quill::Widget {
public:
    std::string name;
    Log* log;
    int updates = 0;
    std::function<void()> onUpdate; // runs inside Update
    std::function<void(Quill::Graphics*)> onDraw;
    bool pointVisible = true;

    Probe(std::string n, Log* l, int px = 0, int py = 0, int w = 0, int h = 0) : name(std::move(n)), log(l) {
        x = px;
        y = py;
        width = w;
        height = h;
    }

    using Quill::Widget::MouseDown;
    using Quill::Widget::MouseUp;

    void note(const std::string& what) {
        if (log)
            log->push_back(name + " " + what);
    }
    void Update() override {
        Widget::Update();
        ++updates;
        note("update");
        if (onUpdate)
            onUpdate();
    }
    void UpdateF(float f) override { note(fmt("updatef %.2f", f)); }
    void Draw(Quill::Graphics* g) override {
        note(fmt("draw at %g,%g", g->transX, g->transY));
        if (onDraw)
            onDraw(g);
    }
    bool IsPointVisible(int, int) override { return pointVisible; }
    void DrawOverlay(Quill::Graphics* g, int priority) override {
        note(fmt("overlay %d at %g,%g", priority, g->transX, g->transY));
    }
    void MouseEnter() override { note("enter"); }
    void MouseLeave() override { note("leave"); }
    void MouseMove(int px, int py) override { note(fmt("move %d,%d", px, py)); }
    void MouseDrag(int px, int py) override { note(fmt("drag %d,%d", px, py)); }
    void MouseDown(int px, int py, int button, int count) override {
        note(fmt("down %d,%d b%d c%d", px, py, button, count));
    }
    void MouseUp(int px, int py, int button, int count) override {
        note(fmt("up %d,%d b%d c%d", px, py, button, count));
    }
    void MouseWheel(int delta) override { note(fmt("wheel %d", delta)); }
    void KeyDown(int key) override {
        note(fmt("keydown %d", key));
        Widget::KeyDown(key);
    }
    void KeyUp(int key) override { note(fmt("keyup %d", key)); }
    void KeyChar(wchar_t c) override { note(fmt("char %d", int(c))); }
    void GotFocus() override {
        Widget::GotFocus();
        note("gotfocus");
    }
    void LostFocus() override {
        Widget::LostFocus();
        note("lostfocus");
    }
};

// Adds a widget for the scope, so that a widget on the stack is out of the
// tree before it goes.
class Attached {
public:
    Attached(Quill::WidgetContainer& parent, Quill::Widget& widget) : m_parent(parent), m_widget(widget) {
        parent.AddWidget(&widget);
    }
    ~Attached() { m_parent.RemoveWidget(&m_widget); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    Quill::WidgetContainer& m_parent;
    Quill::Widget& m_widget;
};

inline KBatch* MakeFakeBatch() {
    return new testsupport::FakeBatch();
}

// A drawing context on no screen at all: it keeps the real state handling
// and logs each primitive, string and image with the translation and colour
// in force.
class RecordingGraphics : public Quill::Graphics {
public:
    Log calls;
    std::map<const void*, std::string> names; // images by name in the log

    RecordingGraphics() : Graphics(nullptr) {}
    static void Install() { Quill::Graphics::SetBatchFactory(&MakeFakeBatch); }

    std::string where(int px, int py) const { return fmt("%g,%g", transX + px, transY + py); }
    std::string imageName(const void* p) const {
        const auto it = names.find(p);
        return it == names.end() ? "?" : it->second;
    }
    std::string colour() const { return fmt("(%d,%d,%d,%d)", color.red, color.green, color.blue, color.alpha); }

    void ClipRect(int px, int py, int w, int h) override {
        Graphics::ClipRect(px, py, w, h);
        calls.push_back(fmt("clip %d,%d %dx%d", clipRect.x, clipRect.y, clipRect.width, clipRect.height));
    }
    void FillRect(int px, int py, int w, int h) override {
        calls.push_back("fill " + where(px, py) + fmt(" %dx%d ", w, h) + colour());
    }
    void DrawString(const std::wstring& text, int px, int py) override {
        calls.push_back("text " + std::string(text.begin(), text.end()) + " " + where(px, py) + " " + colour());
    }
    void DrawImage(Quill::QuillImage* image, int px, int py) override {
        calls.push_back("image " + imageName(image) + " " + where(px, py) + (colorizeImages ? " " + colour() : ""));
    }
    void DrawImage(Quill::QuillImage* image, int px, int py, const Quill::Rect& src) override {
        calls.push_back("image " + imageName(image) + " " + where(px, py) +
                        fmt(" src %d,%d %dx%d", src.x, src.y, src.width, src.height) +
                        (colorizeImages ? " " + colour() : ""));
    }
    void DrawImage(Quill::QuillImage* image, const Quill::Rect& dest, const Quill::Rect& src) override {
        calls.push_back("image " + imageName(image) + " " + where(dest.x, dest.y) +
                        fmt(" %dx%d src %d,%d %dx%d", dest.width, dest.height, src.x, src.y, src.width, src.height) +
                        (colorizeImages ? " " + colour() : ""));
    }
};

} // namespace widgettest
