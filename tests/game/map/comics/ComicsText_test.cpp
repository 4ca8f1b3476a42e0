// Speech in a comics: typing, clicks, the blinking prompt, the automatic
// click, line breaking and the box's layout on screen.
#include "ComicsFixture.h"

#include "framework/graphics/QuillFont.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/shell/BoundResources.h"
#include "support/game/ClickReach.h"

#include <algorithm>
#include <cmath>

using comicstest::ComicsTest;
using comicstest::Scene;

namespace {

const std::string kForty = "Forty characters of speech, all typed...";

class ComicsText : public ComicsTest {
protected:
    // Rows of the screen from the given one down where the speech's white
    // letters are, between two columns.
    static std::vector<int> WhiteRows(const gametest::Screenshot& shot, int left, int right, int from) {
        std::vector<int> rows;
        for (int y = from; y < shot.height; ++y)
            for (int x = left; x < right; ++x)
                if (shot.At(x, y) == 0xFFFFFF) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
    static bool Shows(const gametest::Screenshot& shot, int x0, int y0, int x1, int y1, uint32_t colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (shot.At(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(ComicsText, ATextTypesOnWaitsAndClosesItselfThreeSecondsAfterItsEnd) {
    ASSERT_EQ(kForty.size(), 40u);
    Start({{9001, kForty}});
    Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="0.5"/>)", " end=\"1000\""));
    Frame();
    ASSERT_EQ(comics->CurrentScene()->texts.size(), 1u);
    EXPECT_TRUE(comics->CurrentScene()->texts[0].shown);
    EXPECT_EQ(comics->GetCurrentText(), 0);
    Frame(78);
    EXPECT_FALSE(comics->IsWaitingForClick());
    EXPECT_TRUE(comics->IsPaused());
    Frame();
    // The 80th frame since it came into view shows the last letter.
    EXPECT_TRUE(comics->CurrentScene()->texts[0].finished);
    EXPECT_TRUE(comics->IsWaitingForClick());
    Frame(299);
    EXPECT_EQ(comics->CurrentScene()->texts.size(), 1u);
    Frame();
    EXPECT_TRUE(comics->CurrentScene()->texts.empty());
    EXPECT_FALSE(comics->IsPaused());
    EXPECT_FALSE(comics->IsWaitingForClick());
    Frame(10);
    EXPECT_GT(comics->GetSceneTime(), 0.0f);
}

// A screen that shows only some frames (a slow machine, a hidden window)
// runs the comics as one that shows them all: the speech types out and
// waits for its click, and the bars with the Skip button slide in, by the
// frame steps, drawn or not.
TEST_F(ComicsText, SpeechAndBarsGoOnWhetherFramesAreDrawnOrNot) {
    Start({{9001, kForty}});
    int barSlide = -1;
    for (int drawEvery : {1, 40}) {
        SCOPED_TRACE("drawing every " + std::to_string(drawEvery) + " frames");
        Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="0.5"/>)", " end=\"1000\""));
        game.DrawEvery(drawEvery);
        // Counted in updates: a frame left undrawn is not presented either.
        game.Ticks(79);
        EXPECT_FALSE(comics->IsWaitingForClick());
        game.Ticks(1);
        ASSERT_EQ(comics->CurrentScene()->texts.size(), 1u);
        EXPECT_TRUE(comics->CurrentScene()->texts[0].finished);
        EXPECT_TRUE(comics->IsWaitingForClick());
        EXPECT_EQ(comics->GetCurrentText(), 0);
        // The bars have slid in as far as with every frame drawn, and the
        // Skip button with the upper one.
        if (drawEvery == 1)
            barSlide = comics->GetBarSlide();
        EXPECT_GT(barSlide, 70);
        EXPECT_EQ(comics->GetBarSlide(), barSlide);
        EXPECT_EQ(comics->GetSkipButton()->y, 11 + barSlide - 136); // the bar picture is 136 high
        gametest::ClickScreenAt(game, 400, 300);
        game.Ticks(2);
        EXPECT_TRUE(comics->CurrentScene()->texts.empty()) << "the click closes the typed-out speech";
        game.DrawEvery(1);
        game.Stage().Pop(0, 0);
        Frame(2);
    }
}

