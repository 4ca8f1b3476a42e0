#pragma once

#include "framework/properties/QuillProperties.h"
#include "framework/xml/XMLParser.h"

#include <memory>
#include <string>

namespace Quill {

// Reads property files into a set:
//   <Properties>
//     <String id="IDS_TITLE">text</String>
//     <StringArray id="x"><String>a</String>...</StringArray>
//     <Boolean id="Muted">true</Boolean> <Integer id="n">0x1F</Integer> <Double id="d">1.5</Double>
//   </Properties>
// Parsing stops at the first error; values read before it stay in the set.
// A value its type cannot read is no error: it is logged and left out.
// Only the first error is recorded, and once one is, every later file read
// with the same parser also reports failure.
class QuillPropertiesParser {
public:
    explicit QuillPropertiesParser(QuillProperties* properties = nullptr) : m_properties(properties) {}
    virtual ~QuillPropertiesParser() = default;

    virtual QuillProperties* GetProperties() { return m_properties; }
    virtual void SetProperties(QuillProperties* properties) { m_properties = properties; }

    // True when the file was read without an error. A missing file logs a
    // warning and gives false without recording an error.
    bool ParsePropertiesFile(const std::wstring& path);

    const std::wstring& GetErrorText() const { return m_errorText; }
    bool HadError() const { return m_hadError; }

    bool Fail(const std::wstring& text);

private:
    bool DoParseProperties();
    bool ParsePropertiesSection();
    bool ParseStringArray(QuillProperties::StringVector& list);
    bool ParseSingleElement(std::wstring& text);
    void SkipValue(const wchar_t* type, const std::wstring& id, const std::wstring& text);

    std::unique_ptr<XMLParser> m_reader;
    std::wstring m_errorText;
    bool m_hadError = false;
    QuillProperties* m_properties;
};

} // namespace Quill
