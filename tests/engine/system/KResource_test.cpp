/*
 * Checks file loading at two levels: whole files loaded in one call, and an opened resource that
 * is read and moved through step by step. Files are made in temporary folders, and results come
 * back as status codes or, for whole files, as a bool with a buffer. That buffer passes to the
 * caller, who frees it with delete[].
 */
#include "engine/system/KResource.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

struct Loaded {
    bool ok = false;
    std::string bytes;
};

Loaded load(const std::string& path) {
    // Starts as null so that the delete[] below does no harm when a failed load leaves it
    // untouched.
    unsigned char* data = nullptr;
    long size = -1;
    Loaded r;
    r.ok = KResource::loadResource(path.c_str(), data, size);
    if (r.ok)
        r.bytes.assign(reinterpret_cast<char*>(data), static_cast<size_t>(size));
    delete[] data;
    return r;
}

} // namespace

TEST(KResource, LoadsWholeFilesWithEitherSeparatorAndAnyLetterCase) {
    TempFolder dir;
    std::filesystem::create_directories(dir.file("Data/Images"));
    writeFile(dir.file("Data/Images/Tile.png"), "pixels");
    writeFile(dir.file("empty.bin"), "");

    // Paths mix both separators and change the letter case of folders and file alike. An empty
    // file counts as loaded, with no bytes, which is not the same as a missing one.
    const struct {
        std::string path;
        bool ok;
        std::string bytes;
    } cases[] = {
        {dir.file("Data/Images/Tile.png"), true, "pixels"},
        {dir.path() + "\\Data\\Images\\Tile.png", true, "pixels"},
        {dir.path() + "/data\\images/TILE.PNG", true, "pixels"},
        {dir.file("empty.bin"), true, ""},
        {dir.file("missing.png"), false, ""},
        {dir.file("Data"), false, ""}, // a folder is not a file
        {dir.path() + "/" + std::string(300, 'a'), false, ""},
    };
    for (const auto& c : cases) {
        const Loaded r = load(c.path);
        EXPECT_EQ(r.ok, c.ok) << c.path;
        EXPECT_EQ(r.bytes, c.bytes) << c.path;
    }
}

TEST(KResource, WidePathsLoadTheSameFile) {
    TempFolder dir;
    // The two bytes C3 A9 are the UTF-8 form of U+00E9, so the narrow and wide names mean the same
    // file.
    writeFile(dir.file("caf\xc3\xa9.txt"), "wide");
    const std::wstring wide = std::wstring(dir.path().begin(), dir.path().end()) + L"/caf\u00e9.txt";
    unsigned char* data = nullptr;
    long size = 0;
    ASSERT_TRUE(KResource::loadResourceW(wide.c_str(), data, size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(size)), "wide");
    delete[] data;
}

TEST(KResource, PathsAreCutTo259CharactersBeforeOpening) {
    TempFolder dir;
    std::string path = dir.path() + "/";
    // Fills the path up to exactly 259 characters; the folder path must be shorter than that, or
    // the unsigned subtraction wraps round.
    path += std::string(259 - path.size(), 'n');
    writeFile(path, "cut");
    EXPECT_TRUE(load(path + "ignored-tail").ok); // the tail beyond 259 is dropped
}

TEST(KResource, StreamCodesSeekTellAndShortReads) {
    TempFolder dir;
    writeFile(dir.file("ten.bin"), "0123456789");
    KResource res;
    char buf[16] = {};
    // Reading before a file is open has its own code, distinct from a failed open.
    EXPECT_EQ(res.read(buf, 1), K_RES_NOTAVAILABLE);
    EXPECT_EQ(res.open(dir.file("none.bin").c_str()), K_RES_OPENFAILED);
    ASSERT_EQ(res.open(dir.file("ten.bin").c_str()), K_RES_OK);

    // Measuring: seek to the end, tell, seek back to the start.
    long size = -1, pos = -1;
    // The first argument picks the origin, 0 for the start, 1 for the current position and 2 for
    // the end; the second is the offset.
    EXPECT_EQ(res.m_file->seek(2, 0), K_RES_OK);
    EXPECT_EQ(res.m_file->tell(size), K_RES_OK);
    EXPECT_EQ(res.m_file->seek(0, 0), K_RES_OK);
    EXPECT_EQ(res.m_file->tell(pos), K_RES_OK);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(pos, 0);

    EXPECT_EQ(res.read(buf, 4), K_RES_OK);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Four bytes were read, so two further on is offset 6.
    EXPECT_EQ(res.m_file->seek(1, 2), K_RES_OK);
    // A short read reports an error but still delivers the bytes that were left.
    EXPECT_EQ(res.read(buf, 10), K_RES_IOERROR); // only 4 remain
    EXPECT_EQ(std::string(buf, 4), "6789");
    // A position before the start of the file is refused.
    EXPECT_EQ(res.m_file->seek(0, -5), K_RES_IOERROR);
}

TEST(KResource, OpeningAgainClosesTheFirstFileEvenWhenTheNewOpenFails) {
    TempFolder dir;
    writeFile(dir.file("a.bin"), "a");
    KResource res;
    ASSERT_EQ(res.open(dir.file("a.bin").c_str()), K_RES_OK);
    EXPECT_EQ(res.open(dir.file("missing.bin").c_str()), K_RES_OPENFAILED);
    // The first file is not kept as a fallback, so the read below finds nothing open.
    EXPECT_EQ(res.m_file, nullptr);
    char c;
    EXPECT_EQ(res.read(&c, 1), K_RES_NOTAVAILABLE);
}

TEST(KResource, ArchiveReportsFileInformation) {
    TempFolder dir;
    writeFile(dir.file("five.bin"), "12345");
    KResourceFileInfo info;
    KResourceArchive* archive = KResource::getArchive();
    ASSERT_TRUE(archive->getFileInfo(dir.file("five.bin").c_str(), info));
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.size, 5u);
    // The same info object is used again, so the folder flag must be overwritten by this call.
    ASSERT_TRUE(archive->getFileInfo(dir.path().c_str(), info));
    EXPECT_TRUE(info.isFolder);
    EXPECT_FALSE(archive->getFileInfo(dir.file("none").c_str(), info));
    EXPECT_EQ(archive->openArchive("x.pak"), K_RES_NOTAVAILABLE);
}
