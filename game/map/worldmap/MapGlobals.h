#pragma once
// The player's profile and the level list, which every part of the map reads:
// named once here for all of the map's files.
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"

namespace Quill::worldmap {

inline GamePlay::Profile* Profile() {
    return GamePlay::Profile::Get();
}

inline Levels_Manager* Levels() {
    return Levels_Manager::Get();
}

} // namespace Quill::worldmap
