#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGame;

namespace Quill {

class DialogButton;
class QuillFont;
class TKeyframeAnimator;
class TParticleManager;
class TScreenDimmer;
struct sLevel;

// The window the level lays over its floor before a story level starts
// (the intro: tasks, cup times, points on offer, the rival) and after a
// level has ended (the result: a story points breakdown that builds up row
// by row, or the plain survival, relax and lost windows). The level's
// result letter picks the window; the screen pops itself with 5 (intro
// closed), 6 (play the level again) or 7 (leave the level) and the level
// acts on the code.
class Statistic : public Widget, public ButtonListener, public GameTheater::StageListener {
public:
    static constexpr int kIntroClosed = 5, kLeaveToMap = 6, kNextLevel = 7;
    static constexpr int kFirstButtonId = 0, kSecondButtonId = 1;

    // One hover zone of the intro: its rectangle, which unfinished task it
    // explains (task zones), and where the info window stands.
    struct sZone {
        int32_t mX = 0, mY = 0, mWid = 0, mHei = 0;
        int32_t mId = 0;
        int32_t mWindX = 0, mWindY = 0;
        int32_t mTask = 0;
    };

    // One row of the story result: a picture or a text that fades in by its
    // own animator when the reveal reaches it.
    struct sRow {
        int32_t mKind = 0; // 1 picture, 0 text
        std::unique_ptr<TKeyframeAnimator> mAnimator;
        QuillFont* mFont = nullptr;
        std::wstring mText;
        int32_t mX = 0, mY = 0;
        bool mLive = false;
        int32_t mCounterSelector = -1;
        const int32_t* mLiveValue = nullptr;
        bool mSparkle = false, mCup = false;

        sRow();
        ~sRow();
    };

    // A number counting up toward its target.
    struct sCounter {
        bool running = false;
        int32_t value = 0, target = 0;
    };

    // Every number the layout file gives the screen; absent ones stay 0.
    struct sLayout {
        int32_t introX = 0, introY = 0;
        int32_t oneStarX = 0, oneStarY = 0, smileX = 0, timerX = 0, timerY = 0;
        int32_t introOkX = 0, introOkY = 0, loseOkX = 0, loseOkY = 0, loseReplayX = 0, loseReplayY = 0;
        int32_t scoreIcoX = 0, scoreIcoY = 0, scoreStarX = 0, scoreStarY = 0, scoreValueX = 0, scoreValueY = 0;
        int32_t smilesX = 0, smilesY = 0, smilesCountX = 0, smilesCountY = 0, smilesStarX = 0, smilesStarY = 0,
                smilesValueX = 0, smilesValueY = 0;
        int32_t currentX = 0, currentY = 0, currentTextX = 0, currentTextY = 0, currentValueX = 0, currentValueY = 0;
        int32_t totalX = 0, totalY = 0, totalStarX = 0, totalStarY = 0, totalValueX = 0, totalValueY = 0;
        int32_t timeX = 0, timeY = 0, timeValueX = 0, timeValueY = 0;
        int32_t clockX = 0, clockY = 0, clockStarX = 0, clockStarY = 0, clockValueX = 0, clockValueY = 0;
        int32_t trophyX = 0, trophyY = 0;
        int32_t mainX = 0, mainY = 0, textX = 0, textY = 0, textWid = 0, textHei = 0;
        int32_t levelNumX = 0, levelNumY = 0, winButtonX = 0, winButtonY = 0;
        int32_t lostOkX = 0, lostOkY = 0, lostReplayX = 0, lostReplayY = 0;
    };

    explicit Statistic(TGame* level);
    ~Statistic() override;

    void AddedToManager(WidgetManager* manager) override;
    // The stage removes the screen; it is deleted at the end of the frame.
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    // Return closes the intro; on a result the first Return only speeds the
    // rows up. Escape takes the first button; F4 reads the layout again.
    void KeyDown(int keyCode) override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;
    // The tutorial dialog's end.
    void StageFinished(std::wstring name, int code) override;

