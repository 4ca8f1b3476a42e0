// The help pages and the credits through the whole game: the level's help
// button, turning pages, the credits' wait, roll and new start, and the
// credits opened from the options screen.
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/floor/UI_folder_manager.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/Help_UI_button.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Options.h"
#include "game/shell/BoundResources.h"
#include "game/shell/SoundEffects.h"
#include "support/game/MenuSteps.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using gametest::StageRecord;
using Quill::HelpWidget;

constexpr int kLeft = 0, kRight = 3, kHelpWidgetEscape = 24;

// The bar holds its folders by base pointer, so the help button is found by its dynamic type. The
// first match wins; nullptr means the bar has none, and callers must check for it.
Quill::Help_UI_button* HelpButton(TGame& scene) {
    for (Quill::UI_folder_manager::sUI_folder* folder : scene.uiBar->folders)
        if (auto* button = dynamic_cast<Quill::Help_UI_button*>(folder))
            return button;
    return nullptr;
}

// The credits through the options screen's Credits button.
HelpWidget* OpenCredits(GameDriver& game) {
    // A failure at any stage, the menu button, the Credits button or the wait for the Help screen,
    // comes back as nullptr, so callers assert on the result before using it.
    if (!gametest::ClickMenuButton(game, MainMenu::kOptionsId))
        return nullptr;
    game.Ticks(80);
    // The options screen is looked up inside the callable, and the lookup gives nullptr when
    // another screen is on top, so no button is read from a screen that is not there.
    const bool pressed = gametest::ClickButton(game, [&]() -> Quill::Widget* {
        auto* options = gametest::TopScreen<Quill::Options>(game);
        return options ? options->GetButton(Quill::Options::kCreditsId) : nullptr;
    });
    if (!pressed || !game.RunUntil([&] { return game.Top() == L"Help"; }, 200))
        return nullptr;
    return gametest::TopScreen<HelpWidget>(game);
}

// The shipped menu layout with some attributes replaced, written before
// the start.
::testing::AssertionResult EditLayout(GameDriver& game,
                                      std::initializer_list<std::pair<std::string, std::string>> edits) {
    std::string layout = game.ReadDataFile("data/properties/mainmenu.xml");
    for (const auto& [from, to] : edits) {
        // Only the first occurrence is replaced, and the edits run in order on the same string, so
        // a later one searches text already changed by those before it.
        const size_t at = layout.find(from);
        // Text that is not found fails the test instead of letting it run on the unchanged layout.
        // The file is written after the loop, so a failed edit writes nothing.
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "no " << from;
        layout.replace(at, from.size(), to);
    }
    game.WriteDataFile("data/properties/mainmenu.xml", layout);
    return ::testing::AssertionSuccess();
}

// The button is dereferenced unchecked: the id must be one the screen has created, hidden or not.
bool Shows(HelpWidget* help, int id) {
    return help->GetButton(id)->visible;
}

