/*
 * Reads a property XML file and stores its typed values in the attached set. ParsePropertiesFile
 * opens a reader, DoParseProperties walks the top level, and ParsePropertiesSection handles the
 * children of each Properties element, with helpers that each consume input up to their own end
 * tag. The reader is shared state: it exists only while a file is being parsed, and the nested
 * methods advance the same position in it. Structural errors go through Fail and unwind as false,
 * whereas an unreadable value goes through SkipValue and the loop carries on.
 */
#include "framework/properties/QuillPropertiesParser.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <algorithm>

namespace Quill {

namespace {

std::wstring idOf(const XMLElement& element) {
    // An element without an id yields an empty key, and its value is still stored under that key.
    const auto it = element.attributes.find(L"id");
    return it == element.attributes.end() ? std::wstring() : it->second;
}

bool parseBoolean(const std::wstring& upper, bool& value) {
    // Expects upper-case text, which the caller prepares, so "Yes" arrives as "YES" and gives
    // true. Other text, such as "2", returns false and leaves value untouched.
    if (upper == L"1" || upper == L"YES" || upper == L"ON" || upper == L"TRUE")
        return value = true, true;
    if (upper == L"0" || upper == L"NO" || upper == L"OFF" || upper == L"FALSE")
        return value = false, true;
    return false;
}

// Text without a byte-order mark is read a byte a character. The program
// writes UTF-8, so bytes above 127 there are UTF-8 written by hand without
// the mark, taken as such, or not text of this program at all: false, and
// the value is not used.
bool readOneByteText(std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text) {
        // One byte cannot give a character above 0xFF, so the text is already real characters and
        // must not be decoded again.
        if (c > 0xFF)
            return true; // written as a character reference
        bytes.push_back(char(c));
    }
    // Pure ASCII is the same in both readings. Empty text also leaves here, so an empty result
    // from the decoding below can only mean that it failed.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return (unsigned char)b < 0x80; }))
        return true;
    const std::wstring decoded = NarrowToWide(bytes);
    if (decoded.empty())
        return false;
    // For example, the characters C3 A9 become the bytes C3 A9, which are UTF-8 for the single
    // character U+00E9.
    text = decoded;
    return true;
}

} // namespace

bool QuillPropertiesParser::Fail(const std::wstring& text) {
    // Later errors are dropped, so the text keeps the first cause when a failure is reported again
    // on the way out. The result is false on each path, which lets callers write "return
    // Fail(...)".
    if (m_hadError)
        return false;
    m_hadError = true;
    m_errorText = text;
    // The line and file name come from the reader, so a parse error has to be reported before the
    // reader is released. Without a reader the text is recorded as given.
    if (m_reader) {
        if (m_reader->GetCurrentLine() > 0)
            m_errorText += FormatWideString(L" on Line %d", m_reader->GetCurrentLine());
        if (!m_reader->GetFileName().empty())
            m_errorText += L" in File '" + NarrowToWide(m_reader->GetFileName()) + L"'";
    }
    KMiscTools::log("Quill::QuillPropertiesParser::Fail :Error: %s", WideToNarrow(m_errorText).c_str());
    return false;
}

bool QuillPropertiesParser::ParsePropertiesFile(const std::wstring& path) {
    const std::string narrowPath = WideToNarrow(path);
    if (ToLowerCase(GetFileExtension(path)) != L"xml") {
        // Only the XML form of property files exists in this program.
        KMiscTools::log("Quill::QuillPropertiesParser::ParsePropertiesFile :Warning: Unsupported Properties File "
                        "type \"%s\".",
                        narrowPath.c_str());
        // A wrong extension is only logged: HadError stays as it was, so callers have to look at
        // the return value.
        return false;
    }
    m_reader = std::make_unique<XMLParser>();
    if (!m_reader->OpenFile(path)) {
        m_reader.reset();
        KMiscTools::log("Quill::QuillPropertiesParser::ParsePropertiesFile :Warning: Properties File not found: "
                        "\"%s\".",
                        narrowPath.c_str());
        return false;
    }
    // Parsing goes on without a set. The file is still checked for errors, and the guards before
    // each store drop the values.
    if (!m_properties)
        KMiscTools::log("Quill::QuillPropertiesParser::ParsePropertiesFile :Warning: Attempting to Parse Properties "
                        "File \"%s\" with NULL Properties Pointer.",
                        narrowPath.c_str());
    return DoParseProperties();
}

bool QuillPropertiesParser::DoParseProperties() {
    XMLElement element;
    // The loop goes on after a section closes, so a file may hold several Properties sections, and
    // they fill the same set.
    while (!m_reader->HasFailed() && m_reader->NextElement(&element)) {
        if (element.type == XMLElement::TYPE_START) {
            if (element.value != L"Properties") {
                Fail(L"Invalid Section '" + element.value + L"'");
                break;
            }
            if (!ParsePropertiesSection())
                break;
        } else if (element.type == XMLElement::TYPE_TEXT) {
            Fail(L"Element Not Expected '" + element.value + L"'");
            break;
        }
    }
    // A reader failure also ends the nested loops, which return false without a message of their
    // own; it is turned into a recorded error here, while the reader can still give the position.
    if (m_reader->HasFailed())
        Fail(m_reader->GetErrorText());
    m_reader.reset();
    return !m_hadError;
}

