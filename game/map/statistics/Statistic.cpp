/*
 * Runs the window shown before a level with its goals and after it with its score, with one
 * letter, mResultLetter, choosing between the two and between the kinds of result. The constructor
 * works out the points, the counters and the result rows; from then on Update does the tick work
 * (tutorial, voices, counters, closing) and UpdateF the frame work (window, rows, buttons, info
 * window). A button press only starts the closing animation and notes which button it was. Update
 * notices later that the window has closed and calls Finish, which pops the screen with a code and
 * a transition. Rows, buttons and effects take their place from the window animator, so it has to
 * be stepped before them in a frame.
 */
#include "game/map/statistics/Statistic.h"

#include "framework/app/QuillAppBase.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/tutorials/statisticTutorial.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TScreenDimmer.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>
#include <cstdlib>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kKeyReturn = 7, kKeyF4 = 13, kKeyEscape = 24;
constexpr int kFade = -1, kNoTransition = 0;
constexpr int kDimStep = 15, kDimMaximum = 100;
// The values run on from 1233, so none of them is 0, which mIntroVoice uses for "not chosen yet".
enum IntroVoice { kVoiceDefault = 1233, kVoiceIceCream, kVoiceDessert, kVoiceSodas, kVoiceSpecialFood };

// The order is fixed: the constructor loads entry i into mPictures[i], so a new path must keep the
// positions of the others, and kPictureCount must not exceed the 17 entries here.
const wchar_t* const kPicturePaths[] = {
    L"data/statistic/smile",
    L"data/statistic/gal",
    L"data/statistic/star_mini",
    L"data/statistic/stars",
    L"data/statistic/gold_cup",
    L"data/statistic/silver_cup",
    L"data/statistic/clock",
    L"data/statistic/star_coin",
    L"data/statistic/tavy_gold",
    L"data/statistic/tavy_gold_pen",
    L"data/statistic/tavy_gold_notebook",
    L"data/statistic/tavy_silver",
    L"data/statistic/tavy_silver_eyes",
    L"data/statistic/tavy_bronze",
    L"data/statistic/tavy_bronze_eyes",
    L"data/statistic/tavy_task",
    L"data/statistic/tavy_task_eyes",
};

// May give null, so a caller has to test the result before using it.
TSoundPlayer* Sounds() {
    return TInstances::Get()->soundPlayer;
}

// Leaving the level fades the screen; the intro and the moves that stay on
// the map's road switch at once.
int FinishTransition(char letter, bool second) {
    // With 'l' the first button fades and the second does not; for the letters of the default case
    // it is the other way round. 'i' and 'U' ignore which button was pressed.
    switch (letter) {
    case 'i':
        return kNoTransition;
    case 'U':
        return kFade;
    case 'l':
        return second ? kNoTransition : kFade;
    default:
        return second ? kFade : kNoTransition;
    }
}

} // namespace

Statistic::sRow::sRow() = default;
Statistic::sRow::~sRow() = default;

