// The comics script and text-area settings as the reader takes them apart.
#include "game/map/comics/ComicsScript.h"

#include "framework/graphics/ImageManager.h"
#include "framework/xml/XMLParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Quill::Comics;

namespace {

// Pictures of the sizes a test names (others are empty), samples numbered
// from 1000 down as the sound manager hands out free ids, texts named after
// their keys.
class FakeHost : public Quill::ComicsScriptHost {
public:
    // Keyed by the path LoadPicture is given, which has the data/ prefix that the script's image
    // attribute leaves out.
    std::map<std::wstring, std::pair<int, int>> sizes;
    // Both lists keep the order of the calls, and the length of samples also gives the next sample
    // id.
    std::vector<std::wstring> pictures, samples;
    Quill::ImageManager images;

    Quill::ImageRef LoadPicture(const std::wstring& path) override {
        pictures.push_back(path);
        const auto it = sizes.find(path);
        // The path is already noted by now, so a picture that loads empty still shows up in
        // pictures.
        if (it == sizes.end())
            return Quill::ImageRef();
        Quill::ImageRef image = images.GetSharedImage(L"!" + path);
        image->SetSize(it->second.first, it->second.second);
        return image;
    }
    int LoadSample(const std::wstring& path) override {
        samples.push_back(path);
        // The path is pushed before the id is worked out, so the first sample gets 1000 - 1 = 999
        // and the second 998.
        return 1000 - int(samples.size());
    }
    std::wstring GetText(const std::wstring& key) override { return L"<" + key + L">"; }
};

// Wraps the body in a Comics element with the same number the script is asked for, so a test
// writes just the scenes. The host comes from the caller, who can look at what was requested
// afterwards.
std::vector<Comics::sScene> Read(const std::string& body, FakeHost& host, int number = 7) {
    const std::string xml = "<Comicses><Comics_" + std::to_string(number) + " sound=\"x\">" + body + "</Comics_" +
                            std::to_string(number) + "></Comicses>";
    Quill::XMLParser parser;
    // ASSERT_TRUE would not compile here, as it returns without a value. A parse failure is
    // therefore recorded and reading goes on.
    EXPECT_TRUE(parser.OpenData(xml.data(), xml.size(), L"script.xml"));
    Quill::ComicsScript script(number, host);
    script.Read(parser);
    return script.scenes;
}

std::vector<Comics::sScene> Read(const std::string& body) {
    FakeHost host;
    return Read(body, host);
}

// Scene_3 arrives while scene 2 is due, so it does not open. Once Scene_2 has opened, the Scene_3
// inside Comics_8 would be next in sequence, but it belongs to another comics than number 7 and is
// passed over.
TEST(ComicsScript, ScenesOpenOnlyInSequenceAndElementsJoinTheLastOne) {
    FakeHost host;
    host.sizes[L"data/comics/wide"] = {1600, 1200};
    const auto scenes = Read(R"(
        <Scene_1><Background image="comics/wide" end="4.5" fadespeed="0"/><Object_1 id="1"/></Scene_1>
        <Scene_3><Background image="comics/b" end="2"/><Object_2 id="2"/></Scene_3>
        <Scene_2><Background image="comics/c" end="3" fadespeed="5.9" dontdrawlayer="1"/>
            <Object_3 id="3"/></Scene_2>
        <Comics_8><Scene_3><Background image="comics/d"/></Scene_3></Comics_8>)",
                             host);
    ASSERT_EQ(scenes.size(), 2u);
    // Scene 3 came too early: its elements went to scene 1.
    ASSERT_EQ(scenes[0].objects.size(), 2u);
    EXPECT_EQ(scenes[0].objects[1].id, 2);
    // Still scene 1's own end: the background of the refused Scene_3, with end 2, did not
    // overwrite it.
    EXPECT_FLOAT_EQ(scenes[0].end, 4.5f);
    // A fadespeed of 0 is read as 1.
    EXPECT_EQ(scenes[0].fadeSpeed, 1);
    // The scale fits the picture to 800 by 600: 800 / 1600 and 600 / 1200 are both 0.5.
    EXPECT_FLOAT_EQ(scenes[0].scaleX, 0.5f);
    EXPECT_FLOAT_EQ(scenes[0].scaleY, 0.5f);
    EXPECT_FALSE(scenes[0].dontDrawLayer);
    // Whole-number fields drop the fraction, so 5.9 gives 5 rather than 6.
    EXPECT_EQ(scenes[1].fadeSpeed, 5);
    EXPECT_TRUE(scenes[1].dontDrawLayer);
    // The fake has no size for this picture, so there is nothing to derive a scale from and it
    // stays 1.
    EXPECT_FLOAT_EQ(scenes[1].scaleX, 1.0f);
    // Pictures are loaded while reading; an ignored background is not.
    EXPECT_EQ(host.pictures, (std::vector<std::wstring>{L"data/comics/wide", L"data/comics/c"}));
}

