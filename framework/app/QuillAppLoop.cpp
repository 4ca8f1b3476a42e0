#include "framework/app/QuillAppBase.h"

#include "engine/graphics/KGraphic.h"
#include "engine/sound/KSound.h"
#include "engine/system/KMiscTools.h"
#include "engine/system/KSysThread.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillImage.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/desktop/MessageWait.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

// Application time never moves by more than this in one reading, so a stall
// (a debugger, a dragged window) is not paid back as a burst of updates.
constexpr int kMaxClockStep = 250;
constexpr double kMaxLag = 200.0;
constexpr int kMaxUpdatesInRow = 10;
constexpr unsigned kSpeedCheckUpdates = 100;
constexpr int kSpeedCheckMinMs = 800;
constexpr int kFastChecksForBrokenVSync = 3;
constexpr unsigned kUpdatesBetweenImagePurges = 100;
constexpr int kMaxLoadingYieldMs = 250;
// A screen at rest is still presented this often: a window the desktop
// uncovered or resized without telling shows the game again soon.
constexpr int kRestingFrameMs = 250;
// After input every update is drawn for this long: what the player does
// shows at once and what it sets moving moves smoothly.
constexpr int kInputFrameBurstMs = 1000;
// A screen at rest is not woken for each update: the loop waits for input
// until its next frame is due, at most this long at a time (the lag it
// builds is paid back in updates in a row, and the lag is capped at
// kMaxLag).
constexpr int kMaxRestingWaitMs = 100;

// Adds the time since the last present to the lag, clamped to 0..200 ms.
void AccumulateLag(double& lag, int& lastPresentTime, int now) {
    if (lastPresentTime != 0) {
        lag += double(now - lastPresentTime);
        if (lag >= kMaxLag)
            lag = kMaxLag;
        else if (lag <= 0.0)
            lag = 0.0;
    }
    lastPresentTime = now;
}

// Updates the loop owes at an input for the time since its last update.
int UpdatesOwedAtInput(double lag, int lastPresentTime, int now, double step) {
    const double since = lastPresentTime != 0 ? double(std::max(0, now - lastPresentTime)) : 0.0;
    return int(std::min(lag + since, kMaxLag) / step);
}

} // namespace

void QuillAppBase::SleepFor(int milliseconds) {
    if (milliseconds > 0)
        plat::sleepMilliseconds(uint32_t(milliseconds));
}

int QuillAppBase::GetClock() {
    const uint32_t raw = KMiscTools::getMilliseconds();
    if (m_clockLastRaw == 0) {
        m_clockLastRaw = raw;
        return m_clockTime;
    }
    const int32_t d = int32_t(raw - m_clockLastRaw);
    if (d < 0) {
        m_clockTime += int(std::min<unsigned>(m_clockAverageStep, kMaxClockStep));
    } else if (d > kMaxClockStep) {
        m_clockTime += kMaxClockStep;
    } else if (d > 0) {
        m_clockAverageStep = (m_clockAverageStep * m_clockSamples + unsigned(d)) / (m_clockSamples + 1);
        if (++m_clockSamples > 5000)
            m_clockSamples = 1000;
        m_clockTime += d;
    }
    m_clockLastRaw = raw;
    return m_clockTime;
}

void QuillAppBase::Run() {
    if (!BeginRun())
        return;
    LoopState loop;
    while (IsLoopRunning())
        RunPass(loop);
    RunShutdownSequence();
}

bool QuillAppBase::BeginRun() {
    if (m_shutdown)
        return false;
    KMiscTools::setCrashHandler(&QuillAppBase::WriteCrashReport);
    if (m_autoStartLoadingThread)
        StartLoadingThread();
    m_running = true;
    return true;
}

bool QuillAppBase::IsLoopRunning() const {
    return m_window && !m_window->isQuit() && !m_shutdown;
}

void QuillAppBase::RunPass(LoopState& loop) {
    if (loop.state == 3)
        loop.state = 0;
    if (m_loadFailed)
        Shutdown();
    const int passStart = GetClock();
    ++m_updateDepth;
    int slept = 0;

    int refresh = m_window->getRefreshRate();
    if (refresh == 0)
        refresh = 60;
    double step = 10.0;
    float fractionStep = 1.0f;
    if (m_waitForVSync) {
        step = 1000.0 / double(refresh);
        fractionStep = 1000.0f / float(refresh * 10);
    }
    const bool vsyncTiming = m_waitForVSync && !m_vsyncTimingBroken;

    switch (loop.state) {
    case 0: {
        // A second copy that was refused asked this one to come forward
        // (showing the window normally also brings it to the front).
        if (plat::SingleInstance::takeRaiseRequest())
            m_window->restore();
        m_window->processEvents();
        const size_t before = m_events.size();
        const bool handled = ProcessEventQueue();
        // The second of drawn updates starts at the input: updates still
        // owed for the time before it (a wait at rest that the input ended)
        // do not count in it.
        if (handled)
            loop.updatesSinceInput = vsyncTiming ? 0 : -UpdatesOwedAtInput(loop.lag, loop.lastPresentTime, GetClock(), step);
        loop.inputEvents += int(std::min(before, size_t(kMaxEventsPerDrain)));
        // Input first, until a pass finds none; a flood moves on after one
        // bounded share so that updates still run.
        if (!handled || loop.inputEvents >= kMaxEventsPerDrain) {
            loop.state = 1;
            loop.inputEvents = 0;
        }
        break;
    }
    case 1:
        if (!m_loadFailed && !m_shutdown)
            DecideUpdateOrDraw(loop, passStart, step, vsyncTiming, slept);
        break;
    case 2:
        CatchUpAndFraction(loop, step, fractionStep, vsyncTiming);
        break;
    default:
        loop.state = 0;
        break;
    }

    --m_updateDepth;
    EndPass();
    YieldToLoadingThread(passStart, slept);
}

