/*
 * Keeps one process-wide set of services: a text log, a millisecond clock, path building, key and
 * mouse mapping, the drawn cursor and crash reporting. Their state sits in three file-level
 * objects, g_clock, g_log and g_tools, and a global instance fills them in before main starts. Log
 * lines written before a file is open collect in a buffer, and openLogFile moves them to the file.
 * After a fatal signal a flag sends logging down a separate route that takes no lock and writes
 * straight to the descriptor. Mouse and cursor calls need attachWindow first; without a window,
 * positions read as 0 and the cursor is not drawn.
 */
#include "engine/system/KMiscTools.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KResource.h"
#include "engine/system/KSafeFormat.h"
#include "engine/window/KWindow.h"
#include "platform/desktop/Input.h"
#include "platform/system/Clock.h"
#include "platform/system/Crash.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/Thread.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

// Paths kept in buffers of this size are cut to 259 characters plus the terminator.
constexpr size_t kPathSize = 260;
constexpr size_t kPreOpenSize = 8192;

// startCount is the origin when the counter is available, startTime when it is not; initClock sets
// just the one that applies.
struct ClockState {
    bool counterAvailable = false;
    uint64_t frequency = 0;
    uint64_t startCount = 0;
    uint32_t startTime = 0;
    bool started = false;
};

// The lock guards the file, the pre-open buffer and the formatting buffers of the ordinary log
// path. utcOffset and crashing are atomic because the crash path reads them without that lock.
struct LogState {
    std::mutex lock;
    std::FILE* file = nullptr;
    // Descriptor of the open file, kept beside it so the crash path can write without going
    // through stdio; -1 means lines go to the pre-open buffer there.
    int fd = -1;
    // The process that opened the log: a child forked by a library (the
    // desktop's message box does so) must not close it with its own exit.
    int ownerPid = 0;
    // Raw bytes without a terminator; fill says how many are valid.
    char preOpen[kPreOpenSize] = {};
    size_t fill = 0;
    bool preOpenFull = false;
    bool exitRegistered = false;
    // Local time minus UTC, kept from the last ordinary line so the crash
    // path can stamp its lines without the time-zone code.
    std::atomic<long> utcOffset{0};
    // Set once by the crash filter and not cleared again. log and closeLogAtExit test it before
    // they touch the lock.
    std::atomic<bool> crashing{false};
};

struct ToolState {
    bool initialized = false;
    char osDescription[256] = {};
    char osName[261] = {};
    char programFolder[kPathSize] = {};
    char userName[256] = {};
    char filePath[kPathSize] = {};
    KWindow* currentWindow = nullptr;
    // Set while a window is attached; separate from currentWindow, which serves event processing
    // and message boxes.
    KWindow* cursorWindow = nullptr;
    int mouseOffsetX = 0;
    int mouseOffsetY = 0;
    float mouseScaleX = 1.0f;
    float mouseScaleY = 1.0f;
    bool cursorHidden = false;
    KGraphic* defaultCursor = nullptr;
    std::wstring windowClassName;
    bool windowClassNameSet = false;
    // Virtual-key number to engine key, the inverse of kKeyTable; 100 marks a number with no
    // engine key.
    int reverseKeys[256] = {};
};

ClockState g_clock;
LogState g_log;
ToolState g_tools;

// Engine key code to virtual-key number; 100 (none) has no key.
constexpr int kKeyTable[101] = {
    37,  38,  40,  39,  32,  16,  16,  13,  17,  17,                          // 0-9
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,               // 10-21 F1-F12
    8,   9,   27,                                                             // 22-24
    65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,           // 25-37 A-M
    78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,           // 38-50 N-Z
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57,                          // 51-60 0-9
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105,                         // 61-70 pad 0-9
    106, 107, 109, 110, 111,                                                  // 71-75 pad operators
    12,  18,  91,  92,  144, 145,                                             // 76-81
    186, 187, 188, 189, 190, 191, 192,                                        // 82-88
    219, 220, 221, 222,                                                       // 89-92
    35,  36,  46,  45,  44,  33,  34,                                         // 93-99
    -1,                                                                       // 100
};

