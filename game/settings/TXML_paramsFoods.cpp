// The foods loader's walk of settings_ingame.xml: food prices and timings,
// the stoves, the centre table, the provision and staff shops, the drinks
// tables and the in-game interface layout.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;
using namespace std::string_view_literals;

namespace {

// The seven placement attributes of a shop box, then its price, count and
// the points of both labels.
struct ShopLists {
    // The pointers refer to lists owned by the settings object and are borrowed for one call.
    // ReadShopBox follows them without a null test, so all five must be set.
    std::vector<sPlace>* boxes;
    std::vector<float>* prices;
    std::vector<int32_t>* counts;
    std::vector<sPoint>* pricePoints;
    std::vector<sPoint>* countPoints;
};

// Adds exactly one entry to each of the five lists, so index n means the same box in all of them.
// Keep the pushes unconditional: leaving one out for some box would pair later boxes with the
// wrong price or label.
void ReadShopBox(const XMLElement& e, const ShopLists& shop) {
    shop.boxes->push_back(Zone(e));
    // Read as a double and narrowed to the float the list holds, so a price may have a fraction.
    shop.prices->push_back(static_cast<float>(Double(e, L"buy_cost")));
    shop.counts->push_back(Int(e, L"num"));
    shop.pricePoints->push_back(Point(e, L"cost_x", L"cost_y"));
    shop.countPoints->push_back(Point(e, L"num_x", L"num_y"));
}

// Five bar buttons share this reader. The eight names are all of one type and go in by position,
// so a swapped pair would compile and quietly exchange two values.
sBarButton BarButton(const XMLElement& e) {
    return IntRecord<sBarButton>(e, L"x", L"y", L"priority", L"pic_x", L"pic_y", L"pic_wid", L"pic_hei", L"delay");
}

// Used for the task board and the upgrade panel: a screen position followed by the rectangle of
// the picture, in that order.
sPicPlace PicPlace(const XMLElement& e) {
    return IntRecord<sPicPlace>(e, L"x", L"y", L"pic_x", L"pic_y", L"pic_wid", L"pic_hei");
}

} // namespace

// Sends each element to the reader of its enclosing section; elements of other sections are
// ignored. The readers mostly append to lists and nothing here clears them, so the walk is meant
// to fill a fresh object once.
void TXML_params::LoadFoods() {
    // Only whole section paths match: the sub-sections of the interface
    // ("UI/Zones", "UI/Task_ui") belong to another loader.
    WalkIngame("LoadFoods", [&](const XMLElement& e) {
        if (e.section == L"Settings/InGame/Foods"sv)
            ReadFoodsElement(e);
        else if (e.section == L"Settings/InGame/Stoves"sv)
            ReadStovesElement(e);
        else if (e.section == L"Settings/InGame/CenterTable"sv)
            ReadCenterTableElement(e);
        else if (e.section == L"Settings/InGame/Provisions"sv)
            ReadProvisionsElement(e);
        else if (e.section == L"Settings/InGame/Staffs"sv)
            ReadStaffsElement(e);
        else if (e.section == L"Settings/InGame/DrinksTable"sv)
            ReadDrinksTableElement(e);
        else if (e.section == L"Settings/InGame"sv && e.value == L"UI"sv) {
            // The UI element's own attributes give the panel's position and size. Its children
            // have the section Settings/InGame/UI and go to ReadInterfaceElement instead.
            ReadXY(e, L"x", L"y", mUIPanelX, mUIPanelY);
            mUIPanelWidth = Int(e, L"wid");
            mUIPanelHeight = Int(e, L"hei");
        } else if (e.section == L"Settings/InGame/UI"sv)
            ReadInterfaceElement(e);
    });
}

