// The list widget alone and as a group of linked columns: adding, removing,
// sorting, the highlight under the mouse, clicks and drawing.
#include "framework/widgets/ControlTestSupport.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ListWidget.h"

#include <gtest/gtest.h>

using namespace Quill;
using controltest::FixedFont;
using controltest::Narrow;
using controltest::Recorder;
using widgettest::fmt;
using widgettest::Log;

namespace {

// Callbacks append formatted text to one log, so a test compares the whole sequence: a missing,
// extra or misordered call fails just as a wrong value does.
class RecordingListListener : public ListListener {
public:
    Log log;
    void ListClicked(int id, int line, int count) override { log.push_back(fmt("click %d %d %d", id, line, count)); }
    void ListClosed(int id) override { log.push_back(fmt("closed %d", id)); }
    void ListHiliteChanged(int id, int oldIndex, int newIndex) override {
        log.push_back(fmt("hilite %d %d>%d", id, oldIndex, newIndex));
    }
};

std::vector<std::string> Lines(const ListWidget& list) {
    std::vector<std::string> out;
    for (const std::wstring& line : list.lines)
        out.push_back(Narrow(line));
    return out;
}

// Member order matters: the manager takes the host's address and the list takes those of the font
// and listener, so these are built first and destroyed after their users.
class ListWidgetTest : public ::testing::Test {
protected:
    widgettest::FakeHost host;
    WidgetManager manager{&host};
    FixedFont font; // rows 20 high
    RecordingListListener listener;
    ListWidget list{1, &font, &listener};

    void SetUp() override {
        manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        Recorder::Install();
    }
    // The batch factory is static state of Graphics; setting it to null here keeps this test's
    // recorder from reaching the next test.
    void TearDown() override { Graphics::SetBatchFactory(nullptr); }
    // Passes false for alphabetical, so lines are appended in the order given and a test can start
    // from an unsorted list on purpose.
    void Fill(ListWidget& l, std::initializer_list<const wchar_t*> texts) {
        for (const wchar_t* t : texts)
            l.AddLine(t, false);
    }
};

TEST_F(ListWidgetTest, AlphabeticalAddGoesBeforeTheFirstGreaterLine) {
    struct Case {
        std::initializer_list<const wchar_t*> lines;
        const wchar_t* added;
        bool alphabetical;
        int index;
    };
    const Case cases[] = {
        {{L"alice", L"carol"}, L"bob", true, 1},  {{L"Alice", L"carol"}, L"bob", true, 1}, // upper case sorts first
        {{L"bob", L"carol"}, L"bob", true, 1},                                             // after an equal line
        {{L"bob", L"carol"}, L"Zed", true, 0},    {{L"alice", L"carol"}, L"dave", true, 2},
        {{L"alice", L"carol"}, L"bob", false, 2}, {{}, L"bob", true, 0},
    };
    for (const Case& c : cases) {
        // All cases share one list, so it is emptied first; otherwise the expected index would
        // count lines of the case before.
        list.RemoveAll();
        Fill(list, c.lines);
        // AddLine returns the index where the line landed. For "bob" into {bob, carol} it passes
        // the equal line and stops before "carol", giving 1; "Zed" gets 0 because 'Z' has a lower
        // code than 'b'.
        EXPECT_EQ(list.AddLine(c.added, c.alphabetical), c.index) << Narrow(c.added);
        EXPECT_EQ(list.GetStringAt(c.index), c.added);
        // Colours sit in a second vector matched to the lines by index, so an insertion in the
        // middle must grow both.
        EXPECT_EQ(list.lineColors.size(), list.lines.size());
    }
}

TEST_F(ListWidgetTest, LineLookupsColoursAndRemoval) {
    Fill(list, {L"a", L"b", L"c"});
    EXPECT_EQ(list.GetLineIdx(L"b"), 1);
    // The lookup is case-sensitive and answers -1 when no line matches.
    EXPECT_EQ(list.GetLineIdx(L"B"), -1);
    list.SetLineColor(L"c", Color(1, 2, 3));
    list.SetLineColor(L"missing", Color(9, 9, 9)); // ignored
    list.SetLineColor(7, Color(9, 9, 9));          // ignored
    EXPECT_EQ(list.lineColors[2], Color(1, 2, 3));
    EXPECT_EQ(list.lineColors[0], Color(0, 0, 0)); // new lines take colour 2
    // An index of -1, as a failed GetLineIdx returns, removes nothing, so the count stays at 3.
    list.RemoveLine(-1);
    EXPECT_EQ(list.GetLineCount(), 3);
    list.RemoveLine(0);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(list.lineColors[1], Color(1, 2, 3)); // the colour went with its line
    list.SetLine(0, L"x");
    EXPECT_EQ(list.GetStringAt(0), L"x");
    // The widest line left is one character, 10 wide in this font, plus 16 of margin; the height
    // below is two rows of 20 plus 8, so 48.
    EXPECT_EQ(list.GetOptimalWidth(), 10 + 16);
    EXPECT_EQ(list.GetOptimalHeight(), 2 * 20 + 8);
    // Both indexes are made valid first, so the checks below show that RemoveAll resets them to -1
    // and leaves neither pointing into an empty list.
    list.hiliteIdx = 1;
    list.SetSelect(0);
    list.RemoveAll();
    EXPECT_EQ(list.GetLineCount(), 0);
    EXPECT_EQ(list.hiliteIdx, -1);
    EXPECT_EQ(list.selectIdx, -1);
}

TEST_F(ListWidgetTest, SortsOnPaddedKeysKeepingEqualKeysInOrder) {
    // With a key width of 3 the lines compare as "100", "007" and "010", so text order matches
    // numeric order: 7, 10, 100.
    list.sortKeyWidth = 3;
    Fill(list, {L"100", L"7", L"10"});
    list.SetLineColor(1, Color(7, 7, 7));
    list.Sort(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"7", "10", "100"}));
    // The colour was given to "7" at index 1; it has to travel with that line to index 0.
    EXPECT_EQ(list.lineColors[0], Color(7, 7, 7));
    list.Sort(false);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"100", "10", "7"}));

    // Padded, "07" and "7" are one key: they keep their order either way.
    list.RemoveAll();
    Fill(list, {L"7", L"5", L"07"});
    list.Sort(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"5", "7", "07"}));
    // Descending order is not the ascending result reversed, which would give 07, 7, 5. Equal keys
    // stay as they were, so "7" remains ahead of "07".
    list.Sort(false);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"7", "07", "5"}));

    // Unpadded, a prefix comes first and code points decide.
    list.sortKeyWidth = 0;
    list.RemoveAll();
    Fill(list, {L"ab", L"a", L"B", L"\u00e9"});
    list.Sort(true);
    // Compares the wide strings directly, without Narrow, because the last line is not ASCII. The
    // code points rise: B is 0x42, a is 0x61 and é is 0xE9.
    EXPECT_EQ(list.lines, (std::vector<std::wstring>{L"B", L"a", L"ab", L"\u00e9"}));
}

