/*
 * Gives callers the effects text and access to the room's wall and floor parts, whose picture
 * lists and level stay in the room itself.
 */
#include "game/devices/InteriorDesigns.h"

#include "game/devices/TInterier_Manager.h"
#include "game/floor/FloorText.h"

namespace Quill::InteriorDesigns {

int ClownBonus(const TInterier_Manager* room) {
    (void)room;
    return 0;
}

std::wstring EffectsText() {
    return StringOf(L"IDS_UPG_BW_INTERIER_EFFECTS");
}

void UpdateAvailable(TInterier_Manager* room) {
    (void)room;
}

std::vector<ImageRef>* PartPictures(TInterier_Manager* room, int button) {
    if (!room)
        return nullptr;
    // A part the room lacks ends as null just like an unknown button, so callers must test the
    // result. The pointer leads into the part itself and is valid only as long as that part.
    TInterier_Manager::sUpgrade* part = button == 1 ? room->wallsPart : button == 2 ? room->floorPart : nullptr;
    return part ? &part->pictures : nullptr;
}

void Preview(TInterier_Manager* room, int button, int picture) {
    (void)room;
    (void)button;
    (void)picture;
}

void ClearHighlights(TInterier_Manager* room) {
    (void)room;
}

void SetWallsLevel(TInterier_Manager* room, int level) {
    if (room && room->wallsPart)
        room->wallsPart->level = level;
}

void Buy(TInterier_Manager* room, int button, int level) {
    (void)room;
    (void)button;
    (void)level;
}

} // namespace Quill::InteriorDesigns
