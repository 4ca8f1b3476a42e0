#include "TestPaths.h"
#include "content/support/ContentChecks.h"

#include "music/Render.h"
#include "sound/Loudness.h"
#include "sound/SoundFile.h"

#include "engine/image/KImage.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageFixtures.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>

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

TEST_F(ContentTest, AFigureCutAtItsCelEdgeIsNamed) {
    // A 2 x 3 grid of 8 x 8 cels: cel 0 clear of its edges, cel 1 touching
    // its top, cel 2 its right side, cel 3 only a faint antialiased pixel
    // on its left side, cel 4 its bottom, cel 5 its left and bottom.
    constexpr int kCols = 3, kRows = 2, kCel = 8, kWidth = kCols * kCel, kHeight = kRows * kCel;
    auto* pixels = new uint32_t[kWidth * kHeight]();
    const auto put = [&](int cel, int x, int y, uint32_t alpha) {
        pixels[((cel / kCols) * kCel + y) * kWidth + (cel % kCols) * kCel + x] = alpha << 24 | 0x203040;
    };
    for (int cel = 0; cel < kRows * kCols; ++cel)
        put(cel, 4, 4, 255); // the figure's middle
    put(1, 3, 0, 255);
    put(2, 7, 5, 200);
    put(3, 0, 2, 30);
    put(4, 2, 7, 255);
    put(5, 0, 7, 255);
    KImage image;
    image.setPixels(kWidth, kHeight, true, pixels);
    testsupport::TempFolder folder;
    const std::string file = folder.file("figure.png");
    ASSERT_TRUE(image.encodeToFile(file.c_str(), KImage::detectFormat(file.c_str()), "test", "figure"));

    contentcheck::Problems problems;
    contentcheck::CheckCelEdges(problems, file, kRows, kCols);
    EXPECT_EQ(problems, (contentcheck::Problems{file + ": cel 1 is cut at its top edge",
                                                file + ": cel 2 is cut at its right edge",
                                                file + ": cel 4 is cut at its bottom edge",
                                                file + ": cel 5 is cut at its bottom and left edges"}));
}

// The sweep over every picture: a comics prop and a passer cut at their
// edges are named, a background that fills its box is not, nor are the
// counter pieces at the sides where they join, though at their top they are.
TEST_F(ContentTest, EveryPictureCutAtItsEdgeIsNamedButThoseMeantToFillTheirBox) {
    testsupport::TempFolder copy;
    // Each picture a cross through its middle that reaches all four edges.
    constexpr int kSize = 10;
    for (const char* path : {"data/comics/things/key.png", "data/passers/car_red_r.png", "data/comics/bg/market.png",
                             "data/game_bonuses/left_table.png", "data/game_bonuses/centr_table.png"}) {
        auto* pixels = new uint32_t[kSize * kSize]();
        for (int i = 0; i < kSize; ++i)
            pixels[kSize / 2 * kSize + i] = pixels[i * kSize + kSize / 2] = 0xff203040;
        fs::create_directories(fs::path(copy.file(path)).parent_path());
        KImage image;
        image.setPixels(kSize, kSize, true, pixels);
        ASSERT_TRUE(image.encodeToFile(copy.file(path).c_str(), KImage::detectFormat(path), "test", "cross"));
    }
    fs::current_path(copy.path());
    contentcheck::Problems problems;
    contentcheck::checkPictureEdges(problems);
    EXPECT_EQ(problems, (contentcheck::Problems{
                            "data/comics/things/key.png: cel 0 is cut at its top, bottom, left and right edges",
                            "data/game_bonuses/centr_table.png: cel 0 is cut at its top and bottom edges",
                            "data/game_bonuses/left_table.png: cel 0 is cut at its top and bottom edges",
                            "data/passers/car_red_r.png: cel 0 is cut at its top, bottom, left and right edges"}));
}

namespace {

// Runs f over every pixel of a picture and writes it back.
void repaint(const std::string& file, const std::function<uint32_t(long x, long y, uint32_t pixel)>& f) {
    KImage image;
    const std::string bytes = testsupport::readFile(file);
    ASSERT_TRUE(image.decodeImage(KImage::detectFormat(file.c_str()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), long(bytes.size())))
        << file;
    const long width = image.getWidth(), height = image.getHeight();
    auto* pixels = new uint32_t[width * height];
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            pixels[y * width + x] = f(x, y, image.getPixels()[y * width + x]);
    KImage out;
    out.setPixels(int32_t(width), int32_t(height), true, pixels);
    ASSERT_TRUE(out.encodeToFile(file.c_str(), KImage::detectFormat(file.c_str()), "test", "repainted"));
}

} // namespace

