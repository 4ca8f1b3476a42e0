/*
 * Saves a property set as XML in the layout the properties parser reads. WriteXML checks the set
 * and the extension, then opens the file and writes the groups inside one Properties element.
 * Refusals made before opening are recorded through Fail; trouble with the file itself shows in
 * the return value only.
 */
#include "framework/properties/QuillPropertiesWriter.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLWriter.h"

namespace Quill {

bool QuillPropertiesWriter::Fail(const std::wstring& text) {
    if (m_hadError)
        return false;
    m_hadError = true;
    m_errorText = text;
    KMiscTools::log("Quill::QuillPropertiesWriter::Fail :Error: %s", WideToNarrow(text).c_str());
    return false;
}

bool QuillPropertiesWriter::WriteBinary(const std::wstring& path) {
    return Fail(L"Binary Properties Files are not supported: '" + path + L"'");
}

bool QuillPropertiesWriter::WriteXML(const std::wstring& path) {
    // Checked before the file is opened, so a missing set leaves an existing file alone.
    if (!m_properties)
        return Fail(L"Error: Cannot write NULL Properties Pointer.");
    if (ToLowerCase(GetFileExtension(path)) != L"xml")
        return WriteBinary(path);

    XMLWriter writer;
    if (!writer.OpenFile(path))
        return false;
    writer.StartElement(L"Properties");
    // Neither this helper nor the list loop stops an element after WriteElementText: they rely on
    // that call to close the element it fills. Only StringArray and Properties are stopped by
    // hand.
    auto writeValue = [&](const wchar_t* kind, const std::wstring& id, const std::wstring& text) {
        writer.StartElement(kind);
        writer.WriteAttribute(L"id", id);
        writer.WriteElementText(text);
    };
    for (const auto& [id, value] : m_properties->Integers())
        writeValue(L"Integer", id, FormatWideString(L"%d", value));
    for (const auto& [id, value] : m_properties->Booleans())
        writeValue(L"Boolean", id, value ? L"true" : L"false");
    // "%f" writes six digits after the point, so 0.1234567 is stored as 0.123457.
    for (const auto& [id, value] : m_properties->Doubles())
        writeValue(L"Double", id, FormatWideString(L"%f", value));
    // Strings can hold markup characters such as "<" and are encoded first; the numbers and true
    // or false above cannot.
    for (const auto& [id, value] : m_properties->Strings())
        writeValue(L"String", id, XMLEncodeString(value));
    // Lists in the form the parser reads: a "String" child per entry.
    for (const auto& [id, list] : m_properties->StringVectors()) {
        writer.StartElement(L"StringArray");
        writer.WriteAttribute(L"id", id);
        for (const std::wstring& entry : list) {
            writer.StartElement(L"String");
            writer.WriteElementText(XMLEncodeString(entry));
        }
        writer.StopElement();
    }
    writer.StopElement();
    // Taken before closing, so that an earlier write error still makes the result false when the
    // close itself succeeds.
    const bool failed = writer.HasFailed();
    if (!writer.CloseFile()) {
        KMiscTools::log("Quill::QuillPropertiesWriter::WriteXML :Warning: cannot write \"%s\".",
                        WideToNarrow(path).c_str());
        return false;
    }
    return !failed;
}

} // namespace Quill
