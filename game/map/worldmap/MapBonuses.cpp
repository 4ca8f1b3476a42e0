// The map's bonus panels: their won flags in the profile, the prediction
// that the count-up will win one, the award with its flight to the screen
// centre, and the ceremony that carries the picture into the award room.
#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/map/worldmap/Map.h"
#include "game/map/worldmap/MapGlobals.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

// The trail behind a flying picture and the lasting sparkle on a panel,
// which runs until the room is left.
constexpr int32_t kTrailEffect = 7, kAwardSparkleEffect = 9, kAwardSparkleDwell = 999999;
// Flight index of the picture carried from the centre into the room.
constexpr int32_t kRoomFlight = -5;
constexpr float kSpunOut = -100.0f;

using worldmap::Levels;
using worldmap::Profile;

float AppWidthF() {
    QuillAppBase* app = GetApp();
    return float(app ? app->GetWidth() : 800);
}

float AppHeightF() {
    QuillAppBase* app = GetApp();
    return float(app ? app->GetHeight() : 600);
}

// Each panel list with the key prefix of its won flags; the trophy and the
// story cup are read from the level values, the others from the integers.
struct FlagList {
    std::vector<Map::sBonusPanel*> Map::*list;
    const wchar_t* prefix;
    bool levelValue;
};
constexpr FlagList kFlagLists[5] = {
    {&Map::mBonuses, Keys::kBonusPrefix, false},
    {&Map::mTop1Bonuses, Keys::kBonusTop1Prefix, true},
    {&Map::mStoryCupBonuses, Keys::kBonusStoryPrefix, true},
    {&Map::mSurvivalCupBonuses, Keys::kBonusSurvivalPrefix, false},
    {&Map::mRelaxCupBonuses, Keys::kBonusRelaxPrefix, false},
};

void RemoveSurvivalCupFlags(GamePlay::Profile* profile) {
    while (const auto* entry = profile->FindIntKey(Keys::kBonusSurvivalPrefix))
        profile->RemoveInt(std::wstring(entry->first));
}

Color Faded(int32_t alpha) {
    return Color(255, 255, 255, std::clamp(alpha, 0, 255));
}

void DrawScaled(Graphics* g, QuillImage* image, float scale, float x, float y, float rotation = 0) {
    if (!image)
        return;
    Transform transform;
    if (rotation != 0)
        transform.RotateRad(rotation);
    transform.Scale(scale, scale);
    g->DrawImageTransform(image, transform, x, y);
}

float Distance(float x1, float y1, float x2, float y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace

void Map::InitBonuses() {
    mRoomContentsVisible = false;
    LoadBonusFlags();
    mSomethingFlying = false;
    mCeremonyCentre = {AppWidthF() * 0.5f - 12.0f, AppHeightF() * 0.5f};
    mBonusFlag = false;
}

void Map::LoadBonusFlags() {
    GamePlay::Profile* profile = Profile();
    for (const FlagList& flags : kFlagLists) {
        const std::vector<sBonusPanel*>& list = this->*flags.list;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::wstring key = Keys::TwoDigitKey(flags.prefix, int(i) + 1);
            const int32_t value = flags.levelValue ? profile->GetLevelValue(key, false) : profile->GetInt(key, -1);
            list[i]->mWon = value == 1;
            list[i]->mRowX = list[i]->mRowY = -1;
        }
    }
    // A panel's first flight starts at the row of its place.
    const std::vector<sBonusPanel*> mode = GetModeBonuses();
    for (size_t k = 0; k < mCompZones.size(); ++k) {
        for (sBonusPanel* panel : mode) {
            if (panel->mTop != int32_t(k) + 1)
                continue;
            panel->mRowX = mCompZones[k].x;
            panel->mRowY = mCompZones[k].y + mCompZones[k].height / 2;
            break;
        }
    }
}

// Won flags are only ever written as 1, so a panel once won stays won.
void Map::SaveBonusFlags() {
    GamePlay::Profile* profile = Profile();
    for (const FlagList& flags : kFlagLists) {
        if (flags.levelValue)
            continue;
        const std::vector<sBonusPanel*>& list = this->*flags.list;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->mWon)
                profile->SetInt(Keys::TwoDigitKey(flags.prefix, int(i) + 1), 1);
    }
    profile->SaveUser();
    profile->FillTempValues();
}

