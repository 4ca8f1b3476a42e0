#include "framework/app/QuillAppBase.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/system/KSysThread.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Rect.h"
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/Clipboard.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/desktop/Input.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>

namespace Quill {

namespace {

QuillAppBase* g_app = nullptr;

// The key that finds a running copy: the title, a hyphen and a fixed text.
constexpr const char* kInstanceKeySuffix = "88d106b0-1fc6-11df";

// The drag cursor (a closed hand), rows 4 to 25 of a 32 x 32 picture with
// its hot spot at (15, 10): B black, W white, anything else transparent.
constexpr int kDragHotX = 15, kDragHotY = 10, kDragFirstRow = 4;
constexpr const char* kDragRows[] = {
    "...............BB...............", "..............BWWBBB............", "............BBBWWBWWB...........",
    "...........BWWBWWBWWBBB.........", "...........BWWBWWBWWBWWB........", "...........BWWBWWBWWBWWB........",
    "...........BWWBWWBWWBWWB........", "...........BWWBWWBWWBWWB........", ".......BB..BWWBWWBWWBWWB........",
    "......BWWB.BWWBWWBWWBWWB........", "......BWWWBBWWWWWWWWWWWB........", ".......BWWWBWWWWWWWWWWWB........",
    ".......BWWWWWWWWWWWWWWWB........", "........BWWWWWWWWWWWWWWB........", ".........BWWWWWWWWWWWWWB........",
    ".........BWWWWWWWWWWWWB.........", "..........BWWWWWWWWWWWB.........", "...........BWWWWWWWWWWB.........",
    "............BWWWWWWWWB..........", ".............BWWWWWWWB..........", ".............BWWWWWWWB..........",
    ".............BBBBBBBBB..........",
};

} // namespace

QuillAppBase* GetApp() {
    return g_app;
}

// ---------------------------------------------------------------------------
// Construction: defaults only; nothing touches the platform until Init.

QuillAppBase::QuillAppBase() : m_companyName(kCompanyName), m_title(kAppTitle), m_version(kAppVersion) {
    g_app = this;
    Graphics::SetHost(this);
    SetWidgetHost(this);
    SetSoundHost(this);
}

void QuillAppBase::ForgetApp(QuillAppBase* app) {
    if (g_app != app)
        return;
    g_app = nullptr;
    Graphics::SetHost(nullptr);
    SetWidgetHost(nullptr);
    SetSoundHost(nullptr);
}

// ---------------------------------------------------------------------------
// Start-up

bool QuillAppBase::Init() {
    // A running copy has been asked to come forward; this one leaves without
    // a window and without touching the log.
    const std::string key = WideToNarrow(m_title) + "-" + kInstanceKeySuffix;
    if (KMiscTools::isAlreadyRunning(key.c_str())) {
        m_foundRunningCopy = true;
        return false;
    }
    m_instanceClaimed = true;

    // Data paths are relative to the program's folder.
    const std::string folder = m_programFolder.empty() ? KMiscTools::makeFilePath("") : m_programFolder;
    std::error_code error;
    std::filesystem::current_path(folder, error);

    OpenLog();
    if (error)
        KMiscTools::log("Quill::QuillAppBase::Init: WARNING : cannot enter the program folder \"%s\"", folder.c_str());
    ReadSettings();
    LoadStrings();
    // The first engine sound starts the sound device and its pump thread,
    // so sound runs before the window exists.
    m_musicManager = new MusicManager();

    if (!CreateRenderWindow()) {
        KMiscTools::log("Quill:QuillAppBase::Init :Error: Creating Render Device!");
        Shutdown();
        return false;
    }

    // The window class has no cursor of its own here: the pointer shape is
    // whatever SetCursor last chose.
    SetCursor(0);
    CreateDragCursor();
    m_window->setMaxFrameRate(0);
    m_window->setEventHandler(&QuillAppBase::EventCallback);
    m_window->setPreEventHandler(&QuillAppBase::WindowHook);

    SetUpScreenImage();

    m_resourceManager = new ResourceManager();
    m_imageManager = new ImageManager();
    m_fontManager = new FontManager();
    m_soundManager = new SoundManager();
    m_resourceManager->SetManagers(m_imageManager, m_soundManager, m_musicManager, m_fontManager);
    // Bitmap fonts load their glyph pages through the shared images.
    QuillFont::SetImageManager(m_imageManager);
    m_resourceManager->SetShutdownHandler([this] { Shutdown(); });
    m_graphics = new Graphics(m_screenImage);
    m_widgetManager = new WidgetManager(this);

    ApplyVolumes();

    const Rect area(0, 0, m_window->getWidth(), m_window->getHeight());
    m_widgetManager->SetScreenArea(area, area);

    SetUpGlyphSet();
    // A log that could not be opened was found before there was a window.
    ShowUnwritableBox();
    PostInit();
    return true;
}

bool QuillAppBase::CreateRenderWindow() {
    std::deque<int> renderers = {3, 0, 1};
    while (!m_window && !renderers.empty()) {
        const int code = renderers.front();
        renderers.pop_front();
        KWindow* window = KMiscTools::createKWindow(code, 0);
        if (!window)
            continue;
        m_rendererCode = code;
        m_screenWidth = window->getDesktopWidth();
        m_screenHeight = window->getDesktopHeight();

        // Square-ish and very wide desktops show the game stretched: the
        // pillarbox would either be a sliver or most of the screen.
        const float ratio = float(m_screenWidth) / float(m_screenHeight);
        m_noAspectCorrection = ratio <= 1.26f || ratio >= 2.12f;
        const bool wide = m_registry ? m_registry->GetBoolean(L"isWideScreen", true) : true;
        window->setAspectCorrection(m_noAspectCorrection ? false : wide);

        // A desktop of exactly the game's size can only show it full screen.
        if (m_screenWidth == 800 && m_screenHeight == 600) {
            window->setFullScreenLocked(true);
            m_windowed = false;
        }
        const std::string title = WideToNarrow(m_title);
        if (window->createGameWindow(m_width, m_height, m_colorDepth, m_windowed, title.c_str(), 0)) {
            m_window = window;
        } else {
            delete window;
        }
    }
    return m_window != nullptr;
}

void QuillAppBase::CreateDragCursor() {
    m_dragCursor.assign(32 * 32, 0u);
    for (size_t row = 0; row < std::size(kDragRows); ++row)
        for (int column = 0; column < 32; ++column) {
            const char c = kDragRows[row][column];
            uint32_t& pixel = m_dragCursor[(row + kDragFirstRow) * 32 + size_t(column)];
            pixel = c == 'B' ? 0xFF000000u : c == 'W' ? 0xFFFFFFFFu : 0u;
        }
}

void QuillAppBase::SetUpScreenImage() {
    if (!m_renderToTexture)
        return;
    m_screenImage = new QuillImage();
    KGraphic* graphic = m_screenImage->GetGraphic();
    m_renderToTexture = graphic && graphic->makeRenderTarget(m_width, m_height, true, false, false);
    if (m_renderToTexture) {
        graphic->clearRenderTarget();
    } else {
        // Drawing goes straight to the back buffer.
        KMiscTools::log("Quill::QuillAppBase::Init: WARNING : no screen render target, drawing to the back buffer");
        delete m_screenImage;
        m_screenImage = nullptr;
    }
}

void QuillAppBase::SetUpGlyphSet() {
    KText::setDefaultEncoding(2);
    const std::wstring glyphs = m_strings ? m_strings->GetString(L"IDS_STR_LIST") : std::wstring();
    const void* texts[] = {glyphs.c_str()};
    KTrueText::setCharacterSet(1, texts, 2);
}

void QuillAppBase::OpenLog() {
    const std::string folder = WideToNarrow(GetAppDataFolder());
    if (IsAppDataFolderMissing())
        ReportUnwritableUserFolder("it cannot be created");
    char path[260];
    const int length = std::snprintf(path, sizeof path, "%slog.txt", folder.c_str());
    // A cut path would name some other file, outside the user folder.
    if (length < 0 || size_t(length) >= sizeof path) {
        KMiscTools::log("Quill::QuillAppBase::OpenLog: WARNING : the user folder's path is too long for the log");
        return;
    }
    const std::string title = WideToNarrow(m_title), version = WideToNarrow(m_version);
    KMiscTools::openLogFile(path, title.c_str(), version.c_str());
    if (!KMiscTools::isLogFileOpen())
        ReportUnwritableUserFolder("the log file cannot be opened");
}

bool QuillAppBase::LoadStrings() {
    if (!m_strings)
        m_strings = new QuillProperties();
    QuillPropertiesParser parser(m_strings);
    return parser.ParsePropertiesFile(kStringTablePath);
}

// ---------------------------------------------------------------------------
// Plain accessors

void QuillAppBase::SetTitle(const std::string& title) {
    m_title = NarrowToWide(title);
}
void QuillAppBase::SetTitle(const std::wstring& title) {
    m_title = title;
}
void QuillAppBase::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
}
void QuillAppBase::SetColorDepth(int depth) {
    m_colorDepth = depth;
}
int QuillAppBase::GetWidth() {
    return m_width;
}
int QuillAppBase::GetHeight() {
    return m_height;
}
bool QuillAppBase::GetDebugKeysEnabled() {
    return m_debugKeys;
}
void QuillAppBase::SetDebugKeysEnabled(bool enabled) {
    m_debugKeys = enabled;
}
KWindow* QuillAppBase::GetWindow() {
    return m_window;
}
void QuillAppBase::Log(const char* text) {
    KMiscTools::log("%s", text ? text : "");
}
bool QuillAppBase::IsOpenGL() {
    return m_rendererCode == 1;
}
bool QuillAppBase::IsActive() {
    return m_window ? m_window->hasFocus() : true;
}
bool QuillAppBase::IsShutdown() {
    return m_shutdown;
}
void QuillAppBase::Shutdown() {
    m_shutdown = true;
}
bool QuillAppBase::IsVSyncTiming() {
    return m_waitForVSync && !m_vsyncTimingBroken;
}
void QuillAppBase::SetWaitForVSync(bool on) {
    m_waitForVSync = on;
}
MusicManager* QuillAppBase::GetMusicManager() {
    return m_musicManager;
}
SoundManager* QuillAppBase::GetSoundManager() {
    return m_soundManager;
}
ImageManager* QuillAppBase::GetImageManager() {
    return m_imageManager;
}
FontManager* QuillAppBase::GetFontManager() {
    return m_fontManager;
}
WidgetManager* QuillAppBase::GetWidgetManager() {
    return m_widgetManager;
}
ResourceManager* QuillAppBase::GetResourceManager() {
    return m_resourceManager;
}
QuillProperties* QuillAppBase::GetRegistry() {
    return m_registry;
}
QuillProperties* QuillAppBase::GetStrings() {
    return m_strings;
}
void QuillAppBase::CopyToClipboard(const std::wstring& text) {
    CopyTextToClipboard(text);
}
std::wstring QuillAppBase::GetClipboard() {
    return GetClipboardText();
}
bool QuillAppBase::IsWindowed() {
    return m_windowed;
}
int QuillAppBase::GetScreenWidth() {
    return m_screenWidth;
}
int QuillAppBase::GetScreenHeight() {
    return m_screenHeight;
}
int QuillAppBase::GetCursor() {
    return m_cursor;
}
bool QuillAppBase::GetCustomCursorsEnabled() {
    return m_customCursors;
}
bool QuillAppBase::DebugKeyDown(int) {
    return false;
}
void QuillAppBase::BeginPopup() {
    if (m_window)
        m_window->leaveFullScreenUntilFlip();
}