// An animation's owner depends on its place in the script: Move_1 and Move_2 follow Object_1 and
// belong to it, while later object forms go to Object_2. The Layer forms look for the last layer
// instead.
TEST(ComicsScript, AnimationsGoToTheLastObjectOrLayerInBothLists) {
    const auto scenes = Read(R"(<Scene_1><Background/>
        <Object_1 id="1" x="10.5" y="-4" start="1.5" onStart="2" onEnd="3.9" repeat="1"/>
        <Move_1 x="100" y="20" start="1" end="9" speed="2.5"/>
        <Move_2 x="7"/>
        <Object_2 id="2"/>
        <Move_3 x="8"/>
        <Fade_Move_1 x="50" alpha="30" speed="0.5"/>
        <Walk_1 amp="-20" dur="100" speed="3" start="1" end="5"/>
        <Scale_1 scale="2" speed="0.1"/>
        <Image_1 image="comics/p" x="5" y="6" dontChangeCoords="1"/>
        <Image_2 dontChangeCoords="2"/>
        <Rotate_1 speed="3" dest="0"/>
        <Rotate_2 speed="3" dest="-1"/>
        <Layer_1 id="9" start="1" layerstrt="5" repeat="1" onStart="4"/>
        <LayerMv_1 x="3" start="1" layerstrt="5"/>
        <LayerFd_1/><LayerWlk_1/><LayerScl_1/><LayerImg_1/><LayerRtt_1/>
        <Move_4 layerstrt="5"/>
    </Scene_1>)");
    ASSERT_EQ(scenes.size(), 1u);
    const Comics::sScene& s = scenes[0];
    ASSERT_EQ(s.objects.size(), 2u);
    const Comics::sObject& first = s.objects[0];
    EXPECT_FLOAT_EQ(first.x, 10.5f);
    EXPECT_FLOAT_EQ(first.y, -4.0f);
    EXPECT_FLOAT_EQ(first.start, 1.5f);
    EXPECT_EQ(first.onStart, 2);
    EXPECT_EQ(first.onEnd, 3);
    // The script sets neither alpha, scale nor visible for this object; these are the values it
    // starts with.
    EXPECT_FLOAT_EQ(first.alpha, 255.0f);
    EXPECT_FLOAT_EQ(first.scale, 1.0f);
    EXPECT_FALSE(first.visible);
    ASSERT_EQ(first.moves.size(), 2u);
    EXPECT_EQ(first.moves[0].targetX, 100);
    EXPECT_EQ(first.moves[0].targetY, 20);
    EXPECT_FLOAT_EQ(first.moves[0].speed, 2.5f);
    // Each move is stored twice, in the working list and in the pristine one, so the counts must
    // match.
    EXPECT_EQ(first.movesPristine.size(), 2u);

    const Comics::sObject& second = s.objects[1];
    // Move_3, then the move and the fade of the element that names both.
    ASSERT_EQ(second.moves.size(), 3u);
    // This is Fade_Move_1. The third move is Move_4, which stands after the layer in the script
    // and still joins the last object.
    EXPECT_EQ(second.moves[1].targetX, 50);
    ASSERT_EQ(second.fades.size(), 1u);
    EXPECT_EQ(second.fades[0].targetAlpha, 30);
    EXPECT_FLOAT_EQ(second.fades[0].speed, 0.5f);
    ASSERT_EQ(second.walks.size(), 1u);
    EXPECT_FLOAT_EQ(second.walks[0].amplitude, -20.0f);
    EXPECT_FLOAT_EQ(second.walks[0].period, 100.0f);
    EXPECT_EQ(second.walks[0].stepTicks, 3);
    // The element has no attribute for base; -1 is what the reader leaves there.
    EXPECT_FLOAT_EQ(second.walks[0].base, -1.0f);
    EXPECT_FLOAT_EQ(second.scales[0].targetScale, 2.0f);
    ASSERT_EQ(second.pictureChanges.size(), 2u);
    EXPECT_TRUE(second.pictureChanges[0].keepPlace);
    // The flag needs the value 1; dontChangeCoords 2 does not set it.
    EXPECT_FALSE(second.pictureChanges[1].keepPlace);
    EXPECT_EQ(second.pictureChanges[0].x, 5);
    ASSERT_EQ(second.rotations.size(), 2u);
    // Both rotations have speed 3, so the direction comes from dest: 0 turns clockwise, -1 the
    // other way.
    EXPECT_TRUE(second.rotations[0].clockwise);
    EXPECT_FALSE(second.rotations[1].clockwise);
    // The object forms never carry a layerStart.
    EXPECT_FLOAT_EQ(second.moves.back().layerStart, 0.0f);

    ASSERT_EQ(s.layers.size(), 1u);
    const Comics::sObject& layer = s.layers[0];
    EXPECT_EQ(layer.id, 9);
    EXPECT_TRUE(layer.repeat);
    EXPECT_FLOAT_EQ(layer.layerStart, 5.0f);
    // The layer's onStart of 4 is not taken over, unlike an object's.
    EXPECT_EQ(layer.onStart, 0);
    ASSERT_EQ(layer.moves.size(), 1u);
    EXPECT_FLOAT_EQ(layer.moves[0].layerStart, 5.0f);
    // An element without attributes still adds an entry, so the bare layer forms count one each.
    EXPECT_EQ(layer.fades.size(), 1u);
    EXPECT_EQ(layer.walks.size(), 1u);
    EXPECT_EQ(layer.scales.size(), 1u);
    EXPECT_EQ(layer.pictureChanges.size(), 1u);
    EXPECT_EQ(layer.rotationsPristine.size(), 1u);
}

