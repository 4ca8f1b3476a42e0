// The screen stack and its fade in the running game: test screens pushed
// over the logo screen.
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TransitionFade.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

// A screen that fills its rectangle with one colour and writes down the
// notices its listener part hears.
class Screen : public Quill::Widget, public GameTheater::StageListener {
public:
    // The journal is held by reference and shared by every screen of a test, so one list shows the
    // order of notices across screens. It must outlive them all.
    Screen(std::vector<std::string>& journal, const Quill::Color& colour = Quill::Color(255, 255, 255))
        : mJournal(journal), mColour(colour) {
        Resize(0, 0, 800, 600);
    }
    void Draw(Quill::Graphics* g) override {
        g->SetColor(mColour);
        g->FillRect(0, 0, width, height);
    }
    // Started and covered notices carry no code, so they are written with Note's default 0, as in
    // "start one 0".
    void StageStarted(std::wstring name) override { Note("start", name); }
    void StageFinished(std::wstring name, int code) override { Note("finish", name, code); }
    void StageUncovered(std::wstring name, int code) override { Note("uncover", name, code); }
    void StageCovered(std::wstring name) override { Note("cover", name); }

private:
    void Note(const char* what, const std::wstring& name, int code = 0) {
        mJournal.push_back(std::string(what) + " " + Quill::WideToNarrow(name) + " " + std::to_string(code));
    }
    std::vector<std::string>& mJournal;
    Quill::Color mColour;
};

// The logo screen's listener is the game: any code but 0 ends it without
// moving the boot sequence on.
constexpr int kQuietCode = 5;

// Runs the game with a stack of its own screens. Members are destroyed in reverse order: the
// journal is declared first because the screens still write to it while the game ends.
class StageTest : public ::testing::Test {
protected:
    // The tests begin on an empty stack: the logo screen deletes itself when
    // it leaves the screen, so nothing may be pushed over it.
    void SetUp() override {
        ASSERT_TRUE(game.Start());
        game.Stage().Pop(kQuietCode, 0);
        ASSERT_TRUE(game.Stack().empty());
    }
    // The fixture keeps ownership. Each screen is allocated on its own, so the returned pointer
    // stays valid when the vector grows.
    Screen* Make(const Quill::Color& colour = Quill::Color(255, 255, 255)) {
        screens.push_back(std::make_unique<Screen>(journal, colour));
        return screens.back().get();
    }
    // The screens now shown, bottom first. This differs from game.Stack(), which also names the
    // hidden ones.
    std::vector<Quill::Widget*> Children() const {
        return {game.Stage().children.begin(), game.Stage().children.end()};
    }
    // Fades are children of the widget manager, not of the stage, so they are counted there. The
    // cast also accepts derived fades.
    int Fades() const {
        const auto& all = game.App()->GetWidgetManager()->children;
        return int(std::count_if(all.begin(), all.end(), [](Quill::Widget* w) {
            return dynamic_cast<Transitions::TransitionFade*>(w) != nullptr;
        }));
    }

    // The game ends first (its screens hear -2), then the screens go.
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Screen>> screens;
    GameDriver game;
};

// Pushing with true hides everything below, while false leaves it shown. So "three" hides both
// "one" and "two", and its pop must restore both in their old order. Only "two", directly beneath,
// hears the uncover notice, with the code of the finished screen.
TEST_F(StageTest, PoppingAnExclusiveScreenBringsBackTheScreensItHid) {
    GameTheater::Stage& stage = game.Stage();
    Screen* one = Make();
    Screen* two = Make();
    Screen* three = Make();
    stage.Push(L"one", one, nullptr, true, 0);
    stage.Push(L"two", two, nullptr, false, 0);
    stage.Push(L"three", three, nullptr, true, 0);
    EXPECT_EQ(Children(), std::vector<Quill::Widget*>{three});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start one 0", "cover one 0", "start two 0", "cover two 0", "start three 0"}));

    journal.clear();
    stage.Pop(5, 0);
    EXPECT_EQ(Children(), (std::vector<Quill::Widget*>{one, two}));
    EXPECT_EQ(journal, (std::vector<std::string>{"finish three 5", "uncover two 5"}));
    EXPECT_EQ(game.Stack(), (std::vector<std::wstring>{L"one", L"two"}));
}