// Without this word a player on a full disk or a read-only folder would play
// for hours and find nothing kept.
void QuillAppBase::ReportUnwritableUserFolder(const char* what) {
    if (m_unwritableReported)
        return;
    m_unwritableReported = true;
    const std::string folder = WideToNarrow(GetAppDataFolder());
    std::fprintf(stderr, "%s: nothing will be saved: the user folder \"%s\" cannot be written (%s)\n",
                 WideToNarrow(m_title).c_str(), folder.c_str(), what);
    std::fflush(stderr);
    KMiscTools::log("Quill::QuillAppBase: WARNING : nothing will be saved: the user folder \"%s\" cannot be written "
                    "(%s)",
                    folder.c_str(), what);
    // A game on its way out has no player left to read the box, and a box
    // would hold the exit until someone closed it: the log line is all.
    if (m_shutdown || m_shuttingDown.load())
        return;
    m_unwritableBoxPending = true;
    ShowUnwritableBox();
}

void QuillAppBase::ShowUnwritableBox() {
    if (!m_unwritableBoxPending || !m_window)
        return;
    m_unwritableBoxPending = false;
    // The system's box does not wrap its lines: each is kept short, the
    // folder on one of its own.
    ShowMessageBox(m_title, L"The game cannot write to its folder\n\"" + GetAppDataFolder() +
                                L"\"\n(the disk may be full or the folder read-only).\n\nYou can play on, but your\n"
                                L"progress and settings will not be saved.");
}

