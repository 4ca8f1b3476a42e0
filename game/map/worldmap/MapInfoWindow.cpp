// The map's floating info window: the hover tests that open it over a
// point, a list row or a bonus panel, its glide, its contents and its arrow.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "game/map/tutorials/DirectionArrow.h"
#include "game/map/worldmap/Map.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TPointMover.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

// Positions in mPointRects and mPointImages, not free labels: PointHoverArea uses them as indexes,
// so the values must follow the order in which those two arrays are filled.
enum PointRect { kCompleteRect = 0, kGoldRect = 4 };
enum InfoLook { kCurrentLook = 1, kCompleteLook = 2, kSilverLook = 3, kGoldLook = 4 };

// An app or string table that is not there gives an empty string, so callers can join the result
// to other text without a check.
std::wstring InfoString(const std::wstring& id) {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(id) : std::wstring();
}

ImageRef InfoGuiImage(const wchar_t* name) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(std::wstring(L"data/map/gui/map/") + name) : ImageRef();
}

// The running list can be shorter than the channel asked for. The fallback then stands in, which
// lets the drawing code pass the resting value: 0 for an offset, 255 for alpha.
float Channel(const TKeyframeAnimator& animator, size_t channel, float fallback) {
    return animator.running.size() > channel ? animator.running[channel].value : fallback;
}

// The left and top edges count as inside, the right and bottom ones do not, so two zones that
// share an edge never both claim the same pixel.
bool InfoInside(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

} // namespace

// Clears every point rather than one remembered point, so HoverPoints can call it just before it
// lights the point it hit and at most one stays lit. It also puts the cursor back to 0, so the
// hover cursor has to be set after this call.
void Map::UnlightPoints() {
    for (sPoint& point : mMapPoints)
        point.mLit = false;
    if (QuillAppBase* app = GetApp())
        app->SetCursor(0);
}

// Measures from where the window stands now to its target, so it means something only after the
// new target is stored and before the base is moved. A distance equal to mInfoMaxLen already
// counts as far.
bool Map::IsInfoWindowFar() const {
    const float dx = float(mInfoAnimator->baseX - mInfoTargetX), dy = float(mInfoAnimator->baseY - mInfoTargetY);
    return std::sqrt(dx * dx + dy * dy) >= float(mInfoMaxLen);
}

// A new kind of thing, or one far away, makes the window jump there and
// pop in again; a near one of the same kind lets it glide.
static void PlaceInfoWindow(Map& map, int32_t targetX, int32_t targetY) {
    map.mInfoTargetX = targetX;
    map.mInfoTargetY = targetY;
    // The distance has to be taken here, while the base still holds the old position; after the
    // jump below it would come out as zero.
    bool jump = map.IsInfoWindowFar();
    // Points use the kind 'P' and list rows 'L', so moving the cursor from one to the other jumps
    // even when the two targets lie close together. Callers must set mInfoKind before they call.
    if (map.mInfoKind != map.mPrevInfoKind) {
        map.mPrevInfoKind = map.mInfoKind;
        jump = true;
    }
    if (jump) {
        map.mInfoAnimator->baseX = targetX;
        map.mInfoAnimator->baseY = targetY;
        map.mInfoShown = false;
    }
}

// Story offers the points up to the current level, survival those up to the value of
// GetStageOfLevel, relax the whole map. The clamp keeps the result between 0 and the number of
// points, so callers may index mMapPoints with anything below it.
int32_t Map::HoverablePointCount() const {
    Levels_Manager* levels = Levels_Manager::Get();
    const int32_t count = levels->IsStory()      ? std::min(mCurrentLevel, int32_t(mMapPoints.size()))
                          : levels->IsSurvival() ? levels->GetStageOfLevel(-1)
                                                 : int32_t(mMapPoints.size());
    return std::clamp(count, 0, int32_t(mMapPoints.size()));
}