// Every test is its own: the dishes ("FoodCost_") and the single foods
// ("Simple_Food_") share the two effect lists in file order, which is why
// the file lists the three dishes first.
void TXML_params::ReadFoodsElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Food_dY"sv)
        mFoodLayerHeight = Int(e, L"dY");
    if (name == L"Food_rec"sv)
        mRecycleFee = Int(e, L"value");
    // A dish adds to the price list and to both effect lists. With three dishes first, dish 2 has
    // effect entry 2, single food 0 has entry 3 and single food 7 has entry 10, which makes the
    // eleven entries the check asks for. A fourth dish would move every single food by one.
    if (Contains(name, L"FoodCost_"sv)) {
        mFoodPrices.push_back(Int(e, L"meat_cost"));
        mFoodEffectOffsets.push_back(Point(e, L"flare_dx", L"flare_dy"));
        mFoodEffectTimes.push_back(Int(e, L"flare_time"));
    }
    if (Contains(name, L"Upgrade_"sv))
        mFoodUpgradePrices.push_back(Int(e, L"upg_cost"));
    if (Contains(name, L"Simple_Food_"sv)) {
        // One inner list per food, with entry d holding cost_d, so a price is found by food first
        // and by d second.
        std::vector<int32_t> prices;
        for (int d = 0; d <= 3; ++d)
            prices.push_back(Int(e, Numbered("cost_%d", d)));
        // The local list is handed over instead of copied; it must not be read after this line.
        mSingleFoodPrices.push_back(std::move(prices));
        mFoodEffectOffsets.push_back(Point(e, L"flare_dx", L"flare_dy"));
        mFoodEffectTimes.push_back(Int(e, L"flare_time"));
    }
    if (name == L"Sauce_cost"sv)
        mSaucePrice = Int(e, L"inc_cost");
    if (name == L"Hotmeat_cost"sv)
        mHotMeatPrice = Int(e, L"inc_cost");
    if (name == L"Wall_cost"sv)
        mWallPrice = Int(e, L"inc_cost");
    if (name == L"BurgerLife"sv) {
        // Both times are stored as the file gives them, without any scaling to ticks.
        mDishHotTime = Int(e, L"hot");
        mDishPerishTime = Int(e, L"perish");
    }
    if (name == L"Foods_xy"sv)
        AppendPoints(e, "x%d", "y%d", 6, mDeviceItemPoints);
    if (name == L"Additive_alpha"sv)
        mAdditiveAlpha = Int(e, L"a");
    if (name == L"Anim"sv) {
        mFoodAnimDelay = Int(e, L"dtime");
        mFoodAnimSpeed = static_cast<float>(Double(e, L"speed"));
    }
    if (name == L"Cursor"sv) {
        ReadXY(e, L"c_x", L"c_y", mHeldItemOffsetX, mHeldItemOffsetY);
    }
    if (name == L"FlyFood"sv) {
        mDropStep = Double(e, L"dY");
        // The limit is a whole number, while the step and the speeds around it are read as doubles
        // and keep their fractions.
        mDropLimit = Int(e, L"dY_limit");
        mMoverMinSpeed = Double(e, L"vel_min");
        mMoverMaxSpeed = Double(e, L"vel_max");
        mMoverMaxDistance = Double(e, L"len");
    }
}

// The item points of all three rows share one list read by stove index, so
// the entries of the first row in the file serve every row. The step
// offsets' readers take entry 0 for a left row, 1 for a bottom row and 2 for
// a right row, whatever the names say.
void TXML_params::ReadStovesElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    // Runs for every element of the section, ahead of the named tests. kStoveRows ties the row
    // names to the member lists they fill, and ReportShortLists checks those lists through the
    // same table, so a renamed row is changed there.
    ReadDeviceRows(e, kStoveRows);
    if (name == L"Upgrade_cost"sv) {
        ReadXY(e, L"value_c_x", L"value_c_y", mStoveUpgradePriceX, mStoveUpgradePriceY);
        ReadXY(e, L"bttn_x", L"bttn_y", mStoveUpgradeButtonX, mStoveUpgradeButtonY);
    }
    if (name == L"Food"sv) {
        // The capacity and the number of item places are independent: three places are asked for
        // whatever Num says. A Num of 2 still stores three points, and a Num of 4 does not add a
        // fourth.
        mStoveCapacity = Int(e, L"Num");
        AppendPoints(e, "c_x_%d", "c_y_%d", 3, mStoveItemSlots);
        mStoveFoodRect = Rect(Int(e, L"pic_x"), Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei"));
    }
    if (name == L"Scale"sv) {
        ReadXY(e, L"dx", L"dy", mStoveGaugeDX, mStoveGaugeDY);
    }
    if (name == L"Icon"sv) {
        ReadXY(e, L"x", L"y", mStoveIconX, mStoveIconY);
    }
    if (name == L"Tick"sv) {
        ReadXY(e, L"x", L"y", mStoveTicketX, mStoveTicketY);
    }
    if (name == L"Flare"sv) {
        ReadXY(e, L"dx", L"dy", mStoveEffectX, mStoveEffectY);
    }
}

