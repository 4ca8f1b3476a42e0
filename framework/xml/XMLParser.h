#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quill {

// One node handed out by the reader. The caller owns it (usually on its
// stack) and reuses it for every call.
class XMLElement {
public:
    enum Type : int {
        TYPE_NONE = 0,
        TYPE_START = 1,
        TYPE_END = 2,
        TYPE_TEXT = 3,
        TYPE_INSTRUCTION = 4,
        TYPE_COMMENT = 5,
    };
    using AttributeMap = std::map<std::wstring, std::wstring>;

    XMLElement() = default;
    ~XMLElement() = default;

    int type = TYPE_NONE;
    // The path of the enclosing elements joined by "/": the parent's path for
    // a start tag, the element's own path for its text and its end tag.
    std::wstring section;
    // Element name, text, instruction target, or "!--".
    std::wstring value;
    // The rest of a processing instruction after its target.
    std::wstring instruction;
    AttributeMap attributes;
    // The map's entries in the order they were added.
    std::vector<const AttributeMap::value_type*> attributeOrder;

    void Clear();
};

bool XMLHasAttribute(const XMLElement* element, const std::wstring& name);

// A small, forgiving reader: the whole file is decoded into memory at open,
// then handed out node by node with the section path of each. No
// validation, namespaces or document types; comments are skipped; a fixed
// set of entities is decoded.
class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser() = default;

    bool OpenFile(const std::wstring& path);
    bool OpenFile(const std::string& path);
    // Reads the text of an already loaded file, as OpenFile does after the load.
    bool OpenData(const void* bytes, size_t size, const std::wstring& name);

    // True when a node was read; false at the end of the input (HasFailed()
    // false) or on an error (HasFailed() true, GetErrorText() says why).
    bool NextElement(XMLElement* element);

    bool HasFailed() const { return m_failed; }
    const std::wstring& GetErrorText() const { return m_errorText; }
    const std::string& GetFileName() const { return m_fileName; }
    int GetCurrentLine() const { return m_line; }
    std::string GetCRCString() const;
    uint32_t GetCRC() const { return m_crc; }
    // The unread text in reading order, each character cut to its low byte.
    std::string GetRawText() const;

    // Adds or replaces an attribute; every name but "/" is also listed in the
    // element's order list (again when replaced).
    static void AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);

private:
    bool Fail(const std::wstring& text);
    bool TakeChar(wchar_t& c);
    void PutBackEndTag(const std::wstring& name);
    void TakeOrdinaryRun(std::wstring& out, bool inQuotes);
    void TakeNameRun(std::wstring& out, bool attribute);
    void SkipWhiteRun();

    std::string m_fileName;
    std::wstring m_errorText;
    int m_line = 0;
    bool m_failed = false;
    // The decoded text, last character first: the next character is taken
    // from the back and a character is put back by appending it.
    std::vector<wchar_t> m_unread;
    std::wstring m_section;
    uint32_t m_crc = 0;
    // The attribute being read, kept between calls for its capacity.
    std::wstring m_attrName, m_attrValue;
};

} // namespace Quill
