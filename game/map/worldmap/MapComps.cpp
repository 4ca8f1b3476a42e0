// The ranking list: café names, every player's results, the rival and
// medal of each point, the order of the list, the player's count-up and
// climb, and its drawing.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "game/map/worldmap/Map.h"
#include "game/map/worldmap/MapGlobals.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

#include <algorithm>
#include <map>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

using worldmap::Levels;
using worldmap::Profile;

std::wstring NumberedString(const wchar_t* format, int number) {
    QuillAppBase* app = GetApp();
    if (!app || !app->GetStrings())
        return {};
    return app->GetStrings()->GetString(FormatWideString(format, number));
}

int32_t IntOr(const std::map<std::wstring, int32_t>& values, const std::wstring& key, int32_t fallback) {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

} // namespace

void Map::SetCompNames() {
    auto name = [](std::vector<sComp>& rows, const wchar_t* format) {
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].mName = NumberedString(format, int(i) + 1);
    };
    name(mCompsStory, L"IDS_MAP_STORY_NAME_%d");
    name(mCompsSurvival, L"IDS_MAP_SURVIVAL_NAME_%d");
    name(mCompsRelax, L"IDS_MAP_RELAX_NAME_%d");
}

// Every listed player's best results. The other players' files are only
// read: the current player stays loaded, unsaved values included, and he
// takes part with the values he has now. A player whose file cannot be read
// is left out.
void Map::CollectOtherPlayers() {
    GamePlay::Profile* profile = Profile();
    const std::wstring current = profile->GetUserName();
    const int32_t reached = Levels()->GetReachedLevel();
    std::vector<std::vector<int32_t>> served;
    for (const auto& [name, fileName] : profile->PeekUserList()) {
        std::map<std::wstring, int32_t> values;
        const bool isCurrent = name == current;
        if (!isCurrent && !profile->PeekIntegers(fileName, &values))
            continue;
        auto value = [&](const std::wstring& key, int32_t fallback) {
            return isCurrent ? profile->GetInt(key, fallback) : IntOr(values, key, fallback);
        };
        std::vector<int32_t> row;
        for (int32_t level = 1; level <= reached; ++level)
            row.push_back(value(Keys::TwoDigitKey(L"ServedBran_", level), -1));
        served.push_back(row);
        mUserNames.push_back(name);
        mUsersSurvivalMoney.push_back(value(Keys::kSurvivalMoney, 0));
        mUsersRelaxMoney.push_back(value(Keys::kRelaxMoney, 0));
    }
    // On a tie the later player in the list holds the level.
    for (int32_t level = 0; level < reached; ++level) {
        int32_t best = -1, bestUser = -1;
        for (size_t user = 0; user < served.size(); ++user) {
            const int32_t v = served[user][size_t(level)];
            if (v != -1 && (bestUser == -1 || v >= best)) {
                best = v;
                bestUser = int32_t(user);
            }
        }
        mBestOtherValue.push_back(best);
        mBestOtherUser.push_back(bestUser);
    }
}

void Map::LoadPointResults() {
    CollectOtherPlayers();
    const Levels_Manager* levels = Levels();
    const wchar_t* timeKey = levels->IsSurvival() ? Keys::kSurvivalTimePrefix
                             : levels->IsRelax()  ? Keys::kRelaxTimePrefix
                                                  : L"Time_";
    const TXML_params* settings = TInstances::Get()->settings;
    const size_t levelCount = settings ? settings->levels.size() : 0;
    const size_t count = std::min({size_t(std::max(Levels()->GetReachedLevel(), 0)), mMapPoints.size(), levelCount});
    for (size_t i = 0; i < count; ++i) {
        sPoint& point = mMapPoints[i];
        const sLevel& level = settings->levels[i];
        const int32_t time = Profile()->GetInt(Keys::TwoDigitKey(timeKey, int(i) + 1), -1);
        if (i < mBestOtherValue.size() && mBestOtherValue[i] != -1) {
            point.mRivalValue = mBestOtherValue[i];
            const int32_t user = mBestOtherUser[i];
            point.mRivalName = user >= 0 && size_t(user) < mUserNames.size() ? mUserNames[size_t(user)] : L"";
        } else {
            // Nobody has played it: the café named on the point, with the
            // result of half the smiles.
            point.mRivalValue = (level.smilesLimit / 2) * level.smileScore + level.levelScore;
            const int32_t cafe = point.mCpuIndex - 1;
            point.mRivalName = cafe >= 0 && size_t(cafe) < mComps.size() ? mComps[size_t(cafe)].mName : L"";
        }
        point.mSmilesLimit = level.smilesLimit;
        point.mMedal = 0;
        if (time != -1) {
            const int32_t t = time - 100;
            point.mMedal = t <= level.goldTime ? 2 : t <= level.silverTime ? 1 : 0;
        }
    }
}