void QuillAppBase::DecideUpdateOrDraw(LoopState& loop, int passStart, double step, bool vsyncTiming, int& slept) {
    if (!vsyncTiming)
        AccumulateLag(loop.lag, loop.lastPresentTime, GetClock());

    ++loop.updatesInRow;
    bool update;
    if (loop.updatesInRow >= kMaxUpdatesInRow && m_loadingCompleted.load()) {
        update = false;
    } else if (vsyncTiming) {
        update = !loop.lastWasUpdate || loop.lag >= double(int(0.75 * step));
    } else {
        update = loop.lag >= step;
    }

    if (update) {
        ++loop.updatesSinceDraw;
        ++loop.updatesSinceInput;
        CountUpdate(loop, passStart);
        Update();
        if (++m_updatesSincePurge > kUpdatesBetweenImagePurges)
            m_purgeImagesPending = true;
        loop.state = 2;
        loop.lastWasUpdate = true;
        return;
    }
    if (m_shutdown)
        return;
    loop.state = 3;
    loop.updatesInRow = 0;
    if (loop.lastWasUpdate && FrameDue(loop, step, vsyncTiming)) {
        loop.updatesSinceDraw = 0;
        GetClock();
        Draw(m_graphics);
        GetClock();
        // Paced by the display, the loop keeps time by its presents.
        if (vsyncTiming || PresentWanted(loop, passStart)) {
            PresentFrame(loop.lastPresentTime, loop.lag);
            loop.lastPresentedTime = passStart;
            m_frameRequested = false;
        }
        loop.lastWasUpdate = false;
    } else {
        loop.lastWasUpdate = false;
        // Less than a millisecond short still sleeps one: spinning on the
        // clock for the rest would hold the processor for nothing.
        int wait = int(step - loop.lag);
        if (wait <= 0 && loop.lag < step)
            wait = 1;
        const int resting = wait > 0 ? RestingWait(loop, step, vsyncTiming) : 0;
        if (resting > wait) {
            plat::desktop::waitForMessages(resting);
            slept = resting;
        } else if (wait > 0) {
            SleepFor(wait);
            slept = wait;
        }
    }
}

bool QuillAppBase::PresentWanted(const LoopState& loop, int now) {
    // Out of the foreground the present is where the loop waits for the
    // focus to come back.
    if (m_frameDrawn || m_frameRequested || !m_window || !m_window->hasFocus())
        return true;
    return now - loop.lastPresentedTime >= kRestingFrameMs;
}

// Counted in updates, so that the frames drawn follow the game's own time
// and not the machine's speed.
bool QuillAppBase::PacedAtRest(const LoopState& loop, double step, bool vsyncTiming) const {
    if (!m_paceRestingFrames || vsyncTiming || m_frameRequested || !m_window || !m_window->hasFocus())
        return false;
    return double(loop.updatesSinceInput) * step > double(kInputFrameBurstMs);
}

bool QuillAppBase::FrameDue(const LoopState& loop, double step, bool vsyncTiming) {
    if (!PacedAtRest(loop, step, vsyncTiming))
        return true;
    const int interval = RestingFrameInterval();
    return interval <= 0 || double(loop.updatesSinceDraw) * step >= double(interval) - 0.5;
}

// Milliseconds until the screen at rest has its next frame due, when it is
// longer than the wait for the next update; 0 while the loop keeps to its
// update pace (input lately, a frame asked for, loading, no focus).
int QuillAppBase::RestingWait(const LoopState& loop, double step, bool vsyncTiming) {
    if (!PacedAtRest(loop, step, vsyncTiming) || m_loadingRunning.load())
        return 0;
    const int interval = RestingFrameInterval();
    if (interval <= 0)
        return 0;
    const double updatesToFrame = std::ceil((double(interval) - 0.5) / step) - double(loop.updatesSinceDraw);
    const double wait = updatesToFrame * step - loop.lag;
    return wait <= 0.0 ? 0 : int(std::min(wait, double(kMaxRestingWaitMs)));
}

