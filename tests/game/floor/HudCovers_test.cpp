// What the level draws over and beside its numbers, measured on the
// rectangles its draws cover: the goal board's rows at the widest goals
// stay apart (icon, dish and numbers of a row clear of each other and of
// every other row, inside the board), and no bubble, sign or picture covers
// a number or another bubble: the order bubbles and the closed sign, the
// HUD's numbers, an order table's price beside its dish and the sauce
// bottle under it, and the customers' mood bubbles by the HUD's boards.
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::TextBox;
using gametest::TextBoxes;
using Quill::Rect;

namespace {

using Drawn = TextBoxes::PictureBox;

// Where a text's glyphs stand.
Rect Box(const TextBox& b) {
    return TextBoxes::Ink(b);
}

// What of a picture shows: its more than faintly opaque pixels.
Rect Box(const Drawn& p) {
    return TextBoxes::Visible(p);
}

// Two rectangles share more than a pixel of antialiased edge.
bool Cover(const Rect& a, const Rect& b) {
    return a.x + a.width > b.x + 1 && b.x + b.width > a.x + 1 && a.y + a.height > b.y + 1 && b.y + b.height > a.y + 1;
}

std::string Name(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Where an animated picture rests once its opening has run: at its place,
// dropped by its offset's last key.
Rect Resting(const Quill::TKeyframeAnimator& animator) {
    const Quill::QuillImage* picture = animator.image.Get();
    if (!picture)
        return Rect();
    const auto& offset = animator.running.size() > Quill::TKeyframeAnimator::kOffsetY
                             ? animator.running[Quill::TKeyframeAnimator::kOffsetY]
                             : Quill::TKeyframeAnimator::sChannel{};
    const float drop = offset.HasKeys() ? offset.targets.back() : offset.value;
    return Rect(animator.baseX, animator.baseY + int(drop), picture->GetWidth(), picture->GetHeight());
}

// One row of the goal board as drawn: its pictures (the icon, the dish's
// layers, the check) and its numbers.
struct BoardRow {
    std::vector<Drawn> pictures;
    TextBox numbers;
};

// The board draws each row's icon and dish, then its numbers, then its
// check: the pictures drawn before a row's numbers are its own, and so is
// a check drawn right after them.
std::vector<BoardRow> BoardRows(const TextBoxes& drawn, const Quill::QuillImage* check) {
    std::vector<BoardRow> rows;
    size_t next = 0;
    for (const TextBox& text : drawn.boxes) {
        BoardRow row;
        row.numbers = text;
        while (next < drawn.pictures.size() && drawn.pictures[next].drawn < text.drawn) {
            if (drawn.pictures[next].image == check && !rows.empty())
                rows.back().pictures.push_back(drawn.pictures[next]);
            else
                row.pictures.push_back(drawn.pictures[next]);
            ++next;
        }
        rows.push_back(row);
    }
    for (; next < drawn.pictures.size() && !rows.empty(); ++next)
        rows.back().pictures.push_back(drawn.pictures[next]);
    return rows;
}

std::string BoardFaults(const std::vector<BoardRow>& rows, const Rect& board, const Quill::QuillImage* check) {
    std::string report;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Rect numbers = Box(rows[i].numbers);
        const std::string name = "row " + std::to_string(i + 1) + " \"" + Quill::WideToNarrow(rows[i].numbers.text) +
                                 "\" (" + Name(numbers) + ")";
        if (numbers.x < board.x + 2 || numbers.y < board.y + 2 ||
            numbers.x + numbers.width > board.x + board.width - 2 ||
            numbers.y + numbers.height > board.y + board.height - 2)
            report += "\n  " + name + " leaves the board " + Name(board);
        for (const Drawn& own : rows[i].pictures)
            if (own.image != check && Cover(Box(own), numbers))
                report += "\n  " + name + " lies under its own picture at " + Name(Box(own));
        for (size_t j = 0; j < rows.size(); ++j) {
            if (j == i)
                continue;
            if (j > i && Cover(numbers, Box(rows[j].numbers)))
                report += "\n  " + name + " meets the numbers of row " + std::to_string(j + 1);
            for (const Drawn& other : rows[j].pictures) {
                if (Cover(Box(other), numbers))
                    report += "\n  " + name + " lies under a picture of row " + std::to_string(j + 1) + " at " +
                              Name(Box(other));
                for (const Drawn& own : rows[i].pictures)
                    if (j > i && Cover(Box(own), Box(other)))
                        report += "\n  a picture of row " + std::to_string(i + 1) + " at " + Name(Box(own)) +
                                  " meets one of row " + std::to_string(j + 1) + " at " + Name(Box(other));
            }
        }
    }
    return report;
}

} // namespace