    void LoadLayout();
    // The code this screen ends with: the first button's by the letter, or
    // the second's once it was chosen.
    int FinishCode() const;
    // The intro's hover zones under the pointer: the first holding it wins.
    void UpdateZoneHover(int px, int py);
    // The survival window's title: the level title and the survival level.
    std::wstring SurvivalTitle() const;

    char mResultLetter = 'i';
    int32_t mIntroVoice = 0;
    int32_t mOriginX = 0, mOriginY = 0;
    sLayout mLayout;
    DialogButton* mFirstButton = nullptr;  // child widget
    DialogButton* mSecondButton = nullptr; // child widget
    TGame* mGame = nullptr;
    bool mIntroOpened = false, mIntroVoiceSaid = false;
    bool mSkipping = false;
    int32_t mReturnPresses = 0;
    Rect mButtonSourceRect, mButtonPlaceRect;
    std::unique_ptr<TKeyframeAnimator> mWindow;
    bool mSecondButtonChosen = false;
    int32_t mWindowRestY = 0;
    bool mResultVoiceDue = false, mResultVoiceSaid = false;
    int32_t mBlinkAlpha = -40000, mBlinkStep = 101;
    float mGoldRampA = 0, mGoldRampB = 0, mGoldShift = 0;
    bool mTutorialOpen = false;
    std::vector<std::unique_ptr<sRow>> mRows;
    int32_t mLevelPoints = 0, mSmilePoints = 0, mLevelAndCupPoints = 0, mTotalPoints = 0, mTimePoints = 0;
    std::wstring mTimeLeftText;
    sCounter mTotalCounter, mTimeCounter;
    bool mParticlesOn = false;
    std::unique_ptr<TParticleManager> mParticles;
    std::vector<bool> mRevealBits;
    std::unique_ptr<TScreenDimmer> mDimmer;
    int32_t mZoneShown = -1, mZoneLast = -1;
    std::unique_ptr<TKeyframeAnimator> mInfoWindow;
    bool mInfoWindowOn = false, mZoneHovered = false;
    bool mInfoWindowClosing = false;
    int32_t mTutorialStep = 0;
    uint32_t mTutorialTicks = 0, mTutorialDelay = 0;
    bool mTutorialChecked = false;
    uint8_t mTutorialZoneFlag = 0;
    std::vector<sZone> mZones;

private:
    // The pictures loaded at construction, in this order.
    enum Picture {
        kSmile,
        kGal,
        kStarMini,
        kStars,
        kGoldCup,
        kSilverCup,
        kClock,
        kStarCoin,
        kTavyGold,
        kTavyGoldPen,
        kTavyGoldNotebook,
        kTavySilver,
        kTavySilverEyes,
        kTavyBronze,
        kTavyBronzeEyes,
        kTavyTask,
        kTavyTaskEyes,
        kPictureCount
    };

    int CountUnfinishedTasks() const;
    int GetUnfinishedTask(int n) const;
    void CreateButtons();
    void ComputePoints();
    void BuildResultRows();
    void AddRow(int kind, const wchar_t* picture, int x, int y);
    void SetButtonLabels();
    void ChooseIntroVoice();
    void SayVoices();
    void CheckTutorial();
    void ShowTutorial();
    void StepCounters();
    void RevealRows(int displacement, float fraction);
    void PlaceButtons(int v);
    void SettleWindow();
    void UpdateInfoWindow(float fraction);
    void Finish();
    const sLevel& LevelRecord() const;

    // Drawing, one operation per window.
    int WindowAlpha() const;
    int WindowDrop() const;
    void DrawRow(Graphics* g, const sRow& row, int ox, int oy, int alpha);
    void DrawStoryResult(Graphics* g);
    void DrawSurvivalResult(Graphics* g);
    void DrawRelaxResult(Graphics* g);
    void DrawLostResult(Graphics* g);
    void DrawPlainWindow(Graphics* g);
    void DrawIntroWindow(Graphics* g);
    void DrawLevelTitle(Graphics* g, int wx, int wy);
    void DrawValueWithStar(Graphics* g, int x, int y, int value);
    void DrawZoneInfo(Graphics* g, int index);
    void DrawPicture(Graphics* g, Picture picture, int x, int y);

    ImageRef mPictures[kPictureCount];
};

} // namespace Quill