// Descending score; positions keep their screen places.
void Map::SortComps() {
    for (size_t p = 0; p + 1 < mComps.size(); ++p)
        for (size_t q = p + 1; q < mComps.size(); ++q)
            if (mComps[p].mScore < mComps[q].mScore) {
                std::swap(mComps[p].mName, mComps[q].mName);
                std::swap(mComps[p].mScore, mComps[q].mScore);
                std::swap(mComps[p].mPlace, mComps[q].mPlace);
                std::swap(mComps[p].mIsPlayer, mComps[q].mIsPlayer);
            }
}

// The player's score moves by an equal share of the rise each step and his
// row passes every row it reaches, ties included.
void Map::CountUpStep() {
    // A count-up without a duration ends in one step.
    mBrandShownF += float(mBrandTotal - mBrandStart) / float(std::max(mBrandCalcTime, 1));
    mBrandShown = int32_t(mBrandShownF);
    if (mBrandShown >= mBrandTotal) {
        mBrandShown = mBrandTotal;
        mBrandCounting = false;
    }
    const auto player = std::find_if(mComps.begin(), mComps.end(), [](const sComp& c) { return c.mIsPlayer; });
    if (player == mComps.end())
        return;
    player->mScore = mBrandShown;
    size_t index = size_t(player - mComps.begin());
    while (index > 0 && mBrandShown >= mComps[index - 1].mScore) {
        std::swap(mComps[index], mComps[index - 1]);
        --index;
        mPlayerPlace = int32_t(index) + 1;
    }
    if (index != 0 || mTop1Bonuses.empty() || mTop1Bonuses.front()->mWon)
        return;
    GamePlay::Profile* profile = Profile();
    const std::wstring key = Keys::TwoDigitKey(Keys::kBonusTop1Prefix, 1);
    if (profile->GetInt(key, -1) != 0)
        return;
    profile->SetInt(key, 1);
    profile->MoveTempValuesToLevel();
    profile->SaveUser();
    profile->FillTempValues();
}

void Map::DrawComps(Graphics* g) {
    const int numberX = mCompsLayout[0], scoreX = mCompsLayout[1];
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255));
    int place = 0, playerX = 0, playerY = 0, score = 0;
    std::wstring name;
    for (size_t i = 0; i < mComps.size(); ++i) {
        const sComp& row = mComps[i];
        const int y = int(row.mY + mRoomSlideY);
        g->SetColor(Color(255, 255, 255));
        g->WriteString(FormatWideString(L"%d", int(i) + 1), numberX, y, -1, 0);
        g->DrawImage(mStarImage.Get(), scoreX - 60, y - 2);
        g->DrawString(row.mName, int(row.mX), y);
        g->WriteString(FormatWideString(L"%d", row.mScore), scoreX, y, -1, 0);
        if (row.mIsPlayer) {
            place = int(i) + 1;
            name = row.mName;
            playerX = int(row.mX);
            playerY = y;
            score = row.mScore;
        }
    }
    // The player's row again on top, marked and in its own colours.
    g->DrawImage(mSelectImage.Get(), numberX - 13, playerY + 2);
    g->SetColor(Color(155, 255, 255));
    g->WriteString(FormatWideString(L"%d", place), numberX, playerY, -1, 0);
    g->DrawString(name, playerX, playerY);
    if (mCompRowMoving)
        g->SetColor(Color(255, 155, 155));
    g->WriteString(FormatWideString(L"%d", score), scoreX, playerY, -1, 0);
}

} // namespace Quill
