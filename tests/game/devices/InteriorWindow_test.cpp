// The interior window of a stage's come levels: what it offers, how its
// tabs and designs appear, the previews on the room and the free purchase
// that closes it and lets play go on.
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Client.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorText.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/Tasks_manager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using gametest::GameDriver;
using Quill::Inter_upg_Window;
using Quill::SharedPicture;

namespace {

namespace Keys = GamePlay::ProfileKeys;

// The reached story level `level` with its intro closed (the interior
// window, on a come level, opens right after). Null when it did not come.
TGame* ReachLevel(GameDriver& game, int level) {
    constexpr int kKeyReturn = 7;
    gametest::PlayerValues player = gametest::StoryPlayer(game, level, false, {});
    if (!gametest::SavePlayer(game, player) || !gametest::StartToMainMenu(game))
        return nullptr;
    game.Ticks(1);
    game.Key(kKeyReturn);
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 2000))
        return nullptr;
    if (!gametest::EnterLevelFromMap(game))
        return nullptr;
    TGame* scene = game.Registry().game;
    if (!scene || !game.RunUntil([&] { return game.Top() == L"Statistic"; }, 500))
        return nullptr;
    if (gametest::QuietLevel(game))
        gametest::EmptyStreet(*scene);
    game.Frames(1);
    game.Key(kKeyReturn);
    return game.RunUntil([&] { return gametest::IntroClosed(game); }, 500) ? scene : nullptr;
}

Inter_upg_Window* OpenWindow(GameDriver& game) {
    return dynamic_cast<Inter_upg_Window*>(game.App()->GetWidgetManager()->GetDialog(Inter_upg_Window::kId));
}

// A come level of stage 1 with its window open and settled.
struct ComeLevel {
    GameDriver game;
    TGame* scene = nullptr;
    Inter_upg_Window* window = nullptr;

    explicit ComeLevel(int settleFrames = 60) {
        gametest::NoCustomers(game);
        scene = ReachLevel(game, 3);
        if (!scene)
            return;
        // From the map's Play button to a place away from every button of
        // the window and the floor.
        game.MouseMove(780, 330);
        game.Frames(settleFrames);
        window = OpenWindow(game);
    }
};

Quill::ButtonWidget& ButtonOfId(Inter_upg_Window& window, int id) {
    return id < Inter_upg_Window::kTabs ? static_cast<Quill::ButtonWidget&>(*window.partTabs[size_t(id)])
                                        : *window.designButtons[size_t(id - Inter_upg_Window::kFirstDesignId)];
}

void PointAt(GameDriver& game, Quill::ButtonWidget& button) {
    game.MouseMove(button.x + button.width / 2, button.y + button.height / 2);
    game.Frames(2);
}

void ClickOn(GameDriver& game, Quill::ButtonWidget& button) {
    PointAt(game, button);
    gametest::ClickWidgetAt(game, &button, button.x + button.width / 2, button.y + button.height / 2);
    game.Frames(2);
}

// The part's two designs fully faded in.
void OpenPart(GameDriver& game, Inter_upg_Window& window, int tab) {
    ClickOn(game, ButtonOfId(window, tab));
    game.Ticks(14);
    game.Frames(2);
}

int Floor() {
    return GamePlay::Profile::Get()->GetLevelValue(Keys::kFloorUpgLevel, false);
}

TEST(InteriorWindow, ComeLevelOpensTheWindowOverTheStoppedFloor) {
    ComeLevel level;
    ASSERT_NE(level.scene, nullptr);
    ASSERT_NE(level.window, nullptr);
    EXPECT_TRUE(level.scene->stopped);
    EXPECT_TRUE(level.scene->stopped2);
    EXPECT_EQ(level.scene->interiorWindow, level.window);
    for (int tab = 0; tab < Inter_upg_Window::kTabs; ++tab)
        EXPECT_TRUE(level.window->partTabs[size_t(tab)]->visible) << tab;
    for (const auto& design : level.window->designButtons)
        EXPECT_FALSE(design->visible);
    // Workers' looks are drawn at random: the golden takes them all as men.
    for (std::vector<Quill::Staff*>* list : level.scene->staff->GetAllStaffLists())
        if (list)
            for (Quill::Staff* member : *list)
                if (member->personType != Quill::Staff::kHeroine)
                    member->personType = Quill::Staff::kMan;
    level.scene->staff->ReloadAllStaffAnimations();
    // The arrows at the start of a rise, bright above their tabs.
    level.game.Frames(30);
    EXPECT_TRUE(level.game.MatchesGolden("interior_window"));
}

