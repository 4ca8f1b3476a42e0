/*
 * Turns a settings record into text, one labelled line after another, so that two records can be
 * compared as text. DumpRecord creates a single Dumper and hands it to the helper functions by
 * reference; they all append to the same stream, so the order of the calls is the order of the
 * output. The overloads of Text turn one value into text, and the Dumper puts the label in front
 * of it. Structures without an overload of Text are split into members by helpers with
 * hand-written labels. A new member type therefore needs either an overload or such a helper
 * before it can be written.
 */
#include "SettingsDump.h"

#include "framework/util/StringUtil.h"
#include "game/settings/TXML_params.h"

#include <sstream>
#include <vector>

using namespace Quill;

namespace settingstest {

namespace {

// A size_t converts equally well to int32_t, bool, float and double, so passing one to Text is
// ambiguous and does not compile. Callers cast sizes to int32_t first.
std::string Text(int32_t v) {
    return std::to_string(v);
}
// A word keeps a flag from looking like the number 0 or 1. A bare string literal would also end up
// here, because the built-in conversion from pointer to bool wins over the one to std::string.
std::string Text(bool v) {
    return v ? "true" : "false";
}
// Up to ten significant digits; %g drops trailing zeros, so 2.0 prints as 2 and 0.5 as 0.5.
std::string Text(double v) {
    return FormatString("%.10g", v);
}
// Seven digits instead of ten, because a float holds about seven and widening it exposes the rest
// as noise: 0.1f prints as 0.1 here, but would print as 0.1000000015 with the format for double.
// Floats that differ only beyond the seventh digit print alike.
std::string Text(float v) {
    return FormatString("%.7g", static_cast<double>(v));
}
// The quotes make an empty string visible as "" and show leading or trailing spaces.
std::string Text(const std::string& v) {
    return "\"" + v + "\"";
}
std::string Text(const std::wstring& v) {
    return "\"" + WideToNarrow(v) + "\"";
}
std::string Text(const sPoint& p) {
    return FormatString("(%d, %d)", p.x, p.y);
}
std::string Text(const sGrid& g) {
    return FormatString("%d rows x %d cols", g.rows, g.cols);
}
// Position and size, not two corners: x 10, y 20, width 30 and height 40 print as (10, 20, 30 x
// 40).
std::string Text(const Rect& r) {
    return FormatString("(%d, %d, %d x %d)", r.x, r.y, r.width, r.height);
}
std::string Text(const sPicRect& r) {
    return FormatString("pic (%d, %d, %d x %d) small x %d width %d", r.pic_x, r.pic_y, r.pic_wid, r.pic_hei, r.picS_x,
                        r.picS_wid);
}
// The words between the pairs tell a reader which pair changed. Keep the arguments in the order of
// the format: all of them are %d, so two swapped ones still compile and print under the wrong
// word.
std::string Text(const sPlace& p) {
    return FormatString("at (%d, %d) priority %d pic (%d, %d, %d x %d) male (%d, %d) female (%d, %d) blonde (%d, %d) "
                        "hero (%d, %d)",
                        p.x, p.y, p.priority, p.pic_x, p.pic_y, p.pic_wid, p.pic_hei, p.personal_male_x,
                        p.personal_male_y, p.personal_FeMale_x, p.personal_FeMale_y, p.personal_Blonde_x,
                        p.personal_Blonde_y, p.hero_x, p.hero_y);
}
std::string Text(const sPicPlace& p) {
    return FormatString("at (%d, %d) pic (%d, %d, %d x %d)", p.x, p.y, p.pic_x, p.pic_y, p.pic_wid, p.pic_hei);
}
std::string Text(const sBarButton& b) {
    return FormatString("at (%d, %d) priority %d pic (%d, %d, %d x %d) delay %d", b.x, b.y, b.priority, b.pic_x,
                        b.pic_y, b.pic_wid, b.pic_hei, b.delay);
}
std::string Text(const sUIZone& z) {
    return FormatString("(%d, %d, %d x %d) id %d window (%d, %d)", z.x, z.y, z.wid, z.hei, z.id, z.wind_x, z.wind_y);
}
std::string Text(const sCostLabel& c) {
    return FormatString("value centre (%d, %d) button (%d, %d)", c.value_c_x, c.value_c_y, c.bttn_x, c.bttn_y);
}
std::string Text(const sBonusTiming& t) {
    return FormatString("%d rows x %d cols, action %d, recovery %d", t.row, t.col, t.action_time, t.recovery_time);
}
// The bounds are printed as stored, without sorting, so a range with min 9 and max 3 shows as 9 ..
// 3.
std::string Text(const sRange& r) {
    return FormatString("%d .. %d", r.min, r.max);
}
// Begins with the text of the nested place, so changing the format of that overload changes these
// lines as well. The leading space in the format parts the two pieces.
std::string Text(const sBonusDevice& d) {
    return Text(d.place) + FormatString(" foundation %d table (%d, %d) food (%d, %d)", d.foundation_y, d.table_dx,
                                        d.table_dy, d.food_c_x, d.food_c_y);
}
std::string Text(const sBonusAdvertisement& a) {
    return Text(a.place) +
           FormatString(" left (%d, %d) right (%d, %d) chance %d", a.left_x, a.left_y, a.right_x, a.right_y, a.chance);
}
std::string Text(const sBuyWindow& w) {
    return FormatString("at (%d, %d) ok (%d, %d) cancel (%d, %d)", w.x, w.y, w.ok_x, w.ok_y, w.cancel_x, w.cancel_y);
}
std::string Text(const sLastTaskParticle& p) {
    return FormatString("up (%d, %d) vertical (%d, %d) down (%d, %d)", p.x_up, p.y_up, p.x_vert, p.y_vert, p.x_down,
                        p.y_down);
}
std::string Text(const sStatisticTitle& t) {
    return FormatString("text (%d, %d) task text (%d, %d) scores text (%d, %d) number centre (%d, %d)", t.text_x,
                        t.text_y, t.task_text_x, t.task_text_y, t.scores_text_x, t.scores_text_y, t.num_c_x, t.num_c_y);
}
std::string Text(const sStatisticLevelScore& s) {
    return FormatString("text centre (%d, %d) brand (%d, %d)", s.text_c_x, s.text_c_y, s.brand_x, s.brand_y);
}
std::string Text(const sStatisticBonusScore& s) {
    return FormatString("brand (%d, %d) text (%d, %d)", s.brand_x, s.brand_y, s.text_X1_x, s.text_X1_y);
}
std::string Text(const sStatisticBestTime& b) {
    return FormatString("title (%d, %d) name (%d, %d) value (%d, %d)", b.title_x, b.title_y, b.name_x, b.name_y,
                        b.value_x, b.value_y);
}
std::string Text(const sLevelRange& r) {
    return FormatString("levels %d .. %d", r.first, r.last);
}
// Each inner Text call makes a temporary string that lives until the end of the whole return
// expression, so the pointers from c_str() stay valid while FormatString runs. Keeping such a
// pointer in a variable beforehand would leave it dangling.
std::string Text(const sTutorialStep& s) {
    return FormatString("at (%d, %d) arrow base (%d, %d) target (%d, %d) arrow %s ok %s", s.x, s.y, s.arrowBaseX,
                        s.arrowBaseY, s.arrowTargetX, s.arrowTargetY, Text(s.showArrow).c_str(), Text(s.hasOk).c_str());
}
// Puts a whole list on one line: 1, 2, 3 gives [1, 2, 3] and an empty list gives []. A list of
// lists calls this template again, so {1, 2} followed by {} gives [[1, 2], []]. The inner call
// sees only overloads declared above this point, because argument-dependent lookup does not search
// this namespace for entry types from Quill or std. Add the overload for a new entry type above,
// not below.
template <class T> std::string Text(const std::vector<T>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i)
        text += (i ? ", " : "") + Text(list[i]);
    return text + "]";
}
// Writes the keys and leaves the values out. std::map iterates in sorted order, so the order of
// insertion does not matter: adding b and then a still gives {"a", "b"}.
std::string Text(const std::map<std::string, int32_t>& keys) {
    std::string text = "{";
    // The text starts as a single brace, so a length above 1 means that a key has already been
    // written and a comma is due. Even an empty key counts, since its two quotes lengthen the
    // text.
    for (const auto& [key, value] : keys)
        text += (text.size() > 1 ? ", " : "") + Text(key);
    return text + "}";
}

// Gathers the lines in one stream. It stands after all overloads of Text, so that its templates
// find the vector and map forms too.
class Dumper {
public:
    // A vector passed here stays on a single line in brackets, without a size; List spreads the
    // same vector over several lines.
    template <class T> void Field(const std::string& name, const T& value) {
        m_out << name << " = " << Text(value) << "\n";
    }
    // A list: its length, then one line per entry.
    template <class T> void List(const std::string& name, const std::vector<T>& list) {
        // The size goes straight to the stream because Text cannot take a size_t. It is written
        // for an empty list too, which then shows as name.size = 0 instead of vanishing from the
        // text.
        m_out << name << ".size = " << list.size() << "\n";
        // The index becomes part of the label, so the second entry of mTablePlaces is written as
        // mTablePlaces[1] and a difference points at the exact entry.
        for (size_t i = 0; i < list.size(); ++i)
            Field(name + "[" + std::to_string(i) + "]", list[i]);
    }
    // Stands in for a Text overload: each member gets its own line, so a changed value shows up
    // alone.
    void Anim(const std::string& name, const sDeviceAnim& anim) {
        Field(name + ".dx", anim.dx);
        Field(name + ".dy", anim.dy);
        Field(name + ".cols", anim.cols);
        Field(name + ".rows", anim.rows);
        Field(name + ".cycle_frame", anim.cycle_frame);
    }
    // Keeps the layout of List but calls Anim for the entries, since List would need a Text
    // overload for sDeviceAnim. The first entry of mDeviceAnims begins with the line for
    // mDeviceAnims[0].dx.
    void Anims(const std::string& name, const std::vector<sDeviceAnim>& list) {
        m_out << name << ".size = " << list.size() << "\n";
        for (size_t i = 0; i < list.size(); ++i)
            Anim(name + "[" + std::to_string(i) + "]", list[i]);
    }
    // Returns a copy and does not empty the stream, so a second call gives the same text, plus
    // whatever was added in between.
    std::string Take() const { return m_out.str(); }

private:
    std::ostringstream m_out;
};

// A view does not convert to std::wstring implicitly, hence the explicit copy. The result goes
// inside labels, so it carries no quotes, unlike the result of Text.
std::string Name(std::wstring_view name) {
    return WideToNarrow(std::wstring(name));
}

// Each passer adds fourteen lines under the prefix passers[i]; with no passers, only the size line
// is written.
void DumpPassers(Dumper& d, const std::vector<sPasserParams>& passers) {
    // The cast selects the int32_t overload of Text. The line comes out in the same form as the
    // size line of List.
    d.Field("passers.size", static_cast<int32_t>(passers.size()));
    for (size_t i = 0; i < passers.size(); ++i) {
        const sPasserParams& p = passers[i];
        const std::string n = "passers[" + std::to_string(i) + "]";
        // The label differs from the member name here, because auto is a C++ keyword and cannot
        // name a member.
        d.Field(n + ".auto", p.autoValue);
        // Field keeps a vector on one line, so the number of lines per passer does not depend on
        // how long its lists are.
        d.Field(n + ".images", p.images);
        d.Field(n + ".picRects", p.picRects);
        d.Field(n + ".cols", p.cols);
        d.Field(n + ".rows", p.rows);
        d.Field(n + ".anim_delay", p.anim_delay);
        d.Field(n + ".scale", p.scale);
        d.Field(n + ".stages", p.stages);
        d.Field(n + ".freeze_time_a", p.freeze_time_a);
        d.Field(n + ".freeze_time_b", p.freeze_time_b);
        d.Field(n + ".move_speed", p.move_speed);
        d.Field(n + ".wheel1Points", p.wheel1Points);
        d.Field(n + ".wheel2Points", p.wheel2Points);
        d.Field(n + ".wheelPic", p.wheelPic);
    }
}

// Works like DumpPassers. The labels are typed by hand, as the macros F and L further down prefix
// their argument with the record itself. A member added to sLevel stays out of the text until it
// gets a line here.
void DumpLevels(Dumper& d, const std::vector<sLevel>& levels) {
    d.Field("levels.size", static_cast<int32_t>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) {
        const sLevel& l = levels[i];
        const std::string n = "levels[" + std::to_string(i) + "]";
        d.Field(n + ".deviceLocation", l.deviceLocation);
        d.Field(n + ".defaultA", l.defaultA);
        d.Field(n + ".defaultB", l.defaultB);
        d.Field(n + ".goldTime", l.goldTime);
        d.Field(n + ".silverTime", l.silverTime);
        d.Field(n + ".goldScore", l.goldScore);
        d.Field(n + ".silverScore", l.silverScore);
        d.Field(n + ".scorePerSecond", l.scorePerSecond);
        d.Field(n + ".smileScore", l.smileScore);
        d.Field(n + ".levelScore", l.levelScore);
        d.Field(n + ".startMoney", l.startMoney);
        d.Field(n + ".smilesLimit", l.smilesLimit);
        d.Field(n + ".startPersonnel", l.startPersonnel);
        d.Field(n + ".managerCodesA", l.managerCodesA);
        d.Field(n + ".managerCodesB", l.managerCodesB);
        d.Field(n + ".moneyQuest", l.moneyQuest);
        d.Field(n + ".smilesQuest", l.smilesQuest);
        d.Field(n + ".clientsQuest", l.clientsQuest);
        d.Field(n + ".staffQuest", l.staffQuest);
        d.Field(n + ".cookFoodQuest", l.cookFoodQuest);
        d.Field(n + ".soldFoodQuest", l.soldFoodQuest);
        d.Field(n + ".stoveTypes", l.stoveTypes);
        d.Field(n + ".fuTypes", l.fuTypes);
        d.Field(n + ".singleTypes", l.singleTypes);
        d.Field(n + ".singleTypesText", l.singleTypesText);
        d.Field(n + ".banditOnLevel", l.banditOnLevel);
    }
}

// The name arrays are indexed with the same number as the tables, so a label is right only while
// names and table entries keep the same order.
void DumpPersonTables(Dumper& d, const TXML_params& r) {
    for (int a = 0; a < PersonAnim::Count; ++a) {
        const std::string n = "[" + Name(PersonAnim::kNames[a]) + "]";
        // The finished label carries two indexes: the animation name added here and then the
        // position added by List. The three tables are interleaved, so everything about one
        // animation stands together.
        d.List("mAnimPictures" + n, r.mAnimPictures[a]);
        d.List("mAnimFrameGrids" + n, r.mAnimFrameGrids[a]);
        d.Field("mAnimDelays" + n, r.mAnimDelays[a]);
    }
    // Six lines per device. Way 0 is written as in and way 1 as out, while v runs from 0 to 2 but
    // is shown as 1 to 3: the entry at [dev][1][2] is labelled with the device name, out and 3.
    // The temporary from Name outlives the FormatString call, so its c_str() is valid there.
    for (int dev = 0; dev < InOutDevice::Count; ++dev)
        for (int way = 0; way < 2; ++way)
            for (int v = 0; v < 3; ++v)
                d.Field(FormatString("mInOutFrameGrids[%s][%s][%d]", Name(InOutDevice::kNames[dev]).c_str(),
                                     way ? "out" : "in", v + 1),
                        r.mInOutFrameGrids[dev][way][v]);
    for (int h = 0; h < HandDirection::Count; ++h) {
        d.Field("mHandFoodPoints[" + Name(HandDirection::kNames[h]) + "]", r.mHandFoodPoints[h]);
        d.Field("mHandSingleFoodPoints[" + Name(HandDirection::kNames[h]) + "]", r.mHandSingleFoodPoints[h]);
    }
    d.Field("mPersonCursorPoints", r.mPersonCursorPoints);
}

void DumpClientAnims(Dumper& d, const TXML_params& r) {
    for (int a = 0; a < ClientAnim::Count; ++a) {
        const sClientAnimLists& l = r.mClientAnims[a];
        const std::string n = "mClientAnims[" + Name(ClientAnim::kNames[a]) + "]";
        d.Field(n + ".image", l.image);
        d.Field(n + ".handImage", l.handImage);
        d.Field(n + ".delay", l.delay);
        d.Field(n + ".rows", l.rows);
        d.Field(n + ".cols", l.cols);
        // The one member of this block written through List, so it gets a size line and a line per
        // entry, while its neighbours take one line each.
        d.List(n + ".rect", l.rect);
        d.Field(n + ".handRows", l.handRows);
        d.Field(n + ".handCols", l.handCols);
        d.Field(n + ".freezeFrame", l.freezeFrame);
    }
}

} // namespace