// Only one player holds the survival cup: an arcade award takes it from
// every other player. The current player's values are saved first and
// reloaded after, so nothing of his is lost; another player is edited only
// when his file reads and passes its check, and only when he holds a cup.
void Map::ClearSurvivalCups() {
    GamePlay::Profile* profile = Profile();
    const std::wstring current = profile->GetUserName();
    RemoveSurvivalCupFlags(profile);
    if (!profile->SaveUser()) {
        KMiscTools::log("Map: the current player could not be saved; the other players' cups stay");
        return;
    }
    for (const auto& [name, fileName] : profile->PeekUserList()) {
        if (name == current)
            continue;
        std::map<std::wstring, int32_t> values;
        if (!profile->PeekIntegers(fileName, &values)) {
            KMiscTools::log("Map: player %ls skipped: his file does not read", name.c_str());
            continue;
        }
        const bool holdsCup = std::any_of(values.begin(), values.end(), [](const auto& entry) {
            return entry.first.find(Keys::kBonusSurvivalPrefix) != std::wstring::npos;
        });
        if (!holdsCup || !profile->LoadUser(name))
            continue;
        RemoveSurvivalCupFlags(profile);
        profile->SaveUser();
    }
    if (!profile->LoadUser(current))
        KMiscTools::log("Map: the current player %ls could not be loaded again", current.c_str());
}

// A bonus is expected when the count-up will lift the player's row by a
// place (story) or to the top (arcade modes) and a panel not won yet lies
// at or behind the place reached.
bool Map::IsBonusExpecting() const {
    int32_t best = -1;
    int32_t p = -1;
    for (size_t i = 0; i < mComps.size(); ++i) {
        best = std::max(best, mComps[i].mScore);
        if (mComps[i].mIsPlayer) {
            p = int32_t(i);
            break;
        }
    }
    if (p <= 0)
        return false;
    auto openPanel = [](const std::vector<sBonusPanel*>& list, int32_t top) {
        return std::any_of(list.begin(), list.end(),
                           [top](const sBonusPanel* panel) { return panel->mTop >= top && !panel->mWon; });
    };
    if (!mSurvRelax)
        return mBrandTotal >= mComps[size_t(p - 1)].mScore && openPanel(mBonuses, p);
    return mBrandTotal >= best && openPanel(GetModeBonuses(), 1);
}

void Map::UpdateBonuses(float dt) {
    mRoomContentsVisible = mRoomMoving || mRoomPhase == 2;
    const std::vector<sBonusPanel*> mode = GetModeBonuses();
    for (size_t i = 0; i < mode.size(); ++i)
        if (mode[i]->mTop >= mPlayerPlace && !mode[i]->mWon)
            AwardBonus(int32_t(i));
    mSomethingFlying = false;
    for (sFlyingItem& item : mFlyingItems) {
        const bool arrived = item.mMover->Step(dt);
        item.mMoving = !arrived;
        if (!arrived)
            mSomethingFlying = true;
    }
    UpdateCeremony(dt);
}

void Map::StartFlight(int32_t index, float fromX, float fromY, float toX, float toY) {
    auto* mover = new TPointMover();
    mover->Reset();
    mover->curveAxis = 1;
    mover->SetSpeeds(0.02f, 1.0f, 20.0f);
    mover->SetPath(fromX, fromY, toX, toY);
    sFlyingItem item;
    item.mMover = mover;
    item.mIndex = index;
    item.mMoving = true;
    if (mParticles)
        item.mEffectKey = mParticles->AddEffect(kTrailEffect, mover->GetX(), mover->GetY(), false);
    mFlyingItems.push_back(item);
}

void Map::AwardBonus(int32_t i) {
    if (mSurvRelax)
        ClearSurvivalCups();
    TSoundPlayer* player = TInstances::Get()->soundPlayer;
    if (!mLeaving && player)
        player->PlaySound(SFX_Map_Bonus_take, true);
    sBonusPanel* panel = GetModeBonuses()[size_t(i)];
    panel->mWon = panel->mFresh = true;
    StartFlight(i, float(panel->mRowX), float(panel->mRowY), mCeremonyCentre.x, mCeremonyCentre.y);
    // The first award starts the ceremony; one won while it runs joins it
    // rather than moving it on a step, which could skip the step that
    // turns the small light back and leave it (and the buttons) waiting
    // for ever.
    if (mCeremonyStep == 0)
        mCeremonyStep = 1;
    mFadePulseOn = true;
    mAwardIndex = i;
    SaveBonusFlags();
}

