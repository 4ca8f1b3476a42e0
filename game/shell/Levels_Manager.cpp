#include "game/shell/Levels_Manager.h"

namespace Quill {

Levels_Manager* Levels_Manager::Get() {
    static Levels_Manager manager;
    return &manager;
}

int Levels_Manager::GetStageOfLevel(int) {
    return 1;
}

} // namespace Quill
