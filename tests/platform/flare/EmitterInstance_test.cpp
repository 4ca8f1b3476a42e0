// Emitter instances on the game's fixed step: when particles are born and
// where, how they move, when an instance stops emitting and dies, the
// offset, world and local space, and how they reach the device.
#include "platform/flare/FlareTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace flaretest;

namespace {

// Inline layer XML is loaded through the fixture, and an instance is then driven in the game's
// rhythm: Tick advances it and parks it at (-1000, -1000), Place moves it to a real position at
// the current clock. Frame draws and returns the recorded quads, so births, motion and colour are
// judged from what reached the device, and lifetime from IsAlive. Instances stay in the fixture's
// list until TearDown deletes them. A test that loads again in the same body has to call Reset
// first, because Load overwrites the file pointer.
class EmitterInstanceTest : public FlareTest {};

TEST_F(EmitterInstanceTest, BurstGoesOffOnceAtTheFirstRealPlaceAndNeverWhileParked) {
    Load(R"(<Layer burst="5" life="5" size="4"/>)");
    auto* e = Start();
    for (int i = 0; i < 10; ++i)
        Tick(e);
    EXPECT_TRUE(Frame(e).empty());
    EXPECT_NE(e->IsAlive(), 0) << "a burst still to come keeps the instance alive";

    Place(e, 100, 50);
    auto quads = Frame(e);
    ASSERT_EQ(quads.size(), 5u);
    for (const Quad& q : quads) {
        EXPECT_FLOAT_EQ(q.CentreX(), 100);
        EXPECT_FLOAT_EQ(q.CentreY(), 50);
        EXPECT_FLOAT_EQ(q.Width(), 4);
    }
    // These 0.2 s are far shorter than the 5 s life, so a count other than five would mean the
    // burst fired again or particles were lost.
    for (int i = 0; i < 20; ++i) {
        Tick(e);
        Place(e, 100, 50);
    }
    EXPECT_EQ(Frame(e).size(), 5u);
}

TEST_F(EmitterInstanceTest, ParticlesMoveByTheirSpeedGravityAndDrag) {
    struct MotionCase {
        const char* layer;
        int ticks;
        // A plain step-by-step sum for gravity can be off by g * t * dt / 2, here 200 * 1 * 0.01 /
        // 2 = 1 px, which the tolerance of 2 covers.
        float x, y, tolerance;
    };
    // Exact for constant speed; within one step's error for gravity and drag
    // (y = g t^2 / 2, x = v (1 - e^-t)).
    const MotionCase kCases[] = {
        {R"(speed="100" angle="0" cone="0")", 50, 50.0f, 0.0f, 0.01f},
        {R"(speed="40" angle="90" cone="0")", 100, 0.0f, 40.0f, 0.01f},
        {R"(gravity="200")", 100, 0.0f, 100.0f, 2.0f},
        {R"(speed="100" angle="0" cone="0" drag="1")", 100, 63.2f, 0.0f, 1.0f},
    };
    for (const MotionCase& c : kCases) {
        SCOPED_TRACE(c.layer);
        // One particle with a 10 s life outlasts the longest run of 1 s, so exactly one quad is
        // left to measure.
        Load(std::string(R"(<Layer burst="1" life="10" )") + c.layer + "/>");
        auto* e = Start();
        Place(e, 0, 0);
        for (int i = 0; i < c.ticks; ++i)
            Tick(e);
        const auto quads = Frame(e);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].CentreX(), c.x, c.tolerance);
        EXPECT_NEAR(quads[0].CentreY(), c.y, c.tolerance);
        Reset();
    }
}

