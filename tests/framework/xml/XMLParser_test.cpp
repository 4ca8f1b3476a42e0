/*
 * Writes small documents as raw bytes to a scratch directory and checks what the XML reader makes
 * of them. Parsing tests go through one helper that flattens the node stream into strings, so a
 * whole parse and the way it ended can be compared with one list. Tests of opening, raw text and
 * checksums drive a parser directly, because that list does not show such state. The last test
 * fills an element by hand and needs no file.
 */
#include "framework/xml/XMLParser.h"

#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quill;
namespace fs = std::filesystem;

namespace {

class XMLParserTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from deleting each other's
        // files.
        m_dir = fs::path(testing::TempDir()) / ("quill_xml_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::wstring write(const std::string& bytes, const char* name = "doc.xml") {
        const fs::path p = m_dir / name;
        // Binary mode keeps marks and line ends as given. The unnamed stream closes at the end of
        // this statement, so the bytes are written out before a parser opens the path.
        std::ofstream(p, std::ios::binary) << bytes;
        return NarrowToWide(p.string());
    }

    // Every node as "type section|value" plus its attributes in order, and a
    // last entry "end" or "error: <text> @<line>".
    std::vector<std::string> read(const std::string& bytes) {
        XMLParser parser;
        std::vector<std::string> nodes;
        if (!parser.OpenFile(write(bytes)))
            return {"open failed"};
        // One element serves the whole loop, so the expected lists also show that a tag's
        // attributes do not linger on the next node.
        XMLElement e;
        while (parser.NextElement(&e)) {
            std::string node =
                std::to_string(e.type) + " " + WideToNarrow(std::wstring(e.section)) + "|" + WideToNarrow(e.value);
            if (!e.instruction.empty())
                node += "|" + WideToNarrow(e.instruction);
            for (const auto* a : e.attributeOrder)
                node += " " + WideToNarrow(a->first) + "=" + WideToNarrow(a->second);
            nodes.push_back(node);
        }
        // NextElement returns false at a normal end and on an error alike; only the failure flag
        // tells them apart.
        nodes.push_back(parser.HasFailed() ? "error: " + WideToNarrow(parser.GetErrorText()) + " @" +
                                                 std::to_string(parser.GetCurrentLine())
                                           : "end");
        return nodes;
    }

    fs::path m_dir;
};

using Nodes = std::vector<std::string>;

TEST_F(XMLParserTest, HandsOutStartEndAndTextNodesWithTheirSections) {
    // A start node carries the path of the elements around it, while text and end nodes carry a
    // path that includes their own element: b starts under "a" but ends under "a/b". White space
    // between tags yields no node.
    EXPECT_EQ(read("<a x=\"1\">\n  <b>hi</b>\n  <c/>\n</a>\n"),
              (Nodes{"1 |a x=1", "1 a|b", "3 a/b|hi", "2 a/b|b", "1 a|c", "2 a/c|c", "2 a|a", "end"}));
}

TEST_F(XMLParserTest, SelfClosingTagsInEveryForm) {
    for (const char* doc : {"<r><c/></r>", "<r><c /></r>", "<r><c k=\"v\"/></r>", "<r><c k=\"v\" /></r>"}) {
        const Nodes nodes = read(doc);
        ASSERT_EQ(nodes.size(), 5u) << doc;
        // Five characters cut the node off before its attributes. The section "r" has no slash, so
        // the search below can only find one left over from the tag.
        EXPECT_EQ(nodes[1].substr(0, 5), "1 r|c") << doc;
        EXPECT_EQ(nodes[1].find('/'), std::string::npos) << doc; // the value never keeps the slash
        EXPECT_EQ(nodes[2], "2 r/c|c") << doc;
        EXPECT_EQ(nodes[3], "2 r|r") << doc;
        EXPECT_EQ(nodes[4], "end") << doc;
    }
}