TEST(HelpWidget, TheBarsHelpButtonStopsTheLevelAndTurnsThePages) {
    GameDriver game;
    TGame* scene = gametest::PlayStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Help_UI_button* button = HelpButton(*scene);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, 163.0f);
    EXPECT_EQ(button->y, 550.0f);

    // What the scene's click dispatch does for the object under the pointer.
    button->OnMouseDown();
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 200));
    EXPECT_EQ(game.Find(StageRecord::Push, L"Help")->code, -1) << "pushed with the fade";
    // The level below is held while Help is up. The same two fields are read again after Help
    // closes, when they must be 'i' and not stopped.
    EXPECT_EQ(scene->resultState, 'p');
    EXPECT_TRUE(scene->stopped);
    HelpWidget* help = gametest::TopScreen<HelpWidget>(game);
    ASSERT_NE(help, nullptr);
    game.Ticks(2);
    // With a single page the first would also be the last, and the checks on Previous, Next and
    // the credits below would no longer tell the two ends apart.
    ASSERT_GE(help->GetPageCount(), 2);
    EXPECT_FALSE(Shows(help, HelpWidget::kPrevId)) << "first page";
    EXPECT_TRUE(Shows(help, HelpWidget::kNextId));

    // The left arrow on the first page keeps it but still clicks.
    size_t sounds = game.Sounds().size();
    game.Key(kLeft);
    game.Ticks(2);
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_EQ(game.Sounds().size(), sounds + 1);
    EXPECT_EQ(game.Sounds().back().id, Quill::SFX_Button_Click);

    // Starting at 1 gives one press fewer than there are pages, which lands on the last page:
    // seven pages take six presses. The separate press after the loop is the one that must have no
    // effect.
    for (int page = 1; page < help->GetPageCount(); ++page)
        game.Key(kRight);
    game.Key(kRight);
    game.Ticks(2);
    EXPECT_EQ(help->GetPage(), help->GetPageCount() - 1) << "the right arrow stops at the last page";
    EXPECT_FALSE(Shows(help, HelpWidget::kNextId));
    EXPECT_TRUE(Shows(help, HelpWidget::kPrevId));
    EXPECT_TRUE(help->CreditsRunning()) << "the credits roll over the last page";
    game.Key(kLeft);
    game.Ticks(2);
    EXPECT_FALSE(help->CreditsRunning());
    EXPECT_EQ(help->GetScrollWait(), 0) << "leaving the last page resets the credits";

    game.Key(kHelpWidgetEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 200));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Help")->code, 0);
    EXPECT_EQ(scene->resultState, 'i');
    EXPECT_FALSE(scene->stopped);
    // The keys are the level's again: Escape pauses it.
    game.Key(kHelpWidgetEscape);
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 20));
}