// During the pop-in nothing is pressable; the tabs ride the panel's drop
// (110 down to 0, settling at 24) while the arrows keep their points.
TEST(InteriorWindow, NothingPressableBelowAlpha200AndTabsRideThePopIn) {
    ComeLevel level(0);
    ASSERT_NE(level.window, nullptr);
    Inter_upg_Window& window = *level.window;
    bool pressableEarly = false, tabsRode = true, arrowsStayed = true;
    int lowest = 1000, highest = -1000, previous = window.Drop();
    for (int frame = 0; frame < 80; ++frame) {
        level.game.Frames(1);
        // The layout follows the drop on each tick, the drop moves each
        // frame: a tab stands at this frame's drop or the last one's.
        const int d = window.Drop();
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
        if (window.PanelAlpha() < 200)
            for (int id : {0, 1, 2})
                pressableEarly = pressableEarly || ButtonOfId(window, id).visible;
        for (int k = 0; k < Inter_upg_Window::kTabs; ++k) {
            const int offset = window.partTabs[size_t(k)]->y - window.PointY(k);
            tabsRode = tabsRode && (offset == d || offset == previous);
            arrowsStayed = arrowsStayed && window.arrows[size_t(k)]->baseY == window.PointY(k);
        }
        previous = d;
    }
    EXPECT_FALSE(pressableEarly);
    EXPECT_TRUE(tabsRode);
    EXPECT_TRUE(arrowsStayed);
    EXPECT_EQ(lowest, 0);
    EXPECT_GE(highest, 100);
    EXPECT_EQ(window.Drop(), 24);
    EXPECT_TRUE(window.partTabs[0]->visible);
}

// A part bought earlier in the stage is not offered; with every part
// bought there is nothing to pick and play goes on at once.
TEST(InteriorWindow, OnlyPartsNotYetUpgradedAreOffered) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetLevelValue(Keys::kFloorUpgLevel, 1);
    {
        Inter_upg_Window later;
        EXPECT_FALSE(later.offeredButtons[0]);
        EXPECT_TRUE(later.offeredButtons[1]);
        EXPECT_TRUE(later.offeredButtons[2]);
        EXPECT_FALSE(later.NothingOffered());
    }
    profile->SetLevelValue(Keys::kWallUpgLevel, 2);
    profile->SetLevelValue(Keys::kTablesUpgLevel, 3);
    Quill::Inter_upg_Window* before = level.scene->interiorWindow;
    level.scene->interiorWindow = nullptr;
    level.scene->ShowInteriorUpgradeWindow();
    EXPECT_EQ(level.scene->interiorWindow, nullptr);
    EXPECT_FALSE(level.scene->stopped) << "with every part bought play goes on";
    EXPECT_FALSE(level.scene->stopped2);
    level.scene->interiorWindow = before;
}

