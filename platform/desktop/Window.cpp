#include "platform/desktop/Window.h"

#include "platform/desktop/Display.h"
#include "platform/desktop/Icon.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/MessageWait.h"
#include "platform/desktop/NativeWatch.h"
#include "platform/desktop/WindowPresent.h"

#include "platform/system/Clock.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace plat::desktop {

struct WindowRecord {
    WindowClass windowClass;
    std::u16string title;
    Style style = Style::Framed;
    int x = 0, y = 0, outerWidth = 0, outerHeight = 0;
    bool visible = false;
    bool minimized = false;
    void* userData = nullptr;
    SDL_Window* sdl = nullptr;
    int flashes = 0;
};

namespace {

// Frame of a framed window: border on each side and the caption above.
constexpr int kBorder = 3;
constexpr int kCaption = 26;

std::map<std::wstring, WindowClass> g_classes;
std::set<WindowHandle> g_windows;
WindowHandle g_foreground = nullptr;
WindowHandle g_focus = nullptr;
// Which Alt keys are down: the right one is AltGr on most layouts, which
// types characters (€, ó, @) rather than making system keys.
bool g_leftAlt = false, g_rightAlt = false;

bool altGrOnly() {
    return g_rightAlt && !g_leftAlt;
}

std::mutex g_queueLock;
std::condition_variable g_queueSignal;
std::deque<Message> g_queue;

std::string toUtf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        const uint32_t u = c;
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

void applyGeometry(WindowRecord& w) {
    if (!w.sdl)
        return;
    if (isFullScreenWindow(&w)) {
        DisplayMode mode;
        const bool changed = changedDisplayMode(mode);
        if (changed && (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_OPENGL) != 0) {
            // An OpenGL window draws at the mode's size: the display really
            // switches, to the closest mode it has.
            SDL_DisplayMode wanted{0, mode.width, mode.height, mode.frequency, nullptr};
            SDL_DisplayMode screen{};
            if (SDL_GetClosestDisplayMode(0, &wanted, &screen))
                SDL_SetWindowDisplayMode(w.sdl, &screen);
            else
                SDL_GetDesktopDisplayMode(0, &screen);
            SDL_SetWindowBordered(w.sdl, SDL_FALSE);
            SDL_SetWindowPosition(w.sdl, 0, 0);
            SDL_SetWindowSize(w.sdl, std::max(screen.w, 1), std::max(screen.h, 1));
            SDL_SetWindowFullscreen(w.sdl, SDL_WINDOW_FULLSCREEN);
            return;
        }
        // A window drawn through its surface keeps the display in its own
        // mode: a changed mode (the game's size) is only recorded, the window
        // covers the real screen and the frames are scaled to it. The picture
        // thus fills the screen whatever modes the display has, and a crash
        // cannot leave the desktop in the game's mode. The window is placed
        // over the whole screen first: without a window manager to honour
        // the full-screen request it keeps its size.
        int width = 0, height = 0;
        SDL_DisplayMode screen{};
        if (changed && SDL_GetDesktopDisplayMode(0, &screen) == 0) {
            width = screen.w;
            height = screen.h;
        } else {
            clientSize(&w, width, height);
        }
        SDL_SetWindowBordered(w.sdl, SDL_FALSE);
        SDL_SetWindowPosition(w.sdl, 0, 0);
        SDL_SetWindowSize(w.sdl, std::max(width, 1), std::max(height, 1));
        SDL_SetWindowFullscreen(w.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(w.sdl, 0);
    SDL_SetWindowBordered(w.sdl, w.style == Style::Framed ? SDL_TRUE : SDL_FALSE);
    int cw = 0, ch = 0;
    clientSize(&w, cw, ch);
    SDL_SetWindowSize(w.sdl, std::max(cw, 1), std::max(ch, 1));
    const bool framed = w.style == Style::Framed;
    SDL_SetWindowPosition(w.sdl, w.x + (framed ? kBorder : 0), w.y + (framed ? kCaption : 0));
}

// The class icon; a file that cannot be read or decoded leaves the window
// without one.
void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty())
        return;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() < (1u << 20))
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    IconImage icon;
    if (!decodeIcon(bytes.data(), bytes.size(), icon))
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

WindowHandle fromSdl(uint32_t id) {
    for (WindowHandle w : g_windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == id)
            return w;
    return nullptr;
}

// A full-screen window whose surface is not its client size (see
// pictureRect) shows its client's pixels scaled to rect; false otherwise.
bool scaledPicture(WindowHandle w, PictureRect& rect, int& cw, int& ch) {
    if (!w || !w->sdl || !isFullScreenWindow(w))
        return false;
    // The surface the frames are drawn on is the picture's true size; the
    // window's own size may lag behind a full-screen switch made without a
    // window manager.
    // (An OpenGL window draws through its context and is never scaled.)
    int sw = 0, sh = 0;
    if (nativewatch::gone(w->sdl) || !presentedSize(w->sdl, sw, sh))
        return false;
    clientSize(w, cw, ch);
    if ((sw == cw && sh == ch) || sw <= 0 || sh <= 0 || cw <= 0 || ch <= 0)
        return false;
    rect = pictureRect(true, cw, ch, sw, sh);
    return rect.width > 0 && rect.height > 0;
}

// Pointer positions on such a window are given in client pixels, as the
// scaled picture shows them.
void toClientPixels(WindowHandle w, int& x, int& y) {
    PictureRect r;
    int cw = 0, ch = 0;
    if (!scaledPicture(w, r, cw, ch))
        return;
    x = int(int64_t(x - r.x) * cw / r.width);
    y = int(int64_t(y - r.y) * ch / r.height);
}

bool takeMessage(Message& out, WindowHandle only, bool remove) {
    std::lock_guard<std::mutex> guard(g_queueLock);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (only && it->window != only)
            continue;
        out = *it;
        if (remove)
            g_queue.erase(it);
        return true;
    }
    return false;
}

