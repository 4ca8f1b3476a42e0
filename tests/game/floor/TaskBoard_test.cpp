// The task board in the bar (its blink and the dialog it opens), the task
// panel of the dialog and the statistics screen, and the HUD's numbers.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/devices/Recycler.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/Task_UI_tablo.h"
#include "game/floor/Task_dialog.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/ScreenBoxes.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gametest::GameDriver;
using Quill::Task_UI_tablo;

namespace {

// Clicks reach the floor once the banner is over and the screen's fade-in
// done.
TGame* TaskBoardStartLevel(GameDriver& game) {
    TGame* scene = gametest::PlayStoryLevel(game, 0);
    if (!scene)
        return nullptr;
    scene->bannerRunning = false;
    game.MouseMove(400, 420);
    game.Ticks(120);
    return scene;
}

Task_UI_tablo* Board(TGame& scene) {
    for (auto* folder : scene.uiBar->folders)
        if (auto* board = dynamic_cast<Task_UI_tablo*>(folder))
            return board;
    return nullptr;
}

// What a draw wrote and where: texts with their colour's alpha, pictures.
struct Written {
    std::wstring text;
    int x, y, alpha;
};
struct Placed {
    Quill::QuillImage* image;
    int x, y;
};
class Recorder : public Quill::Graphics {
public:
    int WriteString(const std::wstring& text, int x, int y, int, int, bool, int, int, int) override {
        texts.push_back({text, x, y, GetColor().alpha});
        return 0;
    }
    void DrawString(const std::wstring& text, int x, int y) override {
        texts.push_back({text, x, y, GetColor().alpha});
    }
    void DrawImage(Quill::QuillImage* image, int x, int y) override { images.push_back({image, x, y}); }
    const Written* Find(const std::wstring& text) const {
        auto it = std::find_if(texts.begin(), texts.end(), [&](const Written& w) { return w.text == text; });
        return it == texts.end() ? nullptr : &*it;
    }
    std::vector<Written> texts;
    std::vector<Placed> images;
};

// Only the money goal listed: 150 of 400.
void MoneyGoalOnly(TGame& scene, int cash) {
    auto& level = const_cast<Quill::sLevel&>(scene.Level());
    level.moneyQuest = 400;
    level.clientsQuest = level.staffQuest = level.smilesQuest = 0;
    level.cookFoodQuest = {{"0", 0}};
    level.soldFoodQuest = {{"0", 0}};
    delete scene.tasks;
    scene.tasks = nullptr;
    scene.money = cash;
    scene.BuildStoryGoals();
}

} // namespace

// A blink starts on the 1000th idle tick and runs ten turns of the glow,
// 539 ticks; the next one comes 1000 ticks after it ended.
TEST(TaskBoard, BlinksAfterTenIdleSecondsForTenTurns) {
    GameDriver game;
    TGame* scene = TaskBoardStartLevel(game);
    ASSERT_NE(scene, nullptr);
    Task_UI_tablo* board = Board(*scene);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->drawLayer, 101);
    scene->resultState = 'p'; // held as a dialog holds it
    scene->stopped = true;    // the board is driven here tick by tick
    board->Setup();
    for (int i = 0; i < 999; ++i)
        board->Tick();
    EXPECT_FALSE(board->blinking);
    board->Tick();
    EXPECT_TRUE(board->blinking);
    int top = 0, bottom = 0, ticks = 1;
    while (board->blinking && ticks < 2000) {
        board->Tick();
        ++ticks;
        top = std::max(top, board->glowAlpha);
        bottom = std::min(bottom, board->glowAlpha);
    }
    EXPECT_EQ(ticks, 539);
    EXPECT_EQ(top, 260);
    EXPECT_EQ(bottom, -10);
    EXPECT_EQ(board->glowAlpha, 0);
    EXPECT_EQ(board->glowStep, 10);

    // Sell progress keeps the count from reaching a blink.
    for (int i = 0; i < 3000; ++i) {
        if (i % 900 == 0)
            scene->sellProgressMade = true;
        board->Tick();
        ASSERT_FALSE(board->blinking) << i;
    }
    EXPECT_FALSE(scene->sellProgressMade) << "the board takes the flag";
}

