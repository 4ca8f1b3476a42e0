/*
 * Pins the byte layout, checksums, string coding and disk behaviour of Buffer and its free
 * functions. One Buffer serves as both ends: writes append at the end while reads advance a
 * separate position, so a test can write, compare the stored bytes and then read them back. The
 * file tests touch the real disk, each below its own folder in gtest's temp directory. They delete
 * that folder before they start as well as after, because a run that stopped halfway leaves files
 * that would change the result.
 */
#include "framework/util/Buffer.h"

#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Quill;
namespace fs = std::filesystem;

namespace {

// Gives the whole content from its first byte, whatever has been read so far. For a cleared buffer
// the pointer is null and the length 0, which still makes a valid empty range.
std::vector<uint8_t> bytesOf(const Buffer& b) {
    return std::vector<uint8_t>(b.GetDataPtr(), b.GetDataPtr() + b.GetDataLen());
}

TEST(Crc32, MatchesTheFrameworkCheckValues) {
    EXPECT_EQ(UpdateCRC32(9, 0, "123456789"), 0x89A1897Fu);
    EXPECT_EQ(UpdateCRC32(3, 0, "abc"), 0x2C17398Cu);
    EXPECT_EQ(UpdateCRC32(0, 0, ""), 0u);
    const uint8_t one = 1, all = 0xFF;
    // The byte 1 enters as 0x01000000; seven shifts make it 0x80000000, and the eighth pushes that
    // bit out and leaves the bare polynomial.
    EXPECT_EQ(UpdateCRC32(1, 0, &one), 0x04C11DB7u); // table entries 1 and 255
    EXPECT_EQ(UpdateCRC32(1, 0, &all), 0xB1F740B4u);
    // Running over pieces gives the same as over the whole.
    EXPECT_EQ(UpdateCRC32(5, UpdateCRC32(4, 0, "1234"), "56789"), 0x89A1897Fu);
    Buffer b;
    b.WriteBytes("abc", 3);
    EXPECT_EQ(b.GetCRC32(0), 0x2C17398Cu);
}

TEST(Crc32, AgreesWithTheBitwiseDefinitionAtEveryLength) {
    // The polynomial applied one bit at a time, most significant bit first.
    auto bitwise = [](const std::vector<uint8_t>& data, uint32_t crc) {
        for (uint8_t byte : data) {
            // The byte joins the top eight bits, which the eight shifts below then push out one by
            // one.
            crc ^= uint32_t(byte) << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        return crc;
    };
    std::vector<uint8_t> data;
    uint32_t seed = 12345;
    // Lengths 0 to 69 are tried, since a byte is appended after each comparison. At length 0
    // data() may be null, so the pointer must not be read then.
    for (size_t n = 0; n < 70; ++n) {
        EXPECT_EQ(UpdateCRC32(data.size(), 0, data.data()), bitwise(data, 0)) << n;
        // A start value other than 0 shows that the running checksum is carried in; at length 0 it
        // must come back unchanged.
        EXPECT_EQ(UpdateCRC32(data.size(), 0xDEADBEEF, data.data()), bitwise(data, 0xDEADBEEF)) << n;
        seed = seed * 1103515245u + 12345u;
        data.push_back(uint8_t(seed >> 16));
    }
}

TEST(Buffer, WritesAndReadsLittleEndianValues) {
    Buffer b;
    b.WriteLong(0x11223344);
    b.WriteBoolean(true);
    b.WriteByte(0xAB);
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 1, 0xAB}));
    EXPECT_EQ(b.ReadLong(), 0x11223344);
    EXPECT_TRUE(b.ReadBoolean());
    EXPECT_FALSE(b.AtEnd());
    EXPECT_EQ(b.ReadByte(), 0xAB);
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(b.ReadByte(), 0); // past the end: 0, position kept
    EXPECT_EQ(b.ReadLong(), 0);
    // The failed reads left the position at 6, so this byte, stored at offset 6, is the next one
    // read. The length counts what was written, 4 + 1 + 1 + 1 = 7, and reading does not shrink it.
    b.WriteByte(7);
    EXPECT_EQ(b.ReadByte(), 7);
    EXPECT_EQ(b.GetDataLen(), 7u);
    b.Clear();
    EXPECT_EQ(b.GetDataLen(), 0u);
    EXPECT_EQ(b.GetDataPtr(), nullptr);
}

