/*
 * Drives the desktop layer by injected input, posted messages and pushed SDL events, and checks
 * what reaches a window. Queued messages go through peekMessage and dispatchMessage to
 * recordingProc, which notes them in g_seen and hands them to the default procedure; some calls
 * reach the procedure directly, without the queue. The desktop's state is shared by the whole
 * process, so the fixture resets it around each test. Tests that need a real SDL window skip
 * themselves when there is none.
 */
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace desk = plat::desktop;

namespace {

// What the window procedure received, in order, for all windows together. Creating a window may
// add to it, so a test that reads it without pump clears it just before the call it checks.
std::vector<desk::Message> g_seen;

// Records before it calls the default procedure, because that one can send further messages from
// inside the call. The other order would list a close after the destroy it causes.
intptr_t recordingProc(desk::WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_seen.push_back({w, message, wParam, lParam});
    return desk::defaultWindowProc(w, message, wParam, lParam);
}

// Gives each test a registered class that wants double clicks, one open window of it, and a
// desktop of 1280 x 1024.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old state goes first, then the test's desktop size is set, and the class is
        // registered before open asks for it by name.
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::clearKeyState();
        desk::setTestDesktopSize(1280, 1024);
        g_seen.clear();
        desk::WindowClass cls;
        cls.name = L"game";
        cls.procedure = &recordingProc;
        cls.doubleClicks = true;
        ASSERT_TRUE(desk::registerClass(cls));
        window = open(L"game");
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::clearKeyState();
        // TearDown also runs after a failed assertion, so a test that stops early does not leave
        // the pointer confined for the next one.
        desk::clipCursor(nullptr);
    }

    // Yields null when no class of that name is registered, which the class test relies on.
    static desk::WindowHandle open(const std::wstring& className) {
        desk::CreateParams p;
        p.className = className;
        p.title = u"Quillmarsh";
        p.outerWidth = 806;
        p.outerHeight = 629;
        return desk::createWindow(p);
    }

    // Delivers every queued message of the window and returns what its
    // procedure saw.
    std::vector<desk::Message> pump() {
        // Starting empty limits the result to this call. It can still be longer than the queue
        // was, since messages that the default procedure sends while one is dispatched are
        // recorded too.
        g_seen.clear();
        desk::Message m;
        while (desk::peekMessage(m, window, true))
            desk::dispatchMessage(m);
        return g_seen;
    }

    // Keeps its value after the window is destroyed, so isWindow, not a null check, tells whether
    // the window still exists.
    desk::WindowHandle window = nullptr;
};

TEST_F(DesktopTest, ClassesAreRegisteredOnceAndKeptWhileTheyHaveWindows) {
    desk::WindowClass same;
    same.name = L"game";
    same.procedure = &recordingProc;
    // The name alone decides: the same procedure under a name already taken is refused.
    EXPECT_FALSE(desk::registerClass(same));
    EXPECT_FALSE(desk::unregisterClass(L"game")); // its window still exists
    EXPECT_EQ(open(L"unknown"), nullptr);
    // With its last window gone the class can be unregistered, which was refused two steps
    // earlier.
    ASSERT_TRUE(desk::destroyWindow(window));
    EXPECT_TRUE(desk::unregisterClass(L"game"));
    EXPECT_FALSE(desk::isClassRegistered(L"game"));
}

