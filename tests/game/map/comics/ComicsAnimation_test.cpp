// Objects, layers, actions and zooms of a comics scene, frame by frame.
#include "ComicsFixture.h"

#include <algorithm>
#include <cmath>

using comicstest::ComicsTest;
using comicstest::Scene;

namespace {

// Plays small scripted scenes in the running game and checks where their pictures stand after a
// known number of frames. A test starts the game once, hands Play a scene as XML, steps with Frame
// or FrameUntil, and reads the state back through the scene's object and layer lists. Speeds in
// these scripts count per frame, while start and end times run on clocks that gain 0.1 s every ten
// frames, so the expected numbers mix both units. Tests that run several cases pop the comics at
// the end of a pass, because Play pushes a new one on the same stack. The scenes are given an end
// of 1000 s so that they outlast the frames played.
class ComicsAnimation : public ComicsTest {
protected:
    // Looks the object up afresh on every call. Don't keep the reference across frames: an action
    // can take entries out of the list. An index past the end throws from at().
    const Quill::Comics::sObject& Object(const Quill::Comics* comics, size_t i = 0) {
        return comics->CurrentScene()->objects.at(i);
    }
    const Quill::Comics::sObject& Layer(const Quill::Comics* comics, size_t i = 0) {
        return comics->CurrentScene()->layers.at(i);
    }
};

// The position is not cut back to the target: at 30 a frame the fourth step goes from 90 to 120,
// past 100, and only then is the move dropped.
TEST_F(ComicsAnimation, AMovePassesItsTargetByLessThanAStep) {
    Start();
    Quill::Comics* comics =
        Play(Scene(1, R"(<Object_1 image="comics/test/box"/><Move_1 x="100" y="0" speed="30"/>)", " end=\"1000\""));
    std::vector<float> xs;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        xs.push_back(Object(comics).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{30, 60, 90, 120}));
    EXPECT_TRUE(Object(comics).moves.empty());
    // The list as read keeps its entry after the running list has used it up; the repeating layer
    // below relies on such a copy.
    EXPECT_EQ(Object(comics).movesPristine.size(), 1u);
    EXPECT_FLOAT_EQ(Object(comics).y, 0.0f);
}

// A fade scales the current alpha instead of subtracting a fixed amount: at speed 0.5, 255 becomes
// 127.5, then 63.75, then 31.875. Speed 1 reaches 0 in one frame, and the object is then no longer
// visible.
TEST_F(ComicsAnimation, FadesTakeAFractionOfTheAlphaEachFrame) {
    struct Case {
        const char* fade;
        std::vector<float> alphas;
        bool shownAfterFirst;
    };
    const Case cases[] = {
        {R"(<Fade_1 alpha="0" speed="0.5"/>)", {127.5f, 63.75f, 31.875f}, true},
        {R"(<Fade_1 alpha="0" speed="1"/>)", {0, 0, 0}, false},
        // Nothing fades up from 0.
        {R"(<Fade_1 alpha="0" speed="1"/><Fade_2 alpha="255" speed="0.5"/>)", {0, 0, 0}, false},
    };
    Start();
    for (const Case& c : cases) {
        Quill::Comics* comics =
            Play(Scene(1, std::string(R"(<Object_1 image="comics/test/box"/>)") + c.fade, " end=\"1000\""));
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            Frame();
            EXPECT_NEAR(Object(comics).alpha, c.alphas[i], 1e-3) << c.fade;
            if (i == 0) {
                EXPECT_EQ(Object(comics).visible, c.shownAfterFirst) << c.fade;
            }
        }
        // The comics deletes itself after leaving the stack, so the pointer from this pass must
        // not be used beyond here.
        game.Stage().Pop(0, 0);
    }
}

