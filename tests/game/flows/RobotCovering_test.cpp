// The robot's floor clicks against what a window really draws over the
// floor: on level 1, reached by a new player through the menu, the comics
// and the map, its first lesson's step shows its text on the panel the
// level slides behind it, as large as the text. A click on a kitchen
// object is refused exactly where that panel hides it, and taken beside
// it, also where the dialog's own (larger, undrawn) picture would lie.
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/GameDriver.h"
#include "support/game/Robot.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CoveringPoints {
    int underPicture = 0, besideIt = 0, besideItInDialogBox = 0;
};

TEST(RobotCovering, AFloorClickIsRefusedWhereTheLessonsPictureHidesTheObjectAndTakenBesideIt) {
    gametest::GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));
    gametest::Robot robot(game);
    ASSERT_TRUE(robot.NewPlayerToFirstLevel(L"ROBOT"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Registry().game != nullptr; }, 3000));
    TGame& scene = *game.Registry().game;
    ASSERT_TRUE(robot.CloseIntro(scene));
    Quill::TGame_tutorial* window = gametest::NextTutorialWindow(game, scene);
    ASSERT_NE(window, nullptr) << "level 1 shows no lesson";
    // The step at rest: its picture has glided to its place and come in.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return scene.tutorialWindow == window && window->mTargetsComputed && scene.tutorWinArrived &&
                   scene.tutorialWindowAnim && scene.tutorialWindowAnim->IsFinished();
        },
        600));
    game.DrawNextFrame();
    game.Frames(1);

    const Quill::Rect panel = scene.TutorialPanelRect();
    const int left = panel.x, top = panel.y, width = panel.width, height = panel.height;
    // The fixed box the robot used to test: the dialog's own picture at the
    // window's start point, which a lesson's step does not draw.
    const Quill::QuillImage* dialogPicture = window->mWindowImage.Get();
    ASSERT_NE(dialogPicture, nullptr);
    const auto inDialogBox = [&](int x, int y) {
        return x >= window->mStartX && x < window->mStartX + dialogPicture->GetWidth() && y >= window->mStartY &&
               y < window->mStartY + dialogPicture->GetHeight();
    };
    // Every pickable kitchen object on a grid over the screen: under the
    // picture the click is refused for it; beside it, the window takes no
    // part in the answer.
    CoveringPoints seen;
    for (int y = 2; y < 600; y += 4)
        for (int x = 2; x < 800; x += 4) {
            Quill::TDevice* object = scene.FindObjectAt(x, y);
            if (!object || !object->pickable)
                continue;
            const bool under = x >= left && x < left + width && y >= top && y < top + height;
            const std::string why = robot.WhyNotOnFloor(scene, *object, x, y);
            // The window's own controls take their clicks themselves.
            if (why == "a screen lies over it")
                continue;
            SCOPED_TRACE("at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            if (under) {
                EXPECT_EQ(why, "it lies under the tutorial window");
                ++seen.underPicture;
            } else {
                EXPECT_NE(why, "it lies under the tutorial window");
                ++seen.besideIt;
                seen.besideItInDialogBox += inDialogBox(x, y);
            }
        }
    EXPECT_GT(seen.underPicture, 0) << "no kitchen object lies under the lesson's panel";
    EXPECT_GT(seen.besideIt, 0);
    EXPECT_GT(seen.besideItInDialogBox, 0)
        << "no object beside the panel lies in the dialog's own box: the case shows nothing";
}

} // namespace
