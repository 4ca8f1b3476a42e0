#include "game/map/comics/Comics.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/xml/XMLParser.h"
#include "game/map/comics/ComicsScript.h"
#include "game/shell/BoundResources.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"
#include "platform/system/Files.h"

namespace Quill {

namespace {

constexpr int kComicsMusic = 11; // the key of the comics' track in the music list
constexpr int kFadeStep = 30;
constexpr int kCoverFull = 255;
constexpr int kSceneChangeAt = 250;
// The Skip button shows the whole medium button, as every screen shows it,
// at the upper bar's right end.
constexpr int kSkipX = 632;
const Rect kSkipPictureRect(0, 0, 160, 48);

// A path from a script may not lead out of the program folder.
bool IsAllowed(const char* what, const std::wstring& path) {
    if (plat::isContainedDataPath(WideToNarrow(path)))
        return true;
    KMiscTools::log("Quill::Comics::LoadScript: WARNING : Refusing a %s outside the program folder: %s", what,
                    WideToNarrow(path).c_str());
    return false;
}

// The script's pictures, samples and texts come from the application.
class AppScriptHost : public ComicsScriptHost {
public:
    explicit AppScriptHost(QuillAppBase* app) : mApp(app) {}

    ImageRef LoadPicture(const std::wstring& path) override {
        if (!mApp || !mApp->GetImageManager() || !IsAllowed("picture", path))
            return ImageRef();
        return mApp->GetImageManager()->GetSharedImage(path);
    }

    int LoadSample(const std::wstring& path) override {
        SoundManager* sounds = mApp ? mApp->GetSoundManager() : nullptr;
        if (!sounds || !IsAllowed("sound", path))
            return -1;
        const int id = sounds->GetFreeSampleId();
        if (id < 0)
            return -1;
        return sounds->LoadSample(id, path, 100) ? id : -1;
    }

    std::wstring GetText(const std::wstring& key) override {
        if (!mApp || !mApp->GetStrings())
            return std::wstring();
        return mApp->GetStrings()->GetString(key);
    }

private:
    QuillAppBase* mApp;
};

SoundManager* Sounds() {
    QuillAppBase* app = GetApp();
    return app ? app->GetSoundManager() : nullptr;
}

} // namespace

bool Comics::sObject::AllAnimationsDone() const {
    return moves.empty() && scales.empty() && walks.empty() && fades.empty() && rotations.empty() &&
           pictureChanges.empty();
}

Comics::Comics(int number) : mComicsNumber(number) {
    Resize(ApplicationArea());
    if (QuillAppBase* app = GetApp(); app && app->GetImageManager()) {
        ImageManager* images = app->GetImageManager();
        mBarImage = images->GetSharedImage(L"data/comics/paddleimage");
        const wchar_t* const avatars[] = {L"data/comics/avatars/tavy", L"data/comics/avatars/mr",
                                          L"data/comics/avatars/tv", L"data/comics/avatars/sec"};
        for (size_t i = 0; i < mAvatars.size(); ++i)
            mAvatars[i] = images->GetSharedImage(avatars[i]);
    }
    TInstances::Get()->SetComics(this);
    mMusicRequested = true;
    LoadSettings();
    LoadScript();
    CreateSkipButton();
    mCurrentScene = 0;
    mSceneCount = int(mScenes.size());
    // With nothing to play, the comics ends as it would after its last scene.
    if (mSceneCount == 0)
        mFinished = true;
}

Comics::~Comics() {
    ReleaseSamples();
    if (mSkipButton) {
        RemoveWidget(mSkipButton);
        delete mSkipButton;
    }
    if (TInstances::Get()->GetComics() == this)
        TInstances::Get()->ClearComics();
}

void Comics::LoadSettings() {
    XMLParser parser;
    if (!parser.OpenFile(L"data/properties/comics/comics_settings.xml") || parser.HasFailed())
        return;
    mTextAreaPercent = ComicsScript::ReadTextAreaPercent(parser, mTextAreaPercent);
}

void Comics::LoadScript() {
    XMLParser parser;
    const std::wstring path = L"data/properties/comics/comics_" + std::to_wstring(mComicsNumber) + L".xml";
    if (!parser.OpenFile(path) || parser.HasFailed()) {
        parser.ReportDamage("Quill::Comics::LoadScript", path);
        return;
    }
    AppScriptHost host(GetApp());
    ComicsScript script(mComicsNumber, host);
    script.Read(parser);
    parser.ReportDamage("Quill::Comics::LoadScript", path);
    mScenes = std::move(script.scenes);
    mScriptSound = script.sound;
}

bool Comics::HoldsSample(int sampleId, const std::wstring& path) {
    SoundManager* sounds = Sounds();
    return sounds && sampleId != -1 && sounds->GetSampleSound(sampleId) && sounds->GetSamplePath(sampleId) == path;
}

// Samples the comics loaded go with it; only ids still holding our file
// are released.
void Comics::ReleaseSamples() {
    SoundManager* sounds = Sounds();
    if (!sounds)
        return;
    auto release = [sounds](const sSound& s) {
        if (HoldsSample(s.sampleId, s.path))
            sounds->ReleaseSample(s.sampleId);
    };
    for (const sScene& scene : mScenes) {
        for (const sSound& s : scene.sounds)
            release(s);
        for (const sText& t : scene.texts)
            release(t.sound);
    }
}

void Comics::CreateSkipButton() {
    mSkipButton = new ButtonWidget(kSkipButtonId, this);
    mSkipButton->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    mSkipButton->label = L"Skip";
    mSkipButton->buttonImage = IMAGE_BUTTON_MEDIUM_0;
    mSkipButton->overImage = IMAGE_BUTTON_MEDIUM_1;
    mSkipButton->normalRect = kSkipPictureRect;
    mSkipButton->overRect = kSkipPictureRect;
    const int barHeight = mBarImage ? mBarImage->GetHeight() : 0;
    mSkipButton->Resize(kSkipX + kSkipPictureRect.x, kSkipTop + mBarSlide - barHeight, kSkipPictureRect.width,
                        kSkipPictureRect.height);
    const int colours[2][3] = {{255, 255, 255}, {251, 194, 255}};
    mSkipButton->SetColors(colours, 2);
    mSkipButton->ShowFinger(true);
    AddWidget(mSkipButton);
}

void Comics::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

void Comics::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    ScreenFactory::DeleteLater(this);
}

