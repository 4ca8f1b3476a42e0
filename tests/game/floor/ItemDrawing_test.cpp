// How items look on the running floor, read from the presented frame: a
// dish's layers on a device, its shadow, hover outline, sauce and hot
// pictures, and the goal pictures put together from recipe digits. The
// pictures are small test pictures of one colour each.
#include "game/customers/Bonus_microwave.h"
#include "game/floor/FloorStandIns.h"
#include "support/game/FloorProbes.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using floortest::Probe;
using floortest::ProbeKitchen;
using gametest::GameDriver;

namespace {

// Layers 20 x 4 of their own colours; the layer step of the shipped
// settings (8) leaves four rows between them.
constexpr uint32_t kBottom = 0xF0F0F0, kMeat = 0x90C030, kTop = 0x3050F0;
constexpr uint32_t kUpgrade[3] = {0xF0A000, 0x00F0F0, 0xA000A0};
constexpr uint32_t kShadow = 0x404040, kHot = 0xFF00FF, kDrop = 0xFFFF00, kSingle = 0x00C0C0;

void WriteTestPictures(GameDriver& game) {
    for (int n : {4, 5}) {
        const std::string number = std::to_string(n);
        game.WriteDataFile("data/foods/bottom/bottom_" + number + ".png", gametest::SolidPng(20, 4, kBottom));
        game.WriteDataFile("data/foods/meat/foods_" + number + ".png", gametest::SolidPng(20, 4, kMeat));
        game.WriteDataFile("data/foods/top/top_" + number + ".png", gametest::SolidPng(20, 4, kTop));
        game.WriteDataFile("data/foods/shdw/shdw_" + number + ".png", gametest::SolidPng(8, 8, kShadow));
        for (int k = 1; k <= 3; ++k)
            game.WriteDataFile("data/foods/upgrade/foods_upg_" + number + "_" + std::to_string(k) + ".png",
                               gametest::SolidPng(20, 4, kUpgrade[k - 1]));
    }
    game.WriteDataFile("data/game_bonuses/hot.png", gametest::SolidPng(4, 4, kHot));
    game.WriteDataFile("data/game_bonuses/drop.png", gametest::SolidPng(4, 4, kDrop));
    game.WriteDataFile("data/singlefoodmaker/sfood_2.png", gametest::SolidPng(20, 20, kSingle));
}

// A level whose kitchen has three food-upgrade stations, so that dishes
// carry three upgrade layers, and a probe drawn after the rest of the floor.
struct DrawingFloor {
    GameDriver game;
    TGame* scene = nullptr;
    Probe* canvas = nullptr;

