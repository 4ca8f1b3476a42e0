/*
 * Reads a small subset of XML into a flat list of elements with their attributes. Parse hands the
 * bytes to a Reader, whose Run recognises the next piece of markup and moves a single cursor
 * forward through it. Elements are stored in document order with the index of their parent, while
 * a stack of indices tracks which are still open. Text, comments, character data and declarations
 * are passed over and not stored. The first failure is kept and ends the run, and Parse then
 * empties the list.
 */
#include "platform/flare/FlareXml.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace FlareParticles {

// Null tells a missing attribute from one with an empty value. The pointer leads into this
// element, so it holds only as long as its attributes stay unchanged.
const std::string* XmlElement::Find(std::string_view attribute) const {
    for (const XmlAttribute& a : attributes)
        if (a.name == attribute)
            return &a.value;
    return nullptr;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Names start with ASCII letters, '_' or ':' only; a byte of a multi-byte UTF-8 character is
// refused.
bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
// The 0 that peek answers past the end is not a name character, which is what ends the loop in
// readName there.
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Writes one to four bytes by the size of the code: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82
// AC. The caller has already ruled out surrogates and codes above 0x10FFFF.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | code >> 18);
        out += char(0x80 | (code >> 12 & 0x3F));
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

// A cursor over the block. Every access goes through peek/at, which answer
// 0 past the end, so no path can read outside the block.
class XmlDocument::Reader {
public:
    Reader(const char* data, size_t size, std::vector<XmlElement>& elements)
        : m_data(data), m_size(size), m_elements(elements) {
        m_attributes.reserve(16); // as many as an effect layer usually has
    }

    bool Run(std::string& error) {
        // Left in place, the UTF-8 byte order mark would be refused as text outside the root.
        if (startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        bool rootSeen = false;
        // Holds indices rather than pointers because m_elements may move its contents as it grows.
        std::vector<int> open;
        while (m_pos < m_size && m_error.empty()) {
            if (peek() != '<') {
                const size_t textStart = m_pos;
                while (m_pos < m_size && peek() != '<')
                    advance();
                // Text inside an element is dropped silently; outside the root only white space
                // may stand.
                if (open.empty() && !onlySpace(textStart, m_pos))
                    fail("text outside the root element");
                continue;
            }
            // Comments and character data also begin with "<!", so they must be tested before the
            // general declaration.
            if (startsWith("<!--")) {
                skipPast("-->", "an unclosed comment");
            } else if (startsWith("<![CDATA[")) {
                if (open.empty())
                    fail("character data outside the root element");
                skipPast("]]>", "unclosed character data");
            } else if (startsWith("<?")) {
                skipPast("?>", "an unclosed processing instruction");
            } else if (startsWith("<!")) {
                // A declaration such as a document type may stand only before the root element.
                if (rootSeen || !open.empty())
                    fail("a declaration inside the document");
                skipPast(">", "an unclosed declaration");
            } else if (startsWith("</")) {
                closeElement(open);
            } else {
                // An empty stack alone cannot tell, since it is empty both before the root and
                // after it has closed.
                if (open.empty() && rootSeen)
                    fail("a second root element");
                rootSeen = true;
                openElement(open);
            }
        }
        if (m_error.empty() && !open.empty())
            fail("the document ends inside <" + m_elements[size_t(open.back())].name + ">");
        if (m_error.empty() && !rootSeen)
            fail("no root element");
        if (!m_error.empty()) {
            // The line is where the cursor stopped, so an unclosed comment is reported at the last
            // line of the document.
            error = m_error + " at line " + std::to_string(m_line);
            return false;
        }
        return true;
    }

private:
    char peek(size_t ahead = 0) const { return m_pos + ahead < m_size ? m_data[m_pos + ahead] : '\0'; }
    // The subtraction cannot wrap because the cursor does not pass m_size.
    bool startsWith(const char* s) const {
        const size_t n = std::strlen(s);
        return m_size - m_pos >= n && std::memcmp(m_data + m_pos, s, n) == 0;
    }
    // Moves the cursor while counting lines, so skipping ahead by other means would spoil the line
    // in error messages. It stops at the end even when n asks for more.
    void advance(size_t n = 1) {
        for (; n > 0 && m_pos < m_size; --n)
            if (m_data[m_pos++] == '\n')
                ++m_line;
    }
    bool onlySpace(size_t from, size_t to) const {
        for (size_t i = from; i < to; ++i)
            if (!isSpace(m_data[i]))
                return false;
        return true;
    }
    void skipSpace() {
        while (m_pos < m_size && isSpace(peek()))
            advance();
    }
    // The cursor ends just behind the closing mark, or at the end of the block with a failure
    // noted.
    void skipPast(const char* end, const char* unclosed) {
        while (m_pos < m_size && !startsWith(end))
            advance();
        if (m_pos >= m_size)
            fail(unclosed);
        else
            advance(std::strlen(end));
    }
    // Keeps the first reason, because a later one may only follow from it.
    void fail(const std::string& why) {
        if (m_error.empty())
            m_error = why;
    }

    bool readName(std::string& out) {
        out.clear();
        if (!isNameStart(peek())) {
            fail("a name expected");
            return false;
        }
        while (isNameChar(peek())) {
            if (out.size() >= kMaxNameLength) {
                fail("a name longer than " + std::to_string(kMaxNameLength) + " characters");
                return false;
            }
            out += peek();
            advance();
        }
        return true;
    }

    // One entity after '&', appended to out in UTF-8.
    bool readEntity(std::string& out) {
        advance(); // '&'
        std::string name;
        // The limit stops a stray '&' from swallowing the text after it, while the longest usual
        // form, "#x10FFFF", needs only 8 characters.
        while (m_pos < m_size && peek() != ';' && name.size() < 12) {
            name += peek();
            advance();
        }
        if (peek() != ';') {
            fail("an unfinished entity");
            return false;
        }
        advance();
        static const struct {
            const char* name;
            char c;
        } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& n : kNamed)
            if (name == n.name) {
                out += n.c;
                return true;
            }
        // What is left must be a numeric reference, '#' with at least one character behind it.
        if (name.size() < 2 || name[0] != '#') {
            fail("an unknown entity &" + name + ";");
            return false;
        }
        // Only a lower-case x marks a hexadecimal number.
        const bool hex = name[1] == 'x';
        uint32_t code = 0;
        size_t digits = 0;
        for (size_t i = hex ? 2 : 1; i < name.size(); ++i, ++digits) {
            const char c = name[i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            // Testing before the multiplication keeps code from overflowing: from at most 0x10FFFF
            // the next value is at most 0x10FFFFF, which fits in 32 bits.
            if (d < 0 || code > 0x10FFFF) {
                fail("a bad character reference");
                return false;
            }
            // "#xE9" gives 14 * 16 + 9 = 233.
            code = code * (hex ? 16 : 10) + uint32_t(d);
        }
        // No digits is the case of "&#x;". Zero and the surrogate range are refused because they
        // must not reach the UTF-8 output.
        if (digits == 0 || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            fail("a bad character reference");
            return false;
        }
        appendUtf8(out, code);
        return true;
    }

    bool readValue(std::string& out) {
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const char quote = peek();
        if (quote != '"' && quote != '\'') {
            fail("a quoted attribute value expected");
            return false;
        }
        advance();
        out.clear();
        while (m_pos < m_size && peek() != quote) {
            if (peek() == '<') {
                fail("'<' in an attribute value");
                return false;
            }
            // Decoded characters are not looked at again: "&lt;" yields a '<' that would be
            // refused if written plainly, and "&amp;lt;" yields the text "&lt;".
            if (peek() == '&') {
                if (!readEntity(out))
                    return false;
            } else {
                out += peek();
                advance();
            }
            // Checked after each addition, so the text overshoots the limit by no more than one
            // character before the read fails.
            if (out.size() > kMaxValueLength) {
                fail("an attribute value longer than " + std::to_string(kMaxValueLength) + " bytes");
                return false;
            }
        }
        if (m_pos >= m_size) {
            fail("an unclosed attribute value");
            return false;
        }
        advance();
        return true;
    }

    // Reads a start tag and stores its element. On failure it returns before storing, so
    // m_elements gains only complete elements.
    void openElement(std::vector<int>& open) {
        if (m_elements.size() >= kMaxElements) {
            fail("more than " + std::to_string(kMaxElements) + " elements");
            return;
        }
        // The stack holds the ancestors of the new element, so its size is the depth the element
        // would be nested at.
        if (open.size() >= size_t(kMaxDepth)) {
            fail("elements nested deeper than " + std::to_string(kMaxDepth));
            return;
        }
        advance(); // '<'
        XmlElement element;
        element.line = m_line;
        // The innermost open element is the parent; -1 marks the root.
        element.parent = open.empty() ? -1 : open.back();
        if (!readName(element.name))
            return;
        // Attributes gather in a list kept across elements; each element
        // then takes exactly as many as it has, in one allocation.
        std::vector<XmlAttribute>& attributes = m_attributes;
        attributes.clear();
        for (;;) {
            // An unmoved cursor after skipSpace means there was no gap, which catches two
            // attributes run together, as in a="1"b="2".
            const size_t before = m_pos;
            skipSpace();
            if (startsWith("/>") || peek() == '>')
                break;
            if (m_pos == before) {
                fail("space expected before an attribute");
                return;
            }
            XmlAttribute attribute;
            if (!readName(attribute.name))
                return;
            skipSpace();
            if (peek() != '=') {
                fail("'=' expected after " + attribute.name);
                return;
            }
            advance();
            skipSpace();
            if (!readValue(attribute.value))
                return;
            // A plain search is enough because the number of attributes is limited just below.
            for (const XmlAttribute& earlier : attributes)
                if (earlier.name == attribute.name) {
                    fail("attribute " + attribute.name + " given twice");
                    return;
                }
            if (attributes.size() >= kMaxAttributes) {
                fail("more than " + std::to_string(kMaxAttributes) + " attributes");
                return;
            }
            attributes.push_back(std::move(attribute));
        }
        element.attributes.assign(std::make_move_iterator(attributes.begin()),
                                  std::make_move_iterator(attributes.end()));
        // An element closed with "/>" can have no children, so it is stored but not put on the
        // stack.
        const bool empty = startsWith("/>");
        advance(empty ? 2 : 1);
        m_elements.push_back(std::move(element));
        // The index is taken after the push, when the new element is the last one.
        if (!empty)
            open.push_back(int(m_elements.size()) - 1);
    }

    void closeElement(std::vector<int>& open) {
        advance(2); // "</"
        std::string name;
        if (!readName(name))
            return;
        skipSpace();
        if (peek() != '>') {
            fail("'>' expected after </" + name);
            return;
        }
        advance();
        // Only the innermost open element may close: in <a><b></a> the name a meets b and the read
        // fails.
        if (open.empty() || m_elements[size_t(open.back())].name != name) {
            fail("</" + name + "> closes nothing open");
            return;
        }
        open.pop_back();
    }

    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
    std::vector<XmlElement>& m_elements;
    std::vector<XmlAttribute> m_attributes; // of the element being read
};

// Replaces whatever an earlier call left. The result is either the whole document or no elements
// and a reason in m_error.
bool XmlDocument::Parse(const char* data, size_t size) {
    m_elements.clear();
    m_error.clear();
    // A null pointer with a size is read as an empty document, which then fails for want of a root
    // element.
    if (!data && size > 0)
        size = 0;
    if (size > kMaxBytes) {
        m_error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    // The empty string gives the Reader a valid pointer even when there is nothing to read.
    Reader reader(data ? data : "", size, m_elements);
    if (!reader.Run(m_error)) {
        // Elements read before the failure are thrown away, so callers do not see half a document.
        m_elements.clear();
        return false;
    }
    return true;
}

} // namespace FlareParticles
