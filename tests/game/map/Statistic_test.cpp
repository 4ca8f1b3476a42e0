// The statistics screen over a running story level, through the whole
// game: the intro and its voice, the story result's points and rows, the
// keys and buttons that close it, the arcade windows and the tutorial.
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/tutorials/statisticTutorial.h"
#include "game/settings/sLevel.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TMyDialog.h"
#include "game/shell/TavyTalkingSystem.h"
#include "support/game/MenuSteps.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::SavedInt;
using gametest::ScreenWidget;
using gametest::StageRecord;
using Quill::Statistic;

namespace {

namespace Keys = GamePlay::ProfileKeys;
constexpr int kStatisticReturn = 7, kEscape = 24;

GamePlay::Profile* Profile() {
    return GamePlay::Profile::Get();
}

// The screen as the level opens it, or null when it is not on top.
Statistic* OpenStatistic(GameDriver& game, TGame& scene, char letter) {
    scene.resultState = letter;
    auto* screen = new Statistic(&scene);
    game.Stage().Push(L"Statistic", screen, scene.widget, false, 0);
    game.Ticks(1);
    return game.Top() == L"Statistic" ? screen : nullptr;
}

int Finishes(const GameDriver& game, const std::wstring& name) {
    return int(std::count_if(game.Records().begin(), game.Records().end(),
                             [&](const StageRecord& r) { return r.kind == StageRecord::Finish && r.name == name; }));
}

const StageRecord* LastFinish(const GameDriver& game, const std::wstring& name) {
    const StageRecord* last = nullptr;
    for (const StageRecord& r : game.Records())
        if (r.kind == StageRecord::Finish && r.name == name)
            last = &r;
    return last;
}

int LineTick(const GameDriver& game, int line) {
    for (const gametest::PlayedSound& s : game.Sounds())
        if (s.kind == gametest::PlayedSound::Line && s.id == line)
            return s.tick;
    return -1;
}

void Press(GameDriver& game, const Quill::ButtonWidget* button) {
    gametest::ClickWidgetAt(game, button, button->x + button->width / 2, button->y + button->height / 2);
}

// Level 1's record with round numbers: 2 points a second.
void RoundNumbers(TGame& scene) {
    Quill::sLevel& level = const_cast<Quill::sLevel&>(scene.Level());
    level.levelScore = 100;
    level.smileScore = 10;
    level.goldScore = 500;
    level.silverScore = 200;
    level.scorePerSecond = 2;
    scene.goldTime = level.goldTime = 6000;
    scene.silverTime = level.silverTime = 9000;
}

// A level won after that many hundredths, its result screen shown.
Statistic* WinAfter(GameDriver& game, TGame& scene, int levelTime) {
    scene.stopped = false;
    scene.score = 0;
    scene.smiles = 3;
    scene.levelTime = levelTime;
    scene.CompleteLevel();
    scene.ShowLevelResult();
    game.Ticks(1);
    return game.Top() == L"Statistic" ? static_cast<Statistic*>(ScreenWidget(game, L"Statistic")) : nullptr;
}

TGame* StartedLevel(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game);
    if (scene)
        // The level's fade-in ends before the screens under test take clicks.
        game.Ticks(150);
    return scene;
}

} // namespace

