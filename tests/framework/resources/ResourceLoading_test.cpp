/*
 * Tests how manifest records become live images, sounds, music, fonts and movies. A typical test
 * writes small files and a manifest into the temporary program folder, parses the manifest, loads
 * a group, then checks both the manager's lookups and the caches behind them. Loading goes through
 * StartLoadResources and repeated LoadNextResource calls, or through LoadResources for a whole
 * group, and the first error stays in the manager until the next group load starts. Table-driven
 * tests build a new manager for each case but share the fixture's caches, so images that were
 * changed in place must be purged wherever a later case needs the original pixels.
 */
#include "framework/resources/ResourceFixtures.h"

#include "engine/text/KTrueText.h"
#include "engine/video/KVideo.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/PathUtil.h"
#include "platform/system/Files.h"
#include "support/MovieFixture.h"

using namespace restest;
using Quill::ImageRef;
using Quill::QuillImage;
using Quill::ResourceManagerException;

namespace {

// Red sits in the lowest byte and alpha in the highest, as the shifts in the hue check below rely
// on. These values can therefore be compared directly with the words from GetBits.
const uint32_t kRed = rgba(255, 0, 0), kGreen = rgba(0, 255, 0), kBlue = rgba(0, 0, 255), kWhite = rgba(255, 255, 255);

// Adds pixel, font and error helpers to the resource fixture, plus a log capture that collects
// over the whole test. SetUp has already moved into the temporary folder, so the relative paths
// used here resolve there.
class ResourceLoadingTest : public ResourceTest {
protected:
    // A TrueType file inside the program folder, copied from the free font
    // that "arial.ttf" stands for.
    static void trueTypeFont(const std::string& relative) {
        const std::string source =
            plat::resolveReadPath(Quill::WideToNarrow(Quill::GetWindowsFontsFolder() + L"arial.ttf"));
        put(relative, testsupport::readFile(source));
    }

    // Copies the pixels row by row with no padding between rows, so index y * width + x finds a
    // pixel. The copy stays usable after the image is released or purged.
    static std::vector<uint32_t> pixels(QuillImage* image) {
        const uint32_t* bits = image->GetBits();
        return std::vector<uint32_t>(bits, bits + size_t(image->GetWidth()) * size_t(image->GetHeight()));
    }
    // Reads the fixture's own manager. Tests that build a local manager have to ask that one for
    // its error text instead.
    std::string error() const { return Quill::WideToNarrow(manager.GetErrorText()); }

    imagetest::LogCapture log;
};

// A player whose frames go to a recording picture instead of a renderer's.
class FakePicturePlayer : public KVideo {
protected:
    KGraphic* makeFrameGraphic() override { return new testsupport::FakeGraphic; }
};

} // namespace

