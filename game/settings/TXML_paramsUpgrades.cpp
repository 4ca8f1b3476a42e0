// The staff's working times of upgrades.xml, and global.xml.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "engine/system/KMiscTools.h"
#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;

namespace {

constexpr const char* kUpgradesFile = "data/properties/upgrades.xml";

// The devices ask for one time per device level and for the three coffee
// times; a reader past the end of a short list gets 0 (SettingAt), and the
// shortfall is logged here once per load.
void ReportShortList(const char* name, size_t size, size_t needed) {
    if (size < needed)
        KMiscTools::log("Quill::TXML_params::LoadUpgrades: WARNING : %s holds %d of %d entries; the rest read 0", name,
                        static_cast<int>(size), static_cast<int>(needed));
}

} // namespace

void TXML_params::LoadUpgrades() {
    const std::wstring upgrades = L"Settings/Upgrades";
    const std::wstring foods = L"Settings/Upgrades/Foods";
    const bool read = WalkStartElements(kUpgradesFile, "LoadUpgrades", [&](const XMLElement& e) {
        const std::wstring& name = e.value;
        if (e.section == upgrades) {
            if (name == L"Stove") {
                for (int d = 0; d <= 3; ++d)
                    mStoveTimes.push_back(TimesHundred(Int(e, Numbered("Time_%d", d))));
                mCoffeeTimes.push_back(TruncatedTicks(e, L"Time_Bonus"));
            } else if (name == L"FoodUpgrades") {
                for (int d = 0; d <= 3; ++d)
                    mFoodUpgradeTimes.push_back(Double(e, Numbered("Time_%d", d)) * 100.0);
                mFoodUpgradeProvision = Int(e, L"Provision_1");
                mCoffeeTimes.push_back(TruncatedTicks(e, L"Time_Bonus"));
            } else if (name == L"SingleFoodMakers") {
                for (int d = 0; d <= 3; ++d)
                    mSingleMakerTimes.push_back(TimesHundred(Int(e, Numbered("Time_%d", d))));
                mSingleMakerProvision = Int(e, L"Provision_1");
                mCoffeeTimes.push_back(TruncatedTicks(e, L"Time_Bonus"));
            }
        } else if (e.section == foods) {
            // The number only admits the element; its place in the file is
            // its place in the list.
            for (int d = 1; d <= 5; ++d) {
                if (name == Numbered("Food_%d", d)) {
                    mFoodProvisions.push_back({Int(e, L"Provision_1"), Int(e, L"Provision_2")});
                    break;
                }
            }
        }
    });
    if (!read)
        return; // logged by the walk
    ReportShortList("Stove Time_0..3", mStoveTimes.size(), 4);
    ReportShortList("FoodUpgrades Time_0..3", mFoodUpgradeTimes.size(), 4);
    ReportShortList("SingleFoodMakers Time_0..3", mSingleMakerTimes.size(), 4);
    ReportShortList("Time_Bonus", mCoffeeTimes.size(), 3);
}

void TXML_params::LoadGlobal() {
    // Nothing of the file is kept here: the sound player reads the music
    // speeds of "Settings/Global" itself. The walk still reports a missing or
    // broken file.
    WalkStartElements("data/properties/global.xml", "LoadGlobal", [](const XMLElement&) {});
}

} // namespace Quill
