#include "game/devices/DevicePictures.h"

#include "framework/app/QuillAppBase.h"

namespace Quill {

ImageRef DevicePicture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

} // namespace Quill
