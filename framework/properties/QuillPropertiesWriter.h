#pragma once

#include "framework/properties/QuillProperties.h"

#include <string>

namespace Quill {

// Writes a whole property set as one property file: integers, booleans,
// doubles, strings, then string lists, each group in id order.
class QuillPropertiesWriter {
public:
    explicit QuillPropertiesWriter(const QuillProperties* properties = nullptr) : m_properties(properties) {}
    virtual ~QuillPropertiesWriter() = default;

    virtual const QuillProperties* GetProperties() { return m_properties; }
    virtual void SetProperties(const QuillProperties* properties) { m_properties = properties; }
    // True when the file was written.
    virtual bool WriteXML(const std::wstring& path);
    // The tagged byte form is not provided: always false.
    virtual bool WriteBinary(const std::wstring& path);
    virtual std::wstring GetErrorText() { return m_errorText; }
    virtual bool HadError() { return m_hadError; }
    virtual bool Fail(const std::wstring& text);

private:
    const QuillProperties* m_properties;
    std::wstring m_errorText;
    bool m_hadError = false;
};

} // namespace Quill
