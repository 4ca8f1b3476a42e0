#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace Quill;
using widgettest::FakeHost;
using widgettest::Log;
using widgettest::Probe;
using widgettest::RecordingGraphics;

namespace {

constexpr int kWidgetManagerLeft = 1, kRight = -1, kMiddle = 3;
constexpr int kKeyShift = 5, kKeyControl = 8, kKeyTab = 23;

class WidgetManagerTest : public ::testing::Test {
protected:
    FakeHost host;
    WidgetManager manager{&host};
    Log log;
    std::vector<std::unique_ptr<Probe>> owned;

    void SetUp() override { manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)); }
    void TearDown() override {
        manager.RemoveAllWidgets(false, true);
        host.Flush();
    }
    Probe* Make(const std::string& name, int x, int y, int w, int h, WidgetContainer* parent = nullptr) {
        owned.push_back(std::make_unique<Probe>(name, &log, x, y, w, h));
        (parent ? parent : &manager)->AddWidget(owned.back().get());
        return owned.back().get();
    }
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
};

TEST_F(WidgetManagerTest, MouseEntersMovesAndLeavesWidgets) {
    Probe* a = Make("A", 0, 0, 100, 100);
    Make("B", 200, 0, 100, 100);
    a->showHandCursor = true;
    manager.MouseMove(10, 10);
    manager.MouseMove(10, 10); // no change: no move
    manager.MouseMove(20, 30);
    manager.MouseMove(210, 10);
    manager.MouseMove(500, 500);
    EXPECT_EQ(Take(),
              (Log{"A enter", "A move 10,10", "A move 20,30", "A leave", "B enter", "B move 10,10", "B leave"}));
    EXPECT_EQ(host.cursors, (std::vector<int>{1, 0}));
    EXPECT_FALSE(a->isOver);

    // A widget appearing under the still mouse is entered at once.
    Probe* c = Make("C", 450, 450, 100, 100);
    EXPECT_EQ(Take(), (Log{"C enter", "C move 50,50"}));
    c->SetVisible(false);
    EXPECT_EQ(Take(), (Log{"C leave"}));
}

TEST_F(WidgetManagerTest, PressCapturesTheMouseUntilTheLastButtonIsReleased) {
    Probe* a = Make("A", 0, 0, 100, 100);
    Make("B", 200, 0, 100, 100);
    manager.MouseMove(10, 10);
    Take();
    manager.MouseDown(10, 10, kWidgetManagerLeft);
    manager.MouseMove(50, 50);
    manager.MouseMove(210, 10); // off the button: only A hears of it
    manager.MouseMove(20, 20);  // back
    manager.MouseMove(220, 20);
    EXPECT_TRUE(a->isDown);
    manager.MouseUp(220, 20, kWidgetManagerLeft); // the release goes to A wherever the mouse is
    EXPECT_EQ(Take(), (Log{"A down 10,10 b0 c1", "A drag 50,50", "A drag 210,10", "A leave", "A drag 20,20", "A enter",
                           "A drag 220,20", "A leave", "A up 220,20 b0 c1", "B enter", "B move 20,20"}));
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    EXPECT_FALSE(a->isDown);

    // A second button joins the capture; releasing it keeps the capture.
    manager.MouseMove(10, 10);
    Take();
    manager.MouseDown(10, 10, kWidgetManagerLeft);
    manager.MouseDown(210, 10, kRight);
    manager.MouseUp(210, 10, kRight);
    EXPECT_EQ(manager.lastDownWidget, a);
    EXPECT_FALSE(a->isDown);
    EXPECT_EQ(manager.lastDownButtonId, -1);
    manager.MouseUp(10, 10, kWidgetManagerLeft);
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    // A press tracks the mouse even while captured; the press itself still
    // goes to the captured widget.
    EXPECT_EQ(Take(), (Log{"A down 10,10 b0 c1", "A leave", "B enter", "B move 10,10", "A down 10,10 b1 c1",
                           "A up 210,10 b1 c1", "A up 10,10 b0 c1", "B leave", "A enter", "A move 10,10"}));
}