// Gives the screen rectangle in which point i reacts to the cursor, or false, with area left
// untouched, when the point cannot be hovered. The rectangle follows the image the point is taken
// to wear, so the look is worked out here first.
bool Map::PointHoverArea(int32_t i, Rect* area) const {
    const int32_t count = HoverablePointCount();
    // A point the last drawing pass did not show cannot be hovered.
    if (i < 0 || i >= count || mMapPoints[size_t(i)].mState < 0)
        return false;
    const sPoint& point = mMapPoints[size_t(i)];
    int32_t look = kCompleteLook;
    size_t rect = kCompleteRect;
    // The last hoverable point counts as the current one, whatever its medal. With a count of 5
    // that is index 4; indexes 0 to 3 go by their medals.
    if (i + 1 == count) {
        look = kCurrentLook;
        rect = kGoldRect;
    } else if (point.mMedal == 1 || point.mMedal == 2) {
        look = point.mMedal == 1 ? kSilverLook : kGoldLook;
        rect = kGoldRect;
    }
    // The point's position is the middle of its image, while the rectangle is measured from the
    // image's top left corner. With mX 100, an image 40 wide, r.x 5 and no page offset, the area
    // starts at 100 - 20 + 5 = 85. A missing image counts as 0 by 0.
    const QuillImage* image = mPointImages[size_t(look)].Get();
    const int w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() : 0;
    const Rect& r = mPointRects[rect];
    *area = Rect(int(float(PointPageOffset(i)) + point.mX - float(w / 2) + float(r.x)),
                 int(point.mY - float(h / 2) + float(r.y) + float(int(mRoomSlideY))), r.width, r.height);
    return true;
}

void Map::HoverPoints(int x, int y) {
    if (mBonusExpected)
        return;
    Levels_Manager* levels = Levels_Manager::Get();
    // Starts from the assumption that nothing is hovered; a hit below switches the timer off
    // again. HoverComps also switches it off, so a call to it made before this one would have its
    // setting overwritten.
    mInfoHideTimerOn = true;
    const int32_t count = HoverablePointCount();
    // Without a hit the level stays at the last hoverable point.
    mHoverLevel = count;
    mTutorPointHit = mPointHovered = false;
    int32_t hit = -1;
    // The loop runs to the end, so where areas overlap the point with the highest index wins.
    for (int32_t i = 0; i < count; ++i) {
        Rect area;
        if (PointHoverArea(i, &area) && InfoInside(area, x, y))
            hit = i;
    }
    if (hit >= 0) {
        sPoint& point = mMapPoints[size_t(hit)];
        mPointHovered = true;
        mHoverLevel = hit + 1;
        // Unlighting comes first: it clears all points and resets the cursor, and would undo the
        // next two settings if it ran after them.
        UnlightPoints();
        point.mLit = true;
        if (QuillAppBase* app = GetApp())
            app->SetCursor(1);
        mInfoHideTimerOn = false;
        mInfoHideTicks = mInfoHideDelay;
        mInfoKind = 'P';
        mInfoIndex = hit;
        // Once a launch has been requested the hover data is still refreshed, but the window is no
        // longer asked to open.
        if (!mLaunchRequested)
            mInfoWanted = true;
        mInfoAnimator->image = InfoGuiImage(L"info_lvl");
        PlaceInfoWindow(*this, int32_t(point.mX + float(point.mWindX)), int32_t(point.mY + float(point.mWindY)));
        mArrowTarget = {int32_t(point.mX), int32_t(point.mY)};
        mArrowSide = 1;
        mTutorPointHit = true;
        mHoverPoint = hit + 1;
        // Only story mode reads a served value, so the -1 keeps the result of a point hovered
        // earlier from lingering in the other modes.
        mHoverServed = -1;
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        if (levels->IsStory()) {
            // Profile keys count levels from 1, hence mHoverPoint and not the zero-based hit. A
            // level without an entry gives -1 for time and served, and 0 for smiles.
            mHoverTime = profile->GetInt(Keys::TwoDigitKey(L"Time_", mHoverPoint), -1);
            mHoverServed = profile->GetInt(Keys::TwoDigitKey(L"ServedBran_", mHoverPoint), -1);
            mHoverSmiles = profile->GetInt(Keys::TwoDigitKey(L"SmilesNum_", mHoverPoint), 0);
        } else {
            const wchar_t* key = levels->IsSurvival() ? Keys::kSurvivalTimePrefix : Keys::kRelaxTimePrefix;
            mHoverTime = profile->GetInt(Keys::TwoDigitKey(key, mHoverPoint), -1);
        }
        mRivalValue = point.mRivalValue;
        mRivalName = point.mRivalName;
        mHoverSmilesLimit = point.mSmilesLimit;
    }
    if (mInfoHideTimerOn)
        UnlightPoints();
}

