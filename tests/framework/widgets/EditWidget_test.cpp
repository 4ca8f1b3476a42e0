// The edit widget driven as the widget manager drives it: keys and typed
// characters, mouse presses and drags, focus and updates, with a font of
// fixed 10-pixel glyphs.
#include "framework/util/Clipboard.h"
#include "framework/widgets/ControlTestSupport.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/EditWidget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace Quill;
using controltest::FixedFont;
using controltest::Narrow;
using controltest::Recorder;
using widgettest::fmt;
using widgettest::Log;

namespace {

constexpr int kLeft = 0, kRight = 3, kShift = 5, kReturn = 7, kControl = 8, kBackspace = 22, kEnd = 93, kHome = 94,
              kDelete = 95;

class RecordingEditListener : public EditListener {
public:
    Log log;
    std::wstring refusedChars;      // AllowChar says no to these
    std::wstring refusedTextMarker; // AllowText says no to texts holding it
    void EditWidgetText(int id, const std::wstring& text) override {
        log.push_back(fmt("enter %d ", id) + Narrow(text));
    }
    bool AllowKey(int, int keyCode) override {
        log.push_back(fmt("key %d", keyCode));
        return true;
    }
    bool AllowChar(int, wchar_t c) override { return refusedChars.find(c) == std::wstring::npos; }
    bool AllowText(int, const std::wstring& text) override {
        return refusedTextMarker.empty() || text.find(refusedTextMarker) == std::wstring::npos;
    }
};

class EditWidgetTest : public ::testing::Test {
protected:
    widgettest::FakeHost host;
    WidgetManager manager{&host};
    FixedFont font;
    RecordingEditListener listener;
    EditWidget edit{5, &listener};

    void SetUp() override {
        manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
        edit.SetFont(&font);
        edit.Resize(100, 100, 200, 30);
        manager.AddWidget(&edit);
        manager.SetFocus(&edit);
        Recorder::Install();
    }
    void TearDown() override {
        manager.RemoveWidget(&edit);
        Graphics::SetBatchFactory(nullptr);
    }

    // Space-separated steps: "'text" types the characters, L R H E B D
    // Ret for left, right, home, end, backspace, delete and return, S+ S-
    // and C+ C- press and release shift and control, ^c ^x ^v ^z send the
    // control characters.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            if (step[0] == '\'') {
                for (char c : step.substr(1))
                    manager.KeyChar(wchar_t(c == '_' ? ' ' : c));
            } else if (step[0] == '^') {
                manager.KeyChar(wchar_t(step[1] - 'a' + 1));
            } else if (step == "S+" || step == "C+") {
                manager.KeyDown(step[0] == 'S' ? kShift : kControl);
            } else if (step == "S-" || step == "C-") {
                manager.KeyUp(step[0] == 'S' ? kShift : kControl);
            } else {
                static const std::pair<const char*, int> kKeys[] = {{"L", kLeft},    {"R", kRight},     {"H", kHome},
                                                                    {"E", kEnd},     {"B", kBackspace}, {"D", kDelete},
                                                                    {"Ret", kReturn}};
                for (const auto& [name, code] : kKeys)
                    if (step == name) {
                        manager.KeyDown(code);
                        manager.KeyUp(code);
                    }
            }
        }
    }
    std::string Text() const { return Narrow(edit.text); }
};

