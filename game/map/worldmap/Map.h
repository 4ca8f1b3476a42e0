#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class ButtonWidget;
class Graphics;
class QuillImage;
class TKeyframeAnimator;
class TParticleManager;
class TPointMover;
class XMLElement;

// The world map ("Map"): the level (story) or stage (survival, relax) to
// play next is picked here. It shows the mode's points on two map pages,
// the ranking list of competitor cafés with the player's own row counting
// up to the new score and climbing, a floating info window over whatever
// the mouse rests on, and four buttons. A chosen level ends it with code 3
// (the stage's selected level holding it, the point's rival handed to the
// game manager); the main-menu button and Escape pop back to "MainMenu".
//
// Built and pushed by the game manager, which sets campaignFinished first.
// Layout, competitors, points and panels come from "settings_ingame.xml"
// and "settings.xml" (MapLayout.cpp); the per-point results and the list
// from the profile store (MapComps.cpp); points (MapPoints.cpp), the info
// window (MapInfoWindow.cpp) and input and timers (MapInput.cpp) each have
// their own file. Main thread only.
class Map : public Widget, public ButtonListener, public GameTheater::StageListener {
public:
    static constexpr int kLevelChosen = 3;
    enum ButtonId { kMainMenuId = 0, kPlayId = 1, kPageId = 2, kAwardsId = 3 };

    // One row of the ranking list.
    struct sComp {
        std::wstring mName;
        int32_t mScore = 0;
        int32_t mPlace = 0;
        float mX = 0, mY = 0;
        bool mIsPlayer = false;
    };

    // One level (story) or stage (arcade modes) on the map.
    struct sPoint {
        float mX = 0, mY = 0; // centre on its page
        uint8_t mMedal = 0;   // 0 none, 1 silver, 2 gold
        int32_t mSmilesLimit = 0;
        int32_t mRivalValue = 0;
        std::wstring mRivalName;
        int32_t mWindX = 0, mWindY = 0;
        int32_t mCpuIndex = 0; // 1-based café row of the rival when nobody played
        int32_t mLevelIndex = 0;
        // Look of the last drawing pass: 0 incomplete, 1 current, 2
        // complete, 3 silver, 4 gold; -1 when that pass did not show it.
        int32_t mState = -1;
        bool mLit = false;
    };

    // A bonus won by reaching a place in the list.
    struct sBonusPanel {
        bool mWon = false;
        bool mFresh = false;
        int32_t mTop = 0;
        ImageRef mImageNotWon, mImageWon, mImageBig;
        int32_t mX = 0, mY = 0;
        int32_t mSparkleDx = 64, mSparkleDy = 64;
        Rect mPicRect;
        int32_t mRowX = -1, mRowY = -1;
        int32_t mWindowDx = 0, mWindowDy = 0;
        std::vector<int32_t> mEffectKeys;
        int32_t mArrowPos = 0;
        int32_t mShadowX = 0, mShadowY = 0;
        Rect mShadowPicRect;
        int32_t mIconWidth = 0, mIconHeight = 0;
    };

    // A bonus picture in flight: from its list row to the screen centre, or
    // (index -5) from the centre to its place in the award room.
    struct sFlyingItem {
        TPointMover* mMover = nullptr;
        int32_t mIndex = 0;
        bool mMoving = true;
        int32_t mEffectKey = -1;
    };

    struct PointF {
        float x = 0, y = 0;
    };
    struct PointI {
        int32_t x = 0, y = 0;
    };

