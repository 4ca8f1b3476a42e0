// The interface loader's walk of settings_ingame.xml: the interface zones,
// the task board rows, the attraction meter and its smiles rules, the
// cursor mode, the level-won sequence, the staff timings and the animation
// tables of the staff and the heroine.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;
using namespace std::string_view_literals;

namespace {

bool IsPersonSection(std::wstring_view section) {
    return section == L"Settings/InGame/Personnel/Male"sv || section == L"Settings/InGame/Personnel/Female"sv ||
           section == L"Settings/InGame/Personnel/Blonde"sv || section == L"Settings/InGame/Personnel/Hero"sv;
}

} // namespace

void TXML_params::LoadUI() {
    WalkIngame("LoadUI", [&](const XMLElement& e) {
        const std::wstring& name = e.value;
        if (e.section == L"Settings/InGame/UI/Zones"sv && Contains(name, L"Zone_"sv)) {
            mUIZones.push_back(IntRecord<sUIZone>(e, L"x", L"y", L"wid", L"hei", L"id", L"wind_x", L"wind_y"));
        } else if (e.section == L"Settings/InGame/UI/Task_ui"sv && Contains(name, L"Task_"sv)) {
            // The three lists keep one length: row n of the board is the
            // n-th task element of the file.
            mTaskIconPoints.push_back(Point(e, L"x", L"y"));
            mTaskTextPoints.push_back(Point(e, L"text_x", L"text_y"));
            mTaskCheckPoints.push_back(Point(e, L"check_x", L"check_y"));
        } else if (e.section == L"Settings/InGame"sv) {
            ReadInGameTimings(e);
        } else if (e.section == L"Settings/InGame/Attract"sv) {
            ReadAttractElement(e);
        } else if (e.section == L"Settings/InGame/Personnel"sv) {
            ReadPersonnelElement(e);
        } else if (IsPersonSection(e.section)) {
            ReadPersonElement(e);
        }
    });
}

void TXML_params::ReadInGameTimings(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Attract"sv) {
        ReadXY(e, L"scale_x", L"scale_y", mAttractScaleX, mAttractScaleY);
        ReadXY(e, L"scale_pic_x", L"scale_pic_y", mAttractPicX, mAttractPicY);
        mAttractPicWid = Int(e, L"scale_pic_wid");
        mAttractPicHei = Int(e, L"scale_pic_hei");
    } else if (name == L"Cursor_mode"sv) {
        mCursorModeDelay = Int(e, L"delay");
    } else if (name == L"Win_process"sv) {
        mWinDelay = Int(e, L"delay");
        mWinFreezeTime = Int(e, L"xlop_freeze_time");
        mWinDa = Int(e, L"da");
        mWinStartY = Int(e, L"Start_Y");
        mWinDY = Int(e, L"dY");
    } else if (name == L"Personnel"sv) {
        mArticleActionDelay = Int(e, L"Article_action_delay");
        mArticleActionBonusDelay = Int(e, L"Article_action_bonus_delay");
        mPersonnelScale = Double(e, L"scale");
    }
}

void TXML_params::ReadAttractElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Clients_enter_delay"sv) {
        for (int d = 0; d <= 5; ++d)
            mClientsEnterDelays.push_back(Int(e, Numbered("level_%d", d)));
    } else if (name == L"Hearts_num"sv) {
        for (int level = 0; level <= 4; ++level)
            mSmileThresholds.push_back(Int(e, NarrowToWide(FormatString("level_%d_%d", level, level + 1))));
        // Keeps the top level from ever rising further.
        mSmileThresholds.push_back(999999);
    } else if (name == L"FullSmilesIsCollected"sv) {
        for (int n = 1; n <= 3; ++n) {
            mSurvivalMoneySteps.push_back(Int(e, Numbered("surv_money_%d", n)));
            mRelaxMoneySteps.push_back(Int(e, Numbered("relax_money_%d", n)));
        }
        mSurvivalStartSmiles = Int(e, L"surv_start_smile");
        mSurvivalSmileLimit = Int(e, L"surv_smile_limit");
        mRelaxSmileLimit = Int(e, L"relax_smile_limit");
        mRelaxFullSmilesMoney = Int(e, L"relax_money");
    } else if (name == L"Smiles"sv) {
        ReadXY(e, L"eye_x", L"eye_y", mSmileEyeX, mSmileEyeY);
        ReadXY(e, L"mouth_x", L"mouth_y", mSmileMouthX, mSmileMouthY);
    } else if (name == L"Stars"sv) {
        AppendPoints(e, "x%d", "y%d", 5, mSmileStarPoints);
    }
}

void TXML_params::ReadPersonnelElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Speed"sv) {
        ReadSpeed(e,
                  {mStaffSpeeds, mStaffBonusSpeed, mOrderBringMin, mOrderBringMax, mFoodTakeTimes, mFoodTakeBonusTime});
    } else if (name == L"Additive_alpha"sv) {
        mPersonnelAdditiveAlpha = Int(e, L"a");
    } else if (name == L"Food_box"sv) {
        ReadXY(e, L"dx", L"dy", mFoodBoxDX, mFoodBoxDY);
    }
}

// The four person sections are read alike and not told apart: each element
// appends one entry to each of its lists, so the readers' person type is
// the section's place in the file (male, female, blonde, heroine).
void TXML_params::ReadPersonElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    for (int anim = 0; anim < PersonAnim::Count; ++anim) {
        if (name != PersonAnim::kNames[anim])
            continue;
        mAnimPictures[anim].push_back(PicturePlace(e));
        if (anim != PersonAnim::Work2_N) // the second north work has no frame grid
            mAnimFrameGrids[anim].push_back({Int(e, L"row"), Int(e, L"col")});
        mAnimDelays[anim].push_back(Int(e, L"delay"));
        return;
    }
    for (int hand = 0; hand < HandDirection::Count; ++hand) {
        if (name == HandDirection::kNames[hand]) {
            mHandFoodPoints[hand].push_back(Point(e, L"x", L"y"));
            mHandSingleFoodPoints[hand].push_back(Point(e, L"sfood_x", L"sfood_y"));
            return;
        }
    }
    for (int device = 0; device < InOutDevice::Count; ++device) {
        if (name != InOutDevice::kNames[device])
            continue;
        for (int variant = 1; variant <= 3; ++variant) {
            mInOutFrameGrids[device][0][variant - 1].push_back(
                {Int(e, Numbered("in_row_%d", variant)), Int(e, Numbered("in_col_%d", variant))});
            mInOutFrameGrids[device][1][variant - 1].push_back(
                {Int(e, Numbered("out_row_%d", variant)), Int(e, Numbered("out_col_%d", variant))});
        }
        return;
    }
    if (name == L"Cursor"sv)
        mPersonCursorPoints.push_back(Point(e, L"c_x", L"c_y"));
}

} // namespace Quill
