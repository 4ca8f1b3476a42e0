/*
 * Puts sauce on a dish and keeps it on the station, and holds the placement helpers that the
 * microwave shares. A click marks the dish in the hand as sauced and sends it to this device;
 * PutItem then records an item through HoldItem, and RemoveItem frees the place. The station takes
 * a new dish only while heldItem is -1. The shift functions read which machines the player owns,
 * and Place applies the result.
 */
#include "game/customers/Bonus_sauce.h"

#include "framework/graphics/Graphics.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"

namespace Quill {

namespace CounterBonuses {

// Profile key numbers of the microwave and the coffee machine.
constexpr int kMicrowaveKey = 5, kCoffeeKey = 6;

// The microwave is asked first: without it the shift is 70 whether or not the coffee machine is
// owned. With the microwave alone it is 50, and with both it is 0.
int SauceShift() {
    if (TBonuses_manager::OwnedValue(kMicrowaveKey) == 0)
        return 70;
    return TBonuses_manager::OwnedValue(kCoffeeKey) == 0 ? 50 : 0;
}

int MicrowaveShift() {
    return OwnsCoffee() ? 0 : 50;
}

bool OwnsCoffee() {
    return TBonuses_manager::OwnedValue(kCoffeeKey) != 0;
}

// Only x is shifted: a place at x 300 with a shift of 50 stands at 350. The table offsets are
// relative to the device, so the table moves along with it.
void Place(TDevice& device, const sBonusDevice& place, int shift, int& tableDX, int& tableDY) {
    device.x = static_cast<float>(place.place.x + shift);
    device.y = static_cast<float>(place.place.y);
    device.frameDx = place.place.pic_x;
    device.frameDy = place.place.pic_y;
    device.frameWidth = place.place.pic_wid;
    device.frameHeight = place.place.pic_hei;
    device.depthOffset = place.foundation_y;
    device.itemPointX = place.food_c_x;
    device.itemPointY = place.food_c_y;
    tableDX = place.table_dx;
    tableDY = place.table_dy;
}

// With -1 the id moves from the hand to the device, so the two never both hold it; an empty hand
// leaves the device at -1. Any other id leaves the hand as it is.
void HoldItem(TDevice& device, int itemId) {
    TGame* scene = device.game;
    if (itemId == -1 && scene) {
        itemId = scene->heldItemId;
        scene->heldItemId = -1;
    }
    device.heldItem = itemId;
    if (HandObject* item = scene ? scene->FindHandObject(itemId) : nullptr)
        item->BringToFront();
}

} // namespace CounterBonuses

namespace {

// A layered dish in the hand that the station can take.
HandObject* DishInHand(TGame* scene) {
    if (!scene)
        return nullptr;
    HandObject* item = scene->FindHandObject(scene->heldItemId);
    return item && item->IsLayeredDish() ? item : nullptr;
}

} // namespace

void Bonus_sauce::Init() {
    deviceIndex = TBonuses_manager::kSauce;
    pictures.assign(1, DevicePicture("data/game_bonuses/sauce"));
    tablePicture = DevicePicture("data/game_bonuses/left_table");
    heldItem = -1;
    if (!settings)
        return;
    drawLayer = settings->bonusSauce.place.priority;
    CounterBonuses::Place(*this, settings->bonusSauce, CounterBonuses::SauceShift(), tableDX, tableDY);
}

void Bonus_sauce::OnMouseOver() {
    if (heldItem == -1 && DishInHand(game)) {
        highlighted = true;
        game->hoverDevice = this;
    }
}

void Bonus_sauce::OnMouseDown() {
    if (!game)
        return;
    if (HandObject* dish = heldItem == -1 ? DishInHand(game) : nullptr) {
        highlighted = false;
        // The mark is set while the dish is still at hand, before it is sent off.
        dish->sauced = true;
        game->SendHandObjectToDevice(this);
    }
    if (game->IsTutorialActive())
        game->NextTutorialStep();
}

void Bonus_sauce::PutItem(int itemId) {
    CounterBonuses::HoldItem(*this, itemId);
}

void Bonus_sauce::RemoveItem(int) {
    heldItem = -1;
}

void Bonus_sauce::PlaceItem(int itemId) {
    PlaceItemAt(itemId == -1 ? heldItem : itemId, itemPointX, itemPointY, false, false);
}

void Bonus_sauce::PlaceItems() {
    if (heldItem != -1)
        PlaceItem(-1);
}

void Bonus_sauce::DrawItem(Graphics* g, int itemId) {
    TDevice::DrawItem(g, itemId == -1 ? heldItem : itemId, itemPointX, itemPointY, 0, false);
}

// The dish lies on the station between its plain pass and its highlight.
void Bonus_sauce::Draw(Graphics* g) {
    g->PushState();
    if (QuillImage* table = tablePicture.Get())
        g->DrawImage(table, static_cast<int>(x) + tableDX, static_cast<int>(y) + tableDY);
    const bool lit = highlighted;
    // The flag is lowered so that DrawHighlighted gives the plain picture, and restored below
    // because the mouse handlers own it. The glow is then drawn by hand, after the dish, so that
    // it lies over both.
    highlighted = false;
    DrawHighlighted(g, 0, frame);
    highlighted = lit;
    if (heldItem != -1)
        DrawItem(g, -1);
    if (lit && !pictures.empty())
        if (QuillImage* image = pictures.front().Get()) {
            g->SetColorizeImages(true);
            g->SetDrawMode(1);
            g->SetColor(Color(255, 255, 255, 150));
            g->DrawImageCel(image, static_cast<int>(x), static_cast<int>(y), frame);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
    g->PopState();
}

} // namespace Quill
