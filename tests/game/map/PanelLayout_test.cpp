// The texts of every level's goal panels, measured as they are drawn: the
// level intro with its info windows and the in-level goals dialog of all
// story levels, and the relax goals. No two texts may overlap, none may
// leave its panel and none may lose words to a box too small for it.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "game/floor/FloorText.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/statistics/Statistic.h"
#include "game/menus/MenuCommon.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using gametest::Describe;
using gametest::GameDriver;
using gametest::Overlap;
using gametest::TextBox;
using gametest::TextBoxes;
using Quill::Statistic;

namespace {

constexpr int kReturn = 7;

// The faults among the texts of one panel whose inside is the rectangle.
std::vector<std::string> Faults(const std::vector<TextBox>& boxes, int x, int y, int w, int h) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TextBox& a = boxes[i];
        if (a.cut)
            faults.push_back(Describe(a) + " lost words to its box");
        if (a.x < x || a.y < y || a.x + a.w > x + w || a.y + a.h > y + h)
            faults.push_back(Describe(a) + " leaves its panel");
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (Overlap(a, boxes[j]))
                faults.push_back(Describe(a) + " overlaps " + Describe(boxes[j]));
    }
    return faults;
}

std::string Join(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults)
        out += "\n  " + f;
    return out;
}

// A panel picture's inside: its rectangle less the frame.
constexpr int kFrame = 10;

// The level's goals as a new play of it builds them; the rival the map
// hands over is the longest name with the highest score of the ranking.
void PrepareLevel(GameDriver& game, TGame& scene, int level) {
    game.Stage().selectedLevel = level;
    scene.tasks->Reset();
    scene.InitLevelGoals();
    scene.BuildStoryGoals();
    if (Quill::GameManager* manager = game.Stage().GetGameManager()) {
        manager->levelCaption = L"Cranberry Corner";
        manager->levelNumber = 142410;
    }
}

// A story level under way with an empty street, its fade-in over.
TGame* RunningLevel(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game);
    if (scene)
        game.Ticks(150);
    return scene;
}

// The faults of the goals dialog of the running level, drawn at its resting
// place, as lines of the report.
std::string GoalsDialogFaults(TGame& scene, const std::string& name) {
    Quill::QuillImage* dialog = Quill::SharedPicture("data/images/menu_taskslist").Get();
    if (!dialog)
        return "\n" + name + ": no goals dialog picture";
    TextBoxes g;
    scene.DrawTasksPanel(&g, 0, 0, 'T');
    const auto faults =
        Faults(g.boxes, kFrame, kFrame, dialog->GetWidth() - 2 * kFrame, dialog->GetHeight() - 2 * kFrame);
    return faults.empty() ? std::string() : "\n" + name + " goals dialog:" + Join(faults);
}

} // namespace