// The faults a player sees at once and no other check does: the fair's
// scene with its see-through band put back, a counter that is another
// kind's recoloured, an award that is another's copy, the candy plates one
// plate, the cheeseburger's heel the burger's, a mood's two bubbles one. The
// built pictures they were made from hold.
TEST_F(ContentTest, AHoleInAScenesPictureOrARecolouredTwinIsNamed) {
    testsupport::TempFolder copy;
    for (const char* folder :
         {"comics/bg", "singlefoodmaker", "map/gui/map/bonuses", "game_bonuses", "foods/bottom", "clients"}) {
        fs::create_directories(copy.file(std::string("data/") + folder));
        fs::copy(fs::path(QUILL_GAME_DATA) / folder, copy.file(std::string("data/") + folder),
                 fs::copy_options::recursive);
    }
    fs::current_path(copy.path());
    contentcheck::Problems clean;
    contentcheck::checkOpaquePictures(clean);
    contentcheck::checkTwinPictures(clean);
    EXPECT_TRUE(clean.empty()) << joined(clean);

    repaint("data/comics/bg/fair.png", [](long, long y, uint32_t p) { return y >= 540 && y <= 628 ? 0 : p; });
    // The cake counter as the ice cream counter with its red and blue
    // swapped; the second helper's award as the first's.
    fs::copy_file("data/singlefoodmaker/ice_table_0_0_2.png", "data/singlefoodmaker/ice_table_1_0_2.png",
                  fs::copy_options::overwrite_existing);
    repaint("data/singlefoodmaker/ice_table_1_0_2.png",
            [](long, long, uint32_t p) { return (p & 0xff00ff00) | (p & 0xff) << 16 | (p >> 16 & 0xff); });
    fs::copy_file("data/map/gui/map/bonuses/bonus_13_1.png", "data/map/gui/map/bonuses/bonus_14_1.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file("data/game_bonuses/candies_plate_1_0.png", "data/game_bonuses/candies_plate_2_0.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file("data/foods/bottom/bottom_1.png", "data/foods/bottom/bottom_2.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file("data/clients/smile_middle3.png", "data/clients/smile_middle4.png",
                  fs::copy_options::overwrite_existing);
    contentcheck::Problems problems;
    contentcheck::checkOpaquePictures(problems);
    contentcheck::checkTwinPictures(problems);
    const std::string all = joined(problems);
    for (const char* said :
         {"data/comics/bg/fair.png: 106800 see-through pixels in rows 540 to 628",
          "data/singlefoodmaker/ice_table_0_0_2.png and data/singlefoodmaker/ice_table_1_0_2.png: one drawing",
          "data/map/gui/map/bonuses/bonus_13_1.png and data/map/gui/map/bonuses/bonus_14_1.png: one drawing",
          "data/game_bonuses/candies_plate_1_0.png and data/game_bonuses/candies_plate_2_0.png: one drawing",
          "data/foods/bottom/bottom_1.png and data/foods/bottom/bottom_2.png: one drawing",
          "data/clients/smile_middle3.png and data/clients/smile_middle4.png: one drawing"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " not said in:\n" << all;
    EXPECT_EQ(problems.size(), 6u) << all;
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

namespace {

// A mono 16-bit WAV of a rising ramp: smooth inside, quiet at the start and
// loud at the end, a jump where it loops.
std::string rampWav() {
    const uint32_t rate = 22050, count = rate / 2;
    std::string body;
    for (uint32_t i = 0; i < count; ++i) {
        const int16_t v = int16_t(200 + int32_t(24000.0 * i / count));
        body.push_back(char(v & 0xff));
        body.push_back(char((v >> 8) & 0xff));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + uint32_t(body.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(body.size())) + body;
}

// Replaces the first from in the file, after the first anchor when given.
void replaceIn(const std::string& file, const std::string& from, const std::string& to,
               const std::string& anchor = "") {
    std::string text = testsupport::readFile(file);
    const size_t start = text.find(anchor);
    ASSERT_NE(start, std::string::npos) << anchor << " not in " << file;
    const size_t at = text.find(from, start);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    testsupport::writeFile(file, text);
}

} // namespace

TEST_F(ContentTest, ATreatCounterOutsideItsRulesIsNamed) {
    // Only what the counters' check reads; the other checks complain, unheard.
    testsupport::TempFolder copy;
    fs::create_directories(copy.file("data"));
    for (const auto& entry : fs::directory_iterator(QUILL_GAME_DATA)) {
        const std::string name = entry.path().filename().string();
        if (name == "properties" || name == "singlefoodmaker" || name == "sounds" || name == "hero" ||
            name == "foods" || name.rfind("staff_", 0) == 0)
            fs::copy(entry.path(), copy.file("data/" + name), fs::copy_options::recursive);
    }
    const std::string settings = copy.file("data/properties/settings_ingame.xml");
    // The second button of the juice counter slips off the counter's foot.
    replaceIn(settings, "<Button_2 x=\"36\" y=\"40\"", "<Button_2 x=\"36\" y=\"60\"", "<SimpleFoodMaker_buttons_3>");
    replaceIn(settings, "<Device_8 ", "<Unused_8 ");
    replaceIn(settings, "<SimpleFoodMakerZone_right_2 x=\"694\"", "<SimpleFoodMakerZone_right_2 x=\"594\"");
    // Level 17 makes two counters but names one kind; level 25 names a
    // kind no counter has.
    const std::string levels = copy.file("data/properties/levels.xml");
    replaceIn(levels, "singleTypes=\"0,1,2\"", "singleTypes=\"0\"", "<Level_17>");
    replaceIn(levels, "singleTypes=\"3,0,1\"", "singleTypes=\"3,9,1\"");
    fs::remove(copy.file("data/singlefoodmaker/ice_table_5_2.png"));
    fs::remove(copy.file("data/staff_blonde_2/ice_1.png"));
    fs::remove(copy.file("data/sounds/simplefood_tea_process.ogg"));
    testsupport::writeFile(copy.file("data/sounds/simplefood_tea_process.wav"), rampWav());
    const contentcheck::Problems problems = checkIn(copy.path());
    const std::string all = joined(problems);
    for (const char* said : {"SimpleFoodMaker_buttons_3/Button_2: leaves the counter picture",
                             "needs a Device_ entry for each of the eight kinds, has 7",
                             "SimpleFoodMakerZone_right_2 does not lie on its counter", "ice_table_5_2.png: missing",
                             "staff_blonde_2/ice_1.png: missing", "simplefood_tea_process.wav: the loop's seam clicks",
                             "simplefood_tea_process.wav: its end and start differ in loudness",
                             "Level_17: singleTypes names fewer kinds than the level has counters",
                             "Level_25: singleTypes holds a kind outside 0-7"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " not said in:\n" << all;
    // Only the broken levels are named.
    EXPECT_EQ(all.find("Level_18"), std::string::npos) << all;
}

// Orders and goals that name what their level's kitchen lacks, and a level
// that starts with nobody at the counter and cannot pay for a helper, are
// named; the levels left as they were are not.
TEST_F(ContentTest, ALevelAskingForWhatItLacksOrLeavingItsCounterEmptyIsNamed) {
    // Only what the levels' check reads; the other checks complain, unheard.
    testsupport::TempFolder copy;
    fs::create_directories(copy.file("data"));
    fs::copy(fs::path(QUILL_GAME_DATA) / "properties", copy.file("data/properties"), fs::copy_options::recursive);
    const std::string orders = copy.file("data/properties/orders.xml");
    // Level 2's stoves cook dishes 1 and 2 and it has no topping station;
    // level 9 has no treat counter.
    replaceIn(orders, "o_1=\"R500\"", "o_1=\"3000\"", "<Level_2 ");
    replaceIn(orders, "o_2=\"R500\"", "o_2=\"1010\"", "<Level_2 ");
    replaceIn(orders, "o_1=\"R500\"", "o_1=\"s21\"", "<Level_9 ");
    replaceIn(copy.file("data/properties/orders_survival.xml"), ">R500<", ">s91<");
    const std::string levels = copy.file("data/properties/levels.xml");
    replaceIn(levels, "cookFoodQuest=\"0\"", "cookFoodQuest=\"5300005\"", "<Level_2>");
    replaceIn(levels, "<StartPersonnel value=\"01,02,21\"/>", "<StartPersonnel value=\"01,02\"/>", "<Level_22>");
    const std::string all = joined(checkIn(copy.path()));
    for (const char* said :
         {"orders.xml: Level_2 orders \"3000\" asks for dish 3, which no stove cooks",
          "orders.xml: Level_2 orders \"1010\" asks for topping 2, which no station adds",
          "orders.xml: Level_9 orders \"s21\" asks for treat kind 2, which no counter makes",
          "orders_survival.xml: stage 1 orders \"s91\" asks for treat kind 9, which no counter makes",
          "Level_2 cook goal \"53000\" asks for dish 3, which no stove cooks",
          "Level_22 starts with nobody at the counter and 120 coins, less than a helper's 280"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " not said in:\n" << all;
    for (const char* untouched : {"Level_3 ", "Level_21 ", "Level_23 ", "stage 2 "})
        EXPECT_EQ(all.find(untouched), std::string::npos) << untouched << " named in:\n" << all;
}

// Every sound the game plays measured as a listener would hear it; the
// levels per kind are printed for the record.
TEST_F(ContentTest, EverySoundSitsAtTheLevelOfItsKind) {
    fs::current_path(kProgramFolder);
    contentcheck::Problems problems;
    std::vector<std::string> table;
    contentcheck::checkSoundLevels(problems, &table);
    contentcheck::checkCustomerVoices(problems);
    for (const std::string& line : table)
        std::cout << line << "\n";
    EXPECT_EQ(table.size(), 5u + 4u) << "effects, loops, countdown, voices, music and the four mistakes all found";
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

namespace {

// A voiced buzz: harmonics of hz, as a low voice's vowels are; gliding to
// toHz when it is given.
sound::Signal buzz(double hz, double seconds, double amplitude, double toHz = 0) {
    sound::Signal s = sound::silence(seconds);
    const double to = toHz > 0 ? toHz : hz;
    for (int h = 1; h <= 6; ++h)
        sound::mixInto(s, sound::tone(sound::Wave::Sine, hz * h, to * h, seconds, amplitude / h));
    return s;
}

void writeOgg(const std::string& file, sound::Signal s) {
    fs::create_directories(fs::path(file).parent_path());
    const std::vector<uint8_t> ogg = sound::encodeOgg(s, 7);
    testsupport::writeFile(file, std::string(ogg.begin(), ogg.end()));
}

} // namespace

TEST_F(ContentTest, SoundsOffTheirLevelsAreNamed) {
    testsupport::TempFolder copy;
    const auto at = [&](const char* file) { return copy.file(file); };
    // Quiet, clean effects set the effects' median.
    for (const char* name :
         {"data/sounds/tick_a.ogg", "data/sounds/tick_b.ogg", "data/sounds/tick_c.ogg", "data/sounds/tick_d.ogg"}) {
        sound::Signal s = buzz(600, 0.3, 0.05);
        sound::fadeEnds(s, 0.01, 0.02);
        s.samples.resize(s.samples.size() + 2000, 0.0f);
        writeOgg(at(name), s);
    }
    // Noise at full level that starts and stops dead.
    writeOgg(at("data/sounds/loud.ogg"), sound::noise(0.3, 5, 0.9));
    // A mistake's buzz far over the ticks, faded and under the ceiling.
    sound::Signal mistake = buzz(220, 0.3, 0.3);
    sound::fadeEnds(mistake, 0.01, 0.02);
    mistake.samples.resize(mistake.samples.size() + 2000, 0.0f);
    writeOgg(at("data/sounds/anti_smile.ogg"), mistake);
    // A work loop far too loud, its end far from its start.
    sound::Signal loop = sound::tone(sound::Wave::Saw, 0.5, 0.5, 2.0, 0.8);
    sound::mixInto(loop, sound::tone(sound::Wave::Sine, 200, 200, 2.0, 0.1));
    writeOgg(at("data/sounds/fry_process.ogg"), loop);
    // A schoolboy's line in a man's low voice, too long, too quiet and flat.
    sound::Signal line = buzz(100, 2.5, 0.02);
    sound::fadeEnds(line, 0.01, 0.02);
    writeOgg(at("data/voices/client_1/hello1.ogg"), line);
    // An office worker's line that falls a fifth, as a statement's end does.
    sound::Signal falling = buzz(150, 1.2, 0.2, 100);
    sound::fadeEnds(falling, 0.01, 0.02);
    writeOgg(at("data/voices/client_2/hello1.ogg"), falling);
    // Music that stops a second before its loop comes round.
    std::vector<float> music;
    for (int i = 0; i < 4 * 44100; ++i) {
        const float v = i < 3 * 44100 ? float(0.3 * std::sin(2 * M_PI * 440 * i / 44100.0)) : 0.0f;
        music.push_back(v);
        music.push_back(v);
    }
    const std::vector<uint8_t> mp3 = music::encodeMp3(music);
    fs::create_directories(at("data/music"));
    testsupport::writeFile(at("data/music/tune.mp3"), std::string(mp3.begin(), mp3.end()));

    fs::current_path(copy.path());
    contentcheck::Problems problems;
    contentcheck::checkSoundLevels(problems);
    contentcheck::checkCustomerVoices(problems);
    const std::string all = joined(problems);
    for (const char* said :
         {"loud.ogg: starts at", "LUFS, louder than an effect may be", "anti_smile.ogg: a mistake's sound",
          "fry_process.ogg: a work loop at", "fry_process.ogg: jumps", "client_1/hello1.ogg: a voice at",
          "client_1/hello1.ogg: a customer line of 2.5", "client_1: the schoolboy's voice is pitched at 1",
          "client_1/hello1.ogg: a voice whose pitch moves 0.0 semitones: flat", "tune.mp3: music at",
          "tune.mp3: its last second"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " not said in:\n" << all;
    for (const char* clean : {"tick_a", "tick_b", "tick_c", "tick_d", "client_2/hello1.ogg: a voice whose"})
        EXPECT_EQ(all.find(clean), std::string::npos) << all;
}