// A null level is allowed: the screen then acts as an intro, and the methods that read mGame test
// it first.
Statistic::Statistic(TGame* level) : mGame(level) {
    mResultLetter = level ? level->resultState : 'i';
    LoadLayout();
    CreateButtons();
    Resize(ApplicationArea());
    mParticles = std::make_unique<TParticleManager>();
    mParticles->Init();
    mWindow = std::make_unique<TKeyframeAnimator>();
    mWindow->image = menus::Picture(L"data/statistic/tasks");
    mWindow->baseX = mOriginX;
    mWindow->baseY = mOriginY;
    mWindow->SetPreset1();
    // The last key of the vertical track is where the window comes to rest. UpdateF subtracts it
    // from the current drop, so that rows get their displacement relative to the resting window.
    // The checks cover a preset without a vertical track, which has no last key to read.
    if (mWindow->running.size() > TKeyframeAnimator::kOffsetY &&
        mWindow->running[TKeyframeAnimator::kOffsetY].HasKeys())
        mWindowRestY = int(mWindow->running[TKeyframeAnimator::kOffsetY].targets.back());
    // Has to run before the counters are set up, since they copy mTotalPoints and mTimePoints as
    // their targets. The total starts counting at once, while the time counter waits for a row to
    // start it in RevealRows.
    ComputePoints();
    mTotalCounter = {true, 0, mTotalPoints};
    mTimeCounter = {false, 0, mTimePoints};
    for (int i = 0; i < kPictureCount; ++i)
        mPictures[i] = menus::Picture(kPicturePaths[i]);
    if (mResultLetter != 'i')
        BuildResultRows();
    // Slot 0 stands for the wait until the window is opaque and slot k for mRows[k - 1], so three
    // rows need four slots. In the intro no bit is set and RevealRows passes over them all.
    mRevealBits.assign(mRows.size() + 1, false);
    if (mResultLetter != 'i')
        mRevealBits[0] = true;
    mDimmer = std::make_unique<TScreenDimmer>(Color(0, 0, 0, 255), kDimStep, kDimMaximum);
    mInfoWindow = std::make_unique<TKeyframeAnimator>();
    mInfoWindow->image = menus::Picture(L"data/map/stat_infowindow");
    mInfoWindow->baseX = mInfoWindow->baseY = -1;
    mInfoWindow->SetPreset1();
    // Only the intro has zones; its tasks are all unfinished, so the zones
    // of missing task lines go. A short zone list simply ends up empty.
    for (int n = 5 - CountUnfinishedTasks(); n > 0 && !mZones.empty(); --n)
        mZones.pop_back();
}

// The buttons are held by plain pointers and are taken out here as child widgets. The particle
// manager is released first and destroyed only afterwards, with the other members.
Statistic::~Statistic() {
    RemoveAllWidgets(true, false);
    if (mParticles)
        mParticles->Release();
}

// The intro counts the listed goals not done yet; the n-th of them (from 1)
// is their list index, -1 past the last.
int Statistic::CountUnfinishedTasks() const {
    // Asks for the first, second, third goal and so on until there is none. Without a task list
    // the answer is 0, and the constructor then drops up to five zones.
    int count = 0;
    while (GetUnfinishedTask(count + 1) >= 0)
        ++count;
    return count;
}

int Statistic::GetUnfinishedTask(int n) const {
    const Tasks_manager* tasks = mGame ? mGame->tasks : nullptr;
    if (!tasks || n < 1)
        return -1;
    // n goes down only at a goal that is neither met when added nor done, because the earlier
    // tests stop the expression. With goal 0 done and goals 1 and 2 open, n = 2 becomes 1 at index
    // 1 and 0 at index 2, so 2 is returned.
    for (size_t i = 0; i < tasks->Count(); ++i)
        if (!tasks->IsMetAtAdd(i) && !tasks->IsDone(i) && --n == 0)
            return int(i);
    return -1;
}

void Statistic::CreateButtons() {
    menus::SetCustomCursor(menus::kCursorArrow);
    mGoldRampA = mGoldRampB = mGoldShift = 0;
    mSkipping = false;
    mReturnPresses = 0;
    mTutorialZoneFlag = 0;
    mIntroVoice = 0;
    // The first Update sees -40000 and sets the step to 100, so the 101 below is not added even
    // once.
    mBlinkAlpha = -40000;
    mBlinkStep = 101;
    // The new button is handed to AddWidget and its plain pointer returned, so the members only
    // refer to a widget that belongs to this screen's children.
    const auto make = [&](int id, const wchar_t* label) {
        auto* button = new DialogButton(IMAGE_BUTTON_BIG_1, id, this);
        button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        button->label = menus::Text(label, label);
        static const int kColours[][3] = {{255, 255, 255}, {251, 194, 255}};
        button->SetColors(kColours, 2);
        button->buttonImage = IMAGE_BUTTON_BIG_0;
        button->overImage = button->downImage = IMAGE_BUTTON_BIG_1;
        // All three states cut the same rectangle, so both button pictures need the same
        // arrangement.
        button->normalRect = button->overRect = button->downRect = mButtonSourceRect;
        button->showHandCursor = true;
        AddWidget(button);
        return button;
    };
    // These labels are the starting ones. SetButtonLabels replaces them for most results but
    // leaves them for 'N', and the intro keeps the first one too.
    mFirstButton = make(kFirstButtonId, L"IDS_OK");
    mSecondButton = make(kSecondButtonId, L"IDS_STATISTIC_BTTN_REPLAY");
}

