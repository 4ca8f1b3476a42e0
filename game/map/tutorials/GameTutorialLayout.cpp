/*
 * Walks the tutorial layout XML once and collects what one tutorial window needs into a plain
 * record. Elements directly in the shared section give the text, button, arrow and skip box places
 * in either mode. The step list then holds either the one matching bonus record or the steps of
 * the requested section. The caller treats an empty list as nothing to show, so an unknown bonus
 * number or section ends there without an error.
 */
#include "game/map/tutorials/GameTutorialLayout.h"

#include "framework/xml/XMLParser.h"
#include "game/settings/SettingsXml.h"

namespace Quill {

namespace {

using SettingsXml::Int;

constexpr std::wstring_view kShared = L"Game/Tutorial";

// A step's or bonus window's attributes; missing ones read 0.
sGameTutorialStep ReadStep(const XMLElement& e, bool withWind) {
    sGameTutorialStep step;
    step.x = Int(e, L"x");
    step.y = Int(e, L"y");
    step.arrowX = Int(e, L"arrow_x");
    step.arrowY = Int(e, L"arrow_y");
    step.arrow0X = Int(e, L"arrow_0_x");
    step.arrow0Y = Int(e, L"arrow_0_y");
    step.ok = Int(e, L"ok") == 1;
    // A bonus record skips these two, so it keeps the defaults: no drags and wind 0.
    if (withWind) {
        step.mouseMove = Int(e, L"mouse_move") == 1;
        step.wind = Int(e, L"wind");
    }
    return step;
}

void ReadShared(const XMLElement& e, sGameTutorialLayout& layout) {
    if (e.value == L"Text") {
        layout.textRect = Rect(Int(e, L"rect_x"), Int(e, L"rect_y"), Int(e, L"rect_wid"), Int(e, L"rect_hei"));
    } else if (e.value == L"Ok") {
        layout.okPos = {Int(e, L"but_x"), Int(e, L"but_y")};
    } else if (e.value == L"Arrow") {
        layout.arrowCentre = {Int(e, L"rotate_c_x"), Int(e, L"rotate_c_y")};
    } else if (e.value == L"Skip") {
        sGameTutorialSkip& s = layout.skip;
        s.x = Int(e, L"x");
        s.y = Int(e, L"y");
        s.picX = Int(e, L"pic_x");
        s.picY = Int(e, L"pic_y");
        s.picWid = Int(e, L"pic_wid");
        s.picHei = Int(e, L"pic_hei");
        s.textX = Int(e, L"text_x");
        s.textY = Int(e, L"text_y");
    }
}

} // namespace

sTutorialStep sGameTutorialStep::AsWindowStep() const {
    sTutorialStep step;
    step.x = x;
    step.y = y;
    // The arrow_0 pair, relative to the window, is the arrow's start; the plain arrow pair, on the
    // screen, is its target.
    step.arrowBaseX = arrow0X;
    step.arrowBaseY = arrow0Y;
    step.arrowTargetX = arrowX;
    step.arrowTargetY = arrowY;
    step.showArrow = true;
    step.hasOk = ok;
    return step;
}

sGameTutorialLayout ReadGameTutorialLayout(const char* path, bool bonusWindow, int bonusId,
                                           const std::wstring& stepSection) {
    sGameTutorialLayout layout;
    XMLParser parser;
    if (!parser.OpenFile(path) || parser.HasFailed())
        return layout;
    // The whole name is compared, so bonus 1 matches BonusWindow_1 but not BonusWindow_10.
    const std::wstring bonusName = L"BonusWindow_" + std::to_wstring(bonusId);
    XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.type != XMLElement::TYPE_START)
            continue;
        if (e.section == kShared) {
            ReadShared(e, layout);
            if (bonusWindow && e.value == bonusName)
                layout.steps.push_back(ReadStep(e, false));
        } else if (!bonusWindow && !stepSection.empty() && e.section == stepSection) {
            // The number after Step_ is not read: steps are indexed by their order in the file, so
            // moving an element there renumbers the steps.
            if (e.value.find(L"Step_") != std::wstring::npos)
                layout.steps.push_back(ReadStep(e, true));
            else if (e.value == L"AnimImage")
                layout.animImage = {Int(e, L"x"), Int(e, L"y")};
            else if (e.value == L"Cover")
                layout.cover = {Int(e, L"x"), Int(e, L"y")};
        }
    }
    return layout;
}

} // namespace Quill
