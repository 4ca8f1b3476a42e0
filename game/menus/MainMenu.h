#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace Quill {
class Accounts;
class ButtonWidget;
class Options;
class Passer;
class TMainMenu_info;
class TMainMenu_Parent;
class TSoundPlayer;
} // namespace Quill

namespace GameScreens {

// The title menu: a street scene behind a restaurant front, wooden boards
// that drop in carrying the buttons (Play, Survival, Relax, Options, Exit,
// Change player) and the welcome plate with the player's name. It ends its
// own stage with 1 to start playing in the mode chosen on the levels
// manager, or 0 to quit; every screen it opens is pushed above it with the
// menu as listener.
class MainMenu : public Quill::Widget, public Quill::ButtonListener, public GameTheater::StageListener {
public:
    static constexpr int kQuit = 0;
    static constexpr int kPlay = 1;
    enum ButtonId { kExitId = 0, kOptionsId = 1, kChangePlayerId = 2, kPlayId = 4, kSurvivalId = 6, kRelaxId = 7 };

    // Thrown by FindAccountBoard when no board carries the account flag.
    class accBtnNotFound : public std::exception {};

    // A board that slides through its path points and then rests.
    struct sBoard {
        float mX = 0, mY = 0;
        std::vector<float> mPathX, mPathY;
        float mSpeed = 0;
        Quill::ImageRef mImage;
        bool mActive = true;
        bool mIsAccountBoard = false;
        bool mHovered = false;
        bool mHighlighted = false;
    };
    // A small animation of the backdrop that plays its cels forward and
    // back, then pauses.
    struct sEye {
        Quill::ImageRef mImage;
        int32_t mX = 0, mY = 0;
        int32_t mPause = 0;
        int32_t mFreezeTime = 0;
        int32_t mCounter = 0;
        int32_t mFrame = 0;
        int32_t mStep = 1;
        int32_t mTick = 0;
        int32_t mAnimDelta = 0;
    };
    struct sPasserType {
        std::wstring mRight, mLeft;
        int32_t mCols = 0, mRows = 0;
        int32_t mAnimDelay = 0;
        int32_t mFreezeA = 0, mFreezeB = 0;
        double mMoveSpeed = 0;
        int32_t mAuto = 0;
        int32_t mRightRect[4] = {0, 0, 0, 0};
        int32_t mLeftRect[4] = {0, 0, 0, 0};
    };
    // A button's picture sheet: its origin on the screen and the part of it
    // that forms the button.
    struct sButtonLayout {
        int32_t x = 0, y = 0, picX = 0, picY = 0, picWid = 0, picHei = 0;
    };

    explicit MainMenu(Quill::TMainMenu_Parent* parent);
    ~MainMenu() override;

    void AddedToManager(Quill::WidgetManager* manager) override;
    void RemovedFromManager(Quill::WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float dt) override;
    void Draw(Quill::Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    using Widget::Resize;
    void DrawOverlay(Quill::Graphics* g) override;
    using Widget::DrawOverlay;
    void KeyDown(int keyCode) override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    virtual void CreateButtons();

    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;

    void StageStarted(std::wstring) override {}
    void StageFinished(std::wstring name, int code) override;
    void StageUncovered(std::wstring name, int code) override;
    void StageCovered(std::wstring name) override;

    // The lock pictures for a mode the player has not won yet.
    void RefreshModeButtons();
    sBoard& FindAccountBoard();
    Quill::Rect GetAccountBoardRect();
    void ShowInfo(char code);

    // Decoration.
    void LoadLayout();
    void CreateBoards();
    void AnimateBoards(float dt);
    void AnimateEyes();
    void AddEye(const std::wstring& file, int x, int y, int deltaTime, int freezeTime, int cols, int rows,
                int animDelta);
    void StartPassers();
    void SpawnPasser(int type);
    void StopPassers();
    void SortPassers();

    // Read by the game tests.
    const std::vector<sBoard>& GetBoards() const { return mBoards; }
    const std::vector<sEye>& GetEyes() const { return mEyes; }
    const std::vector<sPasserType>& GetPasserTypes() const { return mPasserTypes; }
    const std::vector<Quill::Passer*>& GetWalkingPassers() const { return mWalking; }
    Quill::ButtonWidget* GetButton(int id) const;
    int32_t GetHintAlpha() const { return mHintAlpha; }
    bool IsNameVisible() const { return mNameVisible; }

private:
    void StartGame();
    void OpenOptions();
    void UpdatePasserTimers();
    void UpdatePassers(float dt);
    void DrawPassers(Quill::Graphics* g);
    void PlaceButtonsOnBoards();
    void ApplyPlayerVolumes();
    void CheckCorruptedProfile();
    void DrawHint(Quill::Graphics* g, Quill::QuillImage* frame, int frameY, const wchar_t* textId);
    Quill::ButtonWidget* MakeButton(int id, const std::wstring& normal, const std::wstring& active,
                                    const sButtonLayout& layout, bool wholePicture);
    void SetButtonPictures(Quill::ButtonWidget* button, const std::wstring& normal, const std::wstring& active);

    Quill::TMainMenu_Parent* mParent;
    Quill::TSoundPlayer* mSoundPlayer;
    Quill::ButtonWidget* mExitButton = nullptr;
    Quill::ButtonWidget* mOptionsButton = nullptr;
    Quill::ButtonWidget* mChangePlayerButton = nullptr;
    Quill::ButtonWidget* mPlayButton = nullptr;
    Quill::ButtonWidget* mSurvivalButton = nullptr;
    Quill::ButtonWidget* mRelaxButton = nullptr;
    Quill::Widget* mOptions = nullptr;
    Quill::Accounts* mAccounts = nullptr;
    Quill::TMainMenu_info* mInfoDialog = nullptr;
    bool mCorruptCheckAllowed = true;
    bool mStartPending = false;
    bool mNameVisible = true;
    bool mSurvivalHover = false, mRelaxHover = false;
    int32_t mHintAlpha = 0;

    // Layout.
    sButtonLayout mStart, mOptionsLayout, mExit, mHelp, mSurvival, mRelax, mChangeAcc;
    int32_t mAccountsBtnX = 0, mAccountsBtnY = 0;
    int32_t mWelcomeX = 0, mWelcomeY = 0, mWelcomeBaseX = 0, mWelcomeBaseY = 0;
    int32_t mNameCenterX = 0, mNameCenterY = 0, mNameCenterBaseX = 0, mNameCenterBaseY = 0;
    int32_t mManStartX = 0, mManStartY = 0, mManEndX = 0, mManEndY = 0;
    int32_t mCarStartX = 0, mCarStartY = 0, mCarEndX = 0, mCarEndY = 0;

    // Decoration.
    Quill::ImageRef mSky, mBackground, mCover, mHintImage;
    std::vector<Quill::ImageRef> mButtonPictures; // keeps the buttons' pictures alive
    std::vector<Quill::ImageRef> mWelcomeImages;  // normal, highlighted
    std::vector<sBoard> mBoards;
    float mArriveDistance = 0.8f, mRampDistance = 50.0f;
    std::vector<sEye> mEyes;
    std::vector<sPasserType> mPasserTypes;
    std::vector<Quill::Passer*> mWalking, mFinished, mDrawn;
    std::vector<int32_t> mSpawnWait, mSpawnTimer, mSpawnLower, mSpawnUpper;
};

} // namespace GameScreens
