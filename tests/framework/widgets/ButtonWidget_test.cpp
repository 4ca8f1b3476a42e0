/*
 * Drives buttons through a widget manager with scripted mouse events, or sets their state fields
 * directly, and compares what comes out as lists of text lines. A recording listener logs the
 * callbacks and a recording graphics object logs the draw calls, so both content and order are
 * checked without reading a pixel. The fixture owns the host, manager and listener, and its tests
 * must take their buttons out of the manager before they end. The last two tests stand apart from
 * the fixture and follow how buttons and dialogs hold and release shared fonts in a FontManager.
 */
#include "framework/graphics/FontManager.h"
#include "framework/util/PathUtil.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ControlTestSupport.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Quill;
using controltest::FixedFont;
using widgettest::FakeHost;
using widgettest::fmt;
using widgettest::Log;
using widgettest::RecordingGraphics;

namespace {

// Turns each callback into one line of text, so comparing two logs checks the arguments and the
// order of the calls at once.
class RecordingListener : public ButtonListener {
public:
    Log log;
    void ButtonPress(int id, int count) override { log.push_back(fmt("press %d %d", id, count)); }
    void ButtonDepress(int id) override { log.push_back(fmt("depress %d", id)); }
    void ButtonDownTick(int id) override { log.push_back(fmt("tick %d", id)); }
    void ButtonMouseEnter(int id) override { log.push_back(fmt("enter %d", id)); }
    void ButtonMouseLeave(int id) override { log.push_back(fmt("leave %d", id)); }
    void ButtonMouseMove(int id, int x, int y) override { log.push_back(fmt("move %d %d,%d", id, x, y)); }
};

class ButtonWidgetTest : public ::testing::Test {
protected:
    // The manager takes the host's address, so the host has to be declared first and goes last.
    FakeHost host;
    WidgetManager manager{&host};
    RecordingListener listener;

    void SetUp() override {
        manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        RecordingGraphics::Install();
    }
    void TearDown() override {
        EXPECT_TRUE(manager.children.empty()); // tests remove their buttons before they go
        // The batch factory is static state of Graphics; left in place it would carry over into
        // tests that run later.
        Graphics::SetBatchFactory(nullptr);
    }

    // "m x y" move, "d x y count" press, "u x y count" release, "t" one
    // frame of updates.
    void Run(const std::string& script) {
        // Reading a char skips blanks, so the steps may be separated freely. The loop ends at the
        // end of the text or at the first step that does not parse.
        std::istringstream in(script);
        char op;
        while (in >> op) {
            int x = 0, y = 0, count = 0;
            // This step has no coordinates. It must be handled before x and y are read, or it
            // would swallow the next step's letter as a number and stop the script.
            if (op == 't') {
                manager.UpdateFrame();
                continue;
            }
            in >> x >> y;
            // The click count is read inside the conditions, so a press or release without one
            // sends no event.
            if (op == 'm')
                manager.MouseMove(x, y);
            else if (op == 'd' && in >> count)
                manager.MouseDown(x, y, count);
            else if (op == 'u' && in >> count)
                manager.MouseUp(x, y, count);
        }
    }
};

TEST_F(ButtonWidgetTest, ReportsPressesReleasesAndHoverToItsListener) {
    struct Case {
        const char* name;
        const char* script;
        Log expected;
    };
    // One mouse move onto the button gives both an enter and a move. While the button is held,
    // coming back gives an enter but no move, as the held case shows. A release counts only over
    // the button: let go at 200,200 it yields a leave and no depress.
    const Case cases[] = {
        {"click", "m 10 10 d 10 10 1 u 10 10 1", {"enter 5", "move 5 10,10", "press 5 1", "depress 5"}},
        {"released away",
         "m 10 10 d 10 10 1 m 200 200 u 200 200 1",
         {"enter 5", "move 5 10,10", "press 5 1", "leave 5"}},
        // The listener hears the number of clicks, whichever the button.
        {"right button", "m 10 10 d 10 10 -1 u 10 10 -1", {"enter 5", "move 5 10,10", "press 5 -1", "depress 5"}},
        {"held ticks only while over",
         "m 10 10 d 10 10 1 t m 200 200 t m 20 20 t u 20 20 1",
         {"enter 5", "move 5 10,10", "press 5 1", "tick 5", "leave 5", "enter 5", "tick 5", "depress 5"}},
        {"double click", "m 10 10 d 10 10 2", {"enter 5", "move 5 10,10", "press 5 2"}},
    };
    for (const Case& c : cases) {
        ButtonWidget button(5, &listener);
        button.Resize(0, 0, 100, 50);
        manager.AddWidget(&button);
        // Cleared after the button is added, so the log holds only what the script itself causes.
        listener.log.clear();
        Run(c.script);
        EXPECT_EQ(listener.log, c.expected) << c.name;
        // The button is a local of this loop, so it must leave the manager before the round ends.
        // The move and release that follow put the shared manager's mouse far from the button and
        // let go of a press the script left open, as the double click does, so the next case
        // starts afresh.
        manager.RemoveWidget(&button);
        manager.MouseMove(700, 500);
        manager.MouseUp(700, 500, 1);
    }
}

TEST_F(ButtonWidgetTest, NoReleaseIsReportedWhileTheApplicationIsNotFocused) {
    ButtonWidget button(5, &listener);
    button.Resize(0, 0, 100, 50);
    manager.AddWidget(&button);
    // Only the release is held back: hover and the press are still reported.
    manager.appHasFocus = false;
    Run("m 10 10 d 10 10 1 u 10 10 1");
    EXPECT_EQ(listener.log, (Log{"enter 5", "move 5 10,10", "press 5 1"}));
    manager.RemoveWidget(&button);
}

TEST_F(ButtonWidgetTest, OverImageFadesInAndOut) {
    // The pictures need no content. The recorder knows them by address and logs the names given in
    // g.names.
    QuillImage normal, over;
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 40, 20);
    button.buttonImage = &normal;
    button.overImage = &over;
    // Without a font no label is drawn, which leaves the pictures alone in the log.
    button.font = nullptr;
    manager.AddWidget(&button);

