// The level's button bar through the whole game: the staff button's lock,
// price and refusals as a player clicks it, a hire from payment to the new
// worker, and the refund of a running hire when a survival level ends.
#include "game/devices/Device_manager.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/Staffs_UI_button.h"
#include "game/floor/Task_UI_tablo.h"
#include "game/floor/UI_folder_manager.h"
#include "game/menus/Help_UI_button.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/ScreenBoxes.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using gametest::GameDriver;
using Quill::Staffs_UI_button;

Staffs_UI_button* StaffButton(TGame& scene) {
    return scene.uiBar ? dynamic_cast<Staffs_UI_button*>(scene.uiBar->folders.front()) : nullptr;
}

// A story level in play with the pointer away from the bar: its staff
// button, or null.
Staffs_UI_button* StartLevel(GameDriver& game, int level) {
    TGame* scene = gametest::StartStoryLevel(game, level);
    if (!scene)
        return nullptr;
    game.MouseMove(400, 300);
    game.Ticks(2);
    return StaffButton(*scene);
}

// A player's click on the middle of the button.
void ClickButton(GameDriver& game, const Staffs_UI_button& button) {
    const int cx = int(button.x) + button.frameWidth / 2, cy = int(button.y) + button.frameHeight / 2;
    game.MouseMove(cx, cy);
    game.Ticks(1);
    if (gametest::ClickLevelAt(game, cx, cy))
        game.Ticks(1);
}

int Workers(const TGame& scene) {
    int count = 0;
    for (const std::vector<Quill::Staff*>* list : scene.staff->GetAllStaffLists())
        count += list ? int(list->size()) : 0;
    return count;
}

TEST(ButtonBar, HoldsTheStaffButtonTheTaskBoardAndTheHelpButtonInThatOrder) {
    GameDriver game;
    ASSERT_NE(StartLevel(game, 1), nullptr);
    TGame* scene = game.Registry().game;
    const auto& folders = scene->uiBar->folders;
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_NE(dynamic_cast<Staffs_UI_button*>(folders[0]), nullptr);
    EXPECT_NE(dynamic_cast<Quill::Task_UI_tablo*>(folders[1]), nullptr);
    EXPECT_NE(dynamic_cast<Quill::Help_UI_button*>(folders[2]), nullptr);
    const Quill::TXML_params& settings = *game.Registry().settings;
    EXPECT_EQ(folders[0]->x, float(settings.mStaffButton.x));
    EXPECT_EQ(folders[0]->progressLimit, settings.mStaffButton.delay * 100);
    EXPECT_EQ(folders[0]->pictures.size(), 4u);
}

// Story level 2 keeps the staff button locked whatever the cash: the click
// sounds, the button flashes with the money sound and says so; nothing is
// paid.
TEST(ButtonBar, TheStaffButtonIsLockedOnLevelTwoEvenWithCash) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 2);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    ASSERT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 2);
    scene->money = 100000;
    game.Ticks(1);
    EXPECT_FALSE(button->affordable) << "drawn refused";
    const size_t from = game.Sounds().size();
    ClickButton(game, *button);
    EXPECT_EQ(scene->money, 100000);
    EXPECT_FALSE(button->busy);
    EXPECT_EQ(button->messageText, L"Locked");
    EXPECT_TRUE(button->messageShown);
    EXPECT_TRUE(button->flashActive);
    EXPECT_EQ(floortest::CountSound(game, Quill::SFX_Button_Click, from), 1);
    EXPECT_EQ(floortest::CountSound(game, Quill::SFX_Money_not_enough, from), 1);
    // The flash runs its rises and falls and ends.
    EXPECT_TRUE(game.RunUntil([&] { return !button->flashActive; }, 1000));
}