// Physical keys: SDL scan code to virtual key, keyboard scan code and the
// extended-key flag.
struct KeyMap {
    SDL_Scancode sdl;
    int vk;
    int scan;
    bool extended;
};
constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false},       {SDL_SCANCODE_MINUS, 0xBD, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D, false},       {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x09, 0x0F, false},          {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B, false}, {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false},        {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28, false},   {SDL_SCANCODE_GRAVE, 0xC0, 0x29, false},
    {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false},       {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B, false},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33, false},        {SDL_SCANCODE_PERIOD, 0xBE, 0x34, false},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35, false},        {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37, false},  {SDL_SCANCODE_LALT, 0x12, 0x38, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false},        {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45, false}, {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46, false},
    {SDL_SCANCODE_KP_7, 0x67, 0x47, false},         {SDL_SCANCODE_KP_8, 0x68, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x69, 0x49, false},         {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A, false},
    {SDL_SCANCODE_KP_4, 0x64, 0x4B, false},         {SDL_SCANCODE_KP_5, 0x65, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D, false},         {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E, false},
    {SDL_SCANCODE_KP_1, 0x61, 0x4F, false},         {SDL_SCANCODE_KP_2, 0x62, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x63, 0x51, false},         {SDL_SCANCODE_KP_0, 0x60, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53, false},    {SDL_SCANCODE_F11, 0x7A, 0x57, false},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false},          {SDL_SCANCODE_KP_ENTER, 0x0D, 0x1C, true},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},         {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x37, true},   {SDL_SCANCODE_RALT, 0x12, 0x38, true},
    {SDL_SCANCODE_HOME, 0x24, 0x47, true},          {SDL_SCANCODE_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_PAGEUP, 0x21, 0x49, true},        {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},
    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},         {SDL_SCANCODE_END, 0x23, 0x4F, true},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, true},          {SDL_SCANCODE_PAGEDOWN, 0x22, 0x51, true},
    {SDL_SCANCODE_INSERT, 0x2D, 0x52, true},        {SDL_SCANCODE_DELETE, 0x2E, 0x53, true},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, true},          {SDL_SCANCODE_RGUI, 0x5C, 0x5C, true},
    {SDL_SCANCODE_PAUSE, 0x13, 0x45, false},
};

// Letter rows of the keyboard, by scan code.
constexpr char kRowQ[] = "QWERTYUIOP";
constexpr char kRowA[] = "ASDFGHJKL";
constexpr char kRowZ[] = "ZXCVBNM";