// The zones are stored for a list at rest, so the room's slide is added before the test. While a
// bonus is expected the row is still recorded and the hide timer held off, but the window is not
// asked to open.
void Map::HoverComps(int x, int y) {
    const int slide = int(mRoomSlideY);
    for (size_t i = 0; i < mCompZones.size(); ++i) {
        const Rect& zone = mCompZones[i];
        if (!InfoInside(Rect(zone.x, zone.y + slide, zone.width, zone.height), x, y))
            continue;
        mInfoHideTimerOn = false;
        mInfoHideTicks = mInfoHideDelay;
        mInfoKind = 'L';
        if (!mBonusExpected)
            mInfoWanted = true;
        mInfoIndex = int32_t(i);
        // Story lists spread the window from y_1 at the first row to y_2 at
        // the last; a list whose rows share one y keeps it at y_1.
        float targetY = float(mInfoMoving[1]);
        // Example: rows from y 100 to y 300 give a span of 200. With y_1 at 50 and y_2 at 250, the
        // row at y 200 is halfway down and puts the window at 50 + 0.5 * 200 = 150. A span of 0
        // would divide by zero, hence the test.
        const int span = mCompZones.back().y - mCompZones.front().y;
        if (Levels_Manager::Get()->IsStory() && span != 0)
            targetY += float(zone.y - mCompZones.front().y) / float(span) * float(mInfoMoving[2] - mInfoMoving[1]);
        mInfoAnimator->image = InfoGuiImage(L"info_window");
        PlaceInfoWindow(*this, mInfoMoving[0], int32_t(targetY));
        mArrowTarget = {zone.x, zone.y + zone.height / 2};
        mArrowSide = 1;
    }
}

// The index counts through GetRoomBonuses, not the list of the current mode, which is why
// UpdateCeremony converts it for survival and relax. An index out of range changes nothing here.
void Map::OpenBonusInfo(int32_t i) {
    const std::vector<sBonusPanel*> room = GetRoomBonuses();
    if (i < 0 || size_t(i) >= room.size())
        return;
    const sBonusPanel& panel = *room[size_t(i)];
    mInfoHideTimerOn = false;
    mInfoHideTicks = mInfoHideDelay;
    mLastBonusIndex = i;
    // Only a different panel makes the window pop in again; asking for the same one leaves
    // mInfoShown as it is.
    if (i != mPrevBonusIndex) {
        mPrevBonusIndex = i;
        mInfoShown = false;
    }
    mInfoWanted = true;
    mInfoIndex = i;
    mInfoBonusNotWon = false;
    mInfoAnimator->image = InfoGuiImage(L"info_bonus");
    // Base and target are set together, so the window appears at the panel at once and has no
    // distance left to glide.
    mInfoTargetX = mInfoAnimator->baseX = panel.mX + panel.mWindowDx;
    mInfoTargetY = mInfoAnimator->baseY = panel.mY + panel.mWindowDy;
    // The arrow aims at the middle of the won picture; without that picture it aims at the panel's
    // own position.
    const QuillImage* won = panel.mImageWon.Get();
    mArrowTarget = {panel.mX + (won ? won->GetWidth() / 2 : 0), panel.mY + (won ? won->GetHeight() / 2 : 0)};
    mArrowSide = panel.mArrowPos;
}

