#pragma once

// Reading helpers shared by the settings loaders: the walk over one settings
// file and the attribute conversions. A missing attribute counts as an empty
// value, and an empty or malformed number is 0.

#include "game/settings/SettingsRecords.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quill {

class XMLElement;
class XMLParser;

namespace SettingsXml {

// Opens the file; on failure logs one line naming the loader and the file
// and returns false.
bool Open(XMLParser& parser, const char* path, const char* loader);
// Logs one line when the reader stopped on a parse error.
void ReportFailure(const XMLParser& parser, const char* path, const char* loader);

// Hands every start element of the file to visit, in file order; what was
// read before a parse error stays. False when the file could not be opened
// or did not parse to its end (both logged).
bool WalkStartElements(const char* path, const char* loader, const std::function<void(const XMLElement&)>& visit);

bool Contains(const std::wstring& text, const wchar_t* part);
// The name built from a printf pattern with one number, such as "cost_%d".
std::wstring Numbered(const char* format, int number);

int32_t Int(const XMLElement& element, const std::wstring& name);
double Double(const XMLElement& element, const std::wstring& name);
std::wstring Text(const XMLElement& element, const std::wstring& name);
// A value that is exactly 1.
bool Flag(const XMLElement& element, const std::wstring& name);

sPoint Point(const XMLElement& element, const std::wstring& xName, const std::wstring& yName);
// The fifteen place attributes: x, y, priority, the picture rectangle and
// the stand points of the male, female and blonde staff and the heroine.
sPlace Place(const XMLElement& element);
// The first seven of them; the stand points stay 0.
sPlace Zone(const XMLElement& element);
// "pic_x", "pic_y", "pic_wid", "pic_hei"; the small picture stays 0.
sPicRect PicRect(const XMLElement& element);
// The twenty "Male_", "FeMale_", "Blonde_", "Hero_" attributes, "dx" first.
sDeviceAnim DeviceAnim(const XMLElement& element);

// value x 100 as the 32-bit value it wraps to (seconds to ticks).
int32_t TimesHundred(int32_t value);
// Toward zero, saturated to the 32-bit range; NaN gives 0.
int32_t Truncate(double value);

} // namespace SettingsXml
} // namespace Quill