// The move covers 2 pixels a frame, so 150 frames walk 300 pixels, three periods of 100. Samples
// that close come within a pixel of both ends of the range 200 to 220, and an amplitude of -20 has
// to give the same range as 20.
TEST_F(ComicsAnimation, AWalkBobsAboveItsBaseWhateverTheAmplitudesSign) {
    Start();
    for (const char* amplitude : {"20", "-20"}) {
        Quill::Comics* comics = Play(Scene(1,
                                           std::string(R"(<Object_1 image="comics/test/box" y="200"/>
                                                          <Move_1 x="400" y="200" speed="2"/>
                                                          <Walk_1 amp=")") +
                                               amplitude + R"(" dur="100" speed="1" end="100"/>)",
                                           " end=\"1000\""));
        float lowest = 1e9f, highest = -1e9f;
        for (int frame = 0; frame < 150; ++frame) {
            Frame();
            lowest = std::min(lowest, Object(comics).y);
            highest = std::max(highest, Object(comics).y);
        }
        EXPECT_GE(lowest, 200.0f) << amplitude;
        EXPECT_LE(highest, 220.0f) << amplitude;
        EXPECT_GT(highest, 219.0f) << amplitude;
        EXPECT_LT(lowest, 201.0f) << amplitude;
        game.Stage().Pop(0, 0);
    }
}

// The object has no move, so its y depends on x 25 alone: the base 100 plus the full amplitude 10.
// A single frame must be enough to apply it.
TEST_F(ComicsAnimation, AWalkWithoutAStepIntervalStepsEveryTick) {
    Start();
    Quill::Comics* comics = Play(Scene(1, R"(<Object_1 image="comics/test/box" x="25" y="100"/>
                                             <Walk_1 amp="10" dur="100" speed="0" end="100"/>)",
                                       " end=\"1000\""));
    Frame();
    // x 25 is a quarter of the period: the top of the bob.
    EXPECT_NEAR(Object(comics).y, 110.0f, 1e-2);
}

// Twenty frames are two clock steps, hence 0.2 s on the free clock, while the scene clock stays at
// 0 because the text holds it from the start.
TEST_F(ComicsAnimation, ObjectsStandStillWhileATextHoldsTheSceneButLayersGoOn) {
    Start({{9001, "Hold on."}});
    Quill::Comics* comics = Play(Scene(1, R"(<Text_1 textid="9001" speed="1"/>
        <Object_1 image="comics/test/box"/><Move_1 x="1000" speed="1"/>
        <Layer_1 image="comics/test/coin"/><LayerMv_1 x="1000" speed="1"/>)",
                                       " end=\"1000\""));
    Frame(20);
    EXPECT_TRUE(comics->IsPaused());
    EXPECT_FLOAT_EQ(comics->GetSceneTime(), 0.0f);
    EXPECT_FLOAT_EQ(comics->GetTotalTime(), 0.2f);
    // Objects move before the texts are looked at: one step on the first frame.
    EXPECT_FLOAT_EQ(Object(comics).x, 1.0f);
    EXPECT_FLOAT_EQ(Layer(comics).x, 20.0f);
}

// Without a text the layer appears at 5 + 1 = 6 s. With one, the scene clock stops at 2 s for
// about 3 s, which moves the same moment to 9 s on the free clock.
TEST_F(ComicsAnimation, ALayerTimelineStartsAtItsSceneTimeLaterByAnyWait) {
    Start({{9001, "Wait for it."}});
    const std::string layer = R"(<Layer_1 image="comics/test/coin" start="1" layerstrt="5"/>)";
    struct Case {
        std::string extra;
        float visibleAt; // on the free clock
    };
    // The text shows at 2 s and closes by itself 3 s after it is typed.
    const Case cases[] = {{"", 6.0f}, {R"(<Text_1 textid="9001" start_time="2" speed="50"/>)", 9.0f}};
    for (const Case& c : cases) {
        Quill::Comics* comics = Play(Scene(1, layer + c.extra, " end=\"1000\""));
        ASSERT_TRUE(FrameUntil([&] { return Layer(comics).visible; }, 2000)) << c.extra;
        // The clock moves in tenths, so the tolerance allows for one step of lateness.
        EXPECT_NEAR(comics->GetTotalTime(), c.visibleAt, 0.11f) << c.extra;
        game.Stage().Pop(0, 0);
    }
}