class ListGroupTest : public ListWidgetTest {
protected:
    RecordingListListener secondListener;
    ListWidget second{2, &font, &secondListener};

    void SetUp() override {
        ListWidgetTest::SetUp();
        // The link is set in both directions, so that a change started on either column can reach
        // the other.
        list.childList = &second;
        second.parentList = &list;
    }
};

TEST_F(ListGroupTest, ColumnsShareLinesColoursSelectionAndOrder) {
    EXPECT_EQ(list.AddLine(L"x", false), 0);
    // A line added to one column puts a dash in the other, which keeps the rows paired and the
    // line counts equal.
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"-"}));
    // Added through the second column ("-" sorts before "a"): the first
    // column gets the dash.
    EXPECT_EQ(second.AddLine(L"a", true), 1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "-"}));
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"-", "a"}));
    second.SetLineColor(1, Color(5, 5, 5));
    EXPECT_EQ(list.lineColors[1], Color(5, 5, 5));
    second.SetSelect(1);
    EXPECT_EQ(list.selectIdx, 1);
    // SetLine touches one column only.
    list.SetLine(1, L"b");
    second.SetLine(0, L"z");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "b"}));
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"z", "a"}));

    // Rows sort by the joined keys "xz" and "ba"; colours move with them.
    list.Sort(true);
    // "ba" sorts before "xz", so the second row moves to the top, and both columns apply the same
    // reordering.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b", "x"}));
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"a", "z"}));
    EXPECT_EQ(list.lineColors[0], Color(5, 5, 5));
    EXPECT_EQ(second.lineColors[0], Color(5, 5, 5));
    // Rows (b, z) and (x, a): own key first "bz" < "xa", child's first
    // "zb" > "ax".
    second.SetLine(0, L"z");
    // Before this the columns agreed on the order, as (b, a) and (x, z). Swapping the second
    // column's texts makes them disagree, so the two sort modes give different results.
    second.SetLine(1, L"a");
    list.Sort(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b", "x"}));
    list.sortFromChild = true;
    // With sortFromChild the child's text leads the key: "ax" comes before "zb", so row (x, a)
    // moves to the top.
    list.Sort(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "b"}));
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"a", "z"}));

    // The rows are now (x, a) and (b, z). Removing row 0 through the second column takes "x" out
    // of the first as well.
    second.RemoveLine(0);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"z"}));
    second.RemoveAll();
    EXPECT_EQ(list.GetLineCount(), 0);

    list.ScrollPosition(0, 2.5);
    // A scroll given to the first column is passed on to its child, so the rows stay side by side.
    EXPECT_EQ(second.position, 2.5);
}

