#include "game/floor/Staff.h"

#include "game/settings/TXML_params.h"

namespace Quill {

Staff::sBody::~sBody() = default;

Staff::Staff() = default;

Staff::~Staff() = default;

namespace {

// The standing picture's rectangle of a person type; null when the
// settings have none, and the worker then stands on its position.
const sPlace* StandRect(const TXML_params* settings, int personType) {
    if (!settings || personType < 0)
        return nullptr;
    const auto& stands = settings->mAnimPictures[PersonAnim::Stand];
    return size_t(personType) < stands.size() ? &stands[size_t(personType)] : nullptr;
}

} // namespace

int Staff::GetAnchorX() const {
    const sPlace* stand = StandRect(settings, personType);
    return stand ? stand->pic_x + stand->pic_wid / 2 : 0;
}

int Staff::GetAnchorY() const {
    const sPlace* stand = StandRect(settings, personType);
    return stand ? stand->pic_y + stand->pic_hei : 0;
}

} // namespace Quill
