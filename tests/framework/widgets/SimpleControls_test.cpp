// Check box, slider and hyperlink input sequences through the widget
// manager, and what each asks of the drawing context.
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/ControlTestSupport.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/Slider.h"
#include "platform/system/LinkOpener.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace Quill;
using controltest::FixedFont;
using controltest::Recorder;
using widgettest::fmt;
using widgettest::Log;

namespace {

// One class listens to all three kinds of control and writes to a single log, so the order of
// calls can be checked; each entry carries the id of its sender.
class SimpleControlsRecordingListener : public CheckboxListener, public SliderListener, public ButtonListener {
public:
    Log log;
    void CheckboxChecked(int id, bool checked) override { log.push_back(fmt("checked %d %d", id, checked)); }
    void SliderVal(int id, double value) override { log.push_back(fmt("slider %d %.3f", id, value)); }
    void ButtonPress(int id, int count) override { log.push_back(fmt("press %d %d", id, count)); }
    void ButtonDepress(int id) override { log.push_back(fmt("depress %d", id)); }
    void ButtonMouseEnter(int id) override { log.push_back(fmt("enter %d", id)); }
    void ButtonMouseLeave(int id) override { log.push_back(fmt("leave %d", id)); }
};

class SimpleControlsTest : public ::testing::Test {
protected:
    widgettest::FakeHost host;
    WidgetManager manager{&host};
    SimpleControlsRecordingListener listener;

    void SetUp() override {
        manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        Recorder::Install();
    }
    void TearDown() override {
        // The widgets tested here are destroyed before the manager, so each must be detached by
        // the end of its test; one left behind would be a dangling child.
        EXPECT_TRUE(manager.children.empty());
        Graphics::SetBatchFactory(nullptr);
    }
    // Moves first, so that the control is entered before it is pressed. A negative count means the
    // right button, and its size is the click number.
    void Click(int px, int py, int count) {
        manager.MouseMove(px, py);
        manager.MouseDown(px, py, count);
        manager.MouseUp(px, py, count);
    }
};

TEST_F(SimpleControlsTest, CheckboxFlipsOncePerDoubleClickAndShowsTheHand) {
    Checkbox box(nullptr, nullptr, nullptr, 4, &listener);
    box.Resize(10, 10, 20, 20);
    widgettest::Attached attached(manager, box);
    Click(15, 15, 1);
    Click(15, 15, 2); // the second press of a double click
    EXPECT_TRUE(box.IsChecked());
    // Five clicks make three flips: counts 1, -1 and 3 change the state, while 2 and -2, the
    // second presses of double clicks, do not.
    Click(15, 15, -1); // right clicks flip too
    Click(15, 15, -2);
    Click(15, 15, 3);
    EXPECT_EQ(listener.log, (Log{"checked 4 1", "checked 4 0", "checked 4 1"}));
    manager.MouseMove(100, 100);
    EXPECT_EQ(host.cursors.front(), 1);
    EXPECT_EQ(host.cursors.back(), 0);

    listener.log.clear();
    // The second argument decides whether the listener is told, so of these two calls only the
    // latter is logged.
    box.SetChecked(false, false);
    box.SetChecked(true, true);
    EXPECT_EQ(listener.log, (Log{"checked 4 1"}));
}

TEST_F(SimpleControlsTest, CheckboxDrawsFromImagesRectanglesOrPlainShapes) {
    QuillImage off, on, offset;
    Recorder g;
    // Gives the images names by address, so that the recorded calls can say which picture was
    // drawn.
    g.names = {{&off, "off"}, {&on, "on"}, {&offset, "offset"}};
    struct Case {
        const char* name;
        QuillImage *unchecked, *checked;
        Rect checkedRect;
        bool offsetDraw, isChecked;
        Log calls;
    };
    // An empty checkedRect selects the two-picture mode; otherwise both states are cut from the
    // first image. Plain shapes need both images null: with just the checked one present, no box
    // appears.
    const Case cases[] = {
        {"two pictures, unchecked", &off, &on, Rect(), false, false, {"image off 0,0", "colorize off"}},
        {"two pictures, checked", &off, &on, Rect(), false, true, {"image on 0,0", "colorize off"}},
        {"one sheet, checked",
         &off,
         nullptr,
         Rect(20, 0, 20, 20),
         false,
         true,
         {"image off 0,0 src 20,0 20x20", "colorize off"}},
        {"one sheet, unchecked",
         &off,
         nullptr,
         Rect(20, 0, 20, 20),
         false,
         false,
         {"image off 0,0 src 0,0 20x20", "colorize off"}},
        {"offset picture whatever the state", &off, &on, Rect(), true, true, {"image offset -12,-12", "colorize off"}},
        {"only one picture: nothing", nullptr, &on, Rect(), false, true, {"colorize off"}},
        {"plain, unchecked",
         nullptr,
         nullptr,
         Rect(),
         false,
         false,
         {"fill 0,0 20x16 (255,255,255,255)", "fill 1,1 18x14 (80,80,80,255)", "colorize off"}},
        {"plain, checked",
         nullptr,
         nullptr,
         Rect(),
         false,
         true,
         {"fill 0,0 20x16 (255,255,255,255)", "fill 1,1 18x14 (80,80,80,255)", "line 1,1 18,14 (255,255,0,255)",
          "line 19,1 1,14 (255,255,0,255)", "colorize off"}},
    };
    for (const Case& c : cases) {
        Checkbox box(c.unchecked, c.checked, &offset, 1, nullptr);
        box.width = 20;
        // The height differs from the 20x20 source rectangles, so a plain box sized from those
        // instead of from the widget would show up in the log.
        box.height = 16;
        box.checkedRect = c.checkedRect;
        box.uncheckedRect = Rect(0, 0, 20, 20);
        box.SetOffsetDraw(c.offsetDraw);
        box.SetChecked(c.isChecked, false);
        box.Draw(&g);
        EXPECT_EQ(g.Take(), c.calls) << c.name;
    }
}

class SliderTest : public SimpleControlsTest {
protected:
    QuillImage track, thumb;
    Slider slider{&track, &thumb, 6, &listener};

