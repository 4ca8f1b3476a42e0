// The particle manager on the software device with a small effect file of
// its own: how effects at a point, flying and following effects live and
// end, their keys and values, visibility, the offset, dropped emitters and
// a manager without its file or before Init.
#include "game/shell/TParticleManager.h"

#include "framework/graphics/QuillImage.h"
#include "support/ChildProcess.h"
#include "support/ScreenPixelFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

using Quill::TParticleManager;

namespace {

// 1: one white dot living 1 s; 2: a trail of dots for following;
// 3: inert; 4: one white dot that lives long.
const char* kEffects = R"(<Flare version="1">
  <Emitter id="1"><Layer burst="1" life="1" size="12" alphaCurve="1@0 1@1"/></Emitter>
  <Emitter id="2"><Layer rate="50" loop="1" life="0.5" size="6"/></Emitter>
  <Emitter id="3"/>
  <Emitter id="4"><Layer burst="1" life="100" size="8" alphaCurve="1@0 1@1"/></Emitter>
</Flare>)";

// The manager reads its effects by a path relative to the current folder, so each test runs inside
// a temporary folder holding the small effect file and goes back to the old one at the end.
class ParticleManagerTest : public testsupport::ScreenPixelTest {
protected:
    void SetUp() override {
        ScreenPixelTest::SetUp();
        std::filesystem::create_directories(folder.file("data/particles"));
        testsupport::writeFile(folder.file("data/particles/1.flare"), kEffects);
        // getcwd returns the buffer it was given, or null when it fails, so comparing the pointers
        // is the check for failure.
        ASSERT_EQ(::getcwd(oldFolder, sizeof oldFolder), oldFolder);
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        // Must come after the change of folder, or Init would look for the file in the wrong
        // place.
        manager.Init();
    }
    void TearDown() override {
        // The manager lets go of its things while the base fixture is still set up. The folder is
        // left before the fixture's members, the temporary folder among them, are destroyed.
        manager.Release();
        EXPECT_EQ(::chdir(oldFolder), 0);
        ScreenPixelTest::TearDown();
    }

    // n fixed updates, each with one drawn frame's flying step.
    void Steps(int n) {
        // The two calls keep different clocks. Update ages the particles and the retired effects;
        // UpdateFlying moves live effects, counts their dwelling and retires them. Tests that need
        // one clock alone call it directly.
        for (int i = 0; i < n; ++i) {
            manager.Update();
            manager.UpdateFlying(1.0f);
        }
    }
    std::vector<uint32_t> Drawn() {
        // Clearing first leaves only the manager's own drawing in the picture, and the render
        // target has to be ended before it is captured.
        clearTo(0x000000);
        manager.Draw(screen.get());
        Quill::Graphics::EndRenderTarget();
        return capture();
    }
    // A picture of rows x columns cels in one colour, held by an image-manager
    // style entry as screens hold theirs.
    Quill::SharedItemRef<Quill::QuillImage> Picture(int w, int h, int rows, int columns, uint32_t rgb) {
        auto entry = std::make_shared<Quill::SharedItem<Quill::QuillImage>>();
        auto* image = new Quill::QuillImage;
        // Turns 0xRRGGBB into the byte order of the bits, with alpha on top and red lowest:
        // 0xFF0000 becomes 0xFF0000FF. Green keeps its place.
        const uint32_t pixel = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
        std::vector<uint32_t> pixels(size_t(w) * h, pixel);
        image->SetBits(pixels.data(), w, h);
        image->SetRows(rows);
        image->SetCols(columns);
        entry->SetItem(image);
        return Quill::SharedItemRef<Quill::QuillImage>(entry);
    }
    // An effect that is gone gives NAN, which fails each near or equal check and makes a loop
    // condition such as X < 39 false, so no caller goes on with a stale position.
    float X(int key) const { return manager.FindEffect(key) ? manager.FindEffect(key)->x : NAN; }

