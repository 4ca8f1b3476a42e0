// The map's input and clock: the fixed-step pass with its timers, the
// buttons, the mouse over and on the points, Escape, the level start and
// the return to the main menu, the tutorial hook and the new-stage
// fireworks.
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/map/tutorials/TMap_tutorial.h"
#include "game/map/worldmap/Map.h"
#include "game/map/worldmap/MapGlobals.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kKeyEscape = 24;
constexpr int kCursorPressed = 4;
// Codes that StageFinished acts on for the "Tutorial" dialog: 15 moves on to the next step and -1
// ends the tutorial. -2 makes it return early whatever the dialog's name is.
constexpr int kTutorialNext = 15, kTutorialEnded = -1, kGameEnding = -2;
// Effects of the new-stage fireworks and how long each lasts.
constexpr int kBigFlare = 12, kSmallFlare = 13, kFlareDwell = 999999;
// The count-up hurried by a level start.
constexpr int kHurriedCalcTime = 20;

using worldmap::Levels;
using worldmap::Profile;

TSoundPlayer* Sounds() {
    return TInstances::Get()->soundPlayer;
}

// Stretches a delay from the settings into a number of updates: with a factor of 2, a delay of 50
// runs out at about 100 updates. The score freeze and the tutorial delay are compared without it.
float TicksFactor() {
    return TInstances::Get()->frameFactor;
}

void PlayEffect(int32_t effect) {
    if (TSoundPlayer* player = Sounds())
        player->PlaySound(effect, true);
}

// The heroine's line for the award of each index, in story mode.
constexpr int kAwardLines[19] = {
    TavyTalkingSystem::TALK_AWARD_KETCHUP,        TavyTalkingSystem::TALK_AWARD_CLX4,
    TavyTalkingSystem::TALK_AWARD_CLX5,           TavyTalkingSystem::TALK_AWARD_CLOWN,
    TavyTalkingSystem::TALK_AWARD_MICROWAVE,      TavyTalkingSystem::TALK_AWARD_COFFEE,
    TavyTalkingSystem::TALK_AWARD_EQUIPMENTTRADE, TavyTalkingSystem::TALK_AWARD_SURVIVALMODE,
    TavyTalkingSystem::TALK_AWARD_GRAMOPHONE,     TavyTalkingSystem::TALK_AWARD_RECHARGEBONUS,
    TavyTalkingSystem::TALK_AWARD_STAFF1,         TavyTalkingSystem::TALK_AWARD_STAFF2,
    TavyTalkingSystem::TALK_AWARD_CANDIES,        TavyTalkingSystem::TALK_AWARD_SUPERBUTTON,
    TavyTalkingSystem::TALK_AWARD_EQUIPMENTBONUS, TavyTalkingSystem::TALK_AWARD_RELAXMODE,
    TavyTalkingSystem::TALK_AWARD_TOPCHEF,        TavyTalkingSystem::TALK_AWARD_SUPERTABLE,
    TavyTalkingSystem::TALK_AWARD_SUPERMENU,
};

} // namespace

// One fixed step of the map. Most of the timers are plain counters raised here, so their length
// depends on how often this runs, and the order of the blocks decides whether a change made by one
// is seen in the same pass or the next.
void Map::Update() {
    Widget::Update();
    TavyTalkingSystem* talking = TInstances::Get()->talkingSystem;
    if (talking && talking->IsEnabled())
        talking->Update();
    ++mTicks;
    SayAwardLine();
    TickSouvenirs();
    // The counter moves only while the timer is on. Once past the delay it clears mInfoWanted
    // again on every pass until the timer is switched off or the counter set back.
    if (mInfoHideTimerOn && float(++mInfoHideTicks) >= TicksFactor() * float(mInfoHideDelay))
        mInfoWanted = false;
    if (mParticles)
        mParticles->Update();
    if (mAwardsPending)
        PressAwards();
    if (mFireworksOn)
        UpdateNewStageFireworks();
    // The score stands still for mBrandFreezeTime updates before it moves: counting from zero with
    // a freeze of 100, the first step comes on the 101st update.
    if (mBrandCounting && ++mBrandTicks > mBrandFreezeTime)
        CountUpStep();
    // Comes after the count-up step, so a count that ends in this pass lets a waiting start
    // through at once.
    TickLaunch();
    // Checked once per visit and only in story mode. The fireworks flag is read further up, so the
    // show begins on the next update.
    if (!mSurvRelax && !mNewStageChecked && float(++mNewStageTicks) > TicksFactor() * float(mNewStageDelay)) {
        mNewStageChecked = true;
        if (Levels()->IsFirstLevelOfStage())
            mFireworksOn = true;
    }
    // Each switching-on runs the pulse one way only. From 0 with a step of 20 the alpha climbs to
    // 240, the next step gives 260, which is cut to 255, the step becomes -20 and the pulse stops.
    // The next switching-on then fades back down.
    if (!mSurvRelax && mFadePulseOn) {
        mFadePulseAlpha += mFadePulseStep;
        if (mFadePulseAlpha > 255 || mFadePulseAlpha < 0) {
            mFadePulseAlpha = std::clamp(mFadePulseAlpha, 0, 255);
            mFadePulseStep = -mFadePulseStep;
            mFadePulseOn = false;
        }
    }
    // StageFinished resets this counter and flag after each step, so the same delay is waited
    // again before every dialog.
    if (!mTutorialChecked && ++mTutorialTicks > mTutorialDelay) {
        mTutorialChecked = true;
        CheckMapTutorial();
    }
    // Counts updates of unbroken hovering; a single update off the bonus starts it again from 0.
    mBonusHoverTicks = mBonusHover ? mBonusHoverTicks + 1 : 0;
    HoverStayBonuses();
}

