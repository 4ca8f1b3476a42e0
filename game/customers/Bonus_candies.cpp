/*
 * Lends the player a plate of candies and tracks it between its home spot and the hand. A pick-up
 * creates a hand object of kind 'c' and clears plateHome; a second press, a release or the last
 * candy sends that object back, and PutItem deletes it and sets plateHome again. The charge count
 * lives here and not in the carried object, so it survives each trip until Init sets it back to
 * full.
 */
#include "game/customers/Bonus_candies.h"

#include "framework/graphics/Graphics.h"
#include "game/customers/Client.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>

namespace Quill {

namespace {

// Offsets from the plate's top left corner. DrawAt uses the first entries only, so with 3 charges
// the spots 0 to 2 are filled and candies vanish from the end of the list.
const sPoint kCandyPoints[Bonus_candies::kCapacity] = {{12, 3}, {1, 8},   {30, 5},  {21, 12},
                                                      {8, 14},  {31, 17}, {21, 22}, {2, 20}};

// A picture that did not load counts as 0 wide, so callers can do their sums without a check.
int Width(const ImageRef& picture) {
    return picture.Get() ? picture.Get()->GetWidth() : 0;
}
int Height(const ImageRef& picture) {
    return picture.Get() ? picture.Get()->GetHeight() : 0;
}

} // namespace

void Bonus_candies::Init() {
    deviceIndex = TBonuses_manager::kCandies;
    pictures.assign(1, DevicePicture("data/game_bonuses/candies_plate_2_0"));
    drawLayer = 100;
    x = 167.0f;
    y = 189.0f;
    frameDx = 1;
    frameDy = 13;
    frameWidth = 61;
    frameHeight = 37;
    depthOffset = 62;
    // Items sent home land on the middle of the plate.
    itemPositions.assign(1, sPoint{Width(pictures.front()) / 2, Height(pictures.front()) / 2});
    itemPointX = itemPointY = 0;
    level = 1;
    capacity = kCapacity;
    charges = kCapacity;
    candyPoints.assign(std::begin(kCandyPoints), std::end(kCandyPoints));
    plateHome = true;
    candyPicture = DevicePicture("data/game_bonuses/candy_2");
    candyValue = kCandyValue;
}

bool Bonus_candies::PlateInHand() const {
    return game && game->GetHandObjectKind(game->heldItemId) == 'c';
}

void Bonus_candies::OnMouseDown() {
    if (!game)
        return;
    if (PlateInHand())
        ReturnPlate();
    else if (game->heldItemId == -1 && plateHome && charges > 0)
        TakePlate();
}

void Bonus_candies::OnMouseUp() {
    if (PlateInHand())
        ReturnPlate();
}

// The carried plate is a scene item that starts on the first candy's spot.
void Bonus_candies::TakePlate() {
    HandObject* plate = game->FindHandObject(game->CreateHandObject('c', -1));
    if (!plate)
        return;
    const ImageRef own = plate->pictures.empty() ? ImageRef() : plate->pictures.front();
    // The spot is a corner, so half the item's own size is added to get a centre: a picture 20
    // wide starts at 167 + 12 + 10 = 189.
    plate->x = x + static_cast<float>(candyPoints.front().x + Width(own) / 2);
    plate->y = y + static_cast<float>(candyPoints.front().y + Height(own) / 2);
    plate->OnMouseDown();
    // The hand may refuse (a pick-up still settling): the plate stays home
    // and the new item goes, or the plate would be away for good.
    if (game->heldItemId != plate->id) {
        game->DeleteItem(plate->id);
        return;
    }
    plateHome = false;
}

void Bonus_candies::ReturnPlate() {
    if (PlateInHand())
        game->SendHandObjectToDevice(this);
}

// Each pick-up makes a new plate item, so the one that lands is let go.
void Bonus_candies::PutItem(int itemId) {
    plateHome = true;
    if (!game)
        return;
    // The hand is emptied before the item is deleted, so heldItemId does not go on naming a
    // deleted item.
    game->heldItemId = -1;
    if (game->GetHandObjectKind(itemId) == 'c') {
        game->DeleteItem(itemId);
        game->RefreshObjectList();
    }
}

void Bonus_candies::GiveCandy(Client* client) {
    if (game && game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Bonus_candies, true);
    // Held at zero: a level of 2500 becomes 0, one of 9000 becomes 5000.
    if (client)
        client->waitingLevel = std::max(0, client->waitingLevel - candyValue);
    // A charge is spent even when client is null.
    if (--charges <= 0)
        ReturnPlate();
}

void Bonus_candies::Draw(Graphics* g) {
    if (!plateHome)
        return;
    g->PushState();
    const bool blinking = StartBlink(g);
    const ImageRef& plate = pictures.empty() ? candyPicture : pictures.front();
    // DrawAt wants a centre and takes the same rounded-down half off again, so the plate's corner
    // lands exactly on x, y.
    DrawAt(g, static_cast<int>(x) + Width(plate) / 2, static_cast<int>(y) + Height(plate) / 2);
    if (blinking)
        g->SetColorizeImages(false);
    g->PopState();
}

void Bonus_candies::DrawAt(Graphics* g, int cx, int cy) {
    QuillImage* plate = pictures.empty() ? nullptr : pictures.front().Get();
    if (!plate)
        return;
    const int left = cx - plate->GetWidth() / 2, top = cy - plate->GetHeight() / 2;
    g->DrawImage(plate, left, top);
    QuillImage* candy = candyPicture.Get();
    for (int i = 0; candy && i < charges && i < int(candyPoints.size()); ++i)
        g->DrawImage(candy, left + candyPoints[size_t(i)].x, top + candyPoints[size_t(i)].y);
}

} // namespace Quill
