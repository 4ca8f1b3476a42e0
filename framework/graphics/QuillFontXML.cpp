// The bitmap-font description reader: metrics from "BitmapFont", glyph pages
// from the "Plane" elements of "ImagePlanes", and one character record per
// "Char" of "FontTable". Elements are recognised by name at any depth.
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillFont.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include "engine/system/KMiscTools.h"
#include "platform/system/Files.h"

#include <cmath>
#include <cwchar>

namespace Quill {

namespace {

const std::wstring* Attribute(const XMLElement& e, const wchar_t* name) {
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? nullptr : &it->second;
}

// A number that does not fit is pinned to the nearest 32-bit limit, so no
// metric of a hostile file can overflow the arithmetic that follows.
void LogPinned(const wchar_t* name, int pinned) {
    KMiscTools::log("Quill::QuillFont::ParseXMLFile : WARNING : \"%s\" is out of range; %d is used",
                    WideToNarrow(name).c_str(), pinned);
}

int Pinned(long long value, const wchar_t* name) {
    bool outOfRange = false;
    const int pinned = ClampToInt(value, &outOfRange);
    if (outOfRange)
        LogPinned(name, pinned);
    return pinned;
}

// "%d": leading blanks, a sign and digits; nothing stored without digits.
bool ReadInt(const XMLElement& e, const wchar_t* name, int& out) {
    const std::wstring* v = Attribute(e, name);
    int value = 0;
    bool outOfRange = false;
    if (!v || !ReadLenientInt(*v, &value, &outOfRange))
        return false;
    if (outOfRange)
        LogPinned(name, value);
    out = value;
    return true;
}

// "%f" into a 32-bit float.
bool ReadReal(const XMLElement& e, const wchar_t* name, float& out) {
    const std::wstring* v = Attribute(e, name);
    float value = 0;
    if (!v || std::swscanf(v->c_str(), L"%f", &value) != 1)
        return false;
    out = value;
    return true;
}

bool ReadText(const XMLElement& e, const wchar_t* name, std::wstring& out) {
    const std::wstring* v = Attribute(e, name);
    if (!v)
        return false;
    out = *v;
    return true;
}

// A rounded value cut to 16 bits, as the record's narrow fields hold it.
// Values beyond any int are pinned first, so a hostile file cannot make the
// conversion itself undefined.
int16_t Cut16(double rounded) {
    if (std::isnan(rounded))
        return 0;
    const double pinned = std::fmax(-2147483648.0, std::fmin(2147483647.0, rounded));
    return static_cast<int16_t>(static_cast<int32_t>(pinned));
}

bool IsEnd(const XMLElement& e, const wchar_t* name) {
    return e.type == XMLElement::TYPE_END && e.value == name;
}

} // namespace

bool QuillFont::ParseXMLFile(const std::wstring& path) {
    XMLParser parser;
    if (!parser.OpenFile(path) || parser.HasFailed()) {
        parser.ReportDamage("Quill::QuillFont::ParseXMLFile", path);
        return false;
    }
    XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.type != XMLElement::TYPE_START)
            continue;
        if (e.value == L"BitmapFont") {
            if (ReadInt(e, L"ascent", m_ascent))
                m_ascent = Pinned(m_ascent + 2LL, L"ascent");
            ReadInt(e, L"descent", m_descent);
            ReadInt(e, L"kerning", m_kerning);
            ReadInt(e, L"size", m_pointSize);
            ReadText(e, L"style", m_style);
            ReadText(e, L"name", m_name);
            ReadInt(e, L"height", m_height);
            int tint = 0;
            if (ReadInt(e, L"tint", tint))
                m_tinted = tint != 0;
            m_leading = Pinned(static_cast<long long>(m_height) - m_descent - m_ascent, L"leading");
        } else if (e.value == L"ImagePlanes") {
            if (!ReadPlanes(parser, GetPathDirectory(path, true)))
                return false;
        } else if (e.value == L"FontTable") {
            ReadCharacters(parser);
        }
    }
    // A cut or broken description keeps the glyphs read before the fault.
    parser.ReportDamage("Quill::QuillFont::ParseXMLFile", path);
    // A description without a single glyph draws nothing: it fails like a
    // missing one rather than leaving every text of the game blank.
    if (m_chars.empty()) {
        KMiscTools::log("Quill::QuillFont::ParseXMLFile :XML Font Loading Error:No glyphs in %s",
                        WideToNarrow(path).c_str());
        return false;
    }
    return true;
}

bool QuillFont::ReadPlanes(XMLParser& parser, const std::wstring& folder) {
    XMLElement e;
    while (parser.NextElement(&e) && !IsEnd(e, L"ImagePlanes")) {
        if (e.type != XMLElement::TYPE_START || e.value != L"Plane")
            continue;
        if (!Attribute(e, L"id"))
            continue;
        int id = 0;
        ReadInt(e, L"id", id);
        if (unsigned(id) > 7)
            continue;
        std::wstring file;
        ImageManager* images = GetImageManager();
        if (!ReadText(e, L"path", file) || !images)
            continue;
        // A second plane with the same id leaves the first one's page alone.
        if (!m_pages[id].Get()) {
            // Pages live beside their description: a path that leaves the
            // program folder is refused like any other data path.
            const std::wstring full = folder + file;
            const bool relativeFolder = !folder.empty() && folder[0] != L'/';
            if (plat::isContainedDataPath(WideToNarrow(relativeFolder ? full : file)))
                m_pages[id] = images->GetSharedImage(full, L"");
            else
                KMiscTools::log("Quill::QuillFont::ParseXMLFile : WARNING : glyph page path leaves the data "
                                "folder: %s",
                                WideToNarrow(file).c_str());
        }
        if (!m_pages[id].Get()) {
            KMiscTools::log("Quill::QuillFont::ParseXMLFile :XML Font Loading Error:Could not load Glyph Page: %s",
                            WideToNarrow(file).c_str());
            return false;
        }
    }
    return true;
}

void QuillFont::ReadCharacters(XMLParser& parser) {
    XMLElement e;
    while (parser.NextElement(&e) && !IsEnd(e, L"FontTable")) {
        if (e.type != XMLElement::TYPE_START || e.value != L"Char")
            continue;
        KTextCharEntry record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        std::wstring code;
        if (ReadText(e, L"code", code) && !code.empty())
            record.code = int32_t(code[0]);
        int page = 0;
        if (ReadInt(e, L"graphic_id", page))
            record.page = page;
        float v = 0;
        if (ReadReal(e, L"sx1", v))
            record.x1 = Cut16(std::floor(double(v)));
        if (ReadReal(e, L"sy1", v))
            record.y1 = Cut16(std::floor(double(v)));
        if (ReadReal(e, L"sx2", v))
            record.x2 = Cut16(std::ceil(double(v)));
        if (ReadReal(e, L"sy2", v))
            record.y2 = Cut16(std::ceil(double(v)));
        if (ReadReal(e, L"advance", v))
            record.advance = Cut16(std::ceil(double(v)));
        if (ReadReal(e, L"x_offset", v))
            record.kerning = Cut16(std::ceil(double(v)));
        if (ReadReal(e, L"y_offset", v))
            record.yOffset = Cut16(std::ceil(double(v)));
        m_chars.push_back(record);
    }
}

} // namespace Quill