// Said once a visit, when an award ceremony has faded in fully after the
// map has been up for six seconds.
void Map::SayAwardLine() {
    if (mCeremonyAlpha != 255 || mVoiceLineSaid || mTicks < 600)
        return;
    // Set before the checks below, so a missing talking system or an award index outside 0 to 18
    // also uses up the one line of the visit.
    mVoiceLineSaid = true;
    TavyTalkingSystem* talking = TInstances::Get()->talkingSystem;
    if (!talking)
        return;
    if (Levels()->IsRelax())
        talking->Say(TavyTalkingSystem::TALK_AWARD_RELAXMODEAWARD);
    else if (Levels()->IsSurvival())
        talking->Say(TavyTalkingSystem::TALK_AWARD_SURVIVALMODEAWARD);
    else if (mAwardIndex >= 0 && mAwardIndex < 19)
        talking->Say(kAwardLines[mAwardIndex]);
}

// Steps every souvenir's picture strip on its own counter, so souvenirs need not change cel
// together. mSouvenirFrames is indexed by the same i and must be at least as long as
// mSouvenirTicks.
void Map::TickSouvenirs() {
    for (size_t i = 0; i < mSouvenirTicks.size(); ++i) {
        if (float(++mSouvenirTicks[i]) < TicksFactor() * float(mSouvenirDelay))
            continue;
        mSouvenirTicks[i] = 0;
        const QuillImage* strip = i < mSouvenirImages.size() ? mSouvenirImages[i].Get() : nullptr;
        const int cels = strip ? strip->GetRows() * strip->GetCols() : 0;
        // A strip of 4 rows and 5 columns has 20 cels, so frame 19 is followed by 0. Without an
        // image the count is 0 and the frame stays at 0.
        if (++mSouvenirFrames[i] >= cels)
            mSouvenirFrames[i] = 0;
    }
}

// A start waits while the story score still counts up: the count-up is
// hurried to end within 20 steps and the start is tried again each update.
void Map::TickLaunch() {
    if (!mLaunchRequested)
        return;
    mLaunchRequested = false;
    // Survival and relax starts do not wait for the count-up.
    if (mBrandCounting && !mSurvRelax) {
        mBrandCalcTime = kHurriedCalcTime;
        // Putting the counter back to the freeze limit makes the next Update go past it, so the
        // count-up steps on every pass instead of sitting out the rest of the freeze.
        mBrandTicks = mBrandFreezeTime;
        mLaunchRequested = true;
        return;
    }
    StartChosenLevel();
}

void Map::Resize(int x, int y, int w, int h) {
    Widget::Resize(x, y, w, h);
    // The main menu button stands for all four: a resize that comes before the buttons exist only
    // sizes the map itself.
    if (!mMainMenuButton)
        return;
    auto place = [&](ButtonWidget* button, const PointI& at, const Rect& r) {
        // Must come before the Resize, which adds the picture offset to the button's current
        // position. For a map at 0, a place at 600 and an offset of 10 the button ends at 610;
        // without the move each layout would add another 10.
        button->Move(x + at.x, y + at.y);
        button->Resize(button->x + r.x, button->y + r.y, r.width, r.height);
        button->normalRect = button->overRect = button->downRect = button->disabledRect = r;
    };
    place(mMainMenuButton, mMainMenuPos, mBigButtonRect1);
    place(mPlayButton, mPlayPos, mPlayPicRect);
    place(mPageButton, mPageButtonPos[0], mPageButtonRects[0]);
    place(mAwardsButton, mAwardsPos, mBigButtonRect1);
}

