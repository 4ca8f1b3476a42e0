// The clients loader's walk of settings_ingame.xml: the customers' smile
// points, the tax, the heroine's speeds and working times, the upgrade
// prices and the buy window, the interior and its upgrade window, the
// barrier, the bonuses, the passers-by, the interior tables and the layouts
// of the task board, the task dialog and the statistics screen.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;
using namespace std::string_view_literals;

namespace {

// The walk and the path reads below share this one name, so both report as the same loader. Rename
// it here and nowhere else.
constexpr const char* kClientsLoader = "LoadClients";

// Both bounds are inclusive, and entry i of the result holds cost_(first + i). Costs(e, 0, 3)
// gives four entries, Costs(e, 0, 0) gives one, and a first above last gives an empty list. The
// loop does not test whether an attribute exists, so the position of a price depends on its number
// alone.
std::vector<int32_t> Costs(const XMLElement& e, int first, int last) {
    std::vector<int32_t> costs;
    for (int d = first; d <= last; ++d)
        costs.push_back(Int(e, Numbered("cost_%d", d)));
    return costs;
}

// Adds to the end and leaves what is already there, so a second element of the same name lengthens
// the list instead of replacing it. Readers that index from 0 then still meet the values of the
// first element.
void Append(std::vector<int32_t>& list, const std::vector<int32_t>& values) {
    list.insert(list.end(), values.begin(), values.end());
}

// The attribute names are parameters because the elements spell them differently: text_x, pic_x_r,
// wheel_pic_x. Their order is the rule to keep: x, y, width, height. All four have the same type,
// so the compiler does not notice a swap.
sPicRect Rectangle(const XMLElement& e, const wchar_t* x, const wchar_t* y, const wchar_t* wid, const wchar_t* hei) {
    return IntRecord<sPicRect>(e, x, y, wid, hei);
}

// Seconds in the file, ticks in the record.
sBonusTiming BonusTiming(const XMLElement& e) {
    sBonusTiming timing;
    timing.row = Int(e, L"row");
    timing.col = Int(e, L"col");
    // The two times alone are scaled; row and col stay as written. A recovery_time of 20 is stored
    // as 2000, so code that compares it with other values must count in ticks too.
    timing.recovery_time = TimesHundred(Int(e, L"recovery_time"));
    timing.action_time = TimesHundred(Int(e, L"action_time"));
    return timing;
}

// Serves both the Sauce and the Microwave element, so an attribute added here is read for both.
// Zone supplies the placement, and the reads after it fill the fields that go beyond a plain
// place.
sBonusDevice BonusDevice(const XMLElement& e) {
    sBonusDevice device;
    device.place = Zone(e);
    device.foundation_y = Int(e, L"foundation_y");
    ReadXY(e, L"table_dx", L"table_dy", device.table_dx, device.table_dy);
    ReadXY(e, L"food_c_x", L"food_c_y", device.food_c_x, device.food_c_y);
    return device;
}

// Shared by ScPerSec and Smile_score. Level_score has other attribute names and puts its text
// point ahead of the brand point, so it is read into its own record type.
sStatisticBonusScore BonusScore(const XMLElement& e) {
    return IntRecord<sStatisticBonusScore>(e, L"brand_x", L"brand_y", L"text_X1_x", L"text_X1_y");
}

// A negative value passes through unchanged: 0 gives 1, 3 gives 3 and -2 gives -2.
int32_t AtLeastOne(int32_t value) {
    return value == 0 ? 1 : value;
}

} // namespace