// Every 100 updates the loop checks how long they took: three checks in a
// row of 800 ms or less mean the display does not pace the frames, and the
// loop goes back to its own timing for good.
void QuillAppBase::CountUpdate(LoopState& loop, int passStart) {
    if (++m_updatesSinceSpeedCheck < kSpeedCheckUpdates)
        return;
    if (passStart - loop.lastSpeedCheck > kSpeedCheckMinMs) {
        loop.fastChecks = 0;
    } else if (++loop.fastChecks >= kFastChecksForBrokenVSync) {
        if (!m_vsyncTimingBroken)
            KMiscTools::log("Quill::QuillAppBase::Run: vertical sync does not pace the frames, using the clock");
        m_vsyncTimingBroken = true;
    }
    loop.lastSpeedCheck = passStart;
    m_updatesSinceSpeedCheck = 0;
}

void QuillAppBase::CatchUpAndFraction(LoopState& loop, double step, float fractionStep, bool vsyncTiming) {
    loop.state = 3;
    loop.fraction = double(fractionStep) + loop.fraction - 1.0;
    while (loop.fraction >= 1.0) {
        if (m_shutdown)
            break;
        ++loop.updatesInRow;
        Update();
        loop.fraction -= 1.0;
    }
    if (m_shutdown)
        return;
    UpdateF(fractionStep);
    loop.lag -= step;
    if (vsyncTiming) {
        loop.lag -= double(0.2f);
        if (loop.lag <= 0.0)
            loop.lag = 0.0;
    }
}

void QuillAppBase::EndPass() {
    ProcessSafeDeleteList();
    if (m_fontManager)
        m_fontManager->PurgeFonts(false);
    if (m_imageManager && m_purgeImagesPending) {
        m_imageManager->PurgeImages(false);
        m_purgeImagesPending = false;
        m_updatesSincePurge = 0;
    }
}

// While the loader works the main thread sleeps about twice what it worked,
// at most 250 ms, leaving the processor to the loader.
void QuillAppBase::YieldToLoadingThread(int passStart, int slept) {
    if (!m_loadingRunning.load() || m_shutdown)
        return;
    const int wait = (GetClock() - slept - passStart) * 2 - slept;
    if (wait > kMaxLoadingYieldMs)
        SleepFor(kMaxLoadingYieldMs);
    else if (wait >= 0)
        SleepFor(wait);
}

void QuillAppBase::Update() {
    if (m_loadingProcReturned.load() && !m_loadingCompleted.load()) {
        m_loadingCompleted.store(true);
        m_loadingRunning.store(false);
        LoadingThreadCompleted();
        delete m_loadingThread;
        m_loadingThread = nullptr;
    }
    if (IsActive())
        KSound::resumeAll();
    if (m_loadingCompleted.load() && m_loadingProcReturned.load()) {
        if (m_soundManager)
            m_soundManager->Update();
        if (m_musicManager)
            m_musicManager->Update();
    }
    UpdateFPSCounter().RegisterFrameTick(uint32_t(GetClock()));
    if (m_widgetManager)
        m_widgetManager->UpdateFrame();
}

void QuillAppBase::UpdateF(float fraction) {
    UpdateFFPSCounter().RegisterFrameTick(uint32_t(GetClock()));
    if (m_widgetManager)
        m_widgetManager->UpdateFrameF(fraction);
}

void QuillAppBase::Draw(Graphics* g) {
    if (m_window)
        m_window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
    if (g)
        g->PrepareTarget();
    m_frameDrawn = !m_shutdown && m_widgetManager && g && m_widgetManager->DrawScreen(g);
    if (m_frameDrawn)
        DirtyFPSCounter().RegisterFrameTick(uint32_t(GetClock()));
}

void QuillAppBase::PresentFrame(int& lastPresentTime, double& lag) {
    if (m_renderToTexture && m_screenImage) {
        Graphics::EndRenderTarget();
        if (KGraphic* screen = m_screenImage->GetGraphic()) {
            screen->endRenderToTarget();
            screen->setTextureQuality(true);
            screen->setTextureWrap(2);
            screen->blitRect(0.0f, 0.0f, float(m_width), float(m_height), 0, 0, false, false);
        }
    }
    DrawPerfOverlay();
    DrawInfoOverlay();
    if (m_window)
        m_window->flipBackBuffer(true);
    DrawFPSCounter().RegisterFrameTick(uint32_t(GetClock()));
    GetClock();
    if (m_renderToTexture && m_screenImage && m_graphics)
        m_graphics->PrepareTarget();
    AccumulateLag(lag, lastPresentTime, GetClock());
}

int QuillAppBase::GetFPS() {
    return DrawFPSCounter().GetRate();
}

void QuillAppBase::SafeDeleteWidget(Widget* widget) {
    if (widget && std::find(m_safeDeleteList.begin(), m_safeDeleteList.end(), widget) == m_safeDeleteList.end())
        m_safeDeleteList.push_back(widget);
}

void QuillAppBase::ProcessSafeDeleteList() {
    if (m_updateDepth > 0)
        return;
    // A destructor may queue more widgets; they go in this same call.
    while (!m_safeDeleteList.empty()) {
        std::vector<Widget*> batch;
        batch.swap(m_safeDeleteList);
        for (Widget* widget : batch)
            delete widget;
    }
}

} // namespace Quill