// The big light advances on every second call (the ticks factor is 5/3).
bool Map::LightTick() {
    sLightBig& light = mLightBigAnim;
    if (float(++light.ticks) < TInstances::Get()->frameFactor * float(light.period))
        return false;
    light.ticks = 0;
    return true;
}

void Map::UpdateCeremony(float) {
    sLightBig& big = mLightBigAnim;
    sLightSmall& small = mLightSmallAnim;
    const std::vector<sBonusPanel*> mode = GetModeBonuses();
    sBonusPanel* awarded = mAwardIndex >= 0 && size_t(mAwardIndex) < mode.size() ? mode[size_t(mAwardIndex)] : nullptr;
    switch (mCeremonyStep) {
    case 1: {
        // Grows to 1, spins half a turn, then swells to 6.
        if (mSomethingFlying || !LightTick())
            break;
        big.scale += big.step;
        const bool spunOut = big.rotation == kSpunOut;
        const float limit = spunOut ? big.limit2 : big.limit1;
        if (big.scale < limit)
            break;
        big.scale = limit;
        if (spunOut) {
            mCeremonyStep = 2;
        } else {
            big.rotation += big.rotationStep;
            if (big.rotation <= big.rotationLimit)
                big.rotation = kSpunOut;
        }
        break;
    }
    case 2:
        mCeremonyStep = 3;
        ButtonDepress(kAwardsId);
        break;
    case 3:
        if (mRoomMoving)
            break;
        if (mFadePulseAlpha != 0)
            mFadePulseOn = true;
        if (LightTick()) {
            big.scale -= big.step;
            if (big.scale <= 0)
                mCeremonyStep = 4;
        }
        break;
    case 4:
        if (awarded)
            StartFlight(kRoomFlight, AppWidthF() * 0.5f, AppHeightF() * 0.5f,
                        float(awarded->mX + awarded->mPicRect.x + awarded->mPicRect.width / 2),
                        float(awarded->mY + awarded->mPicRect.y + awarded->mPicRect.height / 2));
        mCeremonyStep = 5;
        break;
    case 5:
        if (mSomethingFlying)
            break;
        small.scale += small.step;
        if (small.scale >= small.limit) {
            mCeremonyStep = 6;
            small.step = -small.step;
        }
        break;
    case 6:
        if (mSomethingFlying)
            break;
        small.scale += small.step;
        if (small.scale < 0) {
            small.scale = 0;
            mCeremonyStep = 7;
        }
        break;
    case 7:
        if (awarded && mParticles)
            awarded->mEffectKeys.push_back(mParticles->SpawnEffectAt(kAwardSparkleEffect,
                                                                     float(awarded->mX + awarded->mSparkleDx),
                                                                     float(awarded->mY + awarded->mSparkleDy),
                                                                     kAwardSparkleDwell));
        mBonusFlag = true;
        mCeremonyStep = 8;
        break;
    case 8: {
        const int32_t rooms = int32_t(GetRoomBonuses().size());
        OpenBonusInfo(Levels()->IsSurvival() ? rooms - 2 : Levels()->IsRelax() ? rooms - 1 : mAwardIndex);
        mCeremonyStep = 9;
        break;
    }
    case 9:
        for (ButtonWidget* button : {mMainMenuButton, mPlayButton, mPageButton, mAwardsButton})
            button->SetDisabled(false);
        mCeremonyStep = 10;
        mBonusExpected = false;
        break;
    default:
        break;
    }
}

// The award fades in while the ceremony opens and out once it closes, a
// step each frame step.
void Map::FadeCeremony() {
    if (mCeremonyStep == 1 && mCeremonyAlpha < 255)
        mCeremonyAlpha += 5;
    else if (mCeremonyStep >= 3 && mCeremonyStep <= 4 && mCeremonyAlpha > 0)
        mCeremonyAlpha -= 2;
}