TEST_F(DesktopTest, PeekingOneWindowLeavesTheQuitMessageQueued) {
    // Posted first, yet the peek for one window passes over it, because a quit message belongs to
    // no window.
    desk::postQuitMessage(7);
    desk::postMessage(window, desk::msg::ContextMenu, 0, 0);
    desk::Message m;
    ASSERT_TRUE(desk::peekMessage(m, window, true));
    EXPECT_EQ(m.message, desk::msg::ContextMenu);
    EXPECT_FALSE(desk::peekMessage(m, window, true));
    // The last argument leaves the message in the queue, so that getMessage below still finds it.
    ASSERT_TRUE(desk::peekMessage(m, nullptr, false));
    EXPECT_EQ(m.message, desk::msg::Quit);
    EXPECT_FALSE(desk::getMessage(m)); // the quit message ends a wait with false
    // getMessage fills in the message even when it returns false, so the exit code 7 can be read
    // from it.
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(DesktopTest, KeysBecomeKeyOrSystemKeyMessages) {
    // The key events below name no window, so they go to the one in the foreground.
    desk::setForegroundWindow(window);
    desk::InputEvent e;
    e.kind = desk::InputEvent::KeyDown;
    e.virtualKey = 'A';
    e.scanCode = 0x1E;
    desk::injectInput(e);
    // The key state changes at injection, before any message is taken from the queue.
    EXPECT_TRUE(desk::isVirtualKeyDown('A'));
    auto seen = pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, desk::msg::KeyDown);
    EXPECT_EQ(seen[0].wParam, uintptr_t('A'));
    // Bits 16 to 23 of lParam carry the scan code given above.
    EXPECT_EQ((seen[0].lParam >> 16) & 0xFF, 0x1E);

    // With Alt held, and F10 alone, keys are system keys.
    e.virtualKey = desk::vk::Menu;
    // No key-up follows, so Alt still counts as held when F4 arrives.
    desk::injectInput(e);
    e.virtualKey = desk::vk::F4;
    desk::injectInput(e);
    // Only two messages are queued here. The other three are sent by the default procedure while
    // F4's message is dispatched, each from within the one before.
    seen = pump();
    ASSERT_EQ(seen.size(), 5u); // Alt, F4, then the system command, close and destroy it leads to
    EXPECT_EQ(seen[0].message, desk::msg::SysKeyDown);
    EXPECT_EQ(seen[1].message, desk::msg::SysKeyDown);
    // Bit 29 says that Alt was down.
    EXPECT_NE(seen[1].lParam & (1 << 29), 0);
    EXPECT_EQ(seen[2].message, desk::msg::SysCommand);
    EXPECT_EQ(seen[3].message, desk::msg::Close);
    EXPECT_EQ(seen[4].message, desk::msg::Destroy);
    EXPECT_FALSE(desk::isWindow(window)); // the default procedure closed it
}

TEST_F(DesktopTest, EverySecondPressIsADoubleClickForClassesThatAskForThem) {
    desk::setForegroundWindow(window);
    // SDL counts presses in a row, so a third quick press comes with a count of 3. Even counts
    // make a double click and odd ones a plain press: down, double, down.
    for (int clicks = 1; clicks <= 3; ++clicks) {
        desk::InputEvent e;
        e.kind = desk::InputEvent::ButtonDown;
        e.button = 2;
        e.clicks = clicks;
        e.x = 5;
        e.y = 6;
        desk::injectInput(e);
    }
    const auto seen = pump();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, desk::msg::RButtonDown);
    EXPECT_EQ(seen[1].message, desk::msg::RButtonDblClk);
    EXPECT_EQ(seen[2].message, desk::msg::RButtonDown);
    EXPECT_EQ(seen[1].lParam, desk::pointLParam(5, 6));

    // This class leaves doubleClicks at its default, so even a count of 2 must arrive as a plain
    // press.
    desk::WindowClass plain;
    plain.name = L"plain";
    plain.procedure = &recordingProc;
    ASSERT_TRUE(desk::registerClass(plain));
    desk::WindowHandle other = open(L"plain");
    desk::InputEvent e;
    e.kind = desk::InputEvent::ButtonDown;
    // Names its target, because the fixture's window still holds the foreground.
    e.window = other;
    e.clicks = 2;
    desk::injectInput(e);
    desk::Message m;
    ASSERT_TRUE(desk::peekMessage(m, other, true));
    EXPECT_EQ(m.message, desk::msg::LButtonDown);
}

TEST_F(DesktopTest, AcceleratorTurnsAltEnterIntoItsCommand) {
    // The entry matches key 13 and yields command 1024.
    const desk::Accelerator table[] = {{0x13, 13, 1024}};
    g_seen.clear();
    // Differs from the plain Enter below in its message and in the third argument of keyLParam,
    // the Alt state; key and scan code are the same.
    const desk::Message altEnter{window, desk::msg::SysKeyDown, 13, desk::keyLParam(0x1C, false, true, false)};
    EXPECT_TRUE(desk::translateAccelerator(window, table, 1, altEnter));
    // The command went straight to the window procedure, so it is there without a pump.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, desk::msg::Command);
    // The command number is in the low 16 bits of wParam.
    EXPECT_EQ(g_seen[0].wParam & 0xFFFF, 1024u);
    const desk::Message enter{window, desk::msg::KeyDown, 13, desk::keyLParam(0x1C, false, false, false)};
    EXPECT_FALSE(desk::translateAccelerator(window, table, 1, enter));
}