// The group declares eight records, but SELF has the path "!program" and is neither counted nor
// loaded, which leaves seven steps.
TEST_F(ResourceLoadingTest, LoadsAGroupStepByStepWithProgressAndThenWhole) {
    solid("data/images/back.png", 4, 2);
    solid("data/images/cursor.png", 2, 2);
    sound("data/sounds/click.wav");
    stream("data/music/theme.ogg");
    trueTypeFont("data/fonts/main.ttf");
    put("data/movies/intro.ogv", testsupport::encodeTestMovie(24, 10, TH_PF_420, 3));
    // Must be set before loading starts, because the manager asks NewMovie for the object while it
    // loads the movie record.
    manager.movieFactory = [] { return new Quill::QuillMovie(new FakePicturePlayer); };
    // Each SetDefaults replaces the path prefix: "back" is sought as data/images/back and found
    // without its extension, while "sounds/click.wav" becomes data/sounds/click.wav. The font is
    // written as main.ttf but named MAIN.TTF, so the load also has to cope with a difference in
    // case.
    ASSERT_TRUE(parseBody(R"(<Resources id="GUI">
<SetDefaults path="data/images"/>
<Image id="BACK" path="back"/>
<Image id="SELF" path="!program"/>
<Image id="BLANK" path="!blank" scalex="10px"/>
<Image id="CURSOR" path="cursor.png" rows="2" cols="2" total="3" anim="loop" framedelay="4" wrapmode="repeat"/>
<SetDefaults path="data"/>
<Sound id="CLICK" path="sounds/click.wav" volume="40"/>
<Music id="THEME" path="music/theme.ogg" volume="60"/>
<Font id="MAIN" path="fonts/MAIN.TTF" size="20" variant="v"/>
<Movie id="INTRO" path="movies/intro.ogv"/>
</Resources>)"));

    // The loading screen's total and one step per resource.
    ASSERT_EQ(manager.GetNumResources(L"GUI"), 7);
    // The group was declared as "GUI"; the lower-case name must find the same group.
    manager.StartLoadResources(L"gui");
    int steps = 0;
    // LoadNextResource returns false both at the end of the group and on a failure, so the loop
    // alone does not prove success. The HadError check after it tells the two apart.
    while (manager.LoadNextResource())
        ++steps;
    EXPECT_EQ(steps, 7);
    EXPECT_FALSE(manager.HadError()) << error();
    // The records arrive in manifest order, whatever their kind.
    EXPECT_EQ(manager.loaded,
              (std::vector<std::wstring>{L"BACK", L"BLANK", L"CURSOR", L"CLICK", L"THEME", L"MAIN", L"INTRO"}));

    ImageRef back = manager.GetImageThrow(L"BACK");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetWidth(), 4);
    EXPECT_EQ(back.GetEntry()->GetRefCount(), 2) << "the record and the lookup hold the image";
    // A "!" path other than "!program" is an empty image made by the cache.
    EXPECT_EQ(manager.GetImageThrow(L"BLANK")->GetWidth(), 0);
    // The temporary reference ends with this statement. The raw pointer stays valid because the
    // record still holds the image.
    QuillImage* cursor = manager.GetImageThrow(L"CURSOR").Get();
    EXPECT_EQ(cursor->GetRows(), 2);
    EXPECT_EQ(cursor->GetCols(), 2);
    // The grid has 2 x 2 = 4 cels, but total="3" limits the animation to three frames.
    EXPECT_EQ(cursor->GetNumFrames(), 3);
    EXPECT_EQ(cursor->GetWrapMode(), 1);
    // Three frames at a delay of 4 each give a total time of 12.
    EXPECT_EQ(cursor->GetAnimInfo().totalTime, 12);

    const int click = manager.GetSoundThrow(L"CLICK");
    EXPECT_NE(sounds.GetSampleSound(click), nullptr);
    EXPECT_EQ(sounds.GetInitialSampleVolume(click), 40);
    const int theme = manager.GetMusicThrow(L"THEME");
    EXPECT_NE(music.GetSoundInstance(theme), nullptr);
    EXPECT_EQ(music.GetCurrentStreamVolume(theme), 60);
    Quill::FontRef font = manager.GetFontThrow(L"MAIN");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetPointSize(), 20) << "a TrueType font takes its size";
    // The stored path is the default prefix "data" joined to the movie's own relative path.
    EXPECT_EQ(manager.GetMovieThrow(L"INTRO")->GetPath(), L"data/movies/intro.ogv");

    // Everything is loaded: a second load loads nothing.
    manager.loaded.clear();
    EXPECT_TRUE(manager.LoadResources(L"GUI"));
    EXPECT_TRUE(manager.loaded.empty());

    // Unknown groups and groups of program records load nothing and succeed.
    EXPECT_TRUE(manager.LoadResources(L"Nowhere"));
    EXPECT_TRUE(manager.Group(L"Nowhere").empty());
    EXPECT_TRUE(manager.loaded.empty());
}