TEST_F(EmitterInstanceTest, TheSameCallsDrawTheSameParticlesEveryRun) {
    const char* kLayer = R"(<Layer sprite="star" rate="200" loop="1" life="0.3..0.9" speed="20..90" cone="120"
        size="4..12" spin="-90..90" rotation="0..360" colors="ff0000 00ff00 0000ff" twinkle="6" wobble="3"/>)";
    // Reset ends a run with a new library and the clock back at 0. Both matter, since the clock is
    // passed to every Advance and Move and would otherwise differ between the runs.
    auto run = [&] {
        Load(kLayer);
        auto* e = Start();
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 60; ++i) {
            Tick(e);
            Place(e, float(i * 3), 100.0f - float(i));
            for (const Quad& q : Frame(e)) {
                // Raw bytes make the comparison exact, so even the smallest float difference
                // fails. Texture pointers are left out because each run makes new textures.
                auto put = [&bytes](const void* p, size_t n) {
                    bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
                };
                put(q.x, sizeof q.x);
                put(q.y, sizeof q.y);
                put(&q.colour, sizeof q.colour);
            }
        }
        Reset();
        return bytes;
    };
    const auto first = run();
    // Two empty runs would also be equal. A quad adds 16 + 16 + 4 = 36 bytes, so passing takes at
    // least 28 quads.
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, run());
}

TEST_F(EmitterInstanceTest, RateEmissionEndsAndTheInstanceDiesWithItsLastParticle) {
    Load(R"(<Layer rate="100" duration="0.5" life="0.3" alphaCurve="1@0 1@1"/>)");
    auto* e = Start();
    int mostDrawn = 0;
    // Fifty ticks of 0.01 s cover exactly the 0.5 s of emission, so the instance has to be alive
    // throughout.
    for (int i = 0; i < 50; ++i) {
        Tick(e);
        Place(e, 10, 10);
        mostDrawn = std::max(mostDrawn, int(Frame(e).size()));
        EXPECT_NE(e->IsAlive(), 0);
    }
    EXPECT_NEAR(mostDrawn, 30, 1) << "100 a second living 0.3 s";
    // Emission is over: what is left dies within one life.
    for (int i = 0; i < 25; ++i) {
        Tick(e);
        Place(e, 10, 10);
        EXPECT_NE(e->IsAlive(), 0);
    }
    // At about 0.75 s only particles born after 0.45 s are still living: 0.05 s of emission at 100
    // a second, or about five.
    EXPECT_LT(Frame(e).size(), 10u);
    for (int i = 0; i < 10; ++i) {
        Tick(e);
        Place(e, 10, 10);
    }
    // By now 0.35 s have passed since emission ended, longer than the 0.3 s life, so the last
    // particle is gone and the instance with it.
    EXPECT_TRUE(Frame(e).empty());
    EXPECT_EQ(e->IsAlive(), 0);
}

TEST_F(EmitterInstanceTest, ALoopingLayerEmitsWhileItIsPlacedAndStopsWhenOnlyParked) {
    Load(R"(<Layer rate="50" loop="1" life="0.5"/>)");
    auto* e = Start();
    for (int i = 0; i < 1000; ++i) {
        Tick(e);
        Place(e, 10, 10);
    }
    // The steady number is 50 a second times 0.5 s, or 25, and 20 leaves room for rounding at
    // either end.
    EXPECT_GT(Frame(e).size(), 20u) << "still emitting after 10 s";
    // Without Place the instance sees only parking moves. After 0.6 s the particles of 0.5 s life
    // have run out, and a layer that went on emitting would still show some.
    for (int i = 0; i < 60; ++i)
        Tick(e);
    EXPECT_TRUE(Frame(e).empty()) << "a retired instance only passes time";
}

TEST_F(EmitterInstanceTest, OffsetIsAbsolute) {
    Load(R"(<Layer burst="1" life="5"/>)");
    auto* e = Start();
    Place(e, 20, 30);
    // The second identical call tells setting from adding: a summed offset would give 20 + 20 = 40
    // for x instead of 30.
    e->Offset(10, 5, 0);
    e->Offset(10, 5, 0);
    auto quads = Frame(e);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].CentreX(), 30);
    EXPECT_FLOAT_EQ(quads[0].CentreY(), 35);
    // A zero offset brings the particle back to 20 without another Place, so the offset must not
    // be baked into the stored position.
    e->Offset(0, 0, 0);
    EXPECT_FLOAT_EQ(Frame(e)[0].CentreX(), 20);
}