void QuillAppBase::ShowMessageBox(const std::wstring& caption, const std::wstring& text) {
    if (!m_window)
        return;
    BeginPopup();
    KMiscTools::messageBox(WideToNarrow(caption).c_str(), WideToNarrow(text).c_str());
    EndPopup();
}

// ---------------------------------------------------------------------------
// Screen modes

void QuillAppBase::SetWindowed(bool windowed) {
    if (windowed == m_windowed || !m_window)
        return;
    if (m_window->toggleFullScreen(!windowed))
        m_windowed = windowed;
}

bool QuillAppBase::ToggleFullScreen() {
    if (!m_window)
        return false;
    const bool switched = m_window->toggleFullScreen(m_windowed);
    if (switched)
        m_windowed = !m_windowed;
    return switched;
}

void QuillAppBase::SwitchScreenMode(bool windowed, bool, bool) {
    SwitchScreenMode(windowed);
}

void QuillAppBase::SwitchScreenMode(bool windowed) {
    if (windowed && m_windowed)
        return;
    if (m_window && m_window->toggleFullScreen(!windowed))
        m_windowed = windowed;
}

void QuillAppBase::SwitchScreenMode() {
    SwitchScreenMode(!m_windowed);
}

// ---------------------------------------------------------------------------
// Cursors