    RecordingGraphics g;
    g.names = {{&normal, "normal"}, {&over, "over"}};
    // Draws once and keeps the calls whose text begins with "image"; rfind with position 0 is a
    // prefix test.
    auto drawn = [&] {
        g.calls.clear();
        button.Draw(&g);
        Log images;
        for (const std::string& call : g.calls)
            if (call.rfind("image", 0) == 0)
                images.push_back(call);
        return images;
    };

    // Fading in by a quarter per update.
    button.overAlphaFadeInSpeed = 0.25;
    manager.MouseMove(5, 5);
    EXPECT_EQ(drawn(), (Log{"image over 0,0"})); // over, not yet faded: shown whole
    // The alpha is 255 times overAlpha with the fraction cut off: 0.25 gives 63.75 and so 63, 0.5
    // gives 127, 0.75 gives 191. While it is partial, the normal picture is drawn underneath
    // first.
    const char* fadeIn[] = {"(255,255,255,63)", "(255,255,255,127)", "(255,255,255,191)"};
    for (const char* colour : fadeIn) {
        manager.UpdateFrame();
        EXPECT_EQ(drawn(), (Log{"image normal 0,0", std::string("image over 0,0 ") + colour}));
    }
    // At full alpha the normal picture is no longer drawn. The colour stays in the call because
    // overAlpha is above zero, unlike the first draw after entering.
    manager.UpdateFrame();
    EXPECT_DOUBLE_EQ(button.overAlpha, 1.0);
    EXPECT_EQ(drawn(), (Log{"image over 0,0 (255,255,255,255)"}));

    // Without a fade-out it disappears at once.
    manager.MouseMove(500, 500);
    EXPECT_EQ(button.overAlpha, 0.0);
    EXPECT_EQ(drawn(), (Log{"image normal 0,0"}));

    // Shown at once on entering, faded out over four updates after leaving.
    button.overAlphaFadeInSpeed = 0;
    button.overAlphaSpeed = 0.25;
    manager.MouseMove(5, 5);
    EXPECT_EQ(drawn(), (Log{"image over 0,0"}));
    manager.MouseMove(500, 500);
    // With no fade-in, overAlpha stayed 0 while the mouse was over. Leaving sets it to 1 so that
    // the fade-out has something to count down from.
    EXPECT_EQ(button.overAlpha, 1.0);
    for (double expected : {0.75, 0.5, 0.25, 0.0}) {
        // Cleared before each update, so the flag proves that this very step asked for a redraw.
        button.dirty = false;
        manager.UpdateFrame();
        EXPECT_DOUBLE_EQ(button.overAlpha, expected);
        EXPECT_TRUE(button.dirty);
    }
    // Once the fade has reached zero, further updates leave the flag alone, and an idle button
    // causes no redraws.
    button.dirty = false;
    manager.UpdateFrame();
    EXPECT_FALSE(button.dirty);
    manager.RemoveWidget(&button);
}

