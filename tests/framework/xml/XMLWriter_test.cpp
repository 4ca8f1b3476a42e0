/*
 * Drives XMLWriter through whole documents and compares the saved bytes with literal text, so a
 * change in indentation, escaping or line ends shows up as a failure. A fixture gives each test an
 * empty temp folder, and its helpers name a file there and read it back raw. Layout tests open,
 * write elements and close before reading, since the close or the destructor is what saves. The
 * checksum is compared with UpdateCRC32 over the same bytes, and XMLParser confirms that an
 * escaped value survives a round trip.
 */
#include "framework/xml/XMLWriter.h"

#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Quill;
namespace fs = std::filesystem;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

class XMLWriterTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Tests within one process share this folder
        // name and reuse out.xml, so TearDown has to remove the folder or one test could read
        // another's output.
        m_dir = fs::path(testing::TempDir()) / ("quill_xmlw_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::wstring path(const char* name = "out.xml") const { return NarrowToWide((m_dir / name).string()); }
    std::string contents(const char* name = "out.xml") const {
        // Binary mode stops line ends from being translated. A missing file reads as an empty
        // string, which still fails a comparison that expects at least kBom.
        std::ifstream in(m_dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
};

TEST_F(XMLWriterTest, WritesTheTabLayoutByteForByte) {
    XMLWriter w;
    ASSERT_TRUE(w.OpenFile(path()));
    w.StartElement(L"Profile");
    w.StartElement(L"Integer");
    w.WriteAttribute(L"id", L"Level");
    w.WriteAttribute(L"value", 7);
    w.StopElement();
    w.StartElement(L"Group");
    w.StartElement(L"Float");
    w.WriteAttribute(L"v", 1.5f);
    w.StopElement();
    w.StartElement(L"Name");
    w.WriteElementText(L"Tavi & co");
    w.StopElement();
    // Group and Profile are still open here; CloseFile writes their end tags, innermost first.
    ASSERT_TRUE(w.CloseFile());
    EXPECT_EQ(contents(), kBom + "<Profile>\n"
                                 "\t<Integer id=\"Level\" value=\"7\"/>\n"
                                 "\t<Group>\n"
                                 "\t\t<Float v=\"1.500000\"/>\n"
                                 "\t\t<Name>Tavi & co</Name>\n"
                                 "\t</Group>\n"
                                 "</Profile>\n");
    // The checksum starts from 0 and covers the whole file, byte order mark included.
    EXPECT_EQ(w.GetCRC(), UpdateCRC32(contents().size(), 0, contents().data()));
    EXPECT_FALSE(w.HasFailed());
}

TEST_F(XMLWriterTest, EscapesAttributeValuesSoTheReaderGetsThemBack) {
    const std::wstring value = L"a  b<c \"q\" 'x' &\nend";
    {
        XMLWriter w;
        w.OpenFile(path());
        w.StartElement(L"E");
        w.WriteAttribute(L"v", value);
    } // the destructor saves
    // Of two spaces in a row only the second becomes an entity, and the newline becomes &cr;.
    // Element text, by contrast, is written as it stands, as "Tavi & co" shows above.
    EXPECT_EQ(contents(), kBom + "<E v=\"a &nbsp;b&lt;c &quot;q&quot; &apos;x&apos; &amp;&cr;end\"/>\n");
    XMLParser reader;
    ASSERT_TRUE(reader.OpenFile(path()));
    XMLElement e;
    ASSERT_TRUE(reader.NextElement(&e));
    EXPECT_EQ(e.attributes.at(L"v"), value);
}

TEST_F(XMLWriterTest, InvalidNamesAreWrittenWithWarningComments) {
    XMLWriter w;
    w.OpenFile(path());
    w.StartElement(L"Root");
    w.StartElement(L"bad name");
    w.WriteAttribute(L"ok", L"1");
    w.WriteAttribute(L"b-d", L"2");
    w.StopElement();
    w.CloseFile();
    // A bad name is still written. The node warning precedes its element, but the attribute
    // warning has to wait until the tag is complete, so it follows. Neither is indented.
    EXPECT_EQ(contents(), kBom + "<Root>\n"
                                 "<!--  WARNING: bad name is an Invalid Node Name. -->\n"
                                 "\t<bad name ok=\"1\" b-d=\"2\"/>\n"
                                 "<!--  WARNING: b-d is an invalid Attribute Name. -->\n"
                                 "</Root>\n");
    EXPECT_TRUE(XMLWriter::IsValidName(L""));
    EXPECT_TRUE(XMLWriter::IsValidName(L"Level_01"));
    EXPECT_FALSE(XMLWriter::IsValidName(L"\u00e9"));
}

TEST_F(XMLWriterTest, EmptyDocumentIsTheByteOrderMarkAlone) {
    XMLWriter w;
    w.OpenFile(path());
    ASSERT_TRUE(w.CloseFile());
    EXPECT_EQ(contents(), kBom);
    EXPECT_TRUE(w.CloseFile()); // a second close does nothing
}

TEST_F(XMLWriterTest, MisuseFailsAndStaysFailed) {
    XMLWriter w;
    w.OpenFile(path());
    w.StartElement(L"Parent");
    w.StartElement(L"Child");
    w.StopElement();
    // Starting Child ended Parent's start tag, so once Child is stopped Parent can take no more
    // attributes.
    EXPECT_FALSE(w.WriteAttribute(L"late", L"1"));
    EXPECT_TRUE(w.HasFailed());
    EXPECT_EQ(w.GetErrorText(), L"Attributes Section already closed for Parent");
    EXPECT_FALSE(w.StartElement(L"More"));
    EXPECT_FALSE(w.StopElement());
    // Elements left open after a failure cannot be closed; closing still ends.
    EXPECT_TRUE(w.CloseFile());
    // The failure is sticky, so Parent never gets its end tag, yet what was written before it is
    // still saved.
    EXPECT_EQ(contents(), kBom + "<Parent>\n\t<Child/>\n");

    XMLWriter none;
    none.OpenFile(path("none.xml"));
    EXPECT_FALSE(none.StopElement());
    EXPECT_EQ(none.GetErrorText(), L"Stop Element Calls do not match StartElement Calls.");
    // Never opened: the missing element is reported first, and the failed close then replaces that
    // text with its own.
    XMLWriter noElement;
    EXPECT_FALSE(noElement.WriteAttribute(L"a", L"b"));
    EXPECT_EQ(noElement.GetErrorText(), L"No Element Nodes Open for Writing Attributes.");
    EXPECT_FALSE(noElement.CloseFile());
    EXPECT_EQ(noElement.GetErrorText(), L"File not Open");
    XMLWriter textOnly;
    textOnly.OpenFile(path("text.xml"));
    EXPECT_FALSE(textOnly.WriteElementText(L"no element")); // nothing to close
}

TEST_F(XMLWriterTest, UnwritableFileIsReportedByClose) {
    // A plain file stands where the path needs a folder, so out.xml cannot be created.
    std::ofstream(m_dir / "blocker") << "file";
    XMLWriter w;
    w.OpenFile(NarrowToWide((m_dir / "blocker" / "out.xml").string()));
    w.StartElement(L"A");
    EXPECT_FALSE(w.CloseFile());
    // A failed save shows only in CloseFile's result; HasFailed stays false.
    EXPECT_FALSE(w.HasFailed());
}

TEST_F(XMLWriterTest, ClosingInMemoryKeepsTheBytesAndSavesNothing) {
    XMLWriter w;
    w.OpenFile(path());
    w.StartElement(L"Profile");
    w.StartElement(L"Integer");
    const Buffer& bytes = w.CloseInMemory();
    // Copied out before CloseFile is called, so the checks do not depend on what that call does to
    // the buffer.
    const std::string text(reinterpret_cast<const char*>(bytes.GetDataPtr()), bytes.GetDataLen());
    EXPECT_EQ(text, kBom + "<Profile>\n\t<Integer/>\n</Profile>\n");
    EXPECT_EQ(w.GetCRC(), UpdateCRC32(text.size(), 0, text.data()));
    EXPECT_TRUE(w.CloseFile());
    EXPECT_FALSE(fs::exists(m_dir / "out.xml"));
}

TEST_F(XMLWriterTest, LongOutputCrossesThePendingBlock) {
    // Each character takes three bytes in UTF-8, so a block boundary may fall inside one without
    // losing or changing a byte.
    const std::wstring big(1000, L'\u20ac'); // 3000 bytes of text
    XMLWriter w;
    w.OpenFile(path());
    w.StartElement(L"T");
    w.WriteElementText(big);
    ASSERT_TRUE(w.CloseFile());
    EXPECT_EQ(contents(), kBom + "<T>" + WideToNarrow(big) + "</T>\n");
}

} // namespace
