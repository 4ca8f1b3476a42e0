#include "framework/util/PathUtil.h"

#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Quill;
namespace fs = std::filesystem;

namespace {

TEST(PathHelpers, SplitDirectoryNameAndExtension) {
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
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(&GetAppDataFolder(), &folder); // computed once
}

TEST(AppDataFolderDeathTest, FailsLoudlyWhenTheFolderCannotBeMadePrivate) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, so no cached folder
    const fs::path data = fs::path(testing::TempDir()) / "quill_xdg_blocked";
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "VelmoraCraft") << "not a folder";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EXIT(
        {
            try {
                GetAppDataFolder();
            } catch (const std::runtime_error&) {
                std::exit(3);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(3), "");
}

TEST(FontsFolder, EndsWithASeparator) {
    const std::wstring& fonts = GetWindowsFontsFolder();
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back(), L'/');
}

} // namespace
