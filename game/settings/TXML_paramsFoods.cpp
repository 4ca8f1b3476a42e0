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
    std::vector<sPlace>* boxes;
    std::vector<float>* prices;
    std::vector<int32_t>* counts;
    std::vector<sPoint>* pricePoints;
    std::vector<sPoint>* countPoints;
};

void ReadShopBox(const XMLElement& e, const ShopLists& shop) {
    shop.boxes->push_back(Zone(e));
    shop.prices->push_back(static_cast<float>(Double(e, L"buy_cost")));
    shop.counts->push_back(Int(e, L"num"));
    shop.pricePoints->push_back(Point(e, L"cost_x", L"cost_y"));
    shop.countPoints->push_back(Point(e, L"num_x", L"num_y"));
}

sBarButton BarButton(const XMLElement& e) {
    return {Int(e, L"x"),     Int(e, L"y"),       Int(e, L"priority"), Int(e, L"pic_x"),
            Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei"),  Int(e, L"delay")};
}

sPicPlace PicPlace(const XMLElement& e) {
    return {Int(e, L"x"), Int(e, L"y"), Int(e, L"pic_x"), Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei")};
}

} // namespace

void TXML_params::LoadFoods() {
    const std::wstring inGame = L"Settings/InGame";
    const std::wstring foods = L"Settings/InGame/Foods";
    const std::wstring stoves = L"Settings/InGame/Stoves";
    const std::wstring centerTable = L"Settings/InGame/CenterTable";
    const std::wstring provisions = L"Settings/InGame/Provisions";
    const std::wstring staffs = L"Settings/InGame/Staffs";
    const std::wstring drinks = L"Settings/InGame/DrinksTable";
    const std::wstring ui = L"Settings/InGame/UI";

    // Only whole section paths match: the sub-sections of the interface
    // ("UI/Zones", "UI/Task_ui") belong to another loader.
    WalkIngame("LoadFoods", [&](const XMLElement& e) {
        if (e.section == foods)
            ReadFoodsElement(e);
        else if (e.section == stoves)
            ReadStovesElement(e);
        else if (e.section == centerTable)
            ReadCenterTableElement(e);
        else if (e.section == provisions)
            ReadProvisionsElement(e);
        else if (e.section == staffs)
            ReadStaffsElement(e);
        else if (e.section == drinks)
            ReadDrinksTableElement(e);
        else if (e.section == inGame && e.value == L"UI"sv) {
            mUIPanelX = Int(e, L"x");
            mUIPanelY = Int(e, L"y");
            mUIPanelWidth = Int(e, L"wid");
            mUIPanelHeight = Int(e, L"hei");
        } else if (e.section == ui)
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
    if (Contains(name, L"FoodCost_"sv)) {
        mFoodPrices.push_back(Int(e, L"meat_cost"));
        mFoodEffectOffsets.push_back(Point(e, L"flare_dx", L"flare_dy"));
        mFoodEffectTimes.push_back(Int(e, L"flare_time"));
    }
    if (Contains(name, L"Upgrade_"sv))
        mFoodUpgradePrices.push_back(Int(e, L"upg_cost"));
    if (Contains(name, L"Simple_Food_"sv)) {
        std::vector<int32_t> prices;
        for (int d = 0; d <= 3; ++d)
            prices.push_back(Int(e, Numbered("cost_%d", d)));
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
        mDishHotTime = Int(e, L"hot");
        mDishPerishTime = Int(e, L"perish");
    }
    if (name == L"Foods_xy"sv)
        for (int n = 1; n <= 6; ++n)
            mDeviceItemPoints.push_back(Point(e, Numbered("x%d", n), Numbered("y%d", n)));
    if (name == L"Additive_alpha"sv)
        mAdditiveAlpha = Int(e, L"a");
    if (name == L"Anim"sv) {
        mFoodAnimDelay = Int(e, L"dtime");
        mFoodAnimSpeed = static_cast<float>(Double(e, L"speed"));
    }
    if (name == L"Cursor"sv) {
        mHeldItemOffsetX = Int(e, L"c_x");
        mHeldItemOffsetY = Int(e, L"c_y");
    }
    if (name == L"FlyFood"sv) {
        mDropStep = Double(e, L"dY");
        mDropLimit = Int(e, L"dY_limit");
        mMoverMinSpeed = Double(e, L"vel_min");
        mMoverMaxSpeed = Double(e, L"vel_max");
        mMoverMaxDistance = Double(e, L"len");
    }
}

// The item points of all three rows share one list read by stove index, so
// the entries of the first row in the file serve every row.
void TXML_params::ReadStovesElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    std::vector<sPlace>* const rows[] = {&mStovePlacesLeft, &mStovePlacesRight, &mStovePlacesBottom};
    const wchar_t* const rowNames[] = {L"Stove_left_", L"Stove_right_", L"Stove_bottom_"};
    for (int row = 0; row < 3; ++row) {
        if (Contains(name, rowNames[row])) {
            rows[row]->push_back(Place(e));
            mStoveItemPoints.push_back(Point(e, L"item_x", L"item_y"));
        }
    }
    if (Contains(name, L"Stove_Zone_bottom_"sv))
        mStoveZonesBottom.push_back(Zone(e));
    if (Contains(name, L"Stove_Zone_left_"sv))
        mStoveZonesLeft.push_back(Zone(e));
    if (Contains(name, L"Stove_Zone_right_"sv))
        mStoveZonesRight.push_back(Zone(e));
    // One shared list: its readers take entry 0 for a left row, 1 for a
    // bottom row and 2 for a right row, whatever the names say.
    for (const wchar_t* inOut : {L"InOut_left", L"InOut_bottom", L"InOut_right"})
        if (Contains(name, inOut))
            mStoveStepOffsets.push_back(Point(e, L"dx", L"dy"));
    if (name == L"Upgrade_cost"sv) {
        mStoveUpgradePriceX = Int(e, L"value_c_x");
        mStoveUpgradePriceY = Int(e, L"value_c_y");
        mStoveUpgradeButtonX = Int(e, L"bttn_x");
        mStoveUpgradeButtonY = Int(e, L"bttn_y");
    }
    if (name == L"Food"sv) {
        mStoveCapacity = Int(e, L"Num");
        for (int d = 1; d <= 3; ++d)
            mStoveItemSlots.push_back(Point(e, Numbered("c_x_%d", d), Numbered("c_y_%d", d)));
        mStoveFoodRect = Rect(Int(e, L"pic_x"), Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei"));
    }
    if (name == L"Scale"sv) {
        mStoveGaugeDX = Int(e, L"dx");
        mStoveGaugeDY = Int(e, L"dy");
    }
    if (name == L"Icon"sv) {
        mStoveIconX = Int(e, L"x");
        mStoveIconY = Int(e, L"y");
    }
    if (name == L"Tick"sv) {
        mStoveTicketX = Int(e, L"x");
        mStoveTicketY = Int(e, L"y");
    }
    if (name == L"Flare"sv) {
        mStoveEffectX = Int(e, L"dx");
        mStoveEffectY = Int(e, L"dy");
    }
    if (Contains(name, L"Device_"sv))
        mDeviceAnims.push_back(DeviceAnim(e));
}

void TXML_params::ReadCenterTableElement(const XMLElement& e) {
    if (e.value == L"CTable"sv)
        mCenterTablePlace = Zone(e);
    if (e.value == L"Food"sv) {
        mCenterTableFoodX = Int(e, L"c_x");
        mCenterTableFoodY = Int(e, L"c_y");
    }
}

void TXML_params::ReadProvisionsElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (Contains(name, L"Provision_"sv))
        mProvisionPlaces.push_back(Zone(e));
    if (Contains(name, L"Box_"sv))
        ReadShopBox(e, {&mProvisionBoxes, &mProvisionBoxPrices, &mProvisionBoxCounts, &mProvisionBoxPricePoints,
                        &mProvisionBoxCountPoints});
    if (name == L"NoMoney"sv) {
        mProvisionNoMoneyX = Int(e, L"x");
        mProvisionNoMoneyY = Int(e, L"y");
    }
    if (name == L"Twink"sv) {
        mTwinkAlphaStep = Int(e, L"delta_alpha");
        mTwinkDelay = Int(e, L"dtime");
        mTwinkCount = Int(e, L"num");
    }
}

void TXML_params::ReadStaffsElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (Contains(name, L"Box_"sv))
        ReadShopBox(e,
                    {&mStaffBoxes, &mStaffBoxPrices, &mStaffBoxCounts, &mStaffBoxPricePoints, &mStaffBoxCountPoints});
    if (name == L"NoMoney"sv) {
        mStaffNoMoneyX = Int(e, L"x");
        mStaffNoMoneyY = Int(e, L"y");
    }
    // Unlike every other list, the hire prices run only as far as the
    // unbroken run staff_1, staff_2, ...: a gap ends the list, and every
    // hire past its end is free.
    if (name == L"Costs"sv) {
        for (int d = 1;; ++d) {
            const std::wstring* price = Find(e, Numbered("staff_%d", d));
            if (!price)
                break;
            mStaffHirePrices.push_back(IntOf(*price));
        }
    }
}

void TXML_params::ReadDrinksTableElement(const XMLElement& e) {
    if (Contains(e.value, L"DrinksTable_"sv)) {
        mDrinksTablePlaces.push_back(Zone(e));
        mDrinksTablePrices.push_back(Int(e, L"cost"));
        mDrinksTableStaffPoints.push_back(Point(e, L"personal_x", L"personal_y"));
    }
}

// The elements directly inside "Settings/InGame/UI"; its "Task_ui" element
// is the task board, not the sub-section of the same name.
void TXML_params::ReadInterfaceElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Attract_smile"sv) {
        mAttractSmileX4 = Int(e, L"x_4");
        mAttractSmileY4 = Int(e, L"y_4");
        mAttractSmileX5 = Int(e, L"x_5");
        mAttractSmileY5 = Int(e, L"y_5");
        mAttractSmileDelay = Int(e, L"dTime");
        mAttractSmileScaleStep = Int(e, L"dScale");
        mSmilesCountX = Int(e, L"smiles_num_x");
        mSmilesCountY = Int(e, L"smiles_num_y");
        mSmilesLimitX = Int(e, L"smiles_num_limit_x");
        mSmilesLimitY = Int(e, L"smiles_num_limit_y");
        mSmileEffectX = Int(e, L"flare_smile_x");
        mSmileEffectY = Int(e, L"flare_smile_y");
    } else if (name == L"Task_ui"sv) {
        mTaskBoard = PicPlace(e);
    } else if (name == L"TUpgrade"sv) {
        mUpgradePanel = PicPlace(e);
    } else if (name == L"Smile"sv) {
        mSmileMeterX = Int(e, L"x");
        mSmileMeterY = Int(e, L"y");
    } else if (name == L"Money"sv) {
        mMoneyX = Int(e, L"x");
        mMoneyY = Int(e, L"y");
        mMoneyValueX = Int(e, L"value_x");
        mMoneyValueY = Int(e, L"value_y");
        mMoneyEffectX = Int(e, L"flare_money_x");
        mMoneyEffectY = Int(e, L"flare_money_y");
    } else if (name == L"Timer"sv) {
        mTimerX = Int(e, L"x");
        mTimerY = Int(e, L"y");
        mTimerCurrentX = Int(e, L"curr_time_x");
        mTimerCurrentY = Int(e, L"curr_time_y");
        mTimerLimitX = Int(e, L"limit_time_x");
        mTimerLimitY = Int(e, L"limit_time_y");
        for (const wchar_t* colour : {L"time_color_r", L"time_color_g", L"time_color_b"})
            mTimerColor.push_back(Int(e, colour));
    } else if (name == L"Trophy"sv) {
        mTrophyX = Int(e, L"x");
        mTrophyY = Int(e, L"y");
        mTrophyBackX = Int(e, L"bg_x");
        mTrophyBackY = Int(e, L"bg_y");
        mTrophyGoldX = Int(e, L"gold_x");
        mTrophyGoldY = Int(e, L"gold_y");
        mTrophySilverX = Int(e, L"silver_x");
        mTrophySilverY = Int(e, L"silver_y");
    } else if (name == L"Menu_button"sv) {
        mMenuButtonX = Int(e, L"x");
        mMenuButtonY = Int(e, L"y");
    } else if (name == L"Surv_Relax"sv) {
        mEndlessTimeBackX = Int(e, L"time_bg_x");
        mEndlessTimeBackY = Int(e, L"time_bg_y");
        mEndlessTimeCentreX = Int(e, L"curr_time_c_x");
        mEndlessTimeCentreY = Int(e, L"curr_time_c_y");
    } else if (name == L"Texts"sv) {
        mTimeTextX = Int(e, L"Time_x");
        mTimeTextY = Int(e, L"Time_y");
        mTaskTextX = Int(e, L"Task_x");
        mTaskTextY = Int(e, L"Task_y");
    } else if (name == L"UI_bttn"sv) {
        mButtonPriceX = Int(e, L"cost_c_x");
        mButtonPriceY = Int(e, L"cost_c_y");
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
        mBoxX = Int(e, L"x");
        mBoxY = Int(e, L"y");
        mBoxSpeed = Int(e, L"speed");
    }
}

} // namespace Quill