int letterScan(char letter) {
    for (int i = 0; kRowQ[i]; ++i)
        if (kRowQ[i] == letter)
            return 0x10 + i;
    for (int i = 0; kRowA[i]; ++i)
        if (kRowA[i] == letter)
            return 0x1E + i;
    for (int i = 0; kRowZ[i]; ++i)
        if (kRowZ[i] == letter)
            return 0x2C + i;
    return 0;
}

bool keyFromSdl(const SDL_Keysym& key, InputEvent& ev) {
    const SDL_Scancode sc = key.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // Letters follow the layout, as the virtual key of a letter does.
        const SDL_Keycode code = key.sym;
        const char letter = code >= 'a' && code <= 'z' ? char(code - 'a' + 'A') : char('A' + (sc - SDL_SCANCODE_A));
        ev.virtualKey = letter;
        ev.scanCode = letterScan(char('A' + (sc - SDL_SCANCODE_A)));
        return true;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        const int digit = sc == SDL_SCANCODE_0 ? 0 : sc - SDL_SCANCODE_1 + 1;
        ev.virtualKey = '0' + digit;
        ev.scanCode = sc - SDL_SCANCODE_1 + 0x02;
        return true;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
        ev.virtualKey = 0x70 + (sc - SDL_SCANCODE_F1);
        ev.scanCode = 0x3B + (sc - SDL_SCANCODE_F1);
        return true;
    }
    for (const KeyMap& k : kKeys) {
        if (k.sdl == sc) {
            ev.virtualKey = k.vk;
            ev.scanCode = k.scan;
            ev.extended = k.extended;
            return true;
        }
    }
    return false;
}

// The code point at p of UTF-8 text and its length in bytes; length 1
// with code point 0 for a byte that starts no valid sequence (a stray
// continuation byte, a cut or overlong sequence, a surrogate), so that a
// broken sequence is skipped instead of read as some control character.
char32_t decodeUtf8(const unsigned char* p, int& length) {
    const unsigned char lead = p[0];
    const int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? (lead < 0xF0 ? 2 : -1) : lead >= 0xC2 ? 1 : 0;
    length = 1;
    if (lead < 0x80)
        return lead;
    if (extra <= 0)
        return 0;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    length = 1 + extra;
    return c;
}

// Text the keyboard produced (a composed accent, a letter of another
// alphabet), one character event per code point.
void injectText(WindowHandle window, const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int length = 1;
        const char32_t c = decodeUtf8(p, length);
        p += length;
        if (c == 0)
            continue;
        InputEvent ev;
        ev.kind = InputEvent::Text;
        ev.window = window;
        ev.character = c;
        injectInput(ev);
    }
}

void translateSdlEvent(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!keyFromSdl(e.key.keysym, ev))
            return;
        ev.kind = e.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
        ev.window = fromSdl(e.key.windowID);
        break;
    case SDL_TEXTINPUT:
        injectText(fromSdl(e.text.windowID), e.text.text);
        return;
    case SDL_SYSWMEVENT:
        nativewatch::noteSystemEvent(e.syswm.msg);
        return;
    case SDL_MOUSEMOTION:
        ev.kind = InputEvent::MouseMove;
        ev.window = fromSdl(e.motion.windowID);
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        toClientPixels(ev.window, ev.x, ev.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 1
                           : e.button.button == SDL_BUTTON_RIGHT  ? 2
                           : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                                  : 0;
        if (button == 0)
            return;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::ButtonDown : InputEvent::ButtonUp;
        ev.window = fromSdl(e.button.windowID);
        ev.button = button;
        ev.clicks = e.button.clicks;
        ev.x = e.button.x;
        ev.y = e.button.y;
        toClientPixels(ev.window, ev.x, ev.y);
        break;
    }
    case SDL_MOUSEWHEEL:
        ev.kind = InputEvent::Wheel;
        ev.window = fromSdl(e.wheel.windowID);
        ev.wheel = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
        if (ev.wheel == 0)
            return;
        break;
    case SDL_WINDOWEVENT:
        ev.window = fromSdl(e.window.windowID);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            ev.kind = InputEvent::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ev.kind = InputEvent::FocusLost;
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            ev.kind = InputEvent::CloseRequest;
        else
            return;
        break;
    case SDL_QUIT: {
        // SDL reports an interrupt or termination signal this way: every
        // window is asked to close, so the program shuts down as it does
        // when the player closes its window.
        const std::set<WindowHandle> windows = g_windows;
        for (WindowHandle w : windows) {
            InputEvent close;
            close.kind = InputEvent::CloseRequest;
            close.window = w;
            injectInput(close);
        }
        return;
    }
    default:
        return;
    }
    if (ev.window)
        injectInput(ev);
}

