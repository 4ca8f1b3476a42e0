// The statistics screen's places, from "settings.xml": the screen origin,
// the button cel, the intro's pictures, zones and buttons, the tutorial's
// delay and the result windows. "Survival" ends the reading, so the file
// keeps it last.
#include "framework/xml/XMLParser.h"
#include "game/map/statistics/Statistic.h"
#include "game/settings/SettingsXml.h"

#include <string>

namespace Quill {

namespace {

// Walks the settings file once from top to bottom and copies attributes into the screen's members.
// LoadLayout runs the loop and picks the target by the section path and the element's name,
// handing the larger groups to the Read helpers, which fill an sLayout or return a zone. Elements
// that match no branch are passed over. Single values are overwritten when an element turns up
// again, while zones pile up in file order, and that order gives them their numbers.
constexpr const char* kLayoutPath = "data/properties/settings.xml";

using SettingsXml::Int;

// The targets are any two fields, not just coordinates: the "Survival" branch reads a width and a
// height through it. Both are overwritten on every call.
void ReadPair(const XMLElement& e, const wchar_t* a, const wchar_t* b, int32_t& x, int32_t& y) {
    x = Int(e, a);
    y = Int(e, b);
}

// One element of "Settings/Statistic/Win"; true for "Survival", the last.
bool ReadWinElement(const XMLElement& e, Statistic::sLayout& l) {
    const std::wstring& n = e.value;
    if (n == L"Score") {
        ReadPair(e, L"ico_x", L"ico_y", l.scoreIcoX, l.scoreIcoY);
        ReadPair(e, L"star_x", L"star_y", l.scoreStarX, l.scoreStarY);
        ReadPair(e, L"value_x", L"value_y", l.scoreValueX, l.scoreValueY);
    } else if (n == L"Smiles") {
        ReadPair(e, L"x", L"y", l.smilesX, l.smilesY);
        ReadPair(e, L"text_X1_x", L"text_X1_y", l.smilesCountX, l.smilesCountY);
        ReadPair(e, L"star_x", L"star_y", l.smilesStarX, l.smilesStarY);
        ReadPair(e, L"value_x", L"value_y", l.smilesValueX, l.smilesValueY);
    } else if (n == L"Current_score") {
        ReadPair(e, L"x", L"y", l.currentX, l.currentY);
        ReadPair(e, L"text_x", L"text_y", l.currentTextX, l.currentTextY);
        ReadPair(e, L"value_x", L"value_y", l.currentValueX, l.currentValueY);
    } else if (n == L"Total_score") {
        ReadPair(e, L"x", L"y", l.totalX, l.totalY);
        ReadPair(e, L"star_x", L"star_y", l.totalStarX, l.totalStarY);
        ReadPair(e, L"value_x", L"value_y", l.totalValueX, l.totalValueY);
    } else if (n == L"Time") {
        // "Time" places the row with the sum of level and cup points; the clock and the time bonus
        // come from "Time_brand" below.
        ReadPair(e, L"x", L"y", l.timeX, l.timeY);
        ReadPair(e, L"value_x", L"value_y", l.timeValueX, l.timeValueY);
    } else if (n == L"Time_brand") {
        ReadPair(e, L"icon_x", L"icon_y", l.clockX, l.clockY);
        ReadPair(e, L"star_x", L"star_y", l.clockStarX, l.clockStarY);
        ReadPair(e, L"value_x", L"value_y", l.clockValueX, l.clockValueY);
    } else if (n == L"Trophy") {
        ReadPair(e, L"x", L"y", l.trophyX, l.trophyY);
    } else if (n == L"Survival") {
        ReadPair(e, L"main_x", L"main_y", l.mainX, l.mainY);
        // The survival window and the lost window both put their text in this box.
        ReadPair(e, L"text_x", L"text_y", l.textX, l.textY);
        ReadPair(e, L"text_wid", L"text_hei", l.textWid, l.textHei);
        ReadPair(e, L"level_num_c_x", L"level_num_c_y", l.levelNumX, l.levelNumY);
        ReadPair(e, L"win_bttn_x", L"win_bttn_y", l.winButtonX, l.winButtonY);
        ReadPair(e, L"lose_ok_bttn_x", L"lose_ok_bttn_y", l.lostOkX, l.lostOkY);
        ReadPair(e, L"lose_replay_bttn_x", L"lose_replay_bttn_y", l.lostReplayX, l.lostReplayY);
        return true;
    }
    // Other names are ignored and let the reading go on.
    return false;
}

// "smile" takes only an x, because the intro draws it at the timer's height.
void ReadIntroImage(const XMLElement& e, Statistic::sLayout& l) {
    if (e.value == L"1_star")
        ReadPair(e, L"x", L"y", l.oneStarX, l.oneStarY);
    else if (e.value == L"smile")
        l.smileX = Int(e, L"x");
    else if (e.value == L"timer")
        ReadPair(e, L"x", L"y", l.timerX, l.timerY);
}

// The "Lose" places go to loseOk and loseReplay, which are separate fields from the lostOk and
// lostReplay that "Survival" fills.
void ReadIntroButton(const XMLElement& e, Statistic::sLayout& l) {
    if (e.value == L"Intro") {
        ReadPair(e, L"task_ok_x", L"task_ok_y", l.introOkX, l.introOkY);
    } else if (e.value == L"Lose") {
        ReadPair(e, L"ok_x", L"ok_y", l.loseOkX, l.loseOkY);
        ReadPair(e, L"replay_x", L"replay_y", l.loseReplayX, l.loseReplayY);
    }
}

// The id matters when the zone's text is drawn only if task is 1; other zones find their text by
// their place in the list.
Statistic::sZone ReadZone(const XMLElement& e) {
    Statistic::sZone zone;
    zone.mX = Int(e, L"x");
    zone.mY = Int(e, L"y");
    zone.mWid = Int(e, L"wid");
    zone.mHei = Int(e, L"hei");
    zone.mId = Int(e, L"id");
    zone.mWindX = Int(e, L"wind_x");
    zone.mWindY = Int(e, L"wind_y");
    zone.mTask = Int(e, L"task");
    return zone;
}

} // namespace

// A missing or broken file leaves the values read so far; zones are
// appended, so reading again adds the file's zones behind the first set.
void Statistic::LoadLayout() {
    XMLParser reader;
    if (!reader.OpenFile(std::string(kLayoutPath)) || reader.HasFailed())
        return;
    XMLElement e;
    while (reader.NextElement(&e)) {
        // Attributes are taken from opening tags alone, so a closing tag cannot add a zone a
        // second time.
        if (e.type != XMLElement::TYPE_START)
            continue;
        // A view into e's own string, taken anew on each pass because the next NextElement call
        // refills e.
        const std::wstring_view section = e.section;
        // The section is the path of the enclosing elements without the element itself:
        // "Statistic" is found in "Settings", and its children in "Settings/Statistic".
        if (section == L"Settings" && e.value == L"Statistic") {
            ReadPair(e, L"x", L"y", mOriginX, mOriginY);
        } else if (section == L"Settings/Buttons" && e.value == L"Big_1") {
            mButtonSourceRect = Rect(Int(e, L"pic_x"), Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei"));
            // The place starts as a copy of the source rectangle, so the button has the size of
            // its picture.
            mButtonPlaceRect = mButtonSourceRect;
        } else if (section == L"Settings/Statistic/Intro" && e.value == L"XY") {
            ReadPair(e, L"x", L"y", mLayout.introX, mLayout.introY);
        } else if (section == L"Settings/Statistic/Intro/Imgs") {
            ReadIntroImage(e, mLayout);
        } else if (section == L"Settings/Statistic/Intro/Zones" && e.value.find(L"Zone_") != std::wstring::npos) {
            // The digits after "Zone_" are not read: a Zone_3 listed first becomes zone 1, which
            // is also the one that answers during the tutorial.
            mZones.push_back(ReadZone(e));
        } else if (section == L"Settings/Statistic" && e.value == L"Tutorial") {
            // The delay is unsigned, so a negative number in the file would turn into a very long
            // wait.
            mTutorialDelay = uint32_t(Int(e, L"delay_1"));
        } else if (section == L"Settings/Statistic/Win") {
            if (ReadWinElement(e, mLayout))
                return;
        } else if (section == L"Settings/Statistic/Intro/Button") {
            ReadIntroButton(e, mLayout);
        }
    }
}

} // namespace Quill
