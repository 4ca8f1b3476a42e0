// The dialog base through the whole game: the pop-in with its buttons, the
// answers and their codes, closing by itself, and how it looks settled.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TMyDialog.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using gametest::GameDriver;

namespace {

constexpr int kKeyEscape = 24;

// A paper window in a wooden frame, 340 x 280.
std::string WindowPng() {
    // The distance to the nearest border decides the colour. The last column is 339 and the last
    // row 279, so distances 0 to 5 give a frame 6 pixels wide on each side. Inside it, rows 6 to
    // 45 form the darker band at the top.
    return gametest::PicturePng(340, 280, [](int x, int y) -> uint32_t {
        const int edge = std::min({x, y, 339 - x, 279 - y});
        if (edge < 6)
            return 0x5A3B27;
        return y < 46 ? 0xF4B63A : 0xF7E6C4;
    });
}

// The window at (230, 110) with Yes and No side by side near its foot.
class TestDialog : public Quill::TMyDialog {
public:
    // The image is asked for by name here, so a dialog can only be made once SetUp has written the
    // file. Button places count from the window's corner: Yes lands at x 230 + 10 = 240.
    TestDialog() {
        mWindowImage = Quill::GetApp()->GetImageManager()->GetSharedImage(L"data/test/window");
        mStartX = 230;
        mStartY = 110;
        mYesX = 10;
        mNoX = 170;
        mYesY = mNoY = 215;
    }
};

class Answers : public GameTheater::StageListener {
public:
    // Other stages may report here too; only the dialog's code is kept, so an empty list means it
    // has not answered yet.
    void StageFinished(std::wstring name, int code) override {
        if (name == L"Dialog")
            codes.push_back(code);
    }
    std::vector<int> codes;
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        game.WriteDataFile("data/test/window.png", WindowPng());
        gametest::CalmMainMenu(game);
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(1);
    }

    // Both flags must be set before Push hands the dialog to the stage. The test never deletes it,
    // and the pointer returned is used only until the answer arrives.
    TestDialog* Show(bool closeAtOnce = false, bool shiftNo = false) {
        auto* dialog = new TestDialog();
        dialog->mCloseAtOnce = closeAtOnce;
        dialog->mNoButtonShifted = shiftNo;
        game.Stage().Push(L"Dialog", dialog, &answers, false, 0);
        return dialog;
    }
    int Clicks() const {
        return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                                 [](const gametest::PlayedSound& s) { return s.id == Quill::SFX_Button_Click; }));
    }
    bool RunToAnswer(int ticks = 200) {
        return game.RunUntil([&] { return !answers.codes.empty(); }, ticks);
    }

    // Members are destroyed in reverse order. Declared above game, the listener is still there
    // while the stage that was given its address is torn down.
    Answers answers; // outlives the game
    GameDriver game;
};

TEST_F(DialogTest, ItsButtonsAppearOnceThePopInIsOpaqueEnoughAndEscapeAnswersNo) {
    TestDialog* dialog = Show();
    int hiddenFrames = 0, shownFrames = 0;
    for (int i = 0; i < 60; ++i) {
        game.Frames(1);
        const Quill::TKeyframeAnimator* animator = dialog->GetAnimator();
        ASSERT_NE(animator, nullptr);
        // A value of exactly 200 already counts as opaque, and both buttons must agree with it on
        // every one of the 60 frames.
        const bool opaque = animator->GetFirstChannelValue() >= 200;
        EXPECT_EQ(dialog->mYesButton->visible, opaque) << i;
        EXPECT_EQ(dialog->mNoButton->visible, opaque) << i;
        ++(opaque ? shownFrames : hiddenFrames);
    }
    // Both sides of the threshold need several frames, or the comparison in the loop would have
    // proved only one of them.
    EXPECT_GT(hiddenFrames, 5);
    EXPECT_GT(shownFrames, 5);
    ASSERT_TRUE(dialog->GetAnimator()->finished);
    // Settled: 34 pixels below its place, the buttons with it, in their
    // plain looks.
    EXPECT_EQ(dialog->mYesButton->x, 240);
    EXPECT_EQ(dialog->mYesButton->y, 110 + 215 + 34);
    // From x 240 and 160 wide, Yes ends at 400, just where No begins.
    EXPECT_EQ(dialog->mYesButton->width, 160);
    EXPECT_EQ(dialog->mNoButton->x, 400);
    EXPECT_EQ(dialog->mYesButton->componentImage, nullptr);
    EXPECT_EQ(dialog->mYesButton->label, L"Yes");
    EXPECT_EQ(dialog->mNoButton->label, L"No");
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("dialog_settled"));

    game.Key(kKeyEscape);
    game.Ticks(2);
    // The dialog's own result for No is 2 and is set early; the listener later gets -1 for the
    // same answer.
    EXPECT_EQ(dialog->mResult, 2);
    EXPECT_TRUE(answers.codes.empty()) << "not before the closing animation has run";
    ASSERT_TRUE(RunToAnswer());
    EXPECT_EQ(answers.codes, std::vector<int>{-1});
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(game.Top(), L"MainMenu");
}

TEST_F(DialogTest, YesAnswers15) {
    TestDialog* dialog = Show();
    game.Frames(60);
    // Read after the 60 frames, because the buttons come to rest 34 pixels below their given
    // place. Half of the width of 160 is 80, so the click falls in the middle across.
    const int x = dialog->mYesButton->x + 80, y = dialog->mYesButton->y + 24;
    game.MouseMove(x, y);
    gametest::ClickWidgetAt(game, dialog->mYesButton, x, y);
    ASSERT_TRUE(RunToAnswer());
    EXPECT_EQ(answers.codes, std::vector<int>{15});
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(DialogTest, ADialogToCloseAtOnceAnswersNoUnheard) {
    Show(true);
    // No key or click is sent. The code is the same -1 as for No, so the missing click sound is
    // what tells the two apart.
    ASSERT_TRUE(RunToAnswer());
    EXPECT_EQ(answers.codes, std::vector<int>{-1});
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(DialogTest, AShiftedNoButtonSits70PixelsLeft) {
    TestDialog* dialog = Show(false, true);
    game.Frames(3);
    // 230 + 170 - 70 = 330, while Yes keeps its usual 240.
    EXPECT_EQ(dialog->mNoButton->x, 230 + 170 - 70);
    EXPECT_EQ(dialog->mYesButton->x, 230 + 10);
}

} // namespace