TEST_F(ButtonWidgetTest, FramedLookInEachState) {
    FixedFont font;
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 40, 20);
    button.SetFont(&font);
    button.label = L"Go";
    // Colour 1 is the label's colour while the mouse is over. The frame does not use 9,9,9, so the
    // label cases can be told apart.
    button.SetColor(1, Color(9, 9, 9));
    RecordingGraphics g;
    const std::string face = "fill 0,0 40x20 (212,212,212,255)";
    // The light lines stop one pixel short, 39 of 40 and 19 of 20, and the dark ones run the full
    // length. The corners at (39,0) and (0,19) therefore belong to the bottom and right edges. The
    // order counts too, since the whole log is compared.
    const Log raised = {face,
                        "fill 0,0 39x1 (255,255,255,255)",
                        "fill 0,0 1x19 (255,255,255,255)",
                        "fill 0,19 40x1 (0,0,0,255)",
                        "fill 39,0 1x20 (0,0,0,255)",
                        "fill 1,18 38x1 (132,132,132,255)",
                        "fill 38,1 1x18 (132,132,132,255)"};
    // The outer colours swap and the inner shadow moves to the top and left. It is 37 by 17 long
    // here instead of 38 by 18, so it ends at x 37 and y 17.
    const Log sunk = {face,
                      "fill 0,0 39x1 (0,0,0,255)",
                      "fill 0,0 1x19 (0,0,0,255)",
                      "fill 0,19 40x1 (255,255,255,255)",
                      "fill 39,0 1x20 (255,255,255,255)",
                      "fill 1,1 37x1 (132,132,132,255)",
                      "fill 1,1 1x17 (132,132,132,255)"};
    struct Case {
        const char* name;
        // The frame is sunk when "down and over" differs from inverted: pressed and inverted
        // cancel out and give the raised look. The label moves one pixel right and down with the
        // sunk frame, but its colour depends on over alone.
        bool down, over, inverted;
        const Log* frame;
        const char* text;
    };
    // The label: x (40 - 20) / 2 = 10, y 20 / 2 - 10 / 2 = 5.
    const Case cases[] = {
        {"released", false, false, false, &raised, "text Go 10,5 (0,0,0,255)"},
        {"over", false, true, false, &raised, "text Go 10,5 (9,9,9,255)"},
        {"held away", true, false, false, &raised, "text Go 10,5 (0,0,0,255)"},
        {"pressed", true, true, false, &sunk, "text Go 11,6 (9,9,9,255)"},
        {"inverted released", false, false, true, &sunk, "text Go 11,6 (0,0,0,255)"},
        {"inverted pressed", true, true, true, &raised, "text Go 10,5 (9,9,9,255)"},
    };
    for (const Case& c : cases) {
        button.isDown = c.down;
        button.isOver = c.over;
        button.inverted = c.inverted;
        g.calls.clear();
        button.Draw(&g);
        Log expected = *c.frame;
        expected.push_back(c.text);
        EXPECT_EQ(g.calls, expected) << c.name;
    }
    // Only the label without the frame; nothing with noDraw.
    button.inverted = false;
    button.isDown = button.isOver = false;
    button.frameNoDraw = true;
    // Justify 1 sets the label against the right edge: 40 - 20 = 20, plus the offset of 3, gives x
    // 23.
    button.labelJustify = 1;
    button.labelOffsetX = 3;
    g.calls.clear();
    button.Draw(&g);
    EXPECT_EQ(g.calls, (Log{"text Go 23,5 (0,0,0,255)"}));
    button.noDraw = true;
    g.calls.clear();
    button.Draw(&g);
    EXPECT_TRUE(g.calls.empty());
}

