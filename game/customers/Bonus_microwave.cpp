/*
 * Heats a cooled layered dish and gives back a hot one. A press copies the dish's kind, upgrades
 * and sauce into the stored fields and uses the dish up; Update ticks the heating, and at its end
 * FinishHeating builds a new dish from those fields and leaves its id in heldItem. LoadFood starts
 * the same cycle for a cold dish already inside. Both starts leave heldItem at -1, so the new dish
 * finds the place free. Which table is drawn, and how far right the machine stands, depends on
 * whether the coffee machine is owned.
 */
#include "game/customers/Bonus_microwave.h"

#include "framework/graphics/Graphics.h"
#include "game/customers/Bonus_sauce.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"

namespace Quill {

namespace {

constexpr int kIndicatorX = 23, kIndicatorY = -38, kIndicatorDrop = 15;

// A missing object, another kind of item or a dish that is still hot is refused.
bool Heatable(const HandObject* item) {
    return item && item->IsLayeredDish() && !item->hot;
}

} // namespace

void Bonus_microwave::Init() {
    deviceIndex = TBonuses_manager::kMicrowave;
    pictures = {DevicePicture("data/game_bonuses/microwave/mcrwave1"),
                DevicePicture("data/game_bonuses/microwave/mcrwave2"),
                DevicePicture("data/game_bonuses/microwave/mcrwave3")};
    drawLayer = 1;
    itemScale = 0.75f;
    progressOffsetX = kIndicatorX;
    progressOffsetY = kIndicatorY;
    progress = 0;
    progressLimit = kHeatTicks;
    charge = 0;
    charged = false;
    // With a recovery time of 0 the first Update raises charge to 1, which is above 0, and so sets
    // charged. The tick that ends a heating does the same right after its reset, so the machine
    // can be used again at once.
    recoveryTime = 0;
    frameDelay = 10;
    animEndFrame = 7;
    centreTablePicture = DevicePicture("data/game_bonuses/centr_table");
    leftTablePicture = DevicePicture("data/game_bonuses/left_table");
    coverPicture = DevicePicture("data/game_bonuses/microwave/cover");
    coverDX = coverDY = 0;
    heldItem = -1;
    processSound.Load(L"data/sounds/microwave_process");
    endSound.Load(L"data/sounds/microwave_end");
    // Without settings the pictures and sounds are set up, but the position, frame box and food
    // point keep their earlier values.
    if (!settings)
        return;
    CounterBonuses::Place(*this, settings->bonusMicrowave, CounterBonuses::MicrowaveShift(), tableDX, tableDY);
}

void Bonus_microwave::OnMouseOver() {
    if (!game || heldItem != -1 || !charged || active)
        return;
    if (Heatable(game->FindHandObject(game->heldItemId))) {
        highlighted = true;
        game->hoverDevice = this;
    }
}

void Bonus_microwave::OnMouseDown() {
    if (!game || game->GetHandObjectKind(game->heldItemId) != 'f')
        return;
    HandObject* dish = game->FindHandObject(game->heldItemId);
    if (!busy && charge >= recoveryTime && heldItem == -1 && Heatable(dish)) {
        processSound.Play();
        TakeIn(dish);
        // The dish has just been marked used, so the hand must let go of its id as well.
        game->heldItemId = -1;
        active = true;
        busy = true;
        animating = true;
        animEndFrame = -1;
        // Only a dish that went in moves the tutorial on; a refused one
        // (still charging, already hot) leaves the step waiting.
        if (game->IsTutorialActive())
            game->NextTutorialStep();
    }
}

// The fields are copied before the dish is marked used, because FinishHeating has no other source
// for them. The effect is stopped by the dish's id, so it does not outlive the dish.
void Bonus_microwave::TakeIn(HandObject* dish) {
    highlighted = false;
    storedType = dish->itemType;
    storedUpgrades = dish->upgrades;
    storedSauce = dish->sauced;
    dish->SetPosition(0.0f, 0.0f);
    dish->SetUsed();
    dish->SetDropped();
    game->StopHandObjectEffect(dish->id);
}

// An empty machine or a hot dish is left alone. Unlike a press, this sets busy but neither active
// nor animating, and starts no hum.
void Bonus_microwave::LoadFood() {
    HandObject* dish = game ? game->FindHandObject(heldItem) : nullptr;
    if (!dish || dish->hot)
        return;
    TakeIn(dish);
    busy = true;
    // Cleared last, since the dish was looked up through heldItem; FinishHeating writes the new
    // dish's id here.
    heldItem = -1;
}

void Bonus_microwave::Update() {
    if (TickProgress()) {
        active = false;
        charge = 0;
        charged = false;
        FinishHeating();
        if (game && game->IsTutorialActive())
            game->NextTutorialStep();
    }
    if (!charged && ++charge > recoveryTime)
        charged = true;
    AnimateFrame(0, animEndFrame);
}

// Without a game the sounds still change over, but no dish is created.
void Bonus_microwave::FinishHeating() {
    processSound.Stop();
    endSound.Play();
    if (!game)
        return;
    heldItem = game->CreateHandObject('f', storedType);
    HandObject* dish = game->FindHandObject(heldItem);
    if (!dish)
        return;
    // The stored flags go only onto a list of the same length. With 4 stored flags and a new dish
    // that has 5, the new dish keeps its own.
    if (dish->upgrades.size() == storedUpgrades.size())
        dish->upgrades = storedUpgrades;
    dish->SetHot(true);
    dish->sauced = storedSauce;
    dish->microwaved = true;
    // It cools from now on like any dish taken off its device.
    dish->served = false;
    dish->unplaced = false;
    dish->BringToFront();
}

void Bonus_microwave::PutItem(int itemId) {
    CounterBonuses::HoldItem(*this, itemId);
}

void Bonus_microwave::RemoveItem(int) {
    heldItem = -1;
}

// Draw and ShowsPixelAt both take the table from here, so what is drawn and what the mouse hits
// stay in step.
QuillImage* Bonus_microwave::Table(int* left, int* top, bool* turned) const {
    *left = static_cast<int>(x) + tableDX;
    *top = static_cast<int>(y) + tableDY;
    *turned = !CounterBonuses::OwnsCoffee();
    return *turned ? leftTablePicture.Get() : centreTablePicture.Get();
}

QuillImage* Bonus_microwave::Machine() const {
    // The highlight wins over the heating picture when both apply.
    const int picture = highlighted ? 1 : busy ? 2 : 0;
    return size_t(picture) < pictures.size() ? pictures[size_t(picture)].Get() : nullptr;
}

bool Bonus_microwave::ShowsPixelAt(int px, int py) const {
    if (CelShowsPixel(Machine(), static_cast<int>(x), static_cast<int>(y), frame, px, py))
        return true;
    int left = 0, top = 0;
    bool turned = false;
    QuillImage* table = Table(&left, &top, &turned);
    if (!table)
        return false;
    const int u = px - left;
    // The turned table is drawn mirrored, so the tested column is mirrored too: in a table 100
    // wide, column 0 on screen reads column 99 of the picture.
    return IsOpaquePixel(table, turned ? table->GetWidth() - 1 - u : u, py - top);
}

void Bonus_microwave::Draw(Graphics* g) {
    g->PushState();
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    int left = 0, top = 0;
    bool turned = false;
    if (QuillImage* table = Table(&left, &top, &turned)) {
        if (turned)
            g->DrawImageMirror(table, left, top, true);
        else
            g->DrawImage(table, left, top);
    }
    if (QuillImage* image = Machine())
        g->DrawImageCel(image, ix, iy, frame);
    if (heldItem != -1)
        DrawItem(g, -1);
    // The offset goes from -38 to -23 for this one call. If it were not put back, the indicator
    // would sink 15 more pixels with each frame drawn.
    progressOffsetY += kIndicatorDrop;
    DrawProgress(g, true, false, 1.0f);
    progressOffsetY -= kIndicatorDrop;
    g->PopState();
}

// While a dish is held, either id goes to the food point unchecked; an empty machine accepts only
// a layered dish.
void Bonus_microwave::PlaceItem(int itemId) {
    if (itemId == -1 || heldItem != -1) {
        PlaceItemAt(itemId == -1 ? heldItem : itemId, itemPointX, itemPointY, false, false);
        return;
    }
    const HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (item && item->IsLayeredDish())
        PlaceItemAt(itemId, itemPointX, itemPointY, false, false);
}

void Bonus_microwave::PlaceItems() {
    if (heldItem != -1)
        PlaceItem(-1);
}

// The held dish lies at the food point, inside the window; a dish in the
// hand is previewed there too, without its sauce and hot marks, under the
// glass of the door.
void Bonus_microwave::DrawItem(Graphics* g, int itemId) {
    if (itemId == -1 || heldItem != -1) {
        TDevice::DrawItem(g, itemId == -1 ? heldItem : itemId, itemPointX, itemPointY, 0, false);
        return;
    }
    HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item || !item->IsLayeredDish())
        return;
    const bool sauced = item->sauced, hot = item->hot;
    // The preview changes the real dish in the hand, so both flags are saved first and put back
    // right after drawing; otherwise hovering would cost the dish its sauce and heat.
    item->sauced = item->hot = false;
    TDevice::DrawItem(g, itemId, itemPointX, itemPointY, 0, false);
    item->sauced = sauced;
    item->hot = hot;
    if (highlighted)
        if (QuillImage* cover = coverPicture.Get())
            g->DrawImage(cover, static_cast<int>(x) + coverDX, static_cast<int>(y) + coverDY);
}

} // namespace Quill