// The header says what the window is for, and once a part is open what its
// designs 1 and 2 do; each tab's two lines of description stand centred in
// their card, one under the other.
TEST(InteriorWindow, TheWindowSaysWhatOneAndTwoDoAndKeepsItsTextsInTheirCards) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    Inter_upg_Window& window = *level.window;
    EXPECT_EQ(window.HeaderKey(), L"IDS_INTERIER_UPG_WINDOW_TEXT_1");
    for (int k = 0; k < Inter_upg_Window::kTabs; ++k) {
        SCOPED_TRACE("tab " + std::to_string(k));
        const Quill::Rect card = window.DescriptionCard(k);
        const Quill::Rect first = window.DescriptionLine(k, 0), second = window.DescriptionLine(k, 1);
        ASSERT_GT(first.height, 0);
        EXPECT_EQ(second.y, first.y + first.height) << "the second line right under the first";
        for (const Quill::Rect& line : {first, second}) {
            EXPECT_GE(line.x, card.x);
            EXPECT_LE(line.x + line.width, card.x + card.width);
        }
        const int above = first.y - card.y, below = card.y + card.height - (second.y + second.height);
        EXPECT_GE(above, 4);
        EXPECT_LE(std::abs(above - below), 1)
            << "the lines sit " << above << " under the card's top and " << below << " over its bottom";
    }
    // Each part, once open, has the header say what its two designs do.
    for (int tab = 0; tab < Inter_upg_Window::kTabs; ++tab) {
        OpenPart(level.game, window, tab);
        const std::wstring key = L"IDS_INTERIER_UPG_WINDOW_TEXT_" + std::to_wstring(tab + 2);
        EXPECT_EQ(window.HeaderKey(), key);
        const std::wstring text = Quill::StringOf(key.c_str());
        EXPECT_NE(text.find(L"1 or 2"), std::wstring::npos) << Quill::WideToNarrow(text);
    }
}

// Each part's designs 1 and 2, once open, are buttons large enough for a
// finger-sized click (48 x 32 at least) with their number in the middle,
// side by side with a gap, clear of their tab, of the other parts' tabs
// and cards and of the HUD's signboards (the floor's once sat squeezed
// under the timers).
TEST(InteriorWindow, DesignButtonsAreLargeAndStandClearOfTheHud) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    Inter_upg_Window& window = *level.window;
    const auto meet = [](const Quill::Rect& a, const Quill::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const auto rectOf = [](const Quill::Widget& w) { return Quill::Rect(w.x, w.y, w.width, w.height); };
    const std::vector<Quill::Rect> boards = level.scene->HudBoards();
    for (int tab = 0; tab < Inter_upg_Window::kTabs; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        OpenPart(level.game, window, tab);
        const Quill::Rect one = rectOf(*window.designButtons[size_t(2 * tab)]);
        const Quill::Rect two = rectOf(*window.designButtons[size_t(2 * tab + 1)]);
        for (const Quill::Rect& design : {one, two}) {
            EXPECT_GE(design.width, 48);
            EXPECT_GE(design.height, 32);
            for (const Quill::Rect& board : boards)
                EXPECT_FALSE(meet(design, board)) << "a design button meets a signboard of the HUD";
            for (int other = 0; other < Inter_upg_Window::kTabs; ++other) {
                EXPECT_FALSE(meet(design, rectOf(*window.partTabs[size_t(other)]))) << "it meets tab " << other;
                if (window.partTabs[size_t(other)]->visible) {
                    EXPECT_FALSE(meet(design, window.DescriptionCard(other))) << "it meets card " << other;
                }
            }
        }
        EXPECT_GE(two.x - (one.x + one.width), 6) << "the two designs stand apart";
        // Each number in the middle of its button.
        gametest::TextBoxes drawn;
        window.DrawOverlay(&drawn);
        for (const auto& [label, button] : {std::pair{L"1", one}, std::pair{L"2", two}}) {
            const auto found = std::find_if(drawn.boxes.begin(), drawn.boxes.end(),
                                            [&](const gametest::TextBox& b) { return b.text == label; });
            ASSERT_NE(found, drawn.boxes.end());
            const Quill::Rect ink = gametest::TextBoxes::Ink(*found);
            EXPECT_LE(std::abs((ink.x + ink.width / 2) - (button.x + button.width / 2)), 2);
            EXPECT_LE(std::abs((ink.y + ink.height / 2) - (button.y + button.height / 2)), 3);
        }
    }
}