TEST_F(DesktopTest, ForegroundChangesSendActivationToBothWindows) {
    desk::WindowHandle other = open(L"game");
    desk::setForegroundWindow(window);
    // Drops what the first activation sent, so that only the switch is counted. Both windows share
    // the procedure, and the one list therefore shows that the old window is told before the new
    // one.
    g_seen.clear();
    desk::setForegroundWindow(other);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].window, window);
    EXPECT_EQ(g_seen[0].wParam, desk::kInactive);
    EXPECT_EQ(g_seen[1].window, other);
    EXPECT_EQ(g_seen[1].wParam, desk::kActive);
    desk::showWindow(other, desk::Show::Minimized);
    // Minimizing the active window leaves no foreground window; the other one does not take its
    // place.
    EXPECT_EQ(desk::foregroundWindow(), nullptr);
    desk::flashWindow(window);
    EXPECT_EQ(desk::flashCount(window), 1);
}

TEST_F(DesktopTest, HookSeesKeysFirstAndMaySwallowThem) {
    desk::setForegroundWindow(window);
    // Static because a lambda that is passed as a plain function pointer cannot capture. It
    // outlives the test, hence the clear for repeated runs.
    static std::vector<int> hooked;
    hooked.clear();
    const desk::HookHandle hook = desk::installKeyboardHook(
        [](int, uint32_t, const desk::KeyboardHookRecord& r, void*) -> intptr_t {
            hooked.push_back(r.virtualKey);
            // A result other than zero swallows the key: the hook sees both Q and W, the window
            // only W.
            return r.virtualKey == 'Q' ? 1 : 0;
        },
        nullptr);
    ASSERT_NE(hook, 0);
    desk::InputEvent e;
    e.kind = desk::InputEvent::KeyDown;
    e.virtualKey = 'Q';
    desk::injectInput(e);
    e.virtualKey = 'W';
    desk::injectInput(e);
    const auto seen = pump();
    EXPECT_EQ(hooked, (std::vector<int>{'Q', 'W'}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, uintptr_t('W'));
    EXPECT_TRUE(desk::removeKeyboardHook(hook));
    EXPECT_FALSE(desk::removeKeyboardHook(hook));
}

TEST_F(DesktopTest, CursorCountClipAndPosition) {
    // The count is compared with its starting value, which need not be zero.
    const int start = desk::cursorDisplayCount();
    EXPECT_EQ(desk::showCursor(false), start - 1);
    EXPECT_EQ(desk::showCursor(true), start);
    // The right and bottom edges belong to the rectangle. Asked for 500, 0, the pointer stops at x
    // = 109, the last column inside, and y = 20, the first row.
    const desk::ClipRect clip{10, 20, 109, 119};
    desk::clipCursor(&clip);
    desk::setCursorClientPosition(500, 0);
    int x = 0, y = 0;
    ASSERT_TRUE(desk::cursorClientPosition(x, y));
    EXPECT_EQ(x, 109);
    EXPECT_EQ(y, 20);
    desk::clipCursor(nullptr);
    desk::ClipRect now;
    EXPECT_FALSE(desk::cursorClip(now));
}

TEST_F(DesktopTest, DisplayValuesComeFromTheOverrides) {
    desk::setTestDpi(144);
    desk::setTestRefreshRate(75);
    desk::setTestDisplayModes({{800, 600, 32, 60}});
    EXPECT_EQ(desk::desktopWidth(), 1280);
    EXPECT_EQ(desk::desktopHeight(), 1024);
    EXPECT_EQ(desk::horizontalDpi(), 144);
    EXPECT_EQ(desk::currentRefreshRate(), 75);
    desk::DisplayMode mode;
    // With one mode on the list only 0, 0 finds one; raising either index ends the enumeration.
    EXPECT_TRUE(desk::displayMode(0, 0, mode));
    EXPECT_FALSE(desk::displayMode(0, 1, mode));
    EXPECT_FALSE(desk::displayMode(1, 0, mode));
    // A display-mode change is the new desktop size until it is undone.
    const desk::DisplayMode small{800, 600, 32, 60};
    desk::changeDisplaySettings(&small);
    EXPECT_EQ(desk::desktopWidth(), 800);
    desk::changeDisplaySettings(nullptr);
    EXPECT_EQ(desk::desktopWidth(), 1280);
}

// The SDL event pump under the offscreen driver: SDL events pushed for the
// real window arrive as the desktop's messages.
TEST_F(DesktopTest, SdlEventsArriveAsMessages) {
    void* native = desk::nativeWindow(window);
    if (!native)
        GTEST_SKIP() << "no video driver";
    // SDL events name their window by this number, so each event below must carry it to reach the
    // test's window.
    const uint32_t id = SDL_GetWindowID(static_cast<SDL_Window*>(native));
    desk::setForegroundWindow(window);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.scancode = SDL_SCANCODE_LEFT;
    e.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&e);
    // SDL_Event is a union: without clearing it, bytes of the key event would be read as fields of
    // the text event.
    e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    // The two bytes are UTF-8 for one character: 0x03 << 6 plus 0x29 gives the 0xE9 expected
    // below.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xC3\xA9");
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 2;
    e.button.x = 40;
    e.button.y = 50;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);

    std::vector<desk::Message> seen;
    desk::Message m;
    // Takes the messages without dispatching them. Through pump the default procedure would answer
    // the close by destroying the window, and that message would be recorded as well.
    while (desk::peekMessage(m, window, true))
        seen.push_back(m);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, desk::msg::KeyDown);
    EXPECT_EQ(seen[0].wParam, 0x25u);
    EXPECT_EQ((seen[0].lParam >> 16) & 0x1FF, 0x14B); // scan code 0x4B, extended
    EXPECT_EQ(seen[1].message, desk::msg::Char);
    EXPECT_EQ(seen[1].wParam, 0xE9u);
    EXPECT_EQ(seen[2].message, desk::msg::LButtonDblClk);
    EXPECT_EQ(seen[3].message, desk::msg::MouseWheel);
    // One wheel step counts 120. It sits in the upper half of wParam, and the cast to 16 bits
    // brings its sign back.
    EXPECT_EQ(int16_t(seen[3].wParam >> 16), -120);
    EXPECT_EQ(seen[4].message, desk::msg::Close);
}

