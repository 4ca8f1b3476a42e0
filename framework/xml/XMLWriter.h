#pragma once

#include "framework/util/Buffer.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Quill {

// Writes an XML document element by element into memory (UTF-8 with a
// byte-order mark, no declaration, one tab per level) and saves it in one
// piece when closed. Invalid names are written anyway with a warning comment.
class XMLWriter {
public:
    XMLWriter();
    // Saves the document when CloseFile was not called.
    virtual ~XMLWriter();
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    // Only remembers the path: nothing is written before CloseFile.
    bool OpenFile(const std::wstring& path);
    bool StartElement(const std::wstring& name);
    bool WriteAttribute(const std::wstring& name, const std::wstring& value);
    bool WriteAttribute(const std::wstring& name, int value);
    bool WriteAttribute(const std::wstring& name, float value);
    bool StopElement();
    // Writes the text as the innermost element's content and closes it.
    bool WriteElementText(const std::wstring& text);
    void WriteText(const std::wstring& text);
    void WriteText(const std::string& text);
    // Closes what is still open and saves; true when the file was written.
    bool CloseFile();
    // Closes what is still open like CloseFile but saves nothing: the bytes
    // stay here for a caller that writes them together with other files.
    // A later CloseFile does nothing.
    const Buffer& CloseInMemory();

    bool HasFailed() const { return m_failed; }
    const std::wstring& GetErrorText() const { return m_errorText; }
    // The checksum of the saved bytes; take it after CloseFile.
    uint32_t GetCRC() const { return m_output.GetCRC32(0); }

    static bool IsValidName(const std::wstring& name);
    void AddWarning(const std::wstring& text);

private:
    bool Fail(const std::wstring& text);
    void FlushPending();
    void WriteWarnings();
    void WriteTabs(size_t count);

    static constexpr int kPendingSize = 256;
    uint8_t m_pending[kPendingSize];
    int m_pendingLength = 0;
    Buffer m_output;
    std::wstring m_path;
    std::wstring m_errorText;
    bool m_failed = false;
    bool m_startTagOpen = false;
    bool m_closed = false;
    std::deque<std::wstring> m_elements;
    std::deque<std::wstring> m_warnings;
};

} // namespace Quill