// Each case puts one failing record B between two good images. A shows that loading began, and C
// shows that nothing after the failure is reached.
TEST_F(ResourceLoadingTest, AFailedLoadStopsTheGroupAndIsShownAndLogged) {
    solid("a.png", 2, 2);
    solid("c.png", 2, 2);
    const struct {
        const char* element;
        std::string text;
    } cases[] = {
        {"<Image id=\"B\" path=\"missing.png\"/>", "Failed to load image: missing.png"},
        {"<Sound id=\"B\" path=\"missing.wav\"/>", "Failed to load sound: missing.wav"},
        {"<Music id=\"B\" path=\"missing.ogg\"/>", "Failed to load stream: missing.ogg"},
        {"<Font id=\"B\" path=\"missing.ttf\" size=\"9\"/>", "Failed to load font: missing.ttf"},
        {"<Font id=\"B\" path=\"missing.xml\"/>", "Failed to load font: missing.xml"},
        {"<Image id=\"B\" path=\"../a.png\"/>", "Failed to load image: ../a.png"},
        {"<Sound id=\"B\" path=\"/etc/hostname\"/>", "Failed to load sound: /etc/hostname"},
    };
    // A new manager per case keeps records and errors from carrying over. It is destroyed at the
    // end of each turn, before the fixture's caches that it releases into.
    for (const auto& c : cases) {
        TestResourceManager fresh;
        fresh.SetManagers(&images, &sounds, &music, &fonts);
        put(kManifest, std::string("<ResourceManifest><Resources id=\"G\"><Image id=\"A\" path=\"a.png\"/>") +
                           c.element + "<Image id=\"C\" path=\"c.png\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(fresh.ParseResourcesFile(W(kManifest)));
        fresh.StartLoadResources(L"G");
        EXPECT_TRUE(fresh.LoadNextResource()) << c.element;
        EXPECT_FALSE(fresh.LoadNextResource()) << c.element;
        EXPECT_TRUE(fresh.HadError());
        EXPECT_EQ(Quill::WideToNarrow(fresh.GetErrorText()), c.text);
        // The capture is not emptied between cases, but every expected text is different, so a
        // match can only come from the current case.
        EXPECT_TRUE(log.contains(c.text)) << "load failures are logged too";
        EXPECT_FALSE(fresh.LoadNextResource()) << "nothing loads while the error stands";
        EXPECT_EQ(fresh.loaded, (std::vector<std::wstring>{L"A"}));
        // The count covers the group's records, loaded or not, so a failure does not change it.
        EXPECT_EQ(fresh.GetNumResources(L"G"), 3);

        fresh.loaded.clear();
        // LoadResources starts the group again and drops the old error. It skips A, which still
        // holds its image, and then meets B once more.
        EXPECT_FALSE(fresh.LoadResources(L"G")) << "A is loaded already, B fails again, C never comes";
        EXPECT_TRUE(fresh.loaded.empty());
    }
    // The resource error for a refused path reads the same as for a missing file. Only these log
    // lines show that the path itself was turned down.
    EXPECT_TRUE(log.contains("Refusing a path outside the program folder: ../a.png"));
    EXPECT_TRUE(log.contains("Refusing a path outside the program folder: /etc/hostname"));

    // The message box of a failure, then the shutdown it may ask for.
    int shutdowns = 0;
    // The handler refers to a local counter, so it may only be called while this test body runs.
    manager.SetShutdownHandler([&] { ++shutdowns; });
    manager.Fail(L"Failed to load sound: x.wav");
    manager.ShowResourceError(false);
    EXPECT_EQ(shutdowns, 0);
    // The argument decides whether the shutdown handler runs after the message. The count of 1
    // comes from this call alone.
    manager.ShowResourceError(true);
    EXPECT_EQ(shutdowns, 1);
}

// One row of the modifier table: the attributes are pasted into the Image element, and the size
// and pixels are what the loaded image must then have.
struct ModifierCase {
    const char* attributes;
    int width, height;
    std::vector<uint32_t> expected; // empty: only the size is checked
};

// A 2 x 1 picture: red, then green.
TEST_F(ResourceLoadingTest, ImageModifiersChangeTheLoadedPixels) {
    picture("p.png", 2, 1, {kRed, kGreen});
    // The colorize row multiplies each channel and divides by 256, rounding down: 255 * 128 / 256
    // gives 127, and alpha 255 * 255 / 256 gives 254. A scale ending in "%" or without a unit is a
    // factor, while "px" gives the final size. Text after the number is ignored, so "2.5abc" turns
    // a height of 1 into 2.5, cut to 2.
    const ModifierCase cases[] = {
        {"", 2, 1, {kRed, kGreen}},
        {"mirrorx=\"\"", 2, 1, {kGreen, kRed}},
        {"rotation=\"90\"", 1, 2, {}},
        {"rotation=\"180\"", 2, 1, {kGreen, kRed}},
        {"rotation=\"90\" mirrory=\"\"", 1, 2, {}},
        {"colorize=\"128,128,128,255\"", 2, 1, {rgba(127, 0, 0, 254), rgba(0, 127, 0, 254)}},
        {"scalex=\"200%\"", 4, 1, {}},
        {"scalex=\"6px\" scaley=\"3px\"", 6, 3, {}},
        {"scaley=\"2.5abc\"", 2, 2, {}},
        {"scalex=\"1\" scaley=\"100%\"", 2, 1, {kRed, kGreen}},
    };
    for (const ModifierCase& c : cases) {
        TestResourceManager fresh;
        fresh.SetManagers(&images, &sounds, &music, &fonts);
        put(kManifest,
            std::string("<ResourceManifest><Resources id=\"G\"><Image id=\"P\" path=\"p.png\" nopurge=\"\" ") +
                c.attributes + "/></Resources></ResourceManifest>");
        ASSERT_TRUE(fresh.ParseResourcesFile(W(kManifest))) << c.attributes;
        ASSERT_TRUE(fresh.LoadResources(L"G")) << c.attributes << ": " << error();
        ImageRef image = fresh.GetImageThrow(L"P");
        EXPECT_EQ(image->GetWidth(), c.width) << c.attributes;
        EXPECT_EQ(image->GetHeight(), c.height) << c.attributes;
        if (!c.expected.empty()) {
            EXPECT_EQ(pixels(image.Get()), c.expected) << c.attributes;
        }
        // The local reference has to go before the purge, or it would keep the image in use. The
        // record's reference goes with DeleteResources.
        image.Reset();
        fresh.DeleteResources(L"");
        // Modifiers write into the cached image itself. Without the purge the next case would
        // start from pixels that this one had already changed.
        images.PurgeImages();
    }

    // Rotation turns against the clock and mirroring follows it: the two
    // quarter turns must disagree on which colour ends on top.
    auto rotated = [&](const char* attributes) {
        TestResourceManager fresh;
        fresh.SetManagers(&images, &sounds, &music, &fonts);
        put(kManifest, std::string("<ResourceManifest><Resources id=\"G\"><Image id=\"P\" path=\"p.png\" ") +
                           attributes + "/></Resources></ResourceManifest>");
        EXPECT_TRUE(fresh.ParseResourcesFile(W(kManifest)) && fresh.LoadResources(L"G"));
        // The temporary reference lives until the end of the full statement, so the pixels are
        // copied out before it is dropped.
        std::vector<uint32_t> out = pixels(fresh.GetImageThrow(L"P").Get());
        fresh.DeleteResources(L"");
        images.PurgeImages();
        return out;
    };
    const std::vector<uint32_t> quarter = rotated("rotation=\"90\""), flipped = rotated("rotation=\"90\" mirrory=\"\"");
    // Both results are 1 x 2, so index 0 is the top pixel and index 1 the bottom. Mirroring top to
    // bottom before the turn would leave a picture one pixel high unchanged and make the two
    // results equal, so this also fixes the order of the steps.
    EXPECT_EQ(quarter, (std::vector<uint32_t>{flipped[1], flipped[0]}));
    EXPECT_NE(quarter, flipped);

    // A third of the hue circle turns pure red into another primary and
    // leaves alpha alone.
    const std::vector<uint32_t> hue = rotated("hue=\"85\"");
    EXPECT_EQ(hue[0] >> 24, 255u);
    EXPECT_LT(hue[0] & 0xFF, 64u) << "red is gone from the first pixel";
    // Green and blue are both accepted, since the direction of the hue turn is not the point here.
    // The wide limits of 64 and 192 leave room for rounding.
    EXPECT_GT(std::max((hue[0] >> 8) & 0xFF, (hue[0] >> 16) & 0xFF), 192u) << "another channel took its place";
}

// A scale that comes out as zero or too large must be refused. "wide" and "abc" have no leading
// number and fail as well, unlike "2.5abc" in the modifier test. The W that ends each message is
// the record's id, not its path.
TEST_F(ResourceLoadingTest, BadScaleTextsFailTheLoadAfterTheImageIsStored) {
    solid("wide.png", 4, 2);
    const struct {
        const char* attributes;
        const wchar_t* text;
    } cases[] = {
        {"scalex=\"0%\"", L"Scale X out of range: W"},
        {"scalex=\"0px\"", L"Scale X out of range: W"},
        {"scalex=\"9999999999px\"", L"Scale X out of range: W"},
        {"scalex=\"wide\"", L"Scale X out of range: W"},
        {"scaley=\"abc\"", L"Scale Y out of range: W"},
        {"scaley=\"-9999999999%\"", L"Scale Y out of range: W"},
    };
    for (const auto& c : cases) {
        TestResourceManager fresh;
        fresh.SetManagers(&images, &sounds, &music, &fonts);
        put(kManifest, std::string("<ResourceManifest><Resources id=\"G\"><Image id=\"W\" path=\"wide.png\" ") +
                           c.attributes + "/></Resources></ResourceManifest>");
        ASSERT_TRUE(fresh.ParseResourcesFile(W(kManifest)));
        EXPECT_FALSE(fresh.LoadResources(L"G")) << c.attributes;
        EXPECT_EQ(fresh.GetErrorText(), std::wstring(L"Quill::ResourceManager::DoLoadImage : ERROR : ") + c.text)
            << c.attributes;
        // An image in the record is therefore no proof of a successful load. The missing
        // ResourceLoaded call and the error are what show the failure.
        EXPECT_TRUE(fresh.Image(L"W")->image) << "the record keeps the image";
        EXPECT_TRUE(fresh.loaded.empty());
    }
}

TEST_F(ResourceLoadingTest, AlphaImagesAndGridsSetTheAlphaOfEveryCel) {
    // The mask's first byte (red in the pixel layout) becomes the alpha.
    picture("pic.png", 2, 1, {kRed, kGreen});
    // The values of 99 are decoys: only the red bytes, 10 and 200, may turn up as alpha.
    picture("mask.png", 2, 1, {rgba(10, 99, 99), rgba(200, 0, 0)});
    solid("sheet.png", 100, 40, kWhite);
    // The cel has alpha 77 in its first pixel, 33 in its last and 0 elsewhere, so a copy that is
    // shifted or cut short shows at the corners.
    std::vector<uint32_t> cel(20 * 20, rgba(0, 0, 0));
    cel[0] = rgba(77, 0, 0);
    cel[20 * 20 - 1] = rgba(33, 0, 0);
    picture("cel.png", 20, 20, cel);
    ASSERT_TRUE(parseBody(R"(<Resources id="G">
<Image id="PIC" path="pic.png" alphaimage="mask.png"/>
<Image id="SHEET" path="sheet.png" cols="5" rows="2" alphagrid="cel.png" nopurge=""/>
</Resources>)"));
    ASSERT_TRUE(manager.LoadResources(L"G")) << error();
    EXPECT_EQ(pixels(manager.GetImageThrow(L"PIC").Get()),
              (std::vector<uint32_t>{rgba(255, 0, 0, 10), rgba(0, 255, 0, 200)}));

    const std::vector<uint32_t> sheet = pixels(manager.GetImageThrow(L"SHEET").Get());
    int cels = 0;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col) {
            // Finds the first and last pixel of a 20 x 20 cel in a sheet 100 pixels wide. For row
            // 1, column 2 they are 20 * 100 + 40 = 2040 and 39 * 100 + 59 = 3959.
            const size_t top = size_t(row * 20) * 100 + size_t(col * 20);
            const size_t bottom = size_t(row * 20 + 19) * 100 + size_t(col * 20 + 19);
            // Each cel adds one when both corners and the pixel beside the first corner match.
            // Five columns by two rows must give 10.
            cels += sheet[top] == rgba(255, 255, 255, 77) && sheet[bottom] == rgba(255, 255, 255, 33) &&
                    sheet[top + 1] == rgba(255, 255, 255, 0);
        }
    EXPECT_EQ(cels, 10);

    // The grid image has to match the size of one cel exactly. Four columns make cels 100 / 4 = 25
    // wide against the grid's 20, and zero columns must end in the same mismatch error instead of
    // a division by zero.
    const struct {
        const char* element;
        std::string text;
    } failures[] = {
        {"<Image id=\"X\" path=\"pic.png\" variant=\"a\" alphaimage=\"sheet.png\"/>",
         "Quill::ResourceManager::LoadAlphaImage : ERROR : AlphaImage size mismatch between pic.png and sheet.png"},
        {"<Image id=\"X\" path=\"pic.png\" variant=\"b\" alphaimage=\"none.png\"/>",
         "Failed to load alpha image: none.png"},
        {"<Image id=\"X\" path=\"sheet.png\" variant=\"c\" cols=\"4\" rows=\"2\" alphagrid=\"cel.png\"/>",
         "Quill::ResourceManager::LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch between sheet.png and "
         "cel.png"},
        {"<Image id=\"X\" path=\"sheet.png\" variant=\"d\" cols=\"0\" alphagrid=\"cel.png\"/>",
         "Quill::ResourceManager::LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch between sheet.png and "
         "cel.png"},
        {"<Image id=\"X\" path=\"sheet.png\" variant=\"e\" alphagrid=\"none.png\"/>",
         "Failed to load AlphaGridImage: none.png"},
        {"<Image id=\"X\" path=\"pic.png\" variant=\"f\" alphaimage=\"../mask.png\"/>",
         "Failed to load alpha image: ../mask.png"},
    };
    for (const auto& f : failures) {
        TestResourceManager fresh;
        fresh.SetManagers(&images, &sounds, &music, &fonts);
        put(kManifest,
            std::string("<ResourceManifest><Resources id=\"G\">") + f.element + "</Resources></ResourceManifest>");
        ASSERT_TRUE(fresh.ParseResourcesFile(W(kManifest)));
        EXPECT_FALSE(fresh.LoadResources(L"G")) << f.element;
        EXPECT_EQ(Quill::WideToNarrow(fresh.GetErrorText()), f.text);
    }
}

// A record that exists but has not been loaded gives the same "not found" error as an unknown id.
// The message repeats the id as the caller wrote it, so asking for "a" reports "a" although the
// record is A.
TEST_F(ResourceLoadingTest, LookupsOfMissingOrUnloadedIdsThrowTheFirstError) {
    solid("a.png", 2, 2);
    ASSERT_TRUE(parseBody(R"(<Resources id="G">
<Image id="A" path="a.png"/>
<Image id="SELF" path="!program"/>
<Sound id="S" path="!program"/>
<Font id="F" path="!program"/>
<Music id="M" path="!program"/>
<Movie id="V" path="!program"/>
</Resources>)"));
    const struct {
        std::function<void()> lookup;
        std::wstring text;
    } cases[] = {
        {[&] { manager.GetImageThrow(L"a"); }, L"GetImageThrow : ERROR : Image resource not found: a"},
        {[&] { manager.GetImageThrow(L"SELF"); }, L"GetImageThrow : ERROR : Image resource not found: SELF"},
        {[&] { manager.GetSoundThrow(L"S"); }, L"GetSoundThrow : ERROR : Sound resource not found: S"},
        {[&] { manager.GetMusicThrow(L"X"); }, L"GetMusicThrow : ERROR : Music resource not found: X"},
        {[&] { manager.GetFontThrow(L"F"); }, L"GetFontThrow : ERROR : Font resource not found: F"},
        {[&] { manager.GetMovieThrow(L"V"); }, L"GetMovieThrow : ERROR : Movie resource not found: V"},
    };
    for (const auto& c : cases) {
        // Without this, each later exception would carry the text of the first case, because a
        // standing error is not replaced. The group need not exist for the error to be cleared.
        manager.StartLoadResources(L"none"); // clears the error
        try {
            c.lookup();
            ADD_FAILURE() << "no exception for " << Quill::WideToNarrow(c.text);
        } catch (const ResourceManagerException& e) {
            EXPECT_EQ(e.GetText(), L"Quill::ResourceManager::" + c.text);
            EXPECT_TRUE(manager.HadError());
        }
    }

    // The exception carries the first error, and the error stops loading.
    ASSERT_TRUE(manager.LoadResources(L"G"));
    EXPECT_EQ(manager.GetImageThrow(L"A")->GetWidth(), 2);
    // Starts with a clean error state, so that the text set by Fail is the first error and the
    // failed lookup after it cannot overwrite it.
    manager.StartLoadResources(L"G");
    manager.Fail(L"Failed to load sound: earlier.wav");
    try {
        manager.GetImageThrow(L"nope");
        ADD_FAILURE() << "no exception";
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(e.GetText(), L"Failed to load sound: earlier.wav");
    }

    // Program records may be allowed to be missing.
    manager.SetAllowMissingProgramResources(true);
    // The error from the failed lookup above still stands, yet these calls return an empty value
    // instead of throwing: an empty reference, -1 or a null pointer. Callers that allow missing
    // program records must check for those values.
    EXPECT_FALSE(manager.GetImageThrow(L"SELF"));
    EXPECT_EQ(manager.GetSoundThrow(L"S"), -1);
    EXPECT_EQ(manager.GetMusicThrow(L"M"), -1);
    EXPECT_FALSE(manager.GetFontThrow(L"F"));
    EXPECT_EQ(manager.GetMovieThrow(L"V"), nullptr);
    // The allowance covers only records declared with "!program"; an id with no record at all
    // still throws.
    EXPECT_THROW(manager.GetImageThrow(L"nope"), ResourceManagerException);
}

// Freeing drops what the records hold but leaves the records and their groups in place, so the
// same group can be loaded again without another parse.
TEST_F(ResourceLoadingTest, FreeingAGroupKeepsItsRecordsForTheNextLoad) {
    solid("a.png", 2, 2, rgba(200, 200, 200));
    sound("s.wav");
    stream("m.ogg");
    ASSERT_TRUE(parseBody(R"(<Resources id="One">
<Image id="A" path="a.png" nopurge="" colorize="128,128,128,255"/>
<Image id="A2" path="a.png" mirrorx=""/>
<Sound id="S" path="s.wav"/>
<Music id="M" path="m.ogg"/>
</Resources>
<Resources id="Two"><Sound id="T" path="s.wav" volume="5"/></Resources>)"));
    ASSERT_TRUE(manager.LoadResources(L"One")) << error();
    ASSERT_TRUE(manager.LoadResources(L"Two"));
    // Two records of one path share the image, and both modify it.
    QuillImage* shared = manager.GetImageThrow(L"A").Get();
    EXPECT_EQ(manager.GetImageThrow(L"A2").Get(), shared);
    // The colour is applied once, by A: 200 * 128 / 256 = 100, and alpha 255 * 255 / 256 = 254.
    // The mirroring by A2 does not show, since the picture has a single colour.
    EXPECT_EQ(pixels(shared)[0], rgba(100, 100, 100, 254));
    // The ids are kept so that the sound and music managers can be asked about them directly once
    // the records have been reset to -1.
    const int sample = manager.GetSoundThrow(L"S");
    const int streamId = manager.GetMusicThrow(L"M");

    manager.DeleteResources(L"One");
    EXPECT_FALSE(manager.Image(L"A")->image);
    EXPECT_EQ(manager.Sound(L"S")->soundId, -1);
    EXPECT_EQ(sounds.GetSampleSound(sample), nullptr);
    EXPECT_EQ(manager.Music(L"M")->streamId, -1);
    EXPECT_EQ(music.GetSoundInstance(streamId), nullptr);
    // T was loaded from the same file as S, so freeing S must not take T's sound with it.
    EXPECT_NO_THROW(manager.GetSoundThrow(L"T")) << "the other group stays loaded";
    EXPECT_THROW(manager.GetImageThrow(L"A"), ResourceManagerException);

    // Loaded again, the cached image (kept by the image manager, no purge
    // in between) is coloured a second time.
    manager.loaded.clear();
    // The failed lookup just above left an error in the manager. Starting the group again clears
    // it, so the load can go ahead.
    ASSERT_TRUE(manager.LoadResources(L"One"));
    EXPECT_EQ(manager.loaded, (std::vector<std::wstring>{L"A", L"A2", L"S", L"M"}));
    // The second pass starts from the first one's result: 100 * 128 / 256 = 50, and alpha 254 *
    // 255 / 256 = 253 after rounding down.
    EXPECT_EQ(pixels(manager.GetImageThrow(L"A").Get())[0], rgba(50, 50, 50, 253));
    EXPECT_NE(manager.GetSoundThrow(L"S"), -1);

    // An empty name frees every group.
    manager.DeleteResources(L"");
    EXPECT_EQ(manager.Sound(L"T")->soundId, -1);
    // All four records are still listed in their group, although nothing in it is loaded any more.
    EXPECT_EQ(manager.GetNumResources(L"One"), 4);
}

TEST_F(ResourceLoadingTest, MoviesLoadThroughTheMovieImage) {
    put("data/movies/intro.ogv", testsupport::encodeTestMovie(24, 10, TH_PF_420, 3));
    // The file exists but holds no video, so the failure comes from opening the movie and not from
    // a missing file.
    put("data/movies/broken.ogv", "not a movie");
    ASSERT_TRUE(parseBody(R"(<Resources id="G">
<Movie id="INTRO" path="data/movies/intro.ogv" preload=""/>
</Resources>
<Resources id="Bad"><Movie id="BROKEN" path="data/movies/broken.ogv"/></Resources>)"));
    manager.movieFactory = [] { return new Quill::QuillMovie(new FakePicturePlayer); };
    ASSERT_TRUE(manager.LoadResources(L"G")) << error();
    Quill::QuillMovie* movie = manager.GetMovieThrow(L"INTRO");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetPath(), L"data/movies/intro.ogv") << "the movie opened its file";
    manager.DeleteResources(L"G");
    // The record's pointer is reset as well, so a later lookup throws instead of handing out a
    // movie that has been freed.
    EXPECT_EQ(manager.Movie(L"INTRO")->movie, nullptr);
    EXPECT_THROW(manager.GetMovieThrow(L"INTRO"), ResourceManagerException);

    EXPECT_FALSE(manager.LoadResources(L"Bad"));
    EXPECT_EQ(error(), "Quill::ResourceManager::DoLoadMovie : ERROR : Failed to load Movie: data/movies/broken.ogv");
    EXPECT_EQ(manager.Movie(L"BROKEN")->movie, nullptr) << "a movie that does not open is deleted";
}

TEST_F(ResourceLoadingTest, AParseErrorIsClearedByTheNextGroupLoad) {
    solid("a.png", 2, 2);
    // The second image has no id and an unknown attribute, which ends the parse. A was already
    // added to group G by then and stays there.
    EXPECT_FALSE(parseBody("<Resources id=\"G\">\n<Image id=\"A\" path=\"a.png\"/>\n<Image path=\"b\" bogus=\"1\"/>"));
    EXPECT_TRUE(manager.HadError());
    // A load begins by clearing the old error. The failed parse therefore has to be noticed from
    // the return value or HadError before any group is loaded.
    EXPECT_TRUE(manager.LoadResources(L"G")) << "the record read before the error loads";
    EXPECT_FALSE(manager.HadError());
}