const Comics::sScene* Comics::CurrentScene() const {
    return mCurrentScene < mScenes.size() ? &mScenes[mCurrentScene] : nullptr;
}

Comics::sScene* Comics::Scene() {
    return mCurrentScene < mScenes.size() ? &mScenes[mCurrentScene] : nullptr;
}

bool Comics::IsLastScene() const {
    return mCurrentScene + 1 >= mScenes.size();
}

bool Comics::IsTickMultiple(int64_t every) const {
    return every != 0 && int64_t(updateCount) % every == 0;
}

// ---------------------------------------------------------------------------
// The cycle

void Comics::Update() {
    Widget::Update();
    TInstances* registry = TInstances::Get();
    if (registry->talkingSystem && registry->talkingSystem->IsEnabled())
        registry->talkingSystem->Update();
    // The comics' own track, once per comics.
    if (mMusicRequested && !mMusicStarted) {
        if (TSoundPlayer* sounds = registry->soundPlayer) {
            sounds->Unmute();
            sounds->PlayMusic(kComicsMusic);
        }
        mMusicStarted = true;
    }
    UpdateBlink();
    // The comics' clocks count updates (the steps on multiples of ten and
    // of a fade's speed read the update counter), so they step once per
    // update: a display that paces the frames runs one or two updates per
    // frame, and a step taken per frame would skip the multiples on some
    // phases and hold the scene for good.
    Step(1.0f);
    mSteppedSinceFrame = true;
}

// A frame that follows no update of the comics (the one it is added in)
// still takes its step, as the first frame shows the scene's start.
void Comics::UpdateF(float frac) {
    if (!mSteppedSinceFrame)
        Step(frac);
    mSteppedSinceFrame = false;
    SlideBars();
}

