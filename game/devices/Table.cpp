/*
 * Runs a customer table: its picture and two chairs, the eating animation, and the tip coin from
 * appearing to being paid. TryLeaveTip puts a coin on the table; Update either turns it into a
 * flying coin, once the table's progress completes, or lets it wait, blink and vanish. UpdateF
 * moves the flying coins and adds the money when they land, so picking up a tip and being paid are
 * separate moments. Init must come first, as it sets the places, pictures and limits the rest work
 * with. Draw shows the state and, for one table, the entrance door as well.
 */
#include "game/devices/Table.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quill {

namespace {

constexpr int kCoinCols = 5, kCoinRows = 2;
// Ten frames, so coinFrame runs from 0 to 9 and starts again.
constexpr int kCoinFrames = kCoinCols * kCoinRows;
// The coin lies this far from its cel's corner to its centre.
constexpr float kCoinHalf = 16.0f;
constexpr int kCoinEffect = 6;
constexpr int kTipsTutorialBase = 55;
constexpr float kProgressScale = 0.73f;

// A stage below 1 is taken as 1, so picture paths and the "stage - 1" list index stay valid.
int CurrentStage() {
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    return stage >= 1 ? stage : 1;
}

// Null for a negative index as well as for one past the end; callers then keep their defaults.
template <typename T> const T* EntryAt(const std::vector<T>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

ImageRef CoinPicture() {
    ImageRef coin = DevicePicture("data/game_bonuses/money");
    // The grid must be set before a cel is drawn by its number. Both the coin on the table and the
    // flying one get their picture here.
    if (QuillImage* picture = coin.Get()) {
        picture->SetCols(kCoinCols);
        picture->SetRows(kCoinRows);
    }
    return coin;
}

// A level whose result is known has ended: no window opens over it.
bool LevelEnded(const TGame* game) {
    return game && std::strchr("clGSNU", game->resultState) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The chairs

Table::sChair::sChair() {
    // The chairs take no pointer input of their own.
    pickable = false;
}

Table::sChair::~sChair() = default;

// Loads the plain design, number 1: side 3 on stage 2 gives "data/stage_2/chair_1_3". ReloadLooks
// puts a bought design in its place.
void Table::sChair::LoadPicture(int side) {
    pictures.clear();
    pictures.push_back(DevicePicture(FormatString("data/stage_%d/chair_1_%d", CurrentStage(), side)));
}

void Table::sChair::Draw(Graphics* g) {
    g->PushState();
    DrawHighlighted(g, 0, 0);
    g->PopState();
}

// Side 1 reads the first list of places, any other side the second, while the frame rectangle is
// shared by both chairs of a table. Without an entry the chair stays at -1, -1.
void Table::sChair::SetPlace(int tableIndex, int side) {
    x = y = -1.0f;
    if (!settings)
        return;
    const sPoint* home = EntryAt(side == 1 ? settings->mChairPos1 : settings->mChairPos2, tableIndex);
    if (home) {
        x = static_cast<float>(home->x);
        y = static_cast<float>(home->y);
    }
    if (const Rect* r = EntryAt(settings->mChairRects, tableIndex)) {
        frameDx = r->x;
        frameDy = r->y;
        frameWidth = r->width;
        frameHeight = r->height;
    }
}

// ---------------------------------------------------------------------------
// The table

Table::Table() {
    SetSlotCount(3);
}

Table::~Table() {
    StopCoinEffects();
}

// A deleted table's coins must not leave effects reading freed movers.
void Table::StopCoinEffects() {
    // This table owns the movers. Each effect is stopped first and its mover deleted after,
    // because the effect was started on that mover's position.
    for (FlyingCoin& coin : flyingCoins) {
        if (game && game->particles)
            game->particles->StopEffect(coin.effect);
        delete coin.mover;
    }
    flyingCoins.clear();
}

void Table::Init(int index) {
    hasDecor = false;
    deviceIndex = index;
    const int stage = CurrentStage();
    // Only tables 1 and 3 carry a stage decoration, each from its own list. The lists count stages
    // from 0, so stage 2 reads entry 1. A missing entry is logged and leaves the table without
    // decoration.
    if (settings && (index == 1 || index == 3)) {
        const sPoint* decor = EntryAt(index == 1 ? settings->mStageDecor1 : settings->mStageDecor2, stage - 1);
        if (decor) {
            hasDecor = true;
            decorPictures = {DevicePicture(FormatString("data/stage_%d/decor%d", stage, index == 1 ? 1 : 2))};
            decorX = decor->x;
            decorY = decor->y;
        } else {
            KMiscTools::log("Quill::Table::Init: WARNING : no decoration point of stage %d", stage);
        }
    }
    pictures = {DevicePicture(FormatString("data/stage_%d/table_1_0", stage))};
    if (QuillImage* picture = pictures[0].Get())
        picture->SetCols(1);

    level = 0;
    clientCount = 0;
    places.clear();
    if (settings) {
        // The place is read before the dishes, since the dish points are relative to it: with the
        // table at x 100, a point at 30 becomes 130.
        if (const sPlace* p = EntryAt(settings->mTablePlaces, index)) {
            x = static_cast<float>(p->x);
            y = static_cast<float>(p->y);
            drawLayer = p->priority;
            frameDx = p->pic_x;
            frameDy = p->pic_y;
            frameWidth = p->pic_wid;
            frameHeight = p->pic_hei;
        }
        for (const sPoint& point : settings->mTableDishPlaces)
            places.push_back({static_cast<int32_t>(x + static_cast<float>(point.x)),
                              static_cast<int32_t>(y + static_cast<float>(point.y))});
        foodX = settings->mTableFoodX;
        foodY = settings->mTableFoodY;
        progressOffsetX += settings->mTableGaugeDX;
        progressOffsetY += settings->mTableGaugeDY;
        coinFrameDelay = settings->mTipCoinAnimDelay;
        tipWaitLimit = settings->mTipCoinDelay;
        blinkStep = settings->mTwinkAlphaStep;
        // Kept at 1 or more because StepTipBlink divides by it.
        blinkEvery = std::max(settings->mTwinkDelay, 1);
        blinkLimit = settings->mTipCoinTwinkles;
    }
    // Taken from the table's corner, so it must follow the reading of the place.
    itemPointX = static_cast<int>(x) + 60;
    itemPointY = static_cast<int>(y) + 140;
    SetSlotCount(3);

    isFree = true;
    foodPicture = DevicePicture("data/table/food");
    foodEndPicture = DevicePicture("data/table/food_end");
    foodEndGlowPicture = DevicePicture("data/table/food_end_glow");
    chairSide = -1;
    busy = false;
    progress = progressLimit = 0;
    isEating = false;
    eatFrame = eatFrameTicks = eatFrameDelay = 0;

    // Chair 0 is side 1 and chair 1 is side 3; ReloadLooks and Draw's mirroring rely on the same
    // numbering.
    for (int c = 0; c < 2; ++c) {
        chairs[c].LoadPicture(c == 0 ? 1 : 3);
        chairs[c].SetPlace(index, c == 0 ? 1 : 3);
    }
    hasTip = false;
    coinPictures = {CoinPicture()};
    coinFrame = coinFrameTicks = 0;
    coinOffsetX = 19;
    coinOffsetY = 9;
    tipWait = 0;
    blinking = false;
    blinkAlpha = 0;
    blinkDirection = 1;
    blinkCount = 0;
    noTip = false;
}

void Table::OnMouseDown() {
    // A press counts only with an empty hand (held item -1) and a tip on the table.
    if (game && game->heldItemId == -1 && hasTip)
        busy = true;
}

void Table::OnMouseOver() {
    if (game && game->heldItemId == -1)
        highlighted = true;
}

bool Table::TipDrawn(int r) const {
    // A draw passes at or above the setting, so a larger mTipPercent makes tips rarer: with 70, a
    // draw of 69 leaves nothing and 70 leaves a tip.
    return !noTip && settings && r >= settings->mTipPercent;
}

void Table::TryLeaveTip() {
    // No tip is left during a tutorial, so its steps are not disturbed by a coin or by the tips'
    // own window.
    if (game && game->IsTutorialActive())
        return;
    if (!TipDrawn(Rand(100)))
        return;
    if (game && game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Mini_Bonus, true);
    hasTip = true;
    tipWait = 0;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    // The introduction is shown once per profile. If the level has already ended the key stays
    // unset, so a later tip can still bring it up.
    if (!profile || profile->GetInt(GamePlay::ProfileKeys::kTipsTutorial, 0) != 0 || LevelEnded(game))
        return;
    // The tips' introduction: the window beside this table.
    if (game)
        game->ShowBonusTutorial(kTipsTutorialBase + deviceIndex);
    profile->SetInt(GamePlay::ProfileKeys::kTipsTutorial, 1);
    profile->SaveUser();
}

// Puts the chairs back on their settings places. Unlike SetPlace, a missing entry leaves a chair
// where it stands.
void Table::ResetChairs() {
    for (int c = 0; c < 2; ++c) {
        const sPoint* home =
            settings ? EntryAt(c == 0 ? settings->mChairPos1 : settings->mChairPos2, deviceIndex) : nullptr;
        if (home) {
            chairs[c].x = static_cast<float>(home->x);
            chairs[c].y = static_cast<float>(home->y);
        }
    }
}

void Table::Update() {
    // Completed progress is handled before the waiting below, so a coin picked up in this tick no
    // longer ages or blinks.
    if (TickProgress()) {
        ResetChairs();
        if (hasTip) {
            // The tip's state is cleared in full before the coin flies, so the next tip starts
            // with a fresh wait and an invisible first blink step.
            hasTip = false;
            tipWait = blinkAlpha = blinkCount = 0;
            blinkDirection = 1;
            blinking = false;
            SpawnCoin();
        }
    }
    if (hasTip) {
        ++tipWait;
        // The limit is in ticks and grows with the frame factor: 300 at a factor of 2 waits 600
        // ticks.
        const float limit = static_cast<float>(tipWaitLimit) * TInstances::Get()->frameFactor;
        if (static_cast<float>(tipWait) >= limit) {
            tipWait = 0;
            blinking = true;
        }
        if (blinking)
            StepTipBlink();
    }
    // Every table steps the entrance door: an open door moves four steps a
    // tick.
    if (game && game->interior)
        game->interior->StepDoor();
}

void Table::StepTipBlink() {
    const int tick = game ? game->updateCount : 0;
    // The alpha moves only on ticks that divide evenly by blinkEvery, counted on the game's shared
    // counter, so tables with blinking tips change in the same ticks.
    if (tick % std::max(blinkEvery, 1) != 0)
        return;
    // One blink is a rise to 255 and a fall to 0. With a step of 51 that is five steps up and five
    // down; with blinkEvery 2 it lasts about 20 ticks.
    blinkAlpha += blinkStep * blinkDirection;
    if (blinkAlpha >= 255) {
        blinkAlpha = 255;
        blinkDirection = -1;
    }
    if (blinkAlpha > 0)
        return;
    // Reached only when the alpha is back at 0, the end of a blink.
    ++blinkCount;
    blinkDirection = 1;
    blinkAlpha = 0;
    if (blinkCount < blinkLimit)
        return;
    // After the last blink the tip is lost: no coin is spawned and no money is added.
    blinkCount = 0;
    blinking = false;
    tipWait = 0;
    hasTip = false;
    ResetChairs();
}

void Table::SpawnCoin() {
    // The flight starts at the centre of the drawn coin, with Init's offsets 35 right of and 25
    // below the table's corner.
    const float startX = x + static_cast<float>(coinOffsetX) + kCoinHalf;
    const float startY = y + static_cast<float>(coinOffsetY) + kCoinHalf;
    const float targetX = settings ? static_cast<float>(settings->mMoneyEffectX) : 0.0f;
    const float targetY = settings ? static_cast<float>(settings->mMoneyEffectY) : 0.0f;
    FlyingCoin coin;
    coin.mover = new TPointMover();
    coin.mover->SetSpeeds(0.02f, 1.0f, 20.0f);
    coin.mover->SetPath(startX, startY, targetX, targetY);
    // The mover is set on the start point by hand, because AddEffect takes its position before the
    // first Step.
    coin.mover->x = startX;
    coin.mover->y = startY;
    // Without a particle manager the coin flies unseen but still lands and pays.
    if (game && game->particles) {
        game->particles->SetImage(CoinPicture());
        game->particles->SetFrameDelay(coinFrameDelay);
        coin.effect = game->particles->AddEffect(kCoinEffect, coin.mover->GetX(), coin.mover->GetY(), true);
    }
    flyingCoins.push_back(coin);
}

// Adds up the parts that hold at the time of the call: a base of 10, with 5 for an active clown
// and 3 for upgraded tables, gives 18. Without settings a tip is worth 0.
int Table::TipValue() const {
    if (!settings)
        return 0;
    int value = settings->mTipValue;
    if (game && game->bonuses && game->bonuses->IsBonusActive(TBonuses_manager::kClown))
        value += settings->mTipClownValue;
    if (game && game->tables && game->tables->tablesUpgraded)
        value += settings->mTipTablesValue;
    return value;
}

void Table::UpdateF(float elapsed) {
    if (isEating) {
        // Counts calls, not elapsed time. The test is "greater than", so a delay of 3 changes the
        // frame on every fourth call.
        if (++eatFrameTicks > eatFrameDelay) {
            eatFrameTicks = 0;
            QuillImage* eater = eaterPicture.Get();
            // At least one frame, so the modulo below never divides by zero, even without a
            // picture.
            const int frames = eater ? std::max(eater->GetRows() * eater->GetCols(), 1) : 1;
            eatFrame = (eatFrame + 1) % frames;
        }
    }
    PayLandedCoins(elapsed);
    if (hasTip) {
        const float delay = static_cast<float>(coinFrameDelay) * TInstances::Get()->frameFactor;
        // Here the test is "at least": a delay of 3 at a factor of 1 changes the frame on every
        // third call.
        if (static_cast<float>(++coinFrameTicks) >= delay) {
            coinFrameTicks = 0;
            coinFrame = (coinFrame + 1) % kCoinFrames;
        }
    }
}

// The tip is worth what the clown and the tables design add at the moment
// its coin lands.
void Table::PayLandedCoins(float elapsed) {
    for (size_t i = 0; i < flyingCoins.size();) {
        FlyingCoin& coin = flyingCoins[i];
        // Step returns true on arrival, which ends the flight.
        coin.flying = !coin.mover->Step(elapsed);
        if (coin.flying) {
            ++i;
            continue;
        }
        if (game && game->particles)
            game->particles->StopEffect(coin.effect);
        delete coin.mover;
        // The index does not advance after an erase, because the next coin moves into this slot.
        // The reference to the coin is invalid from here on, so its effect and mover are dealt
        // with above.
        flyingCoins.erase(flyingCoins.begin() + static_cast<long>(i));
        if (game) {
            if (game->soundPlayer)
                game->soundPlayer->PlaySound(SFX_Money_fly, true);
            game->AddMoney(TipValue());
        }
    }
}

void Table::Draw(Graphics* g) {
    // Without a table picture nothing else is drawn either, including the tip, the food and the
    // door.
    if (pictures.empty() || !pictures[0].Get())
        return;
    g->PushState();
    // The table itself never lights up: only its tip and the zone do.
    const bool lit = highlighted;
    highlighted = false;
    DrawHighlighted(g, 0, 0);
    highlighted = lit;
    // The decoration's place is in scene coordinates, not relative to the table as the coin's and
    // the food's are.
    if (hasDecor && !decorPictures.empty() && decorPictures[0].Get())
        g->DrawImage(decorPictures[0].Get(), decorX, decorY);
    if (hasTip && !coinPictures.empty() && coinPictures[0].Get()) {
        // Only a blinking coin takes the alpha; a waiting one is drawn at full strength. Colouring
        // is switched off afterwards so the food and the eater keep their own colours.
        if (blinking) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, blinkAlpha));
        }
        g->DrawImageCel(coinPictures[0].Get(), static_cast<int>(x + static_cast<float>(coinOffsetX)),
                        static_cast<int>(y + static_cast<float>(coinOffsetY)), coinFrame);
        g->SetColorizeImages(false);
    }
    if (isEating) {
        // The food is centred on its point and mirrored for a customer on side 3.
        if (QuillImage* food = foodPicture.Get())
            g->DrawImageMirror(food, static_cast<int>(x) + foodX - food->GetWidth() / 2,
                               static_cast<int>(y) + foodY - food->GetHeight() / 2, chairSide == 3);
        if (QuillImage* eater = eaterPicture.Get()) {
            g->PushState();
            const int cols = std::max(eater->GetCols(), 1), rows = std::max(eater->GetRows(), 1);
            const int cellW = eater->GetWidth() / cols, cellH = eater->GetHeight() / rows;
            // Cuts the current cel out of the sheet: with 4 columns and 2 rows, frame 5 is column
            // 1 of row 1.
            const Rect source((eatFrame % cols) * cellW, (eatFrame / cols % rows) * cellH, cellW, cellH);
            Transform transform;
            transform.Scale(eaterScale, eaterScale);
            if (chairSide == 3)
                transform.Scale(-1.0f, 1.0f);
            // Half of the scaled cel is added so that eaterDX and eaterDY give its corner: a cel
            // 100 wide at scale 0.5 adds 25. The absolute value keeps the halves positive whatever
            // the sign of the scale.
            const float halfW = std::fabs(static_cast<float>(cellW) * eaterScale / 2.0f);
            const float halfH = std::fabs(static_cast<float>(cellH) * eaterScale / 2.0f);
            g->DrawImageTransform(eater, transform, source, x + static_cast<float>(eaterDX) + halfW,
                                  y + static_cast<float>(eaterDY) + halfH);
            g->PopState();
        }
    }
    DrawProgress(g, true, false, kProgressScale);
    // One table draws the door, so it appears once a frame, over this table's own picture.
    if (deviceIndex == 1 && game && game->interior)
        game->interior->DrawDoor(g);
    g->PopState();
}

// Changes all tables of the manager, whichever table it is called on. Level 2 on stage 3 loads
// "data/stage_3/table_2_0" with the chairs "chair_2_1" and "chair_2_3". Init loads design 1, so
// another design has to be applied after it.
void Table::ReloadLooks(int tablesLevel) {
    if (!game || !game->tables)
        return;
    const int stage = CurrentStage();
    for (Table* table : game->tables->tables) {
        table->pictures = {DevicePicture(FormatString("data/stage_%d/table_%d_0", stage, tablesLevel))};
        if (QuillImage* picture = table->pictures[0].Get())
            picture->SetCols(1);
        table->chairs[0].pictures = {DevicePicture(FormatString("data/stage_%d/chair_%d_1", stage, tablesLevel))};
        table->chairs[1].pictures = {DevicePicture(FormatString("data/stage_%d/chair_%d_3", stage, tablesLevel))};
    }
}

} // namespace Quill
