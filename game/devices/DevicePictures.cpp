/*
 * Helpers that devices share for loading pictures, finding places in the settings and dealing with
 * a staff member the player is holding. They keep no state of their own and work on the device,
 * image or flag at hand. DrawHeldStaffPreview shows where the held member would stand on the
 * hovered device, and OfferHeldStaff tries to put the member there.
 */
#include "game/devices/DevicePictures.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/TDevice.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

ImageRef DevicePicture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

ImageRef WorkPicture(const std::string& path, const sDeviceAnim* grid, int personType) {
    ImageRef picture = DevicePicture(path);
    // The grid is written to the image itself, not to the reference returned. A negative
    // personType leaves it untouched, and a columns or rows list too short for the type leaves
    // that one value as it was.
    if (QuillImage* image = picture.Get(); image && grid && personType >= 0) {
        if (size_t(personType) < grid->cols.size())
            image->SetCols(std::max(grid->cols[size_t(personType)], 1));
        if (size_t(personType) < grid->rows.size())
            image->SetRows(std::max(grid->rows[size_t(personType)], 1));
    }
    return picture;
}

const sPlace* PlaceInRow(const TXML_params* settings, const RowLists& rows, int32_t position, int32_t slot) {
    if (!settings)
        return nullptr;
    // Position 0 picks the first list, 1 the second and any other value the third, so the index
    // stays within the three lists.
    const std::vector<sPlace>& row = settings->*rows[position == 0 ? 0 : position == 1 ? 1 : 2];
    return slot >= 0 && size_t(slot) < row.size() ? &row[size_t(slot)] : nullptr;
}

void SetUpPurchaseTab(TDevice& tab) {
    // The order fixes the picture indices. The pictures are appended, so a second call on the same
    // tab would add them again.
    for (const char* path : {"data/upgrade/tab", "data/upgrade/tab", "data/upgrade/tab_2", "data/upgrade/out_of_order"})
        tab.pictures.push_back(DevicePicture(path));
    if (const TXML_params* settings = TInstances::Get()->settings) {
        tab.frameDx = settings->upgradeTabPic.pic_x;
        tab.frameDy = settings->upgradeTabPic.pic_y;
        tab.frameWidth = settings->upgradeTabPic.pic_wid;
        tab.frameHeight = settings->upgradeTabPic.pic_hei;
    }
    tab.layerFlag = true;
}

void DrawHeldStaffPreview(Graphics* g, const TDevice& device) {
    TGame* game = TInstances::Get()->game;
    if (!game || !game->IsHoldingStaff() || game->hoverDevice != &device)
        return;
    const HandObject* held = game->FindHandObject(game->heldItemId);
    const Staff* member = game->staff ? game->staff->heldStaff : nullptr;
    QuillImage* figure = held && !held->pictures.empty() ? held->pictures[0].Get() : nullptr;
    if (!figure || !member)
        return;
    const int type = member->personType;
    // With the device at x 200, a staff point of 40 and an anchor of 15, the figure is drawn at x
    // 225.
    g->DrawImageCel(figure,
                    static_cast<int>(static_cast<float>(device.GetStaffPointX(type) - member->GetAnchorX()) + device.x),
                    static_cast<int>(static_cast<float>(device.GetStaffPointY(type) - member->GetAnchorY()) + device.y),
                    0);
}

} // namespace Quill

namespace Quill {

// True means a staff member was in hand and the offer was dealt with, even if it was refused;
// false leaves the caller to go on as usual.
bool OfferHeldStaff(TDevice& device, bool hasStaff, bool& staffCallPending) {
    TGame* game = device.game;
    if (!game || !game->IsHoldingStaff())
        return false;
    if (hasStaff) {
        if (game->staff)
            game->staff->PlayPutRefusal();
    } else {
        // Set before the send, so the flag is already up if the send leads back to the device.
        staffCallPending = true;
        game->SendHandObjectToDevice(&device);
    }
    return true;
}

} // namespace Quill