TEST(Buffer, Utf8StringsAreCountedAndEncoded) {
    // The two leading bytes count characters, low byte first, not encoded bytes: the euro sign has
    // count 1 and three bytes after it.
    struct Case {
        std::wstring text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {L"\u00e9", {0x01, 0x00, 0xC3, 0xA9}},
        {L"\u20ac", {0x01, 0x00, 0xE2, 0x82, 0xAC}},
        {L"Ab", {0x02, 0x00, 'A', 'b'}},
        {L"", {0x00, 0x00}},
    };
    for (const auto& c : cases) {
        Buffer b;
        b.WriteUTF8String(c.text);
        EXPECT_EQ(bytesOf(b), c.bytes);
        EXPECT_EQ(b.ReadUTF8String(), c.text);
        EXPECT_TRUE(b.AtEnd());
    }
    Buffer mixed;
    const std::wstring text = L"x\u00e9\u20ac\U0001F600y";
    mixed.WriteUTF8String(text);
    mixed.WriteLong(5);
    EXPECT_EQ(mixed.ReadUTF8String(), text);
    EXPECT_EQ(mixed.ReadLong(), 5);
}

TEST(Buffer, TruncatedOrBrokenStringsStopEarly) {
    Buffer countOnly;
    countOnly.WriteByte(3);
    countOnly.WriteByte(0);
    EXPECT_EQ(countOnly.ReadUTF8String(), L"");
    Buffer broken;
    // The count promises three characters, but C0 80 is an overlong form and is refused, so
    // reading ends after "a" and "b" is not returned.
    const uint8_t bytes[] = {0x03, 0x00, 'a', 0xC0, 0x80, 'b'};
    broken.WriteBytes(bytes, sizeof(bytes));
    EXPECT_EQ(broken.ReadUTF8String(), L"a");
    Buffer negative;
    // Low byte first this count is 0x8000, negative as a signed 16-bit number, so no character is
    // taken although "a" follows.
    const uint8_t big[] = {0x00, 0x80, 'a'};
    negative.WriteBytes(big, sizeof(big));
    EXPECT_EQ(negative.ReadUTF8String(), L"");
}

TEST(DecodeUTF8Char, RejectsOverlongSurrogatesAndNonCharacters) {
    // The field used is the number of bytes consumed, 0 for a refusal. E0 80 80 spells U+0000 in
    // too many bytes, ED A0 80 would be the surrogate U+D800, and EF BF BF the noncharacter
    // U+FFFF.
    struct Case {
        std::vector<uint8_t> bytes;
        size_t used;
        uint32_t value;
    } cases[] = {
        {{'A'}, 1, 'A'},
        {{0xC3, 0xA9}, 2, 0xE9},
        {{0xE2, 0x82, 0xAC}, 3, 0x20AC},
        {{0xF0, 0x9F, 0x98, 0x80}, 4, 0x1F600},
        {{0xC0, 0x80}, 0, 0},
        {{0xE0, 0x80, 0x80}, 0, 0},
        {{0xF0, 0x80, 0x80, 0x80}, 0, 0},
        {{0xED, 0xA0, 0x80}, 0, 0},
        {{0xEF, 0xBF, 0xBF}, 0, 0},
        {{0xEF, 0xBF, 0xBE}, 0, 0},
        {{0x80}, 0, 0},
        {{0xFE}, 0, 0},
        {{0xE2, 0x82}, 0, 0},
        {{0xC3, 'a'}, 0, 0},
    };
    for (const auto& c : cases) {
        wchar_t out = 0;
        EXPECT_EQ(DecodeUTF8Char(c.bytes.data(), c.bytes.size(), out), c.used) << int(c.bytes[0]);
        if (c.used) {
            EXPECT_EQ(uint32_t(out), c.value);
        }
    }
    wchar_t out = 0;
    EXPECT_EQ(DecodeUTF8Char(nullptr, 0, out), 0u);
}