// Dispatches on the path of the enclosing section first and on the element's own name second. A
// Buy_window element has the section Settings/InGame/Upgrade and goes to ReadUpgradeElement, while
// the elements inside it have the longer path and go to ReadBuyWindowElement. The paths are
// compared whole, so the order of the branches does not matter, and an element that fits none is
// skipped. Nothing here empties the lists first: a second walk into the same object would append
// all their entries again.
void TXML_params::LoadClients() {
    WalkIngame(kClientsLoader, [&](const XMLElement& e) {
        const std::wstring& name = e.value;
        if (e.section == L"Settings/InGame/Clients"sv) {
            if (name == L"Smiles"sv)
                AppendPoints(e, "x%d", "y%d", 5, clientSmilePoints);
            else if (name == L"Num"sv)
                clientNum = Int(e, L"Num");
        } else if (e.section == L"Settings/InGame/Tax"sv) {
            // Any other name in the Tax section is passed over without being stored.
            if (name == L"Tax2"sv) {
                taxTime = Int(e, L"time");
                taxMoney = Int(e, L"money");
            }
        } else if (e.section == L"Settings/InGame/Hero"sv) {
            ReadHeroElement(e);
        } else if (e.section == L"Settings/InGame/Upgrade"sv) {
            ReadUpgradeElement(e);
        } else if (e.section == L"Settings/InGame/Upgrade/Buy_window"sv) {
            ReadBuyWindowElement(e);
        } else if (e.section == L"Settings/InGame"sv) {
            // These are the attributes of the Interier element itself, whose section is still
            // Settings/InGame. Its child elements arrive under Settings/InGame/Interier and are
            // handled by the next branch.
            if (name == L"Interier"sv) {
                interierNum = Int(e, L"num");
                interierMaxPers = Int(e, L"max_pers");
            } else if (name == L"Barrier"sv) {
                barrier = Point(e, L"x", L"y");
            }
        } else if (e.section == L"Settings/InGame/Interier"sv) {
            ReadInterierElement(e);
        } else if (e.section == L"Settings/InGame/Bonus"sv) {
            ReadBonusElement(e);
        } else if (e.section == L"Settings/InGame/Passers"sv) {
            // The number in the name is not parsed; the position in the walk decides the kind. The
            // clown is kind 9, so it has to be the tenth passer element.
            if (Contains(name, L"Passer_"sv))
                passers.push_back(ReadPasser(e));
        } else if (e.section == L"Settings/InGame/InterierTable"sv) {
            // The three table lists grow together, one entry each per element, so a single index
            // finds the place, the grid and the picture of the same table.
            if (Contains(name, L"Table_"sv)) {
                sPlace place = PicturePlace(e); // no draw priority
                // The position is read separately from the picture here. The Advertisement bonus
                // also starts from PicturePlace but leaves this step out.
                ReadXY(e, L"x", L"y", place.x, place.y);
                interierTablePlaces.push_back(place);
                // A grid needs a row and a column; only 0 is replaced.
                interierTableGrids.push_back({AtLeastOne(Int(e, L"num_rows")), AtLeastOne(Int(e, L"num_cols"))});
                interierTableImages.push_back(PathText(e, L"img_path", kClientsLoader));
            }
        } else if (e.section == L"Settings/InGame/Tasks"sv) {
            if (name == L"Random_OrderGetFromTask_Probability"sv)
                tasksOrderFromTaskProbability = Int(e, L"value");
            else if (name == L"Tablo"sv)
                tasksTablo = {Int(e, L"bttn_x"), Int(e, L"bttn_y")};
            else if (name == L"LastTaskParticle"sv)
                tasksLastTaskParticle =
                    IntRecord<sLastTaskParticle>(e, L"x_up", L"y_up", L"x_vert", L"y_vert", L"x_down", L"y_down");
        } else if (e.section == L"Settings/InGame/Tasks/Task_dialog"sv) {
            if (name == L"Title_text"sv)
                taskDialogTitleText = Point(e, L"x", L"y");
            // An if of its own, not an else, because the name is matched by a part of it and not
            // as a whole.
            if (Contains(name, L"Task_"sv)) {
                // Five lists advance in step, so entry i of each belongs to the same task.
                // ReportShortLists measures this first list alone and lets it stand for the other
                // four; a push that is skipped for one of them would go unreported and shift its
                // later entries.
                taskDialogTaskPoints.push_back(Point(e, L"x", L"y"));
                taskDialogCurrNumCentres.push_back(Point(e, L"curr_num_c_x", L"curr_num_c_y"));
                taskDialogNumCentres.push_back(Point(e, L"num_c_x", L"num_c_y"));
                taskDialogCheckPoints.push_back(Point(e, L"check_x", L"check_y"));
                taskDialogTextRects.push_back(Rectangle(e, L"text_x", L"text_y", L"text_wid", L"text_hei"));
            }
        } else if (e.section == L"Settings/InGame/Tasks/Statistic"sv) {
            ReadStatisticElement(e);
        }
    });
}

