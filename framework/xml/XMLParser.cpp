#include "framework/xml/XMLParser.h"

#include "engine/text/KTextFace.h"
#include "framework/util/Buffer.h"
#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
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

} // namespace

void XMLElement::Clear() {
    type = TYPE_NONE;
    section.clear();
    value.clear();
    instruction.clear();
    attributes.clear();
    attributeOrder.clear();
}

bool XMLHasAttribute(const XMLElement* element, const std::wstring& name) {
    return element && element->attributes.count(name) != 0;
}

void XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value) {
    auto [it, inserted] = element->attributes.try_emplace(name, value);
    if (!inserted)
        it->second = value;
    if (name != L"/")
        element->attributeOrder.push_back(&*it);
}

bool XMLParser::OpenFile(const std::string& path) {
    return OpenFile(NarrowToWide(path));
}

bool XMLParser::OpenFile(const std::wstring& path) {
    Buffer buffer;
    if (!ReadBufferFromFile(path, buffer) || buffer.GetDataLen() == 0) {
        m_unread.clear();
        m_line = 0;
        m_failed = true;
        m_errorText = L"Unable to open file " + path;
        return false;
    }
    return OpenData(buffer.GetDataPtr(), buffer.GetDataLen(), path);
}

bool XMLParser::OpenData(const void* bytes, size_t size, const std::wstring& name) {
    const auto* raw = static_cast<const uint8_t*>(bytes);
    m_crc = UpdateCRC32(size, 0, raw);
    m_fileName = WideToNarrow(name);

    int encoding = K_ENC_8BIT;
    KTextFace::detectEncoding(raw, long(size), encoding);
    m_section.clear();
    m_line = 1;
    m_failed = false;
    m_errorText.clear();
    m_unread.clear();
    if (isBareByteOrderMark(raw, size))
        return false;

    // Filled from the back so the text ends up reversed without a second pass.
    m_unread.resize(size);
    size_t out = size;
    if (encoding == K_ENC_8BIT) {
        for (size_t i = 0; i < size && raw[i] != 0; ++i)
            m_unread[--out] = static_cast<wchar_t>(raw[i]);
    } else {
        // Zero padding ends the text for the decoder even inside a cut-off
        // multi-byte sequence.
        std::vector<uint8_t> text(raw, raw + size);
        text.resize(size + 8, 0);
        // Positions count the encoding's units.
        const size_t unitBytes = (encoding == K_ENC_UTF16LE || encoding == K_ENC_UTF16BE) ? 2 : 1;
        int position = 0;
        while (size_t(position) * unitBytes < size) {
            uint32_t c;
            if (encoding == K_ENC_UTF8 && text[size_t(position)] < 0x80)
                c = text[size_t(position++)]; // the common case, as the decoder would give it
            else
                c = KTextFace::decodeChar(encoding, text.data(), position, true);
            if (c == 0)
                break;
            if (c != 0xFEFF)
                m_unread[--out] = static_cast<wchar_t>(c);
        }
    }
    m_unread.erase(m_unread.begin(), m_unread.begin() + std::ptrdiff_t(out));
    return !m_unread.empty();
}

std::string XMLParser::GetCRCString() const {
    return FormatString("%u", m_crc);
}

std::string XMLParser::GetRawText() const {
    std::string raw;
    raw.reserve(m_unread.size());
    for (auto it = m_unread.rbegin(); it != m_unread.rend(); ++it)
        raw.push_back(static_cast<char>(*it & 0xFF));
    return raw;
}

bool XMLParser::Fail(const std::wstring& text) {
    m_failed = true;
    m_errorText = text;
    return false;
}

bool XMLParser::TakeChar(wchar_t& c) {
    if (m_unread.empty())
        return false;
    c = m_unread.back();
    m_unread.pop_back();
    if (c == L'\n')
        ++m_line;
    return true;
}

// The characters that follow an ordinary one and would each be appended in
// turn anyway are taken in one run: up to the closing quote inside quotes,
// else up to white space, a control character, a quote or a tag bracket.
void XMLParser::TakeOrdinaryRun(std::wstring& out, bool inQuotes) {
    while (!m_unread.empty()) {
        const wchar_t c = m_unread.back();
        if (inQuotes ? c == L'"' : (c <= 0x20 || c == L'"' || c == L'<' || c == L'>'))
            return;
        if (c == L'\n')
            ++m_line;
        out.push_back(c);
        m_unread.pop_back();
    }
}

