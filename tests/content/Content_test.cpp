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
        {"data/sounds/stove_compl.ogg", true}, {"data/articles/other_t.png", false},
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

TEST_F(ContentTest, AComicsScriptOutsideThePlayersRulesIsNamed) {
    // Only what the comics check reads; the other checks complain, unheard.
    testsupport::TempFolder copy;
    fs::create_directories(copy.file("data"));
    for (const char* folder : {"data/properties", "data/comics"})
        fs::copy(fs::path(QUILL_GAME_DATA).parent_path() / folder, copy.file(folder), fs::copy_options::recursive);
    testsupport::writeFile(copy.file("data/properties/comics/comics_9.xml"), R"(<Comicses><Comics_9>
        <Scene_1><Object_1 image="comics/things/key"/><Background image="comics/bg/market" fadespeed="0"/></Scene_1>
        <Scene_3><Background image="comics/bg/nowhere" fadespeed="2"/></Scene_3>
        <Scene_1>
            <Text_1 textid="10" avatar="5" onEnd="2"/>
            <Action_1/>
            <Object_2 image="comics/things/key" onStart="1"/><Walk_1 speed="0" dur="50"/><LayerWlk_1 speed="2" dur="0"/>
            <Sound_1 id="1" path="comics/sounds/pop"/>
            <Zoom_1 speed="1" zoomoutspeed="1" start_time="2" end_time="1"/>
        </Scene_1>
    </Comics_9></Comicses>)");
    const contentcheck::Problems problems = checkIn(copy.path());
    const std::string all = joined(problems);
    for (const char* said :
         {"comics_9.xml Object_1: stands before its scene's Background", "comics_9.xml Background: fadespeed below 1",
          "comics_9.xml Background: a scene out of its order", "comics_9.xml Text_1: no speaker 1 to 4",
          "comics_9.xml Text_1 onEnd: no action 2", "comics_9.xml Walk_1: a walk needs",
          "comics_9.xml LayerWlk_1: a walk needs", "comics_9.xml Sound_1: a sound path not under data/",
          "comics_9.xml Zoom_1: a zoom needs", "comics: the texts are not numbered 1 to"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " not said in:\n" << all;
    // The action the object names exists.
    EXPECT_EQ(all.find("Object_2 onStart"), std::string::npos) << all;
}