// A refusal's message belongs to the level: a screen opened over the level
// while it shows (here the help pages, from the bar's own help button)
// hides it like the rest of the level.
TEST(ButtonBar, ARefusalsMessageStaysUnderAScreenOpenedOverTheLevel) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 2);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    auto* help = dynamic_cast<Quill::Help_UI_button*>(scene->uiBar->folders.back());
    ASSERT_NE(help, nullptr);
    // The help pages as they look once settled over the level.
    const auto helpScreen = [&] {
        const int hx = int(help->x) + help->frameWidth / 2, hy = int(help->y) + help->frameHeight / 2;
        game.MouseMove(hx, hy);
        game.Ticks(1);
        EXPECT_TRUE(gametest::ClickLevelAt(game, hx, hy));
        EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Help"; }, 200));
        game.Ticks(100);
        game.Frames(1);
        return game.TakeScreenshot();
    };
    const int kEscape = 24;
    ClickButton(game, *button);
    ASSERT_TRUE(game.RunUntil([&] { return button->messageAlpha == 255; }, 200));
    const gametest::Screenshot during = helpScreen();
    ASSERT_GT(button->messageAlpha, 0) << "the message has gone before the help came";
    game.Key(kEscape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game" && button->messageAlpha == 0; }, 1000));
    const gametest::Screenshot after = helpScreen();
    int differing = 0;
    for (int y = button->messageY; y < button->messageY + 80; ++y)
        for (int x = button->messageX; x < button->messageX + 200; ++x)
            differing += during.At(x, y) != after.At(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the message shows over the help screen";
}

// A refused purchase is explained where the player reads it: its window
// stands above the bar's panel, clear of the screen's menu button and of
// every button of the bar, and its words are dark on its paper, at least
// 11 pixels tall.
TEST(ButtonBar, ARefusalsMessageStandsClearOfEveryButtonInWordsThatRead) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 4);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    ASSERT_LT(scene->money, button->GetPrice()) << "the level starts too poor for a hire";
    ClickButton(game, *button);
    ASSERT_EQ(button->messageText, L"Not enough money!");
    ASSERT_TRUE(game.RunUntil([&] { return button->messageAlpha == 255; }, 200));
    const Quill::QuillImage* window = button->messagePicture.Get();
    ASSERT_NE(window, nullptr);
    const gametest::ScreenBox message{button->messageX, button->messageY, window->GetWidth(), window->GetHeight(),
                                      "the message"};
    for (const gametest::ScreenBox& control : gametest::FootControls(*scene, *game.Registry().settings))
        EXPECT_FALSE(message.Overlaps(control)) << "the message lies over " << control.what;

    gametest::TextBoxes drawn;
    scene->Draw(&drawn);
    const auto words = std::find_if(drawn.boxes.begin(), drawn.boxes.end(),
                                    [](const gametest::TextBox& b) { return b.text == L"Not enough money!"; });
    ASSERT_NE(words, drawn.boxes.end()) << "the message's words are not written";
    EXPECT_GE(words->h, 11);
    EXPECT_FALSE(words->cut);
    EXPECT_TRUE(message.Contains(words->x, words->y) && message.Contains(words->x + words->w, words->y + words->h))
        << gametest::Describe(*words) << " is not inside its window";
    // The darkest pixel of the words (their ink) against the lightest (the
    // paper between the letters).
    game.Frames(1);
    const gametest::Screenshot shot = game.TakeScreenshot();
    double ink = 1.0, paper = 0.0;
    for (int y = words->y; y < words->y + words->h; ++y)
        for (int x = words->x; x < words->x + words->w; ++x) {
            const double light = gametest::Luminance(shot.At(x, y) & 0xFFFFFF);
            ink = std::min(ink, light);
            paper = std::max(paper, light);
        }
    EXPECT_GE(gametest::ContrastRatio(ink, paper), 4.5) << "the words do not stand out from their paper";
}

// Level 4, begun by the heroine alone: the price is the second entry, a
// purchase goes through at exactly that cash, and the worker comes when the
// purchase has run. Clicks while it runs take nothing.
TEST(ButtonBar, AHireIsPaidAtExactlyItsPriceAndBringsOneWorker) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 4);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    const std::vector<int32_t>& prices = game.Registry().settings->mStaffHirePrices;
    // The heroine alone started the level.
    const size_t started = size_t(scene->staff->hiredCount);
    ASSERT_EQ(started, 1u);
    ASSERT_GT(prices.size(), started + 1);
    ASSERT_GE(scene->staff->CountFreePlaces(), 1);
    const int price = prices[started];
    EXPECT_EQ(button->GetPrice(), price);

    scene->money = price - 1;
    ClickButton(game, *button);
    EXPECT_EQ(scene->money, price - 1);
    EXPECT_EQ(button->messageText, L"Not enough money!");

    scene->money = price;
    const int workers = Workers(*scene);
    ClickButton(game, *button);
    EXPECT_EQ(scene->money, 0);
    EXPECT_TRUE(button->busy);
    EXPECT_EQ(scene->staff->hiresInProgress, 1);
    EXPECT_EQ(button->GetPrice(), prices[started + 1]) << "the next hire costs the next entry";

    scene->money = 100000;
    ClickButton(game, *button);
    EXPECT_EQ(scene->money, 100000) << "a second click while the hire runs pays nothing";
    EXPECT_EQ(scene->staff->hiredCount, int(started) + 1);

    const size_t from = game.Sounds().size();
    ASSERT_TRUE(game.RunUntil([&] { return !button->busy; }, button->progressLimit + 10));
    game.Ticks(1);
    EXPECT_EQ(Workers(*scene), workers + 1);
    EXPECT_EQ(scene->staff->hiresInProgress, 0);
    EXPECT_EQ(floortest::CountSound(game, Quill::SFX_New_staff, from), 1);
}

