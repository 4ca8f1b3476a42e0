/*
 * Keeps the user settings in a registry backed by an XML file, applies volumes and mutes to the
 * sound classes, and takes the application down. ReadSettings creates the registry and fills the
 * member fields from it; until then the registry helpers return false. The volume fields hold the
 * chosen levels even while muted, so WriteSettings can save them unchanged. RunShutdownSequence
 * follows the main loop and saves the settings before it deletes the registry; the destructor then
 * frees whatever is left.
 */
#include "framework/app/QuillAppBase.h"

#include "engine/system/KMiscTools.h"
#include "engine/system/KSysThread.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"
#include "framework/properties/QuillPropertiesWriter.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/MusicSoundBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/Buffer.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/system/LinkOpener.h"
#include "platform/system/SingleInstance.h"

namespace Quill {

namespace {

const wchar_t* const kSettingsFileName = L"settings_reg.xml";
constexpr const char* kSurveyAddress = "https://www.velmoracraft.com/s3/";

// Takes the pointer by reference so that it can null it. The shutdown sequence and the destructor
// name some of the same members, and the second delete then meets a null pointer and does nothing.
template <class T> void DeleteAndForget(T*& object) {
    delete object;
    object = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// User settings

void QuillAppBase::ReadSettings() {
    if (!m_registry)
        m_registry = new QuillProperties();
    // The user's own file comes second, so its values win.
    const std::wstring path = GetAppDataFolder() + kSettingsFileName;
    QuillPropertiesParser(m_registry).ParsePropertiesFile(kShippedSettingsPath);
    QuillPropertiesParser(m_registry).ParsePropertiesFile(path);
    // A save killed before its rename left its temporary file behind; the
    // settings just read are the last ones saved.
    if (FileExists(GetTempFilePath(path)))
        RemoveFile(GetTempFilePath(path));

    // A key found in neither file leaves its member at the value it had before. Only the fields
    // change here; the sound classes get the volumes when the setters or ApplyVolumes run.
    QuillProperties& r = *m_registry;
    if (r.HasBoolean(L"IsWindowed"))
        m_windowed = r.GetBoolean(L"IsWindowed");
    if (r.HasInteger(L"MusicVolume"))
        m_musicVolume = r.GetInteger(L"MusicVolume");
    if (r.HasInteger(L"SfxVolume"))
        m_sfxVolume = r.GetInteger(L"SfxVolume");
    if (r.HasInteger(L"VoiceVolume"))
        m_voiceVolume = r.GetInteger(L"VoiceVolume");
    if (r.HasInteger(L"LocalSoundVolume"))
        m_localSoundVolume = r.GetInteger(L"LocalSoundVolume");
    // A saved mute comes back as one count that is not automatic, so it is saved again as the
    // player's own unless Unmute takes it away.
    if (r.HasBoolean(L"Muted"))
        m_muteCount = r.GetBoolean(L"Muted") ? 1 : 0;
    if (r.HasBoolean(L"WaitForVSync"))
        m_waitForVSync = r.GetBoolean(L"WaitForVSync");
}

// Brings the registry up to date from the fields, then writes all of it. Keys stored through the
// RegistryWrite methods with save off reach the file here too.
void QuillAppBase::WriteSettings() {
    if (!m_registry)
        return;
    QuillProperties& r = *m_registry;
    r.SetBoolean(L"IsWindowed", m_windowed);
    r.SetInteger(L"MusicVolume", m_musicVolume);
    r.SetInteger(L"SfxVolume", m_sfxVolume);
    r.SetInteger(L"VoiceVolume", m_voiceVolume);
    r.SetInteger(L"LocalSoundVolume", m_localSoundVolume);
    // Only a mute the player chose survives a restart.
    r.SetBoolean(L"Muted", m_muteCount - m_autoMuteCount > 0);
    // Once vsync timing proved broken the fallback persists.
    r.SetBoolean(L"WaitForVSync", IsVSyncTiming());
    // Without a window the value already in the registry stays as it was.
    if (m_window)
        r.SetBoolean(L"isWideScreen", m_window->getAspectCorrection());
    WriteRegistryFile();
}

// Needs a registry: the callers here test m_registry first. A failed write is logged and reported
// in this method, which is why they can ignore the result.
bool QuillAppBase::WriteRegistryFile() {
    const std::wstring path = GetAppDataFolder() + kSettingsFileName;
    if (QuillPropertiesWriter(m_registry).WriteXML(path))
        return true;
    KMiscTools::log("Quill::QuillAppBase::WriteSettings: WARNING : the user settings could not be written to \"%s\"",
                    WideToNarrow(path).c_str());
    ReportUnwritableUserFolder("the settings could not be written");
    return false;
}

// False means that out was not touched, so a caller can put its default there beforehand. An empty
// list counts as a missing one.
bool QuillAppBase::RegistryReadStringVector(const std::wstring& key, std::vector<std::wstring>* out) {
    if (!m_registry || !out || !m_registry->HasStringVector(key))
        return false;
    const QuillProperties::StringVector list = m_registry->GetStringVector(key);
    if (list.empty())
        return false;
    out->assign(list.begin(), list.end());
    return true;
}

// Like the integer and boolean readers below, it writes to out only when the key exists with this
// type; on false the caller's value stands.
bool QuillAppBase::RegistryReadString(const std::wstring& key, std::wstring* out) {
    if (!m_registry || !out || !m_registry->HasString(key))
        return false;
    *out = m_registry->GetString(key);
    return true;
}

bool QuillAppBase::RegistryReadInteger(const std::wstring& key, int* out) {
    if (!m_registry || !out || !m_registry->HasInteger(key))
        return false;
    *out = m_registry->GetInteger(key);
    return true;
}

bool QuillAppBase::RegistryReadBoolean(const std::wstring& key, bool* out) {
    if (!m_registry || !out || !m_registry->HasBoolean(key))
        return false;
    *out = m_registry->GetBoolean(key);
    return true;
}

// True means that the registry took the value, not that the file was written. With save off the
// change lives in memory until the next write of the file, at the latest the one in
// RunShutdownSequence; several changes can so share one write. The integer and boolean versions
// keep the same contract.
bool QuillAppBase::RegistryWriteString(const std::wstring& key, const std::wstring& value, bool save) {
    if (!m_registry)
        return false;
    m_registry->SetString(key, value);
    if (save)
        WriteRegistryFile();
    return true;
}

bool QuillAppBase::RegistryWriteInteger(const std::wstring& key, int value, bool save) {
    if (!m_registry)
        return false;
    m_registry->SetInteger(key, value);
    if (save)
        WriteRegistryFile();
    return true;
}

bool QuillAppBase::RegistryWriteBoolean(const std::wstring& key, bool value, bool save) {
    if (!m_registry)
        return false;
    m_registry->SetBoolean(key, value);
    if (save)
        WriteRegistryFile();
    return true;
}

// ---------------------------------------------------------------------------
// Volumes and mute

void QuillAppBase::SetMusicVolume(int volume) {
    // Stored before the manager is tested, so a volume set before the sound system exists is kept
    // for a later ApplyVolumes.
    m_musicVolume = volume;
    if (!m_musicManager)
        return;
    // A mute changes only what is sent out. With a volume of 70, a mute sends 0 while
    // m_musicVolume stays 70, and the last Unmute sends 70 again. The other three setters work the
    // same way.
    const int applied = IsMuted() ? 0 : volume;
    MusicSoundBase::SetGlobalMusicVolume(applied);
    // The media player has a volume of its own, which the global music volume set above does not
    // cover.
    if (m_musicManager->IsMediaPlayerActive())
        KMiscTools::setMp3Volume(applied);
}

void QuillAppBase::SetSfxVolume(int volume) {
    m_sfxVolume = volume;
    if (m_soundManager)
        MusicSoundBase::SetGlobalSoundVolume(IsMuted() ? 0 : volume);
}

void QuillAppBase::SetVoiceVolume(int volume) {
    m_voiceVolume = volume;
    if (m_soundManager)
        MusicSoundBase::SetVoiceVolume(IsMuted() ? 0 : volume);
}

void QuillAppBase::SetLocalSoundVolume(int volume) {
    m_localSoundVolume = volume;
    if (m_soundManager)
        MusicSoundBase::SetLocalSound(IsMuted() ? 0 : volume);
}

int QuillAppBase::GetMusicVolume() {
    return m_musicVolume;
}
int QuillAppBase::GetSfxVolume() {
    return m_sfxVolume;
}
int QuillAppBase::GetVoiceVolume() {
    return m_voiceVolume;
}
int QuillAppBase::GetLocalSoundVolume() {
    return m_localSoundVolume;
}
bool QuillAppBase::IsMuted() {
    return m_muteCount > 0;
}

// Sends the stored values through the setters again, which makes each of them look at the mute
// state anew. Needed after a change of the mute count.
void QuillAppBase::ApplyVolumes() {
    SetMusicVolume(m_musicVolume);
    SetSfxVolume(m_sfxVolume);
    SetVoiceVolume(m_voiceVolume);
    SetLocalSoundVolume(m_localSoundVolume);
}

// Mutes nest, and automatic ones are counted twice so that WriteSettings can tell them apart. A
// player's mute plus an automatic one gives 2 - 1 = 1 and is saved as muted; an automatic one
// alone gives 1 - 1 = 0 and is not.
void QuillAppBase::Mute(bool automatic) {
    ++m_muteCount;
    if (automatic)
        ++m_autoMuteCount;
    if (m_soundManager)
        m_soundManager->MuteLoopingSamples(true);
    // Must follow the change of the count, because the setters ask IsMuted.
    ApplyVolumes();
}

void QuillAppBase::Unmute(bool automatic) {
    // A call without a matching Mute leaves both counts at zero, so a later Mute still takes
    // effect. After two mutes the first Unmute goes from 2 to 1, and the volumes stay at 0 until
    // the second.
    if (m_muteCount > 0) {
        --m_muteCount;
        if (automatic && m_autoMuteCount > 0)
            --m_autoMuteCount;
    }
    if (m_soundManager)
        m_soundManager->MuteLoopingSamples(false);
    ApplyVolumes();
}

// ---------------------------------------------------------------------------
// Focus

void QuillAppBase::GotFocus() {
    // Reached through the event queue, while LostFocus is called as soon as the deactivation
    // arrives.
    MusicSoundBase::ResumeAll();
}

void QuillAppBase::LostFocus() {
    MusicSoundBase::PauseAll();
}

// ---------------------------------------------------------------------------
// Survey page

void QuillAppBase::OpenSurveyLink() {
    // Failure is only logged, so the game carries on without the page. Opened returns from inside
    // the switch; the other results go on to the closing log line.
    const plat::LinkStatus status = plat::openLink(kSurveyAddress);
    switch (status) {
    case plat::LinkStatus::Opened:
        return;
    case plat::LinkStatus::NotFound:
        LogSurveyLinkError(2);
        break;
    case plat::LinkStatus::Denied:
        LogSurveyLinkError(5);
        break;
    case plat::LinkStatus::OutOfMemory:
        LogSurveyLinkError(8);
        break;
    case plat::LinkStatus::Refused:
        KMiscTools::log("Survey Link: only http and https addresses are opened.");
        break;
    case plat::LinkStatus::Failed:
        break;
    }
    KMiscTools::log("Can't open survey link, don't know why:(");
}

// Logs the text listed for the code, and nothing for a code that the table lacks.
void QuillAppBase::LogSurveyLinkError(int code) {
    struct Line {
        int code;
        const char* text;
    };
    static const Line kLines[] = {
        {0, "The operating system is out of memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied access to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .exe file is invalid (non-Win32 .exe or error in .exe image)."},
        {26, "A sharing violation occurred."},
        {27, "The file name association is incomplete or invalid."},
        {28, "The DDE transaction could not be completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
        {31, "There is no application associated with the given file name extension. This error will also be "
             "returned if you attempt to print a file that is not printable."},
        {32, "The specified DLL was not found."},
    };
    for (const Line& line : kLines)
        if (line.code == code) {
            KMiscTools::log("Survey Link: %s", line.text);
            return;
        }
}

// ---------------------------------------------------------------------------
// Crash report

void QuillAppBase::WriteCrashReport(bool isAssert, uint32_t code, const char* name, bool, uintptr_t,
                                    const char* sourceFile, int sourceLine, int frameCount, const uintptr_t* frames,
                                    const char* const* modules) {
    KMiscTools::log("Quill: EXCEPTION CAUGHT: \n\tIsAssert = %s\n\tException Code: %0X\n\t%s\n\tOccurred in %s\n\tOn "
                    "Line: %i\n\t",
                    isAssert ? "true" : "false", unsigned(code), name ? name : "(null)",
                    sourceFile ? sourceFile : "(null)", sourceLine);
    KMiscTools::log("Begin Stack Dump:");
    // A null frame list skips the dump, whatever the count says.
    for (int i = 0; i < frameCount && frames; ++i) {
        const char* module = modules && modules[i] ? modules[i] : "(null)";
        KMiscTools::log("\n\t%s @ %08x", module, unsigned(frames[i]));
    }
}

// ---------------------------------------------------------------------------
// Shutdown

void QuillAppBase::RunShutdownSequence() {
    ProcessSafeDeleteList();
    m_shuttingDown.store(true);
    m_running = false;
    // Nothing the loader may still use is deleted before it has returned.
    WaitForLoadingThread();
    // This is application time, in which GetClock counts a stall as 250 ms at most, so it can fall
    // short of real time. A clock of 90500 prints 90.5.
    KMiscTools::log("Seconds       = %g\r\n", double(unsigned(GetClock())) / 1000.0);
    // Runs while the managers, strings and registry still exist. Widgets it queues for deletion go
    // in the call right after it.
    PreTerminate();
    ProcessSafeDeleteList();
    DeleteAndForget(m_resourceManager);
    if (m_fontManager) {
        m_fontManager->PurgeFonts(true);
        DeleteAndForget(m_fontManager);
    }
    if (m_musicManager) {
        m_musicManager->UnloadAllStreams();
        DeleteAndForget(m_musicManager);
    }
    // Has to come before the registry is deleted, or WriteSettings would return at its null test
    // and save nothing. The window must still be there too, for the aspect setting.
    WriteSettings();
    DeleteAndForget(m_strings);
    DeleteAndForget(m_registry);
    // The window is closed here but its object stays; the destructor deletes it.
    if (m_window)
        m_window->terminate();
}

QuillAppBase::~QuillAppBase() {
    // The drawing facade remembers the open render target process-wide: it
    // must not outlive the screen image.
    if (m_screenImage && Graphics::GetCurrentRenderTarget() == m_screenImage)
        Graphics::EndRenderTarget();
    // After a full shutdown sequence several of these pointers are already null. The list is
    // complete so that an application whose loop never ran is freed as well.
    DeleteAndForget(m_window);
    DeleteAndForget(m_graphics);
    DeleteAndForget(m_screenImage);
    DeleteAndForget(m_resourceManager);
    DeleteAndForget(m_fontManager);
    if (m_imageManager) {
        // QuillFont keeps its own pointer to the image manager. It is cleared before the delete so
        // that it does not dangle, but only if it points to this one.
        if (QuillFont::GetImageManager() == m_imageManager)
            QuillFont::SetImageManager(nullptr);
        m_imageManager->PurgeImages(true);
        DeleteAndForget(m_imageManager);
    }
    if (m_soundManager) {
        m_soundManager->ReleaseAllSamples();
        DeleteAndForget(m_soundManager);
    }
    DeleteAndForget(m_musicManager);
    DeleteAndForget(m_widgetManager);
    // Update deletes the thread object once loading completes; this covers an application that
    // ended sooner.
    DeleteAndForget(m_loadingThread);
    DeleteAndForget(m_strings);
    DeleteAndForget(m_registry);
    m_dragCursor.clear();
    m_events.clear();
    m_safeDeleteList.clear();
    // The lock goes with the process, but the socket beside it would stay.
    if (m_instanceClaimed)
        plat::SingleInstance::release();

    ForgetApp(this);
}

} // namespace Quill
