// The effect files' XML reader: what it accepts, what it refuses, and the
// elements and attribute values it gives back.
#include "platform/flare/FlareXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using FlareParticles::XmlDocument;

namespace {

// Small documents go through XmlDocument::Parse, and the result is read back through Error and
// Elements. A refused document must leave a message and no elements, so callers never meet a
// half-read tree. The other tests check how elements link to their parents and how values are
// decoded, then go one step past each limit. Every parse uses a new XmlDocument, so no result
// depends on an earlier one.
TEST(FlareXml, AcceptsWellFormedDocumentsAndRefusesTheRest) {
    const struct {
        const char* text;
        bool ok;
    } kCases[] = {
        {"<a/>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<!-- c --><a x='1' y = \"2\">text<b/></a>\n", true},
        {"<a><![CDATA[ <not/> ]]></a>", true},
        {"", false},
        {"  ", false},
        {"<a>", false},
        {"<a></b>", false},
        {"<a/><b/>", false},
        {"text<a/>", false},
        {"<a x=1/>", false},
        {"<a x=\"1\" x=\"2\"/>", false},
        {"<a x=\"1\"y=\"2\"/>", false},
        {"<a x=\"<\"/>", false},
        {"<a x=\"&bogus;\"/>", false},
        {"<a x=\"&#0;\"/>", false},
        {"<a x=\"&#x110000;\"/>", false},
        {"<a x=\"open/>", false},
        {"<a><!-- open </a>", false},
        {"<1a/>", false},
        {"</a>", false},
    };
    for (const auto& c : kCases) {
        XmlDocument doc;
        EXPECT_EQ(doc.Parse(c.text, std::strlen(c.text)), c.ok) << c.text << " : " << doc.Error();
        if (!c.ok) {
            EXPECT_FALSE(doc.Error().empty()) << c.text;
            EXPECT_TRUE(doc.Elements().empty()) << c.text;
        }
    }
}

TEST(FlareXml, GivesElementsInOrderWithParentsAndDecodedValues) {
    const std::string text =
        "<r>\n  <e id=\"1\" name=\"a &amp; b &#233;&#x263A;\">\n    <l/>\n  </e>\n  <e id='2'/>\n</r>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(text.data(), text.size())) << doc.Error();
    const auto& e = doc.Elements();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].name, "r");
    // A parent is an index into this same list, and -1 marks the root.
    EXPECT_EQ(e[0].parent, -1);
    EXPECT_EQ(e[1].parent, 0);
    EXPECT_EQ(e[2].name, "l");
    EXPECT_EQ(e[2].parent, 1);
    // Lines count from 1, and two line breaks come before this tag.
    EXPECT_EQ(e[2].line, 3);
    EXPECT_EQ(e[3].parent, 0);
    ASSERT_NE(e[1].Find("name"), nullptr);
    // The decimal reference 233 is U+00E9 and becomes two UTF-8 bytes, while the hexadecimal 263A
    // becomes three.
    EXPECT_EQ(*e[1].Find("name"), "a & b \xC3\xA9\xE2\x98\xBA");
    EXPECT_EQ(*e[3].Find("id"), "2");
    EXPECT_EQ(e[3].Find("name"), nullptr);
}

TEST(FlareXml, RefusesDocumentsBeyondItsLimits) {
    std::string deep;
    // Counting up to and including the limit opens one element too many.
    for (int i = 0; i <= XmlDocument::kMaxDepth; ++i)
        deep += "<a>";
    for (int i = 0; i <= XmlDocument::kMaxDepth; ++i)
        deep += "</a>";
    std::string wide = "<a";
    // The names are numbered to stay distinct, since a repeated attribute would be refused for
    // another reason.
    for (size_t i = 0; i <= XmlDocument::kMaxAttributes; ++i)
        wide += " x" + std::to_string(i) + "=\"1\"";
    wide += "/>";
    const std::string longValue = "<a x=\"" + std::string(XmlDocument::kMaxValueLength + 1, 'v') + "\"/>";
    const std::string longName = "<" + std::string(XmlDocument::kMaxNameLength + 1, 'n') + "/>";
    std::string many = "<a>";
    // The root counts too, so kMaxElements children make one element over the limit.
    for (size_t i = 0; i < XmlDocument::kMaxElements; ++i)
        many += "<b/>";
    many += "</a>";
    const std::string big(XmlDocument::kMaxBytes + 1, ' ');
    for (const std::string* text :
         std::initializer_list<const std::string*>{&deep, &wide, &longValue, &longName, &many, &big}) {
        XmlDocument doc;
        EXPECT_FALSE(doc.Parse(text->data(), text->size())) << text->substr(0, 40);
    }
}

} // namespace
