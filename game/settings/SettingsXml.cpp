/*
 * Reads settings files element by element and turns attribute texts into numbers, points,
 * placements and animation tables. Two walks feed the loaders: WalkStartElements parses the file
 * on each call, while StartElements parses it once in its constructor and replays the kept
 * elements on each Walk. Both pass start elements to a callback, which picks out attributes
 * through Find and the conversions built on it. Failures to open or parse are filtered by
 * DamageReports::FirstReport, which looks at a per-thread pointer to the innermost living
 * DamageReports, so a reporter covers just the loads on its own thread.
 */
#include "game/settings/SettingsXml.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <cmath>

namespace Quill::SettingsXml {

namespace {

// The reports of the load running on this thread, if any.
thread_local DamageReports* g_reports = nullptr;

} // namespace

// Reporters nest like a stack: the new one remembers the current one and takes its place until its
// destructor puts that one back. They must be destroyed in reverse order on the thread that made
// them, or g_reports would be left pointing at a dead object.
DamageReports::DamageReports() : m_outer(g_reports) {
    g_reports = this;
}

DamageReports::~DamageReports() {
    g_reports = m_outer;
}

// Asking also records: the insert marks the path as damaged in the innermost reporter, so a second
// call for it returns false. Call it only once a failure is certain.
bool DamageReports::FirstReport(const std::string& path) {
    return !g_reports || g_reports->m_files.insert(path).second;
}

bool Open(XMLParser& parser, const char* path, const char* loader) {
    if (parser.OpenFile(std::string(path)) && !parser.HasFailed())
        return true;
    if (DamageReports::FirstReport(path))
        KMiscTools::log("Quill::TXML_params::%s: WARNING : cannot read %s", loader, path);
    return false;
}

void ReportFailure(const XMLParser& parser, const char* path, const char* loader) {
    // HasFailed() has to come first, because FirstReport would otherwise mark a file that parsed
    // well as damaged.
    if (parser.HasFailed() && DamageReports::FirstReport(path))
        KMiscTools::log("Quill::TXML_params::%s: WARNING : %s stops at line %d: %ls", loader, path,
                        parser.GetCurrentLine(), parser.GetErrorText().c_str());
}

bool WalkStartElements(const char* path, const char* loader, const std::function<void(const XMLElement&)>& visit) {
    XMLParser parser;
    if (!Open(parser, path, loader))
        return false;
    XMLElement element;
    // The same element is refilled for each node, so visit must copy whatever it wants to keep
    // after it returns.
    while (parser.NextElement(&element))
        if (element.type == XMLElement::TYPE_START)
            visit(element);
    ReportFailure(parser, path, loader);
    return !parser.HasFailed();
}

// Nothing is logged here, since the loader's name is known only to Walk; the outcome is stored for
// it instead.
StartElements::StartElements(const char* path) : m_path(path) {
    XMLParser parser;
    m_opened = parser.OpenFile(m_path) && !parser.HasFailed();
    if (!m_opened)
        return;
    // Each start element is kept as the reader filled it: elements are
    // handed over whole, never copied. A fresh element gets room for the
    // attributes of a large settings element at once, rather than growing
    // its list a few times over.
    const auto fresh = [] {
        auto element = std::make_unique<XMLElement>();
        element->attributeOrder.reserve(32);
        return element;
    };
    auto element = fresh();
    while (parser.NextElement(element.get())) {
        if (element->type == XMLElement::TYPE_START) {
            // The reader's section looks into its own path, which the next
            // node rewrites: a kept element looks into a kept copy instead.
            // Siblings share their parent's path, so one copy serves a run.
            if (m_sections.empty() || m_sections.back() != element->section)
                m_sections.emplace_back(element->section);
            // Only the last copy is compared, so sections running A, A, B, A store three copies.
            element->section = m_sections.back();
            m_elements.push_back(std::move(element));
            // The move left the pointer null, and the loop condition needs an element to fill.
            // Nodes of other types keep the current element for reuse.
            element = fresh();
        }
    }
    m_failed = parser.HasFailed();
    m_failedLine = parser.GetCurrentLine();
    m_error = parser.GetErrorText();
}

// Defined here because destroying the unique_ptr list needs the complete XMLElement, which the
// header only declares.
StartElements::~StartElements() = default;

// False does not mean that nothing was visited: a file that broke off still delivers the elements
// before the break on every call.
bool StartElements::Walk(const char* loader, const std::function<void(const XMLElement&)>& visit) const {
    if (!m_opened) {
        if (DamageReports::FirstReport(m_path))
            KMiscTools::log("Quill::TXML_params::%s: WARNING : cannot read %s", loader, m_path.c_str());
        return false;
    }
    for (const std::unique_ptr<XMLElement>& element : m_elements)
        visit(*element);
    if (m_failed && DamageReports::FirstReport(m_path))
        KMiscTools::log("Quill::TXML_params::%s: WARNING : %s stops at line %d: %ls", loader, m_path.c_str(),
                        m_failedLine, m_error.c_str());
    return !m_failed;
}

bool Contains(std::wstring_view text, std::wstring_view part) {
    return text.find(part) != std::wstring_view::npos;
}

std::wstring Numbered(const char* format, int number) {
    // The loaders build a few thousand names such as "cost_2": the one "%d"
    // is replaced here directly rather than through the formatter.
    std::wstring name;
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 'd') {
            // Eleven characters are the most needed, for -2147483648.
            wchar_t digits[12];
            wchar_t* end = digits + 12;
            wchar_t* first = end;
            // Negating in unsigned arithmetic also works for the smallest int, whose positive
            // value does not fit an int.
            unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
            // Digits come out lowest first, so they are written backwards from the end: 47 stores
            // 7, then 4 before it. Testing after the body gives 0 its one digit.
            do {
                *--first = static_cast<wchar_t>(L'0' + value % 10);
                value /= 10;
            } while (value);
            if (number < 0)
                *--first = L'-';
            name.append(first, end);
            ++c;
        } else {
            name.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
        }
    }
    return name;
}