// The help pages tell what the floor needs a player to know: each rule
// below is in the words of a page, turned to with the Next button as a
// player turns them; every word is at least 11 pixels tall, whole, on the
// page's paper between its bands (80 and 495) and clear of its buttons.
TEST(HelpWidget, ThePagesTellTheHandOverEveryRightClickAndWhatEachGoalCounts) {
    // Each entry pairs a label for the failure message with a phrase that must appear word for
    // word. Adjacent literals join into one phrase, so the space at the end of a broken line is
    // part of it.
    const struct {
        const char* rule;
        const wchar_t* words;
    } rules[] = {
        {"any order table, handed to whoever ordered",
         L"put it on any order table: whoever stands at the counter hands it to the customer who ordered it"},
        {"who hands dishes over", L"a helper or Tavi standing at the counter carries each dish to whoever ordered it"},
        {"nobody at the counter", L"With nobody at the counter, dishes wait there and show a bell"},
        {"sending a worker to the counter",
         L"Click Tavi or a helper to pick them up, then click an order table to put them there"},
        {"a dish nobody ordered", L"A dish nobody has ordered shows a question mark"},
        {"a right click on a kitchen dish",
         L"A right click on a ready dish in the kitchen, on a stove, a station, a maker or the centre table, sends it "
         L"to a free order table"},
        {"a right click on an order table's dish",
         L"On a dish lying on an order table, it throws the dish into the recycler, for 2 coins"},
        {"a right click on a stove or a maker", L"On a stove or a food maker, it cancels the dishes you queued there"},
        {"a right click anywhere else", L"anywhere else, every queued dish"},
        {"a right click while holding something",
         L"While you hold a dish, it puts the dish on a free order table; while you hold Tavi, a helper or the "
         L"candies, it sends them back"},
        {"the recycler's fee", L"The recycler takes food nobody wants, for 2 coins a dish"},
        {"the coin goal and spending", L"Earn coins counts the coins in the till. Spending takes them off"},
        {"the customers goal", L"Serve customers counts those who leave with the dish they ordered"},
        {"the smiles goal", L"Earn smiles counts the smiles at the top right"},
        {"the helpers goal", L"Hire helpers counts everyone working in the café, Tavi too"},
        {"the dish goals", L"Cook dishes and Sell dishes count the dishes like the one shown"},
        {"pointing at a goal", L"Point at a goal there, or before the level starts, to see what it counts"},
    };
    GameDriver game;
    TGame* scene = gametest::PlayStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Help_UI_button* button = HelpButton(*scene);
    ASSERT_NE(button, nullptr);
    game.Ticks(150);
    gametest::ClickOn(game, *button);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 200));
    HelpWidget* help = gametest::TopScreen<HelpWidget>(game);
    ASSERT_NE(help, nullptr);
    game.Ticks(100);
    // Collects the text of all pages before anything is searched, so a rule may move to another
    // page without breaking the test.
    std::wstring told;
    for (int page = 0; page < help->GetPageCount(); ++page) {
        SCOPED_TRACE(page + 1);
        // Checked on every turn: if a click on Next had no effect, the same page would be read
        // twice and a later one missed.
        ASSERT_EQ(help->GetPage(), page);
        gametest::TextBoxes drawn;
        // Drawing into the recorder instead of the screen gives the text with its boxes. The
        // recorder is new for each page, so boxes of the previous page are not measured again.
        help->Draw(&drawn);
        int paragraphs = 0;
        for (const gametest::TextBox& b : drawn.boxes) {
            if (!b.wrapped)
                continue; // the credits' lines
            ++paragraphs;
            // The space keeps the last word of one paragraph apart from the first of the next; a
            // phrase that runs over two boxes can still be found if they follow each other.
            told += L" " + b.text;
            EXPECT_GE(b.h, 11) << gametest::Describe(b);
            EXPECT_FALSE(b.cut) << gametest::Describe(b);
            EXPECT_TRUE(b.y >= 80 && b.y + b.h <= 495) << gametest::Describe(b) << " is off the paper";
            for (int id : {HelpWidget::kBackId, HelpWidget::kNextId, HelpWidget::kPrevId}) {
                const Quill::ButtonWidget* control = help->GetButton(id);
                // Two boxes overlap only if they do so on both axes. The comparisons are strict,
                // so touching is allowed: text starting at x 150 is clear of a button at 100 that
                // is 50 wide. A hidden button covers nothing.
                EXPECT_FALSE(control->visible && b.x < control->x + control->width && control->x < b.x + b.w &&
                             b.y < control->y + control->height && control->y < b.y + b.h)
                    << gametest::Describe(b) << " lies under a button";
            }
        }
        EXPECT_GT(paragraphs, 0) << "the page says nothing";
        // Next is hidden on the last page, so there is nothing to click there.
        if (page + 1 < help->GetPageCount()) {
            ASSERT_TRUE(gametest::ClickButton(game, [&] { return help->GetButton(HelpWidget::kNextId); }));
        }
        game.Ticks(5);
    }
    // The search comes last and uses EXPECT, so one run names every rule that is absent.
    for (const auto& rule : rules)
        EXPECT_NE(told.find(rule.words), std::wstring::npos) << "help does not tell " << rule.rule;
}

TEST(HelpWidget, TheCreditsWaitTheirFreezeTimeInFramesThenRoll) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    HelpWidget* credits = OpenCredits(game);
    ASSERT_NE(credits, nullptr);
    game.Ticks(1);
    EXPECT_TRUE(Shows(credits, HelpWidget::kBackId));
    EXPECT_FALSE(Shows(credits, HelpWidget::kNextId)) << "credits mode offers Back only";
    EXPECT_FALSE(Shows(credits, HelpWidget::kPrevId));
    EXPECT_EQ(credits->GetCreditLines().size(), 15u);
    // Pressed while the credits are still waiting; the page is read only after they have begun to
    // roll, which leaves the key ample time to take effect.
    game.Key(kRight);

    // freeze_time 2: 5/3 x 200 = 333.3 frames, so the 334th frame moves.
    int stillAt = -1, movedAt = -1;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // stillAt is overwritten on each poll while the scroll is 0 and so ends as the last
            // count without movement; movedAt is taken once, at the first movement. Together they
            // pin the change between 333, still below 333.3, and 334, above it.
            if (credits->GetScroll() == 0.0)
                stillAt = credits->GetScrollWait();
            else if (movedAt < 0)
                movedAt = credits->GetScrollWait();
            return movedAt >= 0;
        },
        1000));
    EXPECT_EQ(stillAt, 333);
    EXPECT_EQ(movedAt, 334);
    EXPECT_EQ(credits->GetPage(), 0) << "the arrows do nothing in credits mode";

    game.Key(kHelpWidgetEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Options"; }, 200));
    // The options screen has the keys back: Escape closes it.
    game.Key(kHelpWidgetEscape);
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 200));
}

