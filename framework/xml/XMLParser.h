#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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
    // a start tag, the element's own path for its text and its end tag. It
    // looks into the reader's own path, so that deep documents do not copy
    // the path for every node: it stays valid until the reader's next call.
    std::wstring_view section;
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
// The attribute's value; empty when the element lacks it.
std::wstring XMLGetAttribute(const XMLElement& element, const std::wstring& name);

// A small, forgiving reader: the whole file is loaded into memory at open,
// then handed out node by node with the section path of each. No
// validation, namespaces or document types; comments are skipped; a fixed
// set of entities is decoded.
class XMLParser {
public:
    XMLParser();
    virtual ~XMLParser();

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
    // True for text without a byte-order mark, read one byte a character.
    bool IsOneByteText() const;
    // For a reader done with a data file: one log line naming the file when
    // it could not be opened, was read only up to a fault, or ended with an
    // element still open (a file cut between two tags), then true.
    bool ReportDamage(const char* reader, const std::wstring& path) const;
    std::string GetCRCString() const;
    uint32_t GetCRC() const { return m_crc; }
    // The unread text in reading order, each character cut to its low byte.
    std::string GetRawText() const;

    // Adds or replaces an attribute; every name but "/" is also listed in the
    // element's order list (again when replaced).
    static void AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);

private:
    bool Open(std::unique_ptr<uint8_t[]> bytes, size_t size, const std::wstring& name);
    bool Fail(const std::wstring& text);
    bool DecodeAt(size_t at, wchar_t& c, size_t& next) const;
    bool TakeChar(wchar_t& c);
    void PutBackEndTag(const std::wstring& name);
    void TakeRun(std::wstring& out, int kind);
    void SkipWhiteRun();
    void ResetElement(XMLElement& e);
    XMLElement::AttributeMap::iterator AddPendingAttribute(XMLElement& e);
    void OpenSection(XMLElement& e);
    bool CloseSection(XMLElement& e);

    std::string m_fileName;
    std::wstring m_errorText;
    int m_line = 0;
    bool m_failed = false;
    // The input ended with this many characters of open elements' path.
    size_t m_openAtEnd = 0;
    // The file's bytes, decoded a character at a time as the nodes are read;
    // m_size stops at the character 0 that ends the text when the encoding
    // lets a plain byte search find it.
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    size_t m_pos = 0;
    int m_encoding = 0;
    // Characters put back in front of the text, the next one last.
    std::vector<wchar_t> m_putBack;
    // The section is m_path's first m_pathLength characters. A closed
    // element's name stays behind them until the next element opens, so the
    // end tag's section can point at it.
    std::wstring m_path;
    size_t m_pathLength = 0;
    uint32_t m_crc = 0;
    // The attribute being read, kept between calls for its capacity, and the
    // map nodes of earlier nodes' attributes, reused for the same reason.
    std::wstring m_attrName, m_attrValue;
    std::vector<XMLElement::AttributeMap::node_type> m_spareAttributes;
};

} // namespace Quill