// What the keyboard's input method hands over as text (a dead key and its
// letter composed, AltGr letters, other alphabets) arrives as one character
// message per code point; bytes that are no UTF-8 arrive as nothing.
TEST_F(DesktopTest, TypedTextArrivesAsCharactersWhateverTheLayout) {
    void* native = desk::nativeWindow(window);
    if (!native)
        GTEST_SKIP() << "no video driver";
    struct TextCase {
        const char* utf8;
        std::vector<uintptr_t> characters;
    };
    // Code points above 0xFFFF stay whole: the picture character is one message with 0x1F354, not
    // two surrogates. Bad bytes vanish alone, so the valid letter before or after them still
    // arrives.
    const TextCase cases[] = {
        {"\xC3\x9F", {0xDF}},                 // ß
        {"\xC3\x89", {0xC9}},                 // É
        {"\xC3\xA9", {0xE9}},                 // é, composed from a dead accent
        {"\xC4\x9F\xC4\xB1", {0x11F, 0x131}}, // ğı
        {"\xE2\x82\xAC", {0x20AC}},           // €
        {"\xF0\x9F\x8D\x94", {0x1F354}},      // a picture character
        {"\xDF", {}},                         // a Latin-1 byte, no UTF-8
        {"a\x80\xC3", {'a'}},                 // a stray and a cut sequence
        {"\xC0\xAF\xED\xA0\x80z", {'z'}},     // overlong, surrogate
    };
    const uint32_t id = SDL_GetWindowID(static_cast<SDL_Window*>(native));
    for (const TextCase& c : cases) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", c.utf8);
        SDL_PushEvent(&e);
        std::vector<uintptr_t> got;
        for (const desk::Message& m : pump()) {
            EXPECT_EQ(m.message, desk::msg::Char) << c.utf8;
            got.push_back(m.wParam);
        }
        // For an empty list this also proves that no message came at all.
        EXPECT_EQ(got, c.characters) << c.utf8;
    }
}

