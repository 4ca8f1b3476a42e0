// The two loading screens in the running game: the title screen while the
// start-up job loads, and the level-loading screen with its level job.
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameApp.h"
#include "game/shell/LoadThread.h"
#include "game/shell/Profile.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/TitleScreen.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using gametest::Screenshot;
using gametest::StageRecord;
using Quill::TResources;

namespace {

constexpr uint32_t kGreen = 0x00FF00;

// The columns in which two frames differ, and whether every difference lies
// inside the rectangle.
struct Difference {
    int left = -1, right = -1; // first and last differing column
    bool insideOnly = true;
};
Difference Compare(const Screenshot& a, const Screenshot& b, int x, int y, int width, int height) {
    Difference d;
    for (int py = 0; py < a.height; ++py)
        for (int px = 0; px < a.width; ++px) {
            if (a.At(px, py) == b.At(px, py))
                continue;
            if (px < x || px >= x + width || py < y || py >= y + height)
                d.insideOnly = false;
            d.left = d.left < 0 ? px : std::min(d.left, px);
            d.right = std::max(d.right, px);
        }
    return d;
}

// Holds the start-up job after its first resource: the title screen stays up
// for as long as the test draws it.
void RunToTheTitle(GameDriver& game) {
    ASSERT_TRUE(game.Start());
    game.HoldLoadingAfter(L"MainMenu", 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.LoadingHeld(); }, 1000));
    ASSERT_EQ(game.Top(), L"TitleScreen");
}

Screenshot FrameAt(GameDriver& game, int count, int total) {
    TResources::Get()->progressCount = count;
    TResources::Get()->progressTotal = total;
    game.Frames(1);
    return game.TakeScreenshot();
}

TEST(TitleScreen, DrawsTheLogoStepsBackgroundAndTheProgressOnTheShippedLayout) {
    GameDriver game;
    // The background is drawn at random: every one is the third here, so
    // that the golden picture does not depend on the draw.
    const std::string third = game.ReadDataFile("data/loading/bg3.png");
    for (int n = 1; n <= 8; ++n)
        game.WriteDataFile("data/loading/bg" + std::to_string(n) + ".png", third);
    RunToTheTitle(game);
    Quill::TitleScreen* title = game.App()->GetTitleScreen();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetBackground(), nullptr);
    EXPECT_EQ(title->GetBackground()->GetPath(),
              L"data/loading/bg" + std::to_wstring(game.App()->GetBackgroundNumber()) + L".png");
    EXPECT_EQ(title->GetLayout().scaleX, 200);
    EXPECT_EQ(title->GetLayout().scaleY, 546);
    ASSERT_NE(title->GetProgressBar(), nullptr);
    const int barWidth = title->GetProgressBar()->GetWidth(), barHeight = title->GetProgressBar()->GetHeight();
    ASSERT_EQ(barWidth, 400);

    // Against an empty bar, a quarter of the count shows the bar's left
    // quarter on the trough and changes nothing else.
    const Screenshot empty = FrameAt(game, 0, 40);
    EXPECT_EQ(game.App()->GetCursor(), 11);
    const Difference quarter = Compare(empty, FrameAt(game, 10, 40), 200, 546, 100, barHeight);
    EXPECT_TRUE(quarter.insideOnly);
    EXPECT_EQ(quarter.right, 299);
    // A finished level load, or nothing counted, fills the bar.
    for (const auto& [count, total] : {std::pair{TResources::kLevelLoaded, 40}, std::pair{3, 0}}) {
        const Difference full = Compare(empty, FrameAt(game, count, total), 200, 546, barWidth, barHeight);
        EXPECT_TRUE(full.insideOnly) << count << " of " << total;
        EXPECT_EQ(full.right, 599) << count << " of " << total;
    }
    FrameAt(game, 1, 2);
    EXPECT_TRUE(game.MatchesGolden("title_screen_half"));

    // Its "CLICK TO CONTINUE" link is never put on the screen: the title
    // moves on by itself once the job has handed off.
    ASSERT_NE(title->GetContinueLink(), nullptr);
    EXPECT_EQ(title->GetContinueLink()->label, L"CLICK TO CONTINUE");
    EXPECT_EQ(title->GetContinueLink()->widgetManager, nullptr);
    game.ReleaseLoading();
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"TitleScreen") != nullptr; }, 500));
    EXPECT_EQ(game.Find(StageRecord::Pop, L"TitleScreen")->tick, game.Find(StageRecord::HandOff, L"")->tick);
    EXPECT_EQ(title->GetContinueLink()->widgetManager, nullptr);
}

TEST(TitleScreen, WithoutTheBarPictureOrTheLayoutTheOtherBarIsDrawnAtTheCorner) {
    GameDriver game;
    game.RemoveDataFile("data/loading/scale.png");
    game.WriteDataFile("data/loading/scale_another.png", gametest::SolidPng(200, 10, kGreen));
    game.WriteDataFile("data/properties/settings.xml", "<Settings/>\n");
    RunToTheTitle(game);

    const Screenshot shot = FrameAt(game, 10, 40);
    for (int x = 0; x < 50; ++x)
        EXPECT_EQ(shot.At(x, 5), kGreen) << x;
    EXPECT_NE(shot.At(50, 5), kGreen);
    EXPECT_NE(shot.At(10, 10), kGreen);
}