// The built-in cursor: a 16 x 23 PNG arrow, dark outline and light fill,
// its tip at pixel (1, 1).
const unsigned char kDefaultCursorPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x17, 0x08, 0x06, 0x00, 0x00, 0x00, 0x02, 0xF6, 0xCF,
    0xD9, 0x00, 0x00, 0x00, 0x69, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xB5, 0xD4, 0xB1, 0x0E, 0x00,
    0x10, 0x0C, 0x04, 0x50, 0x1F, 0x61, 0xF4, 0xFF, 0xDF, 0x67, 0xB6, 0x10, 0x43, 0x13, 0x91, 0xD2,
    0x6B, 0x8F, 0x26, 0x26, 0xFA, 0x22, 0x8D, 0x93, 0xD2, 0x8B, 0xCA, 0xB9, 0x74, 0x1A, 0xA0, 0x90,
    0xD9, 0xDC, 0x5A, 0x8D, 0x23, 0x02, 0x84, 0x91, 0x15, 0x08, 0x21, 0x3B, 0xE0, 0x46, 0x34, 0xC0,
    0x85, 0x9C, 0x00, 0x18, 0xB9, 0x01, 0x10, 0x62, 0x01, 0x26, 0x82, 0x00, 0x57, 0xC4, 0x9A, 0xC1,
    0xBE, 0xA0, 0x77, 0x10, 0x1E, 0xA2, 0x34, 0xB8, 0x10, 0x2D, 0x0B, 0x6E, 0x40, 0x3B, 0x04, 0x23,
    0xA7, 0x4D, 0x3A, 0x64, 0xCF, 0x93, 0x4A, 0xDD, 0x82, 0xFE, 0xF6, 0xBE, 0xD5, 0x00, 0x0D, 0x76,
    0x54, 0x5E, 0xD5, 0x58, 0xC6, 0x44, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
    0x60, 0x82,
};

// A null source gives an empty string, and a long one is cut to cap - 1 characters, so the result
// is terminated either way.
void copyText(char* dst, size_t cap, const char* src) {
    std::snprintf(dst, cap, "%s", src ? src : "");
}

// Appends to the pre-open buffer; once a line does not fit, the part that
// fits is kept and later lines are dropped until the buffer is emptied.
void storePreOpen(const char* line, size_t len) {
    if (g_log.preOpenFull)
        return;
    // With 8000 bytes stored and a 300-byte line, room is 192: those 192 bytes are kept and the
    // full flag is set. A line that fits exactly leaves the flag clear, and the next non-empty one
    // sets it.
    const size_t room = kPreOpenSize - g_log.fill;
    const size_t take = len < room ? len : room;
    std::memcpy(g_log.preOpen + g_log.fill, line, take);
    g_log.fill += take;
    if (take < len)
        g_log.preOpenFull = true;
}

// The ordinary log path calls this with the log lock held. Flushing after each line hands it to
// the system at once, so it does not sit in a stdio buffer if the process dies.
void emitLine(const char* line, size_t len) {
    if (g_log.file) {
        std::fwrite(line, 1, len, g_log.file);
        std::fflush(g_log.file);
    } else {
        storePreOpen(line, len);
    }
}

// Lets the crash path call safeFormat with plain arguments; the returned length is used as the
// number of bytes to write.
size_t safeLine(char* out, size_t cap, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const size_t n = safeFormat(out, cap, format, args);
    va_end(args);
    return n;
}

