#include "framework/xml/XMLParser.h"

#include "engine/system/KMiscTools.h"
#include "engine/system/KResource.h"
#include "engine/text/KTextFace.h"
#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Quill {

namespace {

bool isWhite(wchar_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

bool endsWith(const std::wstring& s, const wchar_t* tail) {
    const size_t n = std::wcslen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Most names and texts hold no entity; skip the copy for them.
void decodeInPlace(std::wstring& s) {
    if (s.find(L'&') != std::wstring::npos)
        s = XMLDecodeString(s);
}

// A byte-order mark too short for the engine's detection (the signature
// alone, with nothing after it) still marks a file without text.
bool isBareByteOrderMark(const uint8_t* b, size_t n) {
    return (n == 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) ||
           (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF);
}

// The engine's decoders look at most this many bytes ahead of a position.
constexpr size_t kDecodeReach = 8;

// Where a run of characters that the reader would append one by one ends.
// Every character that stops a run is below 128, so a table of bytes
// answers for both one-byte encodings and for every decoded character.
enum RunKind {
    kPlain,      // a name, an unquoted value or a text: white space, controls, quotes, brackets
    kAttrName,   // as plain, and "=" starts the value
    kQuoted,     // up to the closing quote
    kQuotedName, // an attribute name in quotes: "=" still starts the value
    kComment,    // up to a ">" that may close it
    kRunKinds
};

using StopTable = std::array<std::array<bool, 256>, kRunKinds>;

const StopTable& stopTable() {
    static const StopTable table = [] {
        StopTable t{};
        for (int c = 0; c < 256; ++c) {
            const bool plain = c <= 0x20 || c == '"' || c == '<' || c == '>';
            t[kPlain][c] = plain;
            t[kAttrName][c] = plain || c == '=';
            t[kQuoted][c] = c == '"';
            t[kQuotedName][c] = c == '"' || c == '=';
            t[kComment][c] = c == '>';
        }
        return t;
    }();
    return table;
}

bool stopsRun(const std::array<bool, 256>& stops, wchar_t c) {
    return uint32_t(c) < 256 && stops[uint32_t(c)];
}

} // namespace

void XMLElement::Clear() {
    type = TYPE_NONE;
    section = {};
    value.clear();
    instruction.clear();
    attributes.clear();
    attributeOrder.clear();
}

bool XMLHasAttribute(const XMLElement* element, const std::wstring& name) {
    return element && element->attributes.count(name) != 0;
}

std::wstring XMLGetAttribute(const XMLElement& element, const std::wstring& name) {
    const auto it = element.attributes.find(name);
    return it == element.attributes.end() ? std::wstring() : it->second;
}

void XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value) {
    auto [it, inserted] = element->attributes.try_emplace(name, value);
    if (!inserted)
        it->second = value;
    if (name != L"/")
        element->attributeOrder.push_back(&*it);
}

XMLParser::XMLParser() = default;
XMLParser::~XMLParser() = default;

bool XMLParser::IsOneByteText() const {
    return m_encoding == K_ENC_8BIT;
}

bool XMLParser::ReportDamage(const char* reader, const std::wstring& path) const {
    if (!m_failed && m_size > 0 && m_openAtEnd == 0)
        return false;
    const std::wstring error = m_failed ? m_errorText
                               : m_size == 0
                                   ? L"Empty file"
                                   : L"Unexpected End of File inside '" + m_path.substr(0, m_openAtEnd) + L"'";
    KMiscTools::log("%s: WARNING : the data file \"%s\" is missing or damaged (%s); what it holds after the fault "
                    "is not used",
                    reader, WideToNarrow(path).c_str(), WideToNarrow(error).c_str());
    return true;
}

bool XMLParser::OpenFile(const std::string& path) {
    return OpenFile(NarrowToWide(path));
}

bool XMLParser::OpenFile(const std::wstring& path) {
    // The loaded bytes are read in place: a settings file is not copied again.
    unsigned char* data = nullptr;
    long size = 0;
    const bool loaded = KResource::loadResourceW(path.c_str(), data, size);
    std::unique_ptr<uint8_t[]> bytes(loaded ? data : nullptr);
    if (!loaded || size <= 0) {
        m_bytes.reset();
        m_size = m_pos = 0;
        m_putBack.clear();
        m_line = 0;
        m_failed = true;
        m_openAtEnd = 0;
        m_errorText = loaded ? L"Empty file " + path : L"Unable to open file " + path;
        return false;
    }
    return Open(std::move(bytes), size_t(size), path);
}

bool XMLParser::OpenData(const void* bytes, size_t size, const std::wstring& name) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    if (size > 0)
        std::memcpy(copy.get(), bytes, size);
    return Open(std::move(copy), size, name);
}