TEST_F(ComicsAnimation, ARepeatingLayerStartsOverFromItsListAsRead) {
    Start();
    Quill::Comics* comics = Play(Scene(1, R"(<Layer_1 image="comics/test/coin" repeat="1"/>
        <LayerMv_1 x="100" y="0" speed="50"/><LayerMv_2 x="0" y="0" speed="50" start="0.1"/>)",
                                       " end=\"1000\""));
    float furthest = 0;
    int returns = 0;
    for (int frame = 0; frame < 100; ++frame) {
        Frame();
        furthest = std::max(furthest, Layer(comics).x);
        // A full list of two moves after the first frame means it was refilled. Frame 0 is left
        // out because the list is still untouched there.
        returns += Layer(comics).moves.size() == 2 && frame > 0 ? 1 : 0;
    }
    EXPECT_FLOAT_EQ(furthest, 100.0f);
    EXPECT_GT(returns, 2);
}

// Both rotations act at once: dest 0 turns by +3 and dest -1 by -1, a net 2 degrees a frame, so
// four frames give 8. The scale climbs from 1 to 2 in the same four steps of 0.25.
TEST_F(ComicsAnimation, RotationsScalesAndPictureChanges) {
    Start();
    Quill::Comics* comics = Play(Scene(1, R"(<Object_1 image="comics/test/box" x="10" y="10"/>
        <Rotate_1 speed="3" dest="0" end="0.5"/><Rotate_2 speed="1" dest="-1" end="0.5"/>
        <Scale_1 scale="2" speed="0.25"/>
        <Image_1 image="comics/test/coin" x="70" y="80" start="0.3"/>
        <Object_2 image="comics/test/box" x="10" y="10"/><Image_2 image="comics/test/coin" dontChangeCoords="1"/>)",
                                       " end=\"1000\""));
    Frame(4);
    EXPECT_TRUE(Object(comics).rotating);
    EXPECT_FLOAT_EQ(Object(comics).angle, 8.0f);
    EXPECT_FLOAT_EQ(Object(comics).scale, 2.0f);
    EXPECT_FLOAT_EQ(Object(comics).x, 10.0f);
    // With dontChangeCoords the object takes the coin's picture, 20 wide instead of 40, but stays
    // at x 10.
    EXPECT_FLOAT_EQ(Object(comics, 1).x, 10.0f);
    EXPECT_EQ(Object(comics, 1).image->GetWidth(), 20);
    Frame(60);
    // The rotations end in the frame whose clock step reaches half a second,
    // the 50th: 49 steps. The picture changed at 0.3 s.
    EXPECT_TRUE(Object(comics).rotations.empty());
    EXPECT_FLOAT_EQ(Object(comics).angle, 2.0f * 49);
    EXPECT_FLOAT_EQ(Object(comics).x, 70.0f);
    EXPECT_EQ(Object(comics).image->GetWidth(), 20);
}

// onStart names action 7 where the list has one, and nothing may happen. The removals go by id,
// not by position: value 5 takes out the first layer and leaves the one with id 6.
TEST_F(ComicsAnimation, ActionsRemovePicturesAndNumbersBeyondTheListNameNothing) {
    Start();
    Quill::Comics* comics = Play(Scene(1, R"(
        <Action_1><RemoveObj_1 value1="2"/><RemoveLay_1 value1="5"/></Action_1>
        <Object_1 id="1" image="comics/test/box" onStart="7" onEnd="1"/><Move_1 x="20" speed="10"/>
        <Object_2 id="2" image="comics/test/box"/>
        <Layer_1 id="5" image="comics/test/coin"/><Layer_2 id="6" image="comics/test/coin"/>)",
                                       " end=\"1000\""));
    Frame();
    EXPECT_EQ(comics->CurrentScene()->objects.size(), 2u);
    Frame();
    // The move ended on the second frame: the onEnd action ran at once.
    ASSERT_EQ(comics->CurrentScene()->objects.size(), 1u);
    EXPECT_EQ(Object(comics).id, 1);
    ASSERT_EQ(comics->CurrentScene()->layers.size(), 1u);
    EXPECT_EQ(Layer(comics).id, 6);
    // Further frames must not remove anything more once the move has ended.
    Frame(5);
    EXPECT_EQ(comics->CurrentScene()->objects.size(), 1u);
}