// Both elements fill single fields, so their order in the file does not matter and a repeated one
// overwrites.
void TXML_params::ReadCenterTableElement(const XMLElement& e) {
    if (e.value == L"CTable"sv)
        mCenterTablePlace = Zone(e);
    if (e.value == L"Food"sv) {
        ReadXY(e, L"c_x", L"c_y", mCenterTableFoodX, mCenterTableFoodY);
    }
}

void TXML_params::ReadProvisionsElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (Contains(name, L"Provision_"sv))
        mProvisionPlaces.push_back(Zone(e));
    // The braces fill ShopLists by position: boxes, prices, counts, price points, count points.
    // The last two have the same type, so exchanging them would compile and swap the two labels of
    // each box.
    if (Contains(name, L"Box_"sv))
        ReadShopBox(e, {&mProvisionBoxes, &mProvisionBoxPrices, &mProvisionBoxCounts, &mProvisionBoxPricePoints,
                        &mProvisionBoxCountPoints});
    if (name == L"NoMoney"sv) {
        ReadXY(e, L"x", L"y", mProvisionNoMoneyX, mProvisionNoMoneyY);
    }
    // The three values are stored unscaled.
    if (name == L"Twink"sv) {
        mTwinkAlphaStep = Int(e, L"delta_alpha");
        mTwinkDelay = Int(e, L"dtime");
        mTwinkCount = Int(e, L"num");
    }
}

void TXML_params::ReadStaffsElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    // The same reader as for the provision boxes, pointed at the staff lists, so both shops use
    // the same attribute names in the file.
    if (Contains(name, L"Box_"sv))
        ReadShopBox(e,
                    {&mStaffBoxes, &mStaffBoxPrices, &mStaffBoxCounts, &mStaffBoxPricePoints, &mStaffBoxCountPoints});
    if (name == L"NoMoney"sv) {
        ReadXY(e, L"x", L"y", mStaffNoMoneyX, mStaffNoMoneyY);
    }
    // Unlike every other list, the hire prices run only as far as the
    // unbroken run staff_1, staff_2, ...: a gap ends the list, and every
    // hire past its end is free.
    if (name == L"Costs"sv) {
        // Numbering starts at 1 while the list starts at 0, so staff_1 lands in entry 0. With
        // staff_1, staff_2 and staff_4 present, the loop stops at the missing staff_3 and the list
        // holds two prices.
        for (int d = 1;; ++d) {
            const std::wstring* price = Find(e, Numbered("staff_%d", d));
            if (!price)
                break;
            mStaffHirePrices.push_back(IntOf(*price));
        }
    }
}

void TXML_params::ReadDrinksTableElement(const XMLElement& e) {
    // One element adds one entry to each of the three lists, which keeps place, price and staff
    // point of a table under the same index.
    if (Contains(e.value, L"DrinksTable_"sv)) {
        mDrinksTablePlaces.push_back(Zone(e));
        mDrinksTablePrices.push_back(Int(e, L"cost"));
        mDrinksTableStaffPoints.push_back(Point(e, L"personal_x", L"personal_y"));
    }
}