TEST_F(ComicsText, AHurriedTextShowsWholeAndWaitsForASecondClick) {
    Start({{9001, kForty}});
    // Space is a click too.
    for (int key : {0, 4}) {
        Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="0.5"/>)", " end=\"1000\""));
        Frame(10);
        if (key)
            game.Key(key);
        else
            gametest::ClickScreenAt(game, 400, 300);
        Frame(2);
        EXPECT_TRUE(comics->CurrentScene()->texts[0].finished);
        EXPECT_FLOAT_EQ(comics->CurrentScene()->texts[0].speed, 100.0f);
        Frame(400);
        ASSERT_EQ(comics->CurrentScene()->texts.size(), 1u) << "no automatic click for a hurried text";
        if (key)
            game.Key(key);
        else
            gametest::ClickScreenAt(game, 400, 300);
        Frame(2);
        EXPECT_TRUE(comics->CurrentScene()->texts.empty());
        game.Stage().Pop(0, 0);
    }
}

TEST_F(ComicsText, ThePromptBlinksBetweenItsTurningPoints) {
    Start({{9001, "Hi!"}});
    Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="100"/>)", " end=\"1000\""));
    Frame();
    ASSERT_TRUE(comics->IsWaitingForClick());
    int lowest = 1000, highest = -1000;
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        lowest = std::min(lowest, comics->GetBlinkAlpha());
        highest = std::max(highest, comics->GetBlinkAlpha());
    }
    EXPECT_EQ(highest, 260);
    EXPECT_EQ(lowest, -10);
}

TEST_F(ComicsText, ATextThatDoesNotStopTheSceneLetsItsClockRun) {
    Start({{9001, "Keep going."}});
    Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="0.2" dontstopscene="1"/>)", " end=\"1000\""));
    Frame(30);
    EXPECT_FALSE(comics->IsPaused());
    EXPECT_NEAR(comics->GetSceneTime(), 0.3f, 1e-5);
}

TEST_F(ComicsText, ClosingATextRunsItsActionAndNumbersBeyondTheListNameNothing) {
    Start({{9001, "Bye, box."}, {9002, "Still here."}});
    Quill::Comics* comics = Play(Scene(1, R"(<Action_1><RemoveObj_1 value1="3"/></Action_1>
        <Object_1 id="3" image="comics/test/box"/>
        <Text_1 textid="9001" speed="100" onStart="4" onEnd="1"/>
        <Text_2 textid="9002" speed="100" onEnd="9"/>)",
                                       " end=\"1000\""));
    Frame(2);
    EXPECT_EQ(comics->GetCurrentText(), 0);
    gametest::ClickScreenAt(game, 400, 300);
    Frame(2);
    EXPECT_TRUE(comics->CurrentScene()->objects.empty());
    ASSERT_EQ(comics->CurrentScene()->texts.size(), 1u);
    EXPECT_EQ(comics->CurrentScene()->texts[0].text, L"Still here.");
    gametest::ClickScreenAt(game, 400, 300);
    Frame(2);
    EXPECT_TRUE(comics->CurrentScene()->texts.empty());
}

