// The purchase window of an upgrade, opened from the staff upgrade's
// device, and the upgrade-mode device the scene keeps off the board.
#include "framework/widgets/ButtonWidget.h"
#include "game/devices/TUpgrade.h"
#include "game/devices/TUpgrade_buy_window.h"
#include "game/floor/Staff_manager.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using Quill::TUpgrade_buy_window;

namespace {

constexpr int kKeyEscape = 24;

// A level that fails to start comes back as null with nothing touched, so each test asserts on the
// scene before using it.
TGame* UpgradeBuyWindowQuietFloor(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    if (scene)
        scene->bannerRunning = false;
    return scene;
}

// Relies on the staff manager holding at least one upgrade device and on the first being an
// sUpgrade; the cast result is dereferenced unchecked. The manager keeps ownership, so the
// reference must not outlive the scene.
Quill::Staff_manager::sUpgrade& StaffDevice(TGame& scene) {
    return *dynamic_cast<Quill::Staff_manager::sUpgrade*>(scene.staff->upgradeDevices.front().get());
}

// The pointer comes to the staff upgrade's device and clicks it; the
// window pops in and settles.
TUpgrade_buy_window* OpenStaffWindow(GameDriver& game, TGame& scene) {
    StaffDevice(scene).OnMouseOver();
    StaffDevice(scene).OnMouseDown();
    // The click is not expected to put the window on top at once, so the wait is bounded and a
    // window that never comes gives null for the caller's assert.
    if (!game.RunUntil([&] { return game.Top() == TUpgrade_buy_window::kStageName; }, 100))
        return nullptr;
    // Both buttons are held back during the pop-in, so a test that reads them straight after
    // opening would see them hidden.
    game.Frames(60);
    // The newest actor is taken to be the window; if it is another widget the cast gives null,
    // which the callers assert against.
    return dynamic_cast<TUpgrade_buy_window*>(game.Stage().GetActors().back().GetWidget());
}

// The code the window's stage ended with; -100 while it has not ended.
int EndCode(const GameDriver& game) {
    // The first matching finish wins, so a second window opened in the same game would still
    // report the first one's code. The tests here open one window per driver.
    for (const auto& record : game.Records())
        if (record.kind == gametest::StageRecord::Finish && record.name == TUpgrade_buy_window::kStageName)
            return record.code;
    return -100;
}

int UpgradeBuyWindowPlays(const GameDriver& game, int effect) {
    // Counts over the whole recorded run, so a test takes the number before its action and
    // compares the difference.
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [&](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == effect;
    }));
}

TEST(UpgradeBuyWindow, OkShowsOnlyWhenTheCashCoversThePrice) {
    // The two sides of the boundary: cash equal to the price shows OK, cash one below it hides OK.
    // Each pass gets its own driver, so no window or cash carries over.
    for (const int shortBy : {0, 1}) {
        GameDriver game;
        TGame* scene = UpgradeBuyWindowQuietFloor(game);
        ASSERT_NE(scene, nullptr);
        scene->money = scene->GetUpgradePrice('a', 0) - shortBy;
        TUpgrade_buy_window* window = OpenStaffWindow(game, *scene);
        ASSERT_NE(window, nullptr) << shortBy;
        EXPECT_TRUE(scene->buyWindowOpen);
        EXPECT_EQ(window->okButton->visible, shortBy == 0) << shortBy;
        EXPECT_TRUE(window->cancelButton->visible);
        const int cancelX = game.Registry().settings->buyWindow.cancel_x;
        // With OK hidden, Cancel moves 90 px left; a cancel_x of 300 would become 210.
        EXPECT_EQ(window->cancelX, shortBy == 0 ? cancelX : cancelX - 90) << shortBy;
    }
}

TEST(UpgradeBuyWindow, NothingCanBePressedWhileItPopsIn) {
    GameDriver game;
    TGame* scene = UpgradeBuyWindowQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->money = 100000;
    // OpenStaffWindow is not used here because its 60 settling frames would run past the pop-in
    // this test watches.
    StaffDevice(*scene).OnMouseDown();
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == TUpgrade_buy_window::kStageName; }, 100));
    auto* window = dynamic_cast<TUpgrade_buy_window*>(game.Stage().GetActors().back().GetWidget());
    ASSERT_NE(window, nullptr);
    bool pressableEarly = false;
    for (int frame = 0; frame < 40; ++frame) {
        // Without an alpha value from the animator the window counts as opaque, 255, and that
        // frame cannot count as early.
        const int alpha = int(window->animator->ValueOr(Quill::TKeyframeAnimator::kAlpha, 255.0f));
        // Looked at before the frame advances, so the state right after opening is covered too. A
        // button showing at alpha 199 fails the test, at 200 it does not.
        if (alpha < 200 && (window->okButton->visible || window->cancelButton->visible))
            pressableEarly = true;
        game.Frames(1);
    }
    EXPECT_FALSE(pressableEarly);
    // Without this, a window whose buttons never appeared would pass the check above.
    EXPECT_TRUE(window->okButton->visible);
}