TEST_F(EmitterInstanceTest, WorldParticlesStayWhereBornAndLocalOnesRideAlong) {
    LoadEmitters(R"(<Emitter id="1"><Layer burst="1" life="5" space="world"/></Emitter>
                    <Emitter id="2"><Layer burst="1" life="5" space="local"/></Emitter>)");
    auto* world = Start(1);
    auto* local = Start(2);
    // The first Place gives birth to the burst at the origin, and the second moves the instance
    // after a parking move has come between.
    for (auto* e : {world, local}) {
        Place(e, 0, 0);
        Tick(e);
        Place(e, 50, 20);
    }
    EXPECT_FLOAT_EQ(Frame(world)[0].CentreX(), 0);
    EXPECT_FLOAT_EQ(Frame(local)[0].CentreX(), 50);
    EXPECT_FLOAT_EQ(Frame(local)[0].CentreY(), 20);
    Tick(local);
    EXPECT_FLOAT_EQ(Frame(local)[0].CentreX(), 50) << "a parked move leaves local particles in place";
}

TEST_F(EmitterInstanceTest, RateEmissionFillsThePathSinceTheLastPlace) {
    // 10.5 particles a step: ten now, the half carried to the next.
    Load(R"(<Layer rate="1050" loop="1" life="5"/>)");
    auto* e = Start();
    // This sets the start of the path. The parking move inside the next Tick must not count as
    // part of it, or particles would be strewn towards -1000.
    Place(e, 0, 0);
    Tick(e);
    Place(e, 100, 0);
    auto quads = Frame(e);
    ASSERT_EQ(quads.size(), 10u);
    std::vector<float> xs;
    for (const Quad& q : quads)
        xs.push_back(q.CentreX());
    // Sorting keeps the test independent of the order in which the particles are drawn.
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs.back(), 100);
    // Ten births over 100 px fall at 10, 20 and so on to 100: the newest at the new place and none
    // at the old one.
    EXPECT_FLOAT_EQ(xs.front(), 10);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], 10, 0.01);
}

TEST_F(EmitterInstanceTest, EvenBurstsSpreadAroundTheConeAndRadialOnesAimAwayFromTheCentre) {
    LoadEmitters(R"(<Emitter id="1"><Layer burst="4" even="1" speed="100" cone="360" life="5"/></Emitter>
                    <Emitter id="2"><Layer burst="4" even="1" speed="100" radial="1" area="ring" width="10"
                                           life="5"/></Emitter>)");
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        auto* e = Start(number);
        Place(e, 0, 0);
        for (int i = 0; i < 10; ++i)
            Tick(e);
        std::vector<std::pair<float, float>> at;
        // Rounding removes the small float errors of sine, cosine and stepping, so whole pixels
        // can be compared exactly. A negative zero still compares equal to 0.
        for (const Quad& q : Frame(e))
            at.emplace_back(std::round(q.CentreX()), std::round(q.CentreY()));
        std::sort(at.begin(), at.end());
        // Ten steps of 100 px/s, from the centre or from the ring 10 px out.
        const float r = number == 1 ? 10.0f : 20.0f;
        const std::vector<std::pair<float, float>> expected = {{-r, 0}, {0, -r}, {0, r}, {r, 0}};
        EXPECT_EQ(at, expected);
        // Both emitters come from one file, so no Reset is needed. Only the clock goes back, to
        // let the second instance start at time 0 too.
        clock = 0;
    }
}

