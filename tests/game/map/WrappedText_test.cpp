// Word-wrapped texts as a new player meets them, read from the frame: the
// level intro's tutorial step, the note of its goals and the first level's
// tutorial window. Every line is drawn apart from the next, with blank
// pixel rows between them, and stays inside its panel.
#include "game/map/statistics/Statistic.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/map/tutorials/statisticTutorial.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TMyDialog.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::StageRecord;
using gametest::TextBox;

namespace {

// A panel's frame: what lies this close to its picture's edge is on the
// frame, not in the panel.
constexpr int kWrappedTextFrame = 8;
// The panels are dark and their texts light: a pixel this light is ink.
constexpr double kWrappedTextInk = 0.3;

// The lines of the word-wrapped texts a draw wrote, those whose middle a
// panel's picture covers.
template <typename Covers> std::vector<TextBox> WrappedLines(Quill::Widget& screen, Covers covers) {
    gametest::TextBoxes g;
    screen.Draw(&g);
    std::vector<TextBox> lines;
    for (const TextBox& b : g.boxes)
        if (b.wrapped && covers(b.x + b.w / 2, b.y + b.h / 2))
            lines.push_back(b);
    return lines;
}

// The lines a tutorial window writes: its text laid out in lines of even
// length, each written on its own.
std::vector<TextBox> PanelLines(Quill::Widget& window, const std::vector<std::wstring>& texts) {
    gametest::TextBoxes g;
    window.Draw(&g);
    std::vector<TextBox> lines;
    for (const TextBox& b : g.boxes)
        if (std::find(texts.begin(), texts.end(), b.text) != texts.end())
            lines.push_back(b);
    return lines;
}

// The faults of a wrapped text of two lines or more: a line outside its
// panel (frame included), and ink that does not fall into one band of rows
// per line with a blank row between two bands.
template <typename Covers>
std::string WrappedTextFaults(const std::string& name, const std::vector<TextBox>& lines, Covers covers,
                              const gametest::Screenshot& shot) {
    if (lines.size() < 2)
        return "\n" + name + ": " + std::to_string(lines.size()) + " lines, not a wrapped text";
    std::string report;
    int left = shot.width, right = 0;
    for (const TextBox& b : lines) {
        for (int x : {b.x - kWrappedTextFrame, b.x + b.w + kWrappedTextFrame})
            for (int y : {b.y - kWrappedTextFrame, b.y + b.h + kWrappedTextFrame})
                if (!covers(x, y))
                    report += "\n" + name + ": \"" + Quill::WideToNarrow(b.text) + "\" leaves its panel near " +
                              std::to_string(x) + "," + std::to_string(y);
        left = std::min(left, b.x);
        right = std::max(right, b.x + b.w);
    }
    // Bands of rows holding ink, from just above the first line's box to
    // just below the last's.
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = std::max(lines.front().y - 2, 0); y < std::min(lines.back().y + lines.back().h + 2, shot.height);
         ++y) {
        bool ink = false;
        for (int x = std::max(left, 0); x < std::min(right, shot.width) && !ink; ++x)
            ink = gametest::Luminance(shot.At(x, y)) > kWrappedTextInk;
        if (ink && !inBand)
            bands.push_back({y, y});
        if (ink)
            bands.back().second = y;
        inBand = ink;
    }
    if (bands.size() != lines.size()) {
        report += "\n" + name + ": the ink of " + std::to_string(lines.size()) + " lines makes " +
                  std::to_string(bands.size()) + " bands of rows:";
        for (const auto& [first, last] : bands)
            report += " " + std::to_string(first) + "-" + std::to_string(last);
    }
    return report;
}

} // namespace

TEST(WrappedText, TutorialAndNoteLinesStandApartInsideTheirPanels) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(game, 1, {}, true, {{L"StatisticTutor", 0}});
    ASSERT_NE(scene, nullptr);
    std::string report;

    // The intro's first tutorial step, its window at rest.
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 600));
    auto* step = static_cast<Quill::TMyDialog*>(gametest::ScreenWidget(game, L"Tutorial"));
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return step->GetAnimator() && step->GetAnimator()->IsFinished(); }, 300));
    game.Frames(2);
    const auto onStep = [&](int x, int y) { return gametest::UnderDialogPicture(*step, x, y); };
    auto* stepWindow = dynamic_cast<Quill::TTutorialWindow*>(step);
    ASSERT_NE(stepWindow, nullptr);
    report += WrappedTextFaults("the intro's first tutorial step", PanelLines(*step, stepWindow->mPanel.lines),
                                onStep, game.TakeScreenshot());

    // Its Ok, then the pointer on the first goal's line opens the goals' note.
    gametest::ClickWidgetAt(game, step->mYesButton, step->mYesButton->x + step->mYesButton->width / 2,
                            step->mYesButton->y + step->mYesButton->height / 2);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Tutorial", 1) != nullptr; }, 600));
    auto* intro = static_cast<Quill::Statistic*>(gametest::ScreenWidget(game, L"Statistic"));
    ASSERT_NE(intro, nullptr);
    const Quill::Statistic::sZone zone = intro->mZones.front();
    game.MouseMove(zone.mX + zone.mWid / 2, zone.mY + zone.mHei / 2);
    ASSERT_TRUE(game.RunUntil([&] { return intro->mInfoWindowOn && intro->mInfoWindow->IsFinished(); }, 600));
    game.Frames(2);
    const auto onNote = [&](int x, int y) { return gametest::UnderAnimatorPicture(intro->mInfoWindow.get(), x, y); };
    report += WrappedTextFaults("the goals' note", WrappedLines(*intro, onNote), onNote, game.TakeScreenshot());
    game.MouseMove(5, 5);
    ASSERT_TRUE(game.RunUntil([&] { return !intro->mTutorialOpen; }, 600));

    // The first level's tutorial, at its third window (a tip with Ok).
    ASSERT_TRUE(gametest::StartPlay(game, *scene) || scene->tutorialRunning);
    gametest::PlayFirstTutorial(game, *scene, true, 1);
    Quill::TGame_tutorial* window = scene->tutorialWindow;
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EffectiveIndex(), 2);
    ASSERT_TRUE(game.RunUntil(
        [&] { return scene->tutorWinArrived && window->GetAnimator() && window->GetAnimator()->IsFinished(); }, 600));
    game.Frames(2);
    const auto onWindow = [&](int x, int y) { return gametest::UnderLevelWindow(*scene, *window, x, y); };
    report += WrappedTextFaults("the first level's third tip", PanelLines(*window, window->mPanel.lines), onWindow,
                                game.TakeScreenshot());

    EXPECT_TRUE(report.empty()) << report;
}
