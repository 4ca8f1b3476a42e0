// The order tables: set-up, the work of a counter worker with its box and
// lift, the bonus table's recharge, the pointer and the drawing.
#include "game/customers/Article.h"
#include "game/customers/TBonuses_manager.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"

#include <algorithm>
#include <string>

namespace Quill {

namespace {

// The id IsTaken passes to HasBonus; owning that bonus raises the worker limit from three to four.
constexpr int kFourTablesBonus = 15;
// Dishes from this type on sit in the big box.
constexpr int kBigBoxFrom = 4;
// The bar's place relative to the table's x and y, and the size of a full fill.
constexpr int kBarX = 26, kBarY = 62, kBarFillWidth = 60, kBarFillHeight = 8;
// The hand-over mark stands on the worktop right of the dish, above the
// price on the front.
constexpr int kMarkX = 77, kMarkY = 6;

// Without an application the reference stays empty, so drawing code has to test the picture before
// using it.
ImageRef Picture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

// Folds a missing game and a missing manager into one null, so that callers need a single test.
Client_Article_Manager* Counter(const TGame* game) {
    return game ? game->articles : nullptr;
}

} // namespace

Article::Article() {
    // Throughout the table's code -1 stands for no dish.
    heldItem = -1;
}

Article::~Article() = default;

// Brings the table to its starting state and can be run again, since the picture list is emptied
// before it is filled. bonusMode is cleared too, so a bonus table has to be marked after this
// call. Without settings the positions and the work time keep their former values.
void Article::Setup(int index) {
    deviceIndex = index;
    heldItem = -1;
    bonusMode = ready = claimed = false;
    pictureIndex = 0;
    pictures.clear();
    pictures.push_back(Picture(FormatString("data/articles/order_table%d_0", index + 1)));
    pictures.push_back(Picture(FormatString("data/articles/order_table%d_1", index + 1)));
    if (settings) {
        const sPlace place = SettingAt(settings->articlePlaces, size_t(index));
        x = static_cast<float>(place.x);
        y = static_cast<float>(place.y);
        drawLayer = place.priority;
        // The order matters: points are asked for by person type, as DrawStaffPreview does with
        // the worker in the hand.
        staffPoints[0] = {place.personal_male_x, place.personal_male_y};
        staffPoints[1] = {place.personal_FeMale_x, place.personal_FeMale_y};
        staffPoints[2] = {place.personal_Blonde_x, place.personal_Blonde_y};
        staffPoints[3] = {place.hero_x, place.hero_y};
        SetFrame(place);
        const sPoint cell = SettingAt(settings->articleFoodCells, size_t(index));
        itemPointX = cell.x;
        itemPointY = cell.y;
        const sPoint icon = SettingAt(settings->foodsCostPoints, size_t(index));
        const sPoint price = SettingAt(settings->foodsCostValuePoints, size_t(index));
        costIconX = icon.x;
        costIconY = icon.y;
        priceX = price.x;
        priceY = price.y;
        workTime = SettingAt(settings->mFoodTakeTimes, 0);
    }
    workerIndex = finishingStaff = -1;
    beingServed = working = false;
    workCounter = 0;
    boxFrame = 0;
    const Client_Article_Manager* counter = Counter(game);
    const QuillImage* box = counter ? counter->boxBack.Get() : nullptr;
    // The frames are counted on the small box's back picture, with 8 assumed when there is none.
    // DrawBox uses the same frame number for the big box, so its pictures need as many cells.
    boxFrames = box ? std::max(box->GetRows() * box->GetCols(), 1) : 8;
    costIcon = Picture("data/articles/cost_ico");
    nobodyOrderedMark = Picture("data/articles/mark_nobody");
    nobodyAtCounterMark = Picture("data/articles/mark_bell");
    handSentStaff = workStaff = nullptr;
    workOrder = nullptr;
    worker = nullptr;
    progressBackground = Picture("data/game_bonuses/scale_bg");
    progressImage = Picture("data/game_bonuses/scale");
    progressLimit = kRechargeTicks;
    progressOffsetX = 26;
    progressOffsetY = 17;
    fillX = 1;
    fillY = 2;
    fillWidth = kBarFillWidth;
    fillHeight = kBarFillHeight;
    waitLimit = kWaitLimit;
    waitDone = false;
    // Starting at the limit with waitDone false makes the first step of StepRecharge pass the
    // limit, so a bonus table becomes ready without a full wait, unless TickProgress restarts the
    // wait in that same step.
    waitCounter = kWaitLimit;
}

// ---------------------------------------------------------------------------
// Work, lift and recharge

void Article::SetHeroWorkTime() {
    if (!settings)
        return;
    // Coffee goes before the level: while it is active, one fixed time replaces the time per
    // level.
    if (game && game->bonuses && game->bonuses->IsBonusActive(TBonuses_manager::kCoffee)) {
        workTime = settings->heroFoodTakeTimeBonus;
        return;
    }
    // Levels count from 1 and the list from 0, so level 3 reads entry 2. Missing staff data counts
    // as level 1, and a level of 0 is held at entry 0.
    const int level = game && game->staff ? game->staff->level : 1;
    workTime = SettingAt(settings->heroFoodTakeTimes, size_t(std::max(level - 1, 0)));
}

// One tick of the table. StepWork comes first because it may set flying, and the lift then starts
// counting in the same call.
void Article::UpdateWork() {
    StepWork();
    if (flying) {
        // StepWork has just put the frame back to 0, as the work is over; the box has to keep its
        // last frame while it rises.
        boxFrame = boxFrames - 1;
        if (TickCountdown())
            FinishWork();
    }
    if (bonusMode)
        StepRecharge();
    // A worker the player dropped here is at the table once its walk from
    // the hand is over.
    if (handSentStaff && game &&
        std::find(game->flightStaff.begin(), game->flightStaff.end(), handSentStaff) == game->flightStaff.end())
        handSentStaff = nullptr;
}

void Article::StepWork() {
    if (!working) {
        boxFrame = 0;
        return;
    }
    // With a work time of 100 the counter runs from 1 to 100 and the 101st tick ends the work. The
    // worker's index is copied to finishingStaff, which FinishWork reads after the lift.
    if (++workCounter > workTime) {
        workCounter = 0;
        working = false;
        flying = true;
        finishingStaff = workerIndex;
        if (bonusMode) {
            // The bonus table's dish is used up: ready stays false until the next wait is over,
            // and busy switches DrawRechargeBar to the emptying bar.
            ready = false;
            busy = true;
        }
    }
    // A zero work time has no fraction to show.
    if (workTime <= 0) {
        boxFrame = 0;
        return;
    }
    const double fraction = static_cast<double>(workCounter) / static_cast<double>(workTime);
    // Counter 50 of 100 with 8 frames gives frame 4. At 100 of 100 the product is 8, one past the
    // end, and the minimum brings it back to 7.
    boxFrame = std::min(static_cast<int>(fraction * boxFrames), boxFrames - 1);
}

// Runs the bonus table's cycle: when TickProgress returns true the wait starts again from 0, and
// when the wait passes its limit the table can take a dish again.
void Article::StepRecharge() {
    if (TickProgress()) {
        waitCounter = 0;
        waitDone = false;
    }
    // waitDone lets this happen once per wait; without it ready would be set again right after
    // StepWork cleared it. The counter also moves in the call that reset it, so with a limit of
    // 100 the table is ready on the 101st call, counting that one.
    if (!waitDone && ++waitCounter > waitLimit) {
        waitDone = ready = true;
        claimed = false;
    }
    AnimateFrame(0, -1);
    // Picture 0 shows the ready table and picture 1 the one that is not; another index is left
    // alone.
    if (pictureIndex == 0 || pictureIndex == 1)
        pictureIndex = ready ? 0 : 1;
}

// Without the worker or the order that sent it the item stays on the table
// and the work is simply over.
void Article::FinishWork() {
    // Hands the dish over after the lift. The worker, its order and the dish are looked up only
    // now, so each may be missing although the work was started with a worker and a dish.
    Client_Article_Manager* counter = Counter(game);
    Staff* member = counter ? counter->GetStaffByIndex(finishingStaff) : nullptr;
    Client_Article* order = member ? counter->FindOrderByStaff(member) : nullptr;
    HandObject* item = game ? game->FindHandObject(heldItem) : nullptr;
    if (member && order && item) {
        // Types from 100 up are single foods, and the worker keeps their type as well as the item.
        if (item->itemType >= 100) {
            member->carriesSingleFood = true;
            member->singleFoodType = item->itemType;
        }
        game->StopHandObjectEffect(heldItem);
        member->TakeItem(heldItem);
        member->servingTable = this;
        // OnStaffArrived set servingBack for the time at the table; it ends as the worker leaves
        // for the order.
        member->servingBack = false;
        member->WalkToDevice(order);
        counter->PlanStaffWalk(member);
    } else if (member) {
        // With nothing to carry the worker is released here, or it would stay marked as working.
        member->working = member->servingBack = false;
    }
    // Clears the lift and both staff indexes for the next dish. Letting go of the worker also
    // opens the table to the pointer again, since OnMouseDown and OnMouseUp return while one is
    // set.
    flyOffset = 0.0f;
    workerIndex = finishingStaff = -1;
    worker = nullptr;
    beingServed = false;
}

// Starts the work when a worker reaches the table; an arrival at an empty table changes nothing.
// The dish is put at the table's position plus the item point plus the first entry of
// itemPositions: table x 200, item point 30 and offset 5 give 235.
void Article::OnStaffArrived(int staffIndex) {
    if (heldItem == -1)
        return;
    Client_Article_Manager* counter = Counter(game);
    if (Staff* member = counter ? counter->GetStaffByIndex(staffIndex) : nullptr)
        member->servingBack = true;
    HandObject* item = game ? game->FindHandObject(heldItem) : nullptr;
    if (item) {
        const sPoint first = itemPositions.empty() ? sPoint{} : itemPositions.front();
        item->SetPosition(x + static_cast<float>(itemPointX + first.x), y + static_cast<float>(itemPointY + first.y));
    }
    working = true;
    workerIndex = staffIndex;
    // A single food needs no box: it is taken on the next tick.
    if (item && item->itemType >= 100)
        workCounter = workTime;
}

// A dish taken or on its way needs no word. Otherwise the counter hands it
// to the order it fits, when someone stands there (a worker carried in the
// hand is not there).
Article::HandOver Article::PendingHandOver() const {
    const Client_Article_Manager* counter = Counter(game);
    if (!counter || heldItem == -1 || beingServed || worker || working || flying || counter->IsFlightTarget(this))
        return HandOver::Coming;
    if (!counter->ChooseOrderForItem(heldItem))
        return HandOver::NobodyOrdered;
    // A counter without workers is unmanned as well, since any_of over an empty list is false.
    const bool manned = std::any_of(counter->staff.begin(), counter->staff.end(),
                                    [](const Staff* member) { return !member->pickedUp; });
    return manned ? HandOver::Coming : HandOver::NobodyAtCounter;
}

// Tells whether a worker cannot be placed here. At the worker limit even an empty table counts as
// taken, unless ignoreLimit is set: with three workers and no bonus, IsTaken(false) is true for
// every table, while IsTaken(true) goes on to look at this one.
bool Article::IsTaken(bool ignoreLimit) const {
    const int limit = game && game->bonuses && game->bonuses->HasBonus(kFourTablesBonus) ? 4 : 3;
    const Client_Article_Manager* counter = Counter(game);
    const int n = counter ? static_cast<int>(counter->staff.size()) : 0;
    if (n >= limit && !ignoreLimit)
        return true;
    if (n == 0)
        return false;
    if (worker)
        return true;
    // A worker in the hand may still name this table as its device, but no longer occupies it.
    for (const Staff* member : counter->staff)
        if (member->device == this && !member->pickedUp)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// The pointer

bool Article::StaffBlocked() const {
    // Holds for exactly three workers at a counter of four tables; without a manager nothing is
    // blocked.
    const Client_Article_Manager* counter = Counter(game);
    return counter && counter->staff.size() == 3 && counter->tableCount == 4;
}

// Picks where a dropped worker goes: this table if it is free, otherwise the one the counter
// finds. The result can be null, so callers must test it. The const_cast lets this const method
// offer its own table as a target that the caller may change.
TDevice* Article::StaffDropTarget(bool freeIgnoresLimit) const {
    if (!IsTaken(false))
        return const_cast<Article*>(this);
    const Client_Article_Manager* counter = Counter(game);
    return counter ? counter->FindFreeArticle(freeIgnoresLimit) : nullptr;
}

// A worker in the hand has the kind 'p', a dish the kind 'f'. A worker may be sent on to another
// table, a dish goes only to this one and only while it is empty.
void Article::OnMouseDown() {
    if (worker || !game)
        return;
    const char hand = game->GetHandObjectKind(game->heldItemId);
    if (hand == 'p') {
        if (bonusMode || StaffBlocked())
            return;
        TDevice* target = StaffDropTarget(false);
        if (!target)
            return;
        // The mark goes on the target, which need not be the table clicked. UpdateWork removes it
        // once the worker has left flightStaff.
        if (auto* table = dynamic_cast<Article*>(target))
            table->handSentStaff = game->staff ? game->staff->heldStaff : nullptr;
        game->SendHandObjectToDevice(target);
        return;
    }
    if (hand != 'f')
        return;
    if (heldItem == -1) {
        if (bonusMode) {
            // A bonus table that is not ready refuses the dish, and tutorialClick is left as it
            // was.
            if (!ready)
                return;
            claimed = false;
        }
        game->SendHandObjectToDevice(this);
    }
    tutorialClick = true;
}

// Ends a drag over the table, with the same search for a worker's target as a press. A release
// over a table that already holds a dish sends nothing.
void Article::OnMouseUp() {
    if (worker || !game)
        return;
    const char hand = game->GetHandObjectKind(game->heldItemId);
    if (hand == 'p') {
        if (TDevice* target = StaffDropTarget(false)) {
            if (auto* table = dynamic_cast<Article*>(target))
                table->handSentStaff = game->staff ? game->staff->heldStaff : nullptr;
            game->SendHandObjectToDevice(target);
        }
        return;
    }
    if (hand == 'f' && heldItem == -1)
        game->SendHandObjectToDevice(this);
    tutorialClick = true;
}

void Article::OnMouseOver() {
    // The table does not react to the pointer while its progress is running.
    if (!game || progress != 0)
        return;
    const char hand = game->GetHandObjectKind(game->heldItemId);
    if (hand == 'f' && heldItem == -1) {
        if (bonusMode && !ready) {
            highlighted = false;
            return;
        }
        highlighted = true;
        game->hoverDevice = this;
    } else if (hand == 'p') {
        if (bonusMode || StaffBlocked())
            return;
        const bool taken = IsTaken(false);
        highlighted = !taken;
        TDevice* target = this;
        // Only the highlight belongs to this table; hoverDevice may name another free one, and
        // DrawStaffPreview then shows the figure there. If none is found, it stays with this
        // table.
        if (taken)
            if (const Client_Article_Manager* counter = Counter(game))
                if (Article* free = counter->FindFreeArticle(true))
                    target = free;
        game->hoverDevice = target;
    }
}

// An id of -1 means the dish in the hand: it moves to the table and the hand is emptied, so that
// the two never hold the same dish.
void Article::PutItem(int itemId) {
    if (itemId == -1 && game) {
        heldItem = game->heldItemId;
        game->heldItemId = -1;
    } else {
        heldItem = itemId;
    }
    if (HandObject* item = game ? game->FindHandObject(heldItem) : nullptr)
        item->BringToFront();
}

// The id is ignored, because the table holds one dish at most.
void Article::RemoveItem(int) {
    heldItem = -1;
}

// ---------------------------------------------------------------------------
// Drawing

// The price of the dish on the table, the coin before it, the two centred
// on the price point in the band of the table's front under the dish: the
// front's edge, the dish and what stands below the table stay clear of it.
// The coin is drawn at the height of the digits, at the icon point's y.
void Article::DrawPrice(Graphics* g) {
    g->SetFont(FONT_ARIAL_18);
    g->SetColor(Color(255, 255, 255, 255));
    const std::wstring price = std::to_wstring(heldItem == -1 ? 0 : GetFoodPrice(heldItem));
    QuillImage* coin = bonusMode ? nullptr : costIcon.Get();
    const int coinSize = coin ? kPriceCoin : 0, gap = coin ? kPriceCoinGap : 0;
    const int width = g->GetFont() ? g->GetFont()->StringWidth(price) : 0;
    // Coin, gap and digits are centred as one block; on the bonus table, which shows no coin, the
    // digits alone are centred.
    const int left = PriceLeft(coinSize + gap + width);
    if (coin)
        g->DrawImage(coin, Rect(left, static_cast<int>(y) + costIconY, coinSize, coinSize),
                     Rect(0, 0, coin->GetWidth(), coin->GetHeight()));
    g->WriteString(price, left + coinSize + gap, static_cast<int>(y) + priceY - (bonusMode ? 3 : 0), -1, -1);
}

// A table standing over this one's right end (the bonus table beside the
// third) would hide the price: it then ends just before that table.
int Article::PriceLeft(int width) const {
    constexpr int kClearance = 3;
    // With x 100, priceX 60 and width 40 the price starts at 140. A table at x 170 lies before 140
    // + 40 + 3 = 183, so the start moves to 170 - 3 - 40 = 127. Each move lowers the bound for the
    // tables still to come, so the nearest one decides whatever their order. Tables that are not
    // pickable are not drawn and do not count.
    int left = static_cast<int>(x) + priceX - width / 2;
    if (const Client_Article_Manager* counter = Counter(game))
        for (const Article* other : counter->tables)
            if (other != this && other->pickable && other->x > x && other->x < left + width + kClearance)
                left = static_cast<int>(other->x) - kClearance - width;
    return left;
}

void Article::Draw(Graphics* g) {
    if (!pickable)
        return;
    // DrawPrice changes the font and the colour; the saved state keeps that from later drawing.
    g->PushState();
    if (!pictures.empty() && pictures.front().Get()) {
        // Drawn before the table, so that the table covers the figure's lower layer where they
        // overlap.
        DrawStaffPreview(g);
        DrawHighlighted(g, bonusMode ? pictureIndex : 0, 0);
    }
    DrawPrice(g);
    const int type = game ? game->GetHandObjectType(heldItem) : -1;
    if (working && heldItem != -1)
        DrawBox(g, true, type);
    if (heldItem != -1)
        DrawItem(g, -1);
    // During the lift only the front is drawn, as the back needs working. A single food, type 100
    // or above, rises without a box.
    if (working || (flying && type < 100))
        DrawBox(g, false, type);
    if (bonusMode)
        DrawRechargeBar(g);
    DrawHandOverMark(g);
    g->PopState();
}

void Article::DrawHandOverMark(Graphics* g) {
    const HandOver handOver = PendingHandOver();
    // Coming gives no picture, so nothing is drawn for a dish that needs no word.
    QuillImage* mark = handOver == HandOver::NobodyOrdered     ? nobodyOrderedMark.Get()
                       : handOver == HandOver::NobodyAtCounter ? nobodyAtCounterMark.Get()
                                                               : nullptr;
    if (mark)
        g->DrawImage(mark, static_cast<int>(x) + kMarkX, static_cast<int>(y) + kMarkY);
}

void Article::DrawStaffPreview(Graphics* g) {
    const Client_Article_Manager* counter = Counter(game);
    // The figure appears only at the table named by hoverDevice, and only while fewer than three
    // workers are at the counter.
    if (!game || game->hoverDevice != this || !game->IsHoldingStaff() || !counter || counter->staff.size() >= 3)
        return;
    const Staff* held = game->staff ? game->staff->heldStaff : nullptr;
    const HandObject* item = game->FindHandObject(game->heldItemId);
    QuillImage* figure = item && !item->pictures.empty() ? item->pictures.front().Get() : nullptr;
    if (!held || !figure)
        return;
    const int t = held->personType;
    // Subtracting the anchor puts the figure's anchor, not its corner, on the staff point: table x
    // 100, point 40 and anchor 25 give a left edge of 115.
    g->DrawImageCel(
        figure, static_cast<int>(static_cast<float>(GetStaffPointX(t)) + x - static_cast<float>(held->GetAnchorX())),
        static_cast<int>(static_cast<float>(GetStaffPointY(t)) + y - static_cast<float>(held->GetAnchorY())), 0);
}

// The box sits over the item point: its back behind the item, its front
// over it, rising with the lift.
void Article::DrawBox(Graphics* g, bool back, int itemType) {
    const Client_Article_Manager* counter = Counter(game);
    if (!counter)
        return;
    const bool big = itemType >= kBigBoxFrom;
    QuillImage* backPicture = (big ? counter->bigBoxBack : counter->boxBack).Get();
    QuillImage* picture = back ? backPicture : (big ? counter->bigBoxFront : counter->boxFront).Get();
    if (!backPicture || !picture)
        return;
    // Half a cell, which centres the box on the item point: a picture 640 wide with 8 columns
    // gives 40. Both layers use the back picture's size, so that front and back line up.
    const int w = backPicture->GetWidth() / (2 * std::max(backPicture->GetCols(), 1));
    const int h = backPicture->GetHeight() / (2 * std::max(backPicture->GetRows(), 1));
    const sPoint box = settings ? settings->foodBoxOffset : sPoint{};
    const int bx = static_cast<int>(x + static_cast<float>(itemPointX - w)) + box.x;
    int by = static_cast<int>(y + static_cast<float>(itemPointY - h));
    // Only the front follows the lift; the back keeps its place.
    if (!back && flying)
        by = static_cast<int>(flyOffset + static_cast<float>(by));
    g->DrawImageCel(picture, bx, by + box.y, boxFrame);
}

// The bar empties while the table recharges, then fills during the wait.
void Article::DrawRechargeBar(Graphics* g) {
    QuillImage* background = progressBackground.Get();
    const int bx = static_cast<int>(x + kBarX), by = static_cast<int>(y + kBarY);
    if (background)
        g->DrawImage(background, bx, by);
    // With progress 25 of 100 the value is 0.75 and the fill 45 of 60 pixels. After the wait the
    // counter stands one past its limit, and the minimum below keeps the fill at 60.
    const float value = busy ? static_cast<float>(progressLimit - progress) / static_cast<float>(progressLimit)
                             : static_cast<float>(waitCounter) / static_cast<float>(waitLimit);
    QuillImage* fill = progressImage.Get();
    if (value == 0.0f || !fill)
        return;
    const int width = std::min(static_cast<int>(value * kBarFillWidth), kBarFillWidth);
    // Source and target have the same size, so the fill is cut off at its width instead of being
    // squeezed.
    g->DrawImageBox(Rect(fillX, fillY, width, kBarFillHeight), Rect(bx + fillX, by + fillY, width, kBarFillHeight),
                    fill);
}

// An id of -1 means the table's own dish. The range 5 to 99 is the one DrawItem uses for the
// compact look, and the two have to change together.
void Article::PlaceItem(int itemId) {
    const int id = itemId == -1 ? heldItem : itemId;
    const int type = game ? game->GetHandObjectType(id) : -1;
    PlaceItemAt(id, itemPointX, itemPointY, false, type >= 5 && type < 100);
}

void Article::PlaceItems() {
    if (pickable && heldItem != -1)
        PlaceItem(-1);
}

void Article::DrawItem(Graphics* g, int itemId) {
    const int id = itemId == -1 ? heldItem : itemId;
    const int type = game ? game->GetHandObjectType(id) : -1;
    // The compact look starts at type 5, one later than the big box: type 4 lies in the big box
    // but is drawn in the ordinary way, as are single foods.
    if (type >= 5 && type < 100)
        DrawItemCompact(g, id, itemPointX, itemPointY, 0, false);
    else
        TDevice::DrawItem(g, id, itemPointX, itemPointY, 0, false);
}

} // namespace Quill
