// The award room above the map: the Awards press, the scroll between the
// two map pages with the page button's looks, the two-phase slide into the
// room and back, the panels on its wall with their hover and sparkles, and
// the souvenirs drawn on the map pages.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/map/worldmap/Map.h"
#include "game/map/worldmap/MapGlobals.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int32_t kRoomSparkleEffect = 9, kRoomSparkleDwell = 999999, kSparkleEnd = 999999999;
// Levels per stage; a stage is completed once "Level" passes its last.
constexpr int32_t kStageLevels = 8;

using worldmap::Levels;

int32_t StoryLevel() {
    return GamePlay::Profile::Get()->GetInt(Keys::kLevel, Keys::kDefaultLevel);
}

bool RoomInside(const Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

} // namespace

void Map::InitAwardRoom() {
    mRoomEntryX = 400.0f;
    mRoomMoving = false;
    mRoomPhase = -1;
    mAwardsPending = false;
    QuillAppBase* app = GetApp();
    mScreenHeight = float(app ? app->GetHeight() : 600);
    mInfoWanted = false;
}

// The room waits for the count-up and the flying pictures, hurrying both.
void Map::PressAwards() {
    if (mBrandCounting || mSomethingFlying) {
        mAwardsPending = true;
        mBrandCalcTime = 20;
        for (sFlyingItem& item : mFlyingItems)
            item.mMover->SetSpeedRange(2.0f, 6.0f);
        return;
    }
    mAwardsPending = false;
    mRoomMoving = true;
    mRoomPhase = 1;
    mPageScrolling = false;
    mRoomState = 2;
    mRoomContentsVisible = true;
}

void Map::UpdatePageScroll(float dt) {
    if (mPageScrolling) {
        mScrollX += float(mScrollDir) * mScrollSpeed * dt;
        if (mScrollX < 0) {
            mScrollX = 0;
            mPageScrolling = false;
        } else if (mScrollX >= mPageWidth) {
            mScrollX = mPageWidth;
            mPageScrolling = false;
        }
        if (mPageScrolling)
            return;
    }
    ShowPageButton(mRoomState);
}

// Pages 0 and 1 show an arrow to the other page; the room shows "Back".
void Map::ShowPageButton(int32_t view) {
    const size_t v = size_t(std::clamp(view, 0, 2));
    if (v == 2) {
        mPageButton->label = L"Back";
        mPageButton->buttonImage = mMediumButtonImages[0].Get();
        mPageButton->overImage = mPageButton->downImage = mMediumButtonImages[1].Get();
        mPageButton->disabledImage = mMediumButtonImages[2].Get();
    } else {
        const size_t look = v * 3;
        mPageButton->label.clear();
        // The arrow's plain look is the "_act" picture; the lit one shows
        // under the pointer.
        mPageButton->buttonImage = mPageButton->downImage = mPointerImages[look + 1].Get();
        mPageButton->overImage = mPointerImages[look].Get();
        mPageButton->disabledImage = mPointerImages[look + 2].Get();
    }
    mPageButton->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    const Rect& r = mPageButtonRects[v];
    mPageButton->normalRect = mPageButton->overRect = mPageButton->downRect = mPageButton->disabledRect = r;
    mPageButton->Resize(mPageButtonPos[v].x + r.x, mPageButtonPos[v].y + r.y, r.width, r.height);
    mPageButton->SetVisible(true);
}

