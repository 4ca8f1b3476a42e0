#pragma once

#include "framework/graphics/ImageManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

// A shared picture of the kitchen's devices by its path under the program
// folder, without extension; an empty handle when no application runs.
ImageRef DevicePicture(const std::string& path);

class TDevice;

class TXML_params;
struct sDeviceAnim;
struct sPlace;

// A worker's work animation for a person type: the picture at path, cut
// into the cel grid of that type in a device's work animation settings
// (kept as it is without them).
ImageRef WorkPicture(const std::string& path, const sDeviceAnim* grid, int personType);

// The settings place of a slot in the row of a kitchen position (0 left,
// 1 right, 2 bottom) from a kind of device's three row lists (its places or
// its zones in sDeviceRows); null without settings or past the end of the
// row.
using RowLists = std::vector<sPlace> TXML_params::*const[3];
const sPlace* PlaceInRow(const TXML_params* settings, const RowLists& rows, int32_t position, int32_t slot);

// The purchase tab over a kitchen slot: its pictures (offered, offered,
// bought, out of order), its picture rectangle from the settings, drawn in
// the front pass.
void SetUpPurchaseTab(TDevice& tab);

// A click on a device while the hand holds a staff member: the member is
// sent to a device without one (which then waits for its arrival), or the
// refusal sounds. False when the hand holds no staff member.
bool OfferHeldStaff(TDevice& device, bool hasStaff, bool& staffCallPending);

class Graphics;

// While the pointer holds a staff member over the device, the member's
// figure where it would stand to work there.
void DrawHeldStaffPreview(Graphics* g, const TDevice& device);

} // namespace Quill