// The click stops the level; the dialog rises into place, its OK button
// shows late in the fade, and OK lets the level run again.
TEST(TaskBoard, ClickOpensTheDialogAndOkResumesPlay) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = TaskBoardStartLevel(game);
    ASSERT_NE(scene, nullptr);
    gametest::ClickLevelAt(game, 83, 520);
    game.Ticks(1);
    ASSERT_NE(scene->widget->taskDialog, nullptr);
    Quill::Task_dialog* dialog = scene->widget->taskDialog;
    EXPECT_TRUE(scene->stopped);
    EXPECT_EQ(scene->resultState, 'p');
    EXPECT_TRUE(scene->cursorSet);
    EXPECT_EQ(dialog->restOffset, 34);
    EXPECT_EQ(dialog->OffsetFromRest(), 120 - 34);

    int lowest = 1000;
    bool shownEarly = false;
    for (int frame = 0; frame < 300; ++frame) {
        game.Frames(1);
        const auto& channels = dialog->animator->running;
        const int alpha = int(channels[Quill::TKeyframeAnimator::kAlpha].value);
        shownEarly = shownEarly || (dialog->okButton->visible && alpha < 200);
        lowest = std::min(lowest, int(channels[Quill::TKeyframeAnimator::kOffsetY].value));
    }
    EXPECT_FALSE(shownEarly);
    EXPECT_EQ(lowest, 10) << "it overshoots by 24";
    EXPECT_EQ(dialog->OffsetFromRest(), 0);
    ASSERT_TRUE(dialog->okButton->visible);
    EXPECT_TRUE(scene->stopped);
    EXPECT_TRUE(game.MatchesGolden("task_dialog"));

    const auto* ok = dialog->okButton;
    gametest::ClickWidgetAt(game, ok, ok->x + ok->width / 2, ok->y + ok->height / 2);
    game.Ticks(2);
    EXPECT_EQ(scene->widget->taskDialog, nullptr);
    EXPECT_FALSE(scene->stopped);

    // Another screen over the level keeps it stopped when the dialog goes.
    gametest::ClickLevelAt(game, 83, 520);
    game.Ticks(1);
    ASSERT_NE(scene->widget->taskDialog, nullptr);
    game.Frames(300);
    scene->childStageAux = 1;
    ok = scene->widget->taskDialog->okButton;
    gametest::ClickWidgetAt(game, ok, ok->x + ok->width / 2, ok->y + ok->height / 2);
    game.Ticks(2);
    EXPECT_EQ(scene->widget->taskDialog, nullptr);
    EXPECT_TRUE(scene->stopped);
    scene->childStageAux = 0;

    // The pause menu answers an open dialog and keeps the level stopped.
    scene->stopped = false;
    gametest::ClickLevelAt(game, 83, 520);
    game.Ticks(1);
    ASSERT_NE(scene->widget->taskDialog, nullptr);
    scene->ShowPauseMenu(0);
    game.Ticks(2);
    EXPECT_EQ(scene->widget->taskDialog, nullptr);
    EXPECT_TRUE(scene->stopped);
    EXPECT_EQ(game.Top(), L"PauseMenu");
}

namespace {

// The numbers the board writes for a goal: the text within the board that
// holds its target and its current value.
const gametest::TextBox* BoardNumbers(const gametest::TextBoxes& drawn, const gametest::ScreenBox& board,
                                      int32_t current, int32_t target) {
    for (const gametest::TextBox& b : drawn.boxes)
        if (board.Contains(b.x, b.y) && b.text.find(std::to_wstring(target)) != std::wstring::npos &&
            b.text.rfind(std::to_wstring(current), 0) == 0)
            return &b;
    return nullptr;
}

// The words of the note window the scene wrote, its lines joined.
std::wstring NoteWords(const gametest::TextBoxes& drawn) {
    std::wstring words;
    for (const gametest::TextBox& b : drawn.boxes)
        if (b.wrapped && b.font == Quill::FONT_ARIAL_11)
            words += (words.empty() ? L"" : L" ") + b.text;
    return words;
}

} // namespace