// The screens end one at a time: GameManager is uncovered with code 8 and then finished with 8,
// although it was never going to stay. MainMenu is uncovered but not finished.
TEST_F(StageTest, PopUntilEndsEveryScreenAboveTheNamedOneTopFirst) {
    GameTheater::Stage& stage = game.Stage();
    for (const wchar_t* name : {L"MainMenuParent", L"MainMenu", L"GameManager", L"Map"})
        stage.Push(name, Make(), nullptr, true, 0);
    journal.clear();
    stage.PopUntil(L"MainMenu", 8, 0);
    EXPECT_EQ(game.Top(), L"MainMenu");
    EXPECT_EQ(journal, (std::vector<std::string>{"finish Map 8", "uncover GameManager 8", "finish GameManager 8",
                                                 "uncover MainMenu 8"}));
    // The named screen is visible again.
    EXPECT_EQ(Children(), std::vector<Quill::Widget*>{screens[1].get()});

    // No such screen: the stack empties.
    stage.PopUntil(L"Nowhere", 0, 0);
    EXPECT_TRUE(game.Stack().empty());
    EXPECT_TRUE(Children().empty());
}

// With -1 as the last argument, Push and Pop only start a fade; the stack changes once the fade
// has covered the screen. With 0 they act at once.
TEST_F(StageTest, FadedChangesHappenWhenTheFadeHasCoveredTheScreen) {
    GameTheater::Stage& stage = game.Stage();
    Screen* late = Make();
    stage.Push(L"late", late, nullptr, true, -1);
    EXPECT_TRUE(game.Stack().empty());
    EXPECT_EQ(Fades(), 1);
    // Taken before any further update, so the fade's whole covering run is counted from here: 11
    // acting updates, one in every five, make 55.
    const int pushed = game.Tick();
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"late"; }, 100));
    // Covered on the fade's 11th acting update, its 55th.
    EXPECT_EQ(game.Find(StageRecord::Start, L"late")->tick, pushed + 55);

    // The popped screen stays on top until its own fade covers. That happens about 110 updates
    // after the push, just before the first fade goes at 115, which is why two fades are counted
    // below.
    stage.Pop(3, -1);
    EXPECT_EQ(game.Top(), L"late");
    ASSERT_TRUE(game.RunUntil([&] { return game.Stack().empty(); }, 100));
    EXPECT_EQ(journal, (std::vector<std::string>{"start late 0", "finish late 3"}));
    // Both fades still reveal; each told the stage once.
    EXPECT_EQ(Fades(), 2);
    game.Ticks(120);
    EXPECT_EQ(Fades(), 0);
    // The revealing halves send the screens nothing more.
    EXPECT_EQ(journal.size(), 2u);
}

// The faded pop is still covering when the immediate one takes its screen away. Once covered, it
// must cope with an empty stack and leave no further record.
TEST_F(StageTest, AFadedPopThatFindsTheStackEmptiedDoesNothing) {
    GameTheater::Stage& stage = game.Stage();
    stage.Push(L"only", Make(), nullptr, true, 0);
    stage.Pop(3, -1);
    stage.Pop(4, 0); // it goes at once
    ASSERT_TRUE(game.Stack().empty());
    const size_t records = game.Records().size();
    game.Ticks(120);
    EXPECT_EQ(Fades(), 0);
    EXPECT_EQ(game.Records().size(), records);
}

// No update runs between the faded push and the exit, so the fade has not covered yet. The push is
// still carried out during the shutdown, and then the screens finish from the top down, with no
// uncover notice for "below" in between.
TEST_F(StageTest, AFadedPushPendingAtExitIsPushedThenEveryScreenEndsWithMinusTwo) {
    GameTheater::Stage& stage = game.Stage();
    stage.Push(L"below", Make(), nullptr, false, 0);
    stage.Push(L"late", Make(), nullptr, true, -1);
    journal.clear();
    EXPECT_EQ(game.ExitStatus(), 0);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"cover below 0", "start late 0", "finish late -2", "finish below -2"}));
    const StageRecord& last = game.Records().back();
    EXPECT_EQ(last.kind, StageRecord::Finish);
    EXPECT_EQ(last.name, L"below");
    EXPECT_EQ(last.code, -2);
}