TEST_F(ButtonWidgetTest, ImageLookPicksThePictureOfTheState) {
    FixedFont font;
    QuillImage normal, over, down, off;
    ButtonWidget button(1, &listener);
    button.Resize(0, 0, 40, 30);
    button.SetFont(&font);
    button.label = L"A";
    RecordingGraphics g;
    g.names = {{&normal, "normal"}, {&over, "over"}, {&down, "down"}, {&off, "off"}};
    auto draw = [&] {
        g.calls.clear();
        button.Draw(&g);
        return g.calls;
    };
    // Label: x (40 - 10) / 2 = 15, y 30 / 2 - 5 - 6 = 4.
    button.downImage = &down;
    EXPECT_EQ(draw(), (Log{"text A 15,4 (0,0,0,255)"})); // only a down image: released shows the label
    // A picture made for the pressed state is drawn unshifted; only the label moves by one pixel.
    button.isDown = button.isOver = true;
    EXPECT_EQ(draw(), (Log{"image down 0,0", "text A 16,5 (0,0,0,255)"}));

    button.buttonImage = &normal;
    // With no down picture the normal one stands in, and now the picture itself shifts by 1,1 to
    // show the press.
    button.downImage = nullptr;
    EXPECT_EQ(draw(), (Log{"image normal 1,1", "text A 16,5 (0,0,0,255)"}));
    button.overImage = &over;
    // A rectangle with a size selects the part of the picture to draw, here 40 by 30 starting at
    // row 30. It replaces the normal picture even while the button is pressed.
    button.overRect = Rect(0, 30, 40, 30);
    EXPECT_EQ(draw(), (Log{"image over 1,1 src 0,30 40x30", "text A 16,5 (0,0,0,255)"}));
    button.isDown = false;
    EXPECT_EQ(draw(), (Log{"image over 0,0 src 0,30 40x30", "text A 15,4 (0,0,0,255)"}));
    button.isOver = false;
    button.isDown = true; // held away from the button still shows the over picture
    EXPECT_EQ(draw(), (Log{"image over 0,0 src 0,30 40x30", "text A 15,4 (0,0,0,255)"}));
    button.isDown = false;
    button.disabled = true;
    button.disabledImage = &off;
    EXPECT_EQ(draw(), (Log{"image off 0,0", "text A 15,4 (0,0,0,255)"}));
    // Without a disabled picture the button falls back to its normal one, since it is neither over
    // nor down at this point.
    button.disabledImage = nullptr;
    EXPECT_EQ(draw(), (Log{"image normal 0,0", "text A 15,4 (0,0,0,255)"}));
    // Disabled is never pressed.
    button.isDown = button.isOver = true;
    EXPECT_FALSE(button.IsButtonDown());
}

TEST_F(ButtonWidgetTest, DialogButtonCutsItsStatesFromOneImage) {
    FixedFont font;
    QuillImage sheet;
    // The sheet is 40 by 80 and the button 80 by 40, so the expected calls show the source size
    // and the stretched size apart.
    sheet.SetSize(40, 80);
    DialogButton button(&sheet, 3, &listener);
    EXPECT_TRUE(button.showHandCursor);
    // A dialog button starts with a white label, unlike the black of a plain ButtonWidget.
    EXPECT_EQ(button.GetColor(0), Color(255, 255, 255));
    button.Resize(0, 0, 80, 40);
    button.SetFont(&font);
    button.label = L"Ok";
    RecordingGraphics g;
    g.names = {{&sheet, "sheet"}};
    auto draw = [&] {
        g.calls.clear();
        button.Draw(&g);
        return g.calls;
    };
    // Label: x (80 - 20) / 2 = 30, y 40 / 2 - 20 / 2 = 10.
    EXPECT_EQ(draw(), (Log{"image sheet 0,0 80x40 src 0,0 40x80", "text Ok 30,10 (255,255,255,255)"}));
    button.isDown = button.isOver = true; // the whole image moves with the label
    EXPECT_EQ(draw(), (Log{"image sheet 1,1 80x40 src 0,0 40x80", "text Ok 31,11 (255,255,255,255)"}));
    // The shift is made by moving the origin, and Draw must put it back, or whatever is drawn next
    // would be off by a pixel.
    EXPECT_EQ(g.transX, 0);

    // The sheet is now cut into strips of 20 rows. With a down strip of its own the pressed image
    // stays at 0,0, and only the label still moves.
    button.normalRect = Rect(0, 0, 40, 20);
    button.overRect = Rect(0, 20, 40, 20);
    button.downRect = Rect(0, 40, 40, 20);
    EXPECT_EQ(draw(), (Log{"image sheet 0,0 80x40 src 0,40 40x20", "text Ok 31,11 (255,255,255,255)"}));
    button.isDown = false;
    EXPECT_EQ(draw(), (Log{"image sheet 0,0 80x40 src 0,20 40x20", "text Ok 30,10 (255,255,255,255)"}));
    // The mouse is still over. An overAlpha above zero puts the normal strip underneath and the
    // over strip on top at alpha 127, where zero would show the over strip alone.
    button.overAlpha = 0.5;
    EXPECT_EQ(draw(),
              (Log{"image sheet 0,0 80x40 src 0,0 40x20", "image sheet 0,0 80x40 src 0,20 40x20 (255,255,255,127)",
                   "text Ok 30,10 (255,255,255,255)"}));
    button.overAlpha = 0;
    button.disabled = true;
    button.disabledRect = Rect(0, 60, 40, 0); // no size: the normal or over look
    EXPECT_EQ(draw(), (Log{"image sheet 0,0 80x40 src 0,20 40x20", "text Ok 30,10 (255,255,255,255)"}));
    button.disabledRect = Rect(0, 60, 40, 20);
    EXPECT_EQ(draw(), (Log{"image sheet 0,0 80x40 src 0,60 40x20", "text Ok 30,10 (255,255,255,255)"}));

    // A label without a font draws nothing at all.
    button.SetFont(nullptr);
    button.font = nullptr;
    EXPECT_TRUE(draw().empty());
}

