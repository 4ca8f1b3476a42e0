// The map's points: their order, the look each gets (which levels are
// unlocked) and their drawing, page by page.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "game/map/worldmap/Map.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"

#include <utility>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

enum PointLook { kIncomplete = 0, kCurrent = 1, kComplete = 2, kSilver = 3, kGold = 4 };

int32_t MedalLook(uint8_t medal) {
    return medal == 1 ? kSilver : medal == 2 ? kGold : kComplete;
}

// An exchange sort: every later element that comes before the one at p by
// the key is swapped into p. Equal keys keep the order it leaves them in.
template <class Before> void ExchangeSort(std::vector<Map::sPoint>& points, Before before) {
    for (size_t p = 0; p < points.size(); ++p)
        for (size_t q = p + 1; q < points.size(); ++q)
            if (before(points[q], points[p]))
                std::swap(points[p], points[q]);
}

} // namespace

// Story points in level order; index i is level i + 1.
void Map::OrderStoryPoints() {
    mMapPoints = mMapPointsStory;
    ExchangeSort(mMapPoints, [](const sPoint& a, const sPoint& b) { return a.mLevelIndex < b.mLevelIndex; });
}

// The story map shows every level up to the reached one with its result,
// the rest of the reached level's stage as still to play, and nothing of
// the later stages: *stop is set at the first point it does not show.
int32_t Map::PointState(int32_t i, int32_t reference, bool* stop) const {
    Levels_Manager* levels = Levels_Manager::Get();
    const bool story = levels->IsStory();
    const sPoint& point = mMapPoints[size_t(i)];
    int32_t look;
    if (i < reference) {
        look = story ? MedalLook(point.mMedal) : kComplete;
    } else if (i == reference) {
        look = campaignFinished ? MedalLook(point.mMedal) : story ? kCurrent : kIncomplete;
    } else {
        look = kIncomplete;
        if (story) {
            const int32_t level = GamePlay::Profile::Get()->GetInt(Keys::kLevel, Keys::kDefaultLevel);
            if (levels->GetStageOfLevel(level) != levels->GetStageOfLevel(i + 1) || level > mGameCompleteLevel ||
                i >= mGameCompleteLevel) {
                *stop = true;
                return -1;
            }
        }
    }
    return levels->IsRelax() ? kComplete : look;
}

void Map::SettlePoints() {
    Levels_Manager* levels = Levels_Manager::Get();
    const int32_t reference = levels->IsStory() ? mCurrentLevel - 1 : levels->GetStageOfLevel(-1);
    bool stop = false;
    for (size_t i = 0; i < mMapPoints.size(); ++i) {
        sPoint& point = mMapPoints[i];
        point.mState = stop ? -1 : PointState(int32_t(i), reference, &stop);
    }
}

// The points shown, in groups of a page's row sorted top to bottom.
void Map::DrawPoints(Graphics* g) {
    const size_t groupSize = Levels_Manager::Get()->IsStory() ? 8 : 4;
    std::vector<sPoint> group;
    auto drawGroup = [&](size_t first) {
        std::vector<sPoint> sorted = group;
        for (size_t k = 0; k < sorted.size(); ++k)
            sorted[k].mLevelIndex = int32_t(first + k); // the point's own index, kept through the sort
        ExchangeSort(sorted, [](const sPoint& a, const sPoint& b) { return a.mY < b.mY; });
        for (const sPoint& point : sorted) {
            QuillImage* image = (point.mLit ? mPointImagesLit : mPointImages)[size_t(point.mState)].Get();
            if (!image)
                continue;
            const float x = point.mX - float(image->GetWidth() / 2) + float(PointPageOffset(point.mLevelIndex));
            const float y = mRoomSlideY + (point.mY - float(image->GetHeight() / 2));
            g->DrawImageF(image, x, y);
        }
        group.clear();
    };
    size_t groupStart = 0;
    for (size_t i = 0; i < mMapPoints.size(); ++i) {
        const sPoint& point = mMapPoints[i];
        if (point.mState < 0)
            break;
        if (i % groupSize == 0) {
            if (!group.empty())
                drawGroup(groupStart);
            groupStart = i;
        }
        group.push_back(point);
    }
    if (!group.empty())
        drawGroup(groupStart);
}

int32_t Map::PointPageOffset(int32_t i) const {
    const int32_t page = Levels_Manager::Get()->IsStory() ? i / 32 : i / 4;
    return int32_t(mScrollX - mPageWidth) + page * int32_t(mPageWidth);
}

} // namespace Quill