// The crash path: no lock (the crashing thread may hold it), no stdio
// buffers and no time-zone code; the line goes straight to the file.
void logFromCrash(const char* format, va_list args) {
    // Static, because together they take about 4 KB and the crash handler runs on an alternate
    // stack.
    static char text[2048];
    static char line[2060];
    safeFormat(text, sizeof(text), format, args);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long local = long(now.tv_sec) + g_log.utcOffset.load();
    // The second modulo keeps the result in 0 to 86399 even for a negative time: -3600 becomes
    // 82800, which prints as 23:00:00.
    const long daySeconds = ((local % 86400) + 86400) % 86400;
    const size_t len = safeLine(line, sizeof(line), "%02d:%02d:%02d: %s\n", int(daySeconds / 3600),
                                int(daySeconds / 60 % 60), int(daySeconds % 60), text);
    if (g_log.fd >= 0)
        plat::writeAll(g_log.fd, line, len);
    else
        storePreOpen(line, len);
}

// Parallel to kExceptionCodes: entry i here names code i there, so an addition or a move must be
// made in both arrays at the same place.
const char* const kExceptionNames[] = {
    "EXCEPTION_ACCESS_VIOLATION",      "EXCEPTION_ARRAY_BOUNDS_EXCEEDED",    "EXCEPTION_BREAKPOINT",
    "EXCEPTION_DATATYPE_MISALIGNMENT", "EXCEPTION_FLT_DENORMAL_OPERAND",     "EXCEPTION_FLT_DIVIDE_BY_ZERO",
    "EXCEPTION_FLT_INEXACT_RESULT",    "EXCEPTION_FLT_INVALID_OPERATION",    "EXCEPTION_FLT_OVERFLOW",
    "EXCEPTION_FLT_STACK_CHECK",       "EXCEPTION_FLT_UNDERFLOW",            "EXCEPTION_ILLEGAL_INSTRUCTION",
    "EXCEPTION_IN_PAGE_ERROR",         "EXCEPTION_INT_DIVIDE_BY_ZERO",       "EXCEPTION_INT_OVERFLOW",
    "EXCEPTION_INVALID_DISPOSITION",   "EXCEPTION_NONCONTINUABLE_EXCEPTION", "EXCEPTION_PRIV_INSTRUCTION",
    "EXCEPTION_SINGLE_STEP",           "EXCEPTION_STACK_OVERFLOW",
};
const uint32_t kExceptionCodes[] = {
    plat::crashcode::AccessViolation,     plat::crashcode::ArrayBoundsExceeded,
    plat::crashcode::Breakpoint,          plat::crashcode::DatatypeMisalignment,
    plat::crashcode::FltDenormalOperand,  plat::crashcode::FltDivideByZero,
    plat::crashcode::FltInexactResult,    plat::crashcode::FltInvalidOperation,
    plat::crashcode::FltOverflow,         plat::crashcode::FltStackCheck,
    plat::crashcode::FltUnderflow,        plat::crashcode::IllegalInstruction,
    plat::crashcode::InPageError,         plat::crashcode::IntDivideByZero,
    plat::crashcode::IntOverflow,         plat::crashcode::InvalidDisposition,
    plat::crashcode::NoncontinuableException, plat::crashcode::PrivInstruction,
    plat::crashcode::SingleStep,          plat::crashcode::StackOverflow,
};

KCrashCallback g_crashCallback = nullptr;
// Thread id of the thread that reports the crash; 0 while there has been none.
std::atomic<int> g_crashOwner{0};

// Linear search over the code array; a code that is not listed gives "UNKNOWN" rather than null,
// so the result can be printed directly.
const char* exceptionName(uint32_t code) {
    for (size_t i = 0; i < sizeof(kExceptionCodes) / sizeof(kExceptionCodes[0]); ++i)
        if (kExceptionCodes[i] == code)
            return kExceptionNames[i];
    return "UNKNOWN";
}

