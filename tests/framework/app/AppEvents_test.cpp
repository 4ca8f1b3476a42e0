/*
 * Feeds event records to the application and checks what comes out at a widget that covers the
 * screen and has the focus. Most records go through HandleEvent() into a queue and reach the
 * widget manager only when ProcessEventQueue() runs, so a test sends first, drains next and
 * compares last. The final test enters one level lower, injecting a key into the desktop layer and
 * letting the window pass it on. Key state such as a held Control or Alt belongs to the desktop
 * layer, not to the record, and has to be released by the test that set it.
 */
#include "engine/window/KWindow.h"
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/AppTestSupport.h"

namespace {

using apptest::AppTest;

// A widget over the whole screen with the focus, writing down what reaches
// it.
struct Recorder : Quill::Widget {
    std::vector<std::string> seen;
    void MouseMove(int x, int y) override { seen.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    // The y coordinate is left out of the line. The sign of clicks tells the buttons apart: the
    // tests expect 1 for button 1, 2 for its double click and -1 for button 2.
    void MouseDown(int x, int, int clicks) override {
        seen.push_back("down " + std::to_string(x) + " " + std::to_string(clicks));
    }
    void MouseUp(int x, int, int clicks) override {
        seen.push_back("up " + std::to_string(x) + " " + std::to_string(clicks));
    }
    void MouseWheel(int notches) override { seen.push_back("wheel " + std::to_string(notches)); }
    void KeyDown(int key) override { seen.push_back("keydown " + std::to_string(key)); }
    void KeyUp(int key) override { seen.push_back("keyup " + std::to_string(key)); }
    // Written as a number, so the expected text does not depend on a character encoding: 0xE9
    // becomes "char 233".
    void KeyChar(wchar_t c) override { seen.push_back("char " + std::to_string(int(c))); }
};

KEvent Event(int type, int x = 0, int y = 0, int button = 0) {
    KEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

KEvent Key(int type, int key) {
    KEvent e = Event(type);
    e.key = key;
    return e;
}

class AppEventTest : public AppTest {
protected:
    // The base fixture comes first and Start() creates the application, because the widget manager
    // used below belongs to it. Key records need the focus, and pointer records need the full
    // 800x600 area.
    void SetUp() override {
        AppTest::SetUp();
        auto& a = Start();
        recorder = new Recorder();
        recorder->Resize(0, 0, 800, 600);
        a.GetWidgetManager()->AddWidget(recorder);
        a.GetWidgetManager()->SetFocus(recorder);
    }
    void TearDown() override {
        // The widget is taken out of the manager before it is deleted, and both happen before the
        // base fixture is torn down, so the manager never holds a pointer to a deleted widget.
        app->GetWidgetManager()->RemoveWidget(recorder);
        delete recorder;
        AppTest::TearDown();
    }
    // Takes the record by value, so a test can change one record and send it again, as the wheel
    // events below do.
    void Send(KEvent e) { app->HandleEvent(&e); }
    static void HoldControl(bool held) { plat::desktop::setVirtualKeyDown(KMiscTools::keyToVirtualKey(8), held); }

    Recorder* recorder = nullptr;
};

TEST_F(AppEventTest, QueuedRecordsReachTheWidgetsOldestFirst) {
    app->GetWidgetManager()->MouseMove(5, 5); // the pointer is over the recorder
    // Drops what the initial move recorded, so the list starts with the first queued record.
    recorder->seen.clear();
    Send(Event(K_EVENT_MOUSEDOWN, 10, 20, 1));
    Send(Event(K_EVENT_DBLCLICK, 10, 20, 1));
    Send(Event(K_EVENT_MOUSEUP, 10, 20, 1));
    Send(Event(K_EVENT_MOUSEDOWN, 11, 20, 2));
    Send(Event(K_EVENT_MOUSEUP, 11, 20, 2));
    Send(Event(K_EVENT_DBLCLICK, 12, 20, 3)); // middle double clicks are ignored
    KEvent wheel = Event(K_EVENT_WHEEL);
    // One notch is 120 units, and the division drops the remainder: -240 gives -2, while 60 gives
    // 0 and is still delivered.
    wheel.wheel = -240;
    Send(wheel);
    wheel.wheel = 60;
    Send(wheel);
    KEvent ch = Event(K_EVENT_CHAR);
    ch.character = 0xE9;
    Send(ch);
    Send(Event(K_EVENT_NONE + 99)); // unknown kinds are not queued
    // Nine of the ten records are queued. The middle double click is among them and is dropped
    // only during the drain, whereas the unknown kind never gets in.
    EXPECT_EQ(app->GetEventQueueLength(), 9u);

    EXPECT_TRUE(app->ProcessEventQueue());
    EXPECT_FALSE(app->ProcessEventQueue());
    // The manager moves the pointer to each press first.
    const std::vector<std::string> expected = {"move 10,20", "down 10 1", "down 10 2", "up 10 1", "move 11,20",
                                               "down 11 -1", "up 11 -1",  "wheel -2",  "wheel 0", "char 233"};
    EXPECT_EQ(recorder->seen, expected);
}

TEST_F(AppEventTest, AFloodIsDrainedInBoundedShares) {
    for (int i = 0; i < 300; ++i)
        Send(Event(K_EVENT_MOUSEMOVE, i % 800, 1));
    EXPECT_TRUE(app->ProcessEventQueue());
    // One call handles no more than its limit and leaves the rest in order for the next. Two calls
    // empty the queue here, so the limit must be at least 150 and below 300.
    EXPECT_EQ(app->GetEventQueueLength(), 300u - Quill::QuillAppBase::kMaxEventsPerDrain);
    EXPECT_TRUE(app->ProcessEventQueue());
    EXPECT_EQ(app->GetEventQueueLength(), 0u);
}

TEST_F(AppEventTest, ControlEnterTogglesFullScreenAndControlDNeverReachesTheWidgets) {
    HoldControl(true);
    Send(Key(K_EVENT_KEYDOWN, 7));
    Send(Key(K_EVENT_KEYDOWN, 28));
    Send(Key(K_EVENT_KEYUP, 28));
    KEvent ch = Event(K_EVENT_CHAR);
    ch.character = 4;
    Send(ch);
    // Drained while Control is still held, so the key counts as down both when the records are
    // sent and when they are dispatched.
    app->ProcessEventQueue();
    HoldControl(false);
    Send(Key(K_EVENT_KEYDOWN, 28));
    app->ProcessEventQueue();

    EXPECT_EQ(app->toggles, 1);
    // Only the press of key 28 with Control is swallowed and turned into the toggle. Its release,
    // key 7 and character 4 all pass through, and the same key without Control arrives as an
    // ordinary press.
    const std::vector<std::string> expected = {"keydown 7", "keyup 28", "char 4", "keydown 28"};
    EXPECT_EQ(recorder->seen, expected);
}

TEST_F(AppEventTest, FullScreenPillarboxMapsXBackOntoTheGame) {
    struct Case {
        bool windowed, graphicCursor, correction;
        int in, out;
    };
    // An 800x600 picture on a 1920x1080 screen is 1440 wide with bars of 240, which are 100 units
    // each when the screen is measured as 800. So x becomes (x - 100) * 800 / 600: 400 stays 400,
    // and 700 would give 800 but is held at 799. If one of the three conditions is missing, x
    // passes unchanged, even 900.
    const Case cases[] = {
        {false, true, true, 100, 0},  {false, true, true, 700, 799},  {false, true, true, 400, 400},
        {true, true, true, 900, 900}, {false, false, true, 900, 900}, {false, true, false, 900, 900},
    };
    app->m_screenWidth = 1920;
    app->m_screenHeight = 1080;
    for (const Case& c : cases) {
        app->m_windowed = c.windowed;
        app->GetWindow()->setGraphicCursor(c.graphicCursor);
        app->GetWindow()->setAspectCorrection(c.correction);
        Send(Event(K_EVENT_MOUSEMOVE, c.in, 50));
        app->ProcessEventQueue();
        EXPECT_EQ(app->GetWidgetManager()->lastMouseX, c.out) << c.in << " windowed " << c.windowed;
    }
}

TEST_F(AppEventTest, FocusRecordsPauseAtOnceAndResumeThroughTheQueue) {
    Send(Event(K_EVENT_DEACTIVATED));
    EXPECT_EQ(app->GetEventQueueLength(), 0u); // handled at once
    app->m_windowed = true;
    Send(Event(K_EVENT_ACTIVATED));
    // Regaining the focus waits in the queue like input does, so gotFocus changes only after the
    // drain. Losing it takes effect inside HandleEvent() and leaves the queue empty.
    EXPECT_EQ(app->GetEventQueueLength(), 1u);
    app->ProcessEventQueue();
    EXPECT_EQ(app->gotFocus, 1);
}

TEST_F(AppEventTest, AltEnterReachesTheWindowHookAsAToggle) {
    const KWindowHandle handle = app->GetWindow()->getWindowHandle();
    plat::desktop::InputEvent key;
    key.kind = plat::desktop::InputEvent::KeyDown;
    key.window = handle;
    key.virtualKey = 0x0D;
    // Alt is set as key state and is not part of the injected record, so it must be down before
    // processEvents() handles the Enter key, code 0x0D. The window is also put in the foreground
    // first.
    plat::desktop::setVirtualKeyDown(0x12, true); // Alt held
    plat::desktop::setForegroundWindow(handle);
    plat::desktop::injectInput(key);
    app->GetWindow()->processEvents();
    plat::desktop::setVirtualKeyDown(0x12, false);
    EXPECT_GE(app->toggles, 1);
}

} // namespace