    testsupport::TempFolder folder;
    char oldFolder[4096] = {};
    TParticleManager manager;
};

TEST_F(ParticleManagerTest, APointEffectDwellsFiveThirdsOfItsLengthAndItsParticlesStayFiveSeconds) {
    // A length of 30 dwells 30 * 5 / 3 = 50 flying steps: the effect is live after 49 and retired
    // by the fiftieth.
    const int key = manager.SpawnEffectAt(4, 32, 32, 30);
    Steps(49);
    EXPECT_TRUE(manager.IsEffectActive(key));
    EXPECT_EQ(manager.FindEffect(key)->dwellCount, 49);
    EXPECT_EQ(manager.FindEffect(key)->x, 32);
    EXPECT_GT(at(Drawn(), 32, 32), 0x808080u);
    // Only the flying step is taken here, so the effect retires without using up any of the
    // updates counted below.
    manager.UpdateFlying(1.0f);
    EXPECT_FALSE(manager.IsEffectActive(key));
    EXPECT_EQ(manager.GetLiveCount(), 0);
    ASSERT_EQ(manager.GetRetiredCount(), 1);

    // Five seconds are 500 updates, at 100 a second: after 499 the retired effect is still kept,
    // and one more removes it.
    for (int i = 0; i < 499; ++i)
        manager.Update();
    EXPECT_EQ(manager.GetRetiredCount(), 1);
    EXPECT_GT(at(Drawn(), 32, 32), 0x808080u) << "a retired effect's particles go on";
    manager.Update();
    EXPECT_EQ(manager.GetRetiredCount(), 0);
    EXPECT_EQ(at(Drawn(), 32, 32), 0u);
}

TEST_F(ParticleManagerTest, AFlyingEffectKeepsItsSpeedUntilFiftyPixelsOutThenSlowsAndRetiresOnArrival) {
    const int key = manager.SpawnFlyingEffect(3, 0, 0, 300, 0, 10, 'f');
    // Step 25 ends at x 250, just 50 pixels out, and step 26 still covers the full 10, so slowing
    // shows first in the step that starts at 260.
    for (int i = 1; i <= 26; ++i) {
        manager.UpdateFlying(1.0f);
        ASSERT_NEAR(X(key), 10.0f * float(i), 1e-3) << "step " << i;
    }
    manager.UpdateFlying(1.0f);
    // Within 50 pixels the step is distance * (speed - 0.8) / 50 + 0.8. At 40 out that is 40 * 9.2
    // / 50 + 0.8 = 8.16, which leads to 268.16. At 50 out it gives the full 10, so the speed has
    // no jump.
    EXPECT_NEAR(X(key), 260.0f + 40.0f * 9.2f / 50.0f + 0.8f, 1e-3) << "8.16 at 40 px out";
    float before = X(key), last = before;
    int steps = 27;
    // Positions are noted before each step, since a retired effect has none. At the end before is
    // where the retiring step began and last is where the one before it began: the first must lie
    // within 0.8 of the target, the second must not.
    while (manager.IsEffectActive(key) && steps < 200) {
        last = before;
        before = X(key);
        manager.UpdateFlying(1.0f);
        ++steps;
    }
    EXPECT_LT(steps, 200);
    EXPECT_LE(std::fabs(300.0f - before), 0.8f) << "retired on the first step within 0.8 px";
    EXPECT_GT(std::fabs(300.0f - last), 0.8f);
    EXPECT_EQ(manager.GetRetiredCount(), 1);
}

TEST_F(ParticleManagerTest, SlowAndStoppedSpeedsStillArrive) {
    for (float speed : {0.0f, -5.0f, 0.8f, 0.5f}) {
        const int key = manager.SpawnFlyingEffect(3, 0, 0, 10, 0, speed, 'f');
        int steps = 0;
        while (manager.IsEffectActive(key) && steps < 100) {
            manager.UpdateFlying(1.0f);
            ++steps;
        }
        // At the arrival speed of 0.8 the 10 pixels take 12.5 steps, so 20 leaves room without
        // letting a slower flight pass.
        EXPECT_LT(steps, 20) << "speed " << speed;
    }
    const int key = manager.SpawnFlyingEffect(3, 0, 0, 10, 0, 0.0f, 'f');
    manager.UpdateFlying(1.0f);
    EXPECT_FLOAT_EQ(X(key), 0.8f) << "a speed of 0 flies at the arrival speed";
}