bool XMLParser::Open(std::unique_ptr<uint8_t[]> bytes, size_t size, const std::wstring& name) {
    m_crc = UpdateCRC32(size, 0, bytes.get());
    m_fileName = WideToNarrow(name);

    int encoding = K_ENC_8BIT;
    KTextFace::detectEncoding(bytes.get(), long(size), encoding);
    m_path.clear();
    m_pathLength = 0;
    m_line = 1;
    m_failed = false;
    m_openAtEnd = 0;
    m_errorText.clear();
    m_putBack.clear();
    m_bytes = std::move(bytes);
    m_size = size;
    m_pos = 0;
    m_encoding = encoding;
    if (isBareByteOrderMark(m_bytes.get(), size)) {
        m_size = 0;
        return false;
    }
    // A character 0 ends the text. In one-byte text and in UTF-8 the first
    // zero byte always does (as a character or cutting a sequence short), so
    // the text can stop there; 16-bit text finds it as it decodes.
    if (encoding == K_ENC_8BIT || encoding == K_ENC_UTF8) {
        if (const void* zero = std::memchr(m_bytes.get(), 0, size))
            m_size = size_t(static_cast<const uint8_t*>(zero) - m_bytes.get());
    }
    wchar_t first;
    size_t next;
    return DecodeAt(0, first, next);
}

std::string XMLParser::GetCRCString() const {
    return FormatString("%u", m_crc);
}

std::string XMLParser::GetRawText() const {
    std::string raw;
    for (auto it = m_putBack.rbegin(); it != m_putBack.rend(); ++it)
        raw.push_back(static_cast<char>(*it & 0xFF));
    wchar_t c;
    for (size_t at = m_pos, next; DecodeAt(at, c, next); at = next)
        raw.push_back(static_cast<char>(c & 0xFF));
    return raw;
}

bool XMLParser::Fail(const std::wstring& text) {
    m_failed = true;
    m_errorText = text;
    return false;
}

// The character at a byte offset of the text and the offset after it; false
// at the end of the text. Byte-order marks inside the text are skipped.
bool XMLParser::DecodeAt(size_t at, wchar_t& c, size_t& next) const {
    const size_t unitBytes = (m_encoding == K_ENC_UTF16LE || m_encoding == K_ENC_UTF16BE) ? 2 : 1;
    while (at < m_size) {
        const uint8_t* p = m_bytes.get() + at;
        uint32_t u;
        int units = 0;
        if (m_encoding == K_ENC_8BIT || (m_encoding == K_ENC_UTF8 && *p < 0x80)) {
            u = *p;
            units = 1;
        } else if (m_size - at >= kDecodeReach) {
            u = KTextFace::decodeChar(m_encoding, p, units, true);
        } else {
            // Near the end the decoder reads zero padding, so a sequence cut
            // off by the end of the file ends the text.
            uint8_t tail[2 * kDecodeReach] = {};
            std::memcpy(tail, p, m_size - at);
            u = KTextFace::decodeChar(m_encoding, tail, units, true);
        }
        if (u == 0)
            return false;
        at += size_t(units) * unitBytes;
        if (u != 0xFEFF) {
            c = static_cast<wchar_t>(u);
            next = at;
            return true;
        }
    }
    return false;
}

bool XMLParser::TakeChar(wchar_t& c) {
    if (!m_putBack.empty()) {
        c = m_putBack.back();
        m_putBack.pop_back();
    } else if (m_pos < m_size && (m_encoding == K_ENC_8BIT || (m_encoding == K_ENC_UTF8 && m_bytes[m_pos] < 0x80))) {
        c = m_bytes[m_pos++];
    } else {
        size_t next;
        if (!DecodeAt(m_pos, c, next)) {
            m_pos = m_size;
            return false;
        }
        m_pos = next;
    }
    if (c == L'\n')
        ++m_line;
    return true;
}

// The characters that follow an ordinary one and would each be appended in
// turn anyway are taken in one run, up to the first that the reader must
// judge on its own. One-byte characters are scanned as bytes; the rest are
// decoded one at a time.
void XMLParser::TakeRun(std::wstring& out, int kind) {
    if (!m_putBack.empty())
        return; // put-back characters go through the reader one by one
    const std::array<bool, 256>& stops = stopTable()[kind];
    const uint8_t* b = m_bytes.get();
    const bool oneByte = m_encoding == K_ENC_8BIT;
    const bool byteScan = oneByte || m_encoding == K_ENC_UTF8;
    for (;;) {
        if (byteScan) {
            const uint8_t limit = oneByte ? 0xFF : 0x7F;
            size_t i = m_pos;
            while (i < m_size && b[i] <= limit && !stops[b[i]])
                ++i;
            m_line += int(std::count(b + m_pos, b + i, uint8_t('\n')));
            const size_t old = out.size();
            out.resize(old + (i - m_pos));
            std::copy(b + m_pos, b + i, out.begin() + std::ptrdiff_t(old));
            m_pos = i;
            // Stopped by the end or by a character that ends the run; only
            // a UTF-8 sequence needs decoding to tell.
            if (oneByte || m_pos >= m_size || b[m_pos] < 0x80)
                return;
        }
        wchar_t c;
        size_t next;
        if (!DecodeAt(m_pos, c, next) || stopsRun(stops, c))
            return;
        if (c == L'\n')
            ++m_line;
        out.push_back(c);
        m_pos = next;
    }
}

