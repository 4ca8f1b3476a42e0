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
    const SettingsXml::DamageReports damage;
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
    // The lists fall short of a damaged in-game file by the hundred: its one
    // line says what is not used.
    if (!damage.Damaged(SettingsXml::kIngameSettingsFile))
        ReportShortLists();
}

void TXML_params::WalkIngame(const char* loader, const std::function<void(const XMLElement&)>& visit) const {
    if (m_ingame)
        m_ingame->Walk(loader, visit);
    else
        SettingsXml::WalkStartElements(SettingsXml::kIngameSettingsFile, loader, visit);
}

// Every rule is its own test, as the file names its elements: the rows are
// read side by side, each into its own list.
void TXML_params::ReadDeviceRows(const XMLElement& e, const sDeviceRows& rows) {
    static const wchar_t* const kSides[] = {L"left_", L"right_", L"bottom_"};
    for (int side = 0; side < 3; ++side) {
        if (SettingsXml::ContainsJoined(e.value, rows.place, kSides[side])) {
            (this->*rows.places[side]).push_back(SettingsXml::Place(e));
            if (rows.itemPoints)
                (this->*rows.itemPoints).push_back(SettingsXml::Point(e, L"item_x", L"item_y"));
        }
        if (SettingsXml::ContainsJoined(e.value, rows.zone, kSides[side]))
            (this->*rows.zones[side]).push_back(SettingsXml::Zone(e));
    }
    for (const wchar_t* inOut : {L"InOut_left", L"InOut_bottom", L"InOut_right"})
        if (SettingsXml::Contains(e.value, inOut))
            (this->*rows.inOut).push_back(SettingsXml::Point(e, L"dx", L"dy"));
    if (SettingsXml::Contains(e.value, L"Device_"))
        (this->*rows.anims).push_back(SettingsXml::DeviceAnim(e));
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