// Runs inside the fatal-signal handler, on its alternate stack.
void exceptionFilter(const plat::CrashReport& report) {
    const char* name = exceptionName(report.code);
    // The crash lock is taken and never released: a second thread that
    // crashes meanwhile stops here for good while the first one reports.
    const int self = plat::currentThreadId();
    int expected = 0;
    // When the exchange fails, expected receives the id of the current owner. That tells a second
    // crash on the reporting thread from a crash on another thread.
    if (!g_crashOwner.compare_exchange_strong(expected, self)) {
        if (expected == self)
            return; // a fault inside the report itself: end at once
        plat::blockForever();
    }
    // Must come before the callback: log calls made inside it would otherwise wait for a lock that
    // the crashed thread may itself hold.
    g_log.crashing.store(true);
    if (KCrashCallback cb = g_crashCallback)
        cb(false, report.code, name, report.addressKnown, report.faultAddress, nullptr, 0, report.frameCount,
           report.frames, report.modules);
    // Ends the log here, since a process that dies from a signal does not run its exit handlers.
    KMiscTools::closeLogAtExit();
}

// Defined after g_clock, g_log and g_tools so that they are constructed before its constructor
// uses them and destroyed after its destructor has run.
KMiscTools g_instance;

} // namespace

KMiscTools::KMiscTools() { initialize(); }

// Counterpart of the createArchive call at the end of initialize.
KMiscTools::~KMiscTools() { KResource::destroyArchive(); }

// The first call does the work and later ones return at once, so constructing another instance is
// harmless. The flag is set before anything else, which also stops a nested call.
void KMiscTools::initialize() {
    if (g_tools.initialized)
        return;
    g_tools.initialized = true;

    const plat::OsVersion os = plat::osVersion();
    copyText(g_tools.osName, sizeof(g_tools.osName), os.name.c_str());
    const std::string description = "Linux " + std::to_string(os.major) + "." + std::to_string(os.minor) +
                                    " build " + std::to_string(os.build) + " (" + g_tools.osName + ")";
    copyText(g_tools.osDescription, sizeof(g_tools.osDescription), description.c_str());
    log("System: running on %s", g_tools.osDescription);

    initClock();

    std::string folder = plat::programPath();
    // "/opt/game/bin" gives "/opt/game". A slash at position 0, as in "/bin", keeps that one
    // character and gives "/"; a path without a slash gives ".".
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    copyText(g_tools.programFolder, sizeof(g_tools.programFolder), folder.c_str());
    log("System: data path is %s", g_tools.programFolder);
    log("System: wide data path is %s", g_tools.programFolder);

    copyText(g_tools.userName, sizeof(g_tools.userName), plat::userName().c_str());

    for (int& k : g_tools.reverseKeys)
        k = 100;
    // Where two engine keys share a virtual key, the later one wins: 16 maps back to 6, not 5, and
    // 17 to 9, not 8. Key 100 holds -1 and is skipped, since it cannot be an index.
    for (int key = 0; key <= 100; ++key)
        if (kKeyTable[key] >= 0)
            g_tools.reverseKeys[kKeyTable[key]] = key;

    KResource::createArchive();
}

void KMiscTools::initClock() {
    if (g_clock.started)
        return;
    g_clock.started = true;
    // A frequency of 0 means there is no counter; getMilliseconds then uses the system time and
    // does not divide by this value.
    g_clock.frequency = plat::counterFrequency();
    g_clock.counterAvailable = g_clock.frequency != 0;
    if (g_clock.counterAvailable) {
        g_clock.startCount = plat::counterNow();
        // Threads are left free to run on any core: pinning the main thread
        // would pin every thread it starts later.
        log("System: using high-performance counter");
    } else {
        log("System: using system time");
        g_clock.startTime = plat::systemMilliseconds();
    }
}

const char* KMiscTools::getOSVersionString() { return g_tools.osDescription; }

const char* KMiscTools::getUserName() { return g_tools.userName; }

const char* KMiscTools::getProgramFolder() { return g_tools.programFolder; }

