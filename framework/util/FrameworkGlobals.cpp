/*
 * Defines the framework's shared constants and a few process-wide helpers. The frame counters and
 * the attribute lists are built on first use and live until the program ends, so callers may keep
 * the references and pointers they get. Debug text is formatted wide, converted and written to
 * standard error.
 */
#include "framework/util/FrameworkGlobals.h"

#include "framework/util/StringUtil.h"

#include <cstdarg>
#include <cstdio>
#include <map>

namespace Quill {

// These strings are built during static initialisation, so initialisers in other source files must
// not rely on them being ready.
const std::wstring kCompanyName = L"VelmoraCraft";
const std::wstring kProductFolder = L"QuillmarshTH";
const std::wstring kAppTitle = L"Quillmarsh: Tavi's Harvest";
const std::wstring kAppVersion = L"1.0";
const std::wstring kStringTablePath = L"data/properties/default.xml";
const std::wstring kShippedSettingsPath = L"data/properties/settings_reg.xml";
const std::wstring kResourceManifestPath = L"data/properties/resources.xml";
const std::wstring kPrintableChars = [] {
    std::wstring s;
    for (wchar_t c = L' '; c <= L'~'; ++c)
        s.push_back(c);
    return s;
}();

const std::wstring kDialogYes = L"YES";
const std::wstring kDialogNo = L"NO";
const std::wstring kDialogOk = L"OK";
const std::wstring kDialogCancel = L"CANCEL";

void FPSCounter::RegisterFrameTick(uint32_t nowMs) {
    // A start of 0 means that no window is open yet.
    if (m_windowStart == 0) {
        m_windowStart = nowMs;
        m_count = 0;
        return;
    }
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps round.
    const uint32_t elapsed = nowMs - m_windowStart;
    if (elapsed > 1000) {
        // With ticks every 20 ms from 1000, the one at 2020 closes the window: 50 ticks counted
        // over 1020 ms give 49. The closing tick itself is counted in the next window.
        m_rate = static_cast<int>(1000.0 / elapsed * m_count);
        m_count = 0;
        m_windowStart = nowMs;
    }
    ++m_count;
}

FPSCounter& DrawFPSCounter() {
    static FPSCounter counter(L"DrawFPS");
    return counter;
}

FPSCounter& DirtyFPSCounter() {
    static FPSCounter counter(L"DirtyFPS");
    return counter;
}

FPSCounter& UpdateFPSCounter() {
    static FPSCounter counter(L"Update  FPS");
    return counter;
}

FPSCounter& UpdateFFPSCounter() {
    static FPSCounter counter(L"UpdateF FPS");
    return counter;
}

// Names match exactly, including case.
const std::set<std::wstring>* ResourceAttributeWhitelist(const std::wstring& element) {
    static const std::map<std::wstring, std::set<std::wstring>> lists = {
        {L"SetDefaults", {L"path", L"idprefix"}},
        {L"Image",
         {L"id",         L"path",     L"nopurge",       L"noalpha",  L"alphaimage", L"variant",  L"alphagrid",
          L"noblend",    L"wrapmode", L"rows",          L"cols",     L"total",      L"anim",     L"framedelay",
          L"begindelay", L"enddelay", L"perframedelay", L"framemap", L"colorize",   L"rotation", L"mirrorx",
          L"mirrory",    L"hue",      L"scalex",        L"scaley",   L"alias"}},
        {L"Font", {L"id", L"path", L"variant", L"size", L"alias"}},
        {L"Sound", {L"id", L"path", L"volume", L"alias"}},
        {L"Music", {L"id", L"path", L"volume", L"forceload", L"alias"}},
        {L"Movie", {L"id", L"path", L"preload", L"alias"}},
    };
    const auto it = lists.find(element);
    return it == lists.end() ? nullptr : &it->second;
}

void DebugPrintf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = WideToNarrow(FormatWideStringV(format, args));
    va_end(args);
    // The finished text is written as plain characters, so a percent sign in it is not read as a
    // format again.
    std::fputs(text.c_str(), stderr);
}

} // namespace Quill