// The level record is looked up by the bounded lookup: a level number
// outside the list gives the nearest record, never an unchecked index.
const sLevel& Statistic::LevelRecord() const {
    // Static, because the method returns a reference and the empty record must outlive the call
    // when there are no settings.
    static const sLevel none;
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? settings->GetLevel(Levels_Manager::Get()->GetCurrentLevel()) : none;
}

// The time points are the level's own time bonus (already per second), so
// the total shown is the score the level records.
void Statistic::ComputePoints() {
    const sLevel& level = LevelRecord();
    const int smiles = mGame ? mGame->smiles : 0;
    const int elapsed = mGame ? mGame->levelTime : 0;
    // Times are in hundredths of a second, and the division drops the started second: 12345
    // becomes 12300. With a gold time of 15000 this leaves 2700, shown as 00:27.
    const int whole = elapsed / 100 * 100;
    int left = 0;
    mLevelPoints = level.levelScore;
    mSmilePoints = level.smileScore * smiles;
    // Gold is tested before silver, so a level that satisfies both is paid and timed as gold.
    // Without a cup, left stays 0 unless changed later, and the text reads 00:00.
    if (mGame && mGame->HasGoldCup()) {
        mLevelAndCupPoints = level.goldScore + level.levelScore;
        left = mGame->goldTime - whole;
    } else if (mGame && mGame->HasSilverCup()) {
        mLevelAndCupPoints = level.silverScore + level.levelScore;
        left = mGame->silverTime - whole;
    } else {
        mLevelAndCupPoints = level.levelScore;
    }
    // This is also the source of the time shown when left is negative: a bonus of 60 at 20 points
    // per second gives 3 seconds, stored as 300. A rate of 0 gives 0 and avoids the division.
    mTimePoints = mGame ? mGame->timeBonus : 0;
    // In the gold cup's second of grace the whole seconds are past the gold
    // time; the level then counted its bonus toward the silver time, and
    // the time shown is the one the bonus paid for.
    if (left < 0)
        left = level.scorePerSecond > 0 ? mTimePoints / level.scorePerSecond * 100 : 0;
    // mLevelAndCupPoints already holds the level's own score, so mLevelPoints must not be added
    // again.
    mTotalPoints = mTimePoints + mLevelAndCupPoints + mSmilePoints;
    // A left of 8700 gives 1 minute, and 87 - 60 = 27 seconds, hence 01:27.
    const int minutes = left / 6000;
    mTimeLeftText = FormatWideString(L"%0*d:%0*d", 2, minutes, 2, left / 100 - minutes * 60);
}

void Statistic::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
    // Besides the labels this plays the level-complete sound for 'G', 'S' and 'N', so a second
    // call would play it again.
    SetButtonLabels();
    if (mResultLetter != 'i')
        return;
    if (TSoundPlayer* player = Sounds())
        player->FadeOutMusic();
    // The arcade modes have no intro: the level starts at once.
    if (!Levels_Manager::Get()->IsStory()) {
        // Pops directly, without the closing animation or Finish, and then gives the keyboard
        // focus to the level's widget.
        GameTheater::Stage::Get()->Pop(kIntroClosed, kNoTransition);
        if (mGame && mGame->widget)
            manager->SetFocus(mGame->widget);
    }
}

// Goes through SafeDeleteWidget instead of a plain delete because the object's own code is still
// running. Update, for one, goes on to StepCounters after Finish has popped the screen.
void Statistic::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (QuillAppBase* app = GetApp())
        app->SafeDeleteWidget(this);
}