    Map();
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Widget
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float dt) override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::DrawOverlay;
    using Widget::Resize;
    void DrawOverlay(Graphics* g) override;
    void KeyDown(int keyCode) override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    // ButtonListener
    void ButtonDepress(int id) override;
    // StageListener
    void StageFinished(std::wstring name, int code) override;

    // Competitors and results (MapComps.cpp).
    void SetCompNames();
    void CollectOtherPlayers();
    void LoadPointResults();
    void SortComps();
    void CountUpStep();
    void DrawComps(Graphics* g);

    // Points (MapPoints.cpp).
    void OrderStoryPoints();
    // The look of point i, or -1 when the map does not show it.
    int32_t PointState(int32_t i, int32_t reference, bool* stop) const;
    // Each frame step: the look of every point (what hovering reads).
    void SettlePoints();
    void DrawPoints(Graphics* g);

    // Info window (MapInfoWindow.cpp).
    void HoverPoints(int x, int y);
    // How many points answer the pointer: the reached story levels, the
    // reached survival stages, every relax point.
    int32_t HoverablePointCount() const;
    // Where point i answers the pointer on the screen; false when it does
    // not (not reached, or not drawn by the last pass).
    bool PointHoverArea(int32_t i, Rect* area) const;
    void HoverComps(int x, int y);
    void UnlightPoints();
    void GlideInfoWindow(float dt);
    bool IsInfoWindowFar() const;
    int32_t PointPageOffset(int32_t i) const;
    void DrawInfoContents(Graphics* g);
    // The info window's title of point n: the table's text followed by
    // "stage - level of the stage".
    std::wstring PointTitle(int32_t n) const;
    // The hovered point's time as "mm:ss"; "    -" for the current level
    // while it is not played yet.
    std::wstring PointTimeText() const;
    bool HoveredLevelNotPlayed() const;
    void DrawInfoArrow(Graphics* g);
    void OpenBonusInfo(int32_t i);
    void OpenBonusInfoNotWon(int32_t i);

    // Input, timers and the level start (MapInput.cpp).
    void StartChosenLevel();
    void CheckMapTutorial();
    void ShowMapTutorial();
    void MapTutorialDone();
    void UpdateNewStageFireworks();

    // Bonus panels and the award ceremony (MapBonuses.cpp).
    std::vector<sBonusPanel*> GetModeBonuses() const;
    std::vector<sBonusPanel*> GetRoomBonuses() const;
    sBonusPanel* FindBonusForPlace(int32_t place) const;
    void InitBonuses();
    void LoadBonusFlags();
    void SaveBonusFlags();
    void ClearSurvivalCups();
    bool IsBonusExpecting() const;
    void UpdateBonuses(float dt);
    void AwardBonus(int32_t i);
    void UpdateCeremony(float dt);
    void FadeCeremony();
    void DrawAwardOverlay(Graphics* g);

    // Award room, page scroll and souvenirs (MapRoom.cpp).
    void InitAwardRoom();
    void PressAwards();
    void UpdatePageScroll(float dt);
    void ShowPageButton(int32_t page);
    void UpdateRoom(float dt);
    void RoomHover(int x, int y);
    // The hover rectangle of a panel on the room's wall.
    Rect RoomPanelRect(const sBonusPanel& panel) const;
    void HoverStayBonuses();
    void DrawRoomBonuses(Graphics* g);
    void DrawSouvenirs(Graphics* g);
    void DrawCel(Graphics* g, QuillImage* image, float x, float y, int32_t cel);

    // Set by the game manager before the push: every story level is won.
    bool campaignFinished = false;

    // --- the record ---
    ButtonWidget* mMainMenuButton = nullptr;
    ButtonWidget* mPageButton = nullptr;
    ButtonWidget* mPlayButton = nullptr;
    ButtonWidget* mAwardsButton = nullptr;
    Rect mBigButtonRect1;
    std::array<Rect, 3> mPageButtonRects{};
    std::vector<ImageRef> mBackgrounds;
    ImageRef mUiImage, mUi2Image, mListImage;
    std::array<ImageRef, 5> mPointImages, mPointImagesLit;
    std::vector<ImageRef> mTutorialImages;
    PointI mMainMenuPos, mPlayPos;
    std::array<PointI, 3> mPageButtonPos{};
    PointI mAwardsPos;
    Rect mAwardsPicRect, mPlayPicRect;
    PointI mListBgPos, mUi2Pos, mListPos;
    std::vector<sComp> mComps, mCompsStory, mCompsSurvival, mCompsRelax;
    // Number x, score x, list x, list y, row step.
    std::array<int32_t, 5> mCompsLayout{}, mCompsLayoutStory{}, mCompsLayoutSurvival{}, mCompsLayoutRelax{};
    bool mCompRowMoving = false;
    bool mCompMoveSoundDone = false;
    std::vector<sPoint> mMapPoints, mMapPointsStory, mMapPointsSurvRelax;
    // Complete, current, incomplete, silver trophy, gold trophy.
    std::array<Rect, 5> mPointRects{};
    int32_t mHoverLevel = 0;
    bool mPointHovered = false;
    int32_t mHoverPoint = -1, mHoverTime = -1, mHoverServed = 1, mHoverSmiles = 0, mHoverSmilesLimit = 0;
    bool mBrandCounting = true;
    int32_t mBrandTicks = 0, mBrandFreezeTime = 0, mBrandShown = 0, mBrandTotal = 0, mBrandStart = 0;
    float mBrandShownF = 0;
    int32_t mBrandCalcTime = 0;
    int32_t mPlayerPlace = 0;
    int32_t mSouvenirCols = 0, mSouvenirRows = 0, mSouvenirDelay = 0;
    std::vector<int32_t> mSouvenirFrames, mSouvenirTicks;
    std::vector<std::wstring> mSouvenirNames;
    std::vector<PointF> mSouvenirPos, mSouvenirPhotoPos;
    std::vector<std::vector<PointF>> mSouvenirTextPos;
    std::vector<ImageRef> mSouvenirImages, mSouvenirImages2, mSouvenirPhotoImages;
    std::vector<std::vector<ImageRef>> mSouvenirTextImages;
    int32_t mRoomState = 0;
    bool mPageScrolling = false;
    float mScrollX = 0, mRoomSlideY = 0, mPageWidth = 0;
    float mRoomEntryX = 0, mScreenHeight = 0;
    float mScrollSpeed = 6.0f, mScrollSpeedFast = 12.0f;
    int32_t mScrollDir = 1;
    TKeyframeAnimator* mInfoAnimator = nullptr;
    bool mInfoBonusNotWon = false, mInfoWanted = false, mInfoShown = false;
    std::array<int32_t, 3> mInfoMoving{}; // x, y_1, y_2
    int32_t mLastBonusIndex = -1, mPrevBonusIndex = -1;
    std::array<int32_t, 2> mInfoCafeIndexPos{}, mInfoCafeNamePos{}, mInfoBonusImagePos{};
    std::array<int32_t, 4> mInfoCafeScorePos{};
    // Level c_x c_y; Time, Brand, SmilesNum: text_c_x text_c_y value_x
    // value_y; BestTime: those and name_x name_y text_name_c_x
    // text_name_c_y; Trophy x y; Text_Surv_Relax text_c_x text_c_y.
    std::array<int32_t, 26> mPointWindowLayout{};
    char mInfoKind = 'P', mPrevInfoKind = 'P';
    int32_t mInfoIndex = -1;
    int32_t mInfoTargetX = -1, mInfoTargetY = -1;
    int32_t mArrowSide = 1;
    TPointMover* mInfoMover = nullptr;
    ImageRef mArrowImage;
    PointI mArrowAnchor, mArrowTarget;
    // rotate_c_x, rotate_c_y, r_x, r_y, l_x, l_y, bonus_r_x, bonus_r_y,
    // bonus_l_x, bonus_l_y.
    std::array<int32_t, 10> mArrowLayout{};
    std::vector<PointI> mArrowCentresStory, mArrowCentresSurvRelax;
    bool mInfoHideTimerOn = false;
    int32_t mInfoHideTicks = 0, mInfoHideDelay = 0;
    std::vector<Rect> mCompZones;
    std::array<int32_t, 5> mZones{}; // x, y, wid, hei, dy
    bool mRoomMoving = false;
    int32_t mRoomPhase = 0;
    bool mAwardsPending = false, mRoomContentsVisible = false, mBonusHover = false;
    int32_t mBonusHoverTicks = 0;
    Rect mBonusHoverRect;
    std::vector<sBonusPanel*> mBonuses;
    Rect mWindPicRect;
    bool mBonusFlag = false;
    std::vector<sBonusPanel*> mTop1Bonuses, mStoryCupBonuses, mSurvivalCupBonuses, mRelaxCupBonuses;
    int32_t mShadowAlpha = 255;
    bool mVoiceLineSaid = false;
    int32_t mTicks = 0;
    TParticleManager* mParticles = nullptr;
    bool mLaunchRequested = false;
    int32_t mCurrentLevel = 0;
    int32_t mCeremonyStep = 0;
    int32_t mAwardIndex = -1;
    std::vector<sFlyingItem> mFlyingItems;
    bool mSomethingFlying = false;
    PointF mCeremonyCentre;
    // Scale, first and second scale limit, scale step, rotation, rotation
    // limit, rotation step; a rotation of -100 marks the end of the spin.
    struct sLightBig {
        float scale = 0, limit1 = 1.0f, limit2 = 6.0f, step = 0.07f;
        float rotation = 0, rotationLimit = -3.1415927f, rotationStep = -0.02f;
        int32_t ticks = 0, period = 1;
    } mLightBigAnim;
    struct sLightSmall {
        float scale = 0, limit = 2.0f, step = 0.07f;
    } mLightSmallAnim;
    ImageRef mLightBigImage, mLightSmallImage, mAwardImage, mEyesImage, mWreathImage;
    int32_t mWreathX = 144, mWreathY = 311;
    int32_t mCeremonyAlpha = 0;
    int32_t mEyesCounter = 0, mEyesStep = 0;
    ImageRef mStarImage;
    bool mNewStageChecked = false;
    int32_t mNewStageTicks = 0, mNewStageDelay = 50;
    bool mNewStageFading = false;
    int32_t mNewStageAlpha = 0, mNewStageAlphaStep = 2;
    std::vector<std::wstring> mUserNames;
    std::vector<int32_t> mBestOtherValue, mBestOtherUser, mUsersSurvivalMoney, mUsersRelaxMoney;
    bool mLeaving = false;
    ImageRef mSelectImage;
    bool mFadePulseOn = false;
    std::array<ImageRef, 6> mPointerImages;
    std::array<ImageRef, 3> mMediumButtonImages;
    int32_t mFadePulseAlpha = 0, mFadePulseStep = 2;
    bool mBonusExpected = false;
    bool mSurvRelax = false;
    int32_t mTutorialTicks = 0, mTutorialDelay = 0;
    bool mTutorialChecked = false;
    int32_t mTutorialStep = 0;
    bool mFireworksOn = false, mFireworksStarted = false;
    PointI mBigFlareOffset;
    std::vector<PointI> mSmallFlareOffsets;
    std::vector<double> mSmallFlareDelays;
    int32_t mFireworksTicks = 0;
    int32_t mInfoMaxLen = 0;
    int32_t mGameCompleteLevel = 0;
    int32_t mTutorClickX = -1, mTutorClickY = -1;
    bool mTutorPointHit = false;
    int32_t mRivalValue = -1;
    std::wstring mRivalName;

private:
    // Construction steps.
    void ReadLayout();
    void ReadIngameLayout();
    void ReadMapLayout();
    void ReadMapElement(const XMLElement& element);
    void AddFixedPanels();
    void BuildShownRows();
    void AddArcadePlayerRows(const std::vector<int32_t>& money, const wchar_t* reachedKey);
    void CreateButtons();
    ButtonWidget* MakeButton(int id, const std::wstring& label);
    void LoadSouvenirs();
    void LoadImages();
    void BuildZones();
    // UpdateF steps.
    void AnimateInfoWindow(float dt);
    void MoveRows(float dt);
    // Update steps.
    void SayAwardLine();
    void TickSouvenirs();
    void TickLaunch();
    bool LightTick();
    void StartFlight(int32_t index, float fromX, float fromY, float toX, float toY);
    void DrawFlights(Graphics* g);
};

} // namespace Quill