TEST_F(ComicsText, LinesBreakAfterTheLastBreakCharacterBeforeTheBoxWidth) {
    Start();
    Quill::Comics* comics = Play(Scene(1, "", " end=\"1000\""));
    Quill::QuillFont* font = Quill::FONT_CREDITS_WHITE;
    ASSERT_NE(font, nullptr);
    // A line of m is full at the character that brings it to 710 pixels.
    const int m = font->StringWidth(L"m");
    ASSERT_GT(m, 0);
    const int full = (710 + m - 1) / m - 1;
    const std::wstring ms(200, L'm');
    struct Case {
        std::wstring text;
        int length;
    };
    auto with = [&](std::initializer_list<std::pair<int, wchar_t>> marks) {
        std::wstring text = ms;
        for (const auto& [at, c] : marks)
            text[size_t(at)] = c;
        return text;
    };
    const Case cases[] = {
        {ms, full},
        {L"short words fit", 15},
        {with({{10, L' '}}), 11},
        {with({{10, L' '}, {20, L','}}), 21},
        {with({{5, L'.'}, {12, L'!'}}), 13},
        {with({{7, L'?'}, {full + 3, L' '}}), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comics->FindLineBreak(c.text), c.length) << Quill::WideToNarrow(c.text);

    // On a screen narrower than one letter each line still takes one.
    comics->Resize(0, 0, 90 + m / 2, 600);
    EXPECT_EQ(comics->FindLineBreak(L"mm"), 1);
}

TEST_F(ComicsText, LinesStartAtTheTextAreaOneFontHeightApart) {
    // Two words that do not fit on one line together.
    Start({{9001, std::string(30, 'M') + " " + std::string(30, 'M')}});
    struct Case {
        const char* settings; // null: no settings file
        int percent, top;
    };
    const Case cases[] = {
        {nullptr, 20, 480},
        {"<Settings><Options><TextArea size=\"20\"/></Options></Settings>", 20, 480},
        {"<Settings><Options><TextArea size=\"30\"/></Options></Settings>", 30, 420},
    };
    const int height = Quill::FONT_CREDITS_WHITE->GetHeight();
    for (const Case& c : cases) {
        if (c.settings)
            game.WriteDataFile("data/properties/comics/comics_settings.xml", c.settings);
        else
            game.RemoveDataFile("data/properties/comics/comics_settings.xml");
        Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="100"/>)", " end=\"1000\""));
        Frame(3);
        EXPECT_EQ(comics->GetTextAreaPercent(), c.percent);
        const std::vector<int> rows = WhiteRows(game.TakeScreenshot(), 90, 790, 300);
        ASSERT_FALSE(rows.empty());
        EXPECT_GE(rows.front(), c.top) << c.top;
        EXPECT_LT(rows.front(), c.top + height / 2) << c.top;
        // The second line starts one font height below the first.
        EXPECT_GE(rows.back(), c.top + height) << c.top;
        EXPECT_LT(rows.back(), c.top + 2 * height) << c.top;
        game.Stage().Pop(0, 0);
    }
}

TEST_F(ComicsText, ThePortraitStandsAtTheLeftTenPixelsAboveTheBottom) {
    game.WriteDataFile("data/comics/avatars/tavy.png", gametest::SolidPng(60, 80, comicstest::kGold));
    game.WriteDataFile("data/comics/avatars/sec.png", gametest::SolidPng(60, 80, comicstest::kRed));
    Start({{9001, "Me!"}});
    struct Case {
        int avatar;
        uint32_t colour; // 0: no portrait
    };
    for (const Case& c : {Case{1, comicstest::kGold}, Case{4, comicstest::kRed}, Case{0, 0}, Case{5, 0}}) {
        Play(Scene(1, "<Text_1 textid=\"9001\" speed=\"100\" avatar=\"" + std::to_string(c.avatar) + "\"/>",
                   " end=\"1000\""));
        Frame(3);
        const gametest::Screenshot shot = game.TakeScreenshot();
        if (c.colour) {
            EXPECT_EQ(shot.At(4, 510), c.colour) << c.avatar;
            EXPECT_EQ(shot.At(63, 589), c.colour) << c.avatar;
            EXPECT_NE(shot.At(3, 550), c.colour) << c.avatar;
            EXPECT_NE(shot.At(4, 590), c.colour) << c.avatar;
            EXPECT_NE(shot.At(64, 550), c.colour) << c.avatar;
        } else {
            EXPECT_FALSE(Shows(shot, 0, 400, 90, 600, comicstest::kGold)) << c.avatar;
            EXPECT_FALSE(Shows(shot, 0, 400, 90, 600, comicstest::kRed)) << c.avatar;
        }
        game.Stage().Pop(0, 0);
    }
}

} // namespace
