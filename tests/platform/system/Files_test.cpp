/*
 * Exercises path look-up, guarded opening, whole-file replacement and private folders against a
 * real file system. Most tests build a small tree in a temporary folder, plant something awkward
 * in it such as a link, a pipe or a stale file, call the platform function, and then inspect both
 * the result and whatever the planted entry pointed at. File modes are compared exactly, since
 * owner-only access is part of what is promised. Some tests change the umask or environment
 * variables, which the whole process shares, so they must not run beside other tests on threads.
 */
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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
    // A miss gives back the path exactly as asked: the folder part stays "/data", although a
    // "Data" folder exists and would have matched.
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/data/none.xml"), dir.path() + "/data/none.xml");
    EXPECT_EQ(plat::openForReading(dir.file("Data")), nullptr); // a folder is not a file
}

TEST(Files, ACaselessLookUpSeesWhatWasAddedToAFolderItReadBefore) {
    TempFolder dir;
    std::filesystem::create_directories(dir.file("Pics"));
    writeFile(dir.file("Pics/Old.png"), "x");
    // A folder last changed long ago has its listing kept between look-ups.
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    // Backdating has to come after Old.png is written, because adding a file sets the folder's
    // modification time to now.
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("Pics").c_str(), longAgo, 0), 0);
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/pics/old.PNG"), dir.file("Pics/Old.png"));
    // This miss matters: it reads the folder while New.png is absent, so an outdated listing would
    // make the look-up after the write fail as well.
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/pics/new.png"), dir.path() + "/pics/new.png");

    writeFile(dir.file("Pics/New.png"), "y");
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/pics/NEW.png"), dir.file("Pics/New.png"));
    // Removal changes the listing too, so the name that resolved above must now come back as it
    // was asked for.
    std::filesystem::remove(dir.file("Pics/Old.png"));
    EXPECT_EQ(plat::resolveReadPath(dir.path() + "/pics/old.png"), dir.path() + "/pics/old.png");
}