TEST(BufferFiles, WriteCreatesFoldersAndReadsBackPrivately) {
    const fs::path root = fs::path(testing::TempDir()) / "quill_buffer_files";
    fs::remove_all(root);
    const fs::path file = root / "deep" / "er" / "out.bin";
    Buffer b;
    b.WriteBytes("payload", 7);
    ASSERT_TRUE(WriteBufferToFile(NarrowToWide(file.string()), b));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::file_size(file), 7u);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    Buffer back;
    // The byte already there must vanish: a successful read replaces the content and does not
    // append to it.
    back.WriteByte(1);
    ASSERT_TRUE(ReadBufferFromFile(NarrowToWide(file.string()), back));
    EXPECT_EQ(bytesOf(back), bytesOf(b));

    Buffer untouched;
    untouched.WriteByte(9);
    EXPECT_FALSE(ReadBufferFromFile(NarrowToWide((root / "missing.bin").string()), untouched));
    EXPECT_EQ(bytesOf(untouched), std::vector<uint8_t>{9});
    fs::remove_all(root);
}

TEST(BufferFiles, WriteFailuresAreReported) {
    const fs::path root = fs::path(testing::TempDir()) / "quill_buffer_fail";
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "plain") << "a file, not a folder";
    Buffer b;
    b.WriteBytes("x", 1);
    EXPECT_FALSE(WriteBufferToFile(NarrowToWide((root / "plain" / "out.bin").string()), b));
    fs::create_directories(root / "folder");
    EXPECT_FALSE(WriteBufferToFile(NarrowToWide((root / "folder").string()), b));
    EXPECT_TRUE(fs::is_directory(root / "folder"));
    fs::remove_all(root);
}

TEST(BufferFiles, PairWritesReplaceBothFilesOrNeither) {
    const fs::path root = fs::path(testing::TempDir()) / "quill_buffer_pair";
    fs::remove_all(root);
    const std::wstring doc = NarrowToWide((root / "sub" / "1.xml").string());
    const std::wstring crc = doc + L".crc";
    Buffer a, b;
    a.WriteBytes("document", 8);
    b.WriteBytes("123", 3);
    ASSERT_TRUE(WriteBufferPairToFiles(doc, a, crc, b));
    Buffer back;
    ASSERT_TRUE(ReadBufferFromFile(crc, back));
    EXPECT_EQ(bytesOf(back), bytesOf(b));
    struct stat st {};
    ASSERT_EQ(stat(WideToNarrow(crc).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(WideToNarrow(GetTempFilePath(doc))));
    EXPECT_FALSE(fs::exists(WideToNarrow(GetTempFilePath(crc))));

    // A companion that cannot be replaced (a folder stands there) stops the
    // write before anything is renamed.
    fs::remove(WideToNarrow(crc));
    // The child "x" keeps this folder from being empty, so a plain delete of the temporary name
    // cannot clear the way.
    fs::create_directories(WideToNarrow(GetTempFilePath(crc)) + "/x");
    Buffer other;
    other.WriteBytes("changed", 7);
    EXPECT_FALSE(WriteBufferPairToFiles(doc, other, crc, b));
    ASSERT_TRUE(ReadBufferFromFile(doc, back));
    EXPECT_EQ(bytesOf(back), bytesOf(a));
    EXPECT_FALSE(fs::exists(WideToNarrow(GetTempFilePath(doc))));
    fs::remove_all(root);
}

TEST(BufferFiles, AStaleTemporaryLinkIsReplacedNotFollowed) {
    const fs::path root = fs::path(testing::TempDir()) / "quill_buffer_link";
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "target") << "keep";
    // Opening the temporary name for writing through this link would overwrite "target", and a
    // rename would then put the link itself at a.xml.
    fs::create_symlink(root / "target", root / "a.xml.tmp");
    std::ofstream(root / "a.xml.crc.tmp") << "stale";
    Buffer a, b;
    a.WriteBytes("new", 3);
    b.WriteBytes("1", 1);
    ASSERT_TRUE(WriteBufferPairToFiles(NarrowToWide((root / "a.xml").string()), a,
                                       NarrowToWide((root / "a.xml.crc").string()), b));
    std::ifstream in(root / "target");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(fs::is_symlink(root / "a.xml"));
    EXPECT_FALSE(CommitTempFile(NarrowToWide((root / "a.xml").string()))); // nothing left to complete
    fs::remove_all(root);
}

} // namespace
