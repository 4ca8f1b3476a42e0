/*
 * Feeds manifest text to the resource manager and checks the records, groups, derived ids and
 * error texts that come out. The tests write XML through the fixture's helpers, parse it, then
 * read records by kind and id or compare GetErrorText word for word. A manager keeps its first
 * error and the records it has read, so loops over failing inputs build a new manager for each
 * input. Expected line numbers count from the start of the written file, so wrapper lines placed
 * before a body shift them.
 */
#include "framework/resources/ResourceFixtures.h"

using namespace restest;
using Quill::AnimInfo;
using Quill::Color;

namespace {

// Adds nothing to ResourceTest; the derived name gives these tests a suite of their own.
class ResourceManifestTest : public ResourceTest {};

// Every element and every attribute form in one manifest.
const char* const kFullManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- the prologue and comments are skipped -->
<ResourceManifest version="2">
  <Resources id="Init">
    <SetDefaults path="data\images\" idprefix="IMAGE_"/>
    <Image id="BACK" path="back" nopurge="1" noalpha="" noblend="1" wrapmode="Repeat" variant="big" alias="x"/>
    <Image path="sub/cursor.png" rows="2" cols="3"></Image>
    <Image id="ANIM" path="anim" rows="2" cols="2" total="3" anim="PingPong" framedelay="5" begindelay="9" enddelay="7"/>
    <Image id="MAPPED" path="anim" variant="m" anim="loop" framemap="2,0,1" perframedelay="4,,0" />
    <Image id="STILL" path="anim" variant="s" framedelay="5" framemap="1,2" anim="none"/>
    <Image id="TINT" path="tint" colorize="255, 128,0,64" rotation="270" mirrorx="" mirrory="" hue="-40" scalex="50%" scaley="32px"/>
    <Image id="MASKED" path="masked" alphaimage="data/images/mask.png" alphagrid="data/images/cel.png"/>
    <Image id="MIRROR" path="tile" wrapmode="MIRROR" rotation=" +90abc"/>
    <Image id="SELF" path="!program"/>
    <Image id="BLANK" path="!blank"/>
    <SetDefaults idprefix="SOUND_"/>
    <Sound id="CLICK" path="click.wav" volume="40" alias=""/>
    <Sound path="bell.ogg" volume="loud"/>
  </Resources>
  <Resources id="INIT">
    <SetDefaults path="" idprefix="MUSIC_/"/>
    <Music id="THEME" path="music/theme.ogg" volume="60" forceload=""/>
    <Music id="SOFT" path="music/soft.ogg"/>
  </Resources>
</ResourceManifest>
<Resources id="Late">
  <SetDefaults path="data/fonts/" idprefix=""/>
  <Font id="MAIN" path="Main.TTF" size="14" variant="bold"/>
  <Font path="title.xml" size="0"/>
  <Font id="SPEC" path="!255000000,1,0,16"/>
  <Movie id="INTRO" path="intro.ogv" preload=""/>
  <Movie id="OUTRO" path="outro.ogv"/>
  <Sound id="IMAGE_BACK" path="back.wav"/>
</Resources>
)";

} // namespace