TEST(Files, WindowsFontNamesResolveToInstalledFreeFonts) {
    const std::string fonts = plat::fontsFolder();
    // Only part of the result is compared, so the fonts may be installed in any folder, but
    // Liberation Sans and DejaVu Sans must be present on the machine running the test.
    EXPECT_NE(plat::resolveReadPath(fonts + "/arial.ttf").find("LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(plat::resolveReadPath(fonts + "\\ARIAL.TTF").find("LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(plat::resolveReadPath(fonts + "/tahoma.ttf").find("DejaVuSans"), std::string::npos);
}

TEST(Files, DataPathsMustStayInsideTheProgramFolder) {
    // What counts is where the path leads, not whether it contains "..": "data/../data/a.png" goes
    // down one, back to the start and down again, while "data/../../x" ends one level above the
    // start. Backslashes separate folders as slashes do, and an empty path is refused.
    const struct {
        const char* path;
        bool contained;
    } cases[] = {
        {"data/images/a.png", true},  {"data\\images\\a.png", true},
        {"data/../data/a.png", true}, {"./data/a.png", true},
        {"../secret", false},         {"data/../../x", false},
        {"/etc/passwd", false},       {"\\etc\\passwd", false},
        {"C:\\windows\\x", false},    {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::isContainedDataPath(c.path), c.contained) << c.path;
}

TEST(Files, AtomicWritesReplaceWholeFilesReadableByTheOwnerOnly) {
    TempFolder dir;
    const std::string path = dir.file("settings.xml");
    // The old text is longer than the new on purpose: writing three bytes over it in place would
    // leave "new contents that are longer".
    writeFile(path, "old contents that are longer");
    ASSERT_TRUE(plat::writeFileAtomic(path, "new", 3));
    EXPECT_EQ(readFile(path), "new");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Missing parent folders are not created; the write reports failure instead.
    EXPECT_FALSE(plat::writeFileAtomic(dir.file("no/such/folder.xml"), "x", 1));
}

namespace {

// Uses lstat so that a link is reported as a link and not as its target. Zero means that nothing
// is there, since an existing entry has its type bits set.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(Files, AtomicWritesNeverFollowALinkAndAlwaysEndOwnerOnly) {
    const struct {
        const char* planted; // beside "settings.xml", before the write
        bool link;
        // With 0277 a file created as 0600 comes out as 0400, so the expected 0600 is reached only
        // if the mode is set explicitly after creation.
        mode_t umaskDuringWrite;
    } cases[] = {
        {"settings.xml", true, 022},
        {"settings.xml.tmp", true, 022},
        {"settings.xml.tmp", false, 022}, // a stale file open to everyone
        {"settings.xml", false, 0277},    // a umask that would leave the file read-only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planted);
        TempFolder dir;
        const std::string target = dir.file("outside.txt");
        writeFile(target, "untouched");
        const std::string planted = dir.file(c.planted);
        if (c.link) {
            std::filesystem::create_symlink(target, planted);
        } else {
            writeFile(planted, "stale");
            // Sets the mode outright, because the one a new file gets depends on the umask the
            // tests were started with.
            chmod(planted.c_str(), 0644);
        }
        // The umask belongs to the whole process, so it is put back before the ASSERT below, which
        // would leave the test at once on failure.
        const mode_t saved = umask(c.umaskDuringWrite);
        const bool written = plat::writeFileAtomic(dir.file("settings.xml"), "new", 3);
        umask(saved);
        ASSERT_TRUE(written);
        EXPECT_EQ(readFile(target), "untouched");
        EXPECT_EQ(readFile(dir.file("settings.xml")), "new");
        EXPECT_TRUE(S_ISREG(modeOf(dir.file("settings.xml"))));
        EXPECT_EQ(modeOf(dir.file("settings.xml")) & 0777, 0600u);
        // symlink_status looks at the name itself; a plain exists() would follow a link and miss
        // one whose target is gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.file("settings.xml.tmp"))));
    }
}

TEST(Files, ALeftoverTemporaryFileIsCommittedOnlyWhenItIsARegularFile) {
    TempFolder dir;
    const std::string path = dir.file("1.xml.crc");
    EXPECT_FALSE(plat::commitTempFile(path)); // nothing to commit

    writeFile(plat::tempPathFor(path), "left by a crash");
    chmod(plat::tempPathFor(path).c_str(), 0644);
    ASSERT_TRUE(plat::commitTempFile(path));
    EXPECT_EQ(readFile(path), "left by a crash");
    // The leftover was planted as 0644, so committing it has to narrow the mode as well as move it
    // into place.
    EXPECT_EQ(modeOf(path) & 0777, 0600u);

    const std::string target = dir.file("outside.txt");
    writeFile(target, "untouched");
    // Creating the link throws if the name is taken, so this also relies on the commit above
    // having moved the temporary file away.
    std::filesystem::create_symlink(target, plat::tempPathFor(path));
    EXPECT_FALSE(plat::commitTempFile(path));
    // A refused commit leaves the earlier contents in place; only the temporary name is cleared.
    EXPECT_EQ(readFile(path), "left by a crash");
    EXPECT_EQ(modeOf(plat::tempPathFor(path)), 0u); // the link is gone
    EXPECT_EQ(readFile(target), "untouched");
}

TEST(Files, PrivateWritesReplaceLinksNarrowModesAndRefuseOtherKindsOfFile) {
    TempFolder dir;
    const std::string target = dir.file("outside.txt");
    writeFile(target, "untouched");
    const std::string log = dir.file("log.txt");
    // Starts as true so that the first call, which replaces nothing, has to clear it; the second
    // call then has to set it again.
    bool replaced = true;

    writeFile(log, "an old log");
    chmod(log.c_str(), 0644);
    std::FILE* f = plat::openPrivateForWriting(log, &replaced);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(replaced);
    // Nothing was written before closing, so the empty file shows that opening alone discards the
    // old log.
    EXPECT_EQ(readFile(log), "");
    EXPECT_EQ(modeOf(log) & 0777, 0600u);

    std::filesystem::remove(log);
    std::filesystem::create_symlink(target, log);
    f = plat::openPrivateForWriting(log, &replaced);
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(S_ISREG(modeOf(log)));
    EXPECT_EQ(readFile(log), "new");
    EXPECT_EQ(readFile(target), "untouched");

    // A pipe without a reader would block a plain open for good.
    const std::string pipe = dir.file("pipe.txt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(plat::openPrivateForWriting(pipe), nullptr);
    EXPECT_EQ(plat::openPrivateForWriting(dir.path()), nullptr);
}

// A pipe would block a plain open for reading until a writer came; a link in
// the user folder would be read from wherever it points. Neither is read, both
// are left where they are, and a link outside the user folder still works.
TEST(Files, ReadsNeverBlockAndFollowNoLinkInTheUserFolder) {
    TempFolder dir;
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Makes "user" the base of the user's data, so "user/app" falls under the stricter rule for
    // links while "data" beside it does not. Both links lead to the same file, which leaves their
    // location as the only difference.
    setenv("XDG_DATA_HOME", dir.file("user").c_str(), 1);
    std::filesystem::create_directories(dir.file("user/app"));
    std::filesystem::create_directories(dir.file("data"));
    writeFile(dir.file("outside.xml"), "secret");
    writeFile(dir.file("user/app/own.xml"), "own");
    std::filesystem::create_symlink(dir.file("outside.xml"), dir.file("user/app/linked.xml"));
    std::filesystem::create_symlink(dir.file("outside.xml"), dir.file("data/linked.xml"));
    ASSERT_EQ(mkfifo(dir.file("user/app/pipe.xml").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.file("data/pipe.xml").c_str(), 0600), 0);

    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"user/app/own.xml", true},   {"data/linked.xml", true}, {"user/app/linked.xml", false},
        {"user/app/pipe.xml", false}, {"data/pipe.xml", false},  {"user/app", false},
    };
    for (const auto& c : cases) {
        bool refused = !c.opens;
        std::FILE* f = plat::openForReading(dir.file(c.name), &refused);
        EXPECT_EQ(f != nullptr, c.opens) << c.name;
        EXPECT_EQ(refused, !c.opens) << c.name;
        if (f)
            std::fclose(f);
    }
    // A missing file is not a refusal: the call returns null but must clear the flag, which is why
    // it starts as true. Callers can thus tell "not there" from "there but not read".
    bool refused = true;
    EXPECT_EQ(plat::openForReading(dir.file("user/app/missing.xml"), &refused), nullptr);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("user/app/linked.xml")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("user/app/pipe.xml")));
    if (savedXdg.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

TEST(Folders, UserDataBaseFollowsXdgThenHome) {
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(plat::userDataBase(), "/srv/xdg");
    // The XDG rules accept only absolute paths, so a relative value counts as unset and HOME
    // decides. The slash ending HOME must not be doubled in the result.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/tavi/", 1);
    EXPECT_EQ(plat::userDataBase(), "/home/tavi/.local/share");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(Folders, PrivateFoldersAreCreatedOwnerOnly) {
    TempFolder dir;
    // Neither "a" nor "b" exists yet, so the parent has to be created on the way.
    const std::string folder = dir.file("a/b");
    ASSERT_EQ(plat::ensurePrivateFolder(folder), plat::PrivateFolder::Ready);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    chmod(folder.c_str(), 0755);
    ASSERT_EQ(plat::ensurePrivateFolder(folder), plat::PrivateFolder::Ready); // narrowed again
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder that cannot be made (a file stands where its parent would
    // be, which stops even the superuser) is told apart from something
    // that is there and is not a private folder.
    testsupport::writeFile(dir.file("file"), "x");
    EXPECT_EQ(plat::ensurePrivateFolder(dir.file("file/sub/c")), plat::PrivateFolder::CannotCreate);
    EXPECT_EQ(plat::ensurePrivateFolder(dir.file("file")), plat::PrivateFolder::NotPrivate);
}
