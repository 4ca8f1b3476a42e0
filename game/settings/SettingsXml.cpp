#include "game/settings/SettingsXml.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <cmath>

namespace Quill::SettingsXml {

namespace {

const std::wstring* Find(const XMLElement& element, const std::wstring& name) {
    const auto it = element.attributes.find(name);
    return it == element.attributes.end() ? nullptr : &it->second;
}

} // namespace

bool Open(XMLParser& parser, const char* path, const char* loader) {
    if (parser.OpenFile(std::string(path)) && !parser.HasFailed())
        return true;
    KMiscTools::log("Quill::TXML_params::%s: WARNING : cannot read %s", loader, path);
    return false;
}

void ReportFailure(const XMLParser& parser, const char* path, const char* loader) {
    if (parser.HasFailed())
        KMiscTools::log("Quill::TXML_params::%s: WARNING : %s stops at line %d: %ls", loader, path,
                        parser.GetCurrentLine(), parser.GetErrorText().c_str());
}

bool WalkStartElements(const char* path, const char* loader, const std::function<void(const XMLElement&)>& visit) {
    XMLParser parser;
    if (!Open(parser, path, loader))
        return false;
    XMLElement element;
    while (parser.NextElement(&element))
        if (element.type == XMLElement::TYPE_START)
            visit(element);
    ReportFailure(parser, path, loader);
    return !parser.HasFailed();
}

bool Contains(const std::wstring& text, const wchar_t* part) {
    return text.find(part) != std::wstring::npos;
}

std::wstring Numbered(const char* format, int number) {
    return NarrowToWide(FormatString(format, number));
}

int32_t Int(const XMLElement& element, const std::wstring& name) {
    int value = 0;
    if (const std::wstring* text = Find(element, name))
        StringToInt(*text, &value);
    return value;
}

double Double(const XMLElement& element, const std::wstring& name) {
    double value = 0.0;
    if (const std::wstring* text = Find(element, name))
        StringToDouble(*text, &value);
    return value;
}

std::wstring Text(const XMLElement& element, const std::wstring& name) {
    const std::wstring* text = Find(element, name);
    return text ? *text : std::wstring();
}

bool Flag(const XMLElement& element, const std::wstring& name) {
    return Int(element, name) == 1;
}

sPoint Point(const XMLElement& element, const std::wstring& xName, const std::wstring& yName) {
    return {Int(element, xName), Int(element, yName)};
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
    sPlace place;
    place.x = Int(e, L"x");
    place.y = Int(e, L"y");
    place.priority = Int(e, L"priority");
    place.pic_x = Int(e, L"pic_x");
    place.pic_y = Int(e, L"pic_y");
    place.pic_wid = Int(e, L"pic_wid");
    place.pic_hei = Int(e, L"pic_hei");
    return place;
}

sPicRect PicRect(const XMLElement& e) {
    sPicRect rect;
    rect.pic_x = Int(e, L"pic_x");
    rect.pic_y = Int(e, L"pic_y");
    rect.pic_wid = Int(e, L"pic_wid");
    rect.pic_hei = Int(e, L"pic_hei");
    return rect;
}

sDeviceAnim DeviceAnim(const XMLElement& e) {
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

int32_t TimesHundred(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) * 100u);
}

int32_t Truncate(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace Quill::SettingsXml