// Parses one manifest and checks image, sound, music, font and movie records against it. An
// expectation depends on where its element stands as well as on its attributes, because
// SetDefaults changes the path and id prefix for the elements after it. After adding or moving a
// manifest line, recheck the ids, paths, group order and the counts at the end.
TEST_F(ResourceManifestTest, RecordsEveryElementAndAttributeForm) {
    // ASSERT and not EXPECT: the checks below dereference looked-up records without a null test,
    // and a failed parse would leave some of them missing.
    ASSERT_TRUE(parseText(kFullManifest)) << Quill::WideToNarrow(manager.GetErrorText());
    EXPECT_FALSE(manager.HadError());

    // "Resources" ids differing in case fill one group, in document order,
    // and a group after the root's end is still read.
    EXPECT_EQ(manager.Group(L"init"),
              (std::vector<std::wstring>{L"IMAGE_BACK", L"IMAGE_cursor", L"IMAGE_ANIM", L"IMAGE_MAPPED", L"IMAGE_STILL",
                                         L"IMAGE_TINT", L"IMAGE_MASKED", L"IMAGE_MIRROR", L"IMAGE_SELF", L"IMAGE_BLANK",
                                         L"SOUND_CLICK", L"SOUND_bell", L"MUSIC_THEME", L"MUSIC_SOFT"}));
    // Init and INIT fold into one group; Late is the other.
    EXPECT_EQ(manager.GroupCount(), 2u);
    EXPECT_EQ(manager.Music(L"MUSIC_THEME")->group, L"INIT") << "records keep the group name as written";
    EXPECT_EQ(manager.Image(L"IMAGE_BACK")->group, L"Init");

    // A trailing backslash of the default path becomes one "/"; an image
    // without "id" is named after its file.
    const auto* back = manager.Image(L"IMAGE_BACK");
    EXPECT_EQ(back->path, L"data\\images/back");
    EXPECT_FALSE(back->purge);
    // The manifest has noalpha="", so the presence of the attribute sets the flag and its value
    // does not matter.
    EXPECT_FALSE(back->findAlpha);
    EXPECT_EQ(back->wrapMode, 1);
    EXPECT_EQ(back->variant, L"big");
    EXPECT_EQ(back->attributes.at(L"alias"), L"x");
    // The map keeps id and path too: id, path, nopurge, noalpha, noblend, wrapmode, variant and
    // alias make 8.
    EXPECT_EQ(back->attributes.size(), 8u);
    EXPECT_EQ(back->color.red, -1) << "no colouring";

    // For the id, the directory and extension of sub/cursor.png are dropped; the path keeps both.
    const auto* cursor = manager.Image(L"IMAGE_cursor");
    EXPECT_EQ(cursor->path, L"data\\images/sub/cursor.png");
    EXPECT_TRUE(cursor->findAlpha);
    EXPECT_TRUE(cursor->purge);
    EXPECT_EQ(cursor->rows, 2);
    EXPECT_EQ(cursor->cols, 3);
    EXPECT_EQ(cursor->numFrames, 6) << "total defaults to rows x cols";

    // Ping-pong over three frames: 0 1 2 1, begin and end delays on the
    // first and last frame, the frame delay elsewhere.
    const AnimInfo& anim = manager.Image(L"IMAGE_ANIM")->animInfo;
    // The given total of 3 wins over the 2 x 2 grid, whose product would be 4.
    EXPECT_EQ(manager.Image(L"IMAGE_ANIM")->numFrames, 3);
    // Animation names are matched without regard to case: PingPong is accepted here and pingpong
    // in the last test.
    EXPECT_EQ(anim.type, AnimInfo::kPingPong);
    EXPECT_EQ(anim.frameMap, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(anim.perFrameDelays, (std::vector<int>{9, 5, 5, 7}));
    // 9 + 5 + 5 + 7 = 26, summed over the four steps of the map and not over the three frames.
    EXPECT_EQ(anim.totalTime, 26);

    const AnimInfo& mapped = manager.Image(L"IMAGE_MAPPED")->animInfo;
    EXPECT_EQ(mapped.type, AnimInfo::kLoop);
    EXPECT_EQ(mapped.frameMap, (std::vector<int>{2, 0, 1}));
    // The animation counts three frames, like its map, although the element gives no rows, cols or
    // total.
    EXPECT_EQ(mapped.numFrames, 3);
    // The text 4,,0 reads as 4, 0, 0. A 0 stands for the general frame delay, which is 1 when
    // framedelay is absent, hence 4, 1, 1.
    EXPECT_EQ(mapped.perFrameDelays, (std::vector<int>{4, 1, 1})) << "empty pieces read 0, which takes the delay";

    const AnimInfo& still = manager.Image(L"IMAGE_STILL")->animInfo;
    EXPECT_EQ(still.type, AnimInfo::kNone);
    EXPECT_TRUE(still.frameMap.empty()) << "animation attributes are ignored without an animation";
    // The manifest says framedelay="5", yet the default of 1 remains because anim is none.
    EXPECT_EQ(still.frameDelay, 1);

    const auto* tint = manager.Image(L"IMAGE_TINT");
    // The blank after the first comma in the manifest is passed over, and 255 and 0 show that both
    // ends of the range are accepted.
    EXPECT_EQ(tint->color, Color(255, 128, 0, 64));
    EXPECT_EQ(tint->rotation, 270);
    // Both mirror attributes are empty in the manifest; being present is enough.
    EXPECT_TRUE(tint->mirrorX);
    EXPECT_TRUE(tint->mirrorY);
    EXPECT_EQ(tint->hue, -40);
    // Scales are kept as text with their unit, so parsing does not turn them into numbers.
    EXPECT_EQ(tint->scaleX, L"50%");
    EXPECT_EQ(tint->scaleY, L"32px");

    const auto* masked = manager.Image(L"IMAGE_MASKED");
    EXPECT_EQ(masked->alphaImage, L"data/images/mask.png") << "alpha paths take no prefix";
    EXPECT_EQ(masked->alphaGrid, L"data/images/cel.png");
    // This element has no noalpha. Its alpha attributes are what turns findAlpha off, against the
    // default of true seen on IMAGE_cursor.
    EXPECT_FALSE(masked->findAlpha);

    // MIRROR in capitals gives 2, as Repeat gave 1 above: wrap mode names ignore case as well.
    EXPECT_EQ(manager.Image(L"IMAGE_MIRROR")->wrapMode, 2);
    // In " +90abc" the blank and the sign are passed over and reading stops at the first letter.
    // That leaves 90, which is then accepted as a rotation.
    EXPECT_EQ(manager.Image(L"IMAGE_MIRROR")->rotation, 90) << "integers are read leniently";

    // Both "!" paths go without the default path, but of the two just !program sets fromProgram.
    EXPECT_TRUE(manager.Image(L"IMAGE_SELF")->fromProgram);
    EXPECT_EQ(manager.Image(L"IMAGE_SELF")->path, L"!program");
    EXPECT_FALSE(manager.Image(L"IMAGE_BLANK")->fromProgram);
    EXPECT_EQ(manager.Image(L"IMAGE_BLANK")->path, L"!blank");

    EXPECT_EQ(manager.Sound(L"SOUND_CLICK")->volume, 40);
    // The SetDefaults before the sounds gives an id prefix but no path, so the images' path prefix
    // still applies.
    EXPECT_EQ(manager.Sound(L"SOUND_CLICK")->path, L"data\\images/click.wav");
    EXPECT_EQ(manager.Sound(L"SOUND_bell")->volume, 0) << "letters read as 0";
    EXPECT_EQ(manager.Sound(L"SOUND_bell")->soundId, -1);

    // An empty default path is the prefix "/".
    EXPECT_EQ(manager.Music(L"MUSIC_THEME")->path, L"/music/theme.ogg");
    EXPECT_EQ(manager.Music(L"MUSIC_THEME")->volume, 60);
    EXPECT_TRUE(manager.Music(L"MUSIC_THEME")->forceLoad);
    // SOFT names no volume and gets the default of 100.
    EXPECT_EQ(manager.Music(L"MUSIC_SOFT")->volume, 100);
    EXPECT_FALSE(manager.Music(L"MUSIC_SOFT")->forceLoad);

    // The empty idprefix clears MUSIC_, so the ids of this group are bare; title is taken from
    // title.xml.
    EXPECT_EQ(manager.Group(L"Late"),
              (std::vector<std::wstring>{L"MAIN", L"title", L"SPEC", L"INTRO", L"OUTRO", L"IMAGE_BACK"}));
    const auto* font = manager.Font(L"MAIN");
    EXPECT_TRUE(font->trueType) << "the extension is compared in lower case";
    EXPECT_EQ(font->size, 14);
    EXPECT_EQ(font->variant, L"bold");
    // A size of 0 passes for title.xml, while the same size on a .ttf file is an error case in the
    // next test.
    EXPECT_FALSE(manager.Font(L"title")->trueType) << "a bitmap font ignores its size";
    EXPECT_FALSE(manager.Font(L"SPEC")->trueType);
    EXPECT_TRUE(manager.Movie(L"INTRO")->preload);
    EXPECT_FALSE(manager.Movie(L"OUTRO")->preload);
    EXPECT_EQ(manager.Movie(L"OUTRO")->path, L"data/fonts/outro.ogv");
    // Each kind has its own ids: this sound shares an image's id.
    EXPECT_NE(manager.Sound(L"IMAGE_BACK"), nullptr);

    // Init holds 12 records, 10 images and 2 sounds. IMAGE_SELF, with its !program path, is left
    // out, which gives 11.
    EXPECT_EQ(manager.GetNumResources(L"Init"), 11) << "program records are not counted";
    EXPECT_EQ(manager.GetNumResources(L"INIT"), 2) << "counting compares the stored name exactly";
    EXPECT_EQ(manager.GetNumResources(L"Late"), 6);
    // An empty name counts across the groups: 12 + 2 + 6 = 20. Unlike the count by name, this one
    // includes IMAGE_SELF.
    EXPECT_EQ(manager.GetNumResources(L""), 20);
}

// One broken manifest body and the exact error it must produce. The text is stored without its
// position, which the loop appends from the line number.
struct ErrorCase {
    const char* body; // the lines inside the root; line 3 is the first
    std::wstring text;
    int line;
};

// Compares whole error texts, so the wording, the letter case and the closing full stop are pinned
// along with the position. A change to a message in the manager has to be made here as well.
TEST_F(ResourceManifestTest, EachErrorHasItsTextLineAndFile) {
    const std::wstring rm = L"Quill::ResourceManager::";
    const std::wstring unknown = rm + L"CheckResourceAttributes : ERROR : Unknown ";
    // Some rows hold a rule beyond their wording. With zz written before aa, aa is the one
    // reported, so attributes are checked in name order and not in document order. The rows scaleX
    // and Alias fail because attribute names are case-sensitive. The images a.png and x/a.jpg
    // clash because both derive the id a. A rotation of 0 is refused just like 45. The colorize
    // rows show that three or five numbers are refused, as are values outside 0 to 255.
    const ErrorCase cases[] = {
        {"<Sprites id=\"a\"/>", rm + L"DoParseResources : ERROR : Invalid Section 'Sprites'.", 3},
        {"loose text<Resources id=\"a\"/>", rm + L"DoParseResources : ERROR : Element Not Expected 'loose text'.", 3},
        {"<Resources/>", rm + L"DoParseResources : ERROR : No id specified.", 3},
        {"<Resources id=\"\"/>", rm + L"DoParseResources : ERROR : No id specified.", 3},
        {"<Resources id=\"a\">\n</Wrong>",
         rm + L"DoParseResources : ERROR : End 'Wrong' Doesn't Match Start 'Resources'", 4},
        {"<Resources id=\"a\">\n<Sprite path=\"x\"/>", rm + L"ParseResources : ERROR : Invalid Section 'Sprite'.", 4},
        {"<Resources id=\"a\">\nwords</Resources>", rm + L"ParseResources : ERROR : Element Not Expected 'words'.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\">\n<Sound path=\"b\"/></Image>",
         rm + L"ParseResources : ERROR : Unexpected element found 'Sound'.", 5},
        {"<Resources id=\"a\">\n<SetDefaults path=\"x\" prefix=\"y\"/>", unknown + L"SetDefaults modifier: 'prefix'.",
         4},
        {"<Resources id=\"a\">\n<Image path=\"a\" scaleX=\"2\"/>", unknown + L"image modifier: 'scaleX'.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" Alias=\"b\"/>", unknown + L"image modifier: 'Alias'.", 4},
        {"<Resources id=\"a\">\n<Image zz=\"1\" path=\"a\" aa=\"2\"/>", unknown + L"image modifier: 'aa'.", 4},
        {"<Resources id=\"a\">\n<Font path=\"a\" rows=\"2\"/>", unknown + L"font modifier: 'rows'.", 4},
        {"<Resources id=\"a\">\n<Sound path=\"a\" loop=\"1\"/>", unknown + L"sound modifier: 'loop'.", 4},
        {"<Resources id=\"a\">\n<Music path=\"a\" size=\"1\"/>", unknown + L"music modifier: 'size'.", 4},
        {"<Resources id=\"a\">\n<Movie path=\"a\" volume=\"1\"/>", unknown + L"movie modifier: 'volume'.", 4},
        {"<Resources id=\"a\">\n<Image id=\"a\"/>", rm + L"ParseCommonResource : ERROR : No path specified.", 4},
        {"<Resources id=\"a\">\n<Sound path=\"\"/>", rm + L"ParseCommonResource : ERROR : No path specified.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a.png\"/>\n<Image path=\"x/a.jpg\"/>",
         rm + L"ParseCommonResource : ERROR : Resource already defined.", 5},
        {"<Resources id=\"a\">\n<Image path=\"a\" wrapmode=\"Tile\"/>",
         rm + L"ParseImageResource : ERROR : Invalid wrap mode: 'Tile'", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" anim=\"Bounce\"/>",
         rm + L"ParseImageResource : ERROR : Invalid animation type: 'Bounce'", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" colorize=\"1,2,3\"/>",
         rm + L"ParseImageResource : ERROR : Colorize color out of range.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" colorize=\"1,2,3,4,5\"/>",
         rm + L"ParseImageResource : ERROR : Colorize color out of range.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" colorize=\"1,2,256,4\"/>",
         rm + L"ParseImageResource : ERROR : Colorize color out of range.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" colorize=\"-1,2,3,4\"/>",
         rm + L"ParseImageResource : ERROR : Colorize color out of range.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" rotation=\"0\"/>",
         rm + L"ParseImageResource : ERROR : Invalid rotation value.", 4},
        {"<Resources id=\"a\">\n<Image path=\"a\" rotation=\"45\"/>",
         rm + L"ParseImageResource : ERROR : Invalid rotation value.", 4},
        {"<Resources id=\"a\">\n<SetDefaults path=\"snd\"/><Sound path=\"a.wav\" volume=\"101\"/>",
         rm + L"ParseSoundResource : ERROR : Failed to load sound: snd/a.wav, modifier volume must be in range "
              L"[MIN_VOLUME..MAX_VOLUME].",
         4},
        {"<Resources id=\"a\">\n<Music path=\"m.ogg\" volume=\"-1\"/>",
         rm + L"ParseMusicResource : ERROR : Failed to load stream: m.ogg, modifier volume must be in range "
              L"[MIN_VOLUME..MAX_VOLUME]",
         4},
        {"<Resources id=\"a\">\n<Font path=\"BIG.TTF\"/>",
         rm + L"ParseFontResource : ERROR : FreeType Font needs modifier 'size'.", 4},
        {"<Resources id=\"a\">\n<Font path=\"big.ttf\" size=\"0\"/>",
         rm + L"ParseFontResource : ERROR : Free Type Font modifier 'size' out of range.", 4},
    };
    for (const ErrorCase& c : cases) {
        // A manager keeps its first error, and the records of one row would clash with the ids of
        // the next, so no manager is reused.
        TestResourceManager fresh;
        put(kManifest, std::string("<?xml version=\"1.0\"?>\n<ResourceManifest>\n") + c.body + "\n");
        EXPECT_FALSE(fresh.ParseResourcesFile(W(kManifest))) << c.body;
        EXPECT_TRUE(fresh.HadError());
        EXPECT_EQ(fresh.GetErrorText(), c.text + suffix(c.line)) << c.body;
    }
}

// Covers failures where no resource was read: a missing file, a wrong or absent root, and an end
// tag with nothing open. The texts about the root name ParseResourceFile, the other two
// ParseResourcesFile, and that difference must be kept.
TEST_F(ResourceManifestTest, FailuresBeforeTheRootAndOfTheFile) {
    EXPECT_FALSE(manager.ParseResourcesFile(L"data/properties/missing.xml"));
    // No text was being read when this failed, so the error carries the path but no line.
    EXPECT_EQ(manager.GetErrorText(), L"Quill::ResourceManager::ParseResourcesFile : ERROR : Resource file not found: "
                                      L"data/properties/missing.xml");

    const struct {
        const char* text;
        std::wstring error;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<Manifest>\n</Manifest>\n",
         L"Quill::ResourceManager::ParseResourceFile : ERROR : Expecting ResourceManifest tag." + suffix(2)},
        {"<?xml version=\"1.0\"?>\n<!-- nothing -->\n",
         L"Quill::ResourceManager::ParseResourceFile : ERROR : Expecting ResourceManifest tag." + suffix(3)},
        {"\n</ResourceManifest>", L"Quill::ResourceManager::ParseResourcesFile : ERROR : Unexpected End" + suffix(2)},
    };
    for (const auto& c : cases) {
        TestResourceManager fresh;
        put(kManifest, c.text);
        EXPECT_FALSE(fresh.ParseResourcesFile(W(kManifest))) << c.text;
        EXPECT_EQ(fresh.GetErrorText(), c.error) << c.text;
        // The reader is gone: a later lookup's text carries no position.
        fresh.LoadResources(L"none");
        // The lookup's own text can show up below because the parse error is no longer set; an
        // error still in place would win over it, as the next test shows.
        EXPECT_THROW(fresh.GetSoundThrow(L"x"), Quill::ResourceManagerException);
        EXPECT_EQ(fresh.GetErrorText(), L"Quill::ResourceManager::GetSoundThrow : ERROR : Sound resource not found: x");
    }
}