TEST_F(XMLParserTest, WhiteSpaceAttributesAndQuotes) {
    EXPECT_EQ(read("<t>a  b\n c</t>"), (Nodes{"1 |t", "3 t|a b c", "2 t|t", "end"}));
    EXPECT_EQ(read("<e a = \"1\" b=\"two words\" c=\"\" d=x/>"),
              (Nodes{"1 |e a=1 b=two words c= d=x", "2 e|e", "end"}));
    // Attribute names and values are decoded; a replaced name is listed again
    // (the order list refers to the map's one entry).
    EXPECT_EQ(read("<e v=\"a&amp;b\" w=\"&bogus;\" x=\"1\" x=\"2\"/>"),
              (Nodes{"1 |e v=a&b w=& x=2 x=2", "2 e|e", "end"}));
    // An unmatched quote in text swallows the tags up to the next quote.
    EXPECT_EQ(read("<t>say \"hi</t><u>\"</u></t>"),
              (Nodes{"1 |t", "3 t|say \"hi</t><u>\"", "error: End 'u' Doesn't Match Start 't' @1"}));
}

TEST_F(XMLParserTest, DeclarationsCommentsAndDocumentTypes) {
    EXPECT_EQ(read("<?xml version=\"1.0\"?>\n<!-- note <b> -->\n<r/>"),
              (Nodes{"4 |xml| version=\"1.0\"", "1 |r", "2 r|r", "end"}));
    // Without white space after it the opener reads as a start tag.
    EXPECT_EQ(read("<!--x--><r/>"), (Nodes{"1 |!--x--", "1 !--x--|r", "2 !--x--/r|r", "end"}));
    // A document type has no node type of its own: it reads as a start tag whose second word
    // becomes an attribute with an empty value.
    EXPECT_EQ(read("<!DOCTYPE r><r/>")[0], "1 |!DOCTYPE r=");
}

