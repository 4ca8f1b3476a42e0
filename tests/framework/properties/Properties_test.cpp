/*
 * Checks the typed property set together with the parser that fills it from XML and the writer
 * that saves it. Most tests write a document into a temporary folder, parse it and look at three
 * things: the values in the set, the parser's error text and the log. Two kinds of failure are
 * kept apart throughout: a structural error stops the reading and is recorded in the parser, while
 * a value that cannot be read is only logged and skipped. The writer is checked both by its exact
 * bytes and by parsing its output again.
 */
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"
#include "framework/properties/QuillPropertiesWriter.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/StringUtil.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Quill;
namespace fs = std::filesystem;

namespace {

class PropertiesTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Within one process the tests run in turn, and TearDown deletes the folder
        // between them.
        m_dir = fs::path(testing::TempDir()) / ("quill_props_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Only builds the name; the file need not exist, and several tests rely on that.
    std::wstring path(const char* name) const { return NarrowToWide((m_dir / name).string()); }
    std::wstring write(const std::string& text, const char* name = "props.xml") {
        // Binary mode keeps the bytes and line ends as given. The temporary stream is closed at
        // the end of the statement, so the file is complete before its path is returned. Calls
        // without a name overwrite the same props.xml.
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return path(name);
    }
    std::string contents(const char* name) const {
        // A file that cannot be opened gives an empty string, so a comparison fails instead of the
        // helper.
        std::ifstream in(m_dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Parses a document with a fresh parser; returns the error text ("" when fine).
    std::wstring parse(const std::string& text, QuillProperties& set) {
        // A parser keeps its first error for good, so each document needs a new one. The set
        // belongs to the caller and collects values over several calls.
        QuillPropertiesParser parser(&set);
        const bool ok = parser.ParsePropertiesFile(write(text));
        // Success and an empty error text must go together. Skipped values count as success, so
        // tests that care about them look in the log.
        EXPECT_EQ(ok, parser.GetErrorText().empty());
        return parser.GetErrorText();
    }

    fs::path m_dir;
};

TEST_F(PropertiesTest, ReadsTheStringTableAndSettings) {
    QuillProperties set;
    // Covers a byte-order mark, an XML declaration, a comment and a second Properties root, whose
    // values must land in the same set.
    const std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
                            "<Properties>\n"
                            "  <!-- texts -->\n"
                            "  <String id=\"IDS_GAME_TITLE\">Quillmarsh:\n     Tavi's   Harvest</String>\n"
                            "  <String id=\"IDS_TWO_LINES\">one&cr;two&nbsp;&nbsp;spaced</String>\n"
                            "  <String id=\"IDS_ESCAPED\">&amp;lt;b&amp;gt;</String>\n"
                            "  <String id=\"IDS_EMPTY\"/>\n"
                            "  <StringArray id=\"Names\"><String>Ann</String><String>Bo b</String></StringArray>\n"
                            "  <Boolean id=\"IsWindowed\">yes</Boolean>\n"
                            "  <Boolean id=\"Muted\">Off</Boolean>\n"
                            "  <Integer id=\"MusicVolume\"> 0x1F </Integer>\n"
                            "  <Integer id=\"MusicVolume\">80</Integer>\n"
                            "  <Integer id=\"Neg\">-12</Integer>\n"
                            "  <Double id=\"Gamma\">1.5</Double>\n"
                            "</Properties>\n"
                            "<Properties><String id=\"Last_User\">Tavi</String></Properties>\n";
    EXPECT_EQ(parse(doc, set), L"");
    // The line break with its indentation and the run of three spaces each shrink to one space.
    EXPECT_EQ(set.GetString(L"IDS_GAME_TITLE"), L"Quillmarsh: Tavi's Harvest");
    // The entities &cr; and &nbsp; are the way to keep a line break or repeated spaces, since
    // plain white space is collapsed.
    EXPECT_EQ(set.GetString(L"IDS_TWO_LINES"), L"one\ntwo  spaced");
    // The first decoding turns &amp;lt; into &lt; and the second turns that into the character
    // itself.
    EXPECT_EQ(set.GetString(L"IDS_ESCAPED"), L"<b>"); // decoded twice
    // An empty element still creates the key, so the default passed in the next check must not be
    // used.
    EXPECT_TRUE(set.HasString(L"IDS_EMPTY"));
    EXPECT_EQ(set.GetString(L"IDS_EMPTY", L"x"), L"");
    EXPECT_EQ(set.GetStringVector(L"Names"), (QuillProperties::StringVector{L"Ann", L"Bo b"}));
    EXPECT_TRUE(set.GetBoolean(L"IsWindowed"));
    EXPECT_FALSE(set.GetBoolean(L"Muted", true));
    EXPECT_EQ(set.GetInteger(L"MusicVolume"), 80); // the later value wins
    EXPECT_EQ(set.GetInteger(L"Neg"), -12);
    EXPECT_DOUBLE_EQ(set.GetDouble(L"Gamma"), 1.5);
    EXPECT_EQ(set.GetString(L"Last_User"), L"Tavi");
}

TEST_F(PropertiesTest, InvalidValuesFailWithLineAndFile) {
    struct Case {
        const char* body;
        const wchar_t* error;
    } cases[] = {
        {"<Float id=\"f\">1</Float>", L"Invalid Section 'Float'"},
        {"loose text", L"Element Not Expected 'loose text'"},
        {"<String id=\"s\"><b/></String>", L"Unexpected Section: 'b'"},
        {"<StringArray id=\"a\"><Item/></StringArray>", L"Invalid Section 'Item'"},
        {"<StringArray id=\"a\">text</StringArray>", L"Element Not Expected 'text'"},
    };
    for (const auto& c : cases) {
        QuillProperties set;
        const std::string doc = std::string("<Properties>\n<Integer id=\"before\">1</Integer>\n") + c.body +
                                "<Integer id=\"after\">2</Integer>\n</Properties>";
        const std::wstring error = parse(doc, set);
        EXPECT_EQ(error, std::wstring(c.error) + L" on Line 3 in File '" + path("props.xml") + L"'") << c.body;
        EXPECT_EQ(set.GetInteger(L"before", 0), 1) << c.body; // values before the error stay
        EXPECT_FALSE(set.HasInteger(L"after")) << c.body;
    }
}

// A value its type cannot read is left out with one warning that names it;
// the key keeps what the set held (the shipped default), and the rest of the
// file is read.
TEST_F(PropertiesTest, AnUnreadableValueIsLeftOutWithOneWarningAndTheRestIsRead) {
    // Boolean text is quoted in upper case, Integer and Double text as it stands in the file.
    // 1e309 is beyond the range of a double, and 1e3 shows that a Double does not take an
    // exponent.
    struct Case {
        const char* body;
        const char* warning;
    } cases[] = {
        {"<Boolean id=\"k\">2</Boolean>", "Invalid Boolean Value '2' for \"k\" on Line 3"},
        {"<Boolean id=\"k\">maybe</Boolean>", "Invalid Boolean Value 'MAYBE' for \"k\" on Line 3"},
        {"<Boolean id=\"k\"></Boolean>", "Invalid Boolean Value '' for \"k\" on Line 3"},
        {"<Integer id=\"k\">loud</Integer>", "Invalid Integer Value 'loud' for \"k\" on Line 3"},
        {"<Integer id=\"k\">1e309</Integer>", "Invalid Integer Value '1e309' for \"k\" on Line 3"},
        {"<Integer id=\"k\">NaN</Integer>", "Invalid Integer Value 'NaN' for \"k\" on Line 3"},
        {"<Integer id=\"k\">50abc</Integer>", "Invalid Integer Value '50abc' for \"k\" on Line 3"},
        {"<Integer id=\"k\">1 2</Integer>", "Invalid Integer Value '1 2' for \"k\" on Line 3"},
        {"<Integer id=\"k\"/>", "Invalid Integer Value '' for \"k\" on Line 3"},
        {"<Double id=\"k\">1e3</Double>", "Invalid Double Value '1e3' for \"k\" on Line 3"},
        {"<Double id=\"k\">NaN</Double>", "Invalid Double Value 'NaN' for \"k\" on Line 3"},
    };
    for (const auto& c : cases) {
        QuillProperties set;
        // The same key is filled in three types, which are stored apart. A rejected value that
        // still got written, even under another type, would change one of the three checks below.
        set.SetInteger(L"k", 9);
        set.SetBoolean(L"k", true);
        set.SetDouble(L"k", 0.5);
        const std::string doc = std::string("<Properties>\n<Integer id=\"before\">1</Integer>\n") + c.body +
                                "<Integer id=\"after\">2</Integer>\n</Properties>";
        // Made anew for each case so that the counts start at zero; it must exist before the parse
        // it listens to.
        const testsupport::LogCapture log;
        EXPECT_EQ(parse(doc, set), L"") << c.body;
        // The first count wants the exact text, the second rules out a further warning about the
        // same value, and the third checks the file name and the closing remark.
        EXPECT_EQ(log.count(c.warning), 1u) << c.body;
        EXPECT_EQ(log.count("Invalid "), 1u) << c.body;
        EXPECT_EQ(log.count(" in File '" + WideToNarrow(path("props.xml")) + "'; the value is not used"), 1u) << c.body;
        EXPECT_EQ(set.GetInteger(L"k"), 9) << c.body;
        EXPECT_TRUE(set.GetBoolean(L"k")) << c.body;
        EXPECT_DOUBLE_EQ(set.GetDouble(L"k"), 0.5) << c.body;
        EXPECT_EQ(set.GetInteger(L"before", 0), 1) << c.body;
        // This value comes after the bad one, so it is there only if the parser went on.
        EXPECT_EQ(set.GetInteger(L"after", 0), 2) << c.body;
    }
}

// Text without a byte-order mark is read a byte a character; what this
// program writes is UTF-8, so a string there is taken as UTF-8, and one that
// is not UTF-8 is left out with a warning. With the mark, UTF-8 is read as is.
TEST_F(PropertiesTest, AStringWithoutTheMarkIsReadAsUtf8OrLeftOut) {
    const std::string mark = "\xEF\xBB\xBF";
    // A lone EB byte announces a sequence of three bytes that does not follow, and 28 after C3 is
    // not a continuation byte. The bytes C3 AB are one character, U+00EB, with or without the
    // mark.
    struct Case {
        std::string prefix;
        const char* bytes;
        const wchar_t* read; // null: left out
    } cases[] = {
        {"", "Tavi", L"Tavi"},
        {"", "Zo\xC3\xAB", L"Zo\u00EB"},
        {"", "\xFF\xFE\xC3\x28", nullptr},
        {"", "Zo\xEB", nullptr},
        {"", "\xC0\xAF", nullptr}, // an overlong slash
        {mark, "Zo\xC3\xAB", L"Zo\u00EB"},
    };
    for (const Case& c : cases) {
        QuillProperties set;
        // The earlier value shows the difference between leaving a string out and storing an empty
        // or damaged one.
        set.SetString(L"Last_User", L"before");
        const testsupport::LogCapture log;
        EXPECT_EQ(parse(c.prefix + "<Properties><String id=\"Last_User\">" + c.bytes +
                            "</String><Integer id=\"after\">2</Integer></Properties>",
                        set),
                  L"");
        EXPECT_EQ(set.GetString(L"Last_User"), c.read ? c.read : L"before") << c.bytes;
        EXPECT_EQ(log.count("Invalid String Value"), c.read ? 0u : 1u) << c.bytes;
        EXPECT_EQ(set.GetInteger(L"after", 0), 2) << c.bytes;
    }
}

TEST_F(PropertiesTest, WrongRootTextAndBrokenXmlAreErrors) {
    // One set serves all the parses here; only the parser is new each time.
    QuillProperties set;
    EXPECT_EQ(parse("<Settings/>", set), L"Invalid Section 'Settings' on Line 1 in File '" + path("props.xml") + L"'");
    // Only the first 24 characters are compared, which end after 'st, so the rest of the quoted
    // text and the position are left open.
    EXPECT_EQ(parse("stray<x/>", set).substr(0, 24), L"Element Not Expected 'st");
    EXPECT_EQ(parse("<Properties>\n<String id=\"a\">x</Strin>", set),
              L"End 'Strin' Doesn't Match Start 'String' on Line 2 in File '" + path("props.xml") + L"'");
    // A file cut inside a node is an error; values read before it are kept.
    EXPECT_EQ(parse("<Properties><Integer id=\"t\">3</Integer><Integer id=\"u\">4", set).substr(0, 22),
              L"Unexpected End of File");
    EXPECT_EQ(set.GetInteger(L"t"), 3);
    // The text "4" had been read, but its end tag never came, so the value is not stored.
    EXPECT_FALSE(set.HasInteger(L"u"));
    // Cut between nodes the reader just runs out, which is not an error.
    EXPECT_EQ(parse("<Properties><Integer id=\"v\">5</Integer>", set), L"");
    EXPECT_EQ(set.GetInteger(L"v"), 5);
}

TEST_F(PropertiesTest, MissingFileAndFirstErrorStick) {
    QuillProperties set;
    set.SetInteger(L"keep", 5);
    QuillPropertiesParser parser(&set);
    EXPECT_FALSE(parser.ParsePropertiesFile(path("missing.xml")));
    // A missing file returns false without recording an error, so HadError tells it apart from a
    // file that is broken. The set keeps its values, which lets defaults be loaded first.
    EXPECT_FALSE(parser.HadError());
    EXPECT_EQ(set.GetInteger(L"keep"), 5);

    EXPECT_FALSE(
        parser.ParsePropertiesFile(write("<Properties><Integer id=\"x\">1</Integer><Bad/></Properties>", "a.xml")));
    const std::wstring first = parser.GetErrorText();
    // A later file is still read up to its own first error, but the result
    // and the recorded error stay those of the first failure.
    EXPECT_FALSE(
        parser.ParsePropertiesFile(write("<Properties><Integer id=\"y\">7</Integer><Worse/></Properties>", "b.xml")));
    // One parser used for several files reports the first failure only, even though y from the
    // second file has reached the set.
    EXPECT_EQ(parser.GetErrorText(), first);
    EXPECT_EQ(set.GetInteger(L"y"), 7);

    QuillPropertiesParser nullSet(nullptr);
    // Parsing without a set is allowed: the document is still read and the call succeeds, but
    // there is nowhere to store its values.
    EXPECT_TRUE(nullSet.ParsePropertiesFile(write("<Properties><Integer id=\"x\">1</Integer></Properties>")));
    EXPECT_FALSE(nullSet.ParsePropertiesFile(path("settings.dat")));
}

TEST_F(PropertiesTest, GettersGiveDefaults) {
    QuillProperties set;
    EXPECT_EQ(set.GetInteger(L"none", 42), 42);
    EXPECT_EQ(set.GetInteger(L"none"), 0);
    EXPECT_FALSE(set.GetBoolean(L"none"));
    EXPECT_TRUE(set.GetBoolean(L"none", true));
    EXPECT_EQ(set.GetDouble(L"none"), 0.0);
    EXPECT_EQ(set.GetDouble(L"none", 2.5), 2.5);
    EXPECT_EQ(set.GetString(L"none"), L"");
    EXPECT_EQ(set.GetString(L"none", L"d"), L"d");
    EXPECT_TRUE(set.GetStringVector(L"none").empty());
    // Integer and string share the key without replacing each other, so the type is part of the
    // lookup. Clear must empty both.
    set.SetInteger(L"same", 1);
    set.SetString(L"same", L"one");
    EXPECT_TRUE(set.HasInteger(L"same"));
    EXPECT_TRUE(set.HasString(L"same"));
    EXPECT_FALSE(set.HasDouble(L"same"));
    set.Clear();
    EXPECT_FALSE(set.HasInteger(L"same"));
    EXPECT_FALSE(set.HasString(L"same"));
}

TEST_F(PropertiesTest, WarningsAndErrorsGoToTheLog) {
    KMiscTools::openLogFile((m_dir / "log.txt").c_str(), "properties", "test");
    QuillProperties set;
    // These two reads pass a default and must leave no line. The five that follow pass none, and
    // each logs the fallback it returns.
    set.GetInteger(L"Quiet", 1);
    set.GetString(L"Quiet", L"");
    set.GetInteger(L"MusicVolume");
    set.GetBoolean(L"Muted");
    set.GetDouble(L"Gamma");
    set.GetString(L"IDS_NONE");
    set.GetStringVector(L"List");
    QuillPropertiesParser parser(&set);
    // A missing file is logged as a warning and the wrong section after it as an error, in line
    // with what HadError reports for each.
    parser.ParsePropertiesFile(path("absent.xml"));
    parser.ParsePropertiesFile(write("<Properties><Float id=\"b\">2</Float></Properties>"));
    // Closing comes before reading, so that everything logged is in the file by then.
    KMiscTools::closeLogAtExit();
    const std::string log = contents("log.txt");
    // Each line is searched for on its own with its line end, so its wording is fixed but not its
    // place in the log.
    for (const std::string& line : std::vector<std::string>{
             "Quill::QuillProperties::GetInteger :Warning: MusicVolume Integer Variable not found. {Default = 0;}\n",
             "Quill::QuillProperties::GetBoolean :Warning: Muted Boolean Variable not found. {Default = false;}\n",
             "Quill::QuillProperties::GetDouble :Warning: Gamma Double Variable not found. {Default = 0.0;}\n",
             "Quill::QuillProperties::GetString :Warning: IDS_NONE String Variable not found. {Default = ;}\n",
             "Quill::QuillProperties::GetStringVector :Warning: List String Vector not found. Default = {}\n",
             "Quill::QuillPropertiesParser::ParsePropertiesFile :Warning: Properties File not found: \"" +
                 (m_dir / "absent.xml").string() + "\".\n",
             "Quill::QuillPropertiesParser::Fail :Error: Invalid Section 'Float' on Line 1 in File '" +
                 (m_dir / "props.xml").string() + "'\n",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("Quiet"), std::string::npos); // getters with a default are silent
}

TEST_F(PropertiesTest, WritesSortedGroupsAndReadsBackEqual) {
    QuillProperties set;
    // B is set before A, and Muted before IsWindowed, yet both pairs come out sorted by id within
    // their type.
    set.SetInteger(L"B", 2);
    set.SetInteger(L"A", -1);
    set.SetBoolean(L"Muted", true);
    set.SetBoolean(L"IsWindowed", false);
    set.SetDouble(L"Gamma", 0.25);
    // Holds what the reader would otherwise lose or misread: quotes, angle brackets, an ampersand,
    // a line break and two spaces in a row. The second space is written as &nbsp; and the break as
    // &cr;, since the parser collapses plain white space.
    set.SetString(L"Last_User", L"Tavi \"T\"  <2>\nnext & co");
    set.SetString(L"odd id&", L"x");
    set.SetStringVector(L"List", {L"a  b", L"c"});
    QuillPropertiesWriter writer(&set);
    ASSERT_TRUE(writer.WriteXML(path("settings_reg.xml")));
    // The output starts with the byte-order mark, so the parser reads it as UTF-8 directly. Ids
    // are escaped like values, and doubles get six decimals.
    EXPECT_EQ(contents("settings_reg.xml"),
              "\xEF\xBB\xBF<Properties>\n"
              "\t<Integer id=\"A\">-1</Integer>\n"
              "\t<Integer id=\"B\">2</Integer>\n"
              "\t<Boolean id=\"IsWindowed\">false</Boolean>\n"
              "\t<Boolean id=\"Muted\">true</Boolean>\n"
              "\t<Double id=\"Gamma\">0.250000</Double>\n"
              "\t<String id=\"Last_User\">Tavi &quot;T&quot; &nbsp;&lt;2&gt;&cr;next &amp; co</String>\n"
              "\t<String id=\"odd id&amp;\">x</String>\n"
              "\t<StringArray id=\"List\">\n"
              "\t\t<String>a &nbsp;b</String>\n"
              "\t\t<String>c</String>\n"
              "\t</StringArray>\n"
              "</Properties>\n");

    QuillProperties back;
    QuillPropertiesParser parser(&back);
    ASSERT_TRUE(parser.ParsePropertiesFile(path("settings_reg.xml")));
    // Whole maps are compared, so an extra or missing key fails too. The doubles can be compared
    // exactly because 0.25 needs only two of the six decimals and has an exact binary form.
    EXPECT_EQ(back.Integers(), set.Integers());
    EXPECT_EQ(back.Booleans(), set.Booleans());
    EXPECT_EQ(back.Doubles(), set.Doubles());
    EXPECT_EQ(back.Strings(), set.Strings());
    EXPECT_EQ(back.StringVectors(), set.StringVectors());
}

TEST_F(PropertiesTest, WriterFailures) {
    // A null set is accepted by the constructor and reported only when writing. The parser
    // differs: it succeeds without a set.
    QuillPropertiesWriter none(nullptr);
    EXPECT_FALSE(none.WriteXML(path("x.xml")));
    EXPECT_EQ(none.GetErrorText(), L"Error: Cannot write NULL Properties Pointer.");
    QuillProperties set;
    QuillPropertiesWriter binary(&set);
    // The set and the folder are fine here; the .dat extension is what gets the path refused.
    EXPECT_FALSE(binary.WriteXML(path("x.dat")));
    EXPECT_TRUE(binary.HadError());
    // A plain file stands where the path needs a folder, so opening x.xml below it fails whatever
    // rights the user has.
    std::ofstream(m_dir / "blocker") << "file";
    QuillPropertiesWriter blocked(&set);
    EXPECT_FALSE(blocked.WriteXML(NarrowToWide((m_dir / "blocker" / "x.xml").string())));
}

} // namespace