TEST_F(EmitterInstanceTest, LayersDrawInFileOrderWithTheirOwnBlendSpriteAndColour) {
    Load(R"(<Layer sprite="spark" blend="add" burst="1" life="5" colors="ff8000" alphaCurve="0.5@0 0.5@1"/>
            <Layer sprite="puff" blend="normal" burst="2" life="5" colors="102030"
                   colorCurve="*@0 ffffff@1" alphaCurve="1@0 0@1"/>)");
    auto* e = Start();
    Place(e, 0, 0);
    auto quads = Frame(e);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_TRUE(quads[0].additive);
    // Half alpha is 0.5 * 255 = 127.5, which rounds up to 0x80.
    EXPECT_EQ(quads[0].colour, 0x80FF8000u);
    EXPECT_FALSE(quads[1].additive);
    EXPECT_EQ(quads[1].colour, 0xFF102030u);
    EXPECT_NE(quads[0].texture, quads[1].texture);
    // The corners run round the quad from u, v = 0, 0, so corners 0 and 1 span the full width of
    // the texture.
    const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quads[1].u[k], kU[k]);
        EXPECT_EQ(quads[1].v[k], kV[k]);
    }
    // A quarter through its life the colour and alpha curves are a quarter on.
    for (int i = 0; i < 125; ++i)
        Tick(e);
    quads = Frame(e);
    ASSERT_EQ(quads.size(), 3u);
    // After 1.25 s of 5, red is 16 + 239 / 4 = 75.75, rounded to 0x4C. Green and blue likewise
    // reach 0x58 and 0x64, and alpha is 0.75 * 255 = 191.25, or 0xBF.
    EXPECT_EQ(quads[1].colour, 0xBF4C5864u);
}

TEST_F(EmitterInstanceTest, LongLayersDrawInSeveralBatches) {
    Load(R"(<Layer burst="1500" cap="2000" life="5"/>)");
    auto* e = Start();
    Place(e, 5, 5);
    // The device adds up the quads of all draw calls until they are taken, so a batch lost or
    // drawn twice would change the total.
    EXPECT_EQ(Frame(e).size(), 1500u);
}

TEST_F(EmitterInstanceTest, TheCapBoundsLiveParticles) {
    // One step would give 5000 * 0.01 = 50 births, already above the cap, and nothing dies within
    // the 0.3 s run, so the count must sit at exactly 40.
    Load(R"(<Layer rate="5000" loop="1" life="5" cap="40"/>)");
    auto* e = Start();
    for (int i = 0; i < 30; ++i) {
        Tick(e);
        Place(e, 5, 5);
    }
    EXPECT_EQ(Frame(e).size(), 40u);
}

TEST_F(EmitterInstanceTest, PrepareMakesWhatUsedSpritesNeedAndUnprepareFreesIt) {
    Load(R"(<Layer sprite="star" burst="1"/><Layer sprite="star" burst="1"/><Layer sprite="ring" burst="1"/>)");
    EXPECT_EQ(device.texturesMade, 2);
    // The two star layers share one texture, which is why three layers need only two.
    EXPECT_EQ(device.liveObjects, 5) << "two textures, their bitmaps and one vertex buffer";
    auto* e = Start();
    Place(e, 0, 0);
    // The instance outlives the prepared objects here, and TearDown unprepares the file once more,
    // so a second call must do no harm.
    file->Unprepare();
    EXPECT_EQ(device.liveObjects, 0);
    EXPECT_TRUE(Frame(e).empty()) << "an unprepared file's instances draw nothing";
}

TEST_F(EmitterInstanceTest, EveryDrawSetsItsBlendFirst) {
    Load(R"(<Layer blend="normal" burst="1" life="5"/>)");
    auto* e = Start();
    Place(e, 0, 0);
    // This imitates a blend left behind by other drawing. A layer that relied on the state already
    // in force would be recorded as additive.
    device.additive = true;
    const auto quads = Frame(e);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FALSE(quads[0].additive);
    EXPECT_EQ(device.renderStateCalls, 1);
}

} // namespace