TEST_F(StageTest, TheStageFillsItsColourOnlyWhileNoScreenIsShown) {
    GameTheater::Stage& stage = game.Stage();
    stage.SetColor(Quill::Color(255, 0, 0));
    stage.MarkDirty();
    game.Frames(1);
    EXPECT_EQ(game.TakeScreenshot().At(700, 500), 0xFF0000u);

    // A small screen: the stage draws nothing of its own around it.
    Screen* small = Make(Quill::Color(255, 255, 255));
    // Shrunk from the full 800 by 600, so that (700, 500) lies outside it.
    small->Resize(0, 0, 100, 100);
    stage.Push(L"small", small, nullptr, false, 0);
    stage.SetColor(Quill::Color(0, 0, 255));
    stage.MarkDirty();
    game.Frames(1);
    const gametest::Screenshot shot = game.TakeScreenshot();
    EXPECT_EQ(shot.At(50, 50), 0xFFFFFFu);
    // Still the red of the earlier frame, though the stage's colour is blue by now: with a screen
    // shown, the stage fills nothing, and the old pixels remain.
    EXPECT_EQ(shot.At(700, 500), 0xFF0000u);

    // The pop has to bring the repaint by itself, as nothing is marked dirty here. Blue then
    // replaces the small screen's white.
    stage.Pop(0, 0);
    game.Frames(1);
    EXPECT_EQ(game.TakeScreenshot().At(50, 50), 0x0000FFu);
}

// A fade that counts its deletion.
class CountedFade : public Transitions::TransitionFade {
public:
    // The counter belongs to the test and is reached through a pointer, so it can still be read
    // after the fade has deleted itself.
    CountedFade(Transitions::TransitionListener* listener, int* deaths)
        : TransitionFade(25, Quill::Color(0, 0, 0), listener), mDeaths(deaths) {}
    ~CountedFade() override { ++*mDeaths; }

private:
    int* mDeaths;
};

// Notes the update at which each cover notice arrives. The game pointer must be set before the
// fade runs.
struct CoverCounter : Transitions::TransitionListener {
    std::vector<int> ticks;
    GameDriver* game = nullptr;
    void TransitionCovered() override { ticks.push_back(game->Tick()); }
};

// The second fade starts 20 updates after the first, so the two overlap: when the first is deleted
// at its 115th update, the second is at its 95th and still revealing.
TEST_F(StageTest, EachFadeCoversOnceAndRemovesAndDeletesOnlyItself) {
    Quill::WidgetManager* manager = game.App()->GetWidgetManager();
    CoverCounter first, second;
    first.game = second.game = &game;
    int firstDeaths = 0, secondDeaths = 0;
    auto* a = new CountedFade(&first, &firstDeaths);
    manager->AddWidget(a);
    const int startA = game.Tick();
    game.Ticks(20);
    auto* b = new CountedFade(&second, &secondDeaths);
    manager->AddWidget(b);
    const int startB = game.Tick();

    // Levels 25, 50 ... 250, then 255: the 11th acting update covers.
    game.Ticks(startA + 54 - game.Tick());
    // Ten acting updates have passed, at 5, 10 and so on to 50, and the next falls on 55.
    EXPECT_TRUE(first.ticks.empty());
    EXPECT_EQ(a->GetLevel(), 250);
    game.Ticks(1);
    EXPECT_EQ(first.ticks, std::vector<int>{startA + 55});
    EXPECT_EQ(a->GetState(), Transitions::TransitionFade::kRevealing);

    // 11 revealing steps and one more that removes it.
    game.Ticks(startA + 114 - game.Tick());
    // The 22nd acting update, at 110, finished the fade, yet it stays a child until the 23rd, at
    // 115. After that the pointer is dead, so only the death counter is checked.
    EXPECT_TRUE(manager->HasWidget(a));
    EXPECT_EQ(a->GetState(), Transitions::TransitionFade::kFinished);
    game.Ticks(1);
    EXPECT_EQ(firstDeaths, 1);
    EXPECT_EQ(secondDeaths, 0);
    EXPECT_TRUE(manager->HasWidget(b));

    // Relative to the current update, this runs just the 20 by which the second fade trails the
    // first.
    game.Ticks(startB + 115 - game.Tick());
    EXPECT_EQ(second.ticks, std::vector<int>{startB + 55});
    EXPECT_EQ(first.ticks.size(), 1u);
    EXPECT_EQ(secondDeaths, 1);
}

} // namespace