// The flag has to be set after the call, because OpenBonusInfo clears it. It selects the other set
// of texts in DrawInfoContents.
void Map::OpenBonusInfoNotWon(int32_t i) {
    OpenBonusInfo(i);
    mInfoBonusNotWon = true;
}

// The path is laid afresh from the present position on every call, so a target that changes during
// the glide is followed at once. The new position is cut to whole pixels, and the next call starts
// from there.
void Map::GlideInfoWindow(float dt) {
    mInfoMover->SetPath(float(mInfoAnimator->baseX), float(mInfoAnimator->baseY), float(mInfoTargetX),
                        float(mInfoTargetY));
    mInfoMover->Step(dt);
    float px = 0, py = 0;
    mInfoMover->GetPosition(&px, &py);
    mInfoAnimator->baseX = int32_t(px);
    mInfoAnimator->baseY = int32_t(py);
}

// The room phase is tested before the kind, since OpenBonusInfo leaves mInfoKind at its last
// value. Offset and alpha come from the window's animator, so the contents move and fade along
// with its frame.
void Map::DrawInfoContents(Graphics* g) {
    const int x0 = mInfoAnimator->baseX;
    const int y0 = mInfoAnimator->baseY + int(Channel(*mInfoAnimator, TKeyframeAnimator::kOffsetY, 0));
    const int alpha = int(Channel(*mInfoAnimator, TKeyframeAnimator::kAlpha, 255));
    g->PushState();
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetColorizeImages(true);
    auto centred = [&](const std::wstring& text, int x, int y) { g->WriteString(text, x0 + x, y0 + y, -1, 0); };
    auto from = [&](const std::wstring& text, int x, int y) { g->DrawString(text, x0 + x, y0 + y); };
    auto label = [&](const wchar_t* id) { return InfoString(id) + L" :"; };
    const auto& layout = mPointWindowLayout;
    const Levels_Manager* levels = Levels_Manager::Get();

    if (mRoomPhase == 2) {
        if (!mPageScrolling && !mRoomMoving) {
            // Panel numbers start at 1 and texts for panels not won lie 100 higher: index 2 reads
            // IDS_BONUS_3 when won and IDS_BONUS_103 when not.
            const std::wstring text =
                InfoString(FormatWideString(L"IDS_BONUS_%d", mInfoIndex + 1 + (mInfoBonusNotWon ? 100 : 0)));
            const Rect& r = mWindPicRect;
            // An award's name and story get the larger text font: the
            // window holds nothing else.
            g->SetFont(FONT_ARIAL_12);
            // The height must be measured after the font is set, as it depends on it. Half of the
            // space left over goes above the text: 40 pixels of text in a rectangle of 100 start
            // 30 down.
            const int h = g->GetWordWrappedHeight(text, r.width, -1, 0);
            g->WriteWordWrapped(Rect(x0 + r.x, y0 + r.y + (r.height - h) / 2, r.width, r.height), text, -1, 0);
        }
    } else if (mInfoKind == 'L') {
        // Rows are stored from 0 but places count from 1, and FindBonusForPlace below expects the
        // place.
        const int n = mInfoIndex + 1;
        if (n >= 1 && size_t(n) <= mComps.size()) {
            const sComp& row = mComps[size_t(n - 1)];
            centred(FormatWideString(L"%d", n), mInfoCafeIndexPos[0], mInfoCafeIndexPos[1]);
            centred(row.mName, mInfoCafeNamePos[0], mInfoCafeNamePos[1]);
            centred(InfoString(L"IDS_MAP_Info_window_Scores") + L":", mInfoCafeScorePos[2], mInfoCafeScorePos[3]);
            centred(FormatWideString(L"%d", row.mScore), mInfoCafeScorePos[0], mInfoCafeScorePos[1]);
        }
        const sBonusPanel* panel = FindBonusForPlace(n);
        if (QuillImage* image = panel ? panel->mImageNotWon.Get() : nullptr) {
            const int w = image->GetWidth(), h = image->GetHeight();
            const int cx = mInfoBonusImagePos[0], cy = mInfoBonusImagePos[1];
            // These two places draw their picture at three quarters of its size. The factor 0.375
            // is half of 0.75, so a picture 80 wide is moved back by 30, half its drawn width,
            // before the fixed shift of 50 and 45.
            if (n == 2 || n == 10) {
                Transform small;
                small.Scale(0.75f, 0.75f);
                g->DrawImageTransform(image, small, float(x0 + cx) - 0.375f * float(w) + 50.0f,
                                      float(y0 + cy) - 0.375f * float(h) + 45.0f);
            } else {
                g->DrawImage(image, x0 + cx - w / 2, y0 + cy - h / 2);
            }
        }
        g->SetColorizeImages(false);
    } else {
        const int n = mHoverPoint;
        centred(PointTitle(n), layout[0], layout[1]);
        if (!levels->IsStory()) {
            const wchar_t* text = levels->IsRelax() ? L"IDS_MAP_Info_window_Point_Text_Relax"
                                                    : L"IDS_MAP_Info_window_Point_Text_Survival";
            centred(InfoString(text), layout[24], layout[25]);
        } else {
            // A level not played yet shows dashes for the player's own results, while the smiles
            // limit and the rival's value still appear.
            const bool notPlayed = HoveredLevelNotPlayed();
            centred(label(L"IDS_MAP_Info_window_Point_Time"), layout[2], layout[3]);
            from(PointTimeText(), layout[4], layout[5]);
            centred(label(L"IDS_MAP_Info_window_Point_Level"), layout[6], layout[7]);
            g->DrawImage(mStarImage.Get(), x0 + layout[8] - 50, y0 + layout[9] - 4);
            centred(notPlayed ? L"-" : FormatWideString(L"%d", mHoverServed), layout[8], layout[9]);
            centred(label(L"IDS_MAP_Info_window_Point_SmilesNum"), layout[10], layout[11]);
            centred(notPlayed ? FormatWideString(L"- / %d", mHoverSmilesLimit)
                              : FormatWideString(L"%d / %d", mHoverSmiles, mHoverSmilesLimit),
                    layout[12], layout[13]);
            centred(label(L"IDS_MAP_Info_window_Point_BestTime"), layout[14], layout[15]);
            g->DrawImage(mStarImage.Get(), x0 + layout[16] - 30, y0 + layout[17] - 4);
            from(FormatWideString(L"%d", mRivalValue), layout[16], layout[17]);
            // LoadPointResults can leave the rival without a name; the label is then dropped
            // together with it.
            if (!mRivalName.empty()) {
                centred(label(L"IDS_MAP_Info_window_Point_BestTime_Name"), layout[20], layout[21]);
                centred(mRivalName, layout[18], layout[19]);
            }
        }
    }
    g->PopState();
}