// The right Alt is AltGr: what it types is text; the left Alt makes the
// system's menu characters.
TEST_F(DesktopTest, AltGrTypesCharactersWhileTheLeftAltMakesSystemKeys) {
    desk::setForegroundWindow(window);
    // Presses Alt, types a euro sign and releases Alt. The release is needed so that the second
    // call does not start with the first call's Alt still down; it is also the third message in
    // each result.
    const auto typeWith = [&](bool rightAlt) {
        desk::InputEvent alt;
        alt.kind = desk::InputEvent::KeyDown;
        alt.virtualKey = desk::vk::Menu;
        alt.scanCode = 0x38;
        // The extended flag is all that tells the right Alt from the left one; key and scan code
        // are equal.
        alt.extended = rightAlt;
        desk::injectInput(alt);
        desk::InputEvent text;
        text.kind = desk::InputEvent::Text;
        text.character = U'\u20AC';
        desk::injectInput(text);
        alt.kind = desk::InputEvent::KeyUp;
        desk::injectInput(alt);
        return pump();
    };
    const std::vector<desk::Message> altGr = typeWith(true);
    ASSERT_EQ(altGr.size(), 3u);
    EXPECT_EQ(altGr[0].message, desk::msg::KeyDown);
    EXPECT_EQ(altGr[1].message, desk::msg::Char);
    EXPECT_EQ(altGr[1].wParam, 0x20ACu);
    const std::vector<desk::Message> leftAlt = typeWith(false);
    ASSERT_EQ(leftAlt.size(), 3u);
    EXPECT_EQ(leftAlt[0].message, desk::msg::SysKeyDown);
    EXPECT_EQ(leftAlt[1].message, desk::msg::SysChar);
}

} // namespace

TEST_F(DesktopTest, AnInterruptAsksEveryWindowToClose) {
    if (!desk::nativeWindow(window))
        GTEST_SKIP() << "no video driver";
    SDL_Event e{};
    // The event names no window, so the desktop has to pass the request on itself.
    e.type = SDL_QUIT; // how SDL reports SIGINT and SIGTERM
    SDL_PushEvent(&e);
    desk::Message m;
    bool closeSeen = false;
    // Other messages may be waiting too, so one close anywhere among them is enough. Nothing is
    // dispatched, and the window stays open.
    while (desk::peekMessage(m, window, true))
        closeSeen = closeSeen || m.message == desk::msg::Close;
    EXPECT_TRUE(closeSeen);
}

// In full screen at the game's size the display keeps its own mode and the
// picture is scaled over the whole screen: the pointer's clip and warps,
// given in the game's pixels, land on the screen's pixels under the same
// spot of the picture. (Given unscaled, the clip held the pointer in the
// screen's top-left 800 x 600: the lower right controls were out of reach.)
TEST_F(DesktopTest, APictureScaledToTheScreenTakesTheClipAndWarpsInTheScreensPixels) {
    void* native = desk::nativeWindow(window);
    SDL_DisplayMode screen{};
    if (!native || SDL_GetDesktopDisplayMode(0, &screen) != 0)
        GTEST_SKIP() << "no video driver";
    // At a width of 800 scaled and unscaled coordinates would be the same, and the test would
    // prove nothing.
    ASSERT_NE(screen.w, 800) << "the test needs a screen larger than the game";
    auto* sdl = static_cast<SDL_Window*>(native);
    const desk::DisplayMode game{800, 600, 32, 60};
    // The game's mode is set first, so that the window's 800 x 600 rectangle then covers the whole
    // desktop and counts as full screen.
    desk::changeDisplaySettings(&game);
    desk::setStyle(window, desk::Style::Popup);
    desk::setWindowRect(window, 0, 0, 800, 600);
    desk::showWindow(window, desk::Show::Normal);
    ASSERT_TRUE(desk::isFullScreenWindow(window));
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, screen.w);
    EXPECT_EQ(h, screen.h);
    // This SDL flag includes the bit of the plain full-screen flag, so the whole mask is compared:
    // a real mode switch sets only part of it.
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, uint32_t(SDL_WINDOW_FULLSCREEN_DESKTOP))
        << "the display mode really switched";

    // The last column is 499, so the right edge lies at 500. On a screen of 1600 x 1200 the clip
    // would run from 200 to 1000 across and from 300 to 900 down.
    const desk::ClipRect clip{100, 150, 499, 449};
    desk::clipCursor(&clip);
    const SDL_Rect* r = SDL_GetWindowMouseRect(sdl);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, 100 * w / 800);
    EXPECT_EQ(r->y, 150 * h / 600);
    EXPECT_EQ(r->x + r->w, 500 * w / 800);
    EXPECT_EQ(r->y + r->h, 450 * h / 600);
    desk::clipCursor(nullptr);

    desk::warpCursor(400, 300);
    int sx = 0, sy = 0;
    // SDL reports the pointer in window coordinates, which match the screen's pixels while the
    // window covers the screen.
    SDL_GetMouseState(&sx, &sy);
    EXPECT_EQ(sx, 400 * w / 800);
    EXPECT_EQ(sy, 300 * h / 600);
    desk::changeDisplaySettings(nullptr);
}
