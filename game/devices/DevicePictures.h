#pragma once

#include "framework/graphics/ImageManager.h"

#include <string>

namespace Quill {

// A shared picture of the kitchen's devices by its path under the program
// folder, without extension; an empty handle when no application runs.
ImageRef DevicePicture(const std::string& path);

} // namespace Quill