TEST(StatisticScreen, TheIntroSpeaksOnceOpenAndEveryWayOutStartsTheLevel) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->tasks->extras.assign(scene->tasks->extras.size(), "");
    ASSERT_FALSE(scene->tasks->extras.empty());
    scene->tasks->extras.back() = "s12";

    struct Case {
        const char* how;
        int key; // 0: the Ok button
    };
    const Case cases[] = {{"Return", kStatisticReturn}, {"Escape", kEscape}, {"Ok", 0}};
    for (const Case& c : cases) {
        const size_t soundsBefore = game.Sounds().size();
        Statistic* intro = OpenStatistic(game, *scene, 'i');
        ASSERT_NE(intro, nullptr) << c.how;
        EXPECT_FALSE(intro->mSecondButton->visible);
        ASSERT_TRUE(game.RunUntil([&] { return intro->mIntroOpened; }, 300)) << c.how;
        game.Ticks(1);
        int said = 0;
        for (size_t i = soundsBefore; i < game.Sounds().size(); ++i)
            said += game.Sounds()[i].kind == gametest::PlayedSound::Line &&
                    game.Sounds()[i].id == Quill::TavyTalkingSystem::TALK_TASKS_ICE_CREAM;
        if (c.key == kStatisticReturn) { // the heroine is still speaking in the later rounds
            EXPECT_EQ(said, 1) << "the ice-cream line, once the window has opened";
        }
        ASSERT_TRUE(intro->mFirstButton->visible);
        const int finishesBefore = Finishes(game, L"Statistic");
        if (c.key)
            game.Key(c.key);
        else
            Press(game, intro->mFirstButton);
        ASSERT_TRUE(game.RunUntil([&] { return Finishes(game, L"Statistic") > finishesBefore; }, 300)) << c.how;
        EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kIntroClosed) << c.how;
        EXPECT_EQ(game.Top(), L"Game") << c.how;
    }

    // The arcade modes have no intro: it ends in the tick it is added.
    Quill::Levels_Manager::Get()->SetMode(1);
    scene->resultState = 'i';
    game.Stage().Push(L"Statistic", new Statistic(scene), scene->widget, false, 0);
    const int pushed = game.Tick();
    game.Ticks(1);
    ASSERT_NE(LastFinish(game, L"Statistic"), nullptr);
    EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kIntroClosed);
    EXPECT_LE(LastFinish(game, L"Statistic")->tick, pushed + 1);
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(StatisticScreen, IntroZonesFollowTheTasksAndTheFirstHoveredZoneWins) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    // Three goals far from reached.
    static int32_t target = 300;
    scene->tasks->Reset();
    for (int i = 0; i < 3; ++i)
        scene->tasks->AddTask({&scene->money, '>', &target, 'm', "", ""});
    Statistic* intro = OpenStatistic(game, *scene, 'i');
    ASSERT_NE(intro, nullptr);
    // The layout's first task zone stands first, its other four last; the
    // zones of missing task lines go from the end: three tasks keep three.
    Statistic probe(nullptr);
    EXPECT_EQ(intro->mZones.size(), probe.mZones.size() + 3);
    ASSERT_TRUE(game.RunUntil([&] { return intro->mIntroOpened; }, 300));
    game.MouseMove(5, 5);
    game.Ticks(100);
    EXPECT_TRUE(game.MatchesGolden("statistic_intro"));

    const Statistic::sZone first = intro->mZones.front();
    game.MouseMove(first.mX + 1, first.mY + 1);
    game.Frames(40);
    EXPECT_TRUE(intro->mInfoWindowOn);
    EXPECT_EQ(intro->mZoneShown, 1);
    game.MouseMove(5, 5);
    ASSERT_TRUE(game.RunUntil([&] { return !intro->mInfoWindowOn; }, 300)) << "the info window closes off the zones";
    EXPECT_EQ(intro->mZoneShown, -1);
    game.Key(kStatisticReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 300));
}

