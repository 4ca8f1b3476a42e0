// The furniture loader's walk of settings_ingame.xml: the cashier, the
// recycler, the devices' progress gauge, the customer tables and chairs,
// and the customer types with their looks, poses and timings.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;
using namespace std::string_view_literals;

namespace {

constexpr const char* kFurnitureLoader = "LoadFurniture";

// Which fields of sClientAnimLists an animation element gives.
enum AnimField : unsigned {
    Image = 1u << 0,
    HandImage = 1u << 1,
    Delay = 1u << 2,
    Grid = 1u << 3, // rows and cols
    Box = 1u << 4,  // the rectangle
    HandGrid = 1u << 5,
    FreezeFrame = 1u << 6,
};

// The fields each animation element gives, in the order of ClientAnim. The
// walking elements other than walk_S take their frame grid from walk_S.
constexpr unsigned kClientAnimFields[ClientAnim::Count] = {
    Image | HandImage | Delay | Grid | Box | HandGrid, // eating_1
    Image | Box,                                       // eating_2
    Image | HandImage | Box,                           // eating_3
    Image | Delay | Grid | Box,                        // stand
    Image | Delay | Grid | Box,                        // stand_tray
    Image | Delay | Grid | Box | FreezeFrame,          // stand_thinking
    Image | Delay | Grid | Box,                        // walk_S
    Image | Delay | Box,                               // walk_N
    Image | Delay | Box,                               // walk_E
    Image | Delay | Box,                               // walk_W
    Image | Delay | Box,                               // walk_tray_S
    Image | Delay | Box,                               // walk_tray_N
    Image | Delay | Box,                               // walk_tray_E
    Image | Delay | Box,                               // walk_tray_W
    Image | Delay | Box,                               // walk_food_S
    Image | Delay | Box,                               // walk_food_N
    Image | Delay | Box,                               // walk_food_E
    Image | Delay | Box,                               // walk_food_W
    Image | Grid | Delay | Box,                        // fury
    Image | Box,                                       // middle
    Image | Grid | Delay | Box,                        // joy
    Image | Grid | Delay | Box,                        // dance
};

void AppendAnim(const XMLElement& e, unsigned fields, sClientAnimLists& lists) {
    // File names inside the type's picture folder: a name that would climb
    // out of it is refused and kept empty.
    if (fields & Image)
        lists.image.push_back(WideToNarrow(PathText(e, L"img", kFurnitureLoader)));
    if (fields & HandImage)
        lists.handImage.push_back(WideToNarrow(PathText(e, L"img_hand", kFurnitureLoader)));
    if (fields & Delay)
        lists.delay.push_back(Int(e, L"delay"));
    if (fields & Grid) {
        lists.rows.push_back(Int(e, L"row"));
        lists.cols.push_back(Int(e, L"col"));
    }
    if (fields & Box)
        lists.rect.push_back(Rect(Int(e, L"x"), Int(e, L"y"), Int(e, L"wid"), Int(e, L"hei")));
    if (fields & HandGrid) {
        lists.handRows.push_back(Int(e, L"row_hand"));
        lists.handCols.push_back(Int(e, L"col_hand"));
    }
    if (fields & FreezeFrame)
        lists.freezeFrame.push_back(Int(e, L"freeze_frame"));
}

} // namespace