// Element and attribute names likewise: a name runs up to white space, a
// control character, a quote or a tag bracket, an attribute name also up to
// its "=".
void XMLParser::TakeNameRun(std::wstring& out, bool attribute) {
    while (!m_unread.empty()) {
        const wchar_t c = m_unread.back();
        if (c <= 0x20 || c == L'"' || c == L'<' || c == L'>' || (attribute && c == L'='))
            return;
        out.push_back(c);
        m_unread.pop_back();
    }
}

void XMLParser::SkipWhiteRun() {
    while (!m_unread.empty() && isWhite(m_unread.back())) {
        if (m_unread.back() == L'\n')
            ++m_line;
        m_unread.pop_back();
    }
}

void XMLParser::PutBackEndTag(const std::wstring& name) {
    // Taken from the back, so pushed last character first.
    m_unread.push_back(L'>');
    for (auto it = name.rbegin(); it != name.rend(); ++it)
        m_unread.push_back(*it);
    m_unread.push_back(L'/');
    m_unread.push_back(L'<');
}

bool XMLParser::NextElement(XMLElement* element) {
    XMLElement& e = *element;
    for (;;) { // once per node; comments go round again
        e.Clear();
        e.section = m_section;
        bool whitePending = false, inQuotes = false, quoteClosed = false;
        bool attributesStarted = false, inValue = false;
        std::wstring& attrName = m_attrName;
        std::wstring& attrValue = m_attrValue;
        attrName.clear();
        attrValue.clear();

        auto addPending = [&] {
            decodeInPlace(attrName);
            decodeInPlace(attrValue);
            AddAttribute(&e, attrName, attrValue);
        };

        bool complete = false;
        while (!complete) {
            wchar_t c;
            if (!TakeChar(c)) {
                if (e.type == XMLElement::TYPE_NONE)
                    return false;
                return Fail(L"Unexpected End of File");
            }

            if (e.type == XMLElement::TYPE_COMMENT) {
                e.instruction.push_back(c);
                if (c == L'>' && endsWith(e.instruction, L"-->")) {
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
                        m_unread.push_back(c);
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
                        if (attrName != L"/") {
                            const bool pending = !attrName.empty() || !attrValue.empty();
                            if (pending) {
                                addPending();
                                // A value that swallowed the slash of "/>" gives it back.
                                auto it = e.attributes.find(attrName);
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
                        attrName.clear();
                        attrValue.clear();
                        if (selfClosing)
                            PutBackEndTag(e.value);
                        m_section = m_section.empty() ? e.value : m_section + L"/" + e.value;
                        complete = true;
                        continue;
                    }
                    if (e.type == XMLElement::TYPE_END) {
                        if (m_section.empty())
                            return Fail(L"Unexpected End");
                        const size_t slash = m_section.rfind(L'/');
                        const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
                        if (m_section.compare(start, std::wstring::npos, e.value) != 0)
                            return Fail(L"End '" + e.value + L"' Doesn't Match Start '" + m_section.substr(start) +
                                        L"'");
                        m_section.resize(slash == std::wstring::npos ? 0 : slash);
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
                TakeOrdinaryRun(e.value, inQuotes);
                break;
            case XMLElement::TYPE_START:
                if (whitePending) {
                    if (!attributesStarted) {
                        attributesStarted = true;
                    } else if ((inValue && (!attrValue.empty() || quoteClosed)) || (!inValue && c != L'=')) {
                        addPending();
                        attrName.clear();
                        attrValue.clear();
                        inValue = quoteClosed = false;
                    }
                    whitePending = false;
                }
                if (!attributesStarted) {
                    e.value.push_back(c);
                    TakeNameRun(e.value, false);
                } else if (inValue) {
                    attrValue.push_back(c);
                    if (inQuotes)
                        TakeOrdinaryRun(attrValue, true);
                } else if (c == L'=') {
                    inValue = true;
                    quoteClosed = false;
                } else {
                    attrName.push_back(c);
                    TakeNameRun(attrName, true);
                }
                break;
            default: // end tag names and texts: runs of white space become one blank
                if (whitePending) {
                    e.value.push_back(L' ');
                    whitePending = false;
                }
                e.value.push_back(c);
                TakeOrdinaryRun(e.value, inQuotes);
                break;
            }
        }

        decodeInPlace(e.value);
        if (e.type != XMLElement::TYPE_COMMENT)
            return true;
    }
}

} // namespace Quill
