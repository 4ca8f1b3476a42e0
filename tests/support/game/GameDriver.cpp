#include "support/game/GameDriver.h"
#include "TestPaths.h"

#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "engine/window/KWindowCommon.h"
#include "framework/util/MersenneTwister.h"
#include "framework/util/PathUtil.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/floor/TGame.h"
#include "game/map/worldmap/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/TSoundPlayer.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"
#include "platform/dsound/SoundDevice.h"
#include "platform/mci/Mci.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "support/ChildProcess.h"
#include "support/game/ClockSpread.h"
#include "support/game/Reachability.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;
namespace desk = plat::desktop;

namespace gametest {

namespace {

// The virtual clock's reading (in nanoseconds) when a run of the game starts.
constexpr uint64_t kRunStart = 1'000'000'000ull;
// A pass that runs no update is a draw or an input drain: a tick never
// takes more than a few. Beyond this many the loop is stuck.
constexpr int kMaxPassesPerTick = 50;

// The user and runtime folders are fixed for the life of the process (the
// framework remembers the user folder): they are set up before any test
// runs, in a temporary folder of this process.
struct ProcessFolders {
    testsupport::TempFolder root;
    std::string user, runtime;
    ProcessFolders() : user(root.path() + "/user"), runtime(root.path() + "/runtime") {
        mkdir(user.c_str(), 0700);
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
};
const ProcessFolders& Folders() {
    static ProcessFolders folders;
    return folders;
}
// Set at program start, before a test can make the framework look up its
// folder or open the sound output: the driver mixes the sound itself.
const bool kFoldersReady = (Folders(), plat::setSoundBackend(plat::SoundBackend::Manual), true);
// Frames mixed per update of 10 ms.
constexpr int kFramesPerTick = plat::kSoundOutputRate / 100;

std::string UserFolder() {
    return Quill::WideToNarrow(Quill::GetAppDataFolder());
}

// Empties the game's user folder; refuses any folder but this process's own.
void ClearUserFolder() {
    const std::string folder = UserFolder();
    if (folder.rfind(Folders().user, 0) != 0) {
        ADD_FAILURE() << "the user folder " << folder << " is not the test's own; it is left alone";
        return;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

uint32_t ToRgb(uint32_t argb) {
    return argb & 0xFFFFFFu;
}

} // namespace

// ---------------------------------------------------------------------------
// The game application with the driver's hooks: it counts updates and
// presents, records the loading hand-off and holds the start-up job at the
// gate.

class DrivenApp : public Quill::GameApp {
public:
    DrivenApp(GameDriver& driver, const std::string& programFolder) : mDriver(driver) {
        m_programFolder = programFolder;
        // The tests' schedule draws a frame after every update unless a
        // test asks for the real game's pace.
        m_paceRestingFrames = false;
    }
    void PaceFrames(bool on) { m_paceRestingFrames = on; }

    using QuillAppBase::BeginRun;
    using QuillAppBase::IsLoopRunning;
    using QuillAppBase::RunShutdownSequence;

    void Pass() { RunPass(mLoop); }

    // The loading thread is working (neither finished nor at the gate).
    bool LoaderBusy() const { return m_loadingStarted.load() && !m_loadingProcReturned.load() && !mParked.load(); }

    void Update() override {
        ++ticks;
        // The clock as the game's draws in this update read it.
        ++mDriver.mClockReadings[KMiscTools::getMilliseconds() % 10];
        GameApp::Update();
        plat::advanceSound(kFramesPerTick);
    }
    // The loop keeps its own time: an update every 10 ms with a draw after
    // it, so that no pass runs two updates and a wait ends on its tick.
    // A test of the game's own timing keeps what the settings say.
    void ReadSettings() override {
        GameApp::ReadSettings();
        if (!mDriver.mSettingsTiming)
            m_waitForVSync = false;
    }
    // Drawing is the costly part of a pass on the software device, and most
    // frames are never looked at: a frame is drawn only when something
    // needs it (DrawWanted). A frame left undrawn is not shown either: the
    // picture on screen stays the last one drawn, and the copy to the
    // window is saved with the draw.
    void Draw(Quill::Graphics* g) override {
        ++draws;
        drawn = DrawWanted();
        drawNext = false;
        if (drawn) {
            MarkSkippedAgain();
            GameApp::Draw(g);
        } else {
            SkipDraw(g);
        }
    }
    void PresentFrame(int& lastPresentTime, double& lag) override {
        ++presents;
        if (drawn)
            GameApp::PresentFrame(lastPresentTime, lag);
        stale = !drawn;
        staleAtPicture = plat::softgpu::memoryPresentTarget().frameCount();
    }
    // The frame after an input (the one it acts on), a frame the game needs
    // drawn to go on, the last frame of a wait of known length (what the
    // test looks at after it), and every drawEvery-th when a test asks.
    bool DrawWanted() const {
        if (drawAll || drawNext || mDriver.GameNeedsFrame())
            return true;
        const int every = mDriver.DrawEveryN();
        if (every > 1 && ticks % every == 0)
            return true;
        if (!mDriver.DrawsWaitEnds())
            return false;
        return (waitEndTick > 0 && ticks + 1 >= waitEndTick) || (waitEndPresent > 0 && presents + 1 >= waitEndPresent);
    }
    // A frame left undrawn leaves the widgets' marks as a drawn one would:
    // the loop presents a frame only when a widget was drawn, and a widget
    // inside a drawn one is marked anew only once its mark was cleared.
    // The screen's widgets marked then are drawn with the next drawn frame.
    void SkipDraw(Quill::Graphics* g) {
        bool wouldDraw = false;
        if (m_widgetManager && !m_shutdown && g)
            for (Quill::Widget* child : m_widgetManager->children)
                if (child->dirty && child->visible) {
                    ClearMarksAsDrawn(*child);
                    child->dirty = false;
                    mSkippedMarks.push_back(child);
                    wouldDraw = true;
                }
        m_frameDrawn = wouldDraw;
    }
    static void ClearMarksAsDrawn(Quill::WidgetContainer& widget) {
        for (Quill::Widget* child : widget.children)
            if (child->visible) {
                ClearMarksAsDrawn(*child);
                child->dirty = false;
            }
    }
    // Only widgets still on the screen are read (one gone since is not).
    void MarkSkippedAgain() {
        if (mSkippedMarks.empty() || !m_widgetManager)
            return;
        for (Quill::Widget* child : m_widgetManager->children)
            if (std::find(mSkippedMarks.begin(), mSkippedMarks.end(), child) != mSkippedMarks.end())
                child->dirty = true;
        mSkippedMarks.clear();
    }
    void LoadingThreadCompleted() override {
        mDriver.Record(StageRecord::HandOff, L"", 0);
        GameApp::LoadingThreadCompleted();
    }

    void Hold(const std::wstring& group, int after) {
        std::lock_guard<std::mutex> guard(mGateLock);
        mGateGroup = group;
        mGateAfter = after;
        mReleased = false;
    }
    void HoldLevelJob() {
        mReleased = false;
        mHoldLevelJob = true;
    }
    void Release() {
        mReleased = true;
        // The main loop goes on only once the loader works again.
        while (mParked.load())
            plat::yieldMilliseconds(1);
    }
    bool Parked() const { return mParked.load(); }

    int ticks = 0;
    int presents = 0;
    int draws = 0; // frames the loop asked for
    // Every frame is drawn (DrawAllFrames).
    bool drawAll = false;
    // The next frame is drawn (input came).
    bool drawNext = false;
    // The tick or present that ends the driver's wait under way (0: none,
    // or an end not known ahead).
    int waitEndTick = 0;
    int waitEndPresent = 0;
    bool drawn = true;
    // The last frame presented was not drawn: the screen shows an older one.
    bool stale = false;
    // The pictures presented when it became so: one presented since, out
    // of the loop (a test drawing on its own), is what the screen shows.
    int staleAtPicture = 0;

protected:
    void StartupResourceLoaded(const std::wstring& group) override {
        bool stop = false;
        {
            std::lock_guard<std::mutex> guard(mGateLock);
            stop = group == mGateGroup && ++mLoaded[group] == mGateAfter;
        }
        if (stop)
            Park();
    }
    void LoadingThreadProc() override {
        if (Quill::TInstances::Get()->loadMode == 'L' && mHoldLevelJob.exchange(false))
            Park();
        GameApp::LoadingThreadProc();
    }

private:
    // The loading thread waits here until released or the game shuts down.
    void Park() {
        mParked = true;
        while (!mReleased.load() && !IsShuttingDown())
            plat::yieldMilliseconds(1);
        mParked = false;
    }

    GameDriver& mDriver;
    LoopState mLoop;
    // The screen's widgets marked for drawing in frames left undrawn.
    std::vector<Quill::Widget*> mSkippedMarks;
    std::mutex mGateLock;
    std::wstring mGateGroup;
    int mGateAfter = 0;
    std::map<std::wstring, int> mLoaded;
    std::atomic<bool> mReleased{false};
    std::atomic<bool> mParked{false};
    std::atomic<bool> mHoldLevelJob{false};
};

class StageRecorder : public GameTheater::StageObserver {
public:
    explicit StageRecorder(GameDriver& driver) : mDriver(driver) {}
    void StageEvent(Event event, const std::wstring& name, int code) override {
        static const StageRecord::Kind kKinds[] = {StageRecord::Push,   StageRecord::Pop,    StageRecord::PopUntil,
                                                   StageRecord::Start,  StageRecord::Finish, StageRecord::Cover,
                                                   StageRecord::Uncover};
        mDriver.Record(kKinds[event], name, code);
    }

private:
    GameDriver& mDriver;
};

class SoundRecorder : public Quill::SoundObserver {
public:
    explicit SoundRecorder(GameDriver& driver) : mDriver(driver) {}
    void SoundPlayed(Kind kind, int id, int slot) override {
        mDriver.mSounds.push_back(PlayedSound{PlayedSound::Kind(kind), id, slot, mDriver.Tick()});
    }

private:
    GameDriver& mDriver;
};

// ---------------------------------------------------------------------------
// Set-up and the end

GameDriver::GameDriver(UserFiles userFiles) : mStartFolder(fs::current_path().string()) {
    (void)kFoldersReady;
    if (userFiles == UserFiles::Clear)
        ClearUserFolder();
    static int runs = 0;
    mProgramFolder = Folders().root.path() + "/program" + std::to_string(++runs);
    fs::create_directories(mProgramFolder + "/data");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(QUILL_GAME_DATA, ec))
        fs::create_symlink(entry.path(), fs::path(mProgramFolder) / "data" / entry.path().filename(), ec);

    desk::resetDesktop();
    desk::clearTestOverrides();
    desk::setTestDesktopSize(1024, 768);
    desk::setTestRefreshRate(60);
    desk::setTestDpi(96);
    desk::clearKeyState();
    plat::softgpu::resetAdapter();
    plat::softgpu::memoryPresentTarget().reset();
    plat::useVirtualClock(!RealClockRun());
    // Every run of the game starts at the same moment, in this process and
    // in any other: the game's random draws mix in the clock, so a run that
    // began where the last one (or an earlier test) left it would draw other
    // numbers.
    plat::setVirtualClock(kRunStart);
}

GameDriver::~GameDriver() {
    ExitStatus();
    plat::SingleInstance::release();
    plat::softgpu::resetAdapter();
    desk::resetDesktop();
    desk::clearTestOverrides();
    desk::clearKeyState();
    plat::useVirtualClock(false);
    std::error_code ec;
    fs::current_path(mStartFolder, ec);
    fs::remove_all(mProgramFolder, ec);
}

bool GameDriver::Start() {
    // A fresh process: the singletons as at program start.
    Quill::TInstances::Get()->Reset();
    Quill::Levels_Manager::Get()->Reset();
    Quill::TResources::Get()->Reset();
    GamePlay::Profile::Reset();
    GameTheater::Stage& stage = Stage();
    stage.selectedLevel = 0;
    stage.SetGameManager(nullptr);
    stage.SetColor(Quill::Color(0, 0, 0, 255));
    Quill::GlobalRandom().SetSeed(mSeed);
    mClockSpread = std::make_unique<ClockSpread>(mSeed);
    mClockReadings.fill(0);
    mOrderTally = OrderTally{};
    mRecorder = std::make_unique<StageRecorder>(*this);
    stage.SetObserver(mRecorder.get());
    mSoundRecorder = std::make_unique<SoundRecorder>(*this);
    Quill::TSoundPlayer::SetObserver(mSoundRecorder.get());
    plat::setMciCommandListener(&GameDriver::RecordMci, this);

    mApp = std::make_unique<DrivenApp>(*this, mProgramFolder);
    if (!mApp->Init())
        return false;
    mLoopRunning = mApp->BeginRun();
    return mLoopRunning;
}

int GameDriver::ExitStatus() {
    if (mExited || !mApp)
        return mExitStatus;
    if (mLoopRunning) {
        mApp->Shutdown();
        EndLoop();
    }
    mExitStatus = mApp->GetExitStatus();
    mLastTick = mApp->ticks;
    mApp.reset();
    // What the process's exit does: the log's last line, and the music's end.
    KMiscTools::closeLogAtExit();
    KMiscTools::stopMp3();
    Stage().SetObserver(nullptr);
    Quill::TSoundPlayer::SetObserver(nullptr);
    plat::setMciCommandListener(nullptr, nullptr);
    mExited = true;
    return mExitStatus;
}

void GameDriver::EndLoop() {
    mLoopRunning = false;
    mApp->RunShutdownSequence();
}

// ---------------------------------------------------------------------------
// Program and user files

void GameDriver::Materialize(const std::string& relativeFolder) {
    fs::path at(mProgramFolder);
    for (const fs::path& part : fs::path(relativeFolder)) {
        at /= part;
        std::error_code ec;
        if (!fs::is_symlink(at, ec)) {
            fs::create_directories(at, ec);
            continue;
        }
        // A linked folder becomes a real one holding links to its entries.
        const fs::path target = fs::read_symlink(at, ec);
        fs::remove(at, ec);
        fs::create_directory(at, ec);
        for (const auto& entry : fs::directory_iterator(target, ec))
            fs::create_symlink(entry.path(), at / entry.path().filename(), ec);
    }
}

void GameDriver::WriteDataFile(const std::string& relative, const std::string& bytes) {
    Materialize(fs::path(relative).parent_path().string());
    std::error_code ec;
    fs::remove(fs::path(mProgramFolder) / relative, ec);
    testsupport::writeFile((fs::path(mProgramFolder) / relative).string(), bytes);
}

void GameDriver::RemoveDataFile(const std::string& relative) {
    Materialize(fs::path(relative).parent_path().string());
    std::error_code ec;
    fs::remove(fs::path(mProgramFolder) / relative, ec);
}

std::string GameDriver::ReadDataFile(const std::string& relative) const {
    return testsupport::readFile((fs::path(mProgramFolder) / relative).string());
}

std::string GameDriver::ProgramFolder() const {
    return mProgramFolder;
}

void GameDriver::WriteUserFile(const std::string& name, const std::string& bytes) {
    testsupport::writeFile(UserFilePath(name), bytes);
}

std::string GameDriver::UserFilePath(const std::string& name) const {
    return UserFolder() + name;
}

std::string GameDriver::ReadUserFile(const std::string& name) const {
    return testsupport::readFile(UserFilePath(name));
}

std::string GameDriver::Log() const {
    return ReadUserFile("log.txt");
}

// ---------------------------------------------------------------------------
// Stepping the main loop

int GameDriver::Tick() const {
    return mApp ? mApp->ticks : mLastTick;
}

int GameDriver::Presents() const {
    return mApp ? mApp->presents : 0;
}

void GameDriver::WaitForLoader() const {
    while (mApp->LoaderBusy())
        plat::yieldMilliseconds(1);
}

bool GameDriver::Pump() {
    if (!mLoopRunning)
        return false;
    WaitForLoader();
    if (mApp->IsLoopRunning()) {
        const uint64_t before = plat::counterNow();
        mApp->Pass();
        // A pass that slept wakes late, as on a real machine.
        if (plat::isVirtualClock() && plat::counterNow() != before)
            plat::advanceVirtualClock(mClockSpread->NextOvershoot());
    }
    if (!mApp->IsLoopRunning()) {
        EndLoop();
        return false;
    }
    NoteLevelInPlay();
    return true;
}

// The level counts as played once its screen is on the stage (its loading
// is over, so the loading thread no longer builds it). What it holds is read
// when a level comes and then every tenth of a second: a customer stays far
// longer than that, and reading the floor on every pass cost a robot's level
// several percent of its time.
void GameDriver::NoteLevelInPlay() {
    const TGame* scene = Registry().game;
    if (!scene)
        return;
    if (scene == mNotedScene && Tick() - mNotedTick < kTicksBetweenLevelNotes)
        return;
    for (const GameTheater::StageActor& actor : Stage().GetActors())
        if (actor.GetName() == L"Game") {
            NoteRunningLevel(*scene);
            // A new level (which may stand where the last one stood in
            // memory) starts its clock again.
            if (scene != mNotedScene || scene->levelTime < mNotedLevelTime) {
                mSeenClients.clear();
                mSeenOrders.clear();
            }
            mNotedLevelTime = scene->levelTime;
            TallyOrders(*scene);
            mNotedScene = scene;
            mNotedTick = Tick();
            return;
        }
}

// Each customer counted once, as he comes in (from the right when he
// starts on that half of the street), and each order once, as it is given.
void GameDriver::TallyOrders(const TGame& scene) {
    if (scene.clients)
        for (const Quill::Client* client : scene.clients->clients)
            if (client && mSeenClients.insert(client->id).second) {
                ++mOrderTally.customers;
                mOrderTally.fromRight += client->x > Quill::Client::kScreenWidth / 2.0f;
            }
    if (scene.articles)
        for (const Quill::Client_Article* order : scene.articles->orders)
            if (order && order->clientId != -1 && (order->mainDish != -1 || !order->extras.empty()) &&
                mSeenOrders.insert(order->clientId).second) {
                ++mOrderTally.orders;
                mOrderTally.sauce += order->mainDish != -1 && order->wantsSauce;
                mOrderTally.heated += order->mainDish != -1 && order->wantsHeated;
                mOrderTally.dishes += order->mainDish != -1;
            }
}

namespace {

// Sets the end of the wait under way for as long as the wait runs.
class DriverWaitEnd {
public:
    DriverWaitEnd(int* end, int value) : mEnd(end), mOld(end ? *end : 0) {
        if (mEnd)
            *mEnd = value;
    }
    ~DriverWaitEnd() {
        if (mEnd)
            *mEnd = mOld;
    }
    DriverWaitEnd(const DriverWaitEnd&) = delete;
    DriverWaitEnd& operator=(const DriverWaitEnd&) = delete;

private:
    int* mEnd;
    int mOld;
};

} // namespace

void GameDriver::Ticks(int count) {
    const int target = Tick() + count;
    DriverWaitEnd end(mApp ? &mApp->waitEndTick : nullptr, target);
    DriverWaitEnd noPresentEnd(mApp ? &mApp->waitEndPresent : nullptr, 0);
    for (int passes = 0; Tick() < target && passes < count * kMaxPassesPerTick + kMaxPassesPerTick; ++passes)
        if (!Pump())
            return;
}

void GameDriver::Frames(int count) {
    const int target = Presents() + count;
    DriverWaitEnd end(mApp ? &mApp->waitEndPresent : nullptr, target);
    DriverWaitEnd noTickEnd(mApp ? &mApp->waitEndTick : nullptr, 0);
    for (int passes = 0; Presents() < target && passes < count * kMaxPassesPerTick + kMaxPassesPerTick; ++passes)
        if (!Pump())
            return;
}

bool GameDriver::RunUntil(const std::function<bool()>& done, int maxTicks) {
    // Its end is not known ahead: no frame counts as its last (a picture
    // read after it draws the game as it stands, TakeScreenshot).
    DriverWaitEnd noTickEnd(mApp ? &mApp->waitEndTick : nullptr, 0);
    DriverWaitEnd noPresentEnd(mApp ? &mApp->waitEndPresent : nullptr, 0);
    const int limit = Tick() + maxTicks;
    for (int passes = 0; !done() && Tick() < limit && passes < (maxTicks + 1) * kMaxPassesPerTick; ++passes)
        if (!Pump())
            break;
    return done();
}

int GameDriver::Draws() const {
    return mApp ? mApp->draws : 0;
}

void GameDriver::KeepSettingsTiming(bool on) {
    mSettingsTiming = on;
}

void GameDriver::PaceFrames(bool on) {
    if (mApp)
        mApp->PaceFrames(on);
}

void GameDriver::DrawEvery(int n) {
    mDrawEvery = n;
}

void GameDriver::DrawAllFrames(bool on) {
    if (mApp)
        mApp->drawAll = on;
}

void GameDriver::DrawNextFrame() {
    if (mApp)
        mApp->drawNext = true;
}

bool GameDriver::GameNeedsFrame() const {
    // The credits start their roll again as they draw past its end.
    if (Top() == L"Help")
        return true;
    // The map's award ceremony fades its picture in and out as it draws,
    // and a flying picture's trail stops on the frame it arrives: the map's
    // frames are drawn while a ceremony runs (it ends at its tenth step,
    // with the map's buttons enabled again) and while a picture flies. The
    // rest of the map, the comics, the floor with its tutorial windows,
    // clean-up and closing-time box, and the level's end go on by their
    // updates alone.
    const auto& actors = Stage().GetActors();
    for (size_t i = 0; i < actors.size(); ++i)
        if (const auto* map = dynamic_cast<const Quill::Map*>(actors[i].GetWidget());
            map && ((map->mCeremonyStep >= 1 && map->mCeremonyStep < 10) || !map->mFlyingItems.empty()))
            return true;
    return false;
}

bool GameDriver::RunUntilExit(int maxTicks) {
    return RunUntil([this] { return !mLoopRunning; }, maxTicks);
}

// ---------------------------------------------------------------------------
// Input through the desktop, as the player's own

namespace {

desk::InputEvent EventFor(Quill::GameApp* app, desk::InputEvent::Kind kind) {
    desk::InputEvent event;
    event.kind = kind;
    if (app && app->GetWindow())
        event.window = app->GetWindow()->getWindowHandle();
    return event;
}

} // namespace

void GameDriver::QueueMouse(int kind, int x, int y, int button, int clicks, bool drawn) {
    // The pointer goes where a player sees game pixel (x, y): on the picture
    // as the window shows it, scaled and between side frames in full screen.
    // The game reads it back through its own mappings.
    auto* window = App() ? dynamic_cast<KWindowCommon*>(App()->GetWindow()) : nullptr;
    const int w = window ? window->getWidth() : 0, h = window ? window->getHeight() : 0;
    if (w > 0 && h > 0) {
        const int aw = window->getActualWidth(), ah = window->getActualHeight();
        desk::setCursorClientPosition(window->getOffsetX() + (x * aw + aw / 2) / w,
                                      window->getOffsetY() + (y * ah + ah / 2) / h);
    } else {
        KMiscTools::setMousePosition(x, y);
    }
    if (drawn)
        DrawNextFrame();
    desk::InputEvent event = EventFor(App(), desk::InputEvent::Kind(kind));
    desk::cursorClientPosition(event.x, event.y);
    event.button = button;
    event.clicks = clicks;
    desk::injectInput(event);
}

void GameDriver::MouseMove(int x, int y) {
    QueueMouse(desk::InputEvent::MouseMove, x, y, 1);
}

void GameDriver::MouseMotion(int x, int y) {
    QueueMouse(desk::InputEvent::MouseMove, x, y, 1, 1, false);
}

void GameDriver::MouseDown(int x, int y, int button) {
    QueueMouse(desk::InputEvent::ButtonDown, x, y, button);
}

void GameDriver::MouseUp(int x, int y, int button) {
    QueueMouse(desk::InputEvent::ButtonUp, x, y, button);
}

void GameDriver::Click(int x, int y, int button) {
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void GameDriver::DoubleClick(int x, int y, int button) {
    Click(x, y, button);
    QueueMouse(desk::InputEvent::ButtonDown, x, y, button, 2);
    MouseUp(x, y, button);
}

void GameDriver::QueueKey(int kind, int key) {
    DrawNextFrame();
    desk::InputEvent event = EventFor(App(), desk::InputEvent::Kind(kind));
    event.virtualKey = KMiscTools::keyToVirtualKey(key);
    desk::injectInput(event);
}

void GameDriver::KeyDown(int key) {
    QueueKey(desk::InputEvent::KeyDown, key);
}

void GameDriver::KeyUp(int key) {
    QueueKey(desk::InputEvent::KeyUp, key);
}

void GameDriver::Key(int key) {
    KeyDown(key);
    KeyUp(key);
}

void GameDriver::Type(const std::wstring& text) {
    DrawNextFrame();
    for (wchar_t c : text) {
        desk::InputEvent event = EventFor(App(), desk::InputEvent::Text);
        event.character = char32_t(c);
        desk::injectInput(event);
    }
}

void GameDriver::CloseWindow() {
    desk::injectInput(EventFor(App(), desk::InputEvent::CloseRequest));
}

void GameDriver::LoseFocus() {
    desk::injectInput(EventFor(App(), desk::InputEvent::FocusLost));
}

void GameDriver::GainFocus() {
    desk::injectInput(EventFor(App(), desk::InputEvent::FocusGained));
}

// ---------------------------------------------------------------------------
// The loading gate

void GameDriver::HoldLoadingAfter(const std::wstring& group, int resources) {
    if (mApp)
        mApp->Hold(group, resources);
}

void GameDriver::HoldLevelLoading() {
    if (mApp)
        mApp->HoldLevelJob();
}

void GameDriver::ReleaseLoading() {
    if (mApp)
        mApp->Release();
}

bool GameDriver::LoadingHeld() const {
    return mApp && mApp->Parked();
}

// ---------------------------------------------------------------------------
// State

void GameDriver::Record(StageRecord::Kind kind, const std::wstring& name, int code) {
    mRecords.push_back(StageRecord{kind, name, code, Tick()});
    if (kind == StageRecord::Push)
        NoteScreenPushed(name);
}

void GameDriver::RecordMci(const char* command, uint32_t result, void* user) {
    auto* driver = static_cast<GameDriver*>(user);
    const std::string text(command);
    int volume = -1;
    constexpr char kVolumeTo[] = " volume to ";
    const size_t at = text.rfind(kVolumeTo);
    if (text.rfind("setaudio ", 0) == 0 && at != std::string::npos)
        volume = std::atoi(text.c_str() + at + sizeof(kVolumeTo) - 1) / 10;
    std::lock_guard<std::mutex> guard(driver->mMciLock);
    driver->mMci.push_back(MciCommand{text, result, volume, driver->Tick()});
}

std::vector<MciCommand> GameDriver::MciCommands() const {
    std::lock_guard<std::mutex> guard(mMciLock);
    return mMci;
}

Quill::GameApp* GameDriver::App() const {
    return mApp.get();
}

GameTheater::Stage& GameDriver::Stage() const {
    return *GameTheater::Stage::Get();
}

Quill::TInstances& GameDriver::Registry() const {
    return *Quill::TInstances::Get();
}

std::vector<std::wstring> GameDriver::Stack() const {
    std::vector<std::wstring> names;
    for (const auto& actor : Stage().GetActors())
        names.push_back(actor.GetName());
    return names;
}

std::wstring GameDriver::Top() const {
    const auto& actors = Stage().GetActors();
    return actors.empty() ? std::wstring() : actors.back().GetName();
}

const StageRecord* GameDriver::Find(StageRecord::Kind kind, const std::wstring& name, int nth) const {
    for (const StageRecord& record : mRecords)
        if (record.kind == kind && record.name == name && nth-- == 0)
            return &record;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Pictures

void GameDriver::DrawStaleScreen() {
    if (!mApp || !mApp->stale || !mLoopRunning ||
        plat::softgpu::memoryPresentTarget().frameCount() != mApp->staleAtPicture)
        return;
    DrawNextFrame();
    Frames(1);
}

Screenshot GameDriver::TakeScreenshot() const {
    // Reading the picture is not a change a test makes to the game: the
    // frame it brings comes before the next update, as it would have come.
    const_cast<GameDriver*>(this)->DrawStaleScreen();
    const auto& target = plat::softgpu::memoryPresentTarget();
    Screenshot shot;
    shot.width = target.width();
    shot.height = target.height();
    shot.pixels.reserve(target.pixels().size());
    for (uint32_t p : target.pixels())
        shot.pixels.push_back(ToRgb(p));
    return shot;
}

std::string GameDriver::EncodePng(const Screenshot& picture) {
    // The image's pixels are bytes red, green, blue, alpha.
    auto* pixels = new uint32_t[picture.pixels.size()];
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t p = picture.pixels[i];
        pixels[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    KImage image;
    image.setPixels(picture.width, picture.height, false, pixels);
    unsigned char* data = nullptr;
    long size = 0;
    if (!image.encodeImage(KImage::detectFormat("picture.png"), data, size))
        return {};
    std::string bytes(reinterpret_cast<const char*>(data), size_t(size));
    delete[] data;
    return bytes;
}

bool GameDriver::SavePng(const Screenshot& shot, const std::string& path) {
    const std::string bytes = EncodePng(shot);
    if (bytes.empty())
        return false;
    testsupport::writeFile(path, bytes);
    return testsupport::readFile(path).size() == bytes.size();
}

::testing::AssertionResult GameDriver::MatchesGolden(const std::string& name) const {
    const std::string path = (fs::path(QUILL_FIXTURES).parent_path() / "golden" / (name + ".png")).string();
    const Screenshot shot = TakeScreenshot();
    if (shot.pixels.empty())
        return ::testing::AssertionFailure() << "no frame was presented";
    if (std::getenv("QUILL_UPDATE_GOLDEN")) {
        if (!SavePng(shot, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    const std::string bytes = testsupport::readFile(path);
    KImage golden;
    if (bytes.empty() || !golden.decodeImage(KImage::detectFormat(path.c_str()),
                                             reinterpret_cast<const unsigned char*>(bytes.data()), long(bytes.size())))
        return ::testing::AssertionFailure() << "no golden picture " << path;
    if (golden.getWidth() != shot.width || golden.getHeight() != shot.height)
        return ::testing::AssertionFailure() << "the frame is " << shot.width << "x" << shot.height << ", the golden "
                                             << golden.getWidth() << "x" << golden.getHeight();
    int different = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t g = golden.getPixels()[size_t(y) * size_t(shot.width) + size_t(x)];
            const uint32_t rgb = (g & 0xFF) << 16 | (g & 0xFF00) | (g >> 16 & 0xFF);
            if (rgb != shot.At(x, y) && different++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    if (different == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << different << " pixels differ from " << path << ", the first at (" << firstX
                                         << ", " << firstY << ")";
}

} // namespace gametest