// Returns a shared buffer that the next call overwrites, so copy the result if it must last. With
// the program in "/opt/game", "\data\a.png" gives "/opt/game/data/a.png"; null gives "/opt/game/".
const char* KMiscTools::makeFilePath(const char* relative) {
    const char* p = relative ? relative : "";
    // One leading separator is dropped, so "/tmp/x" is taken relative to the program folder and
    // not as an absolute path.
    if (*p == '/' || *p == ':' || *p == '\\')
        ++p;
    // A second character ":" marks a drive path, which is used without the program folder. Testing
    // p[0] first keeps the read inside an empty string.
    if (p[0] && p[1] == ':')
        copyText(g_tools.filePath, sizeof(g_tools.filePath), p);
    else
        copyText(g_tools.filePath, sizeof(g_tools.filePath), (std::string(g_tools.programFolder) + "/" + p).c_str());
    // This system's separator is "/"; the file layer accepts both.
    for (char* c = g_tools.filePath; *c; ++c)
        if (*c == '\\')
            *c = '/';
    return g_tools.filePath;
}

uint32_t KMiscTools::getMilliseconds() {
    // The start is read when the program starts, from the real clock. The
    // virtual clock counts from its own zero instead, so that the times read
    // under it (and the random draws that mix them in) do not depend on the
    // real moment the process started.
    if (plat::isVirtualClock())
        return static_cast<uint32_t>(plat::counterNow() * 1000ull / plat::counterFrequency());
    // Multiplying before dividing keeps the milliseconds: 2500000 ticks at 1000000 per second give
    // 2500. The 32-bit result wraps after about 49.7 days, so compare times by unsigned
    // subtraction.
    if (g_clock.counterAvailable)
        return static_cast<uint32_t>((plat::counterNow() - g_clock.startCount) * 1000ull / g_clock.frequency);
    return plat::systemMilliseconds() - g_clock.startTime;
}

// On the real clock this is a busy wait that holds the calling thread. With pumpEvents the current
// window handles its events on every turn.
void KMiscTools::pause(int32_t milliseconds, bool pumpEvents) {
    // Under the virtual clock nothing else moves time: the wait advances it
    // instead of spinning forever.
    if (plat::isVirtualClock()) {
        if (pumpEvents && g_tools.currentWindow)
            g_tools.currentWindow->processEvents();
        // The virtual clock is advanced in microseconds, hence the factor of 1000; zero or a
        // negative wait leaves it where it is.
        if (milliseconds > 0)
            plat::advanceVirtualClock(uint64_t(milliseconds) * 1000ull);
        return;
    }
    const uint32_t t0 = getMilliseconds();
    int32_t d = 0;
    do {
        // Unsigned subtraction survives a wrap of the clock: from 4294967290 to 5 is 11 ms. A
        // negative d means that time went backwards, and the wait ends. The body runs before the
        // test, so a wait of 0 still handles events once.
        d = static_cast<int32_t>(getMilliseconds() - t0);
        if (pumpEvents) {
            if (d < 0)
                break;
            if (g_tools.currentWindow)
                g_tools.currentWindow->processEvents();
        }
    } while (d >= 0 && d < milliseconds);
}

void KMiscTools::log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Tested before the lock is taken, because the crashing thread may have been stopped while
    // holding it.
    if (g_log.crashing.load()) {
        logFromCrash(format, args);
        va_end(args);
        return;
    }
    std::lock_guard<std::mutex> guard(g_log.lock);
    // Shared static buffers; the lock taken above keeps two threads from mixing their text.
    static char text[2048];
    static char line[2060];
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // Refreshed with each line so the crash path follows a change of daylight saving time up to
    // the last line logged.
    g_log.utcOffset.store(local.tm_gmtoff);
    // "%02d:%02d:%02d: %s\n": the stamp, the text (at most 2047 characters)
    // and the newline always fit the line buffer.
    std::snprintf(line, 11, "%02u:%02u:%02u: ", unsigned(local.tm_hour) % 24u, unsigned(local.tm_min) % 60u,
                  unsigned(local.tm_sec) % 61u);
    const size_t textLen = std::strlen(text);
    // The stamp takes exactly 10 characters, and the text starts over its terminator. The finished
    // line has no terminator of its own; "abc" gives a length of 14.
    std::memcpy(line + 10, text, textLen);
    line[10 + textLen] = '\n';
    const size_t len = 11 + textLen;
    emitLine(line, len);
}