// ---------------------------------------------------------------------------
// The level-loading screen

class WatchedLoadThread : public Quill::LoadThread {
public:
    explicit WatchedLoadThread(bool& deleted) : LoadThread(nullptr), mDeleted(deleted) {}
    ~WatchedLoadThread() override { mDeleted = true; }

private:
    bool& mDeleted;
};

// Ten customer types over eight stages: type 0 does not come in stage 1
// (though its look "a" has pictures), type 1 comes as "b", the rest not.
std::vector<std::vector<std::string>> StageStrings() {
    std::vector<std::vector<std::string>> types(10, std::vector<std::string>(8, "-"));
    types[0] = {"-", "a", "a", "a", "a", "a", "a", "a"};
    types[1] = {"b", "b", "b", "b", "b", "b", "b", "b"};
    return types;
}

TEST(LoadThread, CountsTheLevelRunsItsJobOnTheLoadingThreadAndPopsItselfWhenLoaded) {
    bool deleted = false;
    GameDriver game;
    gametest::EmptyLevelFolders(game);
    for (const char* path :
         {"data/client_1_a/x.png", "data/client_2_b/y.png", "data/staff_man_3/m.png", "data/staff_blonde_3/b.png",
          "data/staff_man_1/m.png", "data/foods/f.png", "data/stage_1/s.png", "data/stage_2/s.png"})
        game.WriteDataFile(path, gametest::SolidPng(4, 4, kGreen));
    // The menu stays under the loading screen and is shown again after it.
    gametest::EmptyMenuStreet(game);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
    // The menu's first update makes the first player, with a fresh store.
    game.Ticks(2);
    game.Registry().settings->mClientStageFolders = StageStrings();
    // The top staff bonus bought for the level brings the third staff set.
    GamePlay::Profile::Get()->SetLevelValue(L"Bonus_14", 1);
    // The campaign's first level picked on the map, in stage 1.
    game.Stage().selectedLevel = 1;

    // Built: the level job is next, and the level's files are counted.
    auto* screen = new WatchedLoadThread(deleted);
    EXPECT_EQ(game.Registry().loadMode, 'L');
    EXPECT_EQ(game.Registry().loadingScreen, screen);
    EXPECT_EQ(TResources::Get()->progressTotal, 5);
    EXPECT_GE(screen->GetBackgroundNumber(), 1);
    EXPECT_LE(screen->GetBackgroundNumber(), 8);

    game.Stage().Push(L"LoadThread", screen, nullptr, true, -1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"LoadThread") != nullptr; }, 500));
    const StageRecord* start = game.Find(StageRecord::Start, L"LoadThread");
    const StageRecord* handOff = game.Find(StageRecord::HandOff, L"", 1);
    const StageRecord* pop = game.Find(StageRecord::Pop, L"LoadThread");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(handOff, nullptr) << "the loading thread ran a second time";
    ASSERT_NE(pop, nullptr);
    EXPECT_GE(handOff->tick, start->tick);
    EXPECT_EQ(pop->tick, handOff->tick);
    EXPECT_EQ(pop->code, 13);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"LoadThread")->code, 13);

    // The level's pictures, and only those of the types that come.
    std::vector<std::wstring> keys = TResources::Get()->GetLoadedKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"data/client_2_b/y", L"data/foods/f", L"data/staff_blonde_3/b",
                                               L"data/staff_man_3/m", L"data/stage_1/s"}));
    EXPECT_EQ(TResources::Get()->progressCount, TResources::kLevelLoaded);
    std::vector<int32_t> order = TResources::Get()->GetClientTypeOrder();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Folders in the job's order: the ten customer sets, the staff, the level's.
    const std::string log = game.Log();
    size_t at = 0;
    for (const char* folder :
         {"data/client_1_-", "data/staff_man_3", "data/staff_blonde_3", "data/foods", "data/stage_1", "data/passers"}) {
        const size_t found = log.find(std::string("loading a dir - ") + folder + "\n", at);
        EXPECT_NE(found, std::string::npos) << folder;
        if (found != std::string::npos)
            at = found;
    }

    // Gone from the screen, it deletes itself at the end of the pass.
    game.Ticks(1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(game.Registry().loadingScreen, nullptr);
}

TEST(LoadThread, WithoutABackgroundCountItShowsTheFirstBackground) {
    GameDriver game;
    game.WriteDataFile("data/properties/settings.xml", "<Settings><LoadThread bgs_num=\"0\"/></Settings>\n");
    ASSERT_TRUE(game.Start());
    Quill::LoadThread screen(nullptr);
    EXPECT_EQ(screen.GetBackgroundNumber(), 1);
    EXPECT_NE(game.Log().find("bgs_num is 0; background 1 is shown."), std::string::npos);
}

} // namespace
