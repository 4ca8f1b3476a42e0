#include "game/devices/DevicePictures.h"

#include "framework/app/QuillAppBase.h"
#include "game/floor/TDevice.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

namespace Quill {

ImageRef DevicePicture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

void SetUpPurchaseTab(TDevice& tab) {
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

} // namespace Quill