    bool Start() {
        WriteTestPictures(game);
        scene = floortest::StartFloor(game);
        if (!scene)
            return false;
        ProbeKitchen* stations = floortest::InstallKitchen(*scene, 0, Quill::Device_manager::kFoodUpgrades);
        for (int k = 0; k < 3; ++k)
            stations->Add(-500, -500)->pickable = false;
        canvas = floortest::InstallKitchen(*scene, 2)->Add(0, 0);
        canvas->pickable = false;
        canvas->depthOffset = 5000;
        return true;
    }
    Quill::HandObject* Dish(int type) { return scene->FindHandObject(scene->CreateHandObject('f', type)); }
    gametest::Screenshot Draw(const std::function<void(Quill::Graphics*)>& paint) {
        canvas->paint = paint;
        game.Frames(2);
        gametest::Screenshot shot = game.TakeScreenshot();
        if (const char* keep = std::getenv("QUILL_KEEP_SHOTS"))
            GameDriver::SavePng(shot, std::string(keep) + "/" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        return shot;
    }
};

// A dish of type 3 or 4 drawn by a device at (x, y) from its first item
// position.
void DrawOn(Probe& device, Quill::Graphics* g, const Quill::HandObject* dish, int x, int y) {
    device.x = float(x);
    device.y = float(y);
    device.DrawItem(g, dish->id, 0, 0, 0, false);
}

TEST(ItemDrawing, ADishStacksItsLayersOneStepApartWithItsShadowAndOverlays) {
    DrawingFloor floor;
    ASSERT_TRUE(floor.Start());
    const int step = floor.scene->settings->mFoodLayerHeight;
    ASSERT_EQ(step, 8);

    Quill::HandObject* plain = floor.Dish(3);
    Quill::HandObject* noShadow = floor.Dish(4);
    Quill::HandObject* upgraded = floor.Dish(3);
    Quill::HandObject* dressed = floor.Dish(3);
    ASSERT_EQ(upgraded->upgrades.size(), 3u);
    upgraded->upgrades[0] = upgraded->upgrades[2] = true;
    dressed->sauced = true;
    dressed->hot = true;
    dressed->blinkAlpha = 255;
    const gametest::Screenshot shot = floor.Draw([&](Quill::Graphics* g) {
        DrawOn(*floor.canvas, g, plain, 300, 300);
        DrawOn(*floor.canvas, g, noShadow, 400, 300);
        DrawOn(*floor.canvas, g, upgraded, 500, 300);
        DrawOn(*floor.canvas, g, dressed, 600, 300);
    });

    // Bottom, meat and top, one step apart upward; the shadow under them.
    EXPECT_EQ(shot.At(310, 301), kBottom);
    EXPECT_EQ(shot.At(310, 301 - step), kMeat);
    EXPECT_EQ(shot.At(310, 301 - 2 * step), kTop);
    EXPECT_NE(shot.At(310, 301 - 3 * step), kTop) << "nothing above the top";
    EXPECT_EQ(shot.At(340, 340), kShadow) << "a type-3 dish has its shadow";
    EXPECT_NE(shot.At(440, 340), kShadow) << "a type-4 dish has none";
    EXPECT_EQ(shot.At(410, 301 - 2 * step), kTop);

    // Two upgrades: five layers, the upgrades in their order under the top.
    EXPECT_EQ(shot.At(510, 301), kBottom);
    EXPECT_EQ(shot.At(510, 301 - step), kMeat);
    EXPECT_EQ(shot.At(510, 301 - 2 * step), kUpgrade[0]);
    EXPECT_EQ(shot.At(510, 301 - 3 * step), kUpgrade[2]);
    EXPECT_EQ(shot.At(510, 301 - 4 * step), kTop);

    // Sauce 30 right and 2 down from the top layer, hot 6 right and 1 down.
    const int topY = 300 - 2 * step;
    EXPECT_EQ(shot.At(600 + 30 + 1, topY + 2 + 1), kDrop);
    EXPECT_EQ(shot.At(600 + 6 + 3, topY + 1 + 3), kHot);
}

TEST(ItemDrawing, AHoveredDishIsOutlinedInGreenAndABlinkPastAnEndDrawsNothing) {
    DrawingFloor floor;
    ASSERT_TRUE(floor.Start());
    const int step = floor.scene->settings->mFoodLayerHeight;
    Quill::HandObject* dish = floor.Dish(3);
    Quill::HandObject* other = floor.Dish(3);
    dish->hot = other->hot = true;
    dish->blinkAlpha = -15;
    other->blinkAlpha = 255;
    const gametest::Screenshot shot = floor.Draw([&](Quill::Graphics* g) {
        floor.canvas->itemHover = true;
        floor.canvas->hoveredItem = dish->id;
        DrawOn(*floor.canvas, g, dish, 300, 300);
        DrawOn(*floor.canvas, g, other, 400, 300);
        floor.canvas->itemHover = false;
    });
    // The bottom's outline: green copies 2 pixels to each side, 2 lower.
    EXPECT_EQ(shot.At(299, 304), 0x00F000u);
    EXPECT_EQ(shot.At(320, 304), 0x00F000u);
    EXPECT_NE(shot.At(399, 304), 0x00F000u) << "only the hovered dish";
    // The top's outline: 2 to each side, 2 higher.
    EXPECT_EQ(shot.At(298, 300 - 2 * step - 2), 0x005000u) << "the top's green part";
    // An alpha of -15 is drawn as 0: no hot picture and no colour spill.
    EXPECT_NE(shot.At(309, 300 - 2 * step + 2), kHot);
    EXPECT_EQ(shot.At(409, 300 - 2 * step + 2), kHot);
}

TEST(ItemDrawing, GoalPicturesStackTheDigitsLayersAndPlaceSingleFoods) {
    DrawingFloor floor;
    ASSERT_TRUE(floor.Start());
    const int c = floor.scene->settings->mFoodLayerHeight;
    TGame& scene = *floor.scene;
    const gametest::Screenshot shot = floor.Draw([&](Quill::Graphics* g) {
        scene.DrawLayeredDishSprite(g, 100, 300, {0, 4, 1, 0, 1, 0, 0}, 1.0f);
        scene.DrawLayeredDishSprite(g, 200, 300, {0, 4, 5, 5, 5, 5, 0}, 1.0f);
        scene.DrawLayeredDishSprite(g, 300, 300, {0, 4, 0, 1, 0}, 1.0f); // five digits, as goal codes come
        scene.DrawLayeredDishSpriteUpgradeBelow(g, 400, 300, {0, 5, 1, 0, 0, 0, 0}, 1.0f);
        scene.DrawSingleFoodSprite(g, 500, 300, {1, 2}, 1.0f);
        scene.DrawSingleFoodSprite(g, 600, 300, {1, 2}, 0.5f);
    });
    // Upgrades 1 and 3: at 2c and 3c, the top at 4c.
    EXPECT_EQ(shot.At(110, 301), kBottom);
    EXPECT_EQ(shot.At(110, 301 - c), kMeat);
    EXPECT_EQ(shot.At(110, 301 - 2 * c), kUpgrade[0]);
    EXPECT_EQ(shot.At(110, 301 - 3 * c), kUpgrade[2]);
    EXPECT_EQ(shot.At(110, 301 - 4 * c), kTop);
    // The wildcard 5 draws no upgrade layer but draws the drop.
    EXPECT_EQ(shot.At(210, 301 - 2 * c), kTop);
    EXPECT_EQ(shot.At(200 + 33 + 1, 300 - 10 + 1), kDrop);
    // Missing digits read as 0: no sauce, upgrade 2 only.
    EXPECT_EQ(shot.At(310, 301 - 2 * c), kUpgrade[1]);
    EXPECT_EQ(shot.At(310, 301 - 3 * c), kTop);
    EXPECT_NE(shot.At(300 + 33 + 1, 300 - 10 + 1), kDrop);
    // Upgrade below: the patty lies over the one upgrade layer.
    EXPECT_EQ(shot.At(410, 301 - 2 * c + 3), kMeat);
    EXPECT_EQ(shot.At(410, 301 - 3 * c + 3), kTop);
    // A single food at its point at scale 1, else from 30 left and 18 up.
    EXPECT_EQ(shot.At(500, 300), kSingle);
    EXPECT_EQ(shot.At(519, 319), kSingle);
    EXPECT_NE(shot.At(499, 300), kSingle);
    EXPECT_EQ(shot.At(570, 282), kSingle);
    EXPECT_EQ(shot.At(579, 291), kSingle);
    EXPECT_NE(shot.At(580, 292), kSingle) << "half size";
    EXPECT_NE(shot.At(600, 300), kSingle);
}

// The microwave shows its dish at three quarters of its size, the layers
// closer by the same factor (a step of 8 becomes 6).
TEST(ItemDrawing, TheMicrowaveDrawsItsDishAtThreeQuartersWithCloserLayers) {
    DrawingFloor floor;
    ASSERT_TRUE(floor.Start());
    auto* microwave =
        dynamic_cast<Quill::Bonus_microwave*>(floor.scene->bonuses->Grant(Quill::TBonuses_manager::kMicrowave));
    ASSERT_NE(microwave, nullptr);
    Quill::HandObject* dish = floor.Dish(4);
    const gametest::Screenshot shot = floor.Draw([&](Quill::Graphics* g) {
        floor.canvas->DrawItem(g, dish->id, 300, 300, 0, true);
        microwave->TDevice::DrawItem(g, dish->id, 500, 300, 0, true);
    });
    // The bottom layer's width in its row, and how far above it the meat
    // and the top start, down the dish's middle.
    const auto firstRow = [&](int x, uint32_t colour) {
        for (int y = 270; y < 320; ++y)
            if (shot.At(x, y) == colour)
                return y;
        return -1;
    };
    const auto width = [&](int from) {
        const int row = firstRow(from + 8, kBottom) + 1;
        int n = 0;
        for (int x = from - 10; x < from + 30; ++x)
            n += shot.At(x, row) == kBottom;
        return n;
    };
    EXPECT_EQ(width(300), 20);
    EXPECT_EQ(width(500), 15);
    EXPECT_EQ(firstRow(310, kBottom) - firstRow(310, kMeat), 8);
    EXPECT_EQ(firstRow(510, kBottom) - firstRow(510, kMeat), 6);
    EXPECT_EQ(firstRow(510, kBottom) - firstRow(510, kTop), 12);
}

} // namespace
