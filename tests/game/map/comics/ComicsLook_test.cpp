// How a comics looks over the main menu of the running game: the bars with
// the Skip button, pictures on a scene, the speech box, and a zoomed view.
#include "ComicsFixture.h"

using comicstest::Scene;
using gametest::GameDriver;

namespace {

class ComicsLook : public ::testing::Test {
protected:
    void SetUp() override {
        game.WriteDataFile("data/comics/test/bg.png", gametest::PicturePng(800, 600, [](int x, int y) {
                               return y > 400 ? 0xB5713Du : (x / 100 + y / 100) % 2 ? 0xA9D8F0u : 0xBFE3C8u;
                           }));
        game.WriteDataFile("data/comics/test/box.png", gametest::SolidPng(40, 40, comicstest::kRed));
        game.WriteDataFile("data/comics/test/coin.png", gametest::SolidPng(20, 20, comicstest::kGold));
        std::string table = game.ReadDataFile("data/properties/default.xml");
        table.insert(table.rfind("</Properties>"),
                     "<String id=\"IDS_COMICS_TEXT_9001\">Two boxes and a coin, and a line long enough to wrap "
                     "onto a second one below the first.</String>");
        game.WriteDataFile("data/properties/default.xml", table);
        // With the menu up, the button pictures have been loaded.
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
        game.Ticks(100); // the menu's fade has cleared
    }

    void Play(const std::string& scenes) {
        game.WriteDataFile("data/properties/comics/comics_900.xml",
                           "<Comicses><Comics_900>" + scenes + "</Comics_900></Comicses>");
        game.Stage().Push(L"Comics", new Quill::Comics(900), nullptr, true, 0);
    }

    GameDriver game;
};

TEST_F(ComicsLook, ASceneWithBarsPicturesAndSpeech) {
    Play(Scene(1, R"(<Object_1 image="comics/test/box" x="100" y="300"/>
        <Object_2 image="comics/test/box" x="600" y="250"/><Scale_1 scale="2" speed="10"/>
        <Object_3 image="comics/test/coin" x="380" y="200"/><Rotate_1 speed="45" dest="0" end="100"/>
        <Layer_1 image="comics/test/coin" x="200" y="150"/><LayerFd_1 alpha="128" speed="1"/>
        <Text_1 textid="9001" speed="100" avatar="1" start_time="0.5"/>)",
               " end=\"1000\""));
    // The bars have slid in and the speech is whole.
    game.Frames(130);
    EXPECT_TRUE(game.MatchesGolden("comics_scene"));
}

TEST_F(ComicsLook, AZoomedFrame) {
    Play(Scene(1, R"(<Object_1 image="comics/test/box" x="380" y="280"/>
        <Zoom_1 x="400" y="300" start_time="0" end_time="100" speed="1" zoom="1.5" zoomoutspeed="1"/>)",
               " end=\"1000\""));
    game.Frames(50);
    EXPECT_TRUE(game.MatchesGolden("comics_zoom"));
}

} // namespace