// Pointing at a goal's row on the goals board shows what the goal counts in
// a window above the bar, clear of its buttons; off the rows the note goes.
// Coins spent (here the recycler's fee for a dish thrown away) come off the
// coin goal's count on the board at once.
TEST(TaskBoard, PointingAtAGoalSaysWhatItCountsAndTheCoinCountShowsWhatIsSpent) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    game.Ticks(120);
    const Quill::TXML_params& settings = *game.Registry().settings;
    Task_UI_tablo* board = Board(*scene);
    ASSERT_NE(board, nullptr);
    const gametest::ScreenBox boardBox = gametest::ObjectBox(*board);
    const Quill::Tasks_manager& tasks = *scene->tasks;
    ASSERT_GE(tasks.CountListedTasks(), 2);
    for (int n = 1; n <= tasks.CountListedTasks(); ++n) {
        const size_t goal = size_t(tasks.GetListedTask(n));
        SCOPED_TRACE(tasks.Kind(goal));
        gametest::TextBoxes drawn;
        scene->Draw(&drawn);
        const gametest::TextBox* numbers = BoardNumbers(drawn, boardBox, *tasks.currents[goal], tasks.Target(goal));
        ASSERT_NE(numbers, nullptr) << "the goal's numbers are not on the board";
        const int px = numbers->x + numbers->w / 2, py = numbers->y + numbers->h / 2;
        game.MouseMove(px, py);
        game.Ticks(2);
        gametest::TextBoxes pointed;
        scene->Draw(&pointed);
        EXPECT_EQ(NoteWords(pointed), scene->GetTaskNote(tasks.Kind(goal)));
        // The note's window, where the bar's zone under the pointer opens it.
        const auto zone =
            std::find_if(settings.mUIZones.begin(), settings.mUIZones.end(), [&](const Quill::sUIZone& z) {
                return gametest::ScreenBox{z.x, z.y, z.wid, z.hei, ""}.Contains(px, py);
            });
        ASSERT_NE(zone, settings.mUIZones.end());
        const gametest::ScreenBox window{zone->wind_x, zone->wind_y, board->notePicture->GetWidth(),
                                         board->notePicture->GetHeight(), "the note"};
        for (const gametest::ScreenBox& control : gametest::FootControls(*scene, settings))
            EXPECT_FALSE(window.Overlaps(control)) << "the note lies over " << control.what;
        for (const gametest::TextBox& b : pointed.boxes)
            if (b.wrapped && b.font == Quill::FONT_ARIAL_11) {
                EXPECT_GE(b.h, 11) << gametest::Describe(b);
                EXPECT_FALSE(b.cut) << gametest::Describe(b);
                EXPECT_TRUE(window.Contains(b.x, b.y) && window.Contains(b.x + b.w, b.y + b.h))
                    << gametest::Describe(b) << " is not inside the note";
            }
    }
    game.MouseMove(400, 200);
    game.Ticks(2);
    gametest::TextBoxes away;
    scene->Draw(&away);
    EXPECT_EQ(NoteWords(away), L"") << "the note stays off the board";

    // A dish cooked and thrown into the recycler costs its fee.
    size_t coins = tasks.Count();
    for (size_t i = 0; i < tasks.Count(); ++i)
        if (tasks.Kind(i) == 'm')
            coins = i;
    ASSERT_LT(coins, tasks.Count());
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    Quill::Stove* stove = stoves ? stoves->GetStove(0) : nullptr;
    ASSERT_NE(stove, nullptr);
    const int dish = gametest::CookAt(game, *stove);
    ASSERT_GE(dish, 0);
    const int cash = scene->money;
    ASSERT_GT(cash, settings.mRecycleFee);
    ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, dish));
    gametest::ClickOn(game, *scene->recycler);
    ASSERT_TRUE(game.RunUntil([&] { return scene->money != cash; }, 300));
    EXPECT_EQ(scene->money, cash - settings.mRecycleFee);
    gametest::TextBoxes after;
    scene->Draw(&after);
    EXPECT_NE(BoardNumbers(after, boardBox, cash - settings.mRecycleFee, tasks.Target(coins)), nullptr)
        << "the coin goal's count on the board does not show the fee";
}

TEST(TaskPanel, DialogRowsShowCurrentSlashTargetAndDoneRowsTheirCheck) {
    GameDriver game;
    TGame* scene = TaskBoardStartLevel(game);
    ASSERT_NE(scene, nullptr);
    const auto& s = *game.Registry().settings;
    MoneyGoalOnly(*scene, 150);
    {
        Recorder g;
        g.SetColor(Quill::Color(255, 255, 255, 180));
        scene->DrawTasksPanel(&g, 5, 7, 'T');
        const Written* value = g.Find(L"150");
        const Written* slash = g.Find(L"/");
        const Written* target = g.Find(L"400");
        ASSERT_TRUE(value && slash && target);
        EXPECT_EQ(value->x, s.taskDialogCurrNumCentres[0].x + 5);
        EXPECT_EQ(value->y, s.taskDialogCurrNumCentres[0].y + 7);
        EXPECT_EQ(slash->x, (s.taskDialogCurrNumCentres[0].x + s.taskDialogNumCentres[0].x) / 2 + 5);
        EXPECT_EQ(target->x, s.taskDialogNumCentres[0].x + 5);
        EXPECT_EQ(value->alpha, 180);
        EXPECT_TRUE(g.images.size() == 1) << "the icon only";
    }
    scene->money = 450;
    game.Ticks(1);
    {
        Recorder g;
        scene->DrawTasksPanel(&g, 0, 0, 'T');
        ASSERT_EQ(std::count_if(g.texts.begin(), g.texts.end(), [](const Written& w) { return w.text == L"400"; }), 2);
        EXPECT_EQ(g.Find(L"400")->alpha, 130);
        ASSERT_EQ(g.images.size(), 2u);
        EXPECT_EQ(g.images[1].x, s.taskDialogCheckPoints[0].x);
        EXPECT_EQ(g.images[1].y, s.taskDialogCheckPoints[0].y);
    }
    {
        Recorder g;
        scene->DrawTasksPanel(&g, 0, 0, 'S');
        EXPECT_EQ(g.Find(L"/"), nullptr) << "the statistics show the target only";
        ASSERT_NE(g.Find(L"400"), nullptr);
        EXPECT_EQ(g.Find(L"400")->x, s.statisticTaskNumPoints[0].x);
        EXPECT_TRUE(g.images.empty()) << "a scaled icon and no check";
    }
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    {
        Recorder g;
        scene->DrawTasksPanel(&g, 0, 0, 'T');
        EXPECT_TRUE(g.texts.empty() && g.images.empty());
    }
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kRelax);
    int32_t relaxTarget = 400;
    delete scene->tasks;
    scene->tasks = nullptr;
    scene->money = 150;
    scene->AddTask({&scene->money, '>', &relaxTarget, 'm', "", ""});
    {
        Recorder g;
        scene->DrawTasksPanel(&g, 0, 0, 'T');
        const Written* value = g.Find(L"150");
        const Written* rest = g.Find(L" / 400");
        ASSERT_TRUE(value && rest);
        EXPECT_EQ(value->x, rest->x);
        EXPECT_LT(value->y, rest->y) << "the relax goal spans two rows";
    }
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
}