TEST(PanelLayout, EveryStoryLevelsIntroAndGoalsDialogKeepTheirTextsApartAndInside) {
    GameDriver game;
    TGame* scene = RunningLevel(game);
    ASSERT_NE(scene, nullptr);
    std::string report;
    // The information zones say the same on every level; a task zone's
    // window names its goal, checked on the first level with that goal.
    std::set<char> goalsSeen;
    Statistic* intro = nullptr;
    for (int level = 1; level <= 64; ++level) {
        PrepareLevel(game, *scene, level);
        ASSERT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), level);
        const std::string name = "level " + std::to_string(level);
        bool newGoal = false;
        for (size_t i = 0; i < scene->tasks->Count(); ++i)
            newGoal = goalsSeen.insert(scene->tasks->Kind(i)).second || newGoal;

        report += GoalsDialogFaults(*scene, name);

        // The intro, once it has come to rest. It draws the level's numbers
        // as they are; its zones follow the goals it opened with, so it is
        // opened again where new goals come.
        if (!intro || newGoal) {
            if (intro) {
                game.Key(kReturn);
                ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 600)) << name;
            }
            scene->resultState = 'i';
            intro = new Statistic(scene);
            game.Stage().Push(L"Statistic", intro, scene->widget, false, 0);
            ASSERT_TRUE(game.RunUntil([&] { return intro->mIntroOpened; }, 600)) << name;
            game.MouseMove(5, 5);
            game.Ticks(60);
        }
        Quill::QuillImage* window = intro->mWindow->image.Get();
        ASSERT_NE(window, nullptr);
        const int wx = intro->mWindow->baseX, wy = intro->mWindow->baseY;
        size_t panelTexts = 0;
        {
            TextBoxes g;
            intro->Draw(&g);
            // The left of the picture is clear for the heroine: the panel
            // starts at its first text.
            int left = window->GetWidth();
            for (const TextBox& b : g.boxes)
                left = std::min(left, b.x - wx);
            const auto faults =
                Faults(g.boxes, wx + std::max(kFrame, left), wy + kFrame,
                       window->GetWidth() - std::max(kFrame, left) - kFrame, window->GetHeight() - 2 * kFrame);
            if (!faults.empty())
                report += "\n" + name + " intro:" + Join(faults);
            panelTexts = g.boxes.size();
        }
        // Each zone's info window, opened by the pointer resting on it.
        for (size_t zone = 0; zone < intro->mZones.size(); ++zone) {
            const Statistic::sZone z = intro->mZones[zone];
            if (z.mTask == 1 ? !newGoal : level > 1)
                continue;
            game.MouseMove(z.mX + z.mWid / 2, z.mY + z.mHei / 2);
            if (!game.RunUntil([&] { return intro->mInfoWindowOn; }, 200))
                continue;
            game.Frames(40);
            TextBoxes g;
            intro->Draw(&g);
            Quill::QuillImage* info = intro->mInfoWindow->image.Get();
            ASSERT_NE(info, nullptr);
            // The info window's text is drawn last, after the panel's.
            const std::vector<TextBox> text(g.boxes.begin() + long(std::min(panelTexts, g.boxes.size())),
                                            g.boxes.end());
            const int iy =
                z.mWindY + int(Quill::menus::Channel(*intro->mInfoWindow, Quill::TKeyframeAnimator::kOffsetY, 0));
            const auto faults = Faults(text, z.mWindX + kFrame, iy + kFrame, info->GetWidth() - 2 * kFrame,
                                       info->GetHeight() - 2 * kFrame);
            if (!faults.empty())
                report += "\n" + name + " info window " + std::to_string(zone + 1) + ":" + Join(faults);
            game.MouseMove(5, 5);
            game.RunUntil([&] { return !intro->mInfoWindowOn; }, 300);
        }
    }
    EXPECT_TRUE(report.empty()) << report;
}

// The relax goal in the goals dialog, and the survival and relax windows
// that end a session won or lost.
TEST(PanelLayout, ArcadeGoalsAndEndWindowsKeepTheirTextsApartAndInside) {
    GameDriver game;
    TGame* scene = RunningLevel(game);
    ASSERT_NE(scene, nullptr);
    std::string report;
    Quill::Levels_Manager* levels = Quill::Levels_Manager::Get();
    for (int mode : {Quill::Levels_Manager::kSurvival, Quill::Levels_Manager::kRelax}) {
        levels->SetMode(mode);
        scene->tasks->Reset();
        scene->InitLevelGoals();
        const std::string name = mode == Quill::Levels_Manager::kRelax ? "relax" : "survival";
        report += GoalsDialogFaults(*scene, name);
        for (char letter : {'U', 'l'}) {
            scene->resultState = letter;
            auto* window = new Statistic(scene);
            game.Stage().Push(L"Statistic", window, scene->widget, false, 0);
            game.Ticks(150);
            TextBoxes g;
            window->Draw(&g);
            Quill::QuillImage* picture = window->mWindow->image.Get();
            ASSERT_NE(picture, nullptr);
            EXPECT_FALSE(g.boxes.empty()) << name << " " << letter;
            const int drop = int(Quill::menus::Channel(*window->mWindow, Quill::TKeyframeAnimator::kOffsetY, 0)) -
                             window->mWindowRestY;
            const int wx = window->mWindow->baseX, wy = window->mWindow->baseY + drop;
            const auto faults = Faults(g.boxes, wx + kFrame, wy + kFrame, picture->GetWidth() - 2 * kFrame,
                                       picture->GetHeight() - 2 * kFrame);
            if (!faults.empty())
                report += "\n" + name + " end window '" + std::string(1, letter) + "':" + Join(faults);
            game.Stage().Pop(0, 0);
            game.Ticks(10);
        }
    }
    levels->SetMode(Quill::Levels_Manager::kStory);
    EXPECT_TRUE(report.empty()) << report;
}