void Statistic::SetButtonLabels() {
    const bool survival = Levels_Manager::Get()->IsSurvival();
    switch (mResultLetter) {
    case 'G':
    case 'S':
        menus::PlayEffect(SFX_Level_complete);
        mFirstButton->label = menus::Text(L"IDS_STATISTIC_NEXT_LEVEL", L"Next level");
        mSecondButton->label = menus::Text(L"IDS_STATISTIC_REPLAY_LEVEL", L"Replay");
        break;
    case 'N':
        menus::PlayEffect(SFX_Level_complete);
        break;
    // Only the first button is labelled, since PlaceButtons keeps the second one hidden for this
    // letter.
    case 'U':
        mFirstButton->label = survival ? menus::Text(L"IDS_STATISTIC_BTTN_NEXT", L"Next")
                                       : menus::Text(L"IDS_STATISTIC_BTTN_QUIT_TO_MAP", L"Map");
        break;
    case 'l':
        mFirstButton->label = menus::Text(L"IDS_STATISTIC_BTTN_REPLAY", L"Replay");
        mSecondButton->label = menus::Text(L"IDS_STATISTIC_BTTN_QUIT_TO_MAP", L"Map");
        break;
    default:
        break;
    }
}

void Statistic::Update() {
    Widget::Update();
    // The value climbs by 100 a tick from -40000 to 300, which takes 403 ticks, then falls back
    // the same way and turns again. It therefore spends nearly all of the cycle below zero.
    if (mBlinkAlpha <= -40000)
        mBlinkStep = 100;
    if (mBlinkAlpha >= 255)
        mBlinkStep = -100;
    mBlinkAlpha += mBlinkStep;
    // Counts before comparing, so a delay of 10 makes the check on the eleventh tick.
    // StageFinished clears the flag and the ticks to have the check made again for the next step.
    if (!mTutorialChecked && ++mTutorialTicks > mTutorialDelay) {
        mTutorialChecked = true;
        CheckTutorial();
    }
    SayVoices();
    // The frame pass shows the buttons again once the window allows.
    if (mResultLetter == 'i' && mTutorialOpen)
        mFirstButton->visible = mSecondButton->visible = false;
    mDimmer->Update();
    // Both the window's animation and the dimmer must be done. The flag is cleared before Finish
    // so that the next tick does not finish a second time.
    if (mWindow->closed && mDimmer->CanClose()) {
        mWindow->closed = false;
        Finish();
    }
    StepCounters();
    if (mParticlesOn)
        mParticles->Update();
}

// The intro speaks once its window has opened, by the first recipe of the
// tasks; a story result speaks when its last row is well under way.
void Statistic::SayVoices() {
    TavyTalkingSystem* talk = TInstances::Get()->talkingSystem;
    if (mResultLetter == 'i') {
        // ChooseIntroVoice leaves a value other than 0 in every case, so the task list is searched
        // only once.
        if (mIntroVoice == 0)
            ChooseIntroVoice();
        // An empty vertical track means the window has stopped moving. mIntroOpened stays set from
        // then on, even when the closing animation brings new keys.
        if (mWindow->running.size() > TKeyframeAnimator::kOffsetY &&
            !mWindow->running[TKeyframeAnimator::kOffsetY].HasKeys())
            mIntroOpened = true;
        if (mIntroOpened && !mIntroVoiceSaid) {
            mIntroVoiceSaid = true;
            if (talk) {
                switch (mIntroVoice) {
                case kVoiceIceCream:
                    talk->SayTasksIceCream();
                    break;
                case kVoiceDessert:
                    talk->SayTasksDessert();
                    break;
                case kVoiceSodas:
                    talk->SayTasksSodas();
                    break;
                case kVoiceSpecialFood:
                    talk->SayTasksSpecialFood();
                    break;
                default:
                    talk->SayTasksDefault();
                    break;
                }
            }
        }
    } else if (!mRows.empty() && mRows.back()->mAnimator->GetProgressPercent() >= 70) {
        mResultVoiceDue = true;
    }
    // Due and said are separate flags, so the line is spoken once although the row stays past 70
    // percent. It counts as said even without a talking system.
    if (mResultVoiceDue && !mResultVoiceSaid) {
        mResultVoiceSaid = true;
        if (talk) {
            if (mResultLetter == 'G')
                talk->SayLevelGold();
            else if (mResultLetter == 'S')
                talk->SayLevelSilver();
            else
                talk->SayLevelNoReward();
        }
    }
}