// Pointing at a goal's line on a level's intro opens the goal's note, which
// says what the goal counts: each kind of goal on the first level that asks
// for it, the note's words at least 11 pixels tall and whole.
TEST(StatisticScreen, PointingAtAGoalsLineSaysWhatTheGoalCounts) {
    struct Goal {
        char kind;
        const wchar_t* words;
    };
    struct Case {
        int level;
        std::vector<Goal> goals;
    };
    const Case cases[] = {
        {1, {{'m', L"What you spend comes off"}, {'c', L"leaves with the dish they ordered"}}},
        {6, {{'p', L"everyone working in the café, Tavi too"}}},
        {10, {{'i', L"A happy customer adds a smile, an angry one takes one away"}}},
        {18, {{'f', L"that you cook, sold or not"}}},
        {26, {{'s', L"that a customer buys"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameDriver game;
        TGame* scene = gametest::OpenStoryLevel(game, c.level);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 500));
        auto* intro = static_cast<Statistic*>(ScreenWidget(game, L"Statistic"));
        ASSERT_TRUE(game.RunUntil([&] { return intro->mIntroOpened; }, 300));
        for (const Goal& goal : c.goals) {
            SCOPED_TRACE(goal.kind);
            // The goal's line, by the words the intro writes for it.
            const std::wstring label = scene->GetTaskText(goal.kind);
            game.MouseMove(5, 5);
            ASSERT_TRUE(game.RunUntil([&] { return !intro->mInfoWindowOn; }, 300));
            gametest::TextBoxes drawn;
            intro->Draw(&drawn);
            const auto line = std::find_if(drawn.boxes.begin(), drawn.boxes.end(), [&](const gametest::TextBox& b) {
                return !b.text.empty() && label.rfind(b.text, 0) == 0;
            });
            ASSERT_NE(line, drawn.boxes.end()) << "the goal's line is not written";
            game.MouseMove(line->x + line->w / 2, line->y + line->h / 2);
            game.Frames(40);
            ASSERT_TRUE(intro->mInfoWindowOn);
            gametest::TextBoxes shown;
            intro->Draw(&shown);
            std::wstring note;
            for (const gametest::TextBox& b : shown.boxes)
                if (b.wrapped && b.font == Quill::FONT_ARIAL_11) {
                    note += (note.empty() ? L"" : L" ") + b.text;
                    EXPECT_GE(b.h, 11) << gametest::Describe(b);
                    EXPECT_FALSE(b.cut) << gametest::Describe(b);
                }
            EXPECT_EQ(note, scene->GetTaskNote(goal.kind));
            EXPECT_EQ(note.rfind(label, 0), 0u) << "the note names its goal";
            EXPECT_NE(note.find(goal.words), std::wstring::npos) << Quill::WideToNarrow(note);
        }
    }
}

TEST(StatisticScreen, StoryResultsScoreAsTheLevelRecordsThem) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    RoundNumbers(*scene);
    struct Case {
        int levelTime;
        char letter;
        size_t rows;
        const wchar_t* timeLeft;
        int timePoints;
    };
    const Case cases[] = {
        {6100, 'G', 17, L"00:29", 58}, // a second over the gold time still takes gold; its time counts to silver
        {6101, 'S', 17, L"00:29", 58}, // a hundredth more falls to silver
        {9101, 'N', 16, L"00:00", 0},  // no cup: no cup row, no time left
        {5000, 'G', 17, L"00:10", 20}, // 10 s left at 2 points a second
    };
    for (const Case& c : cases) {
        Statistic* result = WinAfter(game, *scene, c.levelTime);
        ASSERT_NE(result, nullptr) << c.levelTime;
        EXPECT_EQ(result->mResultLetter, c.letter) << c.levelTime;
        EXPECT_EQ(result->mRows.size(), c.rows) << c.levelTime;
        EXPECT_EQ(result->mTimeLeftText, c.timeLeft) << c.levelTime;
        EXPECT_EQ(result->mTimePoints, c.timePoints) << c.levelTime;
        EXPECT_EQ(result->mTotalPoints, scene->score) << c.levelTime << ": the total is the recorded score";
        // Closed by hand with a code the level does not act on: the level
        // takes its child screen as gone, as its own end codes would.
        game.Stage().Pop(0, 0);
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 100));
        scene->childStageOpen = 0;
    }

    // The last case stays up: all its rows, then the first Return only
    // hurries, the second leaves for the next level.
    Statistic* result = WinAfter(game, *scene, 5000);
    ASSERT_NE(result, nullptr);
    const int total = result->mTotalPoints;
    ASSERT_TRUE(game.RunUntil([&] { return result->mResultVoiceSaid && result->mTotalCounter.value == total; }, 3000));
    EXPECT_GT(LineTick(game, Quill::TavyTalkingSystem::TALK_COMPLETE_LEVEL_GOLD), 0);
    game.Ticks(200);
    EXPECT_TRUE(game.MatchesGolden("statistic_gold"));
    game.Key(kStatisticReturn);
    game.Ticks(200);
    EXPECT_EQ(game.Top(), L"Statistic") << "one Return does not close a result";
    game.Key(kStatisticReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kNextLevel);
    EXPECT_EQ(Profile()->GetLevelValue(Keys::kServedBran, false), total);
}

