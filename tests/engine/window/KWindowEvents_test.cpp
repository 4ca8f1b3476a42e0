/*
 * Checks how a window turns desktop input into engine event records, and when handlers or the
 * keyboard hook stop a message. Input is injected into a simulated desktop, processEvents pumps it
 * through the window, and two recording handlers store what they receive in globals: the pre-event
 * handler sees raw messages, the event handler finished records. The fixture opens a windowed
 * 800x600 window and empties both lists before a test begins. Key, cursor and hook state carries
 * over from one delivery to the next within a test, so the order of the steps matters.
 */
#include "engine/system/KMiscTools.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"
#include "tests/engine/window/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace desk = plat::desktop;

namespace {

// The recording handlers are free functions with no fixture to reach, so their results land in
// globals. deliver empties g_events on each call but leaves g_raw alone; a test that reads g_raw
// clears it itself.
std::vector<KEvent> g_events;
std::vector<desk::Message> g_raw;

bool recordEvent(KEvent* e) {
    // Stores a copy, so the record can be examined after the handler has returned. Answering true
    // lets the window carry on with the message.
    g_events.push_back(*e);
    return true;
}

bool recordRaw(KWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_raw.push_back({window, message, wParam, lParam});
    return true;
}

desk::InputEvent key(desk::InputEvent::Kind kind, int vk, int scan = 0) {
    desk::InputEvent e;
    e.kind = kind;
    e.virtualKey = vk;
    e.scanCode = scan;
    return e;
}

desk::InputEvent button(desk::InputEvent::Kind kind, int which, int clicks, int x, int y) {
    desk::InputEvent e;
    e.kind = kind;
    e.button = which;
    e.clicks = clicks;
    e.x = x;
    e.y = y;
    return e;
}

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop is reset and given a fixed size, DPI and key state before the window is
        // created, so neither the real machine nor an earlier test affects it.
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::setTestDesktopSize(1024, 768);
        desk::setTestDpi(96);
        desk::clearKeyState();
        window = std::make_unique<TestWindow>();
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));
        window->setEventHandler(&recordEvent);
        window->setPreEventHandler(&recordRaw);
        // Pumps whatever creation left in the queue, then discards the records, so a test sees
        // only messages it caused.
        window->processEvents();
        g_events.clear();
        g_raw.clear();
    }
    void TearDown() override {
        // The window goes first, while the desktop that holds its handle is still intact.
        window.reset();
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::clearKeyState();
    }

    // Delivers the input and returns the records the handler received.
    std::vector<KEvent> deliver(std::initializer_list<desk::InputEvent> input) {
        // Queues all the input before pumping once, so the records come back in the order of the
        // input. The result is a copy, and a later delivery does not change it.
        g_events.clear();
        for (const desk::InputEvent& e : input)
            desk::injectInput(e);
        window->processEvents();
        return g_events;
    }

    std::unique_ptr<TestWindow> window;
};

TEST_F(WindowEventsTest, DoubleClickComesWithItsOwnButtonDown) {
    using K = desk::InputEvent;
    const auto events = deliver({button(K::ButtonDown, 1, 1, 10, 20), button(K::ButtonUp, 1, 1, 10, 20),
                                 button(K::ButtonDown, 1, 2, 10, 20), button(K::ButtonUp, 1, 2, 10, 20)});
    // Four inputs give five records: the second press, with a click count of 2, yields an ordinary
    // button down and then the double click. Code that counts presses therefore sees both.
    const int expected[] = {K_EVENT_MOUSEDOWN, K_EVENT_MOUSEUP, K_EVENT_MOUSEDOWN, K_EVENT_DBLCLICK, K_EVENT_MOUSEUP};
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].type, expected[i]) << i;
        EXPECT_EQ(events[i].button, 1) << i;
        EXPECT_EQ(events[i].x, 10);
        EXPECT_EQ(events[i].y, 20);
        EXPECT_EQ(events[i].key, K_KEY_NONE);
    }
    // Presses button 2 but releases button 3, so each record has to take its number from its own
    // input and not from the button pressed last.
    const auto right = deliver({button(K::ButtonDown, 2, 2, 5, 5), button(K::ButtonUp, 3, 1, 5, 5)});
    ASSERT_EQ(right.size(), 3u);
    EXPECT_EQ(right[1].type, K_EVENT_DBLCLICK);
    EXPECT_EQ(right[1].button, 2);
    EXPECT_EQ(right[2].button, 3);
}