// The first code that is recognised decides, and unknown ones are passed over. The "s" codes must
// match whole, while "07", "08" and "09" need only be the beginning. In the list "x1", "s21",
// "0712" the second gives the dessert voice and the third is not looked at.
void Statistic::ChooseIntroVoice() {
    mIntroVoice = kVoiceDefault;
    const Tasks_manager* tasks = mGame ? mGame->tasks : nullptr;
    if (!tasks)
        return;
    for (const std::string& code : tasks->extras) {
        if (code.empty())
            continue;
        if (code == "s11" || code == "s12" || code == "s13")
            mIntroVoice = kVoiceIceCream;
        else if (code == "s21" || code == "s22" || code == "s23")
            mIntroVoice = kVoiceDessert;
        else if (code == "s31" || code == "s32" || code == "s33")
            mIntroVoice = kVoiceSodas;
        else if (code.rfind("07", 0) == 0 || code.rfind("08", 0) == 0 || code.rfind("09", 0) == 0)
            mIntroVoice = kVoiceSpecialFood;
        else
            continue;
        return;
    }
}

void Statistic::StepCounters() {
    for (sCounter* counter : {&mTotalCounter, &mTimeCounter}) {
        if (!counter->running)
            continue;
        // A fiftieth of what is left, but at least 1, so the count slows toward its end. For a
        // target of 1000 the first steps are 20 and 19, and with fewer than 100 to go each step is
        // 1. A target of 0 or less is overshot at once and set right by the clamp below.
        const float step = std::max(1.0f, float(counter->target - counter->value) / 50.0f);
        counter->value += int(step);
        if (counter->value >= counter->target) {
            counter->value = counter->target;
            counter->running = false;
        }
    }
}

void Statistic::UpdateF(float fraction) {
    Widget::UpdateF(fraction);
    MarkDirty();
    mWindow->Update(fraction);
    if (mResultLetter == 'G') {
        // The ramps grow by a fixed amount per call, not by the fraction: about 400 calls bring
        // mGoldRampB to its limit of 20, and about 500 bring mGoldRampA to 100.
        mGoldShift = fraction * mGoldRampB;
        if (mGoldRampA <= 100)
            mGoldRampA += 0.2f;
        if (mGoldRampB <= 20)
            mGoldRampB += 0.05f;
    }
    // Read after the window has moved, so rows and buttons follow it in the same frame. Rows get
    // the drop relative to the resting place, buttons the full value.
    const int v = WindowDrop();
    if (Levels_Manager::Get()->IsStory())
        RevealRows(v - mWindowRestY, fraction);
    PlaceButtons(v);
    UpdateInfoWindow(fraction);
    if (mParticlesOn)
        mParticles->UpdateFlying(fraction);
    SettleWindow();
}

// The window's picture and place for what the screen shows: the intro's
// goals, a lost level, a mode's result on the plain window, or the story's
// result. The buttons are laid out by them at the next frame step.
void Statistic::SettleWindow() {
    const Levels_Manager* levels = Levels_Manager::Get();
    // The order of the tests matters: the intro looks the same in every mode, and a lost level
    // takes its own picture before the mode is asked. A story result changes only the picture and
    // keeps the window's place.
    if (mResultLetter == 'i') {
        mWindow->image = menus::Picture(L"data/statistic/tasks");
        mWindow->baseX = mLayout.introX;
        mWindow->baseY = mLayout.introY;
    } else if (mResultLetter == 'l' || levels->IsSurvival() || levels->IsRelax()) {
        mWindow->image = menus::Picture(mResultLetter == 'l' ? L"data/map/level_lose" : L"data/map/start_level");
        mWindow->baseX = mLayout.mainX;
        mWindow->baseY = mLayout.mainY;
    } else {
        mWindow->image = menus::Picture(L"data/statistic/statistics");
    }
}