// Members in record order; each macro writes the member under its own name.
#define F(member) d.Field(#member, r.member)
// Both macros need a Dumper named d and a record named r in scope. The # operator turns the
// argument into the label exactly as written, dots included: F(burgerFood.x_1) is labelled
// burgerFood.x_1. Swapping F for L on a vector changes the output from one line to a size line
// plus one line per entry.
#define L(member) d.List(#member, r.member)

// Nothing checks these calls against the class, so a member without a call is simply absent from
// the text. Moving a call changes the text even when no value has changed, and the reviewed file
// then has to follow.
std::string DumpRecord(const TXML_params& r) {
    Dumper d;
    DumpPassers(d, r.passers);
    // The calls on one line are joined by the comma operator, which evaluates from left to right,
    // so the lines come out in the order they are read here. Commas between function arguments
    // would not guarantee that.
    F(mUIPanelX), F(mUIPanelY), F(mUIPanelWidth), F(mUIPanelHeight);
    F(mAttractSmileX4), F(mAttractSmileY4), F(mAttractSmileX5), F(mAttractSmileY5);
    F(mAttractSmileDelay), F(mAttractSmileScaleStep);
    F(mSmilesCountX), F(mSmilesCountY), F(mSmilesLimitX), F(mSmilesLimitY), F(mSmileEffectX), F(mSmileEffectY);
    F(mTaskBoard), F(mMenuButtonX), F(mMenuButtonY);
    L(mTaskIconPoints), L(mTaskTextPoints), L(mTaskCheckPoints);
    F(mUpgradePanel), F(mSmileMeterX), F(mSmileMeterY);
    F(mMoneyX), F(mMoneyY), F(mMoneyValueX), F(mMoneyValueY), F(mMoneyEffectX), F(mMoneyEffectY);
    F(mTimerX), F(mTimerY), F(mTimerCurrentX), F(mTimerCurrentY), F(mTimerLimitX), F(mTimerLimitY);
    F(mTimerColor);
    F(mTrophyX), F(mTrophyY), F(mTrophyGoldX), F(mTrophyGoldY), F(mTrophySilverX), F(mTrophySilverY);
    F(mTrophyBackX), F(mTrophyBackY);
    F(mEndlessTimeBackX), F(mEndlessTimeBackY), F(mEndlessTimeCentreX), F(mEndlessTimeCentreY);
    F(mTimeTextX), F(mTimeTextY), F(mTaskTextX), F(mTaskTextY);
    F(mButtonPriceX), F(mButtonPriceY), F(mButtonGaugeRect);
    F(mStaffButton), F(mStaffUpgradeButton), F(mStoveButton), F(mFoodUpgradeButton), F(mSingleFoodButton);
    F(upgradeTabPic), F(upgradeTabFloorPic), F(upgradeTabStaffPic), F(upgradeTabWallsPic);
    F(buyWindow);
    L(buyWindowMoneyIcons), L(buyWindowCostPoints), L(buyWindowEffectPoints), L(buyWindowTextRects);
    F(mAttractScaleX), F(mAttractScaleY), F(mAttractPicX), F(mAttractPicY), F(mAttractPicWid), F(mAttractPicHei);
    L(mUIZones);
    F(mInteriorPanelDelay);
    L(mTablePlaces), F(mTableDelays), L(mTableZones), F(mTableCost);
    L(mChairPos1), L(mChairPos2), L(mChairRects);
    L(articlePlaces), F(starNums), F(starIncs), L(foodLine), L(articleZones), L(articleFoodCells);
    L(foodsCostPoints), L(foodsCostValuePoints), F(foodBoxOffset), L(turnList), L(clientArticlePlaces);
    L(foodsUpgradePlacesLeft), L(foodsUpgradePlacesBottom), L(foodsUpgradePlacesRight);
    L(foodsUpgradeZonesLeft), L(foodsUpgradeZonesRight), L(foodsUpgradeZonesBottom);
    // L cannot be used, because no overload of Text takes an sDeviceAnim. The label is therefore a
    // plain string that must be kept equal to the member name by hand.
    d.Anims("foodsUpgradeAnims", r.foodsUpgradeAnims);
    F(foodsUpgradeScale), F(foodsUpgradeFood), F(foodsUpgradeFlare), L(foodsUpgradeInOut);
    F(mComicsLevels);
    F(mFoodLayerHeight), F(mRecycleFee), F(mFoodPrices), L(mFoodEffectOffsets), F(mFoodEffectTimes);
    F(mFoodUpgradePrices), L(mSingleFoodPrices);
    F(mSaucePrice), F(mHotMeatPrice), F(mWallPrice), F(mDishHotTime), F(mDishPerishTime);
    L(mDeviceItemPoints), F(mAdditiveAlpha), F(mFoodAnimDelay), F(mFoodAnimSpeed);
    F(mHeldItemOffsetX), F(mHeldItemOffsetY), F(mDropStep), F(mDropLimit);
    F(mMoverMinSpeed), F(mMoverMaxSpeed), F(mMoverMaxDistance);
    L(mDrinksTablePlaces), F(mDrinksTablePrices), L(mDrinksTableStaffPoints);
    L(interierTablePlaces), L(interierTableGrids), L(interierTableImages);
    F(mCashierPlace), F(mRecyclerPlace), F(mProgressRows), F(mProgressCols);
    L(mStovePlacesLeft), L(mStovePlacesRight), L(mStovePlacesBottom), L(mStoveItemPoints);
    L(mStoveZonesBottom), L(mStoveZonesLeft), L(mStoveZonesRight), L(mStoveStepOffsets);
    F(mStoveCapacity), L(mStoveItemSlots);
    F(mStoveGaugeDX), F(mStoveGaugeDY), F(mStoveIconX), F(mStoveIconY);
    F(mStoveTicketX), F(mStoveTicketY), F(mStoveEffectX), F(mStoveEffectY);
    d.Anims("mDeviceAnims", r.mDeviceAnims);
    F(mCenterTablePlace), F(mCenterTableFoodX), F(mCenterTableFoodY);
    L(simpleMakerPlacesBottom), L(simpleMakerPlacesLeft), L(simpleMakerPlacesRight);
    L(simpleMakerZonesLeft), L(simpleMakerZonesRight), L(simpleMakerZonesBottom), L(simpleMakerInOut);
    d.Anims("simpleMakerAnims", r.simpleMakerAnims);
    L(simpleMakerScales), L(simpleMakerFoodCells), L(simpleMakerButtonPoints), L(simpleMakerButtonPics);
    L(simpleMakerFoodPics1), L(simpleMakerFoodPics2), L(simpleMakerFoodPics3), L(simpleMakerFoodPics4);
    L(simpleMakerFoodPics5), F(simpleMakerFlare);
    F(mStoveFoodRect);
    F(ordersBalloon);
    F(burgerFood.x_1), F(burgerFood.y_1), F(burgerFood.xs_1), F(burgerFood.ys_1);
    L(simpleFood1Points), L(simpleFood1SmallPoints), L(simpleFood2Points), L(simpleFood2SmallPoints);
    L(simpleFood3Points), L(simpleFood4Points), F(thinking);
    F(thinkingMenuBook.x), F(thinkingMenuBook.y), F(thinkingMenuBook.delay);
    F(barrier);
    F(mStaffSpeeds), F(mArticleActionDelay), F(mArticleActionBonusDelay), F(mPersonnelScale);
    F(mStaffBonusSpeed), F(mOrderBringMin), F(mOrderBringMax), F(mFoodTakeTimes), F(mFoodTakeBonusTime);
    F(mPersonnelAdditiveAlpha), F(mFoodBoxDX), F(mFoodBoxDY);
    F(heroSpeeds), F(heroSpeedBonus), F(heroOrderBringA), F(heroOrderBringB), F(heroFoodTakeTimes);
    F(heroFoodTakeTimeBonus), F(heroStoveTimes), F(heroFoodUpgradeTimes), F(heroFoodUpgradeProvision);
    F(heroSingleMakerTimes), F(heroSingleMakerProvision), F(heroBonusTimes);
    F(mBoxX), F(mBoxY), F(mBoxSpeed);
    // The helper writes into the same stream, so the person tables land between mBoxSpeed and
    // mProvisionPlaces.
    DumpPersonTables(d, r);
    L(mProvisionPlaces), L(mProvisionBoxes), F(mProvisionBoxPrices), F(mProvisionBoxCounts);
    L(mProvisionBoxPricePoints), L(mProvisionBoxCountPoints), F(mProvisionNoMoneyX), F(mProvisionNoMoneyY);
    F(mTwinkAlphaStep), F(mTwinkDelay), F(mTwinkCount);
    F(mClientChairSeat1), F(mClientChairSeat3), L(clientSmilePoints);
    DumpClientAnims(d, r);
    F(mClientFreezeDelays), F(mClientSpeeds), F(mClientHungryValues), F(mClientHeartCounts);
    F(mClientEatingTimeMin), F(mClientEatingTimeMax), F(mClientThinkTimeMin), F(mClientThinkTimeMax);
    F(clientNum), F(mClientTypeChoice), F(mClientVoiceLimit);
    L(mClientHeartDeltas), L(mClientTableHands1), L(mClientTableFeet1), L(mClientTableHands3), L(mClientTableFeet3);
    L(mClientStageFolders);
    L(mStaffBoxes), F(mStaffBoxPrices), F(mStaffBoxCounts), L(mStaffBoxPricePoints), L(mStaffBoxCountPoints);
    F(mStaffNoMoneyX), F(mStaffNoMoneyY), F(mStaffHirePrices);
    F(handFoodsNum);
    F(mClientsEnterDelays), F(mSmileThresholds), F(mSurvivalMoneySteps), F(mRelaxMoneySteps);
    F(mSurvivalStartSmiles), F(mSurvivalSmileLimit), F(mRelaxSmileLimit), F(mRelaxFullSmilesMoney);
    F(mSmileEyeX), F(mSmileEyeY), F(mSmileMouthX), F(mSmileMouthY), L(mSmileStarPoints);
    DumpLevels(d, r.levels);
    F(mStoveTimes), F(mFoodUpgradeTimes), F(mSingleMakerTimes), L(mFoodProvisions), F(mCoffeeTimes);
    F(mFoodUpgradeProvision), F(mSingleMakerProvision);
    F(taxTime), F(taxMoney);
    F(upgradeArticleCosts), F(articleUpgradeCost), F(upgradeFoodUpgCosts), F(foodsUpgradeCost);
    F(upgradeFoodFinalUpgCosts), F(upgradeSingleMakerCosts), F(simpleMakerCost), F(upgradeStoveCosts);
    F(mStoveUpgradePriceX), F(mStoveUpgradePriceY), F(mStoveUpgradeButtonX), F(mStoveUpgradeButtonY);
    F(interierNum), F(interierMaxPers);
    L(mTableDishPlaces), F(mTableDownSmile), F(mTableSmileDelay), F(mTableGaugeDX), F(mTableGaugeDY);
    F(mTableFoodX), F(mTableFoodY), F(mTipValue);
    // Copying the elements into a temporary std::vector<int32_t> gives the member the bracketed
    // one-line form of the vector overload, whatever its own container type is. The temporary
    // lives until Field returns.
    d.Field("mTipUpgradeValues", std::vector<int32_t>(r.mTipUpgradeValues.begin(), r.mTipUpgradeValues.end()));
    F(mTipClownValue), F(mTipTablesValue), F(mTipCoinAnimDelay), F(mTipCoinDelay), F(mTipCoinTwinkles);
    F(mTipPercent);
    F(interierCostCentre), L(interierButtons), F(interierOutsideFront), F(interierUnique);
    F(interierUpgradeTextPic), F(interierComeLevels), F(interierWindow), L(interierWindowUpgPoints);
    F(upgradeStaffCosts);
    L(mStageLevels), F(mGameCompleteLevel), L(mStageDoor1), L(mStageDoor2), F(mStageOrders), F(mStageTracks);
    F(mStageWallCosts), F(mStageFloorCosts), F(mStageTablesCosts), L(mStageDecor1), L(mStageDecor2);
    F(levelManagerCodes);
    F(bonusPersonnelSpeed), F(bonusPersonnelSpeedUpg), F(bonusMusic), F(bonusMusicUpg), F(bonusClown);
    F(bonusSauce), F(bonusSuperMenu), F(bonusMicrowave), F(bonusAdvertisement);
    F(tasksOrderFromTaskProbability), F(tasksTablo.bttn_x), F(tasksTablo.bttn_y), F(tasksLastTaskParticle);
    F(taskDialogTitleText), L(taskDialogTaskPoints), L(taskDialogCurrNumCentres), L(taskDialogNumCentres);
    L(taskDialogCheckPoints), L(taskDialogTextRects);
    L(statisticTaskPoints), L(statisticTaskNumPoints), L(statisticTaskTextRects), F(statisticTitle);
    F(statisticGoldTime), F(statisticSilverTime), F(statisticGoldBrand), F(statisticSilverBrand);
    F(statisticLevelScore), F(statisticSmileScore), F(statisticScPerSec), F(statisticBestTime);
    F(mCursorModeDelay), F(mWinDelay), F(mWinFreezeTime), F(mWinDa), F(mWinStartY), F(mWinDY);
    F(buttonPointsScratch), F(buttonPicsScratch);
    // Unlike L, this loop writes no size line, so the number of entries shows only through the
    // last index.
    for (size_t i = 0; i < r.clientTableScratch.size(); ++i)
        d.Field("clientTableScratch[" + std::to_string(i) + "]", r.clientTableScratch[i]);
    L(mMapTutorialSteps), F(mMapTutorialOkPos), L(mStatisticTutorialSteps), F(mStatisticTutorialOkPos);
    L(mBoxTutorialSteps), F(mBoxTutorialOkPos);
    F(mMapTutorialTextRect), F(mStatisticTutorialTextRect), F(mBoxTutorialTextRect);
    F(mMapTutorialArrowCentre), F(mStatisticTutorialArrowCentre), F(mBoxTutorialArrowCentre);
    // The text is complete only here; anything that should appear in it has to be written to d
    // before this call.
    return d.Take();
}

#undef F
#undef L

} // namespace settingstest
