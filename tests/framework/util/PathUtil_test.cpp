/*
 * Tests path splitting on plain strings and the folder functions on the real disk. The app data
 * folder is derived from XDG_DATA_HOME and worked out once per process, so the variable has to be
 * set before the first request, and the cases that need another outcome run in child processes.
 */
#include "framework/util/PathUtil.h"

#include "framework/util/StringUtil.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Quill;
namespace fs = std::filesystem;

namespace {

TEST(PathHelpers, SplitDirectoryNameAndExtension) {
    // The last separator of either kind splits the path, and only dots after it count: "a.b/c" has
    // the directory "a.b" and no extension. Of several dots the last one wins, so "archive.tar.gz"
    // gives the bare name "archive.tar" and the extension "gz".
    struct Case {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* directoryWithSeparator;
        const wchar_t* name;
        const wchar_t* bareName;
        const wchar_t* extension;
    } cases[] = {
        {L"data\\images\\logo.png", L"data\\images", L"data\\images\\", L"logo.png", L"logo", L"png"},
        {L"a/b\\c.txt", L"a/b", L"a/b\\", L"c.txt", L"c", L"txt"},
        {L"a\\b/c.txt", L"a\\b", L"a\\b/", L"c.txt", L"c", L"txt"},
        {L"a.b/c", L"a.b", L"a.b/", L"c", L"c", L""},
        {L"archive.tar.gz", L"", L"", L"archive.tar.gz", L"archive.tar", L"gz"},
        {L"dir.d/file", L"dir.d", L"dir.d/", L"file", L"file", L""},
        {L"name", L"", L"", L"name", L"name", L""},
        {L"folder/", L"folder", L"folder/", L"", L"", L""},
    };
    for (const auto& c : cases) {
        const std::string label = WideToNarrow(c.path);
        EXPECT_EQ(GetPathDirectory(c.path), c.directory) << label;
        EXPECT_EQ(GetPathDirectory(c.path, true), c.directoryWithSeparator) << label;
        EXPECT_EQ(GetPathFileName(c.path), c.name) << label;
        EXPECT_EQ(GetPathFileName(c.path, true), c.bareName) << label;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << label;
    }
}

TEST(PathHelpers, StripTrailingSlashRemovesOneSeparator) {
    EXPECT_EQ(StripTrailingSlash(std::string("a/b/")), "a/b");
    // The text ends in two backslashes and keeps one of them.
    EXPECT_EQ(StripTrailingSlash(std::string("a\\b\\\\")), "a\\b\\");
    EXPECT_EQ(StripTrailingSlash(std::string("a")), "a");
    EXPECT_EQ(StripTrailingSlash(std::wstring(L"a\\")), L"a");
    EXPECT_EQ(StripTrailingSlash(std::wstring(L"")), L"");
}

TEST(PathHelpers, MakeDirectoriesCreatesEveryLevelAndFileExistsSeesThem) {
    const fs::path root = fs::path(testing::TempDir()) / "quill_mkdirs";
    fs::remove_all(root);
    const std::wstring base = NarrowToWide(root.string());
    EXPECT_FALSE(FileExists(base));
    // On POSIX systems a backslash is an ordinary character in file names, so without conversion
    // this would make one oddly named folder in place of three levels.
    MakeDirectories(base + L"\\a\\b\\c\\"); // backslashes separate too
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    EXPECT_TRUE(FileExists(base + L"/a/b"));
    MakeDirectories(base + L"/a/b/c"); // existing folders are fine
    std::ofstream(root / "a" / "file.txt") << "x";
    EXPECT_TRUE(FileExists(base + L"/a/file.txt"));
    EXPECT_FALSE(FileExists(base + L"/a/missing.txt"));
    fs::remove_all(root);
}

TEST(AppDataFolder, IsAPrivateAbsoluteFolderEndingWithASeparator) {
    const fs::path data = fs::path(testing::TempDir()) / "quill_xdg";
    fs::remove_all(data);
    fs::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::wstring& folder = GetAppDataFolder();
    EXPECT_EQ(folder, NarrowToWide((data / "VelmoraCraft" / "QuillmarshTH").string() + "/"));
    struct stat st {};
    ASSERT_EQ(stat((data / "VelmoraCraft" / "QuillmarshTH").c_str(), &st), 0);
    // Only the owner may list, enter or change the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(&GetAppDataFolder(), &folder); // computed once
}

// A folder that cannot be made (here a file stands where a parent folder
// belongs) is still the one named, and said to be missing: the game plays on
// and saves nothing. Something at the folder's place that is not a private
// folder of this user fails loudly, with a text for the player.
TEST(AppDataFolderDeathTest, AFolderThatCannotBeMadeIsNamedAndOneThatIsNotPrivateFails) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, so no cached folder
    // The child exits with 0 when it sees a wrong outcome, so both expected codes have to differ
    // from 0 and from each other.
    constexpr int kNamedMissing = 4, kThrown = 3;
    // The first entry puts a file where the parent folder belongs, the second puts it where the
    // data folder itself belongs.
    const struct {
        const char* file;
        int exitCode;
    } cases[] = {{"VelmoraCraft", kNamedMissing}, {"VelmoraCraft/QuillmarshTH", kThrown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path data = fs::path(testing::TempDir()) / "quill_xdg_blocked";
        // The threadsafe style runs the test body again in the child, so this setup is repeated
        // there and has to clear what the parent made.
        fs::remove_all(data);
        fs::create_directories((data / c.file).parent_path());
        std::ofstream(data / c.file) << "not a folder";
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        const std::wstring named = NarrowToWide((data / "VelmoraCraft" / "QuillmarshTH").string() + "/");
        EXPECT_EXIT(
            {
                try {
                    // The && fixes the order: the folder is requested first, and only then is the
                    // missing flag asked for.
                    const bool missing = GetAppDataFolder() == named && IsAppDataFolderMissing();
                    std::exit(missing ? kNamedMissing : 0);
                } catch (const std::runtime_error& error) {
                    // Short lines: the system's box does not wrap them.
                    for (const std::string& line : testsupport::splitLines(error.what()))
                        if (line.find(data.string()) == std::string::npos && line.size() > 50)
                            std::exit(0);
                    // Reached when each line has at most 50 characters or holds the folder's path,
                    // whose length depends on the machine.
                    std::exit(kThrown);
                }
            },
            testing::ExitedWithCode(c.exitCode), "");
        fs::remove_all(data);
    }
}

TEST(FontsFolder, EndsWithASeparator) {
    const std::wstring& fonts = GetWindowsFontsFolder();
    // Calling back() on an empty string is undefined, so the test stops here in that case.
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back(), L'/');
}

} // namespace