// A staff upgrade has a level, so its window uses the second row; a
// device not bought yet (level 0) the first.
TEST(UpgradeBuyWindow, RowFollowsTheSelectedUpgradesLevel) {
    GameDriver game;
    TGame* scene = UpgradeBuyWindowQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    TUpgrade_buy_window* window = OpenStaffWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LayoutRow(), 1);
    // The selection is changed on the scene while the window stays open: LayoutRow follows the
    // current selection, not the one the window was opened with.
    scene->upgradeKind = 's';
    scene->upgradeIndex = 2;
    ASSERT_EQ(scene->GetUpgradeLevel('s', 2), 0) << "the level's third stove slot is not bought";
    EXPECT_EQ(window->LayoutRow(), 0);
    // Only the kind changes; the index stays 2.
    scene->upgradeKind = 'x';
    EXPECT_EQ(window->LayoutRow(), 0);
}

TEST(UpgradeBuyWindow, EscapeCancelsLikeCancelWithItsSoundAndClosing) {
    GameDriver game;
    TGame* scene = UpgradeBuyWindowQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->money = 100000;
    const int level = scene->staff->level;
    TUpgrade_buy_window* window = OpenStaffWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    // Taken after the window has opened, so clicks heard while opening it are left out.
    const int clicks = UpgradeBuyWindowPlays(game, Quill::SFX_Button_Click);
    // Set by hand, so that finding it false after the close shows that closing cleared it.
    scene->upgradeMode = true;
    game.Key(kKeyEscape);
    game.Ticks(1);
    EXPECT_EQ(UpgradeBuyWindowPlays(game, Quill::SFX_Button_Click), clicks + 1);
    // The choice is recorded at once as 2, while the stage's own end code comes only after the
    // pop-out.
    EXPECT_EQ(window->result, 2);
    EXPECT_EQ(game.Top(), TUpgrade_buy_window::kStageName) << "it pops out before it goes";
    ASSERT_TRUE(game.RunUntil([&] { return EndCode(game) != -100; }, 300));
    EXPECT_EQ(EndCode(game), TUpgrade_buy_window::kCancelledCode);
    EXPECT_FALSE(scene->upgradeMode);
    EXPECT_FALSE(scene->buyWindowOpen);
    EXPECT_EQ(scene->staff->level, level);
    EXPECT_EQ(game.Top(), L"Game");
}

// OK ends with 16 and the staff go up a level; the cash stays as it was
// (the staff upgrade costs nothing once the cash covers it).
TEST(UpgradeBuyWindow, OkBuysTheStaffUpgradeWithCode16) {
    GameDriver game;
    TGame* scene = UpgradeBuyWindowQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    // Exactly the price, the least cash at which OK shows.
    scene->money = scene->GetUpgradePrice('a', 0);
    const int money = scene->money, level = scene->staff->level;
    TUpgrade_buy_window* window = OpenStaffWindow(game, *scene);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->okButton->visible);
    const Quill::Rect ok(window->okButton->x, window->okButton->y, window->okButton->width, window->okButton->height);
    scene->upgradeMode = true;
    gametest::ClickWidgetAt(game, window->okButton, ok.x + ok.width / 2, ok.y + ok.height / 2);
    ASSERT_TRUE(game.RunUntil([&] { return EndCode(game) != -100; }, 300));
    EXPECT_EQ(EndCode(game), TUpgrade_buy_window::kBoughtCode);
    EXPECT_FALSE(scene->upgradeMode);
    EXPECT_FALSE(scene->buyWindowOpen);
    EXPECT_EQ(scene->staff->level, level + 1);
    EXPECT_EQ(scene->money, money);
    // The profile is expected to hold the level from before the purchase, one below the scene's:
    // if the staff go from 1 to 2, it reads 1.
    EXPECT_EQ(GamePlay::Profile::Get()->GetLevelValue(GamePlay::ProfileKeys::kStaffsUpgLevel, false), level);
}

// The device waits 1000 px right of its settings place, outside every list
// of the scene; a press on bare floor still reaches it.
TEST(UpgradeModeDevice, NeverDrawnOrHitYetCalledOnEveryPress) {
    GameDriver game;
    TGame* scene = UpgradeBuyWindowQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    Quill::TUpgrade& device = *scene->upgrade;
    EXPECT_EQ(device.x, float(s.mUpgradePanel.x + 1000));
    EXPECT_EQ(device.drawLayer, 101);
    // Compared by address, so another object at the same place would not be mistaken for the
    // device.
    for (const auto* list : {&scene->objectList, &scene->floorDrawList, &scene->frontDrawList, &scene->figureList})
        EXPECT_EQ(std::find(list->begin(), list->end(), &device), list->end());
    // The point lies 5 px inside the device's own corner, so a null here means that hit testing
    // passes it over, not that the point missed it.
    EXPECT_EQ(scene->FindObjectAt(int(device.x) + 5, int(device.y) + 5), nullptr);
    // Raised first so that its fall to false can be seen as the effect of the press.
    scene->upgradePreview = true;
    gametest::ClickLevelAt(game, 400, 120);
    game.Ticks(2);
    EXPECT_FALSE(scene->upgradePreview) << "the press on bare floor opened the upgrade mode";
}

} // namespace