TEST_F(ParticleManagerTest, ValueMaxEndsAnEffectAtItsNextStepAtTheTarget) {
    const int point = manager.SpawnEffectAt(3, 5, 5, 1000);
    const int flying = manager.SpawnEffect(3, 0, 0, 40, 0, 1000, 5, 'f');
    // Same path, speed and length as flying but without the value set to its maximum, so any
    // difference between the two comes from that call alone.
    const int twin = manager.SpawnEffect(3, 0, 0, 40, 0, 1000, 5, 'f');
    manager.SetEffectValueMax(point);
    manager.SetEffectValueMax(flying);
    manager.UpdateFlying(1.0f);
    EXPECT_FALSE(manager.IsEffectActive(point));
    // The flight starts only 40 pixels out and so slows all the way; the loop stops about a pixel
    // short, before the arrival.
    while (manager.IsEffectActive(flying) && X(flying) < 39.0f)
        manager.UpdateFlying(1.0f);
    EXPECT_TRUE(manager.IsEffectActive(flying)) << "on its way nothing changes";
    for (int i = 0; i < 20 && manager.IsEffectActive(flying); ++i)
        manager.UpdateFlying(1.0f);
    EXPECT_FALSE(manager.IsEffectActive(flying));
    EXPECT_TRUE(manager.IsEffectActive(twin));
    // A count of 1 means the twin has just begun its dwelling. The marked effect therefore ended
    // on the very step of its arrival and did not dwell at all.
    EXPECT_EQ(manager.FindEffect(twin)->dwellCount, 1) << "the twin arrived on the same step";
}

TEST_F(ParticleManagerTest, StopActsOnFollowingEffectsOnly) {
    const int point = manager.SpawnEffectAt(3, 5, 5, 30);
    const int flying = manager.SpawnFlyingEffect(3, 0, 0, 300, 0, 10, 'f');
    float fx = 5, fy = 6;
    const int following = manager.AddEffect(2, &fx, &fy, false);
    // For a following effect the answer is false while it runs and true only between its stop and
    // the next flying step. False alone therefore does not mean it is gone; its position shows
    // that it lives.
    EXPECT_FALSE(manager.IsEffectActive(following)) << "a running following effect";
    manager.StopEffect(point);
    manager.StopEffect(flying);
    manager.UpdateFlying(1.0f);
    EXPECT_TRUE(manager.IsEffectActive(point));
    EXPECT_FLOAT_EQ(X(flying), 10);
    EXPECT_FLOAT_EQ(X(following), 5);
    // The manager keeps the addresses of the two floats and reads them at each flying step, so a
    // change shows up without another call.
    fx = 20;
    manager.UpdateFlying(1.0f);
    EXPECT_FLOAT_EQ(X(following), 20);
    EXPECT_FLOAT_EQ(manager.FindEffect(following)->y, 6);

    // The owner may free the followed point as soon as it stops the effect.
    auto point2 = std::make_unique<float[]>(2);
    point2[0] = 40;
    point2[1] = 7;
    const int freed = manager.AddEffect(2, &point2[0], &point2[1], false);
    manager.UpdateFlying(1.0f);
    // The stop has to come before the floats are freed, because a running effect would read them
    // at the next flying step.
    manager.StopEffect(freed);
    point2.reset();

    manager.StopEffect(following);
    EXPECT_TRUE(manager.IsEffectActive(following)) << "stopped, not yet retired";
    manager.UpdateFlying(1.0f);
    EXPECT_FALSE(manager.IsEffectActive(following));
    EXPECT_FALSE(manager.IsEffectActive(freed));
    // The two stopped followers are retired; the point and the flight, which StopEffect left
    // alone, are still live.
    EXPECT_EQ(manager.GetRetiredCount(), 2);
    EXPECT_TRUE(manager.IsEffectActive(point));
}