uint32_t buttonMessage(int button, bool down, bool doubleClick) {
    const uint32_t base = button == 1 ? msg::LButtonDown : button == 2 ? msg::RButtonDown : msg::MButtonDown;
    return doubleClick ? base + 2 : down ? base : base + 1;
}

int buttonKey(int button) {
    return button == 1 ? vk::LButton : button == 2 ? vk::RButton : vk::MButton;
}

} // namespace

bool registerClass(const WindowClass& windowClass) {
    if (windowClass.name.empty() || !windowClass.procedure || g_classes.count(windowClass.name))
        return false;
    g_classes[windowClass.name] = windowClass;
    return true;
}

bool unregisterClass(const std::wstring& name) {
    for (WindowHandle w : g_windows)
        if (w->windowClass.name == name)
            return false; // a class with windows stays
    return g_classes.erase(name) > 0;
}

bool isClassRegistered(const std::wstring& name) {
    return g_classes.count(name) > 0;
}

void outerSize(Style style, int width, int height, int& outerWidth, int& outerHeight) {
    const bool framed = style == Style::Framed;
    outerWidth = width + (framed ? 2 * kBorder : 0);
    outerHeight = height + (framed ? kCaption + kBorder : 0);
}

WindowHandle createWindow(const CreateParams& params) {
    auto cls = g_classes.find(params.className);
    if (cls == g_classes.end())
        return nullptr;
    auto w = std::make_unique<WindowRecord>();
    w->windowClass = cls->second;
    w->title = params.title;
    w->style = params.style;
    w->x = params.x;
    w->y = params.y;
    w->outerWidth = params.outerWidth;
    w->outerHeight = params.outerHeight;
    if (videoAvailable()) {
        int cw = 0, ch = 0;
        clientSize(w.get(), cw, ch);
        const uint32_t flags = SDL_WINDOW_HIDDEN | (params.openGL ? uint32_t(SDL_WINDOW_OPENGL) : 0u) |
                               (params.style == Style::Popup ? uint32_t(SDL_WINDOW_BORDERLESS) : 0u);
        w->sdl = SDL_CreateWindow(toUtf8(params.title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  std::max(cw, 1), std::max(ch, 1), flags);
        // A window that the driver refuses still exists as a record, as it
        // does without any video driver.
        if (w->sdl) {
            nativewatch::watch(w->sdl);
            applyGeometry(*w);
            setIcon(w->sdl, w->windowClass.iconPath);
        }
    }
    WindowHandle handle = w.release();
    g_windows.insert(handle);
    return handle;
}

bool destroyWindow(WindowHandle window) {
    if (!isWindow(window))
        return false;
    sendMessage(window, msg::Destroy, 0, 0);
    if (!isWindow(window))
        return true; // the procedure destroyed it already
    if (g_foreground == window)
        g_foreground = nullptr;
    if (g_focus == window)
        g_focus = nullptr;
    g_windows.erase(window);
    {
        std::lock_guard<std::mutex> guard(g_queueLock);
        g_queue.erase(
            std::remove_if(g_queue.begin(), g_queue.end(), [window](const Message& m) { return m.window == window; }),
            g_queue.end());
    }
    if (window->sdl) {
        nativewatch::forget(window->sdl);
        forgetPresenter(window->sdl);
        SDL_DestroyWindow(window->sdl);
        nativewatch::settle();
    }
    delete window;
    return true;
}

bool isWindow(WindowHandle window) {
    return window && g_windows.count(window) > 0;
}

void setUserData(WindowHandle window, void* data) {
    if (isWindow(window))
        window->userData = data;
}

void* userData(WindowHandle window) {
    return isWindow(window) ? window->userData : nullptr;
}

void setWindowText(WindowHandle window, const std::u16string& text) {
    if (!isWindow(window))
        return;
    window->title = text;
    if (window->sdl)
        SDL_SetWindowTitle(window->sdl, toUtf8(text).c_str());
}

std::u16string windowText(WindowHandle window) {
    return isWindow(window) ? window->title : std::u16string();
}

void setStyle(WindowHandle window, Style style) {
    if (!isWindow(window))
        return;
    window->style = style;
    applyGeometry(*window);
}

Style windowStyle(WindowHandle window) {
    return isWindow(window) ? window->style : Style::Framed;
}

void setWindowRect(WindowHandle window, int x, int y, int outerWidth, int outerHeight) {
    if (!isWindow(window))
        return;
    window->x = x;
    window->y = y;
    window->outerWidth = outerWidth;
    window->outerHeight = outerHeight;
    applyGeometry(*window);
}

void windowRect(WindowHandle window, int& x, int& y, int& outerWidth, int& outerHeight) {
    x = y = outerWidth = outerHeight = 0;
    if (!isWindow(window))
        return;
    x = window->x;
    y = window->y;
    outerWidth = window->outerWidth;
    outerHeight = window->outerHeight;
}

void clientSize(WindowHandle window, int& width, int& height) {
    width = height = 0;
    if (!window)
        return;
    const bool framed = window->style == Style::Framed;
    width = window->outerWidth - (framed ? 2 * kBorder : 0);
    height = window->outerHeight - (framed ? kCaption + kBorder : 0);
}

bool isFullScreenWindow(WindowHandle window) {
    return window && window->style == Style::Popup && window->x == 0 && window->y == 0 &&
           window->outerWidth >= desktopWidth() && window->outerHeight >= desktopHeight();
}

void showWindow(WindowHandle window, Show how) {
    if (!isWindow(window))
        return;
    window->visible = how != Show::Hide;
    window->minimized = how == Show::Minimized;
    if (window->sdl) {
        if (how == Show::Hide)
            SDL_HideWindow(window->sdl);
        else if (how == Show::Minimized)
            SDL_MinimizeWindow(window->sdl);
        else {
            SDL_ShowWindow(window->sdl);
            SDL_RestoreWindow(window->sdl);
        }
    }
    if (how == Show::Normal)
        setForegroundWindow(window);
    else if (g_foreground == window)
        setForegroundWindow(nullptr);
}

bool isVisible(WindowHandle window) {
    return isWindow(window) && window->visible;
}

bool isMinimized(WindowHandle window) {
    return isWindow(window) && window->minimized;
}

bool setForegroundWindow(WindowHandle window) {
    if (window && !isWindow(window))
        return false;
    if (window == g_foreground)
        return true;
    WindowHandle old = g_foreground;
    g_foreground = window;
    g_focus = window;
    if (isWindow(old))
        sendMessage(old, msg::Activate, kInactive, 0);
    if (window) {
        if (window->sdl)
            SDL_RaiseWindow(window->sdl);
        sendMessage(window, msg::Activate, kActive, 0);
    }
    return true;
}

WindowHandle foregroundWindow() {
    return g_foreground;
}

void setFocus(WindowHandle window) {
    if (!window || isWindow(window))
        g_focus = window;
}

void flashWindow(WindowHandle window) {
    if (!isWindow(window))
        return;
    ++window->flashes;
    if (window->sdl)
        SDL_FlashWindow(window->sdl, SDL_FLASH_UNTIL_FOCUSED);
}

int flashCount(WindowHandle window) {
    return isWindow(window) ? window->flashes : 0;
}

void reapplyWindowGeometry() {
    for (WindowHandle w : g_windows)
        applyGeometry(*w);
}

void clientToWindowPixels(WindowHandle window, int& x, int& y) {
    PictureRect r;
    int cw = 0, ch = 0;
    if (!isWindow(window) || !scaledPicture(window, r, cw, ch))
        return;
    x = r.x + int(int64_t(x) * r.width / cw);
    y = r.y + int(int64_t(y) * r.height / ch);
}

void* nativeWindow(WindowHandle window) {
    return isWindow(window) && !nativewatch::gone(window->sdl) ? window->sdl : nullptr;
}

void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard<std::mutex> guard(g_queueLock);
        g_queue.push_back({window, message, wParam, lParam});
    }
    g_queueSignal.notify_all();
}