// Works in two locked sections with a log call between them, because log takes the same
// non-recursive lock. That order puts the start line first in the file and the collected lines
// after it.
void KMiscTools::openLogFile(const char* path, const char* first, const char* second) {
    bool replacedLink = false;
    {
        std::lock_guard<std::mutex> guard(g_log.lock);
        // Opening a second log ends the first one properly. Clearing both handles matters if the
        // new open fails, since lines then return to the pre-open buffer.
        if (g_log.file) {
            std::fputs("End log\n", g_log.file);
            std::fclose(g_log.file);
            g_log.file = nullptr;
            g_log.fd = -1;
        }
        std::FILE* f = plat::openPrivateForWriting(path ? path : "", &replacedLink);
        if (!f)
            return; // lines keep collecting in the pre-open buffer
        g_log.file = f;
        g_log.fd = fileno(f);
        g_log.ownerPid = plat::processId();
    }
    log("Start log: %s %s", first ? first : "", second ? second : "");
    {
        std::lock_guard<std::mutex> guard(g_log.lock);
        if (g_log.file && g_log.fill > 0) {
            std::fwrite(g_log.preOpen, 1, g_log.fill, g_log.file);
            std::fflush(g_log.file);
        }
        // Emptying the buffer and clearing the flag make it ready to collect again once the file
        // is closed.
        g_log.fill = 0;
        g_log.preOpenFull = false;
        // Registered once, however often the log is reopened, so the handler does not pile up.
        if (!g_log.exitRegistered) {
            g_log.exitRegistered = true;
            std::atexit(&KMiscTools::closeLogAtExit);
        }
    }
    // After the lines written before the open, which follow the first line.
    if (replacedLink)
        log("System: the log file was a symbolic link; a new file replaced it");
}

bool KMiscTools::isLogFileOpen() {
    std::lock_guard<std::mutex> guard(g_log.lock);
    return g_log.file != nullptr;
}

// Serves both as the exit handler and as the last step of the crash filter. Without an open file
// the ordinary route does nothing, so repeated calls add no second end line.
void KMiscTools::closeLogAtExit() {
    if (g_log.crashing.load()) {
        // Only the fatal-signal path gets here while crashing.
        if (g_log.fd >= 0) {
            static const char endLine[] = "End log\n";
            plat::writeAll(g_log.fd, endLine, sizeof(endLine) - 1);
        }
        // The stdio file is left alone on this route; clearing the descriptor sends later crash
        // lines to the pre-open buffer.
        g_log.fd = -1;
        return;
    }
    std::lock_guard<std::mutex> guard(g_log.lock);
    if (!g_log.file || g_log.ownerPid != plat::processId())
        return;
    std::fputs("End log\n", g_log.file);
    std::fclose(g_log.file);
    g_log.file = nullptr;
    g_log.fd = -1;
}