void Map::DrawOverlay(Graphics* g) {
    // The info window is held back during ceremony steps 1 to 7. The award overlay is drawn after
    // it and so covers it.
    if (mInfoShown && (mCeremonyStep == 0 || mCeremonyStep >= 8)) {
        mInfoAnimator->Draw(g, -1, 0, 0);
        DrawInfoContents(g);
        DrawInfoArrow(g);
    }
    DrawAwardOverlay(g);
}

void Map::KeyDown(int keyCode) {
    // Takes the same path as a click on the main menu button, with its sound and the music fade.
    if (keyCode == kKeyEscape)
        ButtonDepress(kMainMenuId);
}

void Map::MouseMove(int x, int y) {
    // In phase 2 the room takes all hovering, and while it moves nothing is tested, so the hover
    // state of the points stays as it was.
    if (mRoomPhase == 2) {
        RoomHover(x, y);
        return;
    }
    if (mRoomMoving)
        return;
    HoverPoints(x, y);
    HoverComps(x, y);
}

// Until the map tutorial is done a click on a point only picks it; the
// tutorial replays the click when it ends.
void Map::MouseDown(int, int, int) {
    QuillAppBase* app = GetApp();
    if (app && app->GetCustomCursorsEnabled())
        app->SetCursor(kCursorPressed);
    if (mHoverLevel == -1 || !mPointHovered)
        return;
    // The pick is stored even when no start follows.
    GameTheater::Stage::Get()->selectedLevel = mHoverLevel;
    // Despite its name, a value of 1 means the map tutorial is over; MapTutorialDone writes it.
    // The start itself is made by TickLaunch in a later Update.
    if (Profile()->GetInt(Keys::kMapTutorEnabled, 0) == 1)
        mLaunchRequested = true;
}

void Map::ButtonDepress(int id) {
    PlayEffect(SFX_Button_Click);
    TSoundPlayer* player = Sounds();
    switch (id) {
    case kMainMenuId:
        if (player) {
            player->FadeOutMusic();
            player->StopAllSounds();
        }
        mLeaving = true;
        GameTheater::Stage::Get()->PopUntil(L"MainMenu", 0, -1);
        break;
    case kPlayId: {
        if (player)
            player->StopAllSounds();
        // A reference, so the assignment after the checks below stores the final level in the
        // Stage.
        int32_t& selected = GameTheater::Stage::Get()->selectedLevel;
        int32_t level = Profile()->GetInt(Keys::kLevel, Keys::kDefaultLevel);
        int32_t n = level;
        // Story mode plays the level kept in the profile, while the other two modes play the
        // picked point, or level 1 when none is picked.
        if (mSurvRelax) {
            n = selected;
            if (n == Levels_Manager::kNoSelection)
                n = level = 1;
        }
        // The play button never starts a level above the last one: with mGameCompleteLevel at 50,
        // a profile at level 51 starts 50 again.
        if (n > mGameCompleteLevel)
            n = level = mGameCompleteLevel;
        selected = n;
        // A layout with fewer points than the level still starts it, with
        // no rival to beat.
        if (n >= 1 && size_t(n) <= mMapPoints.size()) {
            mRivalValue = mMapPoints[size_t(n - 1)].mRivalValue;
            mRivalName = mMapPoints[size_t(n - 1)].mRivalName;
        } else {
            mRivalValue = -1;
            mRivalName.clear();
        }
        mLaunchRequested = true;
        break;
    }
    case kPageId:
        // In the room this button leaves it: the state becomes 0 if the stage is 5 or later and 1
        // otherwise, and the info window is told to go.
        if (mRoomPhase == 2) {
            mInfoTargetY = -100;
            mInfoHideTicks = mInfoHideDelay;
            mRoomMoving = true;
            mRoomState = Levels()->GetStageOfLevel(-1) >= 5 ? 0 : 1;
            mRoomContentsVisible = mInfoWanted = false;
        } else {
            mPageScrolling = true;
            // Flips between 0 and 1 and takes the direction from the new state: from 0 it becomes
            // 1 with direction -1, from 1 it becomes 0 with direction 1. The sum holds only for
            // those two states.
            mRoomState = 1 - mRoomState;
            mScrollDir = 1 - 2 * mRoomState;
            mPageButton->SetVisible(false);
        }
        break;
    case kAwardsId:
        PressAwards();
        break;
    default:
        break;
    }
}

void Map::StartChosenLevel() {
    if (TSoundPlayer* player = Sounds())
        player->StopAllSounds();
    mLeaving = true;
    // The rival is handed over before the Pop that reports kLevelChosen. levelNumber receives the
    // rival's value here; the level to play is in the Stage's selectedLevel.
    if (GameManager* manager = GameTheater::Stage::Get()->GetGameManager()) {
        manager->levelCaption = mRivalName;
        manager->levelNumber = mRivalValue;
    }
    GameTheater::Stage::Get()->Pop(kLevelChosen, 0);
}