TEST(HelpWidget, TheCreditsStartAgainOnceTheLastLineHasPassedItsLimit) {
    GameDriver game;
    // At -40 in place of -0.6 the roll is over 60 times faster, and a freeze time of 0 drops the
    // wait, so a whole pass fits into the 200 ticks below.
    ASSERT_TRUE(EditLayout(game, {{"dY=\"-0.6\"", "dY=\"-40\""}, {"freeze_time=\"2\"", "freeze_time=\"0\""}}));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    HelpWidget* credits = OpenCredits(game);
    ASSERT_NE(credits, nullptr);
    double lowest = 0;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // The scroll is 0 before the roll as well, so a return to 0 counts only once it has
            // been below -100. The test must come before lowest is updated; on the restart itself
            // std::min leaves lowest at the deepest value seen.
            const bool restarted = lowest < -100 && credits->GetScroll() == 0;
            lowest = std::min(lowest, credits->GetScroll());
            return restarted;
        },
        200));
    // The last line stands at start_Y plus the sum of the steps: the first
    // frame that draws it above the limit starts the credits over.
    int sum = 0;
    // Each line stores its distance as a step, not a position, so the last line's place needs the
    // sum of all steps.
    for (const HelpWidget::sCreditLine& line : credits->GetCreditLines())
        sum += line.mStepY;
    EXPECT_LT(360 + sum + int(lowest), 90);
    // One frame earlier the line stood 40 lower and had to be within the limit. With the check
    // above, its final place lies between 50 and 89: a restart one frame early or late fails one
    // of the two.
    EXPECT_GE(360 + sum + int(lowest) + 40, 90);
    EXPECT_EQ(credits->GetScrollWait(), 0);
}

// No page count still shows one page; a credits line of another font value
// keeps the font of the line before it, the first one the dark font.
TEST(HelpWidget, AnEmptyPageCountAndUnknownFontsFallBack) {
    GameDriver game;
    // Both font edits put in values that name no font. One hits the first line, which has no line
    // before it to copy; the other hits the fourth, which follows a white one.
    ASSERT_TRUE(EditLayout(game, {{"<Frames num=\"7\"/>", "<Frames num=\"0\"/>"},
                                  {"text_id=\"1\" font=\"1\"", "text_id=\"1\" font=\"9\""},
                                  {"text_id=\"4\" font=\"1\"", "text_id=\"4\" font=\"0\""}}));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    // Built and pushed directly over the main menu, so the help pages can be tested without
    // playing a level. The test keeps the raw pointer for its checks and does not delete it.
    auto* help = new HelpWidget('h');
    game.Stage().Push(L"Help", help, gametest::TopScreen<MainMenu>(game), false, -1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 200));
    game.Ticks(2);
    EXPECT_EQ(help->GetPageCount(), 1);
    EXPECT_FALSE(Shows(help, HelpWidget::kPrevId));
    // With one page Next stays visible, unlike on the last of several pages, where the first test
    // finds it hidden; pressing it must still not leave page 0.
    EXPECT_TRUE(Shows(help, HelpWidget::kNextId));
    game.Key(kRight);
    game.Ticks(2);
    EXPECT_EQ(help->GetPage(), 0) << "Next stays on the one page";
    // The only page is also the last one, so the credits roll over it.
    EXPECT_TRUE(help->CreditsRunning());

    const auto& lines = help->GetCreditLines();
    // Stops the test before the fixed indices up to 3 could read past the end of a shorter list.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].mFont, Quill::FONT_CREDITS_BLACK);
    EXPECT_EQ(lines[2].mFont, Quill::FONT_CREDITS_WHITE);
    EXPECT_EQ(lines[3].mFont, Quill::FONT_CREDITS_WHITE) << "the font of the line before";
    EXPECT_EQ(lines[1].mText, L"A game by Velmora Craft");
}

} // namespace