TEST_F(ResourceManifestTest, RecordsBeforeAnErrorStayAndTheFirstErrorWins) {
    EXPECT_FALSE(parseBody("<Resources id=\"G\">\n"
                           "<Image id=\"A\" path=\"first.png\"/>\n"
                           "<Image id=\"B\" path=\"b.png\" rows=\"3\" wrapmode=\"bad\" cols=\"4\"/>\n"
                           "<Image id=\"A\" path=\"second.png\"/>\n"
                           "</Resources>"));
    EXPECT_EQ(manager.GetErrorText(),
              L"Quill::ResourceManager::ParseImageResource : ERROR : Invalid wrap mode: 'bad'" + suffix(5));
    // A failing attribute leaves its record in place with what was read
    // before it; the parse stopped there.
    ASSERT_NE(manager.Image(L"B"), nullptr);
    // In the text rows="3" stands before wrapmode, yet the record still has 1. Attributes are
    // applied in the parser's own order, with wrapmode ahead of rows, and not as written.
    EXPECT_EQ(manager.Image(L"B")->rows, 1);
    EXPECT_EQ(manager.Group(L"G"), (std::vector<std::wstring>{L"A", L"B"}));

    // Later failures do not replace the first text.
    EXPECT_FALSE(manager.Fail(L"second"));
    EXPECT_EQ(manager.GetErrorText(),
              L"Quill::ResourceManager::ParseImageResource : ERROR : Invalid wrap mode: 'bad'" + suffix(5));

    // A duplicate id is discarded and the first record stays.
    TestResourceManager other;
    // Written with put and a root of its own, because parseBody works on the fixture's manager,
    // which already holds an error.
    put(kManifest, "<ResourceManifest><Resources id=\"G\">\n<Image id=\"A\" path=\"first.png\"/>\n"
                   "<Image id=\"A\" path=\"second.png\"/>\n</Resources></ResourceManifest>");
    EXPECT_FALSE(other.ParseResourcesFile(W(kManifest)));
    // The refused record changes neither the stored path nor the group, which lists A once.
    EXPECT_EQ(other.Image(L"A")->path, L"first.png");
    EXPECT_EQ(other.Group(L"G"), (std::vector<std::wstring>{L"A"}));
}