TEST(StatisticScreen, AfterAClickOneReturnClosesAndTheSecondButtonKeepsItsCode) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    Statistic* result = WinAfter(game, *scene, 9101);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return result->mSecondButton->visible; }, 300));
    gametest::ClickScreenAt(game, 790, 590);
    game.Ticks(2);
    EXPECT_TRUE(result->mSkipping);
    Press(game, result->mSecondButton);
    game.Ticks(2);
    game.Key(kStatisticReturn); // the first button's key, while the window closes
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kLeaveToMap);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, Quill::TGameWidget::kRestart);
}

TEST(StatisticScreen, ALostSurvivalLevelLeavesByItsSecondButton) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(1);
    Statistic* lost = OpenStatistic(game, *scene, 'l');
    ASSERT_NE(lost, nullptr);
    ASSERT_TRUE(
        game.RunUntil([&] { return lost->mSecondButton->visible && !lost->mSecondButton->componentImage; }, 300));
    game.MouseMove(5, 5);
    game.Ticks(2);
    EXPECT_TRUE(game.MatchesGolden("statistic_lost"));
    Press(game, lost->mSecondButton);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kNextLevel);
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(StatisticScreen, ArcadeWinsKeepTheirResultsBeforeLeaving) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(1);
    scene->survivalDifficulty = 3; // won at difficulty 2
    Statistic* won = OpenStatistic(game, *scene, 'U');
    ASSERT_NE(won, nullptr);
    EXPECT_FALSE(won->mSecondButton->visible);
    EXPECT_EQ(won->SurvivalTitle(), L"Level 3");
    game.Key(kEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kLeaveToMap);
    EXPECT_EQ(Profile()->GetInt(Keys::kSurvivalDifficultLevel, 0), 3) << "saved before the screen went";
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(StatisticScreen, ARelaxWinLeavesToTheMap) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::Levels_Manager::Get()->SetMode(2);
    scene->money = 1234;
    Statistic* won = OpenStatistic(game, *scene, 'U');
    ASSERT_NE(won, nullptr);
    game.Key(kEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 300));
    EXPECT_EQ(LastFinish(game, L"Statistic")->code, Statistic::kNextLevel);
    EXPECT_EQ(Profile()->GetInt(Keys::kRelaxMoney, 0), 1234);
    Quill::Levels_Manager::Get()->SetMode(0);
}

// A fresh player meets three steps: Ok, then the pointer into the first
// zone, then out of it; the screen then marks the tutorial as seen.
// A new player's first intro: the tutorial's first step is up before the
// intro's OK would show, so that a quick click on OK never opens the step
// instead and sees OK vanish under the pointer; OK stays hidden while the
// steps are up.
TEST(StatisticScreen, TheTutorialsFirstStepIsUpBeforeTheIntrosOkShows) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(game, 1, {}, false, {{L"StatisticTutor", 0}});
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 300));
    auto* intro = static_cast<Statistic*>(ScreenWidget(game, L"Statistic"));
    ASSERT_NE(intro, nullptr);
    // Frame by frame, as the player sees the intro open.
    const int opened = game.Tick();
    while (!game.Find(StageRecord::Push, L"Tutorial") && game.Tick() < opened + 600) {
        game.Frames(1);
        ASSERT_FALSE(intro->mFirstButton->visible && !game.Find(StageRecord::Push, L"Tutorial"))
            << "OK showed " << game.Tick() - opened << " ticks after the intro, before the tutorial's first step";
    }
    ASSERT_NE(game.Find(StageRecord::Push, L"Tutorial"), nullptr);
    game.Ticks(300);
    EXPECT_EQ(game.Top(), L"Tutorial");
    EXPECT_FALSE(intro->mFirstButton->visible) << "OK shows while the step is up";
}