// The three bonus times are one list read by position (stove, food upgrade,
// single maker), so the file keeps Stove, FoodUpgrades, SingleFoodMakers in
// that order.
void TXML_params::ReadHeroElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    // Called once by each of the three device branches, so the list ends with one entry per
    // device. The position comes from the order of the calls, not from the device's name.
    const auto bonusTime = [&] { heroBonusTimes.push_back(TruncatedTicks(e, L"Time_Bonus")); };
    if (name == L"Speed"sv) {
        // The check after the load expects four speeds and three take times from this element.
        ReadSpeed(e, {heroSpeeds, heroSpeedBonus, heroOrderBringA, heroOrderBringB, heroFoodTakeTimes,
                      heroFoodTakeTimeBonus});
    } else if (name == L"Stove"sv) {
        // Entry d holds Time_d, for d from 0 to 3. That is the four levels per device that
        // ReportShortLists asks of all three time lists.
        for (int d = 0; d <= 3; ++d)
            heroStoveTimes.push_back(TimesHundred(Int(e, Numbered("Time_%d", d))));
        bonusTime();
    } else if (name == L"FoodUpgrades"sv) {
        // These times are read as Double, unlike those of the stoves and single makers, so a
        // fraction of a second survives the scaling: 0.5 becomes 50.0 ticks.
        for (int d = 0; d <= 3; ++d)
            heroFoodUpgradeTimes.push_back(Double(e, Numbered("Time_%d", d)) * 100.0);
        heroFoodUpgradeProvision = Int(e, L"Provision_1");
        bonusTime();
    } else if (name == L"SingleFoodMakers"sv) {
        for (int d = 0; d <= 3; ++d)
            heroSingleMakerTimes.push_back(TimesHundred(Int(e, Numbered("Time_%d", d))));
        heroSingleMakerProvision = Int(e, L"Provision_1");
        bonusTime();
    }
}

// Two kinds of result come out of this chain. The cost lists are appended to, so a repeated
// element makes them longer; the pictures and the window record are assigned, so the last element
// wins.
void TXML_params::ReadUpgradeElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Article"sv)
        Append(upgradeArticleCosts, Costs(e, 0, 0));
    else if (name == L"FoodUpg"sv)
        Append(upgradeFoodUpgCosts, Costs(e, 0, 3));
    else if (name == L"FoodFinalUpg"sv)
        Append(upgradeFoodFinalUpgCosts, Costs(e, 0, 3));
    else if (name == L"SingleFoodMakers"sv)
        Append(upgradeSingleMakerCosts, Costs(e, 0, 3));
    else if (name == L"Stove"sv)
        Append(upgradeStoveCosts, Costs(e, 0, 3));
    else if (name == L"Staff"sv) // entry n - 1 holds cost_n: there is no cost_0
        Append(upgradeStaffCosts, Costs(e, 1, 3));
    else if (name == L"Tab"sv)
        upgradeTabPic = PicRect(e);
    else if (name == L"Tab_floor"sv)
        upgradeTabFloorPic = PicRect(e);
    else if (name == L"Tab_staff"sv)
        upgradeTabStaffPic = PicRect(e);
    else if (name == L"Tab_walls"sv)
        upgradeTabWallsPic = PicRect(e);
    else if (name == L"Buy_window"sv)
        buyWindow = IntRecord<sBuyWindow>(e, L"x", L"y", L"ok_x", L"ok_y", L"cancel_x", L"cancel_y");
}

void TXML_params::ReadBuyWindowElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    // Entry 0 comes from the _1 attributes and entry 1 from the _2 attributes. The check after the
    // load wants exactly this pair as a minimum for both lists that use it.
    const auto twoPoints = [&](std::vector<sPoint>& list) {
        list.push_back(Point(e, L"x_1", L"y_1"));
        list.push_back(Point(e, L"x_2", L"y_2"));
    };
    if (name == L"Money_ico"sv) {
        twoPoints(buyWindowMoneyIcons);
    } else if (name == L"Upg_cost"sv) {
        twoPoints(buyWindowCostPoints);
    } else if (name == L"Text_Effects"sv) {
        // The second text has two variants, and they are stored flat: entry 0 is x_1, entry 1 is
        // x_2_1 and entry 2 is x_2_2.
        buyWindowEffectPoints.push_back(Point(e, L"x_1", L"y_1"));
        buyWindowEffectPoints.push_back(Point(e, L"x_2_1", L"y_2_1"));
        buyWindowEffectPoints.push_back(Point(e, L"x_2_2", L"y_2_2"));
    } else if (name == L"Text_Rect"sv) {
        buyWindowTextRects.push_back(Rectangle(e, L"x_1", L"y_1", L"wid_1", L"hei_1"));
        buyWindowTextRects.push_back(Rectangle(e, L"x_2", L"y_2", L"wid_2", L"hei_2"));
    }
}