TEST_F(WindowEventsTest, CharactersBelow256AreAnnouncedFirst) {
    // The text input is given no position of its own, so the 30, 40 checked below must come from
    // the cursor.
    desk::setCursorClientPosition(30, 40);
    desk::InputEvent a;
    a.kind = desk::InputEvent::Text;
    a.character = U'a';
    auto events = deliver({a});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, K_EVENT_CHARPRE);
    EXPECT_EQ(events[0].keyByte, 0x61);
    EXPECT_EQ(events[0].x, 0); // sent before the position and message are filled in
    EXPECT_EQ(events[0].message, 0u);
    EXPECT_EQ(events[1].type, K_EVENT_CHAR);
    EXPECT_EQ(events[1].character, 0x61);
    EXPECT_EQ(events[1].x, 30);
    EXPECT_EQ(events[1].y, 40);
    EXPECT_EQ(events[1].message, desk::msg::Char);

    // 0x4E2D does not fit in a byte, so there is no advance record and the character arrives
    // alone.
    a.character = U'\u4E2D';
    events = deliver({a});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, K_EVENT_CHAR);
    EXPECT_EQ(events[0].character, 0x4E2D);
}

TEST_F(WindowEventsTest, WheelCarriesTheSignedDelta) {
    desk::InputEvent w;
    w.kind = desk::InputEvent::Wheel;
    // Windows counts 120 per wheel notch and packs the delta into 16 bits. Read back without its
    // sign, -120 would become 65416.
    w.wheel = -120;
    auto events = deliver({w});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, K_EVENT_WHEEL);
    EXPECT_EQ(events[0].wheel, -120);
    w.wheel = 240;
    EXPECT_EQ(deliver({w})[0].wheel, 240);
}

TEST_F(WindowEventsTest, KeyDownCarriesTheScanCodeAndKeyUpTheVirtualKey) {
    using K = desk::InputEvent;
    const auto events = deliver({key(K::KeyDown, 'A', 0x1E), key(K::KeyUp, 'A', 0x1E)});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, K_EVENT_KEYDOWN);
    // keyByte changes meaning between the two records: scan code 0x1E on the press, virtual key
    // 0x41 on the release. Code that matches a press to its release should compare key, which is
    // 25 in both.
    EXPECT_EQ(events[0].keyByte, 0x1E);
    EXPECT_EQ(events[0].virtualKey, 'A');
    EXPECT_EQ(events[0].key, 25);
    EXPECT_EQ(events[0].message, desk::msg::KeyDown);
    EXPECT_EQ(events[1].type, K_EVENT_KEYUP);
    EXPECT_EQ(events[1].keyByte, 0x41);
    EXPECT_EQ(events[1].key, 25);
}

struct KeyCase {
    int virtualKey;
    int key;
};
// Most groups are sampled at both ends, so 'A' to 'Z' covers codes 25 to 50. The numeric pad
// operators are not a plain offset: 106 to 111 are six virtual keys, but 71 to 75 only five codes.
// A key without an engine code still makes a record, with 100.
const KeyCase kKeyGroups[] = {
    {37, 0},     {38, 1},   {40, 2},   {39, 3},   {32, 4},  {16, 6},  {13, 7},  {17, 9},  // arrows, space, modifiers
    {112, 10},   {123, 21}, {8, 22},   {9, 23},   {27, 24},                               // F1, F12, editing
    {'A', 25},   {'Z', 50}, {'0', 51}, {'9', 60},                                         // letters and digits
    {96, 61},    {105, 70}, {106, 71}, {111, 75},                                         // numeric pad
    {186, 82},   {222, 92}, {35, 93},  {36, 94},  {46, 95}, {45, 96}, {33, 98}, {34, 99}, // punctuation, navigation
    {0x5F, 100},                                                                          // no engine key
};

