// The stages of the campaign: "Settings/Stages" of settings_ingame.xml.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;
using namespace std::string_view_literals;

void TXML_params::LoadStages() {
    WalkIngame("LoadStages", [&](const XMLElement& e) {
        if (e.section != L"Settings/Stages"sv)
            return;
        const std::wstring& name = e.value;
        if (name == L"Levels"sv) {
            // Always eight stages; a stage the element leaves out is (0, 0).
            for (int s = 1; s <= 8; ++s)
                mStageLevels.push_back({Int(e, Numbered("s%d_s", s)), Int(e, Numbered("s%d_e", s))});
        }
        if (name == L"GameComplete"sv)
            mGameCompleteLevel = Int(e, L"level_compl_ind");
        // The number in the name is not read: the n-th stage element of the
        // file is stage n.
        if (Contains(name, L"Stage_"sv)) {
            mStageDoor1.push_back(Point(e, L"Door_x_1", L"Door_y_1"));
            mStageDoor2.push_back(Point(e, L"Door_x_2", L"Door_y_2"));
            mStageOrders.push_back(Int(e, L"Orders"));
            mStageTracks.push_back(Int(e, L"Track"));
            mStageWallCosts.push_back(Int(e, L"Wall_Cost"));
            mStageFloorCosts.push_back(Int(e, L"ClientFloor_Cost"));
            mStageTablesCosts.push_back(Int(e, L"Tables_Cost"));
            mStageDecor1.push_back(Point(e, L"Decor_x_1", L"Decor_y_1"));
            mStageDecor2.push_back(Point(e, L"Decor_x_2", L"Decor_y_2"));
        }
    });
}

} // namespace Quill