// The interior manager addresses its buttons by their place in the list,
// so the order of the button elements decides which button goes where.
void TXML_params::ReadInterierElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    // Eight element names lead here: the six in the shared test below, Street and Unique. This
    // matches the eight buttons ReportShortLists expects, so a new button element means raising
    // that count as well.
    const auto button = [&] { interierButtons.push_back(Point(e, L"bttn_x", L"bttn_y")); };
    if (name == L"Upgrade_cost"sv) {
        interierCostCentre = Point(e, L"value_c_x", L"value_c_y");
    } else if (name == L"Floor"sv || name == L"Wall"sv || name == L"Window"sv || name == L"Door"sv ||
               name == L"ClientFloor"sv || name == L"StaffUpgrade"sv) {
        button();
    } else if (name == L"Street"sv) {
        button();
        interierOutsideFront = Point(e, L"outside_front_x", L"outside_front_y");
    } else if (name == L"Unique"sv) {
        interierUnique = Point(e, L"x", L"y");
        button();
    } else if (name == L"Upgrade"sv) {
        interierUpgradeTextPic = Rectangle(e, L"text_pic_x", L"text_pic_y", L"text_pic_wid", L"text_pic_hei");
    } else if (name == L"ComeLevels"sv) {
        // As long as upg_1, upg_2, ... exist: a gap ends the list.
        for (int n = 1;; ++n) {
            // Find gives null for an absent attribute, which is what stops the otherwise endless
            // loop. With upg_1, upg_2 and upg_4 in the file the list gets two entries, and without
            // upg_1 it gets none.
            const std::wstring* level = Find(e, Numbered("upg_%d", n));
            if (!level)
                break;
            interierComeLevels.push_back(IntOf(*level));
        }
    } else if (name == L"UpgradeWindow"sv) {
        // This window has a fixed number of upgrade points, three, in contrast to the open-ended
        // level list above.
        interierWindow = Point(e, L"window_x", L"window_y");
        AppendPoints(e, "upg_%d_x", "upg_%d_y", 3, interierWindowUpgPoints);
    }
}

// Each bonus has a field of its own, so file order is irrelevant and a repeated element overwrites
// the earlier one. The names are compared whole, which keeps Music from also catching Music_upg.
void TXML_params::ReadBonusElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    if (name == L"Personnel_speed"sv) {
        bonusPersonnelSpeed = BonusTiming(e);
    } else if (name == L"Personnel_speed_upg"sv) {
        bonusPersonnelSpeedUpg = BonusTiming(e);
    } else if (name == L"Music"sv) {
        bonusMusic = BonusTiming(e);
    } else if (name == L"Music_upg"sv) {
        bonusMusicUpg = BonusTiming(e);
    } else if (name == L"Clown"sv) {
        // Unlike the BonusTiming records, this range is stored just as the file gives it, without
        // the factor of one hundred. The SuperMenu range is treated the same way.
        bonusClown = IntRecord<sRange>(e, L"delta_time_min", L"delta_time_max");
    } else if (name == L"Sauce"sv) {
        bonusSauce = BonusDevice(e);
    } else if (name == L"SuperMenu"sv) {
        bonusSuperMenu = IntRecord<sRange>(e, L"thinktime_min", L"thinktime_max");
    } else if (name == L"Microwave"sv) {
        bonusMicrowave = BonusDevice(e);
    } else if (name == L"Advertisement"sv) {
        // Only the draw priority and the picture: the board places it.
        sPlace place = PicturePlace(e);
        // PicturePlace does not fill the draw priority, so it has to be set before the place is
        // copied into the record below.
        place.priority = Int(e, L"priority");
        bonusAdvertisement = {
            place, Int(e, L"left_x"), Int(e, L"left_y"), Int(e, L"right_x"), Int(e, L"right_y"), Int(e, L"chance")};
    }
}

