#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

TEST(Files, ContentPathsResolveWithBackslashesAndAnyLetterCase) {
    TempFolder dir;
    std::filesystem::create_directories(dir.file("Data/Sub"));
    writeFile(dir.file("Data/Sub/File.XML"), "x");
    const std::string expected = dir.file("Data/Sub/File.XML");
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "\\Data\\Sub\\File.XML"), expected);
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/data/SUB/file.xml"), expected);
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/data/none.xml"), dir.path() + "/data/none.xml");
    EXPECT_EQ(plat::openForReading(dir.file("Data")), nullptr); // a folder is not a file
}

TEST(Files, WindowsFontNamesResolveToInstalledFreeFonts) {
    const std::string fonts = plat::fontsFolder();
    EXPECT_NE(plat::resolveReadPath(fonts + "/arial.ttf").find("LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(plat::resolveReadPath(fonts + "\\ARIAL.TTF").find("LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(plat::resolveReadPath(fonts + "/tahoma.ttf").find("DejaVuSans"), std::string::npos);
}

TEST(Files, DataPathsMustStayInsideTheProgramFolder) {
    const struct {
        const char* path;
        bool contained;
    } cases[] = {
        {"data/images/a.png", true},   {"data\\images\\a.png", true}, {"data/../data/a.png", true},
        {"./data/a.png", true},        {"../secret", false},          {"data/../../x", false},
        {"/etc/passwd", false},        {"\\etc\\passwd", false},      {"C:\\windows\\x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::isContainedDataPath(c.path), c.contained) << c.path;
}

TEST(Files, AtomicWritesReplaceWholeFilesReadableByTheOwnerOnly) {
    TempFolder dir;
    const std::string path = dir.file("settings.xml");
    writeFile(path, "old contents that are longer");
    ASSERT_TRUE(plat::writeFileAtomic(path, "new", 3));
    EXPECT_EQ(readFile(path), "new");
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(plat::writeFileAtomic(dir.file("no/such/folder.xml"), "x", 1));
}

TEST(Folders, UserDataBaseFollowsXdgThenHome) {
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(plat::userDataBase(), "/srv/xdg");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/tavi/", 1);
    EXPECT_EQ(plat::userDataBase(), "/home/tavi/.local/share");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(Folders, PrivateFoldersAreCreatedOwnerOnly) {
    TempFolder dir;
    const std::string folder = dir.file("a/b");
    ASSERT_TRUE(plat::ensurePrivateFolder(folder));
    struct stat st{};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(plat::ensurePrivateFolder(folder)); // narrowed again
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
