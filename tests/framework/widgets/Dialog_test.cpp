// The framework dialog: buttons by mode, layout at a given width and at the
// manager's default width, answers to the listener or closing, drawing of
// both frames, dragging within the screen, the shared colour table and the
// default fonts.
#include "framework/graphics/FontManager.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ControlTestSupport.h"
#include "framework/widgets/Dialog.h"

#include <gtest/gtest.h>

using namespace Quill;
using controltest::FixedFont;
using controltest::Narrow;
using controltest::Recorder;
using widgettest::fmt;
using widgettest::Log;

namespace {

// Drives dialogs with scripted mouse and frame calls through a real WidgetManager, then compares
// rectangles, child order, listener calls and recorded drawing calls with exact values. The
// buttons are children of the manager rather than of the dialog, so adding, moving and killing a
// dialog have to carry them along. The colour table in Dialog is static and outlives a test; this
// copy puts it back around each fixture test.
const std::array<Color, Dialog::kColorCount> kDefaultColors = {
    Color(255, 255, 255), Color(255, 255, 0), Color(255, 255, 255), Color(255, 255, 255),
    Color(255, 255, 255), Color(80, 80, 80),  Color(255, 255, 255),
};

// Logs presses and depresses in one list, so a comparison checks their order as well as their
// arguments.
class RecordingDialogListener : public DialogListener {
public:
    Log log;
    void DialogButtonPress(int dialog, int button) override { log.push_back(fmt("press %d %d", dialog, button)); }
    void DialogButtonDepress(int dialog, int button) override { log.push_back(fmt("depress %d %d", dialog, button)); }
};

// Members are destroyed in reverse order, so the manager goes before the host it points to. A
// dialog made inside a test body is gone before TearDown and before the font it borrows.
class DialogTest : public ::testing::Test {
protected:
    widgettest::FakeHost host;
    WidgetManager manager{&host};
    FixedFont font; // height 20, line spacing 24, no leading
    RecordingDialogListener listener;