TEST_F(WidgetManagerTest, DisablingTheCapturedWidgetReleasesEachHeldButton) {
    Probe* a = Make("A", 0, 0, 100, 100);
    Probe* top = Make("T", 300, 0, 100, 100);
    Make("U", 300, 0, 100, 100, nullptr)->zOrder = 0;
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, kWidgetManagerLeft);
    manager.MouseDown(10, 10, kRight);
    manager.MouseDown(10, 10, kMiddle);
    manager.MouseMove(30, 40);
    Take();
    a->SetDisabled(true);
    EXPECT_EQ(Take(), (Log{"A leave", "A up 30,40 b0 c1", "A up 30,40 b1 c1", "A up 30,40 b2 c1"}));
    EXPECT_EQ(manager.downButtons, 0u);
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    // The physical buttons are still known as held; the moves are plain.
    EXPECT_EQ(manager.physicalDownButtons, 7u);
    manager.MouseMove(35, 40);
    EXPECT_TRUE(Take().empty());
    // Enabling it under the still mouse brings it alive.
    a->SetDisabled(false);
    EXPECT_EQ(Take(), (Log{"A enter", "A move 35,40"}));

    // A disabled widget hides an enabled one beneath it.
    owned.back()->disabled = true; // U, above T
    manager.MouseMove(310, 10);
    EXPECT_EQ(Take(), (Log{"A leave"}));
    EXPECT_FALSE(top->isOver);
}

TEST_F(WidgetManagerTest, TreeChangesUnderACaptureOnlyLeaveTheCapturedWidget) {
    Probe* a = Make("A", 0, 0, 100, 100);
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, kWidgetManagerLeft);
    Take();
    Probe* cover = Make("C", 0, 0, 50, 50); // appears under the held mouse
    EXPECT_EQ(Take(), (Log{"A leave"}));
    EXPECT_EQ(manager.lastDownWidget, a);
    cover->SetVisible(false);
    EXPECT_TRUE(Take().empty()); // no enter until the mouse moves
    manager.MouseMove(11, 11);
    EXPECT_EQ(Take(), (Log{"A drag 11,11", "A enter"}));
    manager.MouseUp(11, 11, kWidgetManagerLeft);
    EXPECT_EQ(Take(), (Log{"A up 11,11 b0 c1"}));
    EXPECT_TRUE(manager.UpdateFrame()); // the manager's own dirty flag, never cleared
}

TEST_F(WidgetManagerTest, WheelGoesToTheFocusElseToTheWidgetUnderTheMouse) {
    Probe* a = Make("A", 0, 0, 100, 100);
    Probe* b = Make("B", 200, 0, 100, 100);
    manager.MouseWheel(1); // nobody
    manager.MouseMove(10, 10);
    Take();
    manager.MouseWheel(-2);
    manager.SetFocus(b);
    manager.MouseWheel(3);
    EXPECT_EQ(Take(), (Log{"A wheel -2", "B gotfocus", "B wheel 3"}));
    EXPECT_TRUE(b->hasFocus);
    EXPECT_FALSE(a->hasFocus);
}

TEST_F(WidgetManagerTest, KeysGoToTheFocusWidgetAndTabMovesIt) {
    Probe* a = Make("A", 0, 0, 10, 10);
    Probe* b = Make("B", 0, 0, 10, 10);
    Probe* d = Make("D", 0, 0, 10, 10);
    a->tabNext = b;
    a->tabPrev = d;
    manager.defaultTabWidget = d;
    manager.KeyDown(40); // nobody has the focus
    manager.SetFocus(a);
    manager.SetFocus(a);
    Take();

    struct KeyStep {
        char kind; // 'd' down, 'u' up, 'c' character
        int code;
        Log expected;
    };
    const KeyStep steps[] = {
        {'d', 40, {"A keydown 40"}},
        {'u', 40, {"A keyup 40"}},
        {'c', 'q', {"A char 113"}},
        {'d', 300, {"A keydown 300"}},       // passed on, not recorded
        {'d', kKeyControl, {"A keydown 8"}}, // control held from here
        {'c', 23, {"D char 23"}},            // control-tab character: the default tab widget only
        {'u', kKeyTab, {}},                  // its key release: nobody
        {'u', kKeyControl, {"A keyup 8"}},
        {'d', kKeyShift, {"A keydown 5"}},
        {'d', kKeyTab, {"A keydown 23", "A lostfocus", "D gotfocus"}}, // shift-tab: back
    };
    for (const KeyStep& s : steps) {
        if (s.kind == 'd')
            manager.KeyDown(s.code);
        else if (s.kind == 'u')
            manager.KeyUp(s.code);
        else
            manager.KeyChar(wchar_t(s.code));
        EXPECT_EQ(Take(), s.expected) << s.kind << s.code;
    }
    EXPECT_TRUE(manager.keyDown[kKeyShift]);
    EXPECT_FALSE(manager.keyDown[kKeyControl]);
    EXPECT_EQ(manager.focusWidget, d);

    manager.KeyUp(kKeyShift);
    manager.SetFocus(a);
    manager.KeyDown(kKeyTab);
    EXPECT_EQ(manager.focusWidget, b);

    // Only widgets of this manager take the focus.
    Probe stranger("S", &log);
    Take();
    manager.SetFocus(&stranger);
    EXPECT_EQ(Take(), (Log{"B lostfocus"}));
    EXPECT_EQ(manager.focusWidget, nullptr);

    // A press on a widget that wants the focus gives it.
    d->wantsFocus = true;
    manager.MouseDown(5, 5, kWidgetManagerLeft);
    EXPECT_EQ(manager.focusWidget, d);
    manager.MouseUp(5, 5, kWidgetManagerLeft);
}