void XMLParser::SkipWhiteRun() {
    if (!m_putBack.empty())
        return;
    wchar_t c;
    size_t next;
    while (DecodeAt(m_pos, c, next) && isWhite(c)) {
        if (c == L'\n')
            ++m_line;
        m_pos = next;
    }
}

void XMLParser::PutBackEndTag(const std::wstring& name) {
    // Taken from the back, so pushed last character first.
    m_putBack.push_back(L'>');
    for (auto it = name.rbegin(); it != name.rend(); ++it)
        m_putBack.push_back(*it);
    m_putBack.push_back(L'/');
    m_putBack.push_back(L'<');
}

// Every node starts empty. The previous node's attribute entries are kept
// aside and filled again, so a long file does not allocate per attribute.
void XMLParser::ResetElement(XMLElement& e) {
    for (auto it = e.attributes.begin(); it != e.attributes.end();)
        m_spareAttributes.push_back(e.attributes.extract(it++));
    e.Clear();
    e.section = std::wstring_view(m_path.data(), m_pathLength);
}

XMLElement::AttributeMap::iterator XMLParser::AddPendingAttribute(XMLElement& e) {
    decodeInPlace(m_attrName);
    decodeInPlace(m_attrValue);
    XMLElement::AttributeMap::iterator entry;
    if (m_spareAttributes.empty()) {
        entry = e.attributes.try_emplace(m_attrName, m_attrValue).first;
        entry->second = m_attrValue;
    } else {
        auto node = std::move(m_spareAttributes.back());
        m_spareAttributes.pop_back();
        node.key() = m_attrName;
        node.mapped() = m_attrValue;
        auto result = e.attributes.insert(std::move(node));
        entry = result.position;
        if (!result.inserted) {
            entry->second = m_attrValue;
            m_spareAttributes.push_back(std::move(result.node));
        }
    }
    if (m_attrName != L"/")
        e.attributeOrder.push_back(&*entry);
    return entry;
}

// The start tag's name becomes the last component of the section; the
// element itself reports its parent's path, the front of the new one.
void XMLParser::OpenSection(XMLElement& e) {
    const size_t parent = m_pathLength;
    m_path.resize(m_pathLength);
    if (parent > 0)
        m_path.push_back(L'/');
    m_path.append(e.value);
    m_pathLength = m_path.size();
    e.section = std::wstring_view(m_path.data(), parent);
}

// The end tag must name the section's last component, which it removes; the
// element keeps reporting the full path it closed.
bool XMLParser::CloseSection(XMLElement& e) {
    if (m_pathLength == 0)
        return Fail(L"Unexpected End");
    const std::wstring_view path(m_path.data(), m_pathLength);
    const size_t slash = path.rfind(L'/');
    const size_t start = slash == std::wstring_view::npos ? 0 : slash + 1;
    const std::wstring_view last = path.substr(start);
    if (last != e.value)
        return Fail(L"End '" + e.value + L"' Doesn't Match Start '" + std::wstring(last) + L"'");
    m_pathLength = slash == std::wstring_view::npos ? 0 : slash;
    return true;
}