TEST_F(ComicsAnimation, AZoomClampsItsViewToTheBackgroundAndComesBack) {
    Start();
    struct Case {
        int x, y;
    };
    // Two opposite corners and the centre: the corners need clamping, the centre does not.
    for (const Case& c : {Case{0, 0}, Case{800, 600}, Case{400, 300}}) {
        Quill::Comics* comics =
            Play(Scene(1,
                       "<Zoom_1 x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) +
                           R"(" start_time="0" end_time="100" speed="10" zoom="2" zoomoutspeed="10"/>)",
                       " end=\"1000\""));
        Frame(5);
        const float zoom = comics->GetZoom();
        // Speed 10 adds 0.1 a frame, so five frames lead from 1 to 1.5. The view is then 533.3 x
        // 400, and its left edge is 0, 266.7 or 133.3 for the three points.
        EXPECT_NEAR(zoom, 1.5f, 1e-4);
        const double width = 800 / zoom, height = 600 / zoom;
        const double x = std::clamp(c.x - width / 2, 0.0, 800 - width);
        const double y = std::clamp(c.y - height / 2, 0.0, 600 - height);
        EXPECT_NEAR(comics->GetViewX(), x, 1e-3) << c.x;
        EXPECT_NEAR(comics->GetViewY(), y, 1e-3) << c.y;
        // Reached, it turns back and leaves the scene at magnification 1.
        ASSERT_TRUE(FrameUntil([&] { return comics->CurrentScene()->zooms.empty(); }, 100));
        EXPECT_FLOAT_EQ(comics->GetZoom(), 1.0f);
        EXPECT_EQ(comics->GetViewX(), 0.0);
        EXPECT_EQ(comics->GetViewY(), 0.0);
        game.Stage().Pop(0, 0);
    }
}

TEST_F(ComicsAnimation, TheZoomedViewShowsTheBackgroundAndItsPicturesTogether) {
    // A background twice the screen's size in quarters of four colours,
    // fitted to the screen at magnification 1.
    const uint32_t quarters[4] = {comicstest::kSky, comicstest::kGrass, 0x8A5530, 0x9A6CC4};
    game.WriteDataFile("data/comics/test/big.png", gametest::PicturePng(1600, 1200, [&](int x, int y) {
                           // Row adds 2 and column adds 1 to the index, so the bottom right
                           // quarter is number 3.
                           return quarters[(y >= 600 ? 2 : 0) + (x >= 800 ? 1 : 0)];
                       }));
    Start();
    // Speed 100 adds a whole 1.0 in one frame, so the zoom is at its full 2 after the first.
    Quill::Comics* comics = Play(R"(<Scene_1><Background image="comics/test/big" end="1000"/>
                <Object_1 image="comics/test/box" x="1500" y="1100"/>
                <Zoom_1 x="1600" y="1200" start_time="0" end_time="100" speed="100" zoom="2" zoomoutspeed="1"/>
            </Scene_1>)");
    Frame();
    ASSERT_FLOAT_EQ(comics->GetZoom(), 2.0f);
    // The view is 533 x 400 background pixels, kept inside the corner.
    EXPECT_NEAR(comics->GetViewX(), 1600 - 800 / 1.5, 1e-3);
    EXPECT_NEAR(comics->GetViewY(), 1200 - 600 / 1.5, 1e-3);
    const gametest::Screenshot shot = game.TakeScreenshot();
    EXPECT_EQ(shot.At(100, 150), quarters[3]);
    EXPECT_EQ(shot.At(790, 470), quarters[3]);
    // The box is scaled by 1.5 with the background: (1500, 1100) is on
    // screen at 1.5 x (433.3, 300).
    EXPECT_EQ(shot.At(652, 452), comicstest::kRed);
    EXPECT_EQ(shot.At(708, 508), comicstest::kRed);
    EXPECT_EQ(shot.At(646, 480), quarters[3]);
    EXPECT_EQ(shot.At(680, 514), quarters[3]);
}

} // namespace