TEST_F(WidgetManagerTest, DetachingAWidgetClearsEveryReferenceToIt) {
    Probe* a = Make("A", 0, 0, 100, 100);
    Probe* inner = Make("I", 10, 10, 20, 20, a);
    manager.MouseMove(15, 15);
    manager.MouseDown(15, 15, kWidgetManagerLeft);
    manager.SetFocus(inner);
    Take();
    manager.RemoveWidget(a);
    EXPECT_EQ(Take(), (Log{"I leave", "I up 5,5 b0 c1", "I lostfocus"}));
    EXPECT_EQ(manager.overWidget, nullptr);
    EXPECT_EQ(manager.lastDownWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(inner->widgetManager, nullptr);
    EXPECT_EQ(inner->parent, a);
}

// A dialog with a fixed preferred height that logs like the probes.
class TestDialog : public Dialog {
public:
    Log* log;
    TestDialog(uint32_t dialogId, bool modal, Log* l) : Dialog(dialogId), log(l) { isModal = modal; }
    int GetPreferredHeight(int w) override { return w / 4; }
    void MouseEnter() override { log->push_back("dialog enter"); }
    void MouseLeave() override { log->push_back("dialog leave"); }
    void MouseDown(int, int, int, int) override { log->push_back("dialog down"); }
};

TEST_F(WidgetManagerTest, ModalDialogBlocksTheRestOfTheTreeUntilKilled) {
    Probe* button = Make("Btn", 0, 0, 100, 100);
    Probe* edit = Make("Edit", 0, 500, 100, 50);
    manager.SetFocus(edit);
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, kWidgetManagerLeft);
    Take();

    auto* dialog = new TestDialog(7, true, &log);
    manager.AddDialog(7, dialog);
    EXPECT_EQ(dialog->GetRect(), Rect(200, 120, 400, 100));
    EXPECT_EQ(manager.baseModalWidget, dialog);
    EXPECT_EQ(Take(), (Log{"Btn leave", "Btn up 10,10 b0 c1", "Edit lostfocus"}));

    // Presses outside the dialog reach nobody; inside they reach it.
    manager.MouseDown(10, 10, kWidgetManagerLeft);
    manager.MouseUp(10, 10, kWidgetManagerLeft);
    manager.MouseMove(300, 150);
    manager.MouseDown(300, 150, kWidgetManagerLeft);
    manager.MouseUp(300, 150, kWidgetManagerLeft);
    EXPECT_EQ(Take(), (Log{"dialog enter", "dialog down"}));
    // Updates below it still run (the default modifier keeps FlagUpdate).
    manager.UpdateFrame();
    EXPECT_EQ(Take(), (Log{"Btn update", "Edit update"}));

    // A second id of the same number is ignored; an unknown id is refused.
    TestDialog twin(7, true, &log);
    manager.AddDialog(7, &twin);
    EXPECT_FALSE(manager.HasWidget(&twin));
    EXPECT_FALSE(manager.KillDialog(99u));

    EXPECT_TRUE(manager.KillDialog(7u));
    EXPECT_FALSE(manager.HasWidget(dialog));
    EXPECT_EQ(manager.baseModalWidget, nullptr);
    EXPECT_EQ(manager.GetDialog(7), nullptr);
    EXPECT_EQ(host.toDelete, (std::vector<Widget*>{dialog}));
    EXPECT_EQ(Take(), (Log{"dialog leave", "Edit gotfocus"}));
    EXPECT_EQ(manager.focusWidget, edit);
    host.Flush();
    manager.MouseMove(20, 20);
    EXPECT_EQ(Take(), (Log{"Btn enter", "Btn move 20,20"}));
    (void)button;
}

