// The check after the master load: every list that the game indexes by a
// fixed count (dish, kind, person type, table, stage, customer type, ...)
// is held to that count. A short list is a fault of the data file; its
// readers get zero entries past the end (SettingAt), and the log says which
// list fell short, once per load.
#include "game/settings/TXML_params.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/StringUtil.h"

#include <string>

namespace Quill {

namespace {

// The counts the game's readers index.
constexpr size_t kDishes = 3;       // layered dishes 0-2
constexpr size_t kSingleKinds = 8;  // single foods 0-7
constexpr size_t kRowSlots = 3;     // devices of one kitchen row
constexpr size_t kPersons = 4;      // male, female, blonde, heroine
constexpr size_t kTables = 4;       // customer tables and order tables
constexpr size_t kOrders = 5;       // order positions
constexpr size_t kTaskRows = 6;     // five goals, and the relax board's extra row
constexpr size_t kClientTypes = 10; // the preloader loads ten types' folders
constexpr size_t kPassers = 10;     // the clown is kind 9
constexpr size_t kStages = 8;
constexpr size_t kLevelsPerDevice = 4;

template <class List> void Need(const std::string& name, const List& list, size_t needed) {
    if (list.size() < needed)
        KMiscTools::log("Quill::TXML_params::Load: WARNING : %s holds %d of %d entries; the rest read 0", name.c_str(),
                        static_cast<int>(list.size()), static_cast<int>(needed));
}

std::string Name(std::wstring_view name) {
    return WideToNarrow(std::wstring(name));
}

// A kitchen device's rows: three devices a row, the stoves' item points,
// three step offsets (left, bottom, right).
void NeedRows(const TXML_params& s, const sDeviceRows& rows) {
    static const char* const kSides[] = {"left_", "right_", "bottom_"};
    const std::string section = Name(rows.section) + " ";
    for (int side = 0; side < 3; ++side)
        Need(section + Name(rows.place) + kSides[side], s.*rows.places[side], kRowSlots);
    if (rows.itemPoints)
        Need(section + "item points", s.*rows.itemPoints, kRowSlots);
    for (int side = 0; side < 3; ++side)
        Need(section + Name(rows.zone) + kSides[side], s.*rows.zones[side], kRowSlots);
    Need(section + "InOut_", s.*rows.inOut, 3);
}

} // namespace

void TXML_params::ReportShortLists() const {
    // Foods: three dishes ahead of the eight single foods in the effect lists.
    Need("Foods FoodCost_ prices", mFoodPrices, kDishes);
    Need("Foods effect offsets", mFoodEffectOffsets, kDishes + kSingleKinds);
    Need("Foods effect times", mFoodEffectTimes, kDishes + kSingleKinds);
    Need("Foods Upgrade_ prices", mFoodUpgradePrices, kDishes);
    Need("Foods Simple_Food_ prices", mSingleFoodPrices, kSingleKinds);
    Need("Foods Foods_xy", mDeviceItemPoints, 6);
    Need("UI Timer colour", mTimerColor, 3);

    // Kitchen rows.
    NeedRows(*this, kStoveRows);
    Need("Stoves Food places", mStoveItemSlots, 3);
    Need("Stoves Device_", mDeviceAnims, kRowSlots);
    NeedRows(*this, kFoodUpgradeRows);
    Need("FoodsUpgrades Device_", foodsUpgradeAnims, kRowSlots);
    NeedRows(*this, kSingleMakerRows);
    Need("SimpleFoodMakers Device_", simpleMakerAnims, kSingleKinds);
    Need("SimpleFoodMakers Scale", simpleMakerScales, 3);
    Need("SimpleFoodMakers Food", simpleMakerFoodCells, 3);
    Need("SimpleFoodMakers button sections", simpleMakerButtonPoints, kSingleKinds);
    Need("SimpleFoodMakers button pictures", simpleMakerButtonPics, kSingleKinds);
    const std::vector<sPicRect>* foodPics[] = {&simpleMakerFoodPics1, &simpleMakerFoodPics2, &simpleMakerFoodPics3,
                                               &simpleMakerFoodPics4, &simpleMakerFoodPics5};
    for (int n = 1; n <= 5; ++n)
        Need(FormatString("SimpleFoodMakers Food_%d_", n), *foodPics[n - 1], kRowSlots);

    // The counter: order tables, their zones and the order positions.
    Need("Articles Article_", articlePlaces, kTables);
    Need("Articles Article_Zone_", articleZones, kTables);
    Need("Articles Food", articleFoodCells, kTables);
    Need("Articles Foods_Cost", foodsCostPoints, kTables);
    Need("Articles TurnList", turnList, 3);
    Need("Client_Articles Client_Article_", clientArticlePlaces, kOrders);

    // Interface, smiles meter and staff timings.
    Need("UI/Task_ui Task_ rows", mTaskIconPoints, kTaskRows);
    Need("UI/Task_ui Task_ texts", mTaskTextPoints, kTaskRows);
    Need("Attract Hearts_num", mSmileThresholds, 6);
    Need("Attract Stars", mSmileStarPoints, 5);
    Need("Personnel Speed speeds", mStaffSpeeds, kLevelsPerDevice);
    Need("Personnel Speed take times", mFoodTakeTimes, 3);

    // Person tables: one entry per person type.
    for (int anim = 0; anim < PersonAnim::Count; ++anim) {
        Need(FormatString("Personnel %s pictures", Name(PersonAnim::kNames[anim]).c_str()), mAnimPictures[anim],
             kPersons);
        if (anim != PersonAnim::Work2_N)
            Need(FormatString("Personnel %s grids", Name(PersonAnim::kNames[anim]).c_str()), mAnimFrameGrids[anim],
                 kPersons);
    }
    for (int device = 0; device < InOutDevice::Count; ++device)
        for (int way = 0; way < 2; ++way)
            for (int variant = 0; variant < 3; ++variant)
                Need(FormatString("Personnel %s %s_%d", Name(InOutDevice::kNames[device]).c_str(),
                                  way == 0 ? "in" : "out", variant + 1),
                     mInOutFrameGrids[device][way][variant], kPersons);
    for (int hand = 0; hand < HandDirection::Count; ++hand) {
        Need(FormatString("Personnel %s", Name(HandDirection::kNames[hand]).c_str()), mHandFoodPoints[hand], kPersons);
        Need(FormatString("Personnel %s single food", Name(HandDirection::kNames[hand]).c_str()),
             mHandSingleFoodPoints[hand], kPersons);
    }
    Need("Personnel Cursor", mPersonCursorPoints, kPersons);

    // Customer tables and chairs.
    Need("Tables Table_", mTablePlaces, kTables);
    Need("Tables Table_Zone_", mTableZones, kTables);
    Need("Tables Places", mTableDishPlaces, 3);
    Need("Chairs Chair_ first chairs", mChairPos1, kTables);
    Need("Chairs Chair_ second chairs", mChairPos2, kTables);
    Need("Chairs Chair_ pictures", mChairRects, kTables);

    // Customer types: every field list an element gives at all, and the
    // picture and frame box of every animation, covers every type.
    for (int anim = 0; anim < ClientAnim::Count; ++anim) {
        const sClientAnimLists& lists = mClientAnims[anim];
        const std::string name = FormatString("Clients %s ", Name(ClientAnim::kNames[anim]).c_str());
        Need(name + "img", lists.image, kClientTypes);
        Need(name + "box", lists.rect, kClientTypes);
        const auto given = [&name](const auto& list, const char* field) {
            if (!list.empty())
                Need(name + field, list, kClientTypes);
        };
        given(lists.handImage, "img_hand");
        given(lists.delay, "delay");
        given(lists.rows, "row");
        given(lists.cols, "col");
        given(lists.handRows, "row_hand");
        given(lists.handCols, "col_hand");
        given(lists.freezeFrame, "freeze_frame");
    }
    Need("Clients Table_1-4 hands", mClientTableHands1, kClientTypes);
    Need("Clients Table_1-4 feet", mClientTableFeet1, kClientTypes);
    Need("Clients Table_1-4 hands 3", mClientTableHands3, kClientTypes);
    Need("Clients Table_1-4 feet 3", mClientTableFeet3, kClientTypes);
    Need("Clients Chair", mClientChairSeat1, kClientTypes);
    Need("Clients Stand_anim", mClientFreezeDelays, kClientTypes);
    Need("Clients Move", mClientSpeeds, kClientTypes);
    Need("Clients Scale", mClientHungryValues, kClientTypes);
    Need("Clients Heart", mClientHeartCounts, kClientTypes);
    Need("Clients EatingTime", mClientEatingTimeMin, kClientTypes);
    Need("Clients ThinkTime", mClientThinkTimeMin, kClientTypes);
    Need("Clients Stages", mClientStageFolders, kClientTypes);
    Need("InGame/Clients Smiles", clientSmilePoints, 5);

    // The heroine, the upgrade prices and the buy window.
    Need("Hero Speed speeds", heroSpeeds, kLevelsPerDevice);
    Need("Hero Speed take times", heroFoodTakeTimes, 3);
    Need("Hero Stove times", heroStoveTimes, kLevelsPerDevice);
    Need("Hero FoodUpgrades times", heroFoodUpgradeTimes, kLevelsPerDevice);
    Need("Hero SingleFoodMakers times", heroSingleMakerTimes, kLevelsPerDevice);
    Need("Hero Time_Bonus", heroBonusTimes, 3);
    Need("Upgrade Article", upgradeArticleCosts, 1);
    Need("Upgrade FoodUpg", upgradeFoodUpgCosts, kLevelsPerDevice);
    Need("Upgrade SingleFoodMakers", upgradeSingleMakerCosts, kLevelsPerDevice);
    Need("Upgrade Stove", upgradeStoveCosts, kLevelsPerDevice);
    Need("Upgrade Staff", upgradeStaffCosts, 3);
    Need("Buy_window Money_ico", buyWindowMoneyIcons, 2);
    Need("Buy_window Upg_cost", buyWindowCostPoints, 2);
    Need("Buy_window Text_Effects", buyWindowEffectPoints, 3);
    Need("Buy_window Text_Rect", buyWindowTextRects, 2);

    // Interior, passers-by, tasks and stages.
    Need("Interier buttons", interierButtons, 8);
    Need("Interier UpgradeWindow", interierWindowUpgPoints, 3);
    Need("Passers Passer_", passers, kPassers);
    Need("Tasks/Task_dialog Task_", taskDialogTaskPoints, kTaskRows);
    Need("Tasks/Statistic Task_", statisticTaskPoints, kTaskRows);
    Need("Stages Levels", mStageLevels, kStages);
    Need("Stages Stage_", mStageTracks, kStages);
}

} // namespace Quill