struct EditCase {
    const char* name;
    const char* start; // set with SetText and then the selection dropped, cursor at the end
    const char* script;
    const char* text;
    int cursor, hilite;
};
const EditCase kEditCases[] = {
    {"typing", "", "'abc", "abc", 3, -1},
    {"undo a typed run", "", "'abc ^z", "", 0, -1},
    {"a second undo redoes", "", "'abc ^z ^z", "abc", 3, -1},
    {"typing elsewhere starts a new undo step", "", "'ab H 'c ^z", "ab", 0, -1},
    {"undo a run of backspaces", "abc", "B B ^z", "abc", 3, -1},
    {"control+right to the next word", "hello world", "H C+ R C-", "hello world", 6, -1},
    {"control+left to the word start", "hello world", "C+ L C-", "hello world", 6, -1},
    {"control+right at the end stays", "hello", "C+ R C-", "hello", 5, -1},
    {"shift+home selects everything", "hello", "S+ H S-", "hello", 0, 5},
    {"a typed character replaces the selection", "hello", "S+ H S- 'x", "x", 1, -1},
    {"left without shift goes to the selection's start", "hello", "S+ L L S- L", "hello", 3, -1},
    {"right without shift goes to the selection's end", "hello", "H S+ R R S- R", "hello", 2, -1},
    {"backspace deletes the selection", "hello", "S+ L L S- B", "hel", 3, -1},
    {"delete deletes the selection", "hello", "H S+ R R S- D", "llo", 0, -1},
    {"backspace at 0 changes nothing", "abc", "H B", "abc", 0, -1},
    {"delete at the end changes nothing", "abc", "D", "abc", 3, -1},
    {"delete takes the character at the cursor", "abc", "H D", "bc", 0, -1},
    {"control characters are not typed", "ab", "^a ^b", "ab", 2, -1},
    {"end and home", "abc", "H E", "abc", 3, -1},
};

TEST_F(EditWidgetTest, KeysEditSelectAndUndo) {
    for (const EditCase& c : kEditCases) {
        edit.SetText(std::wstring(c.start, c.start + strlen(c.start)), true);
        edit.hilitePos = -1;
        edit.lastModifyPos = 0;
        edit.undoText.clear();
        edit.undoCursor = edit.undoHilite = 0;
        Run(c.script);
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(edit.cursorPos, c.cursor) << c.name;
        EXPECT_EQ(edit.hilitePos, c.hilite) << c.name;
    }
}

TEST_F(EditWidgetTest, SetTextSelectsAllSoTypingReplacesIt) {
    edit.SetText(L"Bob", true);
    EXPECT_EQ(edit.cursorPos, 3);
    EXPECT_EQ(edit.hilitePos, 0);
    Run("'x");
    EXPECT_EQ(Text(), "x");
}

TEST_F(EditWidgetTest, CharactersOutsideTheTypableRangeAndLetterKeysAreKeptOut) {
    manager.KeyChar(wchar_t(31));
    manager.KeyChar(wchar_t(256));
    manager.KeyChar(wchar_t(0x263A));
    manager.KeyChar(wchar_t(233)); // e acute: typable
    EXPECT_EQ(edit.text, std::wstring(1, wchar_t(233)));
    listener.log.clear();
    for (int code : {64, 65, 77, 89, 90})
        manager.KeyDown(code);
    // Letter keys come back as characters: the listener is not even asked.
    EXPECT_EQ(listener.log, (Log{"key 64", "key 90"}));
}

TEST_F(EditWidgetTest, ClipboardCopyCutAndPaste) {
    CopyTextToClipboard(L"before");
    edit.SetText(L"hello", true);
    edit.hilitePos = -1;
    Run("^c");
    EXPECT_EQ(GetClipboardText(), L"before"); // nothing selected: nothing copied
    Run("S+ L L S- ^c");
    EXPECT_EQ(GetClipboardText(), L"lo");
    EXPECT_EQ(edit.hilitePos, 5); // copying keeps the selection
    Run("^x");
    EXPECT_EQ(Text(), "hel");
    Run("^z");
    EXPECT_EQ(Text(), "hello");

    struct PasteCase {
        std::wstring clip;
        const char* text;
        int cursor;
    };
    const PasteCase pastes[] = {
        {L"ab\ncd", "heabllo", 4}, // up to the line feed
        {L"x\rab", "hexllo", 3},   // up to the carriage return
        {L"a\x2028"
         L"b",
         "heabllo", 4},    // a character of no width is dropped
        {L"", "hello", 2}, // nothing to paste
    };
    for (const PasteCase& p : pastes) {
        edit.SetText(L"hello", true);
        Run("H R R");
        CopyTextToClipboard(p.clip);
        Run("^v");
        EXPECT_EQ(Text(), p.text) << Narrow(p.clip);
        EXPECT_EQ(edit.cursorPos, p.cursor) << Narrow(p.clip);
    }
    // Over a selection the paste replaces it, and is one undo step.
    edit.SetText(L"hello", true);
    CopyTextToClipboard(L"J");
    Run("^v");
    EXPECT_EQ(Text(), "J");
    Run("^z");
    EXPECT_EQ(Text(), "hello");
}