TEST_F(ListGroupTest, HighlightFollowsTheMouseInEveryColumn) {
    Fill(list, {L"a", L"b", L"c", L"d"});
    list.Resize(0, 0, 100, 108);
    second.Resize(0, 0, 100, 108);
    struct Move {
        int y;
        int line;
    };
    // Rows start 4 pixels down and are 20 high; the part above the first
    // row counts as row 0, since the division truncates toward zero.
    const Move moves[] = {{4 + 50, 2}, {4 + 59, 2}, {0, 0}, {3, 0}, {4 + 79, 3}, {4 + 80, -1}};
    int last = -1;
    for (const Move& m : moves) {
        listener.log.clear();
        secondListener.log.clear();
        second.MouseMove(10, m.y);
        EXPECT_EQ(list.hiliteIdx, m.line) << m.y;
        EXPECT_EQ(second.hiliteIdx, m.line) << m.y;
        const Log expectFirst = m.line == last ? Log{} : Log{fmt("hilite 1 %d>%d", last, m.line)};
        const Log expectSecond = m.line == last ? Log{} : Log{fmt("hilite 2 %d>%d", last, m.line)};
        EXPECT_EQ(listener.log, expectFirst) << m.y;
        EXPECT_EQ(secondListener.log, expectSecond) << m.y;
        last = m.line;
    }
    list.MouseMove(10, 30);
    listener.log.clear();
    list.MouseLeave();
    EXPECT_EQ(listener.log, (Log{"hilite 1 1>-1"}));
    EXPECT_EQ(second.hiliteIdx, -1);

    // Scrolled down by 1.5 lines, y = 4 + 10 reaches line 2.
    list.ScrollPosition(0, 1.5);
    // Ten pixels below the first row's top is half a row; added to the position of 1.5 that makes
    // exactly 2.
    list.MouseMove(10, 14);
    EXPECT_EQ(list.hiliteIdx, 2);
}

TEST_F(ListWidgetTest, ClicksOnHighlightedLinesReachTheListenerWithTheHandCursor) {
    Fill(list, {L"a", L"b"});
    list.Resize(10, 10, 100, 88);
    manager.AddWidget(&list);
    manager.MouseMove(20, 20); // line 0
    manager.MouseDown(20, 20, 1);
    manager.MouseUp(20, 20, 1);
    // The sign of the count carries the button. The listener receives 2 for this press, so it
    // learns the click count but not which button was used.
    manager.MouseDown(20, 20, -2); // a right double click
    manager.MouseUp(20, 20, -2);
    // Local y is 70, so (70 - 4) / 20 gives row 3 of a two-line list. The mouse is still inside
    // the widget, yet with no highlighted line the press that follows reports no click.
    manager.MouseMove(20, 80); // below the lines
    manager.MouseDown(20, 80, 1);
    manager.MouseUp(20, 80, 1);
    EXPECT_EQ(listener.log, (Log{"hilite 1 -1>0", "click 1 0 1", "click 1 0 2", "hilite 1 0>-1"}));
    EXPECT_EQ(list.selectIdx, -1); // the owner selects
    EXPECT_EQ(host.cursors, (std::vector<int>{1, 0}));
    // Without a scroll bar the wheel changes nothing.
    manager.MouseWheel(-3);
    EXPECT_EQ(list.position, 0);
    listener.log.clear();
    manager.RemoveWidget(&list);
    EXPECT_EQ(listener.log, (Log{"closed 1"}));
}

