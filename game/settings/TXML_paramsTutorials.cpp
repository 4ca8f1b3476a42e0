// The story comics list and the layouts of the map, statistics and box
// tutorial windows.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;

void TXML_params::LoadComics() {
    const std::wstring show = L"Settings/Show";
    WalkStartElements("data/properties/comics/comics_settings.xml", "LoadComics", [&](const XMLElement& e) {
        if (e.section != show || !Contains(e.value, L"Comics_"))
            return;
        // The two characters after "Comics_": "Comics_123" is comics 12.
        const std::wstring number = e.value.size() > 7 ? e.value.substr(7, 2) : std::wstring();
        // A bare "Comics_" has seven characters, leaves an empty text and is entered as 0;
        // "Comics_3" gives 3. The cut counts from the start of the name, so the prefix has to open
        // it.
        int value = 0;
        StringToInt(number, &value);
        // Appended in file order with no sorting and no check for duplicates; the list is not
        // emptied here, unlike the tutorial steps.
        mComicsLevels.push_back(value);
    });
}

// The map's arrow centre comes from the InfoWindow section, apart from the steps, which is why
// LoadTutorial takes two section paths.
void TXML_params::LoadMapTutorial() {
    LoadTutorial("LoadMapTutorial", "data/properties/settings.xml", L"Settings/Map/Tutorial",
                 L"Settings/Map/InfoWindow", mMapTutorialSteps, mMapTutorialOkPos, mMapTutorialTextRect,
                 mMapTutorialArrowCentre);
}

// The arrow stands among the steps here, so the same path is passed twice.
void TXML_params::LoadStatisticTutorial() {
    LoadTutorial("LoadStatisticTutorial", "data/properties/settings.xml", L"Settings/Statistic/Tutorial",
                 L"Settings/Statistic/Tutorial", mStatisticTutorialSteps, mStatisticTutorialOkPos,
                 mStatisticTutorialTextRect, mStatisticTutorialArrowCentre);
}

void TXML_params::LoadBoxTutorial() {
    LoadTutorial("LoadBoxTutorial", "data/properties/box_tutorial.xml", L"Box_tutorial", L"Box_tutorial",
                 mBoxTutorialSteps, mBoxTutorialOkPos, mBoxTutorialTextRect, mBoxTutorialArrowCentre);
}

// The step list is emptied first, so a reload leaves only the new steps;
// the layout values keep what they hold when the file gives none.
void TXML_params::LoadTutorial(const char* loader, const char* path, const std::wstring& section,
                               const std::wstring& arrowSection, std::vector<sTutorialStep>& steps, sPoint& okPos,
                               Rect& textRect, sPoint& arrowCentre) {
    steps.clear();
    WalkStartElements(path, loader, [&](const XMLElement& e) {
        if (e.section == section) {
            // Steps are kept in file order; the number in the name is not read, so moving an
            // element in the file moves its step.
            if (Contains(e.value, L"Step_")) {
                sTutorialStep step;
                step.x = Int(e, L"x");
                step.y = Int(e, L"y");
                step.arrowTargetX = Int(e, L"arrow_x");
                step.arrowTargetY = Int(e, L"arrow_y");
                step.arrowBaseX = Int(e, L"arrow_0_x");
                step.arrowBaseY = Int(e, L"arrow_0_y");
                step.showArrow = Flag(e, L"showarrow");
                step.hasOk = Flag(e, L"ok");
                steps.push_back(step);
            }
            // A single value rather than a list: a second Ok in the section would replace the
            // first.
            if (e.value == L"Ok")
                okPos = Point(e, L"but_x", L"but_y");
            if (e.value == L"Text")
                textRect = Rect(Int(e, L"rect_x"), Int(e, L"rect_y"), Int(e, L"rect_wid"), Int(e, L"rect_hei"));
        }
        // A test of its own, not an else of the one above: where both paths are equal, as for the
        // statistics and box windows, an else would skip the Arrow element and leave the centre
        // unread.
        if (e.section == arrowSection && e.value == L"Arrow")
            arrowCentre = Point(e, L"rotate_c_x", L"rotate_c_y");
    });
}

} // namespace Quill