void Map::DrawAwardOverlay(Graphics* g) {
    const float cx = AppWidthF() * 0.5f, cy = AppHeightF() * 0.5f;
    const sLightBig& big = mLightBigAnim;
    if (mCeremonyStep >= 1 && mCeremonyStep <= 3) {
        if (big.rotation == 0 || big.rotation == kSpunOut)
            DrawScaled(g, mLightBigImage.Get(), big.scale, cx, cy);
        // Two copies turning against each other while it spins.
        if (mCeremonyStep <= 2 && big.rotation != 0) {
            DrawScaled(g, mLightBigImage.Get(), 1.0f, cx, cy, big.rotation);
            DrawScaled(g, mLightBigImage.Get(), 1.0f, cx, cy, -big.rotation);
        }
    }
    if (mCeremonyStep >= 1 && mCeremonyStep <= 4) {
        g->SetColorizeImages(true);
        g->SetColor(Faded(mCeremonyAlpha));
        if (mAwardImage)
            g->DrawImage(mAwardImage.Get(), 0, 100);
        g->SetColor(Faded(mEyesCounter * mCeremonyAlpha / 255));
        if (mEyesImage)
            g->DrawImage(mEyesImage.Get(), 118, 198);
        g->SetColorizeImages(false);
    }
    if (mFadePulseAlpha != 0 && mWreathImage) {
        g->PushState();
        g->SetColorizeImages(true);
        g->SetColor(Faded(mFadePulseAlpha));
        g->DrawImage(mWreathImage.Get(), mWreathX, mWreathY);
        g->PopState();
    }
    if (mCeremonyStep <= 5)
        DrawFlights(g);
    if (mCeremonyStep >= 5) {
        const std::vector<sBonusPanel*> mode = GetModeBonuses();
        if (mAwardIndex >= 0 && size_t(mAwardIndex) < mode.size()) {
            const sBonusPanel& p = *mode[size_t(mAwardIndex)];
            DrawScaled(g, mLightSmallImage.Get(), mLightSmallAnim.scale,
                       float(p.mX + p.mPicRect.x + p.mPicRect.width / 2),
                       float(p.mY + p.mPicRect.y + p.mPicRect.height / 2));
        }
    }
    g->SetColor(Color(255, 255, 255, 255));
}

// Pictures grow from their rows to full size at the centre; once the room
// has settled, the awarded one shrinks (story) on its way to its place.
void Map::DrawFlights(Graphics* g) {
    const std::vector<sBonusPanel*> mode = GetModeBonuses();
    auto arrive = [this](const sFlyingItem& item) {
        if (!item.mMoving && mParticles)
            mParticles->StopEffect(item.mEffectKey);
    };
    if (mRoomState == 2 && !mRoomMoving && mCeremonyStep >= 3) {
        if (mAwardIndex < 0 || size_t(mAwardIndex) >= mode.size())
            return;
        const sBonusPanel& panel = *mode[size_t(mAwardIndex)];
        const float s0 = mSurvRelax ? 1.0f : 0.36f;
        auto item = std::find_if(mFlyingItems.begin(), mFlyingItems.end(),
                                 [](const sFlyingItem& f) { return f.mIndex == kRoomFlight; });
        if (item == mFlyingItems.end()) {
            DrawScaled(g, panel.mImageBig.Get(), 1.0f, float(int(AppWidthF()) / 2 - 12), float(int(AppHeightF()) / 2));
            return;
        }
        float x = 0, y = 0;
        item->mMover->GetPosition(&x, &y);
        const float d = item->mMover->DistanceToTarget();
        const float l = Distance(x, y, float(panel.mRowX), float(panel.mRowY));
        const float done = l > 0 ? 1.0f - d / l : 1.0f;
        DrawScaled(g, panel.mImageBig.Get(), 1.0f + (s0 - 1.0f) * done, x, y);
        arrive(*item);
        return;
    }
    for (size_t i = 0; i + 1 < mComps.size() && i < mode.size(); ++i) {
        auto item = std::find_if(mFlyingItems.begin(), mFlyingItems.end(),
                                 [i](const sFlyingItem& f) { return f.mIndex == int32_t(i); });
        if (item == mFlyingItems.end())
            continue;
        const sBonusPanel& panel = *mode[i];
        if (!item->mMoving) {
            DrawScaled(g, panel.mImageBig.Get(), 1.0f, mCeremonyCentre.x, mCeremonyCentre.y);
            arrive(*item);
            continue;
        }
        float x = 0, y = 0;
        item->mMover->GetPosition(&x, &y);
        const float d = item->mMover->DistanceToTarget();
        const float l = Distance(mCeremonyCentre.x, mCeremonyCentre.y, float(panel.mRowX), float(panel.mRowY));
        DrawScaled(g, panel.mImageBig.Get(), l > 0 ? 1.0f - d / l : 1.0f, x, y);
    }
}

} // namespace Quill