    void SetUp() override {
        SimpleControlsTest::SetUp();
        // A 20-wide thumb on a 200-wide slider leaves 180 pixels of travel, the figure behind the
        // thumb positions and drag values in the tests below.
        track.SetSize(50, 8);
        thumb.SetSize(20, 10);
        slider.Resize(100, 100, 200, 20);
        manager.AddWidget(&slider);
    }
    void TearDown() override {
        // Has to come before the base TearDown, which expects the manager to have no children
        // left.
        manager.RemoveWidget(&slider);
        SimpleControlsTest::TearDown();
    }
};

TEST_F(SliderTest, ClickOffTheThumbJumpsOverTheWholeWidth) {
    Click(150, 110, 1); // x = 50 of 200
    EXPECT_DOUBLE_EQ(slider.value, 0.25);
    // The release reports the value, even when nothing moved.
    EXPECT_EQ(listener.log, (Log{"slider 6 0.250"}));
    // The jump divides by the full width, 50 / 200, but the thumb is placed along its travel: 0.25
    // * 180 = 45.
    EXPECT_EQ(slider.GetThumbLeft(), 45);
    Click(150, 110, 1); // now on the thumb (45 .. 64): no jump
    EXPECT_DOUBLE_EQ(slider.value, 0.25);
    // The second click changes nothing, yet its release adds the same value again, so a listener
    // must accept repeats.
    EXPECT_EQ(listener.log, (Log{"slider 6 0.250", "slider 6 0.250"}));
}

TEST_F(SliderTest, DraggingTheThumbKeepsTheGrabPointAndReportsChanges) {
    manager.MouseMove(105, 110); // on the thumb at 0 .. 19, grabbed 5 in
    EXPECT_EQ(host.cursors.back(), 2);
    manager.MouseDown(105, 110, 1);
    EXPECT_TRUE(slider.dragging);
    // The press captured the mouse, so moves keep reaching the slider even outside its bounds. The
    // grab offset of 5 is taken off, which keeps the thumb from jumping to the pointer.
    manager.MouseMove(195, 110); // (95 - 5) / 180
    EXPECT_DOUBLE_EQ(slider.value, 0.5);
    manager.MouseMove(195, 130); // the same x off the slider: no change, no report
    manager.MouseMove(500, 110); // clamped at 1
    EXPECT_DOUBLE_EQ(slider.value, 1.0);
    manager.MouseMove(0, 110); // clamped at 0
    // Remembers where the log of cursors ends, so that the check below looks at the first cursor
    // set by the release and not at an earlier one.
    const size_t cursorsBeforeLeaving = host.cursors.size();
    manager.MouseUp(0, 110, 1);
    EXPECT_FALSE(slider.dragging);
    // The first three entries come from moves that changed the value; the last is the release,
    // which repeats 0.
    EXPECT_EQ(listener.log, (Log{"slider 6 0.500", "slider 6 1.000", "slider 6 0.000", "slider 6 0.000"}));
    EXPECT_EQ(host.cursors[cursorsBeforeLeaving], 0); // the release puts the arrow back
    manager.MouseMove(150, 110);                      // off the thumb
    EXPECT_EQ(host.cursors.back(), 0);
}

TEST_F(SliderTest, SetValueClampsAndDrawPlacesTrackAndThumb) {
    struct Case {
        double given, stored;
    };
    // Values outside 0 to 1 are stored as the nearer end; those inside are kept as given.
    for (const Case& c : {Case{1.5, 1}, Case{-0.2, 0}, Case{0.3, 0.3}}) {
        slider.SetValue(c.given);
        EXPECT_DOUBLE_EQ(slider.value, c.stored) << c.given;
    }
    EXPECT_TRUE(listener.log.empty()); // SetValue tells nobody
    Recorder g;
    g.names = {{&track, "track"}, {&thumb, "thumb"}};
    slider.SetValue(0.25);
    slider.Draw(&g);
    // The track's last column and row are left out of its source.
    EXPECT_EQ(g.Take(), (Log{"image track 0,6 200x8 src 0,0 49x7", "imagef thumb 45,5"}));
    slider.SetValue(0.5);
    // Odd sizes lead to half pixels: (200 - 21) * 0.5 = 89.5 across and (20 - 9) / 2 = 5.5 down.
    // The thumb is drawn at those fractions, unrounded.
    thumb.SetSize(21, 9);
    slider.Draw(&g);
    EXPECT_EQ(g.Take(), (Log{"image track 0,6 200x8 src 0,0 49x7", "imagef thumb 89.5,5.5"}));
}

TEST_F(SimpleControlsTest, HyperlinkReportsLikeAButtonAndRedrawsOnHover) {
    FixedFont font;
    HyperlinkWidget link(3, &listener);
    link.SetFont(&font);
    link.label = L"CLICK";
    link.color = Color(255, 255, 255);
    link.overColor = Color(0, 255, 0);
    link.Resize(100, 100, 200, 40);
    widgettest::Attached attached(manager, link);
    Click(150, 110, 1);
    manager.MouseMove(500, 500);
    EXPECT_EQ(listener.log, (Log{"enter 3", "press 3 1", "depress 3", "leave 3"}));
    // The hand appears on entering and the arrow on leaving; press and release add no cursor
    // change.
    EXPECT_EQ(host.cursors, (std::vector<int>{1, 0}));

    Recorder g;
    link.Draw(&g);
    // Label 50 wide centred, its top at 20 - 5; one underline row below the
    // ascent line.
    EXPECT_EQ(g.Take(), (Log{"text CLICK 75,15 (255,255,255,255)", "fill 75,25 50x1 (255,255,255,255)"}));
    // Set by hand, as no mouse move happens here. The hover colour then applies to label and
    // underline, and an underline of 2 is drawn as two separate one-pixel rows.
    link.isOver = true;
    link.underlineSize = 2;
    link.Draw(&g);
    EXPECT_EQ(g.Take(), (Log{"text CLICK 75,15 (0,255,0,255)", "fill 75,25 50x1 (0,255,0,255)",
                             "fill 75,26 50x1 (0,255,0,255)"}));
    link.isOver = false;
}

TEST_F(SimpleControlsTest, HyperlinkWithAnAddressOpensItOnAReleaseOverIt) {
    testsupport::TempFolder folder;
    const std::string opener = folder.file("opener");
    const std::string record = folder.file("opened");
    // The script appends each argument to the record on a line of its own, so the file shows what
    // it was called with.
    testsupport::writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record + "'\n");
    // The file needs execute permission before it can be started as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    plat::setLinkOpenerProgram(opener);

    FixedFont font;
    HyperlinkWidget link(3, &listener);
    link.SetFont(&font);
    link.Resize(100, 100, 200, 40);
    widgettest::Attached attached(manager, link);
    link.url = "https://example.org/a?b=1";
    // Pressed here but released away: nothing opens.
    manager.MouseMove(150, 110);
    manager.MouseDown(150, 110, 1);
    // The address is valid at this point, so the place of the release is the one thing that keeps
    // it from opening.
    manager.MouseMove(500, 500);
    manager.MouseUp(500, 500, 1);
    // Not a web address: refused.
    link.url = "file:///etc/passwd";
    Click(150, 110, 1);
    link.url = "https://example.org/a?b=1";
    Click(150, 110, 1);
    // The opener runs as a separate process and may finish after the click returns, so the record
    // is polled, for about 5 seconds at most.
    for (int i = 0; i < 500 && testsupport::readFile(record).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    plat::setLinkOpenerProgram("");
    // The record is compared as a whole: one line, holding the address unchanged with its query
    // part.
    EXPECT_EQ(testsupport::readFile(record), "https://example.org/a?b=1\n");
    manager.MouseMove(500, 500);
}

} // namespace
