#pragma once

#include <cstdint>
#include <set>
#include <string>

// Identity constants, data paths and the process-wide objects the framework
// sets up before the program starts.
namespace Quill {

extern const std::wstring kCompanyName;          // "VelmoraCraft"
extern const std::wstring kProductFolder;        // "QuillmarshTH"
extern const std::wstring kAppTitle;             // "Quillmarsh: Tavi's Harvest"
extern const std::wstring kAppVersion;           // "1.0"
extern const std::wstring kStringTablePath;      // "data/properties/default.xml"
extern const std::wstring kShippedSettingsPath;  // "data/properties/settings_reg.xml"
extern const std::wstring kResourceManifestPath; // "data/properties/resources.xml"
extern const std::wstring kPrintableChars;       // " " to "~"

// Default labels of the two buttons of the standard dialog.
extern const std::wstring kDialogYes, kDialogNo, kDialogOk, kDialogCancel;

// Counts ticks over windows of a little more than a second. The first tick
// only starts the window; the rate is the ticks per second of the last
// closed window.
class FPSCounter {
public:
    explicit FPSCounter(std::wstring name) : m_name(std::move(name)) {}

    void RegisterFrameTick(uint32_t nowMs);
    int GetRate() const { return m_rate; }
    const std::wstring& GetName() const { return m_name; }

private:
    std::wstring m_name;
    int m_count = 0;
    uint32_t m_windowStart = 0;
    int m_rate = 0;
};

FPSCounter& DrawFPSCounter();    // "DrawFPS": presented frames
FPSCounter& DirtyFPSCounter();   // "DirtyFPS": draws that drew something
FPSCounter& UpdateFPSCounter();  // "Update  FPS": fixed updates
FPSCounter& UpdateFFPSCounter(); // "UpdateF FPS": fractional updates

// The attributes each resource-manifest element may carry, by element name
// ("SetDefaults", "Image", "Font", "Sound", "Music", "Movie"); null for any
// other name.
const std::set<std::wstring>* ResourceAttributeWhitelist(const std::wstring& element);

// Writes the formatted text, as UTF-8 and with nothing added, to standard
// error. A text that cannot be converted writes nothing.
void DebugPrintf(const wchar_t* format, ...);

} // namespace Quill