TEST(StatisticScreen, TheTutorialRunsItsThreeStepsOnceUnlessSkipped) {
    GameDriver game;
    TGame* scene = StartedLevel(game);
    ASSERT_NE(scene, nullptr);
    Profile()->SetInt(Keys::kStatisticTutor, 0);
    Profile()->SetInt(Keys::kSkipAll, 1);
    Statistic* skipped = OpenStatistic(game, *scene, 'i');
    ASSERT_NE(skipped, nullptr);
    game.Ticks(int(skipped->mTutorialDelay) + 50);
    EXPECT_EQ(game.Find(StageRecord::Push, L"Tutorial"), nullptr) << "skip-all shows no tutorial";
    game.Key(kStatisticReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 300));

    Profile()->SetInt(Keys::kSkipAll, 0);
    Statistic* intro = OpenStatistic(game, *scene, 'i');
    ASSERT_NE(intro, nullptr);
    const auto tutorialUp = [&](int nth) {
        return game.RunUntil(
            [&] { return game.Find(StageRecord::Push, L"Tutorial", nth) && game.Top() == L"Tutorial"; },
            int(intro->mTutorialDelay) + 300);
    };
    ASSERT_TRUE(tutorialUp(0));
    EXPECT_FALSE(intro->mFirstButton->visible) << "the intro's buttons wait for the tutorial";
    game.Frames(60);
    EXPECT_TRUE(game.MatchesGolden("statistic_intro_tutorial"));
    auto* step = static_cast<Quill::statisticTutorial*>(ScreenWidget(game, L"Tutorial"));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(gametest::PanelFitFaults(*step), "") << "the first step";
    Press(game, step->mYesButton);
    ASSERT_TRUE(tutorialUp(1));
    // The step asks for the pointer on the first goal: its arrow points at
    // that line, and the pointer put where the arrow points moves it on.
    auto* pointing = static_cast<Quill::statisticTutorial*>(ScreenWidget(game, L"Tutorial"));
    ASSERT_NE(pointing, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return pointing->GetAnimator() && pointing->GetAnimator()->IsFinished(); }, 300));
    EXPECT_EQ(gametest::PanelFitFaults(*pointing), "") << "the pointing step";
    int x = 0, y = 0;
    pointing->ArrowTarget(&x, &y);
    // The zone the step is about lies on the first goal's line: on the
    // words the intro writes for that goal.
    const Statistic::sZone zone = intro->mZones.front();
    gametest::TextBoxes drawn;
    intro->Draw(&drawn);
    const std::wstring goal = scene->GetTaskText(scene->tasks->Kind(0));
    const auto line = std::find_if(drawn.boxes.begin(), drawn.boxes.end(), [&](const gametest::TextBox& b) {
        return !b.text.empty() && goal.rfind(b.text, 0) == 0;
    });
    ASSERT_NE(line, drawn.boxes.end()) << "the first goal's words are not drawn";
    const int lineX = line->x + line->w / 2, lineY = line->y + line->h / 2;
    EXPECT_TRUE(lineX >= zone.mX && lineX < zone.mX + zone.mWid && lineY >= zone.mY && lineY < zone.mY + zone.mHei)
        << "the first zone is not on the first goal's line";
    game.MouseMove(x, y);
    ASSERT_TRUE(tutorialUp(2)) << "the pointer where the arrow points, at " << x << ", " << y;
    game.MouseMove(5, 5);
    ASSERT_TRUE(game.RunUntil([&] { return !intro->mTutorialOpen; }, int(intro->mTutorialDelay) + 300));
    EXPECT_EQ(LastFinish(game, L"Tutorial")->code, -1) << "a step past the list ends the tutorial";
    EXPECT_EQ(Finishes(game, L"Tutorial"), 4);
    EXPECT_EQ(Profile()->GetInt(Keys::kStatisticTutor, 0), 1);
    EXPECT_EQ(SavedInt(Keys::kStatisticTutor), 1);
    game.Key(kStatisticReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 300));
}