void postQuitMessage(int exitCode) {
    postMessage(nullptr, msg::Quit, uintptr_t(exitCode), 0);
}

bool peekMessage(Message& out, WindowHandle window, bool remove) {
    pumpSystemEvents();
    return takeMessage(out, window, remove);
}

bool getMessage(Message& out) {
    for (;;) {
        pumpSystemEvents();
        if (takeMessage(out, nullptr, true))
            return out.message != msg::Quit;
        // Posts from other threads wake the wait; desktop input is polled.
        std::unique_lock<std::mutex> lock(g_queueLock);
        g_queueSignal.wait_for(lock, std::chrono::milliseconds(5), [] { return !g_queue.empty(); });
    }
}

intptr_t dispatchMessage(const Message& message) {
    if (!isWindow(message.window))
        return 0;
    return message.window->windowClass.procedure(message.window, message.message, message.wParam, message.lParam);
}

intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return dispatchMessage({window, message, wParam, lParam});
}

void translateMessage(const Message&) {}

intptr_t defaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case msg::Close:
        destroyWindow(window);
        return 0;
    case msg::SysKeyDown:
        if (int(wParam) == vk::F4 && (lParam & (1 << 29)))
            sendMessage(window, msg::SysCommand, syscmd::Close, 0);
        return 0;
    case msg::SysCommand:
        if ((wParam & 0xFFF0) == syscmd::Close)
            sendMessage(window, msg::Close, 0, 0);
        else if ((wParam & 0xFFF0) == syscmd::Minimize)
            showWindow(window, Show::Minimized);
        return 0;
    default:
        return 0;
    }
}

