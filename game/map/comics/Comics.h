#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class ButtonWidget;

// The comics player: one story cut-scene between stages, a full-screen
// screen pushed as "Comics". Its script (ComicsScript) is a list of painted
// scenes in which pictures appear, move, fade, bob, scale, rotate and change,
// the view zooms in on a point and back, speech is typed into a box under
// the speaker's portrait, and actions play sounds and remove pictures.
//
// Two clocks in seconds step by 0.1 every ten updates: the scene clock,
// which stands still while a speech text waits to be read, runs objects,
// zooms and texts; the free clock runs layers, so the background life goes
// on while the player reads. Between scenes a black cover fades in and out;
// after the last scene, or on Skip, Escape or a click past the end, the
// comics pops itself with code 0, once.
//
// While one exists it is registered in the instance registry, so that the
// game can pause its sound when the window loses the focus.
//
// Split by concern: the screen's cycle, input, the end and sound here in
// Comics.cpp; objects, layers, actions and zooms in ComicsAnimation.cpp; the
// texts in ComicsText.cpp; drawing in ComicsDraw.cpp.
class Comics : public Widget, public ButtonListener {
public:
    // Animation elements. Times are seconds on the clock of their owner;
    // layerStart (layers only) is the scene-clock time from which the
    // element's own start counts.
    struct sMove {
        float start = 0, layerStart = 0, end = 0;
        int targetX = 0, targetY = 0;
        float speed = 0; // pixels per update
        bool done = false;
    };
    struct sFade {
        float start = 0, layerStart = 0, end = 0;
        float speed = 0; // fraction of the current alpha per update
        int targetAlpha = 0;
        bool done = false;
    };
    struct sWalk {
        float start = 0, layerStart = 0, end = 0;
        float amplitude = 0; // pixels
        float period = 0;    // pixels of x over which the bobbing runs once
        float base = -1.0f;  // the y it bobs from; taken at the first step
        int stepTicks = 0;
        bool done = false;
    };
    struct sScale {
        float start = 0, layerStart = 0, end = 0;
        float targetScale = 0, speed = 0;
        bool done = false;
    };
    struct sRotate {
        int x = 0, y = 0; // kept from the script; rotation is about the centre
        float speed = 0;  // degrees per update
        float start = 0, layerStart = 0, end = 0;
        bool done = false;
        bool clockwise = false; // the angle grows
    };
    struct sImageSwap {
        ImageRef image;
        float start = 0, layerStart = 0, end = 0;
        int x = 0, y = 0;
        bool done = false;
        bool keepPlace = false;
    };

    // A picture of a scene: an object (scene clock) or a layer (free clock).
    // Each animation list has a working copy, emptied as elements finish, and
    // the list as read, which a repeating layer starts over from.
    struct sObject {
        int id = 0;
        ImageRef image;
        float x = 0, y = 0; // top-left corner of the unscaled picture, background pixels
        float start = 0;
        float layerStart = 0;
        bool visible = false;
        float alpha = 255.0f;
        float scale = 1.0f;
        bool rotating = false;
        float angle = 0; // degrees
        int onStart = 0; // action numbers from 1; 0 none
        int onEnd = 0;
        bool repeat = false;
        std::vector<sMove> moves, movesPristine;
        std::vector<sScale> scales, scalesPristine;
        std::vector<sWalk> walks, walksPristine;
        std::vector<sFade> fades, fadesPristine;
        std::vector<sRotate> rotations, rotationsPristine;
        std::vector<sImageSwap> pictureChanges, pictureChangesPristine;
        // Taken out by an action; dropped from the list once no walk over
        // the list is running.
        bool removed = false;

        bool AllAnimationsDone() const;
    };

    enum ActionOperation { kPlaySound = 1, kStopSound = 2, kRemoveObject = 3, kRemoveLayer = 4 };
    struct sActionCall {
        int operation = 0;
        int value = 0; // the id of the sound, object or layer
    };
    struct sAction {
        int id = 0;
        std::vector<sActionCall> calls;
    };

    struct sSound {
        int id = 0;
        int sampleId = -1; // the sound manager's id the file was loaded into; -1 none
        float start = 0, end = 0;
        std::wstring path;
        int volume = 0;
        bool repeat = false;
    };

    struct sZoom {
        float x = 0, y = 0; // the background point to centre
        float startTime = 0;
        float zoom = 0;  // the magnification to reach
        float speed = 0; // hundredths of magnification per update
        float endTime = 0;
        float zoomOutSpeed = 0;
        bool zoomingIn = false, zoomingOut = false, reachedIn = false, reachedOut = false;
    };

    struct sText {
        std::wstring text;
        float typed = 0; // characters shown (its whole part)
        float startTime = 0, endTime = 0;
        bool shown = false;
        bool finished = false;
        float speed = 0; // characters per update; 100 once hurried
        int avatar = 0;  // 1 to 4
        bool dontStopScene = false;
        int onStart = 0, onEnd = 0;
        sSound sound; // loaded with the text, played only through actions
    };

    struct sScene {
        ImageRef background;
        std::vector<sObject> objects;
        std::vector<sObject> layers;
        std::vector<sZoom> zooms;
        std::vector<sText> texts;
        std::vector<sSound> sounds;
        std::vector<sAction> actions;
        float scaleX = 1.0f, scaleY = 1.0f; // fit a background larger than the screen
        float end = 0;
        bool dontDrawLayer = false;
        int fadeSpeed = 1; // update ticks per step of the scene-change fade
    };

