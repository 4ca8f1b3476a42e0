#pragma once

#include "engine/window/KEvent.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/sound/SoundHost.h"
#include "framework/widgets/WidgetHost.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class KSysThread;

namespace Quill {

class FontManager;
class ImageManager;
class MusicManager;
class QuillImage;
class QuillProperties;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

// The application object: it owns the game window, the framework's
// managers, the screen drawing context, the string table and the user
// settings, the loading thread and the input event queue, and it runs the
// main loop. The game derives its application from it; everything else
// reaches it through the one global application pointer (GetApp).
//
// The operations are grouped by file: start-up, accessors, cursors and the
// loading thread in QuillAppBase.cpp; the main loop in QuillAppLoop.cpp; the
// event queue in QuillAppEvents.cpp; settings, volumes, focus, the survey
// link and shutdown in QuillAppSettings.cpp. Main thread only, except the
// loading thread's hand-off flags and progress counters.
class QuillAppBase : public GraphicsHost, public WidgetHost, public SoundHost {
public:
    static constexpr int kCursorCount = 13;
    // Records handled by one drain; the rest wait for the next pass, so a
    // flood of input cannot hold the loop away from its updates.
    static constexpr int kMaxEventsPerDrain = 256;

    QuillAppBase();
    virtual ~QuillAppBase();
    QuillAppBase(const QuillAppBase&) = delete;
    QuillAppBase& operator=(const QuillAppBase&) = delete;