TEST_F(WidgetManagerTest, TwoModalDialogsUnwindOnlyFromTheTop) {
    Make("Screen", 0, 0, 800, 600);
    TestDialog first(1, true, &log), second(2, true, &log);
    first.Resize(0, 0, 100, 100);
    manager.AddDialog(1, &first);
    EXPECT_EQ(first.GetRect(), Rect(0, 0, 100, 100)); // a sized dialog keeps its place
    manager.AddDialog(2, &second);
    manager.KillDialog(1, true, false);
    // The second is still up: nothing changes but its forgotten predecessor.
    EXPECT_EQ(manager.baseModalWidget, &second);
    EXPECT_EQ(manager.modalStack.size(), 2u);
    EXPECT_EQ(manager.modalStack.back().previousBaseModal, nullptr);
    EXPECT_EQ(manager.belowModalFlagsMod, manager.defaultModalFlagsMod);
    EXPECT_EQ(manager.GetWidgetAt(700, 500, nullptr, nullptr), nullptr);
    manager.KillDialog(2, true, false);
    EXPECT_TRUE(manager.modalStack.empty());
    EXPECT_EQ(manager.belowModalFlagsMod, WidgetFlagsMod{});
    EXPECT_NE(manager.GetWidgetAt(700, 500, nullptr, nullptr), nullptr);
    EXPECT_TRUE(host.toDelete.empty());
}

class WidgetDrawTest : public WidgetManagerTest {
protected:
    void SetUp() override {
        WidgetManagerTest::SetUp();
        RecordingGraphics::Install();
    }
    void TearDown() override {
        WidgetManagerTest::TearDown();
        Graphics::SetBatchFactory(nullptr);
    }
};

TEST_F(WidgetDrawTest, DrawsOnlyDirtyTopLevelWidgetsWholeAndClipped) {
    Probe* a = Make("A", 10, 20, 100, 100);
    Make("A1", 5, 5, 10, 10, a);
    Probe* b = Make("B", 300, 0, 50, 50);
    Probe* hidden = Make("H", 400, 0, 50, 50);
    hidden->visible = false;
    RecordingGraphics g;
    EXPECT_TRUE(manager.DrawScreen(&g));
    EXPECT_EQ(Take(), (Log{"A draw at 10,20", "A1 draw at 15,25", "B draw at 300,0"}));
    EXPECT_EQ(g.calls, (Log{"clip 10,20 100x100", "clip 15,25 10x10", "clip 300,0 50x50"}));
    EXPECT_FALSE(a->dirty);

    EXPECT_FALSE(manager.DrawScreen(&g));
    EXPECT_TRUE(Take().empty());

    b->MarkDirty();
    b->clip = false;
    g.calls.clear();
    EXPECT_TRUE(manager.DrawScreen(&g));
    EXPECT_EQ(Take(), (Log{"B draw at 300,0"}));
    EXPECT_TRUE(g.calls.empty());
    EXPECT_EQ(g.transX, 0);
}

TEST_F(WidgetDrawTest, OverlaysAreDrawnAboveByPriority) {
    Probe* a = Make("A", 10, 0, 10, 10);
    Probe* b = Make("B", 20, 0, 10, 10);
    Probe* c = Make("C", 30, 0, 10, 10);
    Probe* high = Make("P", 40, 0, 10, 10);
    Probe* inner = Make("I", 1, 1, 5, 5, high);
    high->priority = 2; // overlays below 2 go down before it draws
    a->onDraw = [a](Graphics*) { a->DeferOverlay(3); };
    b->onDraw = [b](Graphics*) { b->DeferOverlay(0); };
    c->onDraw = [c](Graphics*) { c->DeferOverlay(1); };
    inner->onDraw = [inner](Graphics*) { inner->DeferOverlay(0); };
    RecordingGraphics g;
    manager.DrawScreen(&g);
    // Flushed from inside P's draw, the lower overlays land in P's frame; the
    // rest wait for the end of the screen draw.
    EXPECT_EQ(Take(),
              (Log{"A draw at 10,0", "B draw at 20,0", "C draw at 30,0", "B overlay 0 at 60,0", "C overlay 1 at 70,0",
                   "P draw at 40,0", "I draw at 41,1", "I overlay 0 at 1,1", "A overlay 3 at 10,0"}));
    EXPECT_TRUE(manager.deferredOverlays.empty());
    EXPECT_EQ(manager.minPendingOverlayPriority, WidgetManager::kNoOverlayPriority);
    EXPECT_EQ(manager.currentGraphics, nullptr);
}

} // namespace
