#include "game/settings/TXML_params.h"

#include "engine/system/KMiscTools.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

TXML_params::TXML_params() {
    TInstances::Get()->settings = this;
}

TXML_params::~TXML_params() {
    // A record deleted while another one is registered leaves that one alone.
    if (TInstances::Get()->settings == this)
        TInstances::Get()->settings = nullptr;
}

void TXML_params::Load() {
    LoadOwnSections();
    // The in-game loaders of settings_ingame.xml run here, before the stages.
    LoadStages();
    LoadComics();
    LoadMapTutorial();
    LoadStatisticTutorial();
    LoadBoxTutorial();
    LoadLevels();
}

const sLevel& TXML_params::GetLevel(int level) const {
    if (levels.empty()) {
        if (!m_emptyLevelsLogged)
            KMiscTools::log("Quill::TXML_params::GetLevel: WARNING : no story levels loaded; level %d reads zeros",
                            level);
        m_emptyLevelsLogged = true;
        return m_emptyLevel;
    }
    const int last = static_cast<int>(levels.size());
    return levels[static_cast<size_t>(std::clamp(level, 1, last) - 1)];
}

} // namespace Quill