    static constexpr int kSkipButtonId = 0;
    // The Skip button's top once the upper bar is in; it rides the bar.
    static constexpr int kSkipTop = 11;
    // The upper bar's height: room for the Skip button and the bar's rim.
    static constexpr int kUpperBarHeight = 68;
    static constexpr int kDefaultTextAreaPercent = 20;

    explicit Comics(int number);
    ~Comics() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float frac) override;
    void Draw(Graphics* g) override;
    void KeyDown(int keyCode) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;

    void PauseSound();
    // Resumes the sound at the music volume, which may have changed meanwhile.
    void ResumeSound();

    // How many characters of the rest of a text go on its next line: the
    // line ends after the last blank or , . ! ? before the box's width is
    // reached, and holds at least one character.
    int FindLineBreak(const std::wstring& rest) const;

    // --- what the screen shows, for its owner and the tests ---
    int GetNumber() const { return mComicsNumber; }
    int GetSceneCount() const { return mSceneCount; }
    unsigned GetCurrentSceneIndex() const { return mCurrentScene; }
    // The scene being played; null for a comics without scenes.
    const sScene* CurrentScene() const;
    float GetSceneTime() const { return mSceneTime; }
    float GetTotalTime() const { return mTotalTime; }
    bool IsPaused() const { return mPaused; }
    int GetFadeAlpha() const { return mFadeAlpha; }
    bool IsSceneEnded() const { return mSceneEnded; }
    bool IsFinished() const { return mFinished; }
    bool IsEndSignalled() const { return mEndSignalled; }
    float GetZoom() const { return mZoom; }
    double GetViewX() const { return mViewX; }
    double GetViewY() const { return mViewY; }
    int GetBarSlide() const { return mBarSlide; }
    int GetCurrentSound() const { return mCurrentSound; }
    int GetCurrentText() const { return mCurrentText; }
    bool IsWaitingForClick() const { return mWaitingForClick; }
    int GetBlinkAlpha() const { return mBlinkAlpha; }
    int GetTextAreaPercent() const { return mTextAreaPercent; }
    ButtonWidget* GetSkipButton() const { return mSkipButton; }

protected:
    virtual void CreateSkipButton();

private:
    sScene* Scene();
    bool IsLastScene() const;
    void LoadSettings();
    void LoadScript();
    void ReleaseSamples();
    // Whether the sample id still holds the comics' file: the sound manager
    // lets a sample go once it has played out, and may give its id to
    // another sound.
    static bool HoldsSample(int sampleId, const std::wstring& path);
    void PerformEnd();

    // The scene change (Comics.cpp).
    // One update of the scene: its clocks, fades, objects and texts.
    void Step(float frac);
    void FadeOutStep();
    void FadeInStep();
    void StartScene();

    // Objects, layers, actions and zooms (ComicsAnimation.cpp).
    void UpdateLayers(float frac);
    void UpdateZooms(float frac);
    void UpdateObjects(float frac);
    void RunAction(int number);
    void RunActionCall(const sActionCall& call);
    void RestartLayer(sObject& layer);
    void MoveStep(sObject& o, sMove& m, float frac);
    void FadeStep(sObject& o, sFade& f, float frac);
    void ScaleStep(sObject& o, sScale& s, float frac);
    void WalkStep(sObject& o, sWalk& w);
    void RotateStep(sObject& o, sRotate& r, float frac);
    void PictureChangeStep(sObject& o, sImageSwap& p);
    void ZoomInStep(sZoom& z, float frac);
    // True when the zoom has ended and leaves the scene.
    bool ZoomOutStep(sZoom& z, float frac);
    void ClampedOrigin(const sZoom& z, double* x, double* y) const;
    void DropRemoved();
    bool IsTickMultiple(int64_t every) const;

    // Texts (ComicsText.cpp).
    void UpdateTexts();
    // The text in the box (the first one shown): whether it has typed to
    // its end and waits for a click.
    void SettleShownText();
    void ClickTexts();
    void UpdateBlink();

    // Drawing (ComicsDraw.cpp).
    void SetViewTransform(Graphics* g);
    void DrawElements(Graphics* g, const std::vector<sObject>& elements);
    // The bars slide in one pixel a frame step, and back out once the
    // comics is over; the Skip button rides the upper one.
    void SlideBars();
    void DrawBars(Graphics* g);
    void DrawTextBox(int index, Graphics* g);
    void DrawClickToContinue(Graphics* g);

    int mComicsNumber;
    std::wstring mScriptSound; // named by the script; the comics plays its own track
    std::vector<sScene> mScenes;
    int mSceneCount = 0;
    unsigned mCurrentScene = 0;
    float mSceneTime = 0, mTotalTime = 0;
    bool mPaused = false;
    int mFadeAlpha = 0;
    bool mSceneEnded = false;
    bool mFadeOutDone = false, mSceneSwitched = false, mFadeInDone = false;
    bool mFinished = false;
    bool mEndSignalled = false;
    float mZoom = 1.0f;
    float mZoomTarget = 1.0f;
    double mViewX = 0, mViewY = 0;
    QuillEngineTransform mViewTransform;
    ImageRef mBarImage;
    int mBarSlide = 0;
    std::array<ImageRef, 4> mAvatars;
    ButtonWidget* mSkipButton = nullptr;
    int mCurrentSound = -1;
    std::wstring mCurrentSoundPath; // the file mCurrentSound was loaded from
    int mCurrentText = -1;
    bool mWaitingForClick = false;
    // An update has stepped the scene since the last frame.
    bool mSteppedSinceFrame = false;
    int mBlinkAlpha = 0, mBlinkStep = 10;
    int mAutoClickCounter = 0;
    bool mMusicRequested = false, mMusicStarted = false;
    int mTextAreaPercent = kDefaultTextAreaPercent;
};

} // namespace Quill