// The board at the widest goals a level gives: the last level's, which has
// the largest targets of the campaign (810 coins, 27 customers, 20 smiles,
// 20 dishes to cook and a topped dish to sell), with a sixth goal added
// (hiring 8 helpers) to fill both columns, as the board is laid out for.
// Each goal one short of its target, then every goal met (the numbers
// written faint, a check on each icon).
TEST(GoalBoard, ItsRowsStayApartAtTheWidestGoals) {
    GameDriver game;
    gametest::NoCustomers(game);
    std::string levels = game.ReadDataFile("data/properties/levels.xml");
    const std::string quest = "<Quest moneyQuest=\"810\" smilesQuest=\"20\" clientsQuest=\"27\" staffQuest=\"0\" "
                              "cookFoodQuest=\"5200020\" soldFoodQuest=\"0311155-03\"/>";
    const size_t at = levels.find(quest);
    ASSERT_NE(at, std::string::npos) << "the last level's goals changed";
    levels.replace(at, quest.size(),
                   "<Quest moneyQuest=\"810\" smilesQuest=\"20\" clientsQuest=\"27\" staffQuest=\"8\" "
                   "cookFoodQuest=\"5200020\" soldFoodQuest=\"0311155-20\"/>");
    game.WriteDataFile("data/properties/levels.xml", levels);
    TGame* scene = gametest::StartStoryLevel(game, 64);
    ASSERT_NE(scene, nullptr);
    Quill::Tasks_manager& tasks = *scene->tasks;
    ASSERT_EQ(tasks.CountListedTasks(), 6);
    const Quill::TXML_params& settings = *game.Registry().settings;
    const Rect board(settings.mTaskBoard.x, settings.mTaskBoard.y, settings.mTaskBoard.pic_wid,
                     settings.mTaskBoard.pic_hei);
    for (const bool met : {false, true}) {
        SCOPED_TRACE(met ? "every goal met" : "every goal one short");
        for (size_t i = 0; i < tasks.currents.size(); ++i)
            *tasks.currents[i] = *tasks.targets[i] - (met ? 0 : 1);
        game.Ticks(2);
        TextBoxes drawn;
        tasks.Draw(&drawn);
        const std::vector<BoardRow> rows = BoardRows(drawn, tasks.smallCheckImage.Get());
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].numbers.text, met ? L"810/810" : L"809/810");
        EXPECT_EQ(BoardFaults(rows, board, tasks.smallCheckImage.Get()), "");
    }
}

// The order bubbles, the closed sign where it hangs at closing time, and
// the HUD's numbers: none of them covers another. An order table's price
// (its coin and digits, two of them for the dish the level's second stove
// makes) stays on the table's front, clear of the dish set on the table and
// of the sauce bottle standing under the first table.
TEST(HudCovers, NoBubbleOrSignCoversANumberOrAnotherBubble) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 5, {}, false, {{L"Bonus_01", 1}});
    ASSERT_NE(scene, nullptr);
    // The HUD's numbers and the pictures over the floor.
    std::vector<std::pair<std::string, Rect>> things;
    for (const Quill::Client_Article* order : scene->articles->orders)
        if (order->bubbleAnim)
            things.push_back({"an order bubble", Resting(*order->bubbleAnim)});
    ASSERT_FALSE(things.empty());
    if (const Quill::QuillImage* sign = scene->closedImage.Get())
        things.push_back({"the closed sign", Rect(int(scene->closedTargetX), int(scene->closedTargetY),
                                                  sign->GetWidth(), sign->GetHeight())});
    // The HUD's texts: those the level writes over the wall, above the
    // dining room.
    constexpr int kHudBand = 100;
    TextBoxes level;
    scene->Draw(&level);
    for (const TextBox& number : level.boxes)
        if (number.y < kHudBand)
            things.push_back({"\"" + Quill::WideToNarrow(number.text) + "\"", Box(number)});
    for (size_t i = 0; i < things.size(); ++i)
        for (size_t j = i + 1; j < things.size(); ++j)
            EXPECT_FALSE(Cover(things[i].second, things[j].second))
                << things[i].first << " at " << Name(things[i].second) << " covers " << things[j].first << " at "
                << Name(things[j].second);

    // A dish of the second stove (a two-digit price) set on the first order
    // table, by the player's clicks.
    Quill::Stove* stove = nullptr;
    for (Quill::Device_manager* manager : scene->deviceManager->GetManagers())
        if (manager && manager->GetType() == Quill::Device_manager::kStoves)
            stove = dynamic_cast<Quill::Stove*>(manager->GetDevice(1));
    ASSERT_NE(stove, nullptr);
    ASSERT_TRUE(gametest::ClickStoveIcon(game, *stove));
    ASSERT_TRUE(game.RunUntil([&] { return !stove->plateItems.empty(); }, 3000));
    const int dish = stove->plateItems.front();
    ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, dish));
    Quill::Article& table = *scene->articles->tables.front();
    gametest::ClickOn(game, table);
    ASSERT_TRUE(game.RunUntil([&] { return table.heldItem == dish && scene->carryTargetX.empty(); }, 3000));
    game.Ticks(100);
    TextBoxes drawn;
    table.Draw(&drawn);
    ASSERT_EQ(drawn.boxes.size(), 1u);
    const TextBox& price = drawn.boxes.front();
    EXPECT_EQ(price.text.size(), 2u) << "the dish's price is " << Quill::WideToNarrow(price.text);
    const Quill::QuillImage* front = table.pictures.empty() ? nullptr : table.pictures.front().Get();
    ASSERT_NE(front, nullptr);
    const Rect tableRect(int(table.x), int(table.y), front->GetWidth(), front->GetHeight());
    std::vector<Rect> priceParts{Box(price)};
    for (const Drawn& picture : drawn.pictures)
        if (picture.image == table.costIcon.Get())
            priceParts.push_back(Box(picture));
    ASSERT_EQ(priceParts.size(), 2u) << "the price has its coin";
    Quill::TDevice* sauce = scene->bonuses ? scene->bonuses->GetSauce() : nullptr;
    ASSERT_NE(sauce, nullptr);
    TextBoxes bottle;
    sauce->Draw(&bottle);
    for (const Rect& part : priceParts) {
        EXPECT_TRUE(part.x >= tableRect.x && part.x + part.width <= tableRect.x + tableRect.width &&
                    part.y >= tableRect.y && part.y + part.height <= tableRect.y + tableRect.height - 2)
            << "the price's " << Name(part) << " leaves the table's front " << Name(tableRect);
        for (const Drawn& picture : drawn.pictures) {
            if (picture.image != table.costIcon.Get() && picture.image != front) {
                EXPECT_FALSE(Cover(part, Box(picture)))
                    << "the dish's picture at " << Name(Box(picture)) << " covers the price at " << Name(part);
            }
        }
        for (const Drawn& picture : bottle.pictures)
            EXPECT_FALSE(Cover(part, Box(picture)))
                << "the sauce bottle at " << Name(Box(picture)) << " meets the price at " << Name(part);
    }
}