void TXML_params::LoadFurniture() {
    WalkIngame(kFurnitureLoader, [&](const XMLElement& e) {
        const std::wstring& name = e.value;
        if (e.section == L"Settings/InGame"sv) {
            if (name == L"Cashier"sv)
                mCashierPlace = Zone(e);
            if (name == L"Recycler"sv)
                mRecyclerPlace = Zone(e);
            if (name == L"Device"sv) {
                mProgressRows = Int(e, L"progress_scale_row");
                mProgressCols = Int(e, L"progress_scale_col");
            }
        } else if (e.section == L"Settings/InGame/Tables"sv) {
            ReadTablesElement(e);
        } else if (e.section == L"Settings/InGame/Chairs"sv) {
            if (Contains(name, L"Chair_"sv)) {
                mChairPos1.push_back(Point(e, L"x1", L"y1"));
                mChairPos2.push_back(Point(e, L"x2", L"y2"));
                mChairRects.push_back(Rect(Int(e, L"pic_x"), Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei")));
            }
        } else if (e.section == L"Settings"sv && name == L"Clients"sv) {
            mClientTypeChoice = Int(e, L"rand");
            mClientVoiceLimit = Int(e, L"voices_num");
        } else if (Contains(e.section, L"Settings/Clients/Type_"sv)) {
            ReadClientTypeElement(e);
        }
    });
}

// A zone's name holds "Table_" too, so every zone also appends a placement:
// the tables read entries 0 to 3 only, which is why the four tables stand
// before the four zones in the file.
void TXML_params::ReadTablesElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (Contains(name, L"Table_"sv)) {
        mTablePlaces.push_back(Zone(e));
        mTableDelays.push_back(Int(e, L"delay"));
    }
    if (Contains(name, L"Table_Zone_"sv))
        mTableZones.push_back(Zone(e));
    if (name == L"Places"sv)
        AppendPoints(e, "x%d", "y%d", 3, mTableDishPlaces);
    if (name == L"Smiles"sv) {
        mTableDownSmile = Int(e, L"down_smile");
        mTableSmileDelay = Int(e, L"delta_time");
    }
    if (name == L"Scale"sv) {
        ReadXY(e, L"x", L"y", mTableGaugeDX, mTableGaugeDY);
    }
    if (name == L"Foods"sv) {
        ReadXY(e, L"c_x", L"c_y", mTableFoodX, mTableFoodY);
    }
    if (name == L"Cost"sv)
        mTableCost = Int(e, L"cost");
    if (name == L"Tips"sv) {
        mTipValue = Int(e, L"value");
        for (int n = 1; n <= 3; ++n)
            mTipUpgradeValues[size_t(n - 1)] = Int(e, Numbered("value_upg_%d", n));
        mTipClownValue = Int(e, L"value_clown");
        mTipTablesValue = Int(e, L"value_tables");
    }
    if (name == L"MiniBonus"sv) {
        mTipCoinAnimDelay = Int(e, L"anim_delay");
        mTipCoinDelay = Int(e, L"delay");
        mTipCoinTwinkles = Int(e, L"twink_num");
        mTipPercent = Int(e, L"create_percent");
    }
}

// One element of a customer type. Client type t is the t-th "Type_" section
// of the file; a type that lacks an element leaves that element's lists one
// entry short.
void TXML_params::ReadClientTypeElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    for (int anim = 0; anim < ClientAnim::Count; ++anim) {
        if (name == ClientAnim::kNames[anim]) {
            AppendAnim(e, kClientAnimFields[anim], mClientAnims[anim]);
            return;
        }
    }
    // The four table poses of a type gather in the working lists and reach
    // the record only with "Table_4", so the four stand in the order 1 to 4.
    static constexpr std::wstring_view kTables[] = {L"Table_1", L"Table_2", L"Table_3", L"Table_4"};
    for (int table = 0; table < 4; ++table) {
        if (name != kTables[table])
            continue;
        if (table == 0)
            for (std::vector<sPoint>& list : clientTableScratch)
                list.clear();
        clientTableScratch[0].push_back(Point(e, L"hand_1_x", L"hand_1_y"));
        clientTableScratch[1].push_back(Point(e, L"foot_1_x", L"foot_1_y"));
        clientTableScratch[2].push_back(Point(e, L"hand_3_x", L"hand_3_y"));
        clientTableScratch[3].push_back(Point(e, L"foot_3_x", L"foot_3_y"));
        if (table == 3) {
            mClientTableHands1.push_back(clientTableScratch[0]);
            mClientTableFeet1.push_back(clientTableScratch[1]);
            mClientTableHands3.push_back(clientTableScratch[2]);
            mClientTableFeet3.push_back(clientTableScratch[3]);
        }
        return;
    }
    if (name == L"Chair"sv) {
        mClientChairSeat1.push_back(Point(e, L"x_1", L"y_1"));
        mClientChairSeat3.push_back(Point(e, L"x_3", L"y_3"));
    } else if (name == L"Stand_anim"sv) {
        mClientFreezeDelays.push_back(Int(e, L"freeze_delay"));
    } else if (name == L"Move"sv) {
        mClientSpeeds.push_back(static_cast<float>(Double(e, L"Speed")));
    } else if (name == L"Scale"sv) {
        mClientHungryValues.push_back(Int(e, L"Hungry_value"));
    } else if (name == L"Heart"sv) {
        mClientHeartCounts.push_back(Int(e, L"Num"));
        std::vector<int32_t> deltas;
        for (int d = 1; d <= 4; ++d)
            deltas.push_back(Int(e, Numbered("Delta_%d", d)));
        mClientHeartDeltas.push_back(std::move(deltas));
    } else if (name == L"EatingTime"sv) {
        mClientEatingTimeMin.push_back(Int(e, L"Min"));
        mClientEatingTimeMax.push_back(Int(e, L"Max"));
    } else if (name == L"ThinkTime"sv) {
        mClientThinkTimeMin.push_back(Int(e, L"Min"));
        mClientThinkTimeMax.push_back(Int(e, L"Max"));
    } else if (name == L"Stages"sv) {
        // A folder suffix per stage: the pictures load from "client_<n>_"
        // followed by it, so a suffix that climbs out is refused.
        std::vector<std::string> folders;
        for (int d = 1; d <= 8; ++d)
            folders.push_back(WideToNarrow(PathText(e, Numbered("s_%d", d), kFurnitureLoader)));
        mClientStageFolders.push_back(std::move(folders));
    }
}

} // namespace Quill