TEST_F(XMLParserTest, ByteOrderMarksSelectTheEncoding) {
    const std::string utf8 = "\xEF\xBB\xBF<a v=\"\xC3\xA9\">\xE2\x82\xAC</a>";
    EXPECT_EQ(read(utf8), (Nodes{"1 |a v=\xC3\xA9", "3 a|\xE2\x82\xAC", "2 a|a", "end"}));

    const std::wstring text = L"<a v=\"\u00e9\">\u20ac\U0001F600</a>";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    std::u16string units;
    for (wchar_t c : text) {
        // Splits a character above 16 bits into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // which gives 0xD83D and 0xDE00. Where wchar_t has 16 bits, the literal already holds the
        // pair and the other branch copies it.
        if (c > 0xFFFF) {
            units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    for (char16_t u : units) {
        le += char(u & 0xFF), le += char(u >> 8);
        be += char(u >> 8), be += char(u & 0xFF);
    }
    const Nodes expected{"1 |a v=\xC3\xA9", "3 a|\xE2\x82\xAC\xF0\x9F\x98\x80", "2 a|a", "end"};
    EXPECT_EQ(read(le), expected);
    EXPECT_EQ(read(be), expected);
    // Without a mark every byte is a character of its own.
    EXPECT_EQ(read("<a>\xC3\xA9</a>")[1], "3 a|\xC3\x83\xC2\xA9");
}

TEST_F(XMLParserTest, EntitiesInTextAndNames) {
    // Decoding is not repeated on its own output, and spaces made from entities are not collapsed.
    // An unknown name shrinks to a bare ampersand.
    EXPECT_EQ(read("<t>&lt;a&gt; &quot;&apos; &amp;amp; x&nbsp;&nbsp;y&cr;z &bogus; a&b</t>")[1],
              "3 t|<a> \"' &amp; x  y\nz & a&b");
}

TEST_F(XMLParserTest, MalformedFilesGiveErrorsWithLineNumbers) {
    struct Case {
        const char* doc;
        const char* last;
    } cases[] = {
        {"<a>\n<b>\n</a>", "error: End 'a' Doesn't Match Start 'b' @3"},
        {"<a>\n</a>\n</b>", "error: Unexpected End @3"},
        {"<a\n<b>", "error: Unexpected '<' @2"},
        {"<a>x > y</a>", "error: Unexpected '>' @1"},
        {"<a>\n\x01</a>", "error: Illegal Character @2"},
        {"<a>\n<b", "error: Unexpected End of File @2"},
        {"<a>text", "error: Unexpected End of File @1"},
        {"<a/>>", "error: Unexpected '>' @1"},
        {"<a>\n\n<!-- never closed", "error: Unexpected End of File @3"},
    };
    // Input that stops inside a tag, a comment or text is an error, reported at the line reached.
    for (const auto& c : cases)
        EXPECT_EQ(read(c.doc).back(), c.last) << c.doc;
    // Open elements at the end of the input are not an error.
    EXPECT_EQ(read("<a><b>").back(), "end");
}

TEST_F(XMLParserTest, MissingEmptyAndMarkOnlyFiles) {
    XMLParser parser;
    const std::wstring missing = NarrowToWide((m_dir / "none.xml").string());
    EXPECT_FALSE(parser.OpenFile(missing));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Unable to open file " + missing);
    EXPECT_EQ(parser.GetCurrentLine(), 0);
    EXPECT_FALSE(parser.OpenFile(write("", "empty.xml")));
    EXPECT_TRUE(parser.HasFailed());
    // Opening returns false here as for an empty file, but without a failure, so callers must ask
    // HasFailed to tell the two apart.
    for (const char* bytes : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        EXPECT_FALSE(parser.OpenFile(write(bytes, "mark.xml"))) << bytes;
        EXPECT_FALSE(parser.HasFailed()) << bytes;
    }
    // The length is passed because the literal would otherwise end at its leading zero byte.
    EXPECT_FALSE(parser.OpenFile(write(std::string("\0<a/>", 5), "zero.xml")));
    EXPECT_FALSE(parser.HasFailed());
    // The reader can be reused after a failure.
    EXPECT_TRUE(parser.OpenFile(write("<a/>", "ok.xml")));
    EXPECT_EQ(parser.GetCurrentLine(), 1);
    EXPECT_FALSE(parser.HasFailed());
}

TEST_F(XMLParserTest, RawTextCrcAndFileName) {
    XMLParser parser;
    const std::wstring path = write("1234", "check.crc");
    ASSERT_TRUE(parser.OpenFile(WideToNarrow(path)));
    EXPECT_EQ(parser.GetRawText(), "1234");
    EXPECT_EQ(parser.GetCRCString(), std::to_string(UpdateCRC32(4, 0, "1234")));
    EXPECT_EQ(parser.GetFileName(), WideToNarrow(path));

    const std::string doc = "\xEF\xBB\xBF<a>b</a>";
    ASSERT_TRUE(parser.OpenFile(write(doc)));
    // The checksum covers the file's bytes with the mark included: 3 + 8 = 11 here.
    EXPECT_EQ(parser.GetCRC(), UpdateCRC32(doc.size(), 0, doc.data()));
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(parser.GetRawText(), "b</a>"); // what is still unread
}

TEST(XMLElement, AttributeHelpers) {
    XMLElement e;
    EXPECT_FALSE(XMLHasAttribute(nullptr, L"id"));
    XMLParser::AddAttribute(&e, L"id", L"1");
    XMLParser::AddAttribute(&e, L"/", L"");
    XMLParser::AddAttribute(&e, L"id", L"2");
    EXPECT_TRUE(XMLHasAttribute(&e, L"id"));
    EXPECT_TRUE(XMLHasAttribute(&e, L"/"));
    EXPECT_EQ(e.attributes.at(L"id"), L"2");
    // The slash is in the map but not in the order list. The second id is listed again, and both
    // entries refer to the one map entry, which now holds 2.
    ASSERT_EQ(e.attributeOrder.size(), 2u);
    EXPECT_EQ(e.attributeOrder[1]->second, L"2");
}

} // namespace