// Rows start one after another: the first once the window is opaque, each
// next when the one before has played a fifth of its animation (at once
// while skipping). A finished row bursts its effect and chimes, unless the
// player is skipping.
void Statistic::RevealRows(int displacement, float fraction) {
    // A bit set for slot k + 1 is met later in the same pass, so a row started here is also
    // stepped in this frame, and several may start together while skipping.
    for (size_t k = 0; k < mRevealBits.size(); ++k) {
        if (!mRevealBits[k])
            continue;
        if (k == 0) {
            if (WindowAlpha() > 254) {
                mRevealBits[0] = false;
                mRevealBits[1] = true;
            }
            continue;
        }
        // Slot 0 has been dealt with above, so k - 1 is a valid row.
        sRow& row = *mRows[k - 1];
        row.mAnimator->Update(fraction);
        row.mAnimator->baseX = row.mX;
        row.mAnimator->baseY = row.mY + displacement;
        // The time counter is started only while it is short of its target. The total is set
        // running each time, and StepCounters stops it again once the target is reached.
        if (row.mLive && row.mCounterSelector == 0)
            mTimeCounter.running = mTimeCounter.running || mTimeCounter.value < mTimeCounter.target;
        else if (row.mLive && row.mCounterSelector == 1)
            mTotalCounter.running = true;
        const int threshold = mSkipping || mReturnPresses == 1 ? 1 : 20;
        // The bound on k keeps k + 1 inside mRevealBits, which has one slot more than there are
        // rows; the last row starts nothing.
        if (row.mAnimator->GetProgressPercent() >= threshold && k < mRows.size())
            mRevealBits[k + 1] = true;
        if (mReturnPresses == 1)
            mSkipping = true;
        // While skipping, a finished row keeps its bit and goes on being placed, but gets no
        // effect and no sound.
        if (!row.mAnimator->IsFinished() || mSkipping)
            continue;
        if (row.mSparkle || row.mCup) {
            mParticlesOn = true;
            // Row positions are relative to the window, so its base is added to get the place on
            // screen. Kind 1 bursts at the centre of its picture instead of the corner: one of 40
            // by 30 adds 20 and 15.
            float x = float(mWindow->baseX + row.mAnimator->baseX), y = float(mWindow->baseY + row.mAnimator->baseY);
            if (row.mKind == 1 && row.mAnimator->image) {
                x += float(row.mAnimator->image->GetWidth() / 2);
                y += float(row.mAnimator->image->GetHeight() / 2);
            }
            mParticles->SpawnEffectAt(row.mCup ? 3 : 2, x, y, 999999);
        }
        menus::PlayEffect(SFX_Stat_Score);
        mRevealBits[k] = false;
    }
}