bool QuillPropertiesParser::ParsePropertiesSection() {
    XMLElement element;
    while (m_reader->NextElement(&element)) {
        // The helpers below consume the end tags of the child elements, so an end tag seen here
        // closes the section itself.
        if (element.type == XMLElement::TYPE_END)
            return true;
        if (element.type == XMLElement::TYPE_TEXT)
            return Fail(L"Element Not Expected '" + element.value + L"'");
        if (element.type != XMLElement::TYPE_START)
            continue;

        // This refers into element, which stays unchanged while the child is parsed because the
        // helpers read into elements of their own. That is why idOf can still read the start tag's
        // attributes afterwards.
        const std::wstring& name = element.value;
        if (name == L"StringArray") {
            QuillProperties::StringVector list;
            // The list is stored only once the whole array has been read, so an array broken
            // halfway leaves the set's earlier value in place.
            if (!ParseStringArray(list))
                return false;
            if (m_properties)
                m_properties->SetStringVector(idOf(element), list);
            continue;
        }
        if (name != L"String" && name != L"Boolean" && name != L"Integer" && name != L"Double")
            return Fail(L"Invalid Section '" + name + L"'");

        std::wstring text;
        if (!ParseSingleElement(text))
            return false;
        const std::wstring id = idOf(element);
        if (name == L"String") {
            // The log gets only the character count here, since the text itself could not be
            // decoded.
            if (m_reader->IsOneByteText() && !readOneByteText(text))
                SkipValue(L"String", id, FormatWideString(L"%zu characters not UTF-8", text.size()));
            else if (m_properties)
                m_properties->SetString(id, text);
        } else if (name == L"Boolean") {
            const std::wstring upper = ToUpperCase(text);
            bool value = false;
            if (!parseBoolean(upper, value))
                SkipValue(L"Boolean", id, upper);
            else if (m_properties)
                m_properties->SetBoolean(id, value);
        } else if (name == L"Integer") {
            int value = 0;
            if (!StringToInt(text, &value))
                SkipValue(L"Integer", id, text);
            else if (m_properties)
                m_properties->SetInteger(id, value);
        } else {
            double value = 0;
            if (!StringToDouble(text, &value))
                SkipValue(L"Double", id, text);
            else if (m_properties)
                m_properties->SetDouble(id, value);
        }
    }
    return false;
}

// One value that cannot be read costs that value only: whatever the set held
// for the key (the shipped default, for the user's settings) stays, and the
// rest of the file is read.
void QuillPropertiesParser::SkipValue(const wchar_t* type, const std::wstring& id, const std::wstring& text) {
    std::wstring where;
    if (m_reader && m_reader->GetCurrentLine() > 0)
        where += FormatWideString(L" on Line %d", m_reader->GetCurrentLine());
    if (m_reader && !m_reader->GetFileName().empty())
        where += L" in File '" + NarrowToWide(m_reader->GetFileName()) + L"'";
    KMiscTools::log("Quill::QuillPropertiesParser :Warning: Invalid %s Value '%s' for \"%s\"%s; the value is not "
                    "used",
                    WideToNarrow(type).c_str(), WideToNarrow(text).c_str(), WideToNarrow(id).c_str(),
                    WideToNarrow(where).c_str());
}

bool QuillPropertiesParser::ParseStringArray(QuillProperties::StringVector& list) {
    list.clear();
    XMLElement element;
    while (m_reader->NextElement(&element)) {
        if (element.type == XMLElement::TYPE_END)
            return true;
        if (element.type == XMLElement::TYPE_TEXT)
            return Fail(L"Element Not Expected '" + element.value + L"'");
        if (element.type != XMLElement::TYPE_START)
            continue;
        if (element.value != L"String")
            return Fail(L"Invalid Section '" + element.value + L"'");
        std::wstring text;
        if (!ParseSingleElement(text))
            return false;
        // Empty entries are kept too, so the later ones do not move to a lower index.
        list.push_back(text);
    }
    return false;
}

bool QuillPropertiesParser::ParseSingleElement(std::wstring& text) {
    text.clear();
    XMLElement element;
    while (m_reader->NextElement(&element)) {
        // A value holds text only, so a nested element is an error of the file's structure and not
        // a value to skip.
        if (element.type == XMLElement::TYPE_START)
            return Fail(L"Unexpected Section: '" + element.value + L"'");
        if (element.type == XMLElement::TYPE_TEXT)
            text = XMLDecodeString(element.value);
        else if (element.type == XMLElement::TYPE_END)
            return true;
    }
    return false;
}

} // namespace Quill
