/*
 * Draws and runs a counter spot whose look and position depend on profile entries and whose one
 * dish is kept as an item number in heldItem. A click or hover is accepted only with a dish in the
 * hand and the spot free; the click leaves the transfer to the game, and PutItem records the dish.
 * PlaceItems moves the spot and takes the dish along, while Draw lays the counter piece, the plate
 * and the dish over each other in that order.
 */
#include "game/devices/FoodCenterTable.h"

#include "framework/graphics/Graphics.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"

namespace Quill {

namespace {

// The profile key numbers of the stations beside the table.
constexpr int kSauceKey = 1, kMicrowaveKey = 5, kCoffeeKey = 6;
// Where the plate lies on the counter piece.
constexpr int kPlateDx = 31, kPlateDy = 8;
constexpr float kCounterY = 390;

// A missing profile or a missing key counts as not owned.
bool Owns(int keyNumber) {
    const GamePlay::Profile* profile = GamePlay::Profile::Get();
    namespace Keys = GamePlay::ProfileKeys;
    return profile && profile->GetInt(Keys::TwoDigitKey(Keys::kBonusPrefix, keyNumber), 0) != 0;
}

} // namespace

FoodCenterTable::FoodCenterTable() = default;
FoodCenterTable::~FoodCenterTable() = default;

void FoodCenterTable::Init(int32_t index) {
    deviceIndex = index;
    heldItem = -1;
    centreTablePicture = DevicePicture("data/game_bonuses/centr_table");
    leftTablePicture = DevicePicture("data/game_bonuses/left_table");
    plainTablePicture = DevicePicture("data/foodcentertable/center_table_0");
    platePicture = DevicePicture("data/foodcentertable/plate");
    // The pictures are loaded before this test, so a table without settings still has something to
    // draw; only its place and dish point keep their earlier values.
    if (!settings)
        return;
    const sPlace& place = settings->mCenterTablePlace;
    PlaceAt(place);
    itemPointX = settings->mCenterTableFoodX;
    itemPointY = settings->mCenterTableFoodY;
}

void FoodCenterTable::Draw(Graphics* g) {
    g->PushState();
    const bool sauce = Owns(kSauceKey), microwave = Owns(kMicrowaveKey);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // The sauce station is asked first: without it the plain piece is drawn even if the microwave
    // is owned. With sauce but no microwave the left piece is drawn mirrored, with both the centre
    // piece.
    if (!sauce) {
        if (QuillImage* image = plainTablePicture.Get())
            g->DrawImage(image, ix, iy);
    } else if (!microwave) {
        if (QuillImage* image = leftTablePicture.Get()) {
            const Rect whole(0, 0, image->GetWidth(), image->GetHeight());
            g->DrawImageMirror(image, Rect(ix, iy, image->GetWidth(), image->GetHeight()), whole, true);
        }
    } else if (QuillImage* image = centreTablePicture.Get()) {
        g->DrawImage(image, ix, iy);
    }
    if (QuillImage* plate = platePicture.Get())
        g->DrawImage(plate, static_cast<int>(x) + kPlateDx, static_cast<int>(y) + kPlateDy);
    if (heldItem != -1)
        DrawItem(g, -1);
    g->PopState();
}

void FoodCenterTable::OnMouseDown() {
    if (!game || game->GetHandObjectKind(game->heldItemId) != 'f')
        return;
    if (heldItem == -1) {
        game->SendHandObjectToDevice(this);
        highlighted = false;
    }
}

void FoodCenterTable::OnMouseOver() {
    if (!game || game->heldItemId == -1 || heldItem != -1 || game->GetHandObjectKind(game->heldItemId) != 'f')
        return;
    highlighted = true;
    game->hoverDevice = this;
}

void FoodCenterTable::PutItem(int itemId) {
    if (!game)
        return;
    if (itemId == -1) {
        heldItem = game->heldItemId;
        game->heldItemId = -1;
    } else {
        heldItem = itemId;
    }
    if (HandObject* item = game->FindHandObject(heldItem))
        item->BringToFront();
    if (game->IsTutorialActive())
        game->NextTutorialStep();
}

void FoodCenterTable::RemoveItem(int) {
    heldItem = -1;
}

void FoodCenterTable::PlaceItem(int itemId) {
    PlaceCounterItem(itemId == -1 ? heldItem : itemId, itemPointX, itemPointY);
}

// The counter pieces of the stations push the table along the counter.
void FoodCenterTable::PlaceItems() {
    const bool sauce = Owns(kSauceKey), microwave = Owns(kMicrowaveKey), coffee = Owns(kCoffeeKey);
    y = kCounterY;
    // The questions come in the same order as in Draw, so piece and position agree: sauce alone
    // gives 430, sauce and microwave 410, all three 360. Coffee counts only once the other two are
    // owned.
    x = !sauce ? 410.0f : !microwave ? 430.0f : !coffee ? 410.0f : 360.0f;
    // Runs after x and y are set, so that the dish is laid out for the new position.
    if (heldItem != -1)
        PlaceItem(-1);
}

void FoodCenterTable::DrawItem(Graphics* g, int itemId) {
    DrawCounterItem(g, itemId == -1 ? heldItem : itemId, itemPointX, itemPointY);
}

} // namespace Quill