    void SetUp() override {
        manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        Recorder::Install();
        // Set here as well as in TearDown because a dialog made without a button image writes to
        // the shared table; leftovers would change the colours another test expects.
        Dialog::sharedColors = kDefaultColors;
    }
    void TearDown() override {
        Graphics::SetBatchFactory(nullptr);
        Dialog::sharedColors = kDefaultColors;
    }
    // A dialog of the given texts and mode with the fixed font for both.
    std::unique_ptr<Dialog> Make(const wchar_t* header, const wchar_t* footer, int mode,
                                 QuillImage* buttonImage = nullptr, bool modal = false) {
        // The null first argument selects the plain frame and 7 is the dialog's id. The body text
        // stays empty, so a test that needs one sets lines itself.
        auto d = std::make_unique<Dialog>(nullptr, buttonImage, 7, modal, header, L"", footer, mode);
        d->SetHeaderFont(&font);
        d->SetLinesFont(&font);
        return d;
    }
};

// Buttons exist as soon as the constructor returns, with no manager involved. Mode 3 takes its
// single label from the footer, and mode 0 makes no buttons.
TEST_F(DialogTest, ModeChoosesTheButtonsAndTheirLabels) {
    struct Case {
        int mode;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{1, "YES", "NO"}, {2, "OK", "CANCEL"}, {3, "Go on", nullptr}, {0, nullptr, nullptr}};
    for (const Case& c : cases) {
        auto d = Make(L"", L"Go on", c.mode);
        // ASSERT rather than EXPECT, because the checks below dereference the button and must not
        // run on a null one.
        ASSERT_EQ(d->button1 != nullptr, c.first != nullptr) << c.mode;
        ASSERT_EQ(d->button2 != nullptr, c.second != nullptr) << c.mode;
        if (c.first) {
            EXPECT_EQ(Narrow(d->button1->label), c.first);
            EXPECT_EQ(d->button1->id, 1000);
        }
        if (c.second) {
            EXPECT_EQ(Narrow(d->button2->label), c.second);
            EXPECT_EQ(d->button2->id, 1001);
        }
        EXPECT_EQ(d->priority, 1);
        EXPECT_TRUE(d->seeThrough && d->hasTransparentParts);
        EXPECT_EQ(d->WaitForResult(0), Dialog::kNoResult);
    }
}

TEST_F(DialogTest, PreferredHeightAddsEachPartThatIsThere) {
    QuillImage tallButton;
    tallButton.SetSize(10, 30);
    struct Case {
        const wchar_t* header;
        const wchar_t* footer;
        int mode;
        QuillImage* buttonImage;
        int height;
    };
    // The sums follow the layout from top to bottom: 48 for the insets, 20 for a header, 24 for a
    // footer line, 24 plus 8 for a button row, and 8 between neighbouring parts. With header,
    // footer and buttons that is 48 + 20 + 8 + 24 + 8 + 24 + 8 = 140.
    const Case cases[] = {
        {L"", L"", 0, nullptr, 48},          // the content insets
        {L"", L"", 2, nullptr, 48 + 24 + 8}, // two buttons of 24
        {L"Hi", L"", 0, nullptr, 48 + 20},   // header height less leading
        {L"Hi", L"", 2, nullptr, 48 + 20 + 8 + 24 + 8},
        {L"Hi", L"Bye", 2, nullptr, 48 + 20 + 8 + 24 + 8 + 24 + 8},
        {L"", L"Bye", 0, nullptr, 48 + 24},      // no gap above the first part
        {L"", L"Bye", 3, nullptr, 48 + 24 + 8},  // the footer is the button's label
        {L"", L"", 1, &tallButton, 48 + 30 + 8}, // the button image's height
    };
    for (const Case& c : cases) {
        auto d = Make(c.header, c.footer, c.mode, c.buttonImage);
        EXPECT_EQ(d->GetPreferredHeight(300), c.height) << Narrow(c.header) << "/" << Narrow(c.footer) << c.mode;
    }
    auto d = Make(L"", L"", 0);
    d->backgroundInsets = Rect(5, 6, 7, 8);
    // The background Rect holds four edge widths, not a position and size: y is the top and height
    // the bottom, so 6 and 8 are added to the height.
    EXPECT_EQ(d->GetPreferredHeight(300), 48 + 6 + 8);
}

TEST_F(DialogTest, ManagerSizesAnUnsizedDialogAndItsButtonsFollow) {
    auto d = Make(L"", L"", 2);
    manager.AddDialog(7, d.get());
    // The width is half of the 800-pixel screen, centred at (800 - 400) / 2 = 200. The height is
    // the preferred one for a button row alone, 48 + 24 + 8 = 80.
    EXPECT_EQ(d->GetRect(), Rect(200, 120, 400, 80));
    // (400 - 24 - 24 - 8) / 2 = 172 wide, on the bottom content line.
    EXPECT_EQ(d->button1->GetRect(), Rect(224, 152, 172, 24));
    EXPECT_EQ(d->button2->GetRect(), Rect(404, 152, 172, 24));
    // Later children lie in front, so the buttons must follow their dialog in the list to be seen
    // and clicked.
    EXPECT_EQ(manager.children, (WidgetContainer::ChildList{d.get(), d->button1.get(), d->button2.get()}));
    // Reordering keeps the buttons in front of the dialog.
    manager.BringToFront(d.get());
    EXPECT_EQ(manager.children, (WidgetContainer::ChildList{d.get(), d->button1.get(), d->button2.get()}));
    d->buttonSideInset = 10;
    d->Resize(0, 0, 400, 100);
    // The side inset narrows the row at both ends: (400 - 48 - 20 - 8) / 2 = 162. The first button
    // starts at 24 + 10 = 34 and the second at 34 + 162 + 8 = 204; both sit at 100 - 24 - 24 = 52.
    EXPECT_EQ(d->button1->GetRect(), Rect(34, 52, 162, 24));
    EXPECT_EQ(d->button2->GetRect(), Rect(204, 52, 162, 24));
    manager.KillDialog(7, true, false);
    // Killing the dialog also takes its two buttons out of the manager.
    EXPECT_TRUE(manager.children.empty());

    auto single = Make(L"", L"Continue", 3);
    single->Resize(100, 100, 300, 150);
    // One button fills the whole content width, 300 - 48 = 252, at y = 100 + 150 - 24 - 24 = 202.
    EXPECT_EQ(single->button1->GetRect(), Rect(124, 202, 252, 24));
}

TEST_F(DialogTest, ReleasedButtonAnswersTheListenerOrClosesTheDialog) {
    auto answered = Make(L"", L"", 2, nullptr, true);
    answered->dialogListener = &listener;
    manager.AddDialog(7, answered.get());
    EXPECT_EQ(manager.baseModalWidget, answered.get());
    // CANCEL covers x 404 to 576 and y 152 to 176 in the default layout, so this point hits the
    // second button, id 1001.
    manager.MouseMove(450, 160); // over CANCEL
    manager.MouseDown(450, 160, 1);
    manager.MouseUp(450, 160, 1);
    EXPECT_EQ(listener.log, (Log{"press 7 1001", "depress 7 1001"}));
    EXPECT_EQ(answered->WaitForResult(0), 1001);
    EXPECT_TRUE(manager.HasWidget(answered.get())); // the owner closes it
    manager.KillDialog(7, true, false);

    // Without a listener the release closes the dialog; it goes at the end
    // of the main-loop pass, with its buttons.
    auto* closing = Make(L"", L"", 2, nullptr, true).release();
    manager.AddDialog(8, closing);
    // Make gave it id 7, so the id is changed to match the 8 it was added under.
    closing->id = 8;
    manager.MouseMove(450, 160);
    manager.MouseDown(450, 160, 1);
    manager.MouseUp(450, 160, 1);
    EXPECT_TRUE(manager.children.empty());
    EXPECT_EQ(manager.baseModalWidget, nullptr);
    // Still readable here, since the dialog is only queued for deletion until the Flush below.
    EXPECT_EQ(closing->WaitForResult(0), Dialog::kNoResult);
    EXPECT_EQ(host.toDelete, (std::vector<Widget*>{closing}));
    host.Flush();
}

TEST_F(DialogTest, DrawsThePlainFrameWithHeaderLinesAndFooter) {
    Recorder g;
    auto d = Make(L"Hi", L"Foot", 0);
    d->lines = L"Body";
    // Size is set directly because drawing needs no manager or button layout here.
    d->width = 200;
    d->height = 150;
    d->Draw(&g);
    // Outline and fill stay 12 pixels inside the dialog: 200 - 24 - 1 = 175 wide. The two
    // half-transparent fills form a shadow in that margin, at x = 200 - 12 = 188 and y = 150 - 12
    // = 138. Body text uses colour entry 1, and its width is 200 - 48 - 4 = 148.
    EXPECT_EQ(g.Take(), (Log{
                            "rect 12,12 175x125 (255,255,255,255)",
                            "fill 13,13 174x124 (80,80,80,255)",
                            "fill 188,24 12x114 (0,0,0,128)",
                            "fill 24,138 176x12 (0,0,0,128)",
                            "write Hi 0,24 w200 j0 (255,255,255,255)",
                            "wrap Body 26,54 w148 s24 j0 (255,255,0,255)",
                            "write Foot 0,116 w200 j0 (255,255,255,255)",
                        }));

    // An image frame inside the background insets; the footer of mode 3 is
    // the button's label, not a line.
    QuillImage frame;
    g.names[&frame] = "frame";
    Dialog framed(&frame, nullptr, 9, false, L"", L"Body", L"Go", 3);
    framed.SetHeaderFont(&font);
    framed.SetLinesFont(&font);
    framed.backgroundInsets = Rect(2, 3, 4, 5);
    framed.linesSpacing = 6;
    framed.linesJustify = -1;
    framed.width = 200;
    framed.height = 150;
    framed.Draw(&g);
    // The image spans 200 - 2 - 4 = 194 by 150 - 3 - 5 = 142. The text loses the same side insets,
    // 148 - 2 - 4 = 142, and its line step is 24 + 6 = 30.
    EXPECT_EQ(g.Take(), (Log{
                            "image frame 2,3 194x142",
                            "wrap Body 28,27 w142 s30 j-1 (255,255,0,255)",
                        }));
}

TEST_F(DialogTest, DraggingStopsEightPixelsOutsideTheScreen) {
    auto d = Make(L"", L"", 2);
    d->Resize(100, 100, 200, 100);
    manager.AddDialog(7, d.get());
    manager.MouseMove(110, 110);
    // The press lands 10 pixels inside the dialog's corner and above the buttons, so the dialog
    // itself receives it.
    manager.MouseDown(110, 110, 1);
    EXPECT_TRUE(d->dragging);
    manager.MouseMove(-500, 110);
    EXPECT_EQ(d->x, -8);
    EXPECT_EQ(d->y, 100);
    EXPECT_EQ(d->button1->x, -8 + 24); // the buttons go along
    manager.MouseMove(-600, 110);
    EXPECT_EQ(d->x, -8);
    manager.MouseMove(900, 700);
    // The far limits also allow 8 pixels: 800 - 200 + 8 = 608 and 600 - 100 + 8 = 508.
    EXPECT_EQ(d->GetRect(), Rect(608, 508, 200, 100));
    manager.MouseUp(900, 700, 1);
    EXPECT_FALSE(d->dragging);
    EXPECT_EQ(host.cursors, (std::vector<int>{2, 0}));

    // Only a single left press drags.
    for (int count : {2, -1, 3}) {
        // The dialog now starts at 608,508 and its buttons at y = 560, so this point is on the
        // dialog's bare area.
        manager.MouseMove(700, 520);
        manager.MouseDown(700, 520, count);
        EXPECT_FALSE(d->dragging) << count;
        manager.MouseUp(700, 520, count);
    }
    manager.KillDialog(7, true, false);
}

TEST_F(DialogTest, ButtonColoursComeFromTheDialogAndPlainButtonsTurnTheSharedTableBlack) {
    QuillImage buttonImage;
    buttonImage.SetSize(20, 24);
    auto first = Make(L"", L"", 1, &buttonImage);
    EXPECT_EQ(first->button1->GetColor(0), Color(255, 255, 255));
    // Dialog entries 3 and 4 feed button colours 0 and 1, and setting them reaches buttons that
    // already exist.
    first->SetColor(3, Color(1, 2, 3));
    first->SetColor(4, Color(4, 5, 6));
    EXPECT_EQ(first->button2->GetColor(0), Color(1, 2, 3));
    EXPECT_EQ(first->button2->GetColor(1), Color(4, 5, 6));

    // Leaving out the button image is what turns the shared label entries black, so first has to
    // be made before this line and later after it.
    auto plain = Make(L"", L"", 1);
    EXPECT_EQ(plain->button1->GetColor(0), Color(0, 0, 0));
    // From now on every dialog has black button labels.
    auto later = Make(L"", L"", 1, &buttonImage);
    EXPECT_EQ(later->GetColor(3), Color(0, 0, 0));
    EXPECT_EQ(later->button1->GetColor(1), Color(0, 0, 0));
    EXPECT_EQ(first->button1->GetColor(0), Color(1, 2, 3)); // made before: unchanged

    FixedFont buttonFont;
    later->SetButtonFont(&buttonFont);
    EXPECT_EQ(later->button1->font, &buttonFont);
    EXPECT_EQ(later->button2->font, &buttonFont);
}

TEST_F(DialogTest, UpdateFRedrawsEveryFrame) {
    auto d = Make(L"", L"", 0);
    d->Resize(10, 10, 100, 100);
    manager.AddDialog(7, d.get());
    // Cleared after adding, so that only the frame update can set it again.
    d->dirty = false;
    manager.UpdateFrameF(0.5f);
    EXPECT_TRUE(d->dirty);
    manager.KillDialog(7, true, false);
}

TEST(DialogFontsDefault, UnsetFontsBecomeArialAtFourteenAndTwelvePoints) {
    FontManager fonts;
    widgettest::FakeHost host;
    host.fonts = &fonts;
    // There is no fixture here, so the host that supplies the font manager is installed by hand
    // and taken out again at the end.
    SetWidgetHost(&host);
    {
        Dialog d(nullptr, nullptr, 1, false, L"Head", L"", L"", 0);
        // Measuring is enough to create the missing fonts; nothing has to be drawn.
        d.GetPreferredHeight(300);
        ASSERT_NE(d.GetHeaderFont(), nullptr);
        ASSERT_NE(d.GetLinesFont(), nullptr);
        EXPECT_EQ(d.GetHeaderFont()->GetPointSize(), 14);
        EXPECT_EQ(d.GetLinesFont()->GetPointSize(), 12);
        EXPECT_NE(d.GetHeaderFont(), d.GetLinesFont());
        const std::wstring path = d.GetHeaderFont()->GetPath();
        // Compares only the last nine characters, the length of the file name, so the font folder
        // does not matter.
        EXPECT_EQ(path.substr(path.size() - 9), L"arial.ttf");
        // Two sizes of the same face count as two fonts.
        EXPECT_EQ(fonts.GetFontCount(), 2);
        // A font set by the owner stays.
        FixedFont own;
        d.SetHeaderFont(&own);
        d.EnsureFonts();
        EXPECT_EQ(d.GetHeaderFont(), &own);
    }
    SetWidgetHost(nullptr);
}

} // namespace