// Follows how names are put together: the id is the id prefix plus the id attribute or the file
// name, and the path is the path prefix plus the path attribute.
TEST_F(ResourceManifestTest, IdsAndPathsFromDefaultsAndFileNames) {
    ASSERT_TRUE(parseBody(R"(<Resources id="G">
<SetDefaults path="gfx\" idprefix="UI_/"/>
<Image path="menu\button.big.png"/>
<Image path="plain"/>
<Image path="dir.v2/noext"/>
<Image id="" path="empty-id.png"/>
<SetDefaults idprefix="X"/>
<Image path="!x.png"/>
<Image path="/abs/t.png" id="T"/>
</Resources>)"));
    EXPECT_EQ(manager.PathPrefix(), L"gfx/");
    EXPECT_EQ(manager.IdPrefix(), L"X") << "a later idprefix keeps the path prefix";
    // A file name loses the part from its last dot, so button.big.png gives button.big, and the
    // dot in the directory of dir.v2/noext is ignored. An empty id attribute counts as given: it
    // yields the bare prefix UI_ and not the file name. The "!" of a special path stays in the id,
    // hence X!x.
    EXPECT_EQ(manager.Group(L"G"),
              (std::vector<std::wstring>{L"UI_button.big", L"UI_plain", L"UI_noext", L"UI_", L"X!x", L"XT"}));
    // The backslash separates directories when the id is derived, but the stored path keeps it.
    EXPECT_EQ(manager.Image(L"UI_button.big")->path, L"gfx/menu\\button.big.png");
    EXPECT_EQ(manager.Image(L"X!x")->path, L"!x.png") << "a \"!\" path takes no prefix";
    // A leading slash does not exempt a path from the prefix: gfx/ plus /abs/t.png gives a double
    // slash.
    EXPECT_EQ(manager.Image(L"XT")->path, L"gfx//abs/t.png");
}

// A product of rows and cols outside the range of int is pinned to the nearest limit and logged.
// An animation is also cut to kMaxFrames, which bounds the size of its frame map and delay list.
TEST_F(ResourceManifestTest, GridsAndAnimationsBeyondAnyFrameCountArePinnedWithALogLine) {
    // Capturing starts before the parse, since the lines are logged while the images are read.
    soundtest::LogCapture log;
    ASSERT_TRUE(parseBody(R"(<Resources id="G">
<Image id="WIDE" path="!w" rows="2147483647" cols="2"/>
<Image id="DEEP" path="!d" rows="-2147483647" cols="3"/>
<Image id="TOLD" path="!t" rows="2147483647" cols="2" total="4"/>
<Image id="BOUNCE" path="!b" rows="2147483647" cols="2" anim="pingpong" enddelay="3"/>
<Image id="FIT" path="!f" rows="30000" cols="30000"/>
</Resources>)"));
    // 2147483647 x 2 = 4294967294 is above the largest int and is pinned to it.
    EXPECT_EQ(manager.Image(L"WIDE")->numFrames, 2147483647);
    // -2147483647 x 3 is below the smallest int. That limit is written as a subtraction because
    // 2147483648, taken without its sign, does not fit an int.
    EXPECT_EQ(manager.Image(L"DEEP")->numFrames, -2147483647 - 1);
    EXPECT_EQ(manager.Image(L"TOLD")->numFrames, 4);
    // 30000 x 30000 = 900000000 still fits, so the product is used as it is.
    EXPECT_EQ(manager.Image(L"FIT")->numFrames, 900000000);
    const AnimInfo& bounce = manager.Image(L"BOUNCE")->animInfo;
    // Ping-pong over n frames takes 2n - 2 steps, as the two end frames are shown once per round.
    // For 65536 frames that is 131070.
    EXPECT_EQ(bounce.frameMap.size(), size_t(2 * AnimInfo::kMaxFrames - 2));
    // The end delay lands on the last step of the cut map.
    EXPECT_EQ(bounce.perFrameDelays.back(), 3);
    EXPECT_EQ(log.count("2147483647 rows of 2 columns in !w are beyond any frame count; 2147483647 frames"), 1u);
    EXPECT_EQ(log.count("-2147483647 rows of 3 columns in !d are beyond any frame count; -2147483648 frames"), 1u);
    EXPECT_EQ(log.count("!b animates 2147483647 frames; the first 65536 are used"), 1u);
    // The three are WIDE, DEEP and BOUNCE, whose grid overflows before its animation is cut.
    EXPECT_EQ(log.count("are beyond any frame count"), 3u) << "a given total needs no product";
}