// The level intro of a level with six goals (the last level's five and a
// hire goal), opened as a player opens it from the map: its goal lines, the
// points, the cup times and the rival stand apart and clear of its OK; and
// the note each zone opens under the pointer leaves every number of the
// intro in sight (the rival's note once hid the fifth goal).
TEST(StatisticScreen, IntroNotesLeaveEveryNumberInSight) {
    GameDriver game;
    gametest::NoCustomers(game);
    std::string levels = game.ReadDataFile("data/properties/levels.xml");
    const std::string quest = "staffQuest=\"0\" cookFoodQuest=\"5200020\" soldFoodQuest=\"0311155-03\"";
    const size_t at = levels.find(quest);
    ASSERT_NE(at, std::string::npos) << "the last level's goals changed";
    levels.replace(at, quest.size(), "staffQuest=\"8\" cookFoodQuest=\"5200020\" soldFoodQuest=\"0311155-03\"");
    game.WriteDataFile("data/properties/levels.xml", levels);
    ASSERT_NE(gametest::OpenStoryLevel(game, 64), nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 600));
    auto* intro = static_cast<Statistic*>(ScreenWidget(game, L"Statistic"));
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return intro->mIntroOpened; }, 300));
    game.MouseMove(5, 5);
    game.Ticks(100);
    const auto ink = [](const gametest::TextBox& b) { return gametest::TextBoxes::Ink(b); };
    const auto meet = [](const Quill::Rect& a, const Quill::Rect& b) {
        return a.x + a.width > b.x + 1 && b.x + b.width > a.x + 1 && a.y + a.height > b.y + 1 &&
               b.y + b.height > a.y + 1;
    };
    gametest::TextBoxes plain;
    intro->Draw(&plain);
    const Quill::Rect ok(intro->mFirstButton->x, intro->mFirstButton->y, intro->mFirstButton->width,
                         intro->mFirstButton->height);
    for (size_t i = 0; i < plain.boxes.size(); ++i) {
        if (ok.width > 0) {
            EXPECT_FALSE(meet(ink(plain.boxes[i]), ok)) << gametest::Describe(plain.boxes[i]) << " under the OK";
        }
        for (size_t j = i + 1; j < plain.boxes.size(); ++j)
            EXPECT_FALSE(meet(ink(plain.boxes[i]), ink(plain.boxes[j])))
                << gametest::Describe(plain.boxes[i]) << " meets " << gametest::Describe(plain.boxes[j]);
    }
    int notes = 0;
    for (const Statistic::sZone& zone : intro->mZones) {
        game.MouseMove(zone.mX + zone.mWid / 2, zone.mY + zone.mHei / 2);
        ASSERT_TRUE(game.RunUntil([&] { return intro->mInfoWindowOn && intro->mInfoWindow->IsFinished(); }, 300));
        game.Ticks(2);
        gametest::TextBoxes drawn;
        intro->Draw(&drawn);
        const Quill::QuillImage* notePicture = intro->mInfoWindow->image.Get();
        const auto note = std::find_if(drawn.pictures.begin(), drawn.pictures.end(),
                                       [&](const auto& p) { return p.image == notePicture; });
        ASSERT_NE(note, drawn.pictures.end()) << "zone at " << zone.mX << "," << zone.mY << " shows no note";
        const Quill::Rect noteRect(note->x, note->y, note->w, note->h);
        ++notes;
        for (const gametest::TextBox& text : drawn.boxes) {
            if (text.drawn < note->drawn && text.text.find_first_of(L"0123456789") != std::wstring::npos) {
                EXPECT_FALSE(meet(ink(text), noteRect)) << "the note of the zone at " << zone.mX << "," << zone.mY
                                                        << " covers " << gametest::Describe(text);
            }
        }
        game.MouseMove(5, 5);
        ASSERT_TRUE(game.RunUntil([&] { return !intro->mInfoWindowOn; }, 300));
    }
    EXPECT_EQ(notes, 11) << "the first goal's zone, six of the points and the four further goals'";
}