void Comics::Step(float frac) {
    if (mFinished && !mEndSignalled)
        PerformEnd();
    sScene* scene = Scene();
    if (!scene) {
        MarkDirty();
        return;
    }
    if (scene->end <= mSceneTime) {
        if (IsLastScene()) {
            mFinished = true;
        } else {
            mSceneEnded = true;
            if (!mFadeOutDone)
                FadeOutStep();
        }
    }
    if (mFadeOutDone)
        FadeInStep();
    if (mFadeInDone)
        mFadeOutDone = mFadeInDone = mSceneEnded = mSceneSwitched = false;
    if (IsTickMultiple(10)) {
        mTotalTime += 0.1f;
        if (!mPaused)
            mSceneTime += 0.1f;
    }
    UpdateLayers(frac);
    UpdateZooms(frac);
    if (!mPaused)
        UpdateObjects(frac);
    UpdateTexts();
    SettleShownText();
    DropRemoved();
    MarkDirty();
}

// The cover grows while the old scene plays on; once it is full the view
// goes back to the whole picture for the next scene.
void Comics::FadeOutStep() {
    if (!IsTickMultiple(Scene()->fadeSpeed))
        return;
    if (mFadeAlpha < kCoverFull)
        mFadeAlpha += kFadeStep;
    if (mFadeAlpha >= kCoverFull) {
        mFadeOutDone = true;
        mZoom = 1.0f;
        mViewX = mViewY = 0;
    }
}

// The next scene starts at the first step back down, so its clock runs
// while the cover clears.
void Comics::FadeInStep() {
    if (!IsTickMultiple(Scene()->fadeSpeed))
        return;
    if (mFadeAlpha > 0)
        mFadeAlpha -= kFadeStep;
    if (mFadeAlpha <= kSceneChangeAt && !mSceneSwitched)
        StartScene();
    if (mFadeAlpha <= 0)
        mFadeInDone = true;
}

void Comics::StartScene() {
    mSceneTime = mTotalTime = 0;
    updateCount = 0;
    mMusicRequested = true;
    mPaused = false;
    ++mCurrentScene;
    mSceneSwitched = true;
    mWaitingForClick = false;
}

// ---------------------------------------------------------------------------
// Input and the end

void Comics::KeyDown(int keyCode) {
    constexpr int kSpace = 4, kEscape = 24;
    if (keyCode == kSpace)
        MouseDown(0, 0, 1);
    else if (keyCode == kEscape)
        ButtonDepress(kSkipButtonId);
}

void Comics::MouseDown(int /*x*/, int /*y*/, int /*clickCount*/) {
    if (mFinished)
        PerformEnd();
    else
        ClickTexts();
}

void Comics::ButtonDepress(int /*id*/) {
    PerformEnd();
}

// Once per comics: a click, Escape or Skip during the closing fade would
// otherwise pop the screen below as well.
void Comics::PerformEnd() {
    if (mEndSignalled)
        return;
    mEndSignalled = true;
    if (TSoundPlayer* player = TInstances::Get()->soundPlayer) {
        player->PlaySound(SFX_Button_Click, true);
        player->FadeOutMusic();
    }
    // This may cut the click short.
    if (SoundManager* sounds = Sounds())
        sounds->StopAllSamples();
    // Stopped samples are freed by the sound manager: nothing is left to pause.
    mCurrentSound = -1;
    GameTheater::Stage::Get()->Pop(0, -1);
}

// ---------------------------------------------------------------------------
// Sound

// The action's sound, while the comics still holds it (played out, it is
// gone).
void Comics::PauseSound() {
    SoundManager* sounds = Sounds();
    if (!sounds || !HoldsSample(mCurrentSound, mCurrentSoundPath))
        return;
    sounds->PauseSample(mCurrentSound);
}

void Comics::ResumeSound() {
    SoundManager* sounds = Sounds();
    if (!sounds || !HoldsSample(mCurrentSound, mCurrentSoundPath))
        return;
    sounds->ResumeSample(mCurrentSound);
    // Actions play their sounds at a given volume, which a plain volume
    // change leaves alone; a step to the music volume reaches it.
    sounds->IncSampleVolume(mCurrentSound, GetApp()->GetMusicVolume() - sounds->GetCurrentSampleVolume(mCurrentSound));
}

} // namespace Quill