TEST(ComicsScript, ActionsTextsZoomsAndSounds) {
    FakeHost host;
    const auto scenes = Read(R"(<Scene_1><Background/>
        <Action_1 id="5"><PlaySnd_1 value1="3.7" value2="1" value3="2"/><RemoveObj_1 value1="4"/></Action_1>
        <Action_2><StopSnd_1 value1="3"/><RemoveLay_1 value1="6"/></Action_2>
        <Text_1 start_time="1.5" end_time="9" speed="0.5" textid="12.9" onStart="1" onEnd="2" avatar="3"
                dontstopscene="1" sound="data/comics/sounds/a"/>
        <Text_2 textid="13" dontstopscene="2"/>
        <Zoom_1 x="400" y="300" start_time="1" end_time="4" speed="2" zoom="1.5" zoomoutspeed="3"/>
        <Sound_1 id="3" path="data/comics/sounds/b" start="1" end="2" repeat="1" volume="70.9"/>
    </Scene_1>)",
                             host);
    ASSERT_EQ(scenes.size(), 1u);
    const Comics::sScene& s = scenes[0];
    ASSERT_EQ(s.actions.size(), 2u);
    EXPECT_EQ(s.actions[0].id, 5);
    // PlaySnd_1 makes a single call from value1; its value2 and value3 add none.
    ASSERT_EQ(s.actions[0].calls.size(), 2u);
    EXPECT_EQ(s.actions[0].calls[0].operation, Comics::kPlaySound);
    EXPECT_EQ(s.actions[0].calls[0].value, 3);
    EXPECT_EQ(s.actions[0].calls[1].operation, Comics::kRemoveObject);
    EXPECT_EQ(s.actions[1].calls[0].operation, Comics::kStopSound);
    EXPECT_EQ(s.actions[1].calls[1].operation, Comics::kRemoveLayer);

    ASSERT_EQ(s.texts.size(), 2u);
    const Comics::sText& t = s.texts[0];
    // The textid 12.9 is cut to 12 before it goes into the key, and the angle brackets show that
    // the text came through the host's GetText.
    EXPECT_EQ(t.text, L"<IDS_COMICS_TEXT_12>");
    EXPECT_FLOAT_EQ(t.startTime, 1.5f);
    EXPECT_FLOAT_EQ(t.speed, 0.5f);
    EXPECT_EQ(t.avatar, 3);
    EXPECT_EQ(t.onStart, 1);
    EXPECT_EQ(t.onEnd, 2);
    EXPECT_TRUE(t.dontStopScene);
    EXPECT_FALSE(s.texts[1].dontStopScene);
    EXPECT_EQ(t.sound.sampleId, 999);
    // A text without a sound attribute loads no sample and keeps -1.
    EXPECT_EQ(s.texts[1].sound.sampleId, -1);

    ASSERT_EQ(s.zooms.size(), 1u);
    EXPECT_FLOAT_EQ(s.zooms[0].x, 400.0f);
    EXPECT_FLOAT_EQ(s.zooms[0].zoom, 1.5f);
    EXPECT_FLOAT_EQ(s.zooms[0].zoomOutSpeed, 3.0f);

    ASSERT_EQ(s.sounds.size(), 1u);
    EXPECT_EQ(s.sounds[0].id, 3);
    // The second id handed out: Text_2 took none in between.
    EXPECT_EQ(s.sounds[0].sampleId, 998);
    EXPECT_EQ(s.sounds[0].volume, 70);
    EXPECT_TRUE(s.sounds[0].repeat);
    // Sample paths go to the sound manager as written.
    EXPECT_EQ(host.samples, (std::vector<std::wstring>{L"data/comics/sounds/a", L"data/comics/sounds/b"}));
}