    virtual void HandleEvent(KEvent* event);
    virtual bool Init();
    // Init found another copy running and asked it to come forward.
    bool FoundRunningCopy() const { return m_foundRunningCopy; }
    virtual void Run();
    virtual void OpenLog();
    virtual void PostInit() {}
    virtual void PreTerminate() {}
    virtual void LoadingThreadCompleted() {}
    virtual void LoadingThreadProc() {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void ContextMenu() {}
    virtual void Update();
    virtual void UpdateF(float fraction);
    virtual void Draw(Graphics* g);
    virtual bool DebugKeyDown(int key);
    virtual void SetTitle(const std::string& title);
    virtual void SetTitle(const std::wstring& title);
    virtual void SetSize(int width, int height);
    virtual void SetColorDepth(int depth);
    int GetWidth() override;
    int GetHeight() override;
    virtual bool GetDebugKeysEnabled();
    virtual void SetDebugKeysEnabled(bool enabled);
    KWindow* GetWindow() override;
    virtual void OpenSurveyLink();
    virtual void Log(const char* text);
    virtual void LogSurveyLinkError(int code);
    virtual bool IsOpenGL();
    virtual void PeekCustomCursor() {}
    bool IsActive() override;
    virtual bool IsShutdown();
    virtual void Shutdown();
    virtual bool IsVSyncTiming();
    virtual void SetWaitForVSync(bool on);
    virtual int GetClock();
    virtual MusicManager* GetMusicManager();
    virtual SoundManager* GetSoundManager();
    virtual ImageManager* GetImageManager();
    FontManager* GetFontManager() override;
    virtual WidgetManager* GetWidgetManager();
    virtual ResourceManager* GetResourceManager();
    virtual QuillProperties* GetRegistry();
    virtual QuillProperties* GetStrings();
    void SafeDeleteWidget(Widget* widget) override;
    virtual void StartLoadingThread();
    virtual float GetLoadingThreadProgress();
    virtual void CopyToClipboard(const std::wstring& text);
    virtual std::wstring GetClipboard();
    virtual void TakeScreenshot() {}
    virtual bool IsWindowed();
    virtual void SetWindowed(bool windowed);
    virtual bool ToggleFullScreen();
    virtual bool ReservedTrueA() { return true; }
    virtual bool ReservedTrueB() { return true; }
    virtual bool ReservedTrueC() { return true; }
    virtual void ReservedHookA(int, int) {}
    virtual void ReservedHookB() {}
    virtual void SwitchScreenMode(bool windowed, bool, bool);
    virtual void SwitchScreenMode(bool windowed);
    virtual void SwitchScreenMode();
    virtual void SetMusicVolume(int volume);
    virtual void SetSfxVolume(int volume);
    virtual void SetVoiceVolume(int volume);
    virtual void SetLocalSoundVolume(int volume);
    virtual int GetMusicVolume();
    virtual int GetSfxVolume();
    virtual int GetVoiceVolume();
    virtual int GetLocalSoundVolume();
    bool IsMuted() override;
    virtual void Mute(bool automatic);
    virtual int GetScreenWidth();
    virtual int GetScreenHeight();
    virtual void Unmute(bool automatic);
    virtual bool RegistryReadStringVector(const std::wstring& key, std::vector<std::wstring>* out);
    virtual bool RegistryReadString(const std::wstring& key, std::wstring* out);
    virtual bool RegistryReadInteger(const std::wstring& key, int* out);
    virtual bool RegistryReadBoolean(const std::wstring& key, bool* out);
    virtual bool RegistryWriteString(const std::wstring& key, const std::wstring& value, bool save);
    virtual bool RegistryWriteInteger(const std::wstring& key, int value, bool save);
    virtual bool RegistryWriteBoolean(const std::wstring& key, bool value, bool save);
    virtual bool LoadStrings();
    virtual void WriteSettings();
    virtual void ReadSettings();
    virtual void BeginPopup();
    virtual void EndPopup() {}
    virtual void ShowMessageBox(const std::wstring& caption, const std::wstring& text);
    // Tells the player, once per run, that the user folder cannot be written
    // and so nothing will be kept (what says which write failed): a line on
    // standard error and in the log, and a message box as soon as there is
    // a window. The game goes on.
    void ReportUnwritableUserFolder(const char* what);
    void SetCursor(int cursor) override;
    virtual int GetCursor();
    virtual void SetCursorImage(int index, QuillImage* image);
    virtual void EnableCustomCursors(bool on);
    virtual bool GetCustomCursorsEnabled();
    virtual bool ProcessEventQueue();
    virtual void ProcessSafeDeleteList();
    virtual void WaitForLoadingThread();
    // The time between frames, in milliseconds, that the screens' moving
    // parts need while the player does nothing; 0 draws a frame after every
    // update. While it is above 0 and no input came for a second, the loop
    // draws only every that many milliseconds of updates and sleeps in
    // between; input is drawn at once.
    virtual int RestingFrameInterval() { return 0; }
    virtual void DrawPerfOverlay() {}
    virtual void DrawInfoOverlay() {}
    virtual void PresentFrame(int& lastPresentTime, double& lag);
    virtual int GetFPS();

    // Set once the main loop has ended; the music manager starts no new
    // music from then on.
    bool IsShuttingDown() override { return m_shuttingDown.load(); }

    // SoundHost: the music layer writes the applied music volume back here.
    void SetAppMusicVolume(int volume) override { m_musicVolume = volume; }
    // The game answers with the player's setting; the base has no player.
    int GetProfileMusicVolume() override { return 25; }
    void SetPlayerMusicVolume(double) override {}

    const std::wstring& GetTitle() const { return m_title; }
    const std::wstring& GetCompanyName() const { return m_companyName; }
    const std::wstring& GetVersion() const { return m_version; }
    int GetRendererCode() const { return m_rendererCode; }
    bool IsNoAspectCorrection() const { return m_noAspectCorrection; }
    bool IsRunning() const { return m_running; }
    bool GetWaitForVSync() const { return m_waitForVSync; }
    int GetMuteCount() const { return m_muteCount; }
    int GetAutoMuteCount() const { return m_autoMuteCount; }
    size_t GetEventQueueLength() const { return m_events.size(); }
    Graphics* GetScreenGraphics() { return m_graphics; }
    QuillImage* GetScreenImage() { return m_screenImage; }

    // The crash report the main loop installs: the exception, then the call
    // chain, written to the log.
    static void WriteCrashReport(bool isAssert, uint32_t code, const char* name, bool addressKnown,
                                 uintptr_t faultAddress, const char* sourceFile, int sourceLine, int frameCount,
                                 const uintptr_t* frames, const char* const* modules);

protected:
    // Start-up steps (QuillAppBase.cpp).
    bool CreateRenderWindow();
    void CreateDragCursor();
    void ApplySystemCursor();
    void SetUpScreenImage();
    void SetUpGlyphSet();

    // Main loop (QuillAppLoop.cpp). Run is BeginRun, RunPass while
    // IsLoopRunning, then RunShutdownSequence; a program that steps the loop
    // itself (the game tests) calls the same parts.
    bool BeginRun();
    bool IsLoopRunning() const;
    struct LoopState {
        double lag = 0.0;
        int lastPresentTime = 0;
        double fraction = 0.0;
        int lastSpeedCheck = 0;
        int fastChecks = 0;
        int updatesInRow = 0;
        bool lastWasUpdate = true;
        int state = 0;
        int inputEvents = 0; // records drained in the current input phase
        int lastPresentedTime = 0;
        // Updates run since the last drawn frame and since the last input.
        int updatesSinceDraw = 0;
        int updatesSinceInput = 0;
    };
    void RunPass(LoopState& loop);
    void DecideUpdateOrDraw(LoopState& loop, int passStart, double step, bool vsyncTiming, int& slept);
    void CatchUpAndFraction(LoopState& loop, double step, float fractionStep, bool vsyncTiming);
    void CountUpdate(LoopState& loop, int passStart);
    // Whether the frame just drawn looks different from the one on screen:
    // a screen at rest is not presented again.
    bool PresentWanted(const LoopState& loop, int now);
    // Whether the screen rests at its own pace: pacing is on, no input
    // lately, no frame asked for, the window shown and in front.
    bool PacedAtRest(const LoopState& loop, double step, bool vsyncTiming) const;
    // Whether the update just run is followed by a drawn frame (see
    // RestingFrameInterval).
    bool FrameDue(const LoopState& loop, double step, bool vsyncTiming);
    int RestingWait(const LoopState& loop, double step, bool vsyncTiming);
    void EndPass();
    void YieldToLoadingThread(int passStart, int slept);
    // The loop's waits sleep: an idle game must not hold a core busy.
    static void SleepFor(int milliseconds);

    // Event queue (QuillAppEvents.cpp).
    void DispatchEvent(KEvent& event);
    int MapX(int x);
    static bool EventCallback(KEvent* event);
    static bool WindowHook(KWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Settings and shutdown (QuillAppSettings.cpp).
    bool WriteRegistryFile();
    void ShowUnwritableBox();
    void ApplyVolumes();
    void RunShutdownSequence();

    static void LoadingThreadEntry(void* user, int32_t argument);
    // Unhooks the global pointer and the hosts when they still name app.
    static void ForgetApp(QuillAppBase* app);

    // Where the program's data folder lives; empty means the folder of the
    // executable. Tests point it at a folder of fixtures.
    std::string m_programFolder;
    bool m_foundRunningCopy = false;
    // This copy holds the claim to be the running one (its socket is removed at
    // the end).
    bool m_instanceClaimed = false;

    std::wstring m_companyName, m_title, m_version;
    int m_width = 800, m_height = 600, m_colorDepth = 32;
    bool m_windowed = false;
    int m_screenWidth = 800, m_screenHeight = 600;
    bool m_noAspectCorrection = false;
    int m_rendererCode = -1;
    KWindow* m_window = nullptr;

    ResourceManager* m_resourceManager = nullptr;
    SoundManager* m_soundManager = nullptr;
    MusicManager* m_musicManager = nullptr;
    ImageManager* m_imageManager = nullptr;
    FontManager* m_fontManager = nullptr;
    WidgetManager* m_widgetManager = nullptr;
    Graphics* m_graphics = nullptr;
    QuillProperties* m_strings = nullptr;
    QuillProperties* m_registry = nullptr;
    KSysThread* m_loadingThread = nullptr;
    QuillImage* m_screenImage = nullptr;
    bool m_renderToTexture = true;
    std::vector<uint32_t> m_dragCursor; // 32 x 32 picture of cursor 2, empty until made

    int m_musicVolume = 25, m_sfxVolume = 100, m_voiceVolume = 50, m_localSoundVolume = 50;
    int m_muteCount = 0, m_autoMuteCount = 0;
    bool m_unwritableReported = false;
    bool m_unwritableBoxPending = false;

    // Loading thread. The thread sets procReturned and the progress
    // counters; the main thread reads them while it runs.
    bool m_autoStartLoadingThread = true;
    std::atomic<bool> m_loadingRunning{false};
    std::atomic<bool> m_loadingStarted{false};
    std::atomic<bool> m_loadingProcReturned{false};
    std::atomic<bool> m_loadingCompleted{false};
    std::atomic<int> m_loadingTaskTotal{0};
    std::atomic<int> m_loadingTasksDone{0};

    bool m_shutdown = false;
    bool m_running = false;
    std::atomic<bool> m_shuttingDown{false};
    bool m_loadFailed = false;
    int m_updateDepth = 0;
    bool m_waitForVSync = true;
    bool m_vsyncTimingBroken = false;
    unsigned m_updatesSinceSpeedCheck = 0;
    unsigned m_updatesSincePurge = 0;
    bool m_purgeImagesPending = false;

    // Application clock.
    int m_clockTime = 0;
    uint32_t m_clockLastRaw = 0;
    unsigned m_clockAverageStep = 0;
    unsigned m_clockSamples = 0;

    bool m_customCursors = true;
    int m_cursor = 0;
    // Set by what changes the picture outside the widget tree (input, which
    // moves the drawn pointer; a new pointer shape); cleared by a present.
    bool m_frameRequested = true;
    bool m_frameDrawn = false; // the last Draw drew a widget
    // Off, every update is followed by a frame whatever the screens need.
    bool m_paceRestingFrames = true;
    bool m_debugKeys = false;
    std::vector<Widget*> m_safeDeleteList;
    std::deque<KEvent> m_events;
};

// The one application object of the process (null before it is made and
// after it is gone).
QuillAppBase* GetApp();

} // namespace Quill