TEST_F(EditWidgetTest, PasswordCharacterMasksWhatIsShownAndCopied) {
    edit.passwordChar = L'*';
    edit.SetText(L"secret", true);
    EXPECT_EQ(edit.GetDisplayString(), L"******");
    Run("^c");
    EXPECT_EQ(GetClipboardText(), L"******");
    Run("E 'x");
    EXPECT_EQ(Text(), "secretx");
    EXPECT_EQ(edit.GetDisplayString(), L"*******");
}

TEST_F(EditWidgetTest, CharacterAndPixelLimitsCutFromTheEnd) {
    edit.maxChars = 3;
    Run("'abcd");
    EXPECT_EQ(Text(), "abc");
    edit.maxChars = -1;
    edit.SetText(L"", true);
    edit.maxPixels = 90; // nine glyphs
    Run("'abcdefghi H R R 'X");
    EXPECT_EQ(Text(), "abXcdefgh");
    EXPECT_EQ(edit.cursorPos, 3);

    // A width-check font with its own limit wins over maxPixels.
    FixedFont check;
    edit.SetFont(&font, &check);
    edit.AddWidthCheckFont(&check, 40);
    edit.SetText(L"", true);
    Run("'abcdefg");
    EXPECT_EQ(Text(), "abcd");
}

TEST_F(EditWidgetTest, ListenerHearsEnterAndMayVetoCharactersAndTexts) {
    edit.SetText(L"ann", true);
    Run("Ret");
    edit.ignoreEnter = true;
    Run("Ret");
    EXPECT_EQ(listener.log, (Log{"key 7", "enter 5 ann", "key 7"}));

    listener.refusedChars = L"7";
    listener.refusedTextMarker = L"!";
    edit.SetText(L"", true);
    Run("'a7b!c");
    EXPECT_EQ(Text(), "abc");
    // A refused text rolls back text, cursor and selection whole.
    edit.SetText(L"abc", true);
    Run("'!");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(edit.cursorPos, 3);
    EXPECT_EQ(edit.hilitePos, 0);
}

TEST_F(EditWidgetTest, MousePlacesTheCursorSelectsByDragAndWordsByDoubleClick) {
    edit.SetText(L"hello world", true);
    // Glyph i spans 4 + 10i .. 14 + 10i on screen; its middle plus one
    // decides the side.
    struct Press {
        int localX, cursor;
    };
    for (const Press& p : {Press{0, 0}, Press{9, 0}, Press{10, 1}, Press{19, 1}, Press{20, 2}, Press{190, 11}}) {
        manager.MouseDown(100 + p.localX, 110, 1);
        manager.MouseUp(100 + p.localX, 110, 1);
        EXPECT_EQ(edit.cursorPos, p.cursor) << p.localX;
        EXPECT_EQ(edit.hilitePos, -1) << p.localX;
    }
    manager.MouseDown(110, 110, 1);
    manager.MouseMove(150, 110);
    EXPECT_EQ(edit.hilitePos, 1);
    EXPECT_EQ(edit.cursorPos, 5);
    manager.MouseUp(150, 110, 1);
    EXPECT_EQ(edit.hilitePos, 1);

    manager.MouseDown(130, 110, 1);
    manager.MouseUp(130, 110, 1);
    manager.MouseDown(130, 110, 2);
    EXPECT_EQ(edit.hilitePos, 0);
    EXPECT_EQ(edit.cursorPos, 5);
    manager.MouseUp(130, 110, 2);
    EXPECT_EQ(edit.hilitePos, 0);
    EXPECT_EQ(edit.cursorPos, 5);
    EXPECT_FALSE(edit.wordSelecting);
    // The second word, then typing over it.
    manager.MouseDown(190, 110, 2);
    manager.MouseUp(190, 110, 2);
    Run("'there");
    EXPECT_EQ(Text(), "hello there");
}