bool ContainsJoined(std::wstring_view text, std::wstring_view first, std::wstring_view second) {
    // Searching on from at + 1 also finds overlapping matches: in "aaab" with "aa" and "b",
    // position 0 is followed by "a", but position 1 by "b".
    for (size_t at = text.find(first); at != std::wstring_view::npos; at = text.find(first, at + 1)) {
        if (text.substr(at + first.size(), second.size()) == second)
            return true;
    }
    return false;
}

// The pointer leads into the element's own attribute map, not to the shared key, so it lasts until
// the element is refilled or destroyed.
const std::wstring* Find(const XMLElement& element, std::wstring_view name) {
    // The map wants a string key; one per thread, reused, keeps the lookup
    // free of allocations.
    thread_local std::wstring key;
    key.assign(name);
    const auto it = element.attributes.find(key);
    return it == element.attributes.end() ? nullptr : &it->second;
}

int32_t IntOf(const std::wstring& text) {
    int value = 0;
    StringToInt(text, &value);
    return value;
}

int32_t Int(const XMLElement& element, std::wstring_view name) {
    const std::wstring* text = Find(element, name);
    return text ? IntOf(*text) : 0;
}

double Double(const XMLElement& element, std::wstring_view name) {
    double value = 0.0;
    if (const std::wstring* text = Find(element, name))
        StringToDouble(*text, &value);
    return value;
}

std::wstring Text(const XMLElement& element, std::wstring_view name) {
    const std::wstring* text = Find(element, name);
    return text ? *text : std::wstring();
}

std::wstring PathText(const XMLElement& element, std::wstring_view name, const char* loader) {
    std::wstring text = Text(element, name);
    // A plain file name (no separator, dot or drive colon) cannot leave its
    // folder; anything else goes through the full check.
    if (text.find_first_of(L"/\\.:") == std::wstring::npos || IsContainedDataPath(text))
        return text;
    // This line bypasses DamageReports: it is logged at each read, and the file is not marked as
    // damaged.
    KMiscTools::log("Quill::TXML_params::%s: WARNING : refusing the path \"%s\" of %s %s: it leaves the data folder",
                    loader, WideToNarrow(text).c_str(), WideToNarrow(element.value).c_str(),
                    WideToNarrow(std::wstring(name)).c_str());
    return std::wstring();
}

bool Flag(const XMLElement& element, std::wstring_view name) {
    return Int(element, name) == 1;
}

sPoint Point(const XMLElement& element, std::wstring_view xName, std::wstring_view yName) {
    return {Int(element, xName), Int(element, yName)};
}

