#include "content/support/ContentChecks.h"

#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageFixtures.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundTestHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs the checks from a program folder: the build's own, or a copy of its
// data/ that a test breaks on purpose.
class ContentTest : public soundtest::SoundFrameworkTest {
protected:
    void SetUp() override {
        SoundFrameworkTest::SetUp();
        m_previous = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(m_previous);
        SoundFrameworkTest::TearDown();
    }

    contentcheck::Problems checkIn(const std::string& programFolder) {
        fs::current_path(programFolder);
        imagefixtures::TestImageManager images;
        Quill::SoundManager sounds;
        Quill::MusicManager music;
        Quill::FontManager fonts;
        Quill::ResourceManager manager;
        manager.SetManagers(&images, &sounds, &music, &fonts);
        return contentcheck::checkAll(manager, QUILL_CONTENT);
    }

    static std::string joined(const contentcheck::Problems& problems) {
        std::string text;
        for (const std::string& p : problems)
            text += p + "\n";
        return text;
    }

    // Sounds are named without their extension, as the data files name them.
    static bool names(const contentcheck::Problems& problems, const std::string& file) {
        const std::string stem = file.substr(0, file.rfind('.'));
        for (const std::string& p : problems)
            if (p.find(stem) != std::string::npos)
                return true;
        return false;
    }

private:
    fs::path m_previous;
};

const std::string kProgramFolder = fs::path(QUILL_GAME_DATA).parent_path().string();

} // namespace

TEST_F(ContentTest, TheBuiltDataFolderHasEverythingTheGameReads) {
    const contentcheck::Problems problems = checkIn(kProgramFolder);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(ContentTest, AMissingOrTruncatedFileIsNamed) {
    struct Break {
        const char* file;
        bool truncate; // else removed
    };
    const Break breaks[] = {
        {"data/intro/logo_1.png", false},      {"data/fonts/arial_12_0.png", true},
        {"data/gui/button_big_1.png", false},  {"data/properties/tavyTalking.xml", true},
        {"data/music/comics.mp3", true},       {"data/voices/client_4/order2.ogg", false},
        {"data/sounds/stove_compl.ogg", true},
    };
    // All broken in one copy: each check reads the whole folder once.
    testsupport::TempFolder copy;
    fs::copy(QUILL_GAME_DATA, copy.file("data"), fs::copy_options::recursive);
    for (const Break& b : breaks) {
        const std::string path = copy.file(b.file);
        if (b.truncate)
            fs::resize_file(path, fs::file_size(path) / 2);
        else
            fs::remove(path);
    }
    const contentcheck::Problems problems = checkIn(copy.path());
    for (const Break& b : breaks)
        EXPECT_TRUE(names(problems, b.file)) << b.file << " broken, yet the checks said:\n" << joined(problems);
}