TEST_F(WindowEventsTest, EveryKeyGroupMapsToItsEngineKey) {
    for (const KeyCase& c : kKeyGroups) {
        const auto events = deliver({key(desk::InputEvent::KeyDown, c.virtualKey)});
        ASSERT_EQ(events.size(), 1u) << c.virtualKey;
        EXPECT_EQ(events[0].key, c.key) << c.virtualKey;
        EXPECT_EQ(events[0].virtualKey, c.virtualKey);
        // Lets the key go before the next row. Otherwise a modifier such as 16 or 17 would stay
        // held and could change how later keys arrive.
        deliver({key(desk::InputEvent::KeyUp, c.virtualKey)});
    }
}

TEST_F(WindowEventsTest, SystemKeysMakeNoRecordsAndAltEnterBecomesTheToggleCommand) {
    using K = desk::InputEvent;
    EXPECT_TRUE(deliver({key(K::KeyDown, 0x79), key(K::KeyUp, 0x79)}).empty()); // F10
    // The F10 messages are still in the raw list, since deliver does not clear it; the checks
    // below concern the Alt sequence only.
    g_raw.clear();
    EXPECT_TRUE(deliver({key(K::KeyDown, 0x12), key(K::KeyDown, 'X'), key(K::KeyUp, 'X'), key(K::KeyDown, 13),
                         key(K::KeyUp, 13), key(K::KeyUp, 0x12)})
                    .empty());
    bool sawCommand = false;
    for (const desk::Message& m : g_raw) {
        // The low half of wParam holds the command number and the high half may carry other data,
        // so only the low 16 bits are compared.
        if (m.message == desk::msg::Command && (m.wParam & 0xFFFF) == 1024)
            sawCommand = true;
        EXPECT_NE(m.message, desk::msg::KeyDown); // Alt held: only system keys
    }
    EXPECT_TRUE(sawCommand);
}

TEST_F(WindowEventsTest, CloseRequestSetsQuitAndQueuesTheQuitMessage) {
    desk::InputEvent close;
    close.kind = desk::InputEvent::CloseRequest;
    deliver({close});
    EXPECT_TRUE(window->isQuit());
    // Closing only sets the quit flag and posts a message; the window itself lives on until its
    // owner destroys it.
    EXPECT_TRUE(desk::isWindow(window->getWindowHandle()));
    desk::Message m;
    ASSERT_TRUE(desk::peekMessage(m, nullptr, true));
    EXPECT_EQ(m.message, desk::msg::Quit);
    // A quit message belongs to the thread's queue and not to a window, so its handle is null.
    // processEvents has to leave it there for the program's main loop to find.
    EXPECT_EQ(m.window, nullptr);
}