void ReadXY(const XMLElement& e, std::wstring_view xName, std::wstring_view yName, int32_t& x, int32_t& y) {
    x = Int(e, xName);
    y = Int(e, yName);
}

void AppendPoints(const XMLElement& e, const char* xFormat, const char* yFormat, int count, std::vector<sPoint>& list) {
    // A missing point is still appended, as 0, 0, so point n stays n - 1 places after the list's
    // old end.
    for (int n = 1; n <= count; ++n)
        list.push_back(Point(e, Numbered(xFormat, n), Numbered(yFormat, n)));
}

sPlace Place(const XMLElement& e) {
    sPlace place = Zone(e);
    place.personal_male_x = Int(e, L"personal_male_x");
    place.personal_male_y = Int(e, L"personal_male_y");
    place.personal_FeMale_x = Int(e, L"personal_FeMale_x");
    place.personal_FeMale_y = Int(e, L"personal_FeMale_y");
    place.personal_Blonde_x = Int(e, L"personal_Blonde_x");
    place.personal_Blonde_y = Int(e, L"personal_Blonde_y");
    place.hero_x = Int(e, L"hero_x");
    place.hero_y = Int(e, L"hero_y");
    return place;
}

sPlace Zone(const XMLElement& e) {
    sPlace place = PicturePlace(e);
    place.x = Int(e, L"x");
    place.y = Int(e, L"y");
    place.priority = Int(e, L"priority");
    return place;
}

sPlace PicturePlace(const XMLElement& e) {
    sPlace place;
    place.pic_x = Int(e, L"pic_x");
    place.pic_y = Int(e, L"pic_y");
    place.pic_wid = Int(e, L"pic_wid");
    place.pic_hei = Int(e, L"pic_hei");
    return place;
}

sPicRect PicRect(const XMLElement& e) {
    // The names must follow the field order of sPicRect, because the values are assigned by
    // position.
    return IntRecord<sPicRect>(e, L"pic_x", L"pic_y", L"pic_wid", L"pic_hei");
}

sDeviceAnim DeviceAnim(const XMLElement& e) {
    // This order is the person type index used in the sDeviceAnim lists, so index 2 of dx comes
    // from "Blonde_dx".
    static const wchar_t* const kPeople[] = {L"Male_", L"FeMale_", L"Blonde_", L"Hero_"};
    sDeviceAnim anim;
    const auto readFour = [&](std::vector<int32_t>& list, const wchar_t* suffix) {
        for (const wchar_t* person : kPeople)
            list.push_back(Int(e, std::wstring(person) + suffix));
    };
    readFour(anim.dx, L"dx");
    readFour(anim.dy, L"dy");
    readFour(anim.cols, L"cols");
    readFour(anim.rows, L"rows");
    readFour(anim.cycle_frame, L"cycle_frame");
    return anim;
}

// The lists are appended to, not cleared, so they should arrive empty. Index d of speeds is then
// speed_d, while takeTimes starts at 1 in the file: food_take_time_1 lands at index 0.
void ReadSpeed(const XMLElement& e, const SpeedTargets& to) {
    for (int d = 0; d <= 3; ++d)
        to.speeds.push_back(Double(e, Numbered("speed_%d", d)));
    to.bonusSpeed = Double(e, L"speed_bonus");
    to.bringMin = Int(e, L"order_bring_a");
    to.bringMax = Int(e, L"order_bring_b");
    for (int d = 1; d <= 3; ++d)
        to.takeTimes.push_back(Int(e, Numbered("food_take_time_%d", d)));
    to.takeBonusTime = Int(e, L"food_take_time_bonus");
}

int32_t TruncatedTicks(const XMLElement& e, std::wstring_view name) {
    return Truncate(Double(e, name) * 100.0);
}

int32_t TimesHundred(int32_t value) {
    // Unsigned multiplication makes the wrap well defined: 42949673 x 100 is 4294967300, which
    // wraps to 4.
    return static_cast<int32_t>(static_cast<uint32_t>(value) * 100u);
}

int32_t Truncate(double value) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // The bounds are tested before the cast, because converting a double outside the 32-bit range
    // is undefined. Within it, -2.9 gives -2.
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace Quill::SettingsXml