void QuillAppBase::SetCursor(int cursor) {
    if (cursor >= 0 && cursor < kCursorCount) {
        m_frameRequested = m_frameRequested || cursor != m_cursor;
        m_cursor = cursor;
        if (m_window)
            m_window->setCursorIndex(cursor);
    }
    // The window draws its own picture of this cursor: the system one hides.
    if (m_window && m_window->getCursorGraphic(m_cursor) && m_window->isGraphicCursor()) {
        KMiscTools::hideMouseCursor();
        return;
    }
    KMiscTools::showMouseCursor();
    ApplySystemCursor();
}

void QuillAppBase::ApplySystemCursor() {
    namespace desk = plat::desktop;
    using Shape = desk::SystemCursor;
    // The desktop has no diagonal sizing shapes: both diagonals show the
    // four-way one.
    static const Shape kShapes[kCursorCount] = {
        Shape::Arrow,  Shape::Hand,    Shape::Arrow,  Shape::IBeam, Shape::No,    Shape::SizeAll, Shape::SizeAll,
        Shape::SizeNS, Shape::SizeAll, Shape::SizeWE, Shape::Wait,  Shape::Arrow, Shape::Arrow};
    if (m_cursor == 2 && !m_dragCursor.empty()) {
        desk::setCursorImage(m_dragCursor.data(), 32, 32, kDragHotX, kDragHotY);
    } else if (m_cursor == 11 || m_cursor == 12) {
        static const uint32_t kNothing = 0;
        desk::setCursorImage(&kNothing, 1, 1, 0, 0);
    } else {
        desk::setSystemCursor(kShapes[m_cursor]);
    }
}

void QuillAppBase::SetCursorImage(int index, QuillImage* image) {
    if (m_window)
        m_window->setCursorGraphic(index, image ? image->GetGraphic() : nullptr);
}

void QuillAppBase::EnableCustomCursors(bool on) {
    m_customCursors = on;
    if (m_window)
        m_window->setGraphicCursor(on);
    SetCursor(m_cursor);
}

// ---------------------------------------------------------------------------
// Loading thread

void QuillAppBase::LoadingThreadEntry(void* user, int32_t) {
    auto* app = static_cast<QuillAppBase*>(user);
    app->LoadingThreadProc();
    app->m_loadingProcReturned.store(true);
}

// Once shutdown has begun no loader starts: a screen that starts its load
// while the screens are torn down would run on after the managers it
// loads into are deleted.
void QuillAppBase::StartLoadingThread() {
    if (m_loadingStarted.load() || m_shuttingDown.load())
        return;
    m_loadingRunning.store(true);
    m_loadingStarted.store(true);
    delete m_loadingThread;
    m_loadingThread = new KSysThread(&QuillAppBase::LoadingThreadEntry, this, 0);
    m_loadingThread->setThreadPriority(1);
}

float QuillAppBase::GetLoadingThreadProgress() {
    if (m_loadingCompleted.load())
        return 1.0f;
    const int total = m_loadingTaskTotal.load();
    if (!m_loadingStarted.load() || total == 0)
        return 0.0f;
    return std::min(1.0f, float(m_loadingTasksDone.load()) / float(total));
}

void QuillAppBase::WaitForLoadingThread() {
    while (m_loadingStarted.load() && !m_loadingProcReturned.load())
        SleepFor(20);
    if (m_loadingThread)
        m_loadingThread->waitForCompletion();
}

} // namespace Quill