TEST_F(EditWidgetTest, PressTakesTheFocusAndTheCursorShapeFollowsTheMouse) {
    manager.SetFocus(nullptr);
    EXPECT_FALSE(edit.hasFocus);
    host.cursors.clear();
    manager.MouseMove(120, 110);
    manager.MouseDown(120, 110, 1);
    manager.MouseUp(120, 110, 1);
    manager.MouseMove(700, 500);
    EXPECT_TRUE(edit.hasFocus);
    EXPECT_EQ(host.cursors, (std::vector<int>{3, 0}));
}

TEST_F(EditWidgetTest, CursorBlinksEveryFortyOneUpdatesWhileFocused) {
    EXPECT_TRUE(edit.showCursor);
    for (int i = 0; i < 40; ++i)
        edit.Update();
    EXPECT_TRUE(edit.showCursor);
    edit.Update();
    EXPECT_FALSE(edit.showCursor);
    Run("'a"); // a moved cursor shows at once
    EXPECT_TRUE(edit.showCursor);
    EXPECT_EQ(edit.blinkCounter, 0);
    manager.SetFocus(nullptr);
    EXPECT_FALSE(edit.showCursor);
    for (int i = 0; i < 100; ++i)
        edit.Update();
    EXPECT_FALSE(edit.showCursor);
}

TEST_F(EditWidgetTest, ScrollsToKeepTheCursorInView) {
    edit.Resize(100, 100, 50, 30); // room for 42 pixels of text
    Run("'abcdefgh");
    EXPECT_EQ(edit.leftPos, 4);
    Run("H");
    EXPECT_EQ(edit.leftPos, 0);
    // A jump scrolls by ten characters at a time, then stops before the end.
    edit.SetText(std::wstring(30, L'x'), true);
    EXPECT_EQ(edit.leftPos, 0);
    Run("E");
    EXPECT_EQ(edit.leftPos, 29);
    // A short text always shows from its start.
    edit.SetText(L"ab", false);
    EXPECT_EQ(edit.leftPos, 0);
    // A field narrower than one glyph still takes text without hanging.
    edit.Resize(100, 100, 12, 30);
    edit.SetText(L"", true);
    Run("'ab");
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(edit.leftPos, 1);
}

TEST_F(EditWidgetTest, DrawsBackgroundSelectionTextAndOutline) {
    Recorder g;
    edit.Resize(0, 0, 200, 30);
    edit.SetText(L"hello", true);
    Run("H S+ R R S-"); // "he" selected, cursor after it
    edit.showCursor = false;
    edit.Draw(&g);
    EXPECT_EQ(g.Take(), (Log{
                            "fill 0,0 200x30 (255,255,255,255)",
                            "fill 4,0 20x30 (0,0,0,255)",
                            "clipped hello 4,5 (0,0,0,255) in 0,0 800x600",
                            "clipped he 4,5 (255,255,255,255) in 0,0 800x600",
                            "rect 0,0 199x29 (0,0,0,255)",
                        }));
    // No selection: the blinking cursor is a 2-pixel bar.
    Run("R");
    edit.showCursor = true;
    edit.Draw(&g);
    const Log calls = g.Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1], "fill 24,0 2x30 (0,0,0,255)");
    // Without a font nothing is drawn.
    edit.SetFont(nullptr);
    edit.Draw(&g);
    EXPECT_TRUE(g.Take().empty());
}

TEST_F(EditWidgetTest, SeeThroughBackgroundMarksWhatLiesBehind) {
    widgettest::Log log;
    widgettest::Probe behind("Behind", &log, 90, 90, 300, 100);
    manager.RemoveWidget(&edit);
    manager.AddWidget(&behind);
    manager.AddWidget(&edit);
    behind.dirty = false;
    edit.dirty = false;
    edit.MarkDirty();
    EXPECT_FALSE(behind.dirty);
    edit.SetColor(0, Color(255, 255, 255, 128));
    behind.dirty = false;
    edit.dirty = false;
    edit.MarkDirty();
    EXPECT_TRUE(behind.dirty);
    manager.RemoveWidget(&behind);
}

} // namespace
