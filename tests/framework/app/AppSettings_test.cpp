/*
 * Checks how the player's settings are read at start-up, laid over the shipped ones, applied to
 * sound, and written back to the user folder. A test usually writes a settings file, starts the
 * application, looks at its getters and at the volumes held by MusicSoundBase, then saves and
 * reads the file as text. The file has to be in place before Start, which is when it is read.
 * Saving happens through WriteSettings, through a registry write that asks for it, or as the loop
 * shuts down. MusicSoundBase keeps its volumes for the whole process, apart from the application's
 * own copies.
 */
#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "framework/sound/MusicSoundBase.h"
#include "platform/system/LinkOpener.h"
#include "tests/framework/app/AppTestSupport.h"

#include <sys/stat.h>

namespace {

using apptest::AppTest;
using apptest::UserFile;
using Quill::MusicSoundBase;

// Reads the file afresh on each call, so a text kept from before a save does not show that save.
std::string UserSettingsText() {
    return testsupport::readFile(UserFile("settings_reg.xml"));
}

bool Has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

TEST_F(AppTest, UserSettingsAreMergedOverTheShippedOnesAndWrittenBackWhole) {
    WriteUserSettings("<Properties>\n<Integer id=\"MusicVolume\">60</Integer>\n"
                      "<Integer id=\"SfxVolume\">70</Integer>\n<String id=\"Last_User\">Tavi</String>\n"
                      "<Boolean id=\"WaitForVSync\">false</Boolean>\n</Properties>\n");
    auto& a = Start();
    EXPECT_EQ(a.GetMusicVolume(), 60);
    EXPECT_EQ(a.GetSfxVolume(), 70);
    // Not in the user file, so the shipped value of 50 shows through.
    EXPECT_EQ(a.GetVoiceVolume(), 50);
    EXPECT_FALSE(a.GetWaitForVSync());
    EXPECT_TRUE(a.IsWindowed());
    EXPECT_EQ(MusicSoundBase::GetGlobalMusicVolume(), 60);
    EXPECT_EQ(MusicSoundBase::GetGlobalSoundVolume(), 70);

    // Changed only in memory here; the shutdown at the end of Run puts it into the file.
    a.SetVoiceVolume(30);
    a.onUpdate = [](apptest::TestApp& self) { self.Shutdown(); };
    a.Run();
    const std::string written = UserSettingsText();
    // ShippedOnly never stood in the user file: finding it shows that the merged set is saved, not
    // just what the player changed.
    for (const char* line : {"<Integer id=\"MusicVolume\">60</Integer>", "<Integer id=\"VoiceVolume\">30</Integer>",
                             "<Boolean id=\"WaitForVSync\">false</Boolean>", "<Boolean id=\"Muted\">false</Boolean>",
                             "<Boolean id=\"IsWindowed\">true</Boolean>", "<String id=\"Last_User\">Tavi</String>",
                             "<String id=\"ShippedOnly\">kept</String>"})
        EXPECT_TRUE(Has(written, line)) << line << "\n" << written;
    struct stat info {};
    ASSERT_EQ(stat(UserFile("settings_reg.xml").c_str(), &info), 0);
    // Only the nine permission bits are compared: the owner may read and write, nobody else
    // anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// One value that cannot be read costs that setting only: it takes the
// shipped value with one warning naming it; the last player, the window and
// the mute read as saved, and the next save writes a sound file.
TEST_F(AppTest, AnUnreadableSettingTakesItsShippedValueAndTheOthersAreKept) {
    // Four values are broken in different ways: a word for a number, a word for a boolean, a
    // number beyond the range of a double (about 1.8e308), and nothing at all. The sound ones
    // stand before, between and after them, so a reader that gave up at the first error would lose
    // some.
    WriteUserSettings("<Properties>\n<Boolean id=\"IsWindowed\">false</Boolean>\n"
                      "<Integer id=\"MusicVolume\">loud</Integer>\n<Boolean id=\"Muted\">maybe</Boolean>\n"
                      "<Integer id=\"VoiceVolume\">1e309</Integer>\n<Integer id=\"LocalSoundVolume\"></Integer>\n"
                      "<Integer id=\"SfxVolume\">70</Integer>\n<String id=\"Last_User\">Tavi</String>\n"
                      "</Properties>\n");
    auto& a = Start();
    EXPECT_EQ(a.GetMusicVolume(), 25);
    EXPECT_EQ(a.GetVoiceVolume(), 50);
    EXPECT_EQ(a.GetLocalSoundVolume(), 50);
    EXPECT_FALSE(a.IsMuted());
    EXPECT_EQ(a.GetSfxVolume(), 70);
    EXPECT_FALSE(a.IsWindowed());
    std::wstring last;
    EXPECT_TRUE(a.RegistryReadString(L"Last_User", &last));
    EXPECT_EQ(last, L"Tavi");
    const std::string log = apptest::LogText();
    // Counts occurrences of `part`, moving on by one character after each match.
    const auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    };
    // The closing quote is part of the search, so a key is not counted for a longer one that
    // begins with the same letters.
    for (const char* key : {"MusicVolume", "Muted", "VoiceVolume", "LocalSoundVolume"})
        EXPECT_EQ(count(std::string("for \"") + key + "\""), 1u) << key << "\n" << log;
    // The save replaces the word "loud" with the shipped 25, so the next start has nothing to warn
    // about.
    a.WriteSettings();
    EXPECT_TRUE(Has(UserSettingsText(), "<Integer id=\"MusicVolume\">25</Integer>"));
}

TEST_F(AppTest, MutedInTheFileStartsMutedAndOneUnmuteRestoresSound) {
    WriteUserSettings("<Properties><Boolean id=\"Muted\">true</Boolean></Properties>");
    auto& a = Start();
    EXPECT_TRUE(a.IsMuted());
    EXPECT_EQ(MusicSoundBase::GetGlobalSoundVolume(), 0);
    EXPECT_EQ(MusicSoundBase::GetVoiceVolume(), 0);
    a.Unmute(false);
    EXPECT_FALSE(a.IsMuted());
    // The user file names no volumes, so these are the shipped 100 and 50, which were kept aside
    // while the sound was muted.
    EXPECT_EQ(MusicSoundBase::GetGlobalSoundVolume(), 100);
    EXPECT_EQ(MusicSoundBase::GetVoiceVolume(), 50);
    // Music applied while muted wrote 0 back: the game sets it again itself.
    EXPECT_EQ(a.GetMusicVolume(), 0);
    a.SetMusicVolume(40);
    EXPECT_EQ(MusicSoundBase::GetGlobalMusicVolume(), 40);
}

TEST_F(AppTest, AutomaticMutesAreNotSavedAsThePlayersChoice) {
    auto& a = Start();
    // The argument tells an automatic mute (true) from the player's own (false).
    a.Mute(true);
    a.Mute(true);
    a.Unmute(false);
    // Two mutes less one unmute leaves 1. The automatic count stays at 2, because an unmute with
    // false does not lower it.
    EXPECT_EQ(a.GetMuteCount(), 1);
    EXPECT_EQ(a.GetAutoMuteCount(), 2);
    EXPECT_TRUE(a.IsMuted());
    a.WriteSettings();
    // The application is still muted at this point, yet false is saved: otherwise the next start
    // would be silent without the player having asked for it.
    EXPECT_TRUE(Has(UserSettingsText(), "<Boolean id=\"Muted\">false</Boolean>"));
    a.Unmute(false);
    a.Unmute(false); // never below zero
    // The first of the two calls takes the count from 1 to 0, the second finds nothing to take
    // away.
    EXPECT_EQ(a.GetMuteCount(), 0);
}

TEST_F(AppTest, VolumesAboveAHundredAreStoredButRefusedBySound) {
    auto& a = Start();
    a.SetVoiceVolume(150);
    // 101 is the smallest value that is refused; 100 is still a valid volume.
    a.SetLocalSoundVolume(101);
    EXPECT_EQ(a.GetVoiceVolume(), 150);
    EXPECT_EQ(a.GetLocalSoundVolume(), 101);
    // The sound side keeps its last valid value of 50, so the application's number and the one in
    // use differ from here on.
    EXPECT_EQ(MusicSoundBase::GetVoiceVolume(), 50);
    EXPECT_EQ(MusicSoundBase::GetLocalSound(), 50);
    const std::string log = apptest::LogText();
    EXPECT_TRUE(Has(log, "Quill::MusicSoundBase::SetVoiceVolume: WARNING : Invalid sound volume."));
    EXPECT_TRUE(Has(log, "Quill::MusicSoundBase::SetLocalSound: WARNING : Invalid sound volume."));
}

TEST_F(AppTest, RegistryReadsAnswerOnlyForTheStoredType) {
    // Make does not run Init, so the first read below meets an application without a registry.
    auto& a = Make();
    int number = 7;
    EXPECT_FALSE(a.RegistryReadInteger(L"Anything", &number)); // no settings set yet
    ASSERT_TRUE(a.Init());
    // The last argument is false: the value is held in memory only and reaches the file with the
    // next save.
    a.RegistryWriteString(L"Name", L"Tavi", false);
    a.GetRegistry()->SetStringVector(L"Empty", {});
    a.GetRegistry()->SetStringVector(L"Two", {L"a", L"b"});

    // "Name" holds a string, so the integer read fails and leaves the caller's 7 untouched.
    EXPECT_FALSE(a.RegistryReadInteger(L"Name", &number));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(a.RegistryReadInteger(L"SfxVolume", &number));
    EXPECT_EQ(number, 100);
    // The key exists with the right type, but there is nowhere to put the value, so the answer is
    // false.
    EXPECT_FALSE(a.RegistryReadInteger(L"SfxVolume", nullptr));
    std::wstring text;
    EXPECT_TRUE(a.RegistryReadString(L"Name", &text));
    EXPECT_EQ(text, L"Tavi");
    bool flag = false;
    EXPECT_TRUE(a.RegistryReadBoolean(L"WaitForVSync", &flag));
    EXPECT_TRUE(flag);
    // Starts with an entry of its own to show that a successful read replaces the content and does
    // not append to it.
    std::vector<std::wstring> list{L"old"};
    // A stored but empty list answers false, just like a missing one, so a caller cannot tell the
    // two apart.
    EXPECT_FALSE(a.RegistryReadStringVector(L"Empty", &list));
    EXPECT_TRUE(a.RegistryReadStringVector(L"Two", &list));
    EXPECT_EQ(list, (std::vector<std::wstring>{L"a", L"b"}));

    // A write with save stores the whole set at once, without the app's keys.
    EXPECT_TRUE(a.RegistryWriteInteger(L"Level", 12, true));
    const std::string written = UserSettingsText();
    EXPECT_TRUE(Has(written, "<Integer id=\"Level\">12</Integer>"));
    EXPECT_TRUE(Has(written, "<String id=\"Name\">Tavi</String>"));
}

TEST_F(AppTest, AFailedSettingsWriteIsLogged) {
    auto& a = Start();
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directories(UserFile("settings_reg.xml") + "/blocked");
    a.WriteSettings();
    EXPECT_TRUE(Has(apptest::LogText(), "Quill::QuillAppBase::WriteSettings: WARNING : the user settings could not"));
    // The folder has content, so a plain remove would fail on it; left in place it would block
    // later saves too.
    std::filesystem::remove_all(UserFile("settings_reg.xml"));
}

TEST_F(AppTest, WrittenUserFilesNeverFollowLinksAndEndOwnerOnly) {
    // Each case plants one thing in the user folder before a start and a
    // settings write: a link to a file outside it, or a stale file open to
    // everyone.
    const struct {
        const char* name;
        bool link;
    } cases[] = {
        {"settings_reg.xml", true}, {"settings_reg.xml.tmp", true}, {"log.txt", true}, {"settings_reg.xml.tmp", false},
        {"log.txt", false},
    };
    testsupport::TempFolder outside;
    const std::string target = outside.file("precious.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored at the start of each round, so damage done in one case cannot show up in the
        // next.
        testsupport::writeFile(target, "precious");
        chmod(target.c_str(), 0644);
        const std::string planted = UserFile(c.name);
        std::filesystem::create_directories(std::filesystem::path(planted).parent_path());
        // A file left by the round before would make create_symlink fail. Remove takes away a link
        // itself, never the file it points to.
        std::filesystem::remove(planted);
        if (c.link) {
            std::filesystem::create_symlink(target, planted);
        } else {
            testsupport::writeFile(planted, "stale");
            chmod(planted.c_str(), 0644);
        }

        auto& a = Start();
        a.WriteSettings();
        EXPECT_EQ(testsupport::readFile(target), "precious");
        for (const char* written : {"settings_reg.xml", "log.txt"}) {
            struct stat info {};
            // Uses lstat, not stat: stat would follow a link left in place and report the regular
            // file behind it.
            ASSERT_EQ(lstat(UserFile(written).c_str(), &info), 0) << written;
            EXPECT_TRUE(S_ISREG(info.st_mode)) << written;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << written;
        }
        // The temporary file is renamed over the real one, so none may be left after a save.
        EXPECT_FALSE(std::filesystem::exists(UserFile("settings_reg.xml.tmp")));
        EXPECT_TRUE(Has(UserSettingsText(), "<Integer id=\"MusicVolume\">25</Integer>"));
        // The warning belongs to one case only: a link planted under the name of the log file.
        EXPECT_EQ(Has(apptest::LogText(), "the log file was a symbolic link"),
                  c.link && c.name == std::string("log.txt"));
        // Ends this copy and frees its single-instance claim, so that the next round can start as
        // a new program would.
        app.reset();
        plat::SingleInstance::release();
        // Without this the next round would read this round's settings in place of starting from
        // the shipped ones.
        std::filesystem::remove(UserFile("settings_reg.xml"));
    }
}

TEST_F(AppTest, SurveyLinkFailuresAreLogged) {
    auto& a = Start();
    // No program exists at this path, so the attempt to open the link fails without starting a
    // browser.
    plat::setLinkOpenerProgram("/nonexistent/quill-opener");
    a.OpenSurveyLink();
    plat::setLinkOpenerProgram("");
    const std::string log = apptest::LogText();
    const size_t error = log.find("Survey Link: The specified file was not found.");
    ASSERT_NE(error, std::string::npos) << log;
    // Searched from the position of the specific error, so the general line must come after it.
    EXPECT_NE(log.find("Can't open survey link, don't know why:(", error), std::string::npos);

    a.LogSurveyLinkError(31);
    a.LogSurveyLinkError(4); // no line for codes outside the table
    EXPECT_TRUE(Has(apptest::LogText(), "Survey Link: There is no application associated with the given file name "
                                        "extension."));
}

} // namespace