TEST_F(ParticleManagerTest, KeysCountUpFromZeroAndComeBackWhenFree) {
    float x = 0, y = 0;
    EXPECT_EQ(manager.AddEffect(2, &x, &y, false), 0);
    EXPECT_EQ(manager.AddEffect(2, &x, &y, false), 1);
    EXPECT_EQ(manager.SpawnEffectAt(3, 1, 1, 0), 2);
    // A length of 0 retires the effect at its first flying step, and that alone gives key 2 back
    // for the next spawn.
    manager.UpdateFlying(1.0f);
    EXPECT_EQ(manager.FindEffect(2), nullptr);
    EXPECT_EQ(manager.SpawnEffectAt(3, 1, 1, 0), 2);
    manager.StopEffect(0);
    manager.StopEffect(1);
    manager.UpdateFlying(1.0f);
    EXPECT_EQ(manager.GetLiveCount(), 0);
    // With every key free again the count starts from the lowest one, 0, and does not go on from
    // 3.
    EXPECT_EQ(manager.SpawnEffectAt(3, 1, 1, 0), 0);
}

TEST_F(ParticleManagerTest, AnInvisibleEffectMovesButDrawsNeitherParticlesNorPicture) {
    // 20 x 16 pixels in 5 columns and 4 rows make cels of 4 x 4.
    const auto picture = Picture(20, 16, 4, 5, 0x00FF00);
    manager.SetImage(picture);
    manager.SetFrameDelay(10);
    const int flying = manager.SpawnFlyingEffect(3, 10, 30, 200, 30, 1, 'F');
    const int dot = manager.SpawnEffectAt(4, 48, 10, 1000);
    manager.SetEffectVisible(flying, false);
    manager.SetEffectVisible(dot, false);
    Steps(5);
    // Hidden effects still move: 10 + 5 steps of 1 = 15.
    EXPECT_FLOAT_EQ(X(flying), 15);
    // The mask leaves out the top byte, so only the colour has to be black.
    for (uint32_t p : Drawn())
        ASSERT_EQ(p & 0xFFFFFF, 0u);
    manager.SetEffectVisible(flying, true);
    manager.SetEffectVisible(dot, true);
    const auto p = Drawn();
    // The 4 x 4 cel centred on the effect: drawn from (15 - 2, 30 - 2).
    EXPECT_EQ(at(p, 13, 28), 0x00FF00u);
    // The cel covers x 13 to 16 and y 28 to 31. This is its last corner; the next two checks lie
    // one pixel outside on either side.
    EXPECT_EQ(at(p, 16, 31), 0x00FF00u);
    EXPECT_EQ(at(p, 12, 28), 0u);
    EXPECT_EQ(at(p, 17, 28), 0u);
    EXPECT_GT(at(p, 48, 10), 0x808080u);
}

TEST_F(ParticleManagerTest, ThePictureTurnsACelEveryDelayPlusOneStepsAndWraps) {
    const auto picture = Picture(20, 16, 4, 5, 0xFFFFFF);
    manager.SetImage(picture);
    manager.SetFrameDelay(10);
    float x = 30, y = 30;
    // A following effect has no length to run out, so it lasts through all 220 steps.
    const int key = manager.AddEffect(3, &x, &y, true);
    for (int i = 0; i < 10; ++i)
        manager.UpdateFlying(1.0f);
    EXPECT_EQ(manager.FindEffect(key)->cel, 0);
    manager.UpdateFlying(1.0f);
    EXPECT_EQ(manager.FindEffect(key)->cel, 1);
    // The cel is already 1 here; 19 more turns of 11 steps each bring it to 20, which wraps to 0.
    for (int i = 0; i < 11 * 19; ++i)
        manager.UpdateFlying(1.0f);
    EXPECT_EQ(manager.FindEffect(key)->cel, 0) << "20 cels, then the first again";
}

