#pragma once

// Reading helpers shared by the settings loaders: the walk over one settings
// file and the attribute conversions. A missing attribute counts as an empty
// value, and an empty or malformed number is 0.

#include "game/settings/SettingsRecords.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quill {

class XMLElement;
class XMLParser;

namespace SettingsXml {

// The file of the in-game settings, read by the master load and by each of
// the in-game loaders in its own walk.
inline constexpr const char* kIngameSettingsFile = "data/properties/settings_ingame.xml";

// While one lives (the master load holds one), a damaged settings file is
// logged once, by the first loader that reads it, however many read it
// after; Damaged() tells which files were. Without one each loader logs.
class DamageReports {
public:
    DamageReports();
    ~DamageReports();
    DamageReports(const DamageReports&) = delete;
    DamageReports& operator=(const DamageReports&) = delete;

    bool Damaged(const char* path) const { return m_files.count(path) > 0; }
    // Whether a damage line for the file is still to be logged.
    static bool FirstReport(const std::string& path);

private:
    std::set<std::string> m_files;
    DamageReports* m_outer;
};

// Opens the file; on failure logs one line naming the loader and the file
// and returns false.
bool Open(XMLParser& parser, const char* path, const char* loader);
// Logs one line when the reader stopped on a parse error.
void ReportFailure(const XMLParser& parser, const char* path, const char* loader);

// Hands every start element of the file to visit, in file order; what was
// read before a parse error stays. False when the file could not be opened
// or did not parse to its end (both logged).
bool WalkStartElements(const char* path, const char* loader, const std::function<void(const XMLElement&)>& visit);

// The start elements of one settings file, read once, so that several
// loaders can each walk the file without reading and parsing it again.
class StartElements {
public:
    explicit StartElements(const char* path);
    ~StartElements();
    StartElements(const StartElements&) = delete;
    StartElements& operator=(const StartElements&) = delete;

    // As WalkStartElements, logging under the loader's name what the read
    // met: a file that could not be opened, or the line where it broke off.
    bool Walk(const char* loader, const std::function<void(const XMLElement&)>& visit) const;

private:
    std::string m_path;
    bool m_opened = false;
    bool m_failed = false;
    int m_failedLine = 0;
    std::wstring m_error;
    std::vector<std::unique_ptr<XMLElement>> m_elements;
    // The sections the kept elements look into; a deque never moves them.
    std::deque<std::wstring> m_sections;
};

bool Contains(std::wstring_view text, std::wstring_view part);
// Whether text contains first immediately followed by second, as the one
// text first + second, without building it.
bool ContainsJoined(std::wstring_view text, std::wstring_view first, std::wstring_view second);
// The name built from a pattern with one "%d", such as "cost_%d".
std::wstring Numbered(const char* format, int number);

// Attribute names are views: the loaders ask for a few thousand attributes
// by literal name, and a lookup makes no copy of the name.

// The attribute's text, or null when the element does not have it.
const std::wstring* Find(const XMLElement& element, std::wstring_view name);
// The strict integer conversion of a text; 0 when malformed.
int32_t IntOf(const std::wstring& text);

int32_t Int(const XMLElement& element, std::wstring_view name);
double Double(const XMLElement& element, std::wstring_view name);
std::wstring Text(const XMLElement& element, std::wstring_view name);
// A text that the game appends to a folder of data/ to make a picture path.
// One that is absolute or climbs above its start would reach outside the
// data folder: it is logged, naming the loader, and read as empty.
std::wstring PathText(const XMLElement& element, std::wstring_view name, const char* loader);
// A value that is exactly 1.
bool Flag(const XMLElement& element, std::wstring_view name);
// A record of integer fields, its first fields read from the attributes
// named in field order; any fields past them keep their start values.
template <class Record, class... Names> Record IntRecord(const XMLElement& element, Names... names) {
    return Record{Int(element, names)...};
}

sPoint Point(const XMLElement& element, std::wstring_view xName, std::wstring_view yName);
// A point of the file that the record keeps in two members.
void ReadXY(const XMLElement& element, std::wstring_view xName, std::wstring_view yName, int32_t& x, int32_t& y);
// The numbered points "<x>%d", "<y>%d" for %d = 1 to count, appended to the
// list in that order.
void AppendPoints(const XMLElement& element, const char* xFormat, const char* yFormat, int count,
                  std::vector<sPoint>& list);
// The fifteen place attributes: x, y, priority, the picture rectangle and
// the stand points of the male, female and blonde staff and the heroine.
sPlace Place(const XMLElement& element);
// The first seven of them; the stand points stay 0.
sPlace Zone(const XMLElement& element);
// Only the picture rectangle, in a placement whose other fields stay 0.
sPlace PicturePlace(const XMLElement& element);
// "pic_x", "pic_y", "pic_wid", "pic_hei"; the small picture stays 0.
sPicRect PicRect(const XMLElement& element);
// The twenty "Male_", "FeMale_", "Blonde_", "Hero_" attributes, "dx" first.
sDeviceAnim DeviceAnim(const XMLElement& element);

// The "Speed" element of the staff and of the heroine: walking speeds by
// staff level, the coffee speed, the bounds of an order's bring time and
// the order tables' working times by staff level and under the coffee.
struct SpeedTargets {
    std::vector<double>& speeds;
    double& bonusSpeed;
    int32_t& bringMin;
    int32_t& bringMax;
    std::vector<int32_t>& takeTimes;
    int32_t& takeBonusTime;
};
void ReadSpeed(const XMLElement& element, const SpeedTargets& to);

// A time in seconds, read as a decimal, in ticks truncated toward zero
// (the coffee times: 2.999 s is 299 ticks).
int32_t TruncatedTicks(const XMLElement& element, std::wstring_view name);
// value x 100 as the 32-bit value it wraps to (seconds to ticks).
int32_t TimesHundred(int32_t value);
// Toward zero, saturated to the 32-bit range; NaN gives 0.
int32_t Truncate(double value);

} // namespace SettingsXml
} // namespace Quill