// Phase 1 scrolls to the entry position, phase 2 slides the whole map down
// (entering) or up (leaving, ending with a page press that scrolls on to
// the current stage's page). An award ceremony hurries both.
void Map::UpdateRoom(float dt) {
    if (mRoomMoving) {
        const float speed = (mCeremonyStep > 0 ? mScrollSpeedFast : mScrollSpeed) * dt;
        if (mRoomPhase == 1) {
            mScrollDir = mScrollX < mRoomEntryX ? 1 : -1;
            mScrollX += float(mScrollDir) * speed;
            if ((mScrollDir > 0 && mScrollX >= mRoomEntryX) || (mScrollDir < 0 && mScrollX <= mRoomEntryX)) {
                mScrollX = mRoomEntryX;
                mRoomPhase = 2;
            }
        } else if (mRoomPhase == 2 && mRoomState == 2) {
            mRoomSlideY += speed;
            if (mRoomSlideY >= mScreenHeight) {
                mRoomSlideY = mScreenHeight;
                mRoomMoving = false;
                mRoomContentsVisible = true;
            }
        } else if (mRoomPhase == 2) {
            mRoomSlideY -= speed;
            if (mRoomSlideY <= 0) {
                mRoomSlideY = 0;
                mRoomPhase = 1;
                mRoomMoving = false;
                ButtonDepress(kPageId);
            }
        }
    }
    std::vector<sBonusPanel*> panels = GetModeBonuses();
    panels.insert(panels.end(), mTop1Bonuses.begin(), mTop1Bonuses.end());
    panels.insert(panels.end(), mStoryCupBonuses.begin(), mStoryCupBonuses.end());
    if (mRoomPhase == 2 && !mRoomMoving) {
        for (sBonusPanel* panel : panels) {
            if (!panel->mFresh || mCeremonyStep < 6)
                continue;
            panel->mFresh = false;
            const QuillImage* won = panel->mImageWon.Get();
            const float x = float(panel->mX + (won ? won->GetWidth() / 2 : 0));
            const float y = float(panel->mY + (won ? won->GetHeight() / 2 : 0));
            if (mParticles)
                panel->mEffectKeys.push_back(mParticles->SpawnEffectAt(kRoomSparkleEffect, x, y, kRoomSparkleDwell));
            mBonusFlag = true;
        }
    } else if (mBonusFlag) {
        // Outside the room the sparkles are told to end, once each.
        bool found = false;
        for (sBonusPanel* panel : panels) {
            for (int32_t& key : panel->mEffectKeys) {
                if (key == -1)
                    continue;
                if (mParticles)
                    mParticles->SetEffectValue(key, kSparkleEnd);
                key = -1;
                found = true;
            }
        }
        if (!found)
            mBonusFlag = false;
    }
}

Rect Map::RoomPanelRect(const sBonusPanel& panel) const {
    if (panel.mWon)
        return Rect(panel.mX + panel.mPicRect.x, panel.mY + panel.mPicRect.y, panel.mPicRect.width,
                    panel.mPicRect.height);
    return Rect(panel.mShadowX + panel.mShadowPicRect.x,
                int(mRoomSlideY - mScreenHeight) + panel.mShadowY + panel.mShadowPicRect.y,
                panel.mShadowPicRect.width, panel.mShadowPicRect.height);
}

// Any move over another panel restarts the rest count, so a window opens
// only once the pointer has rested on one panel.
void Map::RoomHover(int x, int y) {
    mInfoHideTimerOn = true;
    if (mRoomPhase != 2 || mRoomMoving)
        return;
    for (const sBonusPanel* panel : GetRoomBonuses()) {
        const Rect r = RoomPanelRect(*panel);
        if (RoomInside(r, x, y))
            mBonusHoverRect = r;
        if (!RoomInside(mBonusHoverRect, x, y)) {
            mBonusHover = false;
        } else {
            mBonusHover = true;
            if (!RoomInside(r, x, y))
                mBonusHoverTicks = 0;
        }
    }
}

// Resting on a panel in the settled room opens its window, again on each
// update while the pointer stays.
void Map::HoverStayBonuses() {
    if (mRoomPhase != 2 || mRoomMoving || !mBonusHover || mBonusHoverTicks <= 50)
        return;
    const std::vector<sBonusPanel*> room = GetRoomBonuses();
    for (size_t i = 0; i < room.size(); ++i) {
        const Rect r = RoomPanelRect(*room[i]);
        if (r.x != mBonusHoverRect.x || r.y != mBonusHoverRect.y || r.width != mBonusHoverRect.width ||
            r.height != mBonusHoverRect.height)
            continue;
        if (room[i]->mWon)
            OpenBonusInfo(int32_t(i));
        else
            OpenBonusInfoNotWon(int32_t(i));
    }
}