bool KMiscTools::isAlreadyRunning(const char* name) {
    std::wstring wide;
    // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes character 0xE9
    // instead of a sign-extended value.
    for (const char* c = name ? name : ""; *c && wide.size() < 255; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    // Prefix and suffix take 15 characters, so names up to 240 characters fit whole within 255; a
    // longer one loses the suffix first. The instance claim below uses the full name.
    g_tools.windowClassName = (L"__zud_wclass_" + wide + L"__").substr(0, 255);
    g_tools.windowClassNameSet = true;
    return plat::SingleInstance::claim(name ? name : "");
}

const std::wstring& KMiscTools::getWindowClassName() { return g_tools.windowClassName; }

bool KMiscTools::isWindowClassNameSet() { return g_tools.windowClassNameSet; }

KWindow* KMiscTools::getCurrentWindow() { return g_tools.currentWindow; }

void KMiscTools::setCurrentWindow(KWindow* window) { g_tools.currentWindow = window; }

// Restores the key map and an identity mouse mapping, so a transform set for an earlier window
// does not carry over; set a new one after this call.
void KMiscTools::attachWindow(KWindow* window) {
    for (int& k : g_tools.reverseKeys)
        k = 100;
    for (int key = 0; key <= 100; ++key)
        if (kKeyTable[key] >= 0)
            g_tools.reverseKeys[kKeyTable[key]] = key;
    g_tools.mouseScaleX = g_tools.mouseScaleY = 1.0f;
    g_tools.mouseOffsetX = 0;
    g_tools.mouseOffsetY = 0;
    g_tools.cursorWindow = window;

    // Frees the graphic of an earlier attach before the pointer is replaced. If no new graphic can
    // be created, the pointer stays null and drawDefaultCursor does nothing.
    deleteDefaultCursorGraphic();
    if (KGraphic* cursor = createKGraphic()) {
        cursor->setTextureQuality(true);
        if (!cursor->loadPictureFromPtr(".png", kDefaultCursorPng, int(sizeof(kDefaultCursorPng)), true, true))
            log("System: built-in cursor picture could not be loaded, WARNING");
        g_tools.defaultCursor = cursor;
    }
}

// Leaves the cursor graphic alive; it goes with deleteDefaultCursorGraphic or the next
// attachWindow.
void KMiscTools::detachWindow() { g_tools.cursorWindow = nullptr; }

KGraphic* KMiscTools::getDefaultCursorGraphic() { return g_tools.defaultCursor; }

void KMiscTools::deleteDefaultCursorGraphic() {
    delete g_tools.defaultCursor;
    g_tools.defaultCursor = nullptr;
}

void KMiscTools::drawDefaultCursor() {
    KGraphic* cursor = g_tools.defaultCursor;
    if (!cursor || !g_tools.cursorWindow)
        return;
    g_tools.cursorWindow->setWorldView(0, 0, 0, 1, false);
    // The arrow's tip is at pixel (1, 1) of the picture, so the picture starts one pixel up and
    // left: a mouse at (100, 50) draws it at (99, 49).
    cursor->blitAlphaRect(0, 0, cursor->getWidth(), cursor->getHeight(), short(getMouseX() - 1),
                          short(getMouseY() - 1), false, false);
}

bool KMiscTools::setMouseTransform(int offsetX, int offsetY, float scale) {
    return setMouseTransform(offsetX, offsetY, scale, scale);
}

bool KMiscTools::setMouseTransform(int offsetX, int offsetY, float scaleX, float scaleY) {
    // Compared before the new values are stored, so a caller can skip work when the same transform
    // is set again.
    const bool changed = offsetX != g_tools.mouseOffsetX || offsetY != g_tools.mouseOffsetY ||
                         scaleX != g_tools.mouseScaleX || scaleY != g_tools.mouseScaleY;
    g_tools.mouseOffsetX = offsetX;
    g_tools.mouseOffsetY = offsetY;
    g_tools.mouseScaleX = scaleX;
    g_tools.mouseScaleY = scaleY;
    return changed;
}

namespace {

// Game coordinate of a client coordinate; half a pixel moves to the centre
// of the client pixel for the mouse, the pointer overlays use the corner.
int toGame(bool xAxis, float half) {
    int x = 0, y = 0;
    if (!g_tools.cursorWindow || !plat::desktop::cursorClientPosition(x, y))
        return 0;
    const float client = xAxis ? float(x) : float(y);
    const float offset = float(xAxis ? g_tools.mouseOffsetX : g_tools.mouseOffsetY);
    // With offset 100 and scale 0.5, client x 300 gives 200.5 * 0.5 = 100.25, so 100. With scale 2
    // and no offset, client 10 gives 21 for the mouse and 20 for the pointer. The cast cuts toward
    // zero, so -0.5 also becomes 0.
    return static_cast<int>((client + half - offset) * (xAxis ? g_tools.mouseScaleX : g_tools.mouseScaleY));
}

} // namespace

int KMiscTools::getMouseX() { return toGame(true, 0.5f); }

int KMiscTools::getMouseY() { return toGame(false, 0.5f); }

int KMiscTools::getPointerX() { return toGame(true, 0.0f); }

int KMiscTools::getPointerY() { return toGame(false, 0.0f); }

void KMiscTools::setMousePosition(int x, int y) {
    // A scale of 0 has no inverse and would divide by zero below.
    if (!g_tools.cursorWindow || g_tools.mouseScaleX == 0.0f || g_tools.mouseScaleY == 0.0f)
        return;
    // Inverse of toGame without the half pixel: game x 100 with scale 0.5 and offset 100 gives
    // client x 300, which reads back as 100.
    const int cx = static_cast<int>(float(x) / g_tools.mouseScaleX + float(g_tools.mouseOffsetX));
    const int cy = static_cast<int>(float(y) / g_tools.mouseScaleY + float(g_tools.mouseOffsetY));
    plat::desktop::warpCursor(cx, cy);
}

void KMiscTools::showMouseCursor() {
    g_tools.cursorHidden = false;
    // showCursor returns a running count; raising it until it reaches 0 cancels any number of
    // earlier hides with one call. hideMouseCursor lowers it below 0 in the same way.
    while (plat::desktop::showCursor(true) < 0) {
    }
}

void KMiscTools::hideMouseCursor() {
    g_tools.cursorHidden = true;
    while (plat::desktop::showCursor(false) >= 0) {
    }
}

bool KMiscTools::isMouseCursorHidden() { return g_tools.cursorHidden; }

bool KMiscTools::isKeyDown(int key) {
    if (key < 0 || key > 100)
        return false;
    const int vk = kKeyTable[key];
    // Key 100 is in range but maps to -1, so it reads as not pressed.
    return vk >= 0 && plat::desktop::isVirtualKeyDown(vk);
}

int KMiscTools::virtualKeyToKey(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 100;
    return g_tools.reverseKeys[virtualKey];
}

int KMiscTools::keyToVirtualKey(int key) { return key < 0 || key > 100 ? -1 : kKeyTable[key]; }

void KMiscTools::messageBox(const char* caption, const char* text) {
    // Must be read first, because showMouseCursor clears the flag that decides whether the cursor
    // is hidden again afterwards.
    const bool wasHidden = g_tools.cursorHidden;
    if (wasHidden)
        showMouseCursor();
    if (g_tools.currentWindow)
        g_tools.currentWindow->leaveFullScreenUntilFlip();
    // Logged before the box opens, so the text is already recorded while the box waits for an
    // answer.
    log("System: message box \"%s\": %s", caption ? caption : "", text ? text : "");
    plat::showMessageBox(caption ? caption : "", text ? text : "");
    if (wasHidden)
        hideMouseCursor();
}

// Mode 0700 gives access to the owner alone; a null path returns false.
bool KMiscTools::createDirectory(const char* path) { return path && plat::createFolder(path, 0700); }

void KMiscTools::enumerateFolder(const char* folder, KFolderCallback callback, void* user) {
    if (!folder || !callback)
        return;
    // The callback's result is handed back to the walker for each entry. The name belongs to the
    // walker's string, so a callback that keeps it must copy it.
    plat::walkFolder(plat::resolveReadPath(folder),
                     [&](const std::string& name, bool isFolder) { return callback(name.c_str(), isFolder, user); });
}

void KMiscTools::setCrashHandler(KCrashCallback callback) {
    // Stored before the filter is installed, so a crash right after installation already finds its
    // callback. Passing null installs no filter.
    g_crashCallback = callback;
    plat::installCrashHandler(callback ? &exceptionFilter : nullptr);
}