// Nothing is held back for a later owner. The object and text before Scene_1 are lost, and so are
// the move, layer move and sound call that come before their object, layer or action.
TEST(ComicsScript, ElementsWithNothingToJoinAreDropped) {
    const auto scenes = Read(R"(
        <Object_1 id="1"/><Text_1 textid="1"/>
        <Scene_1><Background/>
            <Move_1 x="1"/><LayerMv_1 x="1"/><PlaySnd_1 value1="1"/>
            <Layer_1 id="2"/><Move_2 x="1"/>
            <Action_1/><PlaySnd_2 value1="1"/>
        </Scene_1>)");
    ASSERT_EQ(scenes.size(), 1u);
    const Comics::sScene& s = scenes[0];
    EXPECT_TRUE(s.objects.empty());
    EXPECT_TRUE(s.texts.empty());
    ASSERT_EQ(s.layers.size(), 1u);
    // The object form does not reach a layer.
    EXPECT_TRUE(s.layers[0].moves.empty());
    ASSERT_EQ(s.actions.size(), 1u);
    // The one call is PlaySnd_2; PlaySnd_1 came before Action_1 opened.
    EXPECT_EQ(s.actions[0].calls.size(), 1u);
}

TEST(ComicsScript, ValuesThatAreNotNumbersOrOutOfRangeReadSafely) {
    const auto scenes = Read(R"(<Scene_1><Background end="soon" fadespeed="-3"/>
        <Object_1 id="99999999999999999999" x="1e5" y="" start="-2.5"/>
        <Move_1 x="0x10" y="12ab" speed="999999999999999999999999999999999999999999999999999"/>
    </Scene_1>)");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_FLOAT_EQ(scenes[0].end, 0.0f);
    // Negative speeds pass unchanged, although 0 is replaced by 1.
    EXPECT_EQ(scenes[0].fadeSpeed, -3);
    const Comics::sObject& o = scenes[0].objects[0];
    // An id too large for an int stops at the largest int instead of wrapping round.
    EXPECT_EQ(o.id, 2147483647);
    // The exponent form 1e5 does not count as a number here and gives 0.
    EXPECT_FLOAT_EQ(o.x, 0.0f);
    EXPECT_FLOAT_EQ(o.start, -2.5f);
    // Hexadecimal is accepted for whole numbers, so 0x10 is 16. In 12ab the leading digits are not
    // used on their own: the whole value gives 0.
    EXPECT_EQ(o.moves[0].targetX, 16);
    EXPECT_EQ(o.moves[0].targetY, 0);
    // The written speed is far above the largest float, about 3.4e38. The check holds both for a
    // value limited to that and for infinity.
    EXPECT_GT(o.moves[0].speed, 3.0e38f);
}

TEST(ComicsScript, TheLastTextAreaOfTheOptionsWins) {
    struct Case {
        const char* xml;
        int percent;
    };
    // The second case has no TextArea inside Options, so the fallback comes back. The third has
    // one without a size, which gives 0 and not the fallback.
    const Case cases[] = {
        {"<Settings><Options><TextArea size=\"20\"/><TextArea size=\"25\"/></Options></Settings>", 25},
        {"<Settings><Options><Other size=\"30\"/></Options><TextArea size=\"40\"/></Settings>", 17},
        {"<Settings><Options><TextArea/></Options></Settings>", 0},
    };
    for (const Case& c : cases) {
        Quill::XMLParser parser;
        ASSERT_TRUE(parser.OpenData(c.xml, std::string(c.xml).size(), L"settings.xml"));
        // No case writes 17 as a size, so a result of 17 can come from nothing but the fallback
        // passed in.
        EXPECT_EQ(Quill::ComicsScript::ReadTextAreaPercent(parser, 17), c.percent) << c.xml;
    }
}

} // namespace