// The elements directly inside "Settings/InGame/UI"; its "Task_ui" element
// is the task board, not the sub-section of the same name.
void TXML_params::ReadInterfaceElement(const XMLElement& e) {
    // Names are compared whole and at most one branch runs per element. Nearly all values here are
    // single fields that a repeated element overwrites; the timer colour is the exception.
    const std::wstring& name = e.value;
    if (name == L"Attract_smile"sv) {
        ReadXY(e, L"x_4", L"y_4", mAttractSmileX4, mAttractSmileY4);
        ReadXY(e, L"x_5", L"y_5", mAttractSmileX5, mAttractSmileY5);
        mAttractSmileDelay = Int(e, L"dTime");
        mAttractSmileScaleStep = Int(e, L"dScale");
        ReadXY(e, L"smiles_num_x", L"smiles_num_y", mSmilesCountX, mSmilesCountY);
        ReadXY(e, L"smiles_num_limit_x", L"smiles_num_limit_y", mSmilesLimitX, mSmilesLimitY);
        ReadXY(e, L"flare_smile_x", L"flare_smile_y", mSmileEffectX, mSmileEffectY);
    } else if (name == L"Task_ui"sv) {
        mTaskBoard = PicPlace(e);
    } else if (name == L"TUpgrade"sv) {
        mUpgradePanel = PicPlace(e);
    } else if (name == L"Smile"sv) {
        ReadXY(e, L"x", L"y", mSmileMeterX, mSmileMeterY);
    } else if (name == L"Money"sv) {
        ReadXY(e, L"x", L"y", mMoneyX, mMoneyY);
        ReadXY(e, L"value_x", L"value_y", mMoneyValueX, mMoneyValueY);
        ReadXY(e, L"flare_money_x", L"flare_money_y", mMoneyEffectX, mMoneyEffectY);
    } else if (name == L"Timer"sv) {
        ReadXY(e, L"x", L"y", mTimerX, mTimerY);
        ReadXY(e, L"curr_time_x", L"curr_time_y", mTimerCurrentX, mTimerCurrentY);
        ReadXY(e, L"limit_time_x", L"limit_time_y", mTimerLimitX, mTimerLimitY);
        // Appended as red, green, blue, so the readers find them as entries 0, 1 and 2. A second
        // Timer element would add three more behind them and leave the first colour in place.
        for (const wchar_t* colour : {L"time_color_r", L"time_color_g", L"time_color_b"})
            mTimerColor.push_back(Int(e, colour));
    } else if (name == L"Trophy"sv) {
        ReadXY(e, L"x", L"y", mTrophyX, mTrophyY);
        ReadXY(e, L"bg_x", L"bg_y", mTrophyBackX, mTrophyBackY);
        ReadXY(e, L"gold_x", L"gold_y", mTrophyGoldX, mTrophyGoldY);
        ReadXY(e, L"silver_x", L"silver_y", mTrophySilverX, mTrophySilverY);
    } else if (name == L"Menu_button"sv) {
        ReadXY(e, L"x", L"y", mMenuButtonX, mMenuButtonY);
    } else if (name == L"Surv_Relax"sv) {
        ReadXY(e, L"time_bg_x", L"time_bg_y", mEndlessTimeBackX, mEndlessTimeBackY);
        ReadXY(e, L"curr_time_c_x", L"curr_time_c_y", mEndlessTimeCentreX, mEndlessTimeCentreY);
    } else if (name == L"Texts"sv) {
        ReadXY(e, L"Time_x", L"Time_y", mTimeTextX, mTimeTextY);
        ReadXY(e, L"Task_x", L"Task_y", mTaskTextX, mTaskTextY);
    } else if (name == L"UI_bttn"sv) {
        ReadXY(e, L"cost_c_x", L"cost_c_y", mButtonPriceX, mButtonPriceY);
        // The gauge rectangle has attribute names of its own, so its four numbers are read one by
        // one in the order x, y, width, height.
        mButtonGaugeRect =
            Rect(Int(e, L"scale_pic_x"), Int(e, L"scale_pic_y"), Int(e, L"scale_pic_wid"), Int(e, L"scale_pic_hei"));
    } else if (name == L"Staff_bttn"sv) {
        mStaffButton = BarButton(e);
    } else if (name == L"StaffUpgrade_bttn"sv) {
        mStaffUpgradeButton = BarButton(e);
    } else if (name == L"Stove_bttn"sv) {
        mStoveButton = BarButton(e);
    } else if (name == L"FoodUpgrade_bttn"sv) {
        mFoodUpgradeButton = BarButton(e);
    } else if (name == L"SimpleFood_bttn"sv) {
        mSingleFoodButton = BarButton(e);
    } else if (name == L"Inter_UI"sv) {
        mInteriorPanelDelay = Int(e, L"delta_time");
    } else if (name == L"Box"sv) {
        ReadXY(e, L"x", L"y", mBoxX, mBoxY);
        mBoxSpeed = Int(e, L"speed");
    }
}

} // namespace Quill