void Map::DrawRoomBonuses(Graphics* g) {
    if (!mRoomContentsVisible)
        return;
    const float dy = mRoomSlideY - mScreenHeight;
    g->SetColorizeImages(true);
    for (const sBonusPanel* panel : GetRoomBonuses()) {
        // A panel won on this visit waits for the ceremony to bring it in.
        if (panel->mFresh && mCeremonyStep < 6)
            continue;
        if (panel->mWon) {
            g->SetColor(Color(255, 255, 255, 255));
            if (panel->mImageWon)
                g->DrawImageF(panel->mImageWon.Get(), float(panel->mX), float(panel->mY) + dy);
        } else {
            g->SetColor(Color(255, 255, 255, mShadowAlpha));
            if (panel->mImageNotWon)
                g->DrawImageF(panel->mImageNotWon.Get(), float(panel->mShadowX), float(panel->mShadowY) + dy);
        }
    }
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
}

// One souvenir per stage, four on each page: a reached stage's strip is
// animated with its texts, a later stage shows its "_2" picture, and a
// completed stage also shows its photo. The souvenir of a newly reached
// stage fades in from its "_2" picture.
void Map::DrawSouvenirs(Graphics* g) {
    const size_t n = mSouvenirNames.size();
    size_t first = 0, last = n;
    if (!mPageScrolling && !mRoomMoving) {
        const size_t half = n / 2;
        first = mScrollX >= mPageWidth ? 0 : half;
        last = first + half;
    }
    int32_t current = -1;
    if (Levels()->IsStory())
        current = Levels()->GetStageOfLevel(StoryLevel()) - 1;
    else if (Levels()->IsSurvival())
        current = Levels()->GetStageOfLevel(-1) - 1;
    else
        current = int32_t(n); // relax: every stage shows as reached
    const int32_t level = StoryLevel();
    auto at = [](const std::vector<ImageRef>& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; };
    for (size_t i = first; i < last && i < mSouvenirPos.size(); ++i) {
        const int32_t si = int32_t(i);
        const float ox = mScrollX - mPageWidth + float(i / 4) * mPageWidth, oy = mRoomSlideY;
        const PointF& pos = mSouvenirPos[i];
        const bool fading = si == current && mNewStageFading && Levels()->IsStory();
        const Color faded(255, 255, 255, std::clamp(mNewStageAlpha, 0, 255));
        if (level > kStageLevels * si + kStageLevels && i < mSouvenirPhotoPos.size()) {
            if (fading)
                DrawCel(g, at(mSouvenirImages2, i), pos.x + ox, pos.y + oy, 0);
            g->PushState();
            if (fading) {
                g->SetColorizeImages(true);
                g->SetColor(faded);
            }
            // The photo is one picture, drawn whole.
            DrawCel(g, at(mSouvenirPhotoImages, i), mSouvenirPhotoPos[i].x + ox, mSouvenirPhotoPos[i].y + oy, 0);
            g->PopState();
        }
        if (si > current) {
            DrawCel(g, at(mSouvenirImages2, i), pos.x + ox, pos.y + oy, 0);
            continue;
        }
        g->PushState();
        if (fading) {
            DrawCel(g, at(mSouvenirImages2, i), pos.x + ox, pos.y + oy, 0);
            g->SetColorizeImages(true);
            g->SetColor(faded);
        }
        DrawCel(g, at(mSouvenirImages, i), pos.x + ox, pos.y + oy, i < mSouvenirFrames.size() ? mSouvenirFrames[i] : 0);
        if (i < mSouvenirTextImages.size() && i < mSouvenirTextPos.size())
            for (size_t j = 0; j < mSouvenirTextImages[i].size() && j < mSouvenirTextPos[i].size(); ++j)
                DrawCel(g, mSouvenirTextImages[i][j].Get(), mSouvenirTextPos[i][j].x + ox,
                        mSouvenirTextPos[i][j].y + oy, 0);
        g->PopState();
    }
}

void Map::DrawCel(Graphics* g, QuillImage* image, float x, float y, int32_t cel) {
    if (!image)
        return;
    const int cols = std::max(1, image->GetCols()), rows = std::max(1, image->GetRows());
    const int row = cel / cols, col = cel % cols;
    if (row < 0 || col < 0 || row >= rows || col >= cols)
        return;
    const int w = image->GetWidth() / cols, h = image->GetHeight() / rows;
    Transform transform;
    g->DrawImageTransform(image, transform, Rect(col * w, row * h, w, h), x + float(w) * 0.5f, y + float(h) * 0.5f);
}

} // namespace Quill