TEST(Hud, LevelNumberTimesAndSmiles) {
    GameDriver game;
    TGame* scene = TaskBoardStartLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager* levels = Quill::Levels_Manager::Get();
    struct LevelCase {
        int level;
        std::wstring shown;
    };
    // The level is the one the map's Play picked: the stage's count of it
    // as another pick would show it.
    int32_t& picked = game.Stage().selectedLevel;
    const int32_t played = picked;
    for (const LevelCase& c : std::vector<LevelCase>{{16, L"Level: 2-8"}, {9, L"Level: 2-1"}}) {
        picked = c.level;
        Recorder g;
        scene->Draw(&g);
        EXPECT_NE(g.Find(c.shown), nullptr) << c.level;
    }
    picked = played;

    auto& level = const_cast<Quill::sLevel&>(scene->Level());
    level.goldTime = 12000;
    level.silverTime = 18000;
    scene->levelTime = 12500;
    scene->smiles = 0;
    scene->smileLimit = 40;
    {
        Recorder g;
        scene->Draw(&g);
        EXPECT_NE(g.Find(L"02:05"), nullptr);
        EXPECT_NE(g.Find(L"03:00"), nullptr) << "past the gold limit the silver one shows";
        EXPECT_EQ(g.Find(L"02:00"), nullptr);
        EXPECT_NE(g.Find(L"0 / 40"), nullptr) << "the smiles and their limit read as one text";
    }
    levels->SetMode(Quill::Levels_Manager::kSurvival);
    scene->levelTime = 372500;
    {
        Recorder g;
        scene->Draw(&g);
        EXPECT_NE(g.Find(L"01:02:05"), nullptr);
        EXPECT_EQ(g.Find(L"Level: 2-1"), nullptr);
    }
    levels->SetMode(Quill::Levels_Manager::kStory);
}

// Each icon rests on its star once its rise has run; a backdrop whose flag
// is up shows its end state at once when the meter is rebuilt.
TEST(Hud, SmileIconsComeToRestOnTheirStars) {
    GameDriver game;
    TGame* scene = TaskBoardStartLevel(game);
    ASSERT_NE(scene, nullptr);
    const auto& stars = game.Registry().settings->mSmileStarPoints;
    ASSERT_EQ(scene->smileIconAnims.size(), 5u);
    ASSERT_EQ(scene->smileEdgeAnims.size(), 2u);
    scene->smileEdge1 = true;
    scene->InitSmilesMeter();
    scene->smileLevel = 2;
    game.Frames(400);
    using Anim = Quill::TKeyframeAnimator;
    for (size_t i = 0; i < 2; ++i) {
        const Anim& icon = *scene->smileIconAnims[i];
        EXPECT_EQ(icon.baseX, stars[i].x);
        EXPECT_EQ(icon.baseY + int(icon.running[Anim::kOffsetY].value), stars[i].y) << i;
    }
    const Anim& still = *scene->smileEdgeAnims[0];
    const Anim& shown = *scene->smileEdgeAnims[1];
    EXPECT_TRUE(shown.running[Anim::kOffsetY].targets.empty());
    EXPECT_EQ(shown.baseY + int(shown.running[Anim::kOffsetY].value), stars[4].y);
    EXPECT_FALSE(still.running[Anim::kOffsetY].targets.empty()) << "its flag is down: it has not run";
}
