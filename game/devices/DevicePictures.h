#pragma once

#include "framework/graphics/ImageManager.h"

#include <string>

namespace Quill {

// A shared picture of the kitchen's devices by its path under the program
// folder, without extension; an empty handle when no application runs.
ImageRef DevicePicture(const std::string& path);

class TDevice;

// The purchase tab over a kitchen slot: its pictures (offered, offered,
// bought, out of order), its picture rectangle from the settings, drawn in
// the front pass.
void SetUpPurchaseTab(TDevice& tab);

class Graphics;

// While the pointer holds a staff member over the device, the member's
// figure where it would stand to work there.
void DrawHeldStaffPreview(Graphics* g, const TDevice& device);

} // namespace Quill
