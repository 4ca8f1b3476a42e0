#pragma once

#include "framework/graphics/ImageManager.h"

#include <string>
#include <vector>

namespace Quill {

class TInterier_Manager;

// What the upgrade catalogue and the interior window ask of the room, in
// one place: the clown's advertisement value, the effects line, which parts
// may be offered, the designs shown under the pointer and the design
// bought. Buttons are the room's four upgrade buttons (1 walls, 2 floor,
// 3 tables). Every call takes a null room as a room without parts.
namespace InteriorDesigns {

int ClownBonus(const TInterier_Manager* room);
std::wstring EffectsText();
void UpdateAvailable(TInterier_Manager* room);
// The picture list of the walls (button 1) or the floor (button 2); null
// for other buttons.
std::vector<ImageRef>* PartPictures(TInterier_Manager* room, int button);
// The part of the button shows design `picture` (0 the one it had) and its
// button is lit while the pointer is on a design.
void Preview(TInterier_Manager* room, int button, int picture);
void ClearHighlights(TInterier_Manager* room);
// The walls' level, which also picks the door's picture.
void SetWallsLevel(TInterier_Manager* room, int level);
// Buys design `level` for the part of the button (no money changes hands).
void Buy(TInterier_Manager* room, int button, int level);

} // namespace InteriorDesigns

} // namespace Quill