// The table's text is shown as it stands, whatever characters it holds.
std::wstring Map::PointTitle(int32_t n) const {
    // Numbers run in groups of eight. 9 gives 2 - 1 directly, but 8 divides evenly and would give
    // 2 - 0, so a remainder of 0 is turned into the eighth of the group before: 1 - 8.
    int a = n / 8 + 1, b = n % 8;
    if (b == 0) {
        b = 8;
        --a;
    }
    const wchar_t* title =
        Levels_Manager::Get()->IsStory() ? L"IDS_MAP_Info_window_Title_Level" : L"IDS_MAP_Info_window_Title_Stage";
    return InfoString(title) + FormatWideString(L" %d - %d", a, b);
}

// The current level counts as not played until it equals mGameCompleteLevel, which marks the case
// where no further level follows to become current.
bool Map::HoveredLevelNotPlayed() const {
    return mHoverPoint == mCurrentLevel && mCurrentLevel != mGameCompleteLevel;
}

std::wstring Map::PointTimeText() const {
    if (HoveredLevelNotPlayed())
        return L"    -";
    // A stored time of 12345 gives 123 whole seconds, so 2 minutes and 3 seconds, shown as 02:03.
    // The 2 before each number is the width taken by the star in the format.
    const int seconds = mHoverTime / 100, minutes = seconds / 60;
    return FormatWideString(L"%0*d:%0*d", 2, minutes, 2, seconds - 60 * minutes);
}