TEST_F(ListGroupTest, ReorderingKeepsTheLinkedColumnInFront) {
    widgettest::Log log;
    widgettest::Probe other("Other", &log, 0, 0, 10, 10);
    manager.AddWidget(&list);
    manager.AddWidget(&second);
    manager.AddWidget(&other);
    manager.BringToFront(&list);
    // The child list runs from back to front: raising the first column puts it above "Other", and
    // its linked column follows right behind it.
    EXPECT_EQ(manager.children, (WidgetContainer::ChildList{&other, &list, &second}));
    // The probe is a local that dies before the fixture's manager, so it must be detached before
    // the test returns.
    manager.RemoveWidget(&other);
    manager.RemoveWidget(&second);
    manager.RemoveWidget(&list);
}

TEST_F(ListWidgetTest, ResizeWorksOutThePageSize) {
    list.Resize(0, 0, 100, 108);
    // The page size is the height less 8, divided by the row height: 100 / 20 = 5. A set
    // itemHeight replaces the font's height, and 100 / 40 keeps its fraction as 2.5.
    EXPECT_EQ(list.pageSize, 5);
    list.Resize(0, 0, 100, 28);
    EXPECT_EQ(list.pageSize, 1);
    list.itemHeight = 40;
    list.Resize(0, 0, 100, 108);
    EXPECT_EQ(list.pageSize, 2.5);
}

TEST_F(ListWidgetTest, DrawsRowsWithSelectionHighlightAndJustification) {
    Recorder g;
    // The size is written directly, since Resize would also work out pageSize. With 0 there, rows
    // 0 and 1 are drawn and "d" and "e" are not.
    list.width = 100;
    list.height = 68; // pageSize stays 0: the range still reaches one past it
    Fill(list, {L"ab", L"c", L"d", L"e"});
    list.SetLineColor(2, Color(9, 9, 9));
    list.SetSelect(0);
    list.hiliteIdx = 1;
    list.Draw(&g);
    // The selected row gets a fill and white text, the highlighted one green text. The outline
    // measures 99x67, one less than the widget each way.
    EXPECT_EQ(g.Take(), (Log{
                            "fill 0,0 100x68 (255,255,255,255)",
                            "clip 0,4 100x60",
                            "fill 0,4 100x20 (0,0,128,255)",
                            "clip 4,4 92x60",
                            "clipped ab 4,4 (255,255,255,255) in 4,4 92x60",
                            "clip 4,4 92x60",
                            "clipped c 4,24 (0,192,0,255) in 4,4 92x60",
                            "rect 0,0 99x67 (255,255,255,255)",
                        }));

    // Centred rows of a set item height, scrolled by half a row, with the
    // highlighted row painted as selected and no outline.
    list.justify = 1;
    // Row 1 starts at 4 + (1 - 1.5) * 30 = -11, and centring 20-high text in a 30-high row adds 5,
    // giving -6. Horizontally, (100 - 10) / 2 is 45. Row 2's green highlight wins over its own
    // colour (9,9,9).
    list.itemHeight = 30;
    list.position = 1.5;
    list.pageSize = 1;
    list.drawSelectWhenHilited = true;
    list.drawOutline = false;
    list.hiliteIdx = 2;
    list.Draw(&g);
    EXPECT_EQ(g.Take(), (Log{
                            "fill 0,0 100x68 (255,255,255,255)",
                            "clip 4,4 92x60",
                            "clipped c 45,-6 (0,0,0,255) in 4,4 92x60",
                            "clip 0,4 100x60",
                            "fill 0,19 100x30 (0,0,128,255)",
                            "clip 4,4 92x60",
                            "clipped d 45,24 (0,192,0,255) in 4,4 92x60",
                            "clip 4,4 92x60",
                            "clipped e 45,54 (0,0,0,255) in 4,4 92x60",
                        }));
    list.justify = 2;
    // RemoveAll drops the selection and highlight too, so the next draw has no row fill and makes
    // just three calls.
    list.RemoveAll();
    Fill(list, {L"ab"});
    list.position = 0;
    list.Draw(&g);
    const Log calls = g.Take();
    // An ASSERT, because indexing calls[2] below would run past the end of a shorter log.
    ASSERT_EQ(calls.size(), 3u);
    // Right-justified: 100 less the 4-pixel margin and the 20-wide text is 76.
    EXPECT_EQ(calls[2], "clipped ab 76,9 (0,0,0,255) in 4,4 92x60");
}

} // namespace