TEST(InteriorWindow, WallsAfterFloorFadeInOpaqueOnTheThirteenthTick) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    Inter_upg_Window& window = *level.window;
    OpenPart(level.game, window, 0);
    EXPECT_TRUE(window.designButtons[0]->visible);
    EXPECT_EQ(window.designButtons[0]->alpha, 255);

    window.ButtonDepress(1);
    EXPECT_FALSE(window.offeredButtons[3]);
    EXPECT_FALSE(window.offeredButtons[4]);
    EXPECT_EQ(window.designButtons[2]->alpha, 0);
    level.game.Ticks(12);
    EXPECT_EQ(window.designButtons[2]->alpha, 240);
    EXPECT_EQ(window.designButtons[3]->alpha, 240);
    level.game.Ticks(1);
    EXPECT_EQ(window.designButtons[2]->alpha, 255);
    EXPECT_TRUE(window.designButtons[2]->fadeDone);
    level.game.Frames(1);
    EXPECT_FALSE(window.designButtons[0]->visible) << "the floor's designs went with its part";
    EXPECT_TRUE(window.designButtons[3]->visible);
    EXPECT_TRUE(window.partTabs[0]->visible) << "every offered tab stays";
}

// Pointing at walls design 2 shows it and its door; leaving puts the
// plain walls back.
TEST(InteriorWindow, PointingAtWallsDesignTwoPreviewsWallsAndDoor) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    Quill::TInterier_Manager& room = *level.scene->interior;
    OpenPart(level.game, *level.window, 1);
    PointAt(level.game, ButtonOfId(*level.window, 7));
    EXPECT_EQ(room.GetUpgradeButton(1)->previewIndex, 2);
    EXPECT_EQ(room.wallsPart->level, 2);
    EXPECT_EQ(room.DoorVariant(), 2);
    ASSERT_EQ(room.wallsPart->pictures.size(), 3u);
    level.game.MouseMove(780, 330);
    level.game.Frames(2);
    EXPECT_EQ(room.GetUpgradeButton(1)->previewIndex, 0);
    EXPECT_EQ(room.wallsPart->level, 0);
    EXPECT_EQ(room.DoorVariant(), 0);
    EXPECT_EQ(GamePlay::Profile::Get()->GetLevelValue(Keys::kWallUpgLevel, false), 0) << "nothing bought";
}

TEST(InteriorWindow, PointingAtATablesDesignReloadsEveryTableAndChair) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    const auto& tables = level.scene->tables->tables;
    OpenPart(level.game, *level.window, 2);
    PointAt(level.game, ButtonOfId(*level.window, 9));
    const Quill::ImageRef design = SharedPicture("data/stage_1/table_3_0");
    const Quill::ImageRef chair = SharedPicture("data/stage_1/chair_3_1");
    ASSERT_NE(design.Get(), nullptr);
    EXPECT_TRUE(tables.front()->looksPreview);
    for (const Quill::Table* table : tables) {
        EXPECT_EQ(table->pictures.front().Get(), design.Get());
        EXPECT_EQ(table->chairs[0].pictures.front().Get(), chair.Get());
    }
    level.game.MouseMove(780, 330);
    level.game.Frames(2);
    EXPECT_FALSE(tables.front()->looksPreview);
    const Quill::ImageRef plain = SharedPicture("data/stage_1/table_1_0");
    for (const Quill::Table* table : tables)
        EXPECT_EQ(table->pictures.front().Get(), plain.Get());
}

// Floor design "1": stored, kept on the floor once the window has gone,
// play goes on and the cash is untouched.
TEST(InteriorWindow, BuyingFloorDesignOneStoresItAndResumesPlay) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    TGame& scene = *level.scene;
    const int money = scene.money;
    OpenPart(level.game, *level.window, 0);
    ClickOn(level.game, ButtonOfId(*level.window, 4));
    EXPECT_EQ(OpenWindow(level.game), nullptr);
    EXPECT_EQ(scene.interiorWindow, nullptr);
    EXPECT_EQ(Floor(), 1);
    EXPECT_FALSE(scene.stopped);
    EXPECT_FALSE(scene.stopped2);
    EXPECT_EQ(scene.money, money);
    Quill::TInterier_Manager& room = *scene.interior;
    EXPECT_TRUE(room.floorPart->bought);
    EXPECT_EQ(room.floorPart->level, 1);
    EXPECT_EQ(room.GetUpgradeButton(2)->previewIndex, 1) << "the bought design stays on the floor";
    ASSERT_EQ(room.floorPart->pictures.size(), 3u);
    EXPECT_NE(room.floorPart->pictures[1].Get(), nullptr);
    EXPECT_EQ(room.floorPart->pictures[0].Get(), nullptr) << "the designs not bought are let go";
    EXPECT_EQ(room.floorPart->pictures[2].Get(), nullptr);
    const int tick = scene.updateCount;
    level.game.Ticks(5);
    EXPECT_GT(scene.updateCount, tick) << "the level runs again";
}