void Map::DrawInfoArrow(Graphics* g) {
    const auto& arrow = mArrowLayout;
    // The arrow's starting offset is chosen in steps, and a later match replaces an earlier one:
    // the general layout, the table per item, the survival and relax table, and last the room's
    // own pair. Reordering these tests would change which one wins.
    PointI right{arrow[2], arrow[3]}, left{arrow[4], arrow[5]};
    if (mInfoKind != 'L' && mInfoIndex >= 0 && size_t(mInfoIndex) < mArrowCentresStory.size())
        right = mArrowCentresStory[size_t(mInfoIndex)];
    if (mSurvRelax && mRoomState != 2 && mInfoIndex >= 0 && size_t(mInfoIndex) < mArrowCentresSurvRelax.size())
        right = mArrowCentresSurvRelax[size_t(mInfoIndex)];
    if (mRoomContentsVisible) {
        right = {arrow[6], arrow[7]};
        left = {arrow[8], arrow[9]};
    }
    // Only -1 picks the left offset; any other side value picks the right one.
    const PointI& offset = mArrowSide == -1 ? left : right;
    const int lift = int(Channel(*mInfoAnimator, TKeyframeAnimator::kOffsetY, 0));
    // The animator's offset is included, and its alpha is passed on below, so the arrow stays
    // attached to the window while it pops in or fades.
    mArrowAnchor = {mInfoAnimator->baseX + offset.x, lift + mInfoAnimator->baseY + offset.y};
    DirectionArrow line;
    line.startX = mArrowAnchor.x;
    line.startY = mArrowAnchor.y;
    line.targetX = mArrowTarget.x;
    line.targetY = mArrowTarget.y;
    line.pivotX = arrow[0];
    line.pivotY = arrow[1];
    line.alpha = int(Channel(*mInfoAnimator, TKeyframeAnimator::kAlpha, 255));
    DrawDirectionArrow(g, mArrowImage.Get(), line);
}

// Returns a copy of the list, but the pointers lead to the map's own panels, so a change made
// through them lasts. mAwardIndex and the flight indexes count through this list.
std::vector<Map::sBonusPanel*> Map::GetModeBonuses() const {
    const Levels_Manager* levels = Levels_Manager::Get();
    return levels->IsSurvival() ? mSurvivalCupBonuses : levels->IsRelax() ? mRelaxCupBonuses : mBonuses;
}

// The order is a contract: UpdateCeremony finds the survival cup at size - 2 and the relax cup at
// size - 1, which holds while the relax list has one panel. With 12 story panels and one of each
// cup, those are indexes 12 and 13. Story panels come first, so their index is the same here and
// in GetModeBonuses.
std::vector<Map::sBonusPanel*> Map::GetRoomBonuses() const {
    std::vector<sBonusPanel*> room = mBonuses;
    room.insert(room.end(), mSurvivalCupBonuses.begin(), mSurvivalCupBonuses.end());
    room.insert(room.end(), mRelaxCupBonuses.begin(), mRelaxCupBonuses.end());
    return room;
}

// Searches the current mode's panels only and returns the first match. Most callers' places may
// have no panel, so the null result has to be expected.
Map::sBonusPanel* Map::FindBonusForPlace(int32_t place) const {
    for (sBonusPanel* panel : GetModeBonuses())
        if (panel->mTop == place)
            return panel;
    return nullptr;
}

} // namespace Quill
