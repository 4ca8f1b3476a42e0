// The tutorial windows' content: their pictures, the box tutorial's steps
// (every window on the screen, Ok steps and pointing steps where the game
// expects them, arrows aimed at the screen) and its texts.
#include "content/support/ContentChecks.h"

#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace contentcheck {
namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;
constexpr int kBoxSteps = 20;
// The steps that wait for Ok: the two openers and the closing step.
bool OkStep(int step) {
    return step == 0 || step == 1 || step == kBoxSteps - 1;
}
// The step of the dish in the hand points nowhere; the pointing steps
// after it aim at a device.
bool ArrowStep(int step) {
    return step >= 3 && step <= kBoxSteps - 2;
}

long Number(const Element& e, const char* attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? 0 : std::strtol(found->second.c_str(), nullptr, 10);
}

bool OnScreen(long x, long y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void checkBoxSteps(Problems& problems) {
    const std::string file = "data/properties/box_tutorial.xml";
    long windowWidth = 0, windowHeight = 0;
    PictureSize("data/map/gui/map/tut_window.png", &windowWidth, &windowHeight);
    long okX = -1, okY = -1;
    std::vector<Element> steps;
    for (const Element& e : elementsOf(file)) {
        if (e.section != "Box_tutorial")
            continue;
        if (e.name.rfind("Step_", 0) == 0)
            steps.push_back(e);
        else if (e.name == "Ok")
            okX = Number(e, "but_x"), okY = Number(e, "but_y");
    }
    if (int(steps.size()) != kBoxSteps) {
        problems.push_back(file + ": " + std::to_string(steps.size()) + " steps, not " + std::to_string(kBoxSteps));
        return;
    }
    // Ok is 73 x 39 and must sit inside the window.
    if (okX < 0 || okY < 0 || okX + 73 > windowWidth || okY + 39 > windowHeight)
        problems.push_back(file + ": Ok lies outside the window");
    for (int step = 0; step < kBoxSteps; ++step) {
        const Element& e = steps[size_t(step)];
        const std::string name = file + " " + e.name;
        if (e.name != "Step_" + std::to_string(step))
            problems.push_back(name + ": out of order, expected Step_" + std::to_string(step));
        const long x = Number(e, "x"), y = Number(e, "y");
        if (x < 0 || y < 0 || x + windowWidth > kScreenWidth || y + windowHeight > kScreenHeight)
            problems.push_back(name + ": the window leaves the screen");
        if ((Number(e, "ok") == 1) != OkStep(step))
            problems.push_back(name + ": ok should be " + (OkStep(step) ? "1" : "0"));
        if ((Number(e, "showarrow") == 1) != ArrowStep(step))
            problems.push_back(name + ": showarrow should be " + (ArrowStep(step) ? "1" : "0"));
        if (!ArrowStep(step))
            continue;
        const long baseX = x + Number(e, "arrow_0_x"), baseY = y + Number(e, "arrow_0_y");
        const long targetX = Number(e, "arrow_x"), targetY = Number(e, "arrow_y");
        if (!OnScreen(targetX, targetY))
            problems.push_back(name + ": the arrow aims off the screen");
        // The arrow starts on the window's edge and points away from it.
        const bool onEdge = (baseX == x || baseX == x + windowWidth || baseY == y || baseY == y + windowHeight) &&
                            baseX >= x && baseX <= x + windowWidth && baseY >= y && baseY <= y + windowHeight;
        const bool inside = targetX > x && targetX < x + windowWidth && targetY > y && targetY < y + windowHeight;
        if (!onEdge || inside)
            problems.push_back(name + ": the arrow should start on the window's edge and aim outside it");
    }
}

} // namespace

void checkTutorials(Problems& problems) {
    for (const char* picture :
         {"data/tutorial/tut_window_big", "data/tutorial/tut_window_medium", "data/tutorial/tut_window_small",
          "data/map/gui/map/tut_window", "data/map/gui/map/direction", "data/map/gui/map/buttons/button_0",
          "data/map/gui/map/buttons/button_1"})
        NeedPicture(problems, picture);
    // Ok is cut from this part of its picture.
    long width = 0, height = 0;
    PictureSize("data/map/gui/map/buttons/button_0.png", &width, &height);
    if (width < 11 + 73 || height < 12 + 39)
        problems.push_back("data/map/gui/map/buttons/button_0.png: smaller than the Ok cel at (11, 12, 73 x 39)");
    checkBoxSteps(problems);
    const std::vector<std::wstring> keys = stringKeys();
    std::vector<std::wstring> wanted{L"IDS_MAP_TUTOR_BUTTON_OK"};
    for (int i = 1; i <= kBoxSteps; ++i)
        wanted.push_back(L"IDS_BOX_TUTOR_STEP_" + std::to_wstring(i));
    for (const std::wstring& key : wanted)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            problems.push_back("data/properties/default.xml: no " + Quill::WideToNarrow(key));
}

} // namespace contentcheck