// The next hire's price beside the staff button says what it is: a coin
// stands just before its digits, as on the order tables, the two level
// with each other and clear of the button.
TEST(ButtonBar, TheStaffPriceStandsBehindACoin) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 4);
    ASSERT_NE(button, nullptr);
    gametest::TextBoxes drawn;
    game.Registry().game->Draw(&drawn);
    const std::wstring price = std::to_wstring(button->GetPrice());
    const auto text = std::find_if(drawn.boxes.begin(), drawn.boxes.end(),
                                   [&](const gametest::TextBox& b) { return b.text == price; });
    ASSERT_NE(text, drawn.boxes.end()) << "the price is not written";
    const Quill::Rect digits = gametest::TextBoxes::Ink(*text);
    const auto coin = std::find_if(drawn.pictures.begin(), drawn.pictures.end(), [&](const auto& p) {
        return p.drawn < text->drawn && p.x + p.w <= digits.x && digits.x - (p.x + p.w) <= 4 &&
               std::abs((p.y + p.h / 2) - (digits.y + digits.height / 2)) <= 3;
    });
    ASSERT_NE(coin, drawn.pictures.end()) << "no coin before the price at " << gametest::Describe(*text);
    EXPECT_GE(coin->x, int(button->x) + button->frameWidth) << "the coin lies on the staff button";
}

// Every place taken: the click says so and nothing else happens, no sound,
// no flash, nothing paid.
TEST(ButtonBar, WithNoFreePlaceTheStaffButtonOnlySaysSo) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 4);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    scene->staff->AddStartingStaff(scene->staff->CountFreePlaces(), "");
    ASSERT_EQ(scene->staff->CountFreePlaces(), 0);
    scene->money = 100000;
    game.Ticks(1);
    EXPECT_TRUE(button->noFreePlace);
    const size_t from = game.Sounds().size();
    ClickButton(game, *button);
    EXPECT_EQ(scene->money, 100000);
    EXPECT_FALSE(button->busy);
    EXPECT_EQ(button->messageText, L"Not enough free places");
    EXPECT_FALSE(button->flashActive);
    EXPECT_EQ(game.Sounds().size(), from);
}

// A hire that ends while a dish flies waits for it; a click meanwhile pays
// nothing, and the worker comes once the dish has landed.
TEST(ButtonBar, AFinishedHireWaitsForAFlightAndTakesNoSecondPayment) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 4);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    scene->money = button->GetPrice();
    ClickButton(game, *button);
    ASSERT_TRUE(button->busy);
    const int workers = Workers(*scene);

    Quill::TDevice* target = nullptr;
    for (Quill::Device_manager* manager : {scene->managerPos0, scene->managerPos1, scene->managerPos2})
        if (manager && !target)
            target = manager->GetDevice(0);
    ASSERT_NE(target, nullptr);
    scene->heldItemId = scene->CreateHandObject('f', 0);
    floortest::RestPointer(*scene, 790, 10);
    scene->SendHandObjectToDevice(target);
    ASSERT_FALSE(scene->flightTargets.empty());
    button->progress = button->progressLimit;
    game.Ticks(1);
    ASSERT_FALSE(button->busy);
    ASSERT_TRUE(button->hirePending) << "the flight is still on its way ";
    EXPECT_EQ(Workers(*scene), workers);

    scene->money = 100000;
    ClickButton(game, *button);
    EXPECT_EQ(scene->money, 100000);
    EXPECT_FALSE(button->busy);
    ASSERT_TRUE(game.RunUntil([&] { return Workers(*scene) == workers + 1; }, 600));
    EXPECT_TRUE(scene->flightTargets.empty());
    EXPECT_FALSE(button->hirePending);
}

// A survival level completed during a hire pays back what the hire cost
// (not the next hire's higher price), once; the hire is not called off.
TEST(ButtonBar, ASurvivalWinRefundsTheRunningHireAndLeavesItRunning) {
    GameDriver game;
    Staffs_UI_button* button = StartLevel(game, 4);
    ASSERT_NE(button, nullptr);
    TGame* scene = game.Registry().game;
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    const int price = button->GetPrice();
    scene->money = price;
    ClickButton(game, *button);
    ASSERT_TRUE(button->busy);
    ASSERT_EQ(scene->money, 0);

    scene->CompleteLevel();
    EXPECT_EQ(scene->money, price);
    EXPECT_TRUE(button->busy) << "the purchase runs on";
    EXPECT_EQ(scene->staff->hiresInProgress, 1) << "its worker is still to come";
    scene->uiBar->RefundRunningPurchases();
    EXPECT_EQ(scene->money, price) << "a hire is paid back once";
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
}

} // namespace