bool XMLParser::NextElement(XMLElement* element) {
    XMLElement& e = *element;
    for (;;) { // once per node; comments go round again
        ResetElement(e);
        bool whitePending = false, inQuotes = false, quoteClosed = false;
        bool attributesStarted = false, inValue = false;
        m_attrName.clear();
        m_attrValue.clear();

        bool complete = false;
        while (!complete) {
            wchar_t c;
            if (!TakeChar(c)) {
                if (e.type == XMLElement::TYPE_NONE) {
                    m_openAtEnd = m_pathLength;
                    return false;
                }
                return Fail(L"Unexpected End of File");
            }

            if (e.type == XMLElement::TYPE_COMMENT) {
                e.instruction.push_back(c);
                if (c != L'>')
                    TakeRun(e.instruction, kComment);
                else if (endsWith(e.instruction, L"-->")) {
                    e.instruction.resize(e.instruction.size() - 3);
                    complete = true;
                }
                continue;
            }
            if (e.type == XMLElement::TYPE_INSTRUCTION) {
                std::wstring& target = (e.instruction.empty() && !isWhite(c)) ? e.value : e.instruction;
                target.push_back(c);
                if (endsWith(target, L"?>")) {
                    target.resize(target.size() - 2);
                    complete = true;
                }
                continue;
            }

            const bool inTag = e.type == XMLElement::TYPE_START || e.type == XMLElement::TYPE_END;
            bool ordinary = inQuotes;
            if (c == L'"') {
                inQuotes = !inQuotes;
                if (!inQuotes)
                    quoteClosed = true;
                if (inTag)
                    continue;
                ordinary = true; // a quote in text is text
            }

            if (!ordinary) {
                if (c == L'<') {
                    if (e.type == XMLElement::TYPE_TEXT) {
                        m_putBack.push_back(c);
                        complete = true;
                        continue;
                    }
                    if (e.type == XMLElement::TYPE_NONE) {
                        e.type = XMLElement::TYPE_START;
                        continue;
                    }
                    return Fail(L"Unexpected '<'");
                }
                if (c == L'>') {
                    if (e.type == XMLElement::TYPE_START) {
                        bool selfClosing = false;
                        if (m_attrName != L"/") {
                            const bool pending = !m_attrName.empty() || !m_attrValue.empty();
                            if (pending) {
                                // A value that swallowed the slash of "/>" gives it back.
                                auto it = AddPendingAttribute(e);
                                if (!it->second.empty() && it->second.back() == L'/') {
                                    it->second.pop_back();
                                    decodeInPlace(it->second);
                                    selfClosing = true;
                                }
                            } else if (!e.value.empty() && e.value.back() == L'/') {
                                e.value.pop_back();
                                selfClosing = true;
                            }
                        } else {
                            selfClosing = true;
                        }
                        m_attrName.clear();
                        m_attrValue.clear();
                        if (selfClosing)
                            PutBackEndTag(e.value);
                        OpenSection(e);
                        complete = true;
                        continue;
                    }
                    if (e.type == XMLElement::TYPE_END) {
                        if (!CloseSection(e))
                            return false;
                        complete = true;
                        continue;
                    }
                    return Fail(L"Unexpected '>'");
                }
                if (c == L'/' && e.type == XMLElement::TYPE_START && e.value.empty()) {
                    e.type = XMLElement::TYPE_END;
                    continue;
                }
                if (c == L'?' && e.type == XMLElement::TYPE_START && e.value.empty()) {
                    e.type = XMLElement::TYPE_INSTRUCTION;
                    continue;
                }
                if (isWhite(c)) {
                    if (e.type == XMLElement::TYPE_NONE)
                        SkipWhiteRun(); // the layout between elements
                    if (!e.value.empty())
                        whitePending = true;
                    // "<!--" opens a comment only when white space follows it.
                    if (e.type == XMLElement::TYPE_START && e.value.size() == 3 && e.value == L"!--")
                        e.type = XMLElement::TYPE_COMMENT;
                    continue;
                }
                if (c <= 0x20)
                    return Fail(L"Illegal Character");
            }

            switch (e.type) {
            case XMLElement::TYPE_NONE:
                e.type = XMLElement::TYPE_TEXT;
                e.value.push_back(c);
                TakeRun(e.value, inQuotes ? kQuoted : kPlain);
                break;
            case XMLElement::TYPE_START:
                if (whitePending) {
                    if (!attributesStarted) {
                        attributesStarted = true;
                    } else if ((inValue && (!m_attrValue.empty() || quoteClosed)) || (!inValue && c != L'=')) {
                        AddPendingAttribute(e);
                        m_attrName.clear();
                        m_attrValue.clear();
                        inValue = quoteClosed = false;
                    }
                    whitePending = false;
                }
                if (!attributesStarted) {
                    e.value.push_back(c);
                    TakeRun(e.value, inQuotes ? kQuoted : kPlain);
                } else if (inValue) {
                    m_attrValue.push_back(c);
                    TakeRun(m_attrValue, inQuotes ? kQuoted : kPlain);
                } else if (c == L'=') {
                    inValue = true;
                    quoteClosed = false;
                } else {
                    m_attrName.push_back(c);
                    TakeRun(m_attrName, inQuotes ? kQuotedName : kAttrName);
                }
                break;
            default: // end tag names and texts: runs of white space become one blank
                if (whitePending) {
                    e.value.push_back(L' ');
                    whitePending = false;
                }
                e.value.push_back(c);
                TakeRun(e.value, inQuotes ? kQuoted : kPlain);
                break;
            }
        }

        decodeInPlace(e.value);
        if (e.type != XMLElement::TYPE_COMMENT)
            return true;
    }
}

} // namespace Quill