TEST(ButtonFont, DefaultFontStaysHeldWhileButtonsUseIt) {
    FontManager fonts;
    FakeHost host;
    host.fonts = &fonts;
    // Must come before the button is built, because the constructor gets its default font through
    // this global host.
    SetWidgetHost(&host);
    {
        ButtonWidget button(1, nullptr);
        ASSERT_NE(button.font, nullptr);
        EXPECT_EQ(button.font->GetPointSize(), 12);
        fonts.PurgeFonts(false);
        EXPECT_EQ(fonts.GetFontCount(), 1); // a purge does not free it under the button
        EXPECT_GT(button.font->StringWidth(L"Play"), 0);

        FixedFont own;
        // The count falls to 0 after the next purge, which shows that SetFont released the
        // button's hold on the shared font. A font passed as a plain pointer is not counted by the
        // manager.
        button.SetFont(&own); // letting go of the default font
        fonts.PurgeFonts(false);
        EXPECT_EQ(fonts.GetFontCount(), 0);
        EXPECT_EQ(button.font, &own);
    }
    // The global pointer refers to a local host, so it is cleared before that goes out of scope.
    // It also sets up the next check.
    SetWidgetHost(nullptr);
    ButtonWidget orphan(2, nullptr); // no application: no font, label unmeasured
    EXPECT_EQ(orphan.font, nullptr);
}

TEST(DialogFonts, PlainFontSettersLetGoOfTheSharedFont) {
    FontManager fonts;
    Dialog dialog(4);
    EXPECT_TRUE(dialog.hasTransparentParts);
    const std::wstring face = GetWindowsFontsFolder() + L"arial.ttf";
    // The same face in two sizes makes two entries in the manager, which is why the counts below
    // can tell whether the header or the lines font was let go.
    dialog.SetHeaderFont(fonts.GetSharedFont(face, L"20"));
    dialog.SetLinesFont(fonts.GetSharedFont(face, L"12"));
    ASSERT_NE(dialog.GetHeaderFont(), nullptr);
    FixedFont plain;
    dialog.SetHeaderFont(&plain);
    EXPECT_EQ(dialog.GetHeaderFont(), &plain);
    fonts.PurgeFonts(false);
    EXPECT_EQ(fonts.GetFontCount(), 1); // only the lines font is still held
    // The last hold goes with this call, so the purge can empty the manager while the dialog keeps
    // the plain font.
    dialog.SetLinesFont(&plain);
    fonts.PurgeFonts(false);
    EXPECT_EQ(fonts.GetFontCount(), 0);
    EXPECT_EQ(dialog.GetLinesFont(), &plain);
}

} // namespace