TEST_F(ParticleManagerTest, AnEmitterSilentForTwoSecondsIsDroppedAndItsEffectStays) {
    // Emitter 3 is silent from the start and goes after about 200 updates. The dot of emitter 1
    // lives 100 updates first, so its emitter goes near 300, checked with 5 on either side.
    const struct { int number, keptAfter, goneAfter; } kCases[] = {{3, 200, 202}, {1, 295, 305}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.number);
        const int key = manager.SpawnEffectAt(c.number, 10, 10, 100000);
        Steps(c.keptAfter);
        EXPECT_EQ(manager.GetEmitterCount(key), 1);
        Steps(c.goneAfter - c.keptAfter);
        EXPECT_EQ(manager.GetEmitterCount(key), 0);
        EXPECT_TRUE(manager.IsEffectActive(key));
        // Ends the effect, which would otherwise dwell on, before the next case spawns its own.
        manager.SetEffectValueMax(key);
        Steps(1);
    }
}

TEST_F(ParticleManagerTest, TheOffsetMovesLiveEffectsOnly) {
    manager.SpawnEffectAt(4, 20, 32, 1000);
    // Length 0: this one is retired by the single step below, while its particle lives on to be
    // drawn.
    manager.SpawnEffectAt(4, 44, 32, 0);
    Steps(1);
    ASSERT_EQ(manager.GetRetiredCount(), 1);
    manager.SetOffset(0, 16);
    // Repeated on purpose: the live dot is found at 32 + 16 = 48 and not at 64, so the offset is
    // replaced, not added up.
    manager.SetOffset(0, 16);
    const auto p = Drawn();
    EXPECT_EQ(at(p, 20, 32), 0u);
    EXPECT_GT(at(p, 20, 48), 0x808080u);
    EXPECT_GT(at(p, 44, 32), 0x808080u);
    EXPECT_EQ(at(p, 44, 48), 0u);
}

TEST_F(ParticleManagerTest, BeforeInitNothingHappens) {
    TParticleManager idle;
    float x = 0, y = 0;
    // Both calls give key 0 although no effect is made, so before Init a key tells nothing about
    // success.
    EXPECT_EQ(idle.SpawnEffectAt(1, 5, 5, 10), 0);
    EXPECT_EQ(idle.AddEffect(2, &x, &y, false), 0);
    EXPECT_FALSE(idle.IsEffectActive(0));
    idle.Update();
    idle.UpdateFlying(1.0f);
    idle.Draw(screen.get());
    EXPECT_EQ(idle.GetLiveCount(), 0);
}

TEST_F(ParticleManagerTest, WithoutItsFileEveryEffectIsEmptyAndTheLogSaysSo) {
    testsupport::TempFolder empty;
    // The fixture's manager has read its file already; only the one made here finds the folder
    // empty.
    ASSERT_EQ(::chdir(empty.path().c_str()), 0);
    TParticleManager bare;
    bare.Init();
    EXPECT_EQ(log->count("cannot read effect file 'data/particles/1.flare'"), 1u);
    const int key = bare.SpawnEffectAt(1, 32, 32, 10);
    Steps(1);
    bare.Update();
    bare.UpdateFlying(1.0f);
    // The effect is kept and counts its length even with no emitter to draw, so callers can treat
    // its key as usual.
    EXPECT_TRUE(bare.IsEffectActive(key));
    clearTo(0);
    bare.Draw(screen.get());
    Quill::Graphics::EndRenderTarget();
    EXPECT_EQ(at(capture(), 32, 32), 0u);
    EXPECT_EQ(log->count("has no emitter 1"), 1u);
    // TearDown releases only the fixture's manager, so this one is released here.
    bare.Release();
}

} // namespace