bool translateAccelerator(WindowHandle window, const Accelerator* table, int count, const Message& message) {
    if (!isWindow(window) || !table || (message.message != msg::KeyDown && message.message != msg::SysKeyDown))
        return false;
    const bool alt = (message.lParam & (1 << 29)) != 0;
    for (int i = 0; i < count; ++i) {
        const Accelerator& a = table[i];
        if (a.key == int(message.wParam) && ((a.flags & 0x10) != 0) == alt) {
            sendMessage(window, msg::Command, uintptr_t(a.command) | (1u << 16), 0);
            return true;
        }
    }
    return false;
}

void injectInput(const InputEvent& ev) {
    WindowHandle target = ev.window ? ev.window : g_foreground;
    switch (ev.kind) {
    case InputEvent::KeyDown:
    case InputEvent::KeyUp: {
        const bool down = ev.kind == InputEvent::KeyDown;
        if (ev.virtualKey == vk::Menu)
            (ev.extended ? g_rightAlt : g_leftAlt) = down;
        const bool altHeld = (isVirtualKeyDown(vk::Menu) || (down && ev.virtualKey == vk::Menu)) && !altGrOnly();
        // Alt combinations and F10 are system keys: the menu key, not text.
        const bool system = altHeld || ev.virtualKey == vk::F10;
        const uint32_t message =
            down ? (system ? msg::SysKeyDown : msg::KeyDown) : (system ? msg::SysKeyUp : msg::KeyUp);
        KeyboardHookRecord record;
        record.virtualKey = ev.virtualKey;
        record.scanCode = ev.scanCode;
        record.extended = ev.extended;
        record.altHeld = altHeld;
        // The key state is the keyboard's own: it follows the key even when
        // a hook keeps the event from the windows, so a swallowed release
        // never leaves a key held down.
        setVirtualKeyDown(ev.virtualKey, down);
        if (runKeyboardHooks(message, record))
            return;
        if (isWindow(g_focus) && !ev.window)
            target = g_focus;
        if (isWindow(target))
            postMessage(target, message, uintptr_t(ev.virtualKey),
                        keyLParam(ev.scanCode, ev.extended, altHeld && ev.virtualKey != vk::F10, !down));
        return;
    }
    case InputEvent::Text:
        if (isWindow(target))
            postMessage(target, isVirtualKeyDown(vk::Menu) && !altGrOnly() ? msg::SysChar : msg::Char,
                        uintptr_t(ev.character), 1);
        return;
    case InputEvent::MouseMove:
        setCursorClientPosition(ev.x, ev.y);
        if (isWindow(target))
            postMessage(target, msg::MouseMove, 0, pointLParam(ev.x, ev.y));
        return;
    case InputEvent::ButtonDown:
    case InputEvent::ButtonUp: {
        const bool down = ev.kind == InputEvent::ButtonDown;
        setCursorClientPosition(ev.x, ev.y);
        setVirtualKeyDown(buttonKey(ev.button), down);
        if (!isWindow(target))
            return;
        // Every second press of a series is a double click for a class that
        // asks for them; the third starts over with a plain press.
        const bool dbl = down && target->windowClass.doubleClicks && ev.clicks >= 2 && ev.clicks % 2 == 0;
        postMessage(target, buttonMessage(ev.button, down, dbl), 0, pointLParam(ev.x, ev.y));
        return;
    }
    case InputEvent::Wheel:
        if (isWindow(target))
            postMessage(target, msg::MouseWheel, uintptr_t(uint32_t(uint16_t(int16_t(ev.wheel))) << 16), 0);
        return;
    case InputEvent::FocusGained:
        if (isWindow(target))
            setForegroundWindow(target);
        return;
    case InputEvent::FocusLost:
        if (target && target == g_foreground)
            setForegroundWindow(nullptr);
        return;
    case InputEvent::CloseRequest:
        if (isWindow(target))
            postMessage(target, msg::Close, 0, 0);
        return;
    }
}

void pumpSystemEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        translateSdlEvent(e);
    // A system window taken away under the program closes its window, so
    // the program ends as when the player closes it.
    SDL_Window* lost[4];
    const int count = nativewatch::takeLost(lost, 4);
    for (int i = 0; i < count; ++i) {
        for (WindowHandle w : g_windows) {
            if (w->sdl != lost[i])
                continue;
            InputEvent close;
            close.kind = InputEvent::CloseRequest;
            close.window = w;
            injectInput(close);
            break;
        }
    }
}

namespace {

bool messageQueued() {
    std::lock_guard<std::mutex> guard(g_queueLock);
    return !g_queue.empty();
}

// The X display connection of the program's windows, or -1 when they are
// on another kind of display (or there is none).
int xConnectionOfWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
    for (WindowHandle w : g_windows) {
        if (!w->sdl || nativewatch::gone(w->sdl))
            continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(w->sdl, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
            return ConnectionNumber(info.info.x11.display);
    }
#endif
    return -1;
}

// Whether SDL can sleep until the display sends input: a desktop's display
// with a window of the program on it can wake it; the offscreen and dummy
// drivers have nothing to wait on, and with no window SDL would poll every
// millisecond.
bool displayWaitsForInput() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;
    return std::any_of(g_windows.begin(), g_windows.end(),
                       [](WindowHandle w) { return w->sdl && !nativewatch::gone(w->sdl); });
}

} // namespace

bool waitForMessages(int milliseconds) {
    if (messageQueued())
        return true;
    if (milliseconds <= 0)
        return false;
    if (plat::isVirtualClock()) {
        plat::sleepMilliseconds(uint32_t(milliseconds));
        return false;
    }
    pumpSystemEvents();
    if (messageQueued())
        return true;
    // The pump has read everything the display sent: what arrives now
    // makes the connection readable.
    const int connection = SDL_WasInit(SDL_INIT_VIDEO) ? xConnectionOfWindows() : -1;
    if (connection < 0 && displayWaitsForInput()) {
        // SDL sleeps on the display's own connection (a Wayland one) and
        // hands back what ends the wait as its first event.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, milliseconds))
            translateSdlEvent(e);
        pumpSystemEvents();
    } else if (connection < 0) {
        plat::sleepMilliseconds(uint32_t(std::min(milliseconds, kUnwatchedWaitMs)));
    } else {
        pollfd display{connection, POLLIN, 0};
        poll(&display, 1, milliseconds);
        pumpSystemEvents();
    }
    return messageQueued();
}

void resetDesktop() {
    while (!g_windows.empty()) {
        WindowHandle w = *g_windows.begin();
        w->windowClass.procedure = [](WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
        destroyWindow(w);
    }
    g_classes.clear();
    g_foreground = nullptr;
    g_focus = nullptr;
    g_leftAlt = g_rightAlt = false;
    std::lock_guard<std::mutex> guard(g_queueLock);
    g_queue.clear();
}

} // namespace plat::desktop
