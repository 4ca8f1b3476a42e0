#include "game/settings/TXML_params.h"

#include "engine/system/KMiscTools.h"
#include "framework/xml/XMLParser.h"
#include "game/settings/SettingsXml.h"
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
    // Six loaders walk the in-game file, each as if it read the file itself:
    // it is read and parsed once for all of them.
    m_ingame = std::make_unique<SettingsXml::StartElements>(SettingsXml::kIngameSettingsFile);
    LoadOwnSections();
    LoadFoods();
    LoadUI();
    LoadFurniture();
    LoadClients();
    LoadStages();
    m_ingame.reset();
    LoadComics();
    LoadMapTutorial();
    LoadStatisticTutorial();
    LoadBoxTutorial();
    LoadLevels();
    ReportShortLists();
}

void TXML_params::WalkIngame(const char* loader, const std::function<void(const XMLElement&)>& visit) const {
    if (m_ingame)
        m_ingame->Walk(loader, visit);
    else
        SettingsXml::WalkStartElements(SettingsXml::kIngameSettingsFile, loader, visit);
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