// A player's come level: the intro closes, the window opens over the
// stopped floor, walls design 2 is picked with the pointer, the walls and
// the door change, the design is stored and play goes on; the stage's next
// level keeps the walls, and every dish's bill carries the walls' price.
TEST(InteriorWindow, AComeLevelsWallsDesignLastsIntoTheNextLevel) {
    ComeLevel level;
    ASSERT_NE(level.window, nullptr);
    GameDriver& game = level.game;
    TGame* scene = level.scene;
    EXPECT_TRUE(gametest::IntroClosed(game));
    EXPECT_TRUE(scene->stopped);
    const int stoppedAt = scene->updateCount;
    game.Ticks(10);
    EXPECT_EQ(scene->updateCount, stoppedAt) << "the floor waits under the window";

    Quill::TInterier_Manager& room = *scene->interior;
    OpenPart(game, *level.window, 1);
    ClickOn(game, ButtonOfId(*level.window, 7));
    EXPECT_EQ(OpenWindow(game), nullptr);
    EXPECT_EQ(room.wallsPart->level, 2);
    EXPECT_TRUE(room.wallsPart->bought);
    EXPECT_EQ(room.DoorVariant(), 2);
    EXPECT_EQ(GamePlay::Profile::Get()->GetLevelValue(Keys::kWallUpgLevel, false), 2);
    game.Ticks(5);
    EXPECT_GT(scene->updateCount, stoppedAt) << "play goes on";

    // The level is won and the campaign moves on to level 4.
    for (size_t i = 0; i < scene->tasks->Count(); ++i)
        *scene->tasks->currents[i] = scene->tasks->Target(i);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Achievement"; }, 600));
    game.Key(7);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 3000));
    game.Key(7);
    game.Key(7);
    // A new level screen: its "Game" pushed a second time (the new scene
    // may take the old one's address).
    const auto secondLevel = [&] { return game.Find(gametest::StageRecord::Push, L"Game", 1) != nullptr; };
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Map" || secondLevel(); }, 3000))
        << Quill::WideToNarrow(game.Top());
    if (game.Top() == L"Map") {
        game.Stage().selectedLevel = -10;
        game.Stage().Pop(3, 0);
    }
    ASSERT_TRUE(game.RunUntil([&] { return secondLevel() && game.Top() == L"Statistic"; }, 3000))
        << Quill::WideToNarrow(game.Top());
    TGame* next = game.Registry().game;
    ASSERT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 4);
    ASSERT_TRUE(gametest::StartPlay(game, *next));
    EXPECT_EQ(OpenWindow(game), nullptr) << "level 4 is no come level";
    EXPECT_TRUE(next->interior->wallsPart->bought);
    EXPECT_EQ(next->interior->wallsPart->level, 2);
    EXPECT_EQ(next->interior->DoorVariant(), 2);
    const Quill::TXML_params& s = *game.Registry().settings;
    ASSERT_GT(s.mWallPrice, 0);
    for (int dish : {0, 1}) {
        const int id = next->CreateHandObject('f', dish);
        ASSERT_NE(id, -1);
        EXPECT_EQ(Quill::GetFoodPrice(id), s.mFoodPrices[size_t(dish)] + s.mWallPrice) << dish;
        next->DeleteItem(id);
    }
}

} // namespace