TEST_F(WindowEventsTest, HookSwallowsTheSystemKeyInFullScreenOnly) {
    using K = desk::InputEvent;
    auto winTab = [&] {
        return deliver({key(K::KeyDown, 0x5B), key(K::KeyDown, 9), key(K::KeyUp, 9), key(K::KeyUp, 0x5B)});
    };
    // Counts presses and releases together: 2 means the whole tap arrived, 1 that one half was
    // swallowed, 0 that neither was seen.
    auto keysSeen = [](const std::vector<KEvent>& events, int vk) {
        int n = 0;
        for (const KEvent& e : events)
            n += e.virtualKey == vk;
        return n;
    };
    // Windowed: everything passes.
    auto events = winTab();
    EXPECT_EQ(keysSeen(events, 9), 2);
    EXPECT_EQ(keysSeen(events, 0x5B), 2);

    // From here on each step starts from the hook state the previous one left, so the deliveries
    // cannot be reordered or dropped one by one.
    ASSERT_TRUE(window->toggleFullScreen(true));
    events = winTab();
    EXPECT_EQ(keysSeen(events, 9), 0);    // Windows+Tab never arrives
    EXPECT_EQ(keysSeen(events, 0x5B), 1); // the press passes, the release is swallowed
    // A lone tap after the swallowed release passes whole.
    events = deliver({key(K::KeyDown, 0x5B), key(K::KeyUp, 0x5B)});
    EXPECT_EQ(keysSeen(events, 0x5B), 2);
    // The swallowed release still let go of the key: Tab alone passes.
    events = deliver({key(K::KeyDown, 9), key(K::KeyUp, 9)});
    EXPECT_EQ(keysSeen(events, 9), 2);
    // Any other key since then makes the next release disappear.
    events = deliver({key(K::KeyDown, 'D'), key(K::KeyUp, 'D'), key(K::KeyDown, 0x5B), key(K::KeyUp, 0x5B)});
    EXPECT_EQ(keysSeen(events, 0x5B), 1);
}

TEST_F(WindowEventsTest, ActivationTogglesTheHookAndTheSystemCursor) {
    // Hides the cursor first, so that losing the front has something to undo. The display count is
    // negative while the cursor is hidden and zero or more while it shows.
    KMiscTools::hideMouseCursor();
    desk::setForegroundWindow(nullptr);
    window->processEvents();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.back().type, K_EVENT_DEACTIVATED);
    EXPECT_GE(desk::cursorDisplayCount(), 0); // shown while another program is in front
    EXPECT_TRUE(window->getSkipFocusWaitOnce());
    desk::setForegroundWindow(window->getWindowHandle());
    // Nothing is pumped after the window returns to the front: the activation record must already
    // have arrived when setForegroundWindow returns.
    EXPECT_EQ(g_events.back().type, K_EVENT_ACTIVATED);
    EXPECT_LT(desk::cursorDisplayCount(), 0);
    // Balances the hide at the start, because the display count is not part of the window and
    // would outlast it.
    KMiscTools::showMouseCursor();
}

TEST_F(WindowEventsTest, AFalseAnswerEndsTheMessage) {
    KWindowHandle h = window->getWindowHandle();
    window->setEventHandler([](KEvent*) { return false; });
    // Sets up the flag the next steps watch. The declining handler is already installed, but it is
    // not asked about a message that makes no record.
    desk::sendMessage(h, desk::msg::NcMouseMove, 0, 0); // no record: handled as usual
    EXPECT_TRUE(window->getCursorShownOverFrame());
    // Declined, the move skips the rest of its handling (hiding the cursor
    // shown over the frame).
    EXPECT_EQ(desk::sendMessage(h, desk::msg::MouseMove, 0, 0), 0);
    EXPECT_TRUE(window->getCursorShownOverFrame());
    // A close makes no record, so the handler's answer cannot stop it.
    EXPECT_EQ(desk::sendMessage(h, desk::msg::Close, 0, 0), 1);
    EXPECT_TRUE(window->isQuit());

    window->setEventHandler(&recordEvent);
    // The same move with an accepting handler clears the flag, which shows that the refusal above
    // was what kept it set.
    desk::sendMessage(h, desk::msg::MouseMove, 0, 0);
    EXPECT_FALSE(window->getCursorShownOverFrame());
    // The event handler still accepts and records, so an empty list can only mean that the
    // pre-event handler stopped the message first.
    window->setPreEventHandler([](KWindowHandle, uint32_t, uintptr_t, intptr_t) { return false; });
    g_events.clear();
    desk::sendMessage(h, desk::msg::MouseMove, 0, 0);
    EXPECT_TRUE(g_events.empty()); // no record when the pre-event handler declines
}

} // namespace
