#pragma once

// Pictures and texts the floor's goal displays fetch by name.

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/ImageManager.h"
#include "framework/properties/QuillProperties.h"

#include <string>

namespace Quill {

// The shared picture of that path; empty without an application.
inline ImageRef SharedPicture(const char* path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(std::string(path)) : ImageRef();
}

// The string table's text of the key; empty without an application.
inline std::wstring StringOf(const wchar_t* id) {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(id) : std::wstring();
}

} // namespace Quill