void Statistic::PlaceButtons(int v) {
    // ButtonDepress puts the pressed picture on both buttons; it is taken off here once the window
    // has no animation keys left.
    if (!menus::KeysLeft(*mWindow))
        mFirstButton->componentImage = mSecondButton->componentImage = nullptr;
    // Hidden anew each frame and shown only when the window is opaque enough and no tutorial is
    // open, so a fading window offers no buttons.
    mFirstButton->visible = mSecondButton->visible = false;
    if (WindowAlpha() >= mWindow->inputThreshold && !mTutorialOpen) {
        mFirstButton->visible = true;
        mSecondButton->visible = mResultLetter != 'i' && mResultLetter != 'U';
    }
    const float scale = menus::Channel(*mWindow, TKeyframeAnimator::kScaleX, 1.0f);
    const int pictureWidth = mWindow->image ? mWindow->image->GetWidth() : 0;
    // Follows the window's scaling: at scale 0.5 a picture 300 wide gives 150 / 3 = 50, which
    // moves the buttons by 50 and widens them by 100. At full scale it is 0.
    const int xo = int((1.0f - scale) * float(pictureWidth)) / 3;
    mOriginY = mWindow->baseY;
    const Rect& b = mButtonPlaceRect;
    const int width = b.width + 2 * std::abs(xo), wy = mWindow->baseY;
    const sLayout& l = mLayout;
    // The second button starts far off the screen, because 'i' and 'U' give it no place.
    int x1 = 0, y1 = 0, x2 = -1000, y2 = -1000;
    switch (mResultLetter) {
    case 'i':
        x1 = b.x + l.introOkX + mOriginX + xo;
        y1 = b.y + l.introOkY + wy + v;
        break;
    case 'U':
        x1 = l.winButtonX + l.mainX + b.x + xo;
        y1 = l.winButtonY + l.mainY + b.y + v;
        break;
    case 'l':
        x1 = l.lostReplayX + l.mainX + b.x + xo;
        y1 = l.lostReplayY + l.mainY + b.y + v;
        x2 = l.lostOkX + l.mainX + b.x + xo;
        y2 = l.lostOkY + l.mainY + b.y + v;
        break;
    // Serves 'G', 'S' and 'N'. The layout names do not follow the labels: the first button, "Next
    // level" after a cup, stands at the loseReplay place.
    default:
        x1 = l.loseReplayX + mOriginX + b.x + xo;
        y1 = l.loseReplayY + b.y + wy + v;
        x2 = l.loseOkX + mOriginX + b.x + xo;
        y2 = l.loseOkY + b.y + wy + v;
        break;
    }
    mFirstButton->Resize(x1, y1, width, b.height);
    mSecondButton->Resize(x2, y2, width, b.height);
}

// The info window pops in at a hovered zone and out once the pointer has
// left every zone; a new zone restarts the pop-in there.
void Statistic::UpdateInfoWindow(float fraction) {
    if (mInfoWindowOn)
        mInfoWindow->Update(fraction);
    // If a zone is hovered again during the pop-out, mInfoWindowOn is still set and the closing
    // runs to its end; a later frame then opens the window afresh.
    if (mZoneHovered) {
        if (!mInfoWindowOn) {
            mInfoWindow->closingStarted = mInfoWindow->closed = false;
            mInfoWindow->SetPreset1();
            mInfoWindowClosing = false;
        }
        mInfoWindowOn = true;
        if (mZoneShown == -1)
            mZoneShown = mZoneLast;
    } else if (mInfoWindowOn && !mInfoWindowClosing) {
        mInfoWindowClosing = true;
        mInfoWindow->Start();
    }
    if (mInfoWindow->closed) {
        mInfoWindow->closed = false;
        mInfoWindowOn = false;
        mInfoWindowClosing = false;
        mZoneShown = -1;
    }
}

// Only passes the size on, since the buttons are placed anew by PlaceButtons in each frame.
void Statistic::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
}

void Statistic::KeyDown(int keyCode) {
    switch (keyCode) {
    case kKeyReturn:
        if (mResultLetter == 'i') {
            ButtonDepress(kFirstButtonId);
            return;
        }
        // The first Return normally makes the count 1, which RevealRows takes as the wish to skip,
        // and the second presses the button. If a click has already started the skipping, the
        // count is put to 1 here, so a single Return is enough.
        if (mSkipping)
            mReturnPresses = 1;
        if (++mReturnPresses > 1)
            ButtonDepress(kFirstButtonId);
        return;
    case kKeyEscape:
        ButtonDepress(kFirstButtonId);
        return;
    case kKeyF4:
        // Reads the layout again on the open screen; the next frame step uses the new places.
        LoadLayout();
        Resize(ApplicationArea());
        return;
    default:
        return;
    }
}

void Statistic::MouseMove(int x, int y) {
    Widget::MouseMove(x, y);
    if (mResultLetter == 'i')
        UpdateZoneHover(x, y);
}