// Every passer element gives a complete record; the passers manager numbers
// the kinds by their place in the list.
sPasserParams TXML_params::ReadPasser(const XMLElement& e) {
    // Where a list holds both directions, right comes first: entry 0 is right and entry 1 is left.
    // The images follow the same order and add the wheel picture as entry 2. Changing the order of
    // the pushes would swap the directions for whoever indexes these lists.
    sPasserParams passer;
    passer.autoValue = Int(e, L"auto");
    // The pictures load from under data/: names that climb out are refused.
    for (const wchar_t* image : {L"img_r", L"img_l", L"wheel_img"})
        passer.images.push_back(PathText(e, image, kClientsLoader));
    passer.cols = Int(e, L"cols");
    passer.rows = Int(e, L"rows");
    passer.anim_delay = Int(e, L"anim_delay");
    passer.scale = Double(e, L"scale");
    // Kept as raw text; nothing is split or checked at this point.
    passer.stages = Text(e, L"stages");
    passer.freeze_time_a = Int(e, L"freeze_time_a");
    passer.freeze_time_b = Int(e, L"freeze_time_b");
    passer.move_speed = Double(e, L"move_speed");
    passer.picRects.push_back(Rectangle(e, L"pic_x_r", L"pic_y_r", L"pic_wid_r", L"pic_hei_r"));
    passer.picRects.push_back(Rectangle(e, L"pic_x_l", L"pic_y_l", L"pic_wid_l", L"pic_hei_l"));
    // The pushes alternate between the two wheels, yet each list still ends up as right, then
    // left.
    passer.wheel1Points.push_back(Point(e, L"wheel1_x_r", L"wheel1_y_r"));
    passer.wheel2Points.push_back(Point(e, L"wheel2_x_r", L"wheel2_y_r"));
    passer.wheel1Points.push_back(Point(e, L"wheel1_x_l", L"wheel1_y_l"));
    passer.wheel2Points.push_back(Point(e, L"wheel2_x_l", L"wheel2_y_l"));
    passer.wheelPic = Rectangle(e, L"wheel_pic_x", L"wheel_pic_y", L"wheel_pic_wid", L"wheel_pic_hei");
    return passer;
}

void TXML_params::ReadStatisticElement(const XMLElement& e) {
    const std::wstring& name = e.value;
    // The three task lists grow in step, and the check after the load measures the first of them
    // for all.
    if (Contains(name, L"Task_"sv)) {
        statisticTaskPoints.push_back(Point(e, L"x", L"y"));
        statisticTaskNumPoints.push_back(Point(e, L"num_x", L"num_y"));
        statisticTaskTextRects.push_back(Rectangle(e, L"text_x", L"text_y", L"text_wid", L"text_hei"));
    }
    // A separate chain of whole-name tests. These elements fill single fields, so a later element
    // of the same name replaces the values.
    if (name == L"Title"sv) {
        ReadXY(e, L"scores_text_x", L"scores_text_y", statisticTitle.scores_text_x, statisticTitle.scores_text_y);
        ReadXY(e, L"task_text_x", L"task_text_y", statisticTitle.task_text_x, statisticTitle.task_text_y);
        ReadXY(e, L"text_x", L"text_y", statisticTitle.text_x, statisticTitle.text_y);
        ReadXY(e, L"num_c_x", L"num_c_y", statisticTitle.num_c_x, statisticTitle.num_c_y);
    } else if (name == L"Gold"sv) {
        statisticGoldTime = Point(e, L"time_x", L"time_y");
        statisticGoldBrand = Point(e, L"brand_x", L"brand_y");
    } else if (name == L"Silver"sv) {
        statisticSilverTime = Point(e, L"time_x", L"time_y");
        statisticSilverBrand = Point(e, L"brand_x", L"brand_y");
    } else if (name == L"ScPerSec"sv) {
        statisticScPerSec = BonusScore(e);
    } else if (name == L"Level_score"sv) {
        statisticLevelScore = IntRecord<sStatisticLevelScore>(e, L"text_c_x", L"text_c_y", L"brand_x", L"brand_y");
    } else if (name == L"Smile_score"sv) {
        statisticSmileScore = BonusScore(e);
    } else if (name == L"BestTime"sv) {
        statisticBestTime =
            IntRecord<sStatisticBestTime>(e, L"title_x", L"title_y", L"name_x", L"name_y", L"value_x", L"value_y");
    }
}

} // namespace Quill
