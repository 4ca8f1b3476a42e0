/*
 * Checks how Profile stores its values on disk and what it makes of files that are damaged, half
 * written or edited by hand. The fixture cases work in a temporary folder from ProfileFolderTest:
 * they put documents and their CRC companions there, build a Profile over the folder, then look at
 * its getters, its two corruption flags and the files left behind. Building a Profile already
 * examines the users list, so whatever a case wants found at startup has to be written before the
 * constructor runs. A second Profile over the same folder shares nothing with the first but the
 * files, which is how a case proves that something reached the disk.
 */
#include "game/shell/Profile.h"

#include "game/shell/ProfileKeys.h"
#include "game/shell/ProfileTestSupport.h"
#include "support/LogCapture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

using GamePlay::Profile;
namespace fs = std::filesystem;
namespace keys = GamePlay::ProfileKeys;

namespace {

// The UTF-8 byte-order mark. It counts among the bytes the checksum covers, so expected documents
// must include it before they are handed to CompanionFor, which puts another one in front of the
// digits.
const std::string kProfileBom = "\xEF\xBB\xBF";

using ProfileDocumentTest = ProfileFolderTest;
using ProfileUsersTest = ProfileFolderTest;
using ProfileRecoveryTest = ProfileFolderTest;

// The Bool is set first and Money_00 before Level, yet the file has the integers first and Level
// ahead of Money_00. The order therefore comes from the type and the key, not from the order of
// the calls.
TEST_F(ProfileDocumentTest, SavesIntegersFloatsStringsThenBoolsInKeyOrder) {
    Profile store(Folder());
    store.SetBool(L"CUSTOM_CURSOR", true);
    store.SetInt(L"Money_00", 250);
    store.SetInt(L"Level", 3);
    ASSERT_TRUE(store.Save(Folder() + L"1.xml"));
    const std::string expected = kProfileBom + "<Profile>\n"
                                        "\t<Integer id=\"Level\" value=\"3\"/>\n"
                                        "\t<Integer id=\"Money_00\" value=\"250\"/>\n"
                                        "\t<Bool id=\"CUSTOM_CURSOR\" value=\"1\"/>\n"
                                        "</Profile>\n";
    EXPECT_EQ(Read("1.xml"), expected);
    EXPECT_EQ(Read("1.xml.crc"), CompanionFor(expected));
    // Both files of the pair must be readable and writable by their owner alone. The mask 0777
    // drops the file type bits that st_mode carries beside the permissions.
    for (const char* name : {"1.xml", "1.xml.crc"}) {
        struct stat st {};
        ASSERT_EQ(stat(File(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    // The setters run in the reverse of the order the sections are written in. The case also fixes
    // the text forms: 0.1 gets six decimals, a false Bool becomes 0 and an ampersand is escaped.
    Profile other(Folder());
    other.SetBool(L"b", false);
    other.SetString(L"s", L"Tavi & co");
    other.SetFloat(L"f", 0.1);
    other.SetInt(L"i", -1);
    ASSERT_TRUE(other.Save(Folder() + L"2.xml"));
    EXPECT_EQ(Read("2.xml"), kProfileBom + "<Profile>\n"
                                    "\t<Integer id=\"i\" value=\"-1\"/>\n"
                                    "\t<Float id=\"f\" value=\"0.100000\"/>\n"
                                    "\t<String id=\"s\" value=\"Tavi &amp; co\"/>\n"
                                    "\t<Bool id=\"b\" value=\"0\"/>\n"
                                    "</Profile>\n");

    // A store without values writes a self-closing root. The player tests below compare against
    // this same text to recognise a freshly started player.
    Profile empty(Folder());
    ASSERT_TRUE(empty.Save(Folder() + L"3.xml"));
    EXPECT_EQ(Read("3.xml"), kProfileBom + "<Profile/>\n");
}

TEST_F(ProfileDocumentTest, ReadsValuesByTheirConversionsAndKeepsTheFirstOfTwoKeys) {
    // Besides the odd values, the document holds a Float nested in a Group, an Integer without an
    // id and an element of an unknown type. None of them may make the load fail or raise the
    // corruption flag.
    WriteDocument("1.xml", "\t<Bool id=\"True\" value=\"True\"/>\n"
                           "\t<Bool id=\"on\" value=\"on\"/>\n"
                           "\t<Bool id=\"yes\" value=\"yes\"/>\n"
                           "\t<Bool id=\"YES\" value=\"YES\"/>\n"
                           "\t<Integer id=\"twice\" value=\"5\"/>\n"
                           "\t<Integer id=\"twice\" value=\"6\"/>\n"
                           "\t<Integer id=\"lenient\" value=\"  -12abc\"/>\n"
                           "\t<Integer id=\"none\" value=\"abc\"/>\n"
                           "\t<Integer id=\"huge\" value=\"99999999999\"/>\n"
                           "\t<Group>\n\t\t<Float id=\"deep\" value=\"2.5\"/>\n\t</Group>\n"
                           "\t<Integer value=\"7\"/>\n"
                           "\t<Other id=\"other\" value=\"1\"/>\n"
                           "\t<String id=\"twice\" value=\"a&nbsp;&nbsp;b\"/>\n");
    Profile store(Folder());
    ASSERT_TRUE(store.Load(Folder() + L"1.xml"));
    EXPECT_FALSE(store.mUserCorrupted);
    // Words the store does not know, and numbers with more after them, take
    // the reader's default.
    EXPECT_TRUE(store.GetBool(L"True", true));
    // Asked with both defaults, "True" gives back whichever it was handed, so no value was stored
    // for it. One read alone could not tell a stored true from the default.
    EXPECT_FALSE(store.GetBool(L"True", false));
    EXPECT_TRUE(store.GetBool(L"on", true));
    EXPECT_TRUE(store.GetBool(L"yes", false));
    EXPECT_TRUE(store.GetBool(L"YES", false));
    // The first element with a key wins: 5 is kept and the later 6 is dropped.
    EXPECT_EQ(store.GetInt(L"twice", 0), 5);
    EXPECT_EQ(store.GetInt(L"lenient", 0), 0);
    EXPECT_EQ(store.GetInt(L"none", 9), 9);
    // A whole number too large for 32 bits is held at the limit. Cut down to its low 32 bits,
    // 99999999999 would have come out as 1215752191.
    EXPECT_EQ(store.GetInt(L"huge", 0), INT32_MAX);
    // The nested element is found by its own key, and the surrounding Group adds nothing to that
    // key.
    EXPECT_EQ(store.GetFloat(L"deep", 0), 2.5);
    EXPECT_EQ(store.GetInt(L"other", -1), -1);
    EXPECT_EQ(store.GetString(L"twice", L""), L"a  b"); // the same key in another map
}

// The companion is compared as text, not as a number: a leading zero, a blank or a line feed
// leaves the value the same and still fails. Load returns true for such a document, because one
// was there; mUserCorrupted is what tells the caller that its values were dropped.
TEST_F(ProfileDocumentTest, ACompanionThatDoesNotMatchMakesTheDocumentCorruptAndMovesItAside) {
    const std::string body = "\t<Integer id=\"Level\" value=\"3\"/>\n";
    const std::string bytes = kProfileBom + "<Profile>\n" + body + "</Profile>\n";
    const std::string good = CompanionFor(bytes);
    const std::string digits = good.substr(kProfileBom.size());
    const struct {
        const char* what;
        std::string companion; // empty: no companion file
    } cases[] = {
        {"trailing line feed", good + "\n"},
        {"leading zero", kProfileBom + "0" + digits},
        {"blank", kProfileBom + " " + digits},
        {"other number", kProfileBom + "1"},
        {"missing", ""},
    };
    for (const auto& c : cases) {
        testsupport::writeFile(File("1.xml"), bytes);
        // Removing a file that does not exist is no error, so this works in the first round too.
        // It makes sure that the "missing" case really starts without a companion.
        fs::remove(File("1.xml.crc"));
        if (!c.companion.empty())
            testsupport::writeFile(File("1.xml.crc"), c.companion);
        Profile store(Folder());
        EXPECT_TRUE(store.Load(Folder() + L"1.xml")) << c.what;
        EXPECT_TRUE(store.mUserCorrupted) << c.what;
        // The document itself is well formed and holds Level 3, so getting the default back shows
        // that a failed checksum discards values that could have been parsed.
        EXPECT_EQ(store.GetInt(L"Level", -1), -1) << c.what;
        EXPECT_FALSE(Exists("1.xml")) << c.what;
        EXPECT_EQ(Read("1.xml.bak"), bytes) << c.what;
        EXPECT_EQ(Exists("1.xml.crc.bak"), !c.companion.empty()) << c.what;
        // Without this the "missing" case, which expects no moved companion, would find the one
        // left by the round before.
        fs::remove(File("1.xml.crc.bak"));
    }

    // Nothing readable: no document.
    Profile store(Folder());
    // The counterpart of the cases above: false means that there was no document at all, and then
    // the flag stays down.
    EXPECT_FALSE(store.Load(Folder() + L"2.xml"));
    EXPECT_FALSE(store.mUserCorrupted);
}

// A document whose companion matches but that is no profile has lost its
// values all the same: it goes aside with a warning instead of being replaced
// by defaults without a word.
TEST_F(ProfileDocumentTest, ADocumentThatPassesItsChecksumButDoesNotParseIsMovedAside) {
    // The companions below are computed from the broken bytes themselves. The checksum therefore
    // agrees in every case, and it is the parsing that has to reject the document.
    const std::string body = "\t<Integer id=\"Level\" value=\"3\"/>\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "random bytes \x01\x02 here"},
        {"another root", kProfileBom + "<Users>\n" + body + "</Users>\n"},
        {"cut short", kProfileBom + "<Profile>\n" + body},
        {"cut in a tag", kProfileBom + "<Profile>\n\t<Integer id=\"Lev"},
        {"mismatched end", kProfileBom + "<Profile>\n" + body + "</Other>\n"},
        // Both read as no text at all: taken for no file, such a document
        // was replaced by an empty one without a word.
        {"a NUL first", std::string(1, '\0') + "<Profile>\n" + body + "</Profile>\n"},
        {"a bare byte-order mark", kProfileBom},
    };
    for (const auto& c : cases) {
        testsupport::writeFile(File("1.xml"), c.bytes);
        testsupport::writeFile(File("1.xml.crc"), CompanionFor(c.bytes));
        // Made anew in each round and before the store, so the count of one below covers this
        // round's load and nothing earlier.
        const testsupport::LogCapture log;
        Profile store(Folder());
        EXPECT_TRUE(store.Load(Folder() + L"1.xml")) << c.what;
        EXPECT_TRUE(store.mUserCorrupted) << c.what;
        EXPECT_EQ(store.GetInt(L"Level", -1), -1) << c.what;
        EXPECT_FALSE(Exists("1.xml")) << c.what;
        // The bytes differ from case to case while the name stays the same, so this also shows
        // that a newer damaged file replaces an older .bak.
        EXPECT_EQ(Read("1.xml.bak"), c.bytes) << c.what;
        EXPECT_TRUE(Exists("1.xml.crc.bak")) << c.what;
        EXPECT_EQ(log.count("is not a readable profile; its values are not used and the file was moved to"), 1u)
            << c.what;
        // The same bytes go under a second number, since 1.xml has been moved away by now.
        // PeekIntegers takes the number without the extension and reports the failure through its
        // result.
        std::map<std::wstring, int32_t> peeked;
        testsupport::writeFile(File("2.xml"), c.bytes);
        testsupport::writeFile(File("2.xml.crc"), CompanionFor(c.bytes));
        EXPECT_FALSE(store.PeekIntegers(L"2", &peeked)) << c.what;
        EXPECT_TRUE(Exists("2.xml")) << c.what; // a peek moves nothing
    }
}

// A volume edited far out of range would be applied, refused and applied
// again on every update; it is read held to 0-100, said once, and saved so.
TEST_F(ProfileDocumentTest, RangedIntegersAreHeldToTheirRangeWithOneWarningEach) {
    // The second MUSIC_VOLUME is a duplicate, so its -3 is neither used nor warned about. 100 and
    // 0 sit on the bounds and count as inside. Level has no such range and keeps its 500.
    WriteDocument("1.xml", "\t<Integer id=\"MUSIC_VOLUME\" value=\"99999999999\"/>\n"
                           "\t<Integer id=\"MUSIC_VOLUME\" value=\"-3\"/>\n"
                           "\t<Integer id=\"VOICE_VOLUME\" value=\"-1\"/>\n"
                           "\t<Integer id=\"PREV_MUSIC_VOLUME\" value=\"101\"/>\n"
                           "\t<Integer id=\"SOUND_VOLUME\" value=\"100\"/>\n"
                           "\t<Integer id=\"LOCAL_SOUND_VOLUME\" value=\"0\"/>\n"
                           "\t<Integer id=\"Level\" value=\"500\"/>\n");
    const testsupport::LogCapture log;
    Profile store(Folder());
    ASSERT_TRUE(store.Load(Folder() + L"1.xml"));
    EXPECT_FALSE(store.mUserCorrupted);
    EXPECT_EQ(store.GetInt(keys::kMusicVolume, -1), 100);
    EXPECT_EQ(store.GetInt(keys::kVoiceVolume, -1), 0);
    EXPECT_EQ(store.GetInt(keys::kPrevMusicVolume, -1), 100);
    EXPECT_EQ(store.GetInt(keys::kSoundVolume, -1), 100);
    EXPECT_EQ(store.GetInt(keys::kLocalSoundVolume, -1), 0);
    EXPECT_EQ(store.GetInt(keys::kLevel, -1), 500);
    // The three are MUSIC_VOLUME, VOICE_VOLUME and PREV_MUSIC_VOLUME.
    EXPECT_EQ(log.count(", outside 0 to 100; read as "), 3u);
    // The warning quotes the number as the file spells it, not the 2147483647 it would be after
    // being held to 32 bits.
    EXPECT_EQ(log.count("\"MUSIC_VOLUME\" holds 99999999999, outside 0 to 100; read as 100"), 1u);

    // Saving writes the held values back over the bad ones. That is why the second load below adds
    // no warning and the count stays at 3.
    ASSERT_TRUE(store.Save(Folder() + L"1.xml"));
    const std::string saved = Read("1.xml");
    EXPECT_NE(saved.find("<Integer id=\"MUSIC_VOLUME\" value=\"100\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Integer id=\"VOICE_VOLUME\" value=\"0\"/>"), std::string::npos) << saved;
    Profile again(Folder());
    ASSERT_TRUE(again.Load(Folder() + L"1.xml"));
    EXPECT_EQ(log.count(", outside 0 to 100; read as "), 3u); // nothing left to hold
}

// A value its type cannot read is left out with one warning naming it, so
// its key reads as its default; the values around it are kept.
TEST_F(ProfileDocumentTest, AnUnreadableValueTakesItsDefaultWithOneWarning) {
    // Accepted numbers may have leading blanks and a plus sign, but nothing after the digits.
    // 1e309 is refused even as a Float because it lies beyond the largest double, about 1.8e308.
    const struct {
        const char* element;
        const char* text;
        bool read;
    } cases[] = {
        {"Integer", "loud", false}, {"Integer", "1e309", false}, {"Integer", "", false},   {"Integer", "12abc", false},
        {"Integer", "-", false},    {"Integer", "NaN", false},   {"Integer", "40", true},  {"Integer", " +7", true},
        {"Float", "NaN", false},    {"Float", "1e309", false},   {"Float", "", false},     {"Float", "0.5x", false},
        {"Float", "0.25", true},    {"Float", "-3", true},       {"Bool", "maybe", false}, {"Bool", "", false},
        {"Bool", "1", true},        {"Bool", "false", true},
    };
    for (const auto& c : cases) {
        // The odd value stands between two good ones, so the checks on MUSIC_VOLUME and NEXT show
        // that reading neither loses what came before nor stops at the fault.
        WriteDocument("1.xml", std::string("\t<Integer id=\"MUSIC_VOLUME\" value=\"30\"/>\n\t<") + c.element +
                                   " id=\"ODD\" value=\"" + c.text + "\"/>\n\t<Bool id=\"NEXT\" value=\"1\"/>\n");
        const testsupport::LogCapture log;
        Profile store(Folder());
        ASSERT_TRUE(store.Load(Folder() + L"1.xml")) << c.text;
        const std::string element = c.element;
        // Tells a stored value from a default. For numbers, -99 appears nowhere in the table, so
        // getting it back means that nothing was stored. A Bool has no spare value, so it is asked
        // with both defaults: the answers agree only when a value is there.
        const bool read = element == "Integer" ? store.GetInt(L"ODD", -99) != -99
                          : element == "Float" ? store.GetFloat(L"ODD", -99) != -99
                                               : store.GetBool(L"ODD", false) == store.GetBool(L"ODD", true);
        EXPECT_EQ(read, c.read) << c.element << " " << c.text;
        EXPECT_EQ(log.count(std::string("\"ODD\" holds \"") + c.text + "\", which is not "), c.read ? 0u : 1u)
            << c.element << " " << c.text;
        // The check before this one wants the warning to name the key and quote the text. This one
        // counts such warnings for any key, so a second one about a neighbour would fail here.
        EXPECT_EQ(log.count(", which is not "), c.read ? 0u : 1u) << c.element << " " << c.text;
        EXPECT_EQ(store.GetInt(keys::kMusicVolume, -1), 30) << c.text;
        EXPECT_TRUE(store.GetBool(L"NEXT", false)) << c.text;
    }
}

// A save replaces the document first and its companion second. Stopped in between, it leaves the
// new document, the old companion and the new companion still under its temporary name. Load has
// to see that the temporary one fits and put it in place; otherwise a good save would be taken for
// a corrupt file.
TEST_F(ProfileDocumentTest, ASaveCutShortBetweenItsRenamesIsCompletedByTheNextCheck) {
    Profile store(Folder());
    store.SetInt(L"Counter", 1);
    ASSERT_TRUE(store.Save(Folder() + L"1.xml"));
    // The second save got as far as renaming the document.
    const std::string newer = kProfileBom + "<Profile>\n\t<Integer id=\"Counter\" value=\"2\"/>\n</Profile>\n";
    // Only the document is overwritten here. 1.xml.crc still belongs to Counter 1, so the
    // temporary companion is the one that matches.
    testsupport::writeFile(File("1.xml"), newer);
    testsupport::writeFile(File("1.xml.crc.tmp"), CompanionFor(newer));

    Profile fresh(Folder());
    ASSERT_TRUE(fresh.Load(Folder() + L"1.xml"));
    EXPECT_FALSE(fresh.mUserCorrupted);
    EXPECT_EQ(fresh.GetInt(L"Counter", 0), 2);
    EXPECT_EQ(Read("1.xml.crc"), CompanionFor(newer));
    EXPECT_FALSE(Exists("1.xml.crc.tmp"));

    // A leftover temporary companion of other bytes proves nothing.
    testsupport::writeFile(File("1.xml"), newer + " ");
    testsupport::writeFile(File("1.xml.crc.tmp"), CompanionFor(newer));
    // The added blank changes the checksum, and both the companion in place and the temporary one
    // were made without it. Neither fits, so the document is corrupt. The same store is used
    // again, which shows the flag going up on a later load.
    ASSERT_TRUE(fresh.Load(Folder() + L"1.xml"));
    EXPECT_TRUE(fresh.mUserCorrupted);
}

// The links lead to a file beside the user folder. Saving has to end with a plain file of the
// store's own at 1.xml and leave the target's content as it was.
TEST_F(ProfileDocumentTest, LinksPlantedAtTheTemporaryFilesAreNotFollowed) {
    testsupport::writeFile(m_dir.file("victim"), "keep");
    fs::create_symlink(m_dir.file("victim"), File("1.xml.tmp"));
    fs::create_symlink(m_dir.file("victim"), File("1.xml.crc.tmp"));
    fs::create_symlink(m_dir.file("victim"), File("1.xml"));
    Profile store(Folder());
    store.SetInt(L"Level", 2);
    ASSERT_TRUE(store.Save(Folder() + L"1.xml"));
    EXPECT_EQ(testsupport::readFile(m_dir.file("victim")), "keep");
    EXPECT_FALSE(fs::is_symlink(File("1.xml")));
    ASSERT_TRUE(store.Load(Folder() + L"1.xml"));
    EXPECT_EQ(store.GetInt(L"Level", 0), 2);
}

// TwoDigitKey pads to two digits and NumberedKey does not pad. ZeroNumberKey puts a literal 0 in
// front, so 10 becomes 010. LevelKey takes one off the level and then pads: level 1 gives 00 and
// level 12 gives 11.
TEST(ProfileKeys, NumberedKeysUseTheirThreeSpellings) {
    // The INT32_MIN row needs the subtraction done in a type wider than 32 bits, since one less
    // than that does not fit an int32_t and signed overflow is undefined.
    const struct {
        std::wstring key, expected;
    } cases[] = {
        {keys::TwoDigitKey(keys::kBonusPrefix, 7), L"Bonus_07"},
        {keys::TwoDigitKey(keys::kBonusPrefix, 16), L"Bonus_16"},
        {keys::NumberedKey(keys::kComicsPrefix, 7), L"Comics_7"},
        {keys::ZeroNumberKey(keys::kFloorUpgLevel, 7), L"StoryBg_Floor_Upg_Lvl_07"},
        {keys::ZeroNumberKey(keys::kFloorUpgLevel, 10), L"StoryBg_Floor_Upg_Lvl_010"},
        {keys::LevelKey(keys::kBrand, 1), L"Brand_00"},
        {keys::LevelKey(keys::kMoney, 12), L"Money_11"},
        {keys::LevelKey(keys::kMoney, INT32_MIN), L"Money_-2147483649"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, c.expected);
}

// FillTempValues starts the temporary values afresh from the stored integers. Where several
// numbered keys fit a name, the greatest key decides: Money_07 beats Money_06, so Money starts at
// 20.
TEST_F(ProfileDocumentTest, TheTemporaryStoreSeedsFromTheGreatestKeyAndMovesToTheLevel) {
    Profile store(Folder());
    store.SetInt(L"Money_06", 10);
    store.SetInt(L"Money_07", 20);
    store.SetInt(L"Bonus_tutorial_3", 1);
    // Set before the fill on purpose: it must be gone afterwards, which shows that the fill drops
    // old temporary values instead of adding to them.
    store.SetTempValue(L"stale", 5);
    store.FillTempValues();
    EXPECT_EQ(store.GetLevelValue(L"Money", false), 20);
    EXPECT_EQ(store.GetTempValue(L"Bonus_tutorial_3", 0), 1);
    EXPECT_EQ(store.GetTempValue(L"stale", -1), -1);
    EXPECT_EQ(store.GetTempValue(L"Time", -1), -1);
    store.SetInt(L"SMoney", 900); // sorts after every Money_NN
    store.FillTempValues();
    EXPECT_EQ(store.GetLevelValue(L"Money", false), 900);
    // FindIntKey also matches a key that has the text in its middle, and returns the greatest
    // match. SMoney contains Money and S sorts after M, so it wins over Money_07. With no match
    // the result is null, so it is checked before it is used.
    ASSERT_NE(store.FindIntKey(L"Money"), nullptr);
    EXPECT_EQ(store.FindIntKey(L"Money")->first, L"SMoney");
    EXPECT_EQ(store.FindIntKey(L"Bonus_Survival_"), nullptr);

    // The stored key is numbered one below the level and has two digits, as LevelKey spells it.
    const struct {
        int level;
        const wchar_t* key;
    } levels[] = {{1, L"Brand_00"}, {12, L"Brand_11"}};
    for (const auto& c : levels) {
        // Level has to be set before the move, because the move takes the target key from it.
        store.SetInt(L"Level", c.level);
        store.SetLevelValue(L"Brand", 33);
        store.MoveTempValuesToLevel();
        EXPECT_EQ(store.GetInt(c.key, 0), 33) << c.level;
        // The value is moved, not copied: once it is stored under the level's key, the temporary
        // one reads as 0.
        EXPECT_EQ(store.GetLevelValue(L"Brand", false), 0);
    }
}

// Numbers 1, 2 and 4 are listed, so 3 is the first one free. Once 3.xml exists as well, 3 and 4
// are both taken and the answer is 5.
TEST_F(ProfileUsersTest, AddUserHandsOutTheFirstFreeNumberThenOneMoreThanTheLargest) {
    Profile store(Folder());
    store.SetString(L"Ann", L"1");
    store.SetString(L"Bob", L"2");
    store.SetString(L"Cid", L"4");
    // This entry holds a player's name, not a file number, so its "3" must not reserve number 3.
    store.SetString(keys::kLastUser, L"3");
    EXPECT_EQ(store.AddUser(), L"3");
    // A file without a listed player keeps its number.
    testsupport::writeFile(File("3.xml"), "orphan");
    EXPECT_EQ(store.AddUser(), L"5");
    for (int i = 1; i <= 20; ++i)
        store.SetString(L"P" + std::to_wstring(i), std::to_wstring(i));
    // With 1 to 20 all listed, the answer is one more than the largest number, 37 + 1 = 38, and
    // not the gap at 21. "0400" is no valid number because of its leading zero; counted, it would
    // have given 401.
    store.SetString(L"Zed", L"37");
    store.SetString(L"Hand-edited", L"0400");
    EXPECT_EQ(store.AddUser(), L"38");
}

TEST_F(ProfileUsersTest, SelectingAPlayerListsItWithNoValues) {
    {
        // This store goes out of scope before the next one is built, so what the second one reads
        // comes from the files.
        Profile store(Folder());
        ASSERT_TRUE(store.SelectUser(L"Tavi"));
        EXPECT_EQ(store.GetUserName(), L"Tavi");
        store.SetInt(L"Level", 4);
        ASSERT_TRUE(store.SaveUser());
        EXPECT_EQ(store.GetLastUser(), L"Tavi");
        // Loading "Users" puts the users list itself into the store. Player names are then string
        // keys with file numbers as values, beside the entry for the last player, which
        // GetUserList leaves out.
        ASSERT_TRUE(store.LoadUser(L"Users"));
        EXPECT_EQ(store.GetUserList(), std::vector<std::wstring>{L"Tavi"});
        EXPECT_EQ(store.GetString(L"Tavi", L""), L"1");
        EXPECT_EQ(store.GetString(keys::kLastUser, L""), L"Tavi");
    }
    Profile store(Folder());
    EXPECT_FALSE(store.mUsersCorrupted);
    ASSERT_TRUE(store.LoadUser(L"Tavi"));
    EXPECT_EQ(store.GetInt(L"Level", 0), 4);
    // Selecting a player who is already listed starts that player over: the number stays 1, but
    // the saved Level 4 is gone from memory and from the file. LoadUser is the call that keeps the
    // values.
    ASSERT_TRUE(store.SelectUser(L"Tavi"));
    EXPECT_EQ(store.GetInt(L"Level", 0), 0);
    EXPECT_EQ(Read("1.xml"), kProfileBom + "<Profile/>\n");
    ASSERT_TRUE(store.SelectUser(L"Mo"));
    EXPECT_TRUE(Exists("2.xml"));
    EXPECT_TRUE(store.UserExists(L"Mo"));
    // For an unlisted name the result is this marker text, not an empty string, so callers cannot
    // test for emptiness.
    EXPECT_EQ(store.GetFileName(L"Nobody"), L"No in list");
}

TEST_F(ProfileUsersTest, ADeletedPlayerNoLongerLoads) {
    Profile store(Folder());
    ASSERT_TRUE(store.SelectUser(L"Tavi"));
    EXPECT_TRUE(store.DeleteUser(L"Tavi"));
    EXPECT_FALSE(Exists("1.xml"));
    EXPECT_FALSE(Exists("1.xml.crc"));
    // The first call took the player off the list along with both files, so a repeated call finds
    // nothing to delete and says so.
    EXPECT_FALSE(store.DeleteUser(L"Tavi"));
    EXPECT_FALSE(store.DeleteUser(L""));
    EXPECT_FALSE(store.LoadUser(L"Tavi"));
    // The current name doubles as a status after a failed load: this marker for the deleted
    // player, and an empty name for one that was not listed.
    EXPECT_EQ(store.GetUserName(), L"File no exist");
    EXPECT_FALSE(store.LoadUser(L"Stranger")); // not listed
    EXPECT_EQ(store.GetUserName(), L"");
}

TEST_F(ProfileUsersTest, TheStoresOwnNamesAreNeverPlayers) {
    WriteDocument("Users.xml", "\t<String id=\"Tavi\" value=\"1\"/>\n"
                               "\t<String id=\"Users\" value=\"2\"/>\n"
                               "\t<String id=\"File no exist\" value=\"3\"/>\n"
                               "\t<String id=\"No in list\" value=\"4\"/>\n"
                               "\t<String id=\"_1_2_LastUser_3_4_5_6_7_8_9_10\" value=\"Tavi\"/>\n");
    // Each listed number gets a real document, so the refusals below cannot be put down to a
    // missing file.
    for (const char* file : {"1.xml", "2.xml", "3.xml", "4.xml"})
        WriteDocument(file, "\t<Integer id=\"Level\" value=\"5\"/>\n");
    Profile store(Folder());
    ASSERT_TRUE(store.LoadUser(L"Users"));
    EXPECT_EQ(store.GetUserName(), L"Users");
    EXPECT_EQ(store.GetUserList(), std::vector<std::wstring>{L"Tavi"});
    EXPECT_EQ(store.AddUser(), L"5"); // 2 to 4 have files
    for (const wchar_t* name : {L"File no exist", L"No in list", keys::kLastUser}) {
        EXPECT_FALSE(store.LoadUser(name));
        EXPECT_FALSE(store.SelectUser(name));
    }
    // The refused calls leave the current name as it was after the users list was loaded.
    EXPECT_EQ(store.GetUserName(), L"Users");
    // Selecting a listed player empties its file, so finding Level still there proves that
    // SelectUser stopped before writing.
    for (const char* file : {"2.xml", "3.xml", "4.xml"})
        EXPECT_NE(Read(file).find("Level"), std::string::npos) << file;
}

// A name with control characters was not typed in the name field; kept, it
// went back into the list raw, where a strict reader of the file fails.
TEST_F(ProfileUsersTest, ListedNamesWithControlCharactersAreLeftOut) {
    // Two kinds of control character are covered: 0x01, and the bytes C2 85, which are U+0085 in
    // UTF-8. The entry for the last player repeats one of the bad names, so it has to be dropped
    // as well.
    WriteDocument("Users.xml", "\t<String id=\"Ann\" value=\"1\"/>\n"
                               "\t<String id=\"B\x01ob\" value=\"2\"/>\n"
                               "\t<String id=\"Cid\xC2\x85\" value=\"3\"/>\n"
                               "\t<String id=\"_1_2_LastUser_3_4_5_6_7_8_9_10\" value=\"B\x01ob\"/>\n");
    for (const char* file : {"1.xml", "2.xml", "3.xml"})
        WriteDocument(file, "\t<Integer id=\"Level\" value=\"5\"/>\n");
    const testsupport::LogCapture log;
    Profile store(Folder());
    ASSERT_TRUE(store.LoadUser(L"Users"));
    EXPECT_EQ(store.GetUserList(), std::vector<std::wstring>{L"Ann"});
    EXPECT_EQ(store.GetLastUser(), L"");
    // Two listed names and the last player's value make three. The bound is a minimum because the
    // list may be read more than once.
    EXPECT_GE(log.count("holds a control character; it is not read"), 3u);
    // Selecting a player writes the list back, so the checks after this look at the file and not
    // just at the values in memory.
    ASSERT_TRUE(store.SelectUser(L"Dan"));
    const std::string list = Read("Users.xml");
    EXPECT_EQ(list.find('\x01'), std::string::npos) << list;
    EXPECT_EQ(list.find("\xC2\x85"), std::string::npos) << list;
    EXPECT_NE(list.find("\"Dan\" value=\"4\""), std::string::npos) << list; // files 2 and 3 stay
}

// Users lists edited by hand may name any file; only 1 to 9999 become paths.
TEST_F(ProfileUsersTest, HostileFileNamesTouchNoFile) {
    const std::wstring hostile[] = {L"../x", L"/tmp/x", L"1/../../x",  L"01",
                                    L"-1",   L"",       L"No in list", std::wstring(300, L'7')};
    // These lie one level above the user folder, exactly where "../x" would lead once the
    // extension is added.
    testsupport::writeFile(m_dir.file("x.xml"), "sentinel");
    testsupport::writeFile(m_dir.file("x.xml.crc"), "sentinel");
    // Records each path under the whole temporary folder together with the file's content, so a
    // file that is created, removed or changed anywhere in it makes two snapshots differ.
    const auto snapshot = [&] {
        std::set<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(m_dir.path()))
            entries.insert(e.path().string() + "=" + (e.is_regular_file() ? testsupport::readFile(e.path()) : ""));
        return entries;
    };
    for (const std::wstring& fileName : hostile) {
        const std::string label = Quill::WideToNarrow(fileName);
        WriteDocument("Users.xml", "\t<String id=\"Eve\" value=\"" + label + "\"/>\n");
        // Taken after the list is written but before the store is built, so anything the
        // constructor did to the files would show too.
        const auto before = snapshot();
        const testsupport::LogCapture log;
        Profile store(Folder());
        EXPECT_FALSE(store.LoadUser(L"Eve")) << label;
        // The load has failed, so the name is set by hand. Otherwise SaveUser would have no listed
        // player whose file name it could look up.
        store.SetUserName(L"Eve");
        store.SetInt(L"Level", 9);
        EXPECT_FALSE(store.SaveUser()) << label;
        EXPECT_FALSE(store.DeleteUser(L"Eve")) << label;
        // Here the file name is passed in directly, so the check has to hold without the list
        // lookup.
        store.CheckUserFile(L"Eve", fileName);
        // The comparison includes Users.xml, so the entry is refused without being struck from the
        // list on disk.
        EXPECT_EQ(snapshot(), before) << label;
        EXPECT_FALSE(store.mUserCorrupted) << label;
        EXPECT_GE(log.count("GamePlay::Profile"), 4u) << label;
    }
}

// A player document without a users list means that a list was lost, and the constructor alone
// raises the flag for it. It deletes nothing, since the files may be all that is left of the
// players.
TEST_F(ProfileRecoveryTest, AMissingUsersListKeepsEveryFileAndRaisesTheFlag) {
    testsupport::writeFile(File("settings_reg.xml"), "settings");
    testsupport::writeFile(File("log.txt"), "log");
    WriteDocument("1.xml", "\t<Integer id=\"Level\" value=\"3\"/>\n");
    Profile store(Folder());
    EXPECT_TRUE(store.mUsersCorrupted);
    EXPECT_FALSE(store.mUserCorrupted);
    for (const char* kept : {"settings_reg.xml", "log.txt", "1.xml", "1.xml.crc"})
        EXPECT_TRUE(Exists(kept)) << kept;
    // The orphaned file keeps its number from a new player.
    ASSERT_TRUE(store.SelectUser(L"New"));
    EXPECT_TRUE(Exists("2.xml"));
    EXPECT_NE(Read("1.xml").find("Level"), std::string::npos);
}

TEST_F(ProfileRecoveryTest, ACorruptUsersListIsMovedAsideWithItsCompanion) {
    WriteDocument("Users.xml", "\t<String id=\"Tavi\" value=\"1\"/>\n");
    // Replaces the matching companion that WriteDocument made, so the list is well formed but
    // fails its checksum.
    testsupport::writeFile(File("Users.xml.crc"), kProfileBom + "12345");
    WriteDocument("1.xml", "\t<Integer id=\"Level\" value=\"3\"/>\n");
    // Read before the store is built, because the constructor moves the file away.
    const std::string list = Read("Users.xml");
    Profile store(Folder());
    EXPECT_TRUE(store.mUsersCorrupted);
    EXPECT_FALSE(Exists("Users.xml"));
    EXPECT_EQ(Read("Users.xml.bak"), list);
    EXPECT_EQ(Read("Users.xml.crc.bak"), kProfileBom + "12345");
    EXPECT_TRUE(Exists("1.xml"));
}

// A log file is no trace of a player, so a missing users list is normal here and the flags stay
// down.
TEST_F(ProfileRecoveryTest, AFirstStartIsNoRecovery) {
    testsupport::writeFile(File("log.txt"), "log");
    Profile store(Folder());
    EXPECT_FALSE(store.mUsersCorrupted);
    EXPECT_FALSE(store.mUserCorrupted);
}

// A first start killed in its first saves leaves the settings and temporary
// files but no player: nothing was lost, so nothing is reported, and the
// temporary files go.
TEST_F(ProfileRecoveryTest, WhatAKilledFirstSaveLeftIsNoRecovery) {
    // 1.xml.tmp is present but 1.xml is not. A temporary file does not count as a player's
    // document, so no lost list is reported.
    for (const char* left : {"settings_reg.xml", "settings_reg.xml.tmp", "Users.xml.tmp", "Users.xml.crc.tmp",
                             "1.xml.tmp", "1.xml.crc.tmp"})
        testsupport::writeFile(File(left), "partial");
    Profile store(Folder());
    EXPECT_FALSE(store.mUsersCorrupted);
    for (const char* gone : {"Users.xml.tmp", "Users.xml.crc.tmp", "1.xml.tmp", "1.xml.crc.tmp"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_TRUE(Exists("settings_reg.xml.tmp")); // the settings' own, not the store's
}

// A player listed but without a file (a save or a deletion killed between
// the two) is taken off the list by the first look at it; the others stay.
TEST_F(ProfileRecoveryTest, AListedPlayerWithoutAFileIsTakenOffTheList) {
    WriteDocument("Users.xml", "\t<String id=\"Ann\" value=\"1\"/>\n\t<String id=\"Mira\" value=\"2\"/>\n");
    WriteDocument("1.xml", "\t<Integer id=\"Level\" value=\"2\"/>\n");
    Profile store(Folder());
    EXPECT_FALSE(store.mUsersCorrupted);
    ASSERT_TRUE(store.LoadUser(L"Users"));
    EXPECT_EQ(store.GetUserList(), std::vector<std::wstring>{L"Ann"});
    // Reads the file itself: the player is gone from the saved list, not just from the one in
    // memory.
    EXPECT_EQ(Read("Users.xml").find("Mira"), std::string::npos);
    EXPECT_FALSE(store.mUserCorrupted);
    ASSERT_TRUE(store.LoadUser(L"Ann"));
    EXPECT_EQ(store.GetInt(L"Level", 0), 2);
}

TEST_F(ProfileRecoveryTest, ACorruptPlayerFileIsMovedAsideAndStartsEmpty) {
    WriteDocument("Users.xml", "\t<String id=\"Ann\" value=\"1\"/>\n\t<String id=\"Tavi\" value=\"3\"/>\n");
    WriteDocument("1.xml", "\t<Integer id=\"Level\" value=\"2\"/>\n");
    WriteDocument("3.xml", "\t<Integer id=\"Level\" value=\"7\"/>\n");
    // The line feed is added after the companion was written. The XML would still parse, so the
    // checksum is the sole reason for setting the file aside.
    testsupport::writeFile(File("3.xml"), Read("3.xml") + "\n");
    const std::string damaged = Read("3.xml");
    Profile store(Folder());
    EXPECT_FALSE(store.mUsersCorrupted);
    ASSERT_TRUE(store.LoadUser(L"Users"));
    EXPECT_TRUE(store.mUserCorrupted);
    EXPECT_EQ(Read("3.xml.bak"), damaged);
    // The damaged file is replaced by an empty profile with a matching companion. Tavi therefore
    // stays listed and has a valid file to load.
    EXPECT_EQ(Read("3.xml"), kProfileBom + "<Profile/>\n");
    EXPECT_EQ(Read("3.xml.crc"), CompanionFor(kProfileBom + "<Profile/>\n"));
    // The check leaves the users list loaded for the caller.
    EXPECT_EQ(store.GetUserList(), (std::vector<std::wstring>{L"Ann", L"Tavi"}));
    ASSERT_TRUE(store.LoadUser(L"Ann"));
    EXPECT_EQ(store.GetInt(L"Level", 0), 2);
}

// The write is made to fail in one of two ways. A folder without write permission refuses new
// files and renames; for the superuser, a folder named 1.xml.tmp cannot be opened for writing, and
// its content keeps it from being simply removed.
TEST_F(ProfileRecoveryTest, AFailingWriteReturnsFalseAndLeavesTheOldPairLoadable) {
    Profile store(Folder());
    ASSERT_TRUE(store.SelectUser(L"Tavi"));
    store.SetInt(L"Level", 2);
    ASSERT_TRUE(store.SaveUser());
    // Modes do not bind the superuser; a folder in the temporary file's
    // place fails the write the same way for it.
    if (geteuid() == 0)
        fs::create_directories(File("1.xml.tmp/blocked"));
    else
        fs::permissions(m_dir.file("user"), fs::perms::owner_read | fs::perms::owner_exec);
    store.SetInt(L"Level", 3);
    EXPECT_FALSE(store.SaveUser());
    EXPECT_EQ(store.GetInt(L"Level", 0), 3); // still in memory for the next save
    // Given back before the next store is built, so that it works on the folder under normal
    // conditions.
    fs::permissions(m_dir.file("user"), fs::perms::owner_all);

    Profile fresh(Folder());
    ASSERT_TRUE(fresh.LoadUser(L"Tavi"));
    EXPECT_FALSE(fresh.mUserCorrupted);
    // Level 2 comes from the last save that succeeded; the 3 never left the first store's memory.
    EXPECT_EQ(fresh.GetInt(L"Level", 0), 2);
}

// Uses TEST and not TEST_F, so no temporary folder is made for it.
TEST(ProfileWithoutFolder, ReadsAndWritesNothing) {
    Profile store(L"");
    EXPECT_FALSE(store.mUsersCorrupted);
    EXPECT_EQ(store.GetUsersFileName(L"Users"), L"");
    EXPECT_FALSE(store.SelectUser(L"Tavi"));
    EXPECT_FALSE(store.LoadUser(L"Tavi"));
    // Relative names are looked up in the working directory of the test run, so these checks would
    // notice a list or a player file written there.
    EXPECT_FALSE(fs::exists("Users.xml"));
    EXPECT_FALSE(fs::exists("1.xml"));
}

} // namespace