// Takes the focus back whichever dialog closed. After code 15 at step 0 the step is 1, the counter
// is 0 and the check is open again, so Update shows step 1 after the delay; codes other than the
// two handled change nothing more.
void Map::StageFinished(std::wstring name, int code) {
    if (widgetManager)
        widgetManager->SetFocus(this);
    if (code == kGameEnding || name != L"Tutorial")
        return;
    if (code == kTutorialEnded) {
        MapTutorialDone();
    } else if (code == kTutorialNext) {
        ++mTutorialStep;
        mTutorialTicks = 0;
        mTutorialChecked = false;
    }
}

void Map::CheckMapTutorial() {
    // Either flag being set keeps the dialogs away.
    if (Profile()->GetInt(Keys::kMapTutorEnabled, 0) == 0 && Profile()->GetInt(Keys::kSkipAll, 0) == 0)
        ShowMapTutorial();
}

// One dialog per step; a layout without steps leaves nothing to show.
void Map::ShowMapTutorial() {
    mInfoWanted = false;
    const TXML_params* settings = TInstances::Get()->settings;
    // This is also the normal way out: a "next" after the last step takes mTutorialStep past the
    // list and ends the tutorial here.
    if (!settings || mTutorialStep < 0 || size_t(mTutorialStep) >= settings->mMapTutorialSteps.size()) {
        MapTutorialDone();
        return;
    }
    // The name must stay the one StageFinished compares with, or the steps would not advance.
    GameTheater::Stage::Get()->Push(L"Tutorial", new TMap_tutorial(mTutorialStep, this), this, false, 0);
}

void Map::MapTutorialDone() {
    mTutorialChecked = true;
    // Has to be written before the click is replayed below, because MouseDown starts a level only
    // when this is 1.
    Profile()->SetInt(Keys::kMapTutorEnabled, 1);
    Profile()->SaveUser();
    // The click the player made while the tutorial waited, if any.
    if (mTutorClickX < 0 || mTutorClickY < 0)
        return;
    // The move comes first because MouseDown takes no notice of its coordinates and relies on the
    // point found by hovering.
    MouseMove(mTutorClickX, mTutorClickY);
    MouseDown(mTutorClickX, mTutorClickY, 1);
}

void Map::UpdateNewStageFireworks() {
    // Turns the stage number, counted from 1, into an index into the souvenir lists.
    const int32_t stage = Levels()->GetStageOfLevel(-1) - 1;
    // No souvenir spot for the stage: no fireworks.
    if (stage < 0 || size_t(stage) >= mSouvenirPos.size())
        return;
    // Souvenirs from the fifth stage on lie one screen width to the right: stage 6 with its spot
    // at x 100 on a screen 800 wide gives 900.
    const float page = stage >= 4 ? 1.0f : 0.0f;
    QuillAppBase* app = GetApp();
    const float originX = mSouvenirPos[size_t(stage)].x + page * float(app ? app->GetWidth() : 800);
    const float originY = mSouvenirPos[size_t(stage)].y;
    // The sound, the spoken line and the big flare belong to the first pass only; later passes
    // just release the small flares.
    if (!mFireworksStarted) {
        PlayEffect(SFX_Map_New_Stage);
        if (TavyTalkingSystem* talking = TInstances::Get()->talkingSystem)
            talking->SayNewStage();
        mFireworksStarted = true;
        if (mParticles)
            mParticles->SpawnEffectAt(kBigFlare, originX + float(mBigFlareOffset.x), originY + float(mBigFlareOffset.y),
                                      kFlareDwell);
    }
    ++mFireworksTicks;
    const bool roomUp = mRoomState == 2 && !mRoomMoving;
    for (size_t i = 0; i < mSmallFlareDelays.size() && i < mSmallFlareOffsets.size(); ++i) {
        double& delay = mSmallFlareDelays[i];
        // A delay of 0.5 is due at the 50th pass and a delay of 0 at the first. -1 marks a flare
        // already used.
        if (delay == -1.0 || delay * 100.0 > double(mFireworksTicks))
            continue;
        // Marked as used even when the room covers the map, so flares that fall due then are
        // dropped and do not burst late when it closes.
        delay = -1.0;
        if (!roomUp && mParticles)
            mParticles->SpawnEffectAt(kSmallFlare, originX + float(mSmallFlareOffsets[i].x),
                                      originY + float(mSmallFlareOffsets[i].y), kFlareDwell);
    }
}

} // namespace Quill
