/*
 * Builds an XML text in memory and saves it in one piece at the end. WriteText turns characters
 * into UTF-8 bytes in a small buffer, which FlushPending empties into m_output. A stack of open
 * element names gives the depth for the tabs and the names for the end tags. m_startTagOpen tells
 * whether the last start tag still lacks its closing bracket, so attributes must follow
 * StartElement directly. Misuse sets m_failed, after which the element and attribute calls refuse
 * until OpenFile clears it.
 */
#include "framework/xml/XMLWriter.h"

#include "engine/text/KTextFace.h"
#include "framework/util/StringUtil.h"

namespace Quill {

// The byte-order mark 0xFEFF becomes the three bytes EF BB BF at the start of the pending buffer,
// so it goes out ahead of the first text.
XMLWriter::XMLWriter() {
    int count = 0;
    KTextFace::encodeChar(K_ENC_UTF8, m_pending, count, 0xFEFF);
    m_pendingLength = count;
}

XMLWriter::~XMLWriter() {
    CloseFile();
}

bool XMLWriter::OpenFile(const std::wstring& path) {
    m_path = path;
    m_failed = false;
    return true;
}

void XMLWriter::FlushPending() {
    m_output.WriteBytes(m_pending, size_t(m_pendingLength));
    m_pendingLength = 0;
}

void XMLWriter::WriteText(const std::wstring& text) {
    for (const wchar_t c : text) {
        // A UTF-8 character takes up to 4 bytes, so the buffer is emptied once 252 of its 256
        // bytes are in use.
        if (m_pendingLength + 4 >= kPendingSize)
            FlushPending();
        int count = 0;
        KTextFace::encodeChar(K_ENC_UTF8, m_pending + m_pendingLength, count, static_cast<uint32_t>(c));
        m_pendingLength += count;
    }
}

void XMLWriter::WriteText(const std::string& text) {
    WriteText(NarrowToWide(text));
}

bool XMLWriter::Fail(const std::wstring& text) {
    m_failed = true;
    m_errorText = text;
    return false;
}

void XMLWriter::AddWarning(const std::wstring& text) {
    m_warnings.push_back(L"WARNING: " + text);
}

void XMLWriter::WriteWarnings() {
    // The most recent warning is written first.
    while (!m_warnings.empty()) {
        WriteText(L"<!--  " + m_warnings.back() + L" -->\n");
        m_warnings.pop_back();
    }
}

void XMLWriter::WriteTabs(size_t count) {
    WriteText(std::wstring(count, L'\t'));
}

bool XMLWriter::IsValidName(const std::wstring& name) {
    for (const wchar_t c : name)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'))
            return false;
    return true;
}

bool XMLWriter::StartElement(const std::wstring& name) {
    if (m_failed)
        return false;
    if (m_startTagOpen)
        WriteText(L">\n");
    if (!IsValidName(name))
        AddWarning(name + L" is an Invalid Node Name.");
    // The parent's start tag was ended above, so the comments stand between tags, ahead of the
    // element they may be about.
    WriteWarnings();
    m_elements.push_back(name);
    WriteTabs(m_elements.size() - 1);
    WriteText(L"<" + name);
    m_startTagOpen = true;
    return true;
}

bool XMLWriter::WriteAttribute(const std::wstring& name, const std::wstring& value) {
    if (m_failed)
        return false;
    if (!m_startTagOpen) {
        if (!m_elements.empty())
            return Fail(L"Attributes Section already closed for " + m_elements.back());
        return Fail(L"No Element Nodes Open for Writing Attributes.");
    }
    // The start tag is still open and a comment cannot stand inside it, so the warning waits for
    // the next StartElement or StopElement.
    if (!IsValidName(name))
        AddWarning(name + L" is an invalid Attribute Name.");
    WriteText(L" " + name + L"=\"" + XMLEncodeString(value) + L"\"");
    return true;
}

bool XMLWriter::WriteAttribute(const std::wstring& name, int value) {
    return WriteAttribute(name, FormatWideString(L"%d", value));
}

bool XMLWriter::WriteAttribute(const std::wstring& name, float value) {
    return WriteAttribute(name, FormatWideString(L"%f", double(value)));
}

bool XMLWriter::StopElement() {
    if (m_failed)
        return false;
    if (m_elements.empty())
        return Fail(L"Stop Element Calls do not match StartElement Calls.");
    const std::wstring name = m_elements.back();
    m_elements.pop_back();
    // An open start tag means the element has no content and can end in the short form. Otherwise
    // the end tag is indented by the depth left after the pop, which is that of its start tag.
    if (m_startTagOpen) {
        WriteText(L"/>\n");
    } else {
        WriteTabs(m_elements.size());
        WriteText(L"</" + name + L">\n");
    }
    m_startTagOpen = false;
    WriteWarnings();
    return true;
}

bool XMLWriter::WriteElementText(const std::wstring& text) {
    if (m_failed)
        return false;
    if (m_elements.empty())
        return Fail(L"Stop Element Calls do not match StartElement Calls.");
    // No line break follows the bracket here, unlike in StartElement, as it would become part of
    // the text.
    if (m_startTagOpen) {
        WriteText(L">");
        m_startTagOpen = false;
    }
    const std::wstring name = m_elements.back();
    m_elements.pop_back();
    WriteText(text);
    WriteText(L"</" + name + L">\n");
    return true;
}

const Buffer& XMLWriter::CloseInMemory() {
    if (m_closed)
        return m_output;
    // Set before the work, so that the destructor's CloseFile returns at once after an explicit
    // close.
    m_closed = true;
    // After a failure StopElement refuses to run; the elements still open are
    // then left unclosed rather than retried for ever.
    while (!m_elements.empty() && StopElement()) {
    }
    FlushPending();
    return m_output;
}

bool XMLWriter::CloseFile() {
    if (m_closed)
        return true;
    CloseInMemory();
    if (m_path.empty())
        return Fail(L"File not Open");
    return WriteBufferToFile(m_path, m_output);
}

} // namespace Quill