void Statistic::MouseDown(int x, int y, int clickCount) {
    Widget::MouseDown(x, y, clickCount);
    menus::SetCustomCursor(menus::kCursorPressed);
    // A mouse press anywhere counts as a wish to skip, not only one on a button.
    mSkipping = true;
}

void Statistic::MouseUp(int x, int y, int clickCount) {
    Widget::MouseUp(x, y, clickCount);
    TGame::SetCursorMode(TInstances::Get()->game, 1);
}

void Statistic::ButtonDepress(int id) {
    menus::PlayEffect(SFX_Button_Click);
    if (id != kFirstButtonId && id != kSecondButtonId)
        return;
    mFirstButton->componentImage = mSecondButton->componentImage = IMAGE_BUTTON_BIG_1;
    // Only the first press starts the closing, so further ones cannot restart the animation. The
    // dimmer fades out only when the intro is closed.
    if (!mWindow->closingStarted) {
        mWindow->Start();
        if (id == kFirstButtonId && mResultLetter == 'i')
            mDimmer->StartFadeOut();
    }
    if (id == kSecondButtonId)
        mSecondButtonChosen = true;
}

// The code names do not match the button labels: after a lost level the first button, "Replay",
// gives kLeaveToMap and the second, "Map", gives kNextLevel. Check the receiver of the code before
// changing a case.
int Statistic::FinishCode() const {
    const bool survival = Levels_Manager::Get()->IsSurvival();
    switch (mResultLetter) {
    case 'i':
        return kIntroClosed;
    case 'U':
        return survival ? kLeaveToMap : kNextLevel;
    case 'l':
        return mSecondButtonChosen ? kNextLevel : kLeaveToMap;
    default:
        return mSecondButtonChosen ? kLeaveToMap : kNextLevel;
    }
}

// A won survival or relax level keeps its results before the screen goes.
void Statistic::Finish() {
    // The session is stored first and the profile written after it, both before the pop. 'U'
    // outside survival is taken to be a relax level.
    if (mResultLetter == 'U' && mGame) {
        if (Levels_Manager::Get()->IsSurvival())
            mGame->SaveSurvivalSession();
        else
            mGame->SaveRelaxSession();
        GamePlay::Profile::Get()->SaveUser();
    }
    GameTheater::Stage::Get()->Pop(FinishCode(), FinishTransition(mResultLetter, mSecondButtonChosen));
}

void Statistic::CheckTutorial() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    // Both keys default to 0, so a new profile sees the tutorial, in the intro only. mTutorialOpen
    // also keeps the buttons hidden.
    mTutorialOpen = profile->GetInt(Keys::kStatisticTutor, 0) == 0 && profile->GetInt(Keys::kSkipAll, 0) == 0 &&
                    mResultLetter == 'i';
    if (mTutorialOpen)
        ShowTutorial();
}

void Statistic::ShowTutorial() {
    // Passing this as the listener brings the result back to StageFinished under the name
    // "Tutorial", so the two strings must stay the same.
    GameTheater::Stage::Get()->Push(L"Tutorial", new statisticTutorial(mTutorialStep, this), this, false,
                                    kNoTransition);
}

void Statistic::StageFinished(std::wstring name, int code) {
    if (widgetManager)
        widgetManager->SetFocus(this);
    if (code == -2 || name != L"Tutorial")
        return;
    // -1 ends the tutorial and records it in the profile, so it is not shown again. 15 moves to
    // the next step: mTutorialOpen stays set, which keeps the buttons hidden until Update has
    // waited out the delay and calls CheckTutorial again.
    if (code == -1) {
        mTutorialOpen = false;
        mTutorialChecked = true;
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        profile->SetInt(Keys::kStatisticTutor, 1);
        profile->SaveUser();
    } else if (code == 15) {
        ++mTutorialStep;
        mTutorialChecked = false;
        mTutorialTicks = 0;
    }
}

} // namespace Quill