// With the bonus table the counter holds four tables, the last standing
// over the third one's right end: every price (its coin and digits) ends
// before the next table's picture, where nothing covers it.
TEST(HudCovers, EachOrderTablesPriceStaysInSightBesideTheBonusTable) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 51, {}, false, {{L"Bonus_18", 1}});
    ASSERT_NE(scene, nullptr);
    const std::vector<Quill::Article*>& tables = scene->articles->tables;
    ASSERT_EQ(tables.size(), 4u);
    ASSERT_TRUE(tables.back()->bonusMode);
    for (size_t i = 0; i + 1 < tables.size(); ++i) {
        TextBoxes drawn;
        tables[i]->Draw(&drawn);
        std::vector<Rect> parts;
        for (const TextBox& text : drawn.boxes)
            parts.push_back(Box(text));
        for (const Drawn& picture : drawn.pictures)
            if (picture.image == tables[i]->costIcon.Get())
                parts.push_back(Box(picture));
        ASSERT_EQ(parts.size(), 2u) << "table " << i + 1 << "'s price and coin";
        for (const Rect& part : parts)
            EXPECT_LT(part.x + part.width, int(tables[i + 1]->x))
                << "table " << i + 1 << "'s price at " << Name(part) << " runs under the next table at x "
                << tables[i + 1]->x;
    }
}

// A customer's mood bubble hangs over the figure; one that would hang over
// a signboard of the HUD (a customer walking out past the first table under
// the timers, or past the last one under the cash) stands under it
// instead, wherever the figure is.
TEST(HudCovers, AMoodBubbleStandsUnderTheBoardItWouldHangOver) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 5);
    ASSERT_NE(scene, nullptr);
    const std::vector<Rect> boards = scene->HudBoards();
    constexpr int kBubbleWidth = 64, kBubbleHeight = 60;
    for (int y = -40; y <= 120; y += 4)
        for (int x = -40; x <= 800; x += 8) {
            const Quill::sPoint corner = Quill::Client::KeepMoodClear({x, y}, kBubbleWidth, kBubbleHeight, boards);
            const Rect bubble(corner.x, corner.y, kBubbleWidth, kBubbleHeight);
            for (const Rect& board : boards)
                ASSERT_FALSE(Cover(bubble, board)) << "a bubble placed at " << x << "," << y << " stands at "
                                                   << Name(bubble) << " over the board " << Name(board);
            ASSERT_EQ(corner.x, x) << "the bubble left its figure's side";
            ASSERT_GE(corner.y, y);
        }
}
