#include "game/shell/TKeyframeAnimator.h"

#include "framework/graphics/QuillImage.h"
#include "support/ScreenPixelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Quill::TKeyframeAnimator;

void Advance(TKeyframeAnimator& animator, int calls) {
    for (int i = 0; i < calls; ++i)
        animator.Update(1.0f);
}

TEST(KeyframeAnimator, ThePopInOfDialogsLandsExactlyOnItsKeys) {
    TKeyframeAnimator animator;
    animator.SetPreset1();
    EXPECT_EQ(animator.preset, 1);
    EXPECT_EQ(animator.GetProgressPercent(), 0) << "nothing passed yet";
    ASSERT_EQ(animator.running.size(), 3u);
    EXPECT_EQ(animator.running[1].kind, 1);

    // Alpha: a step every second call, 18 at a time, landing on 255 on the 30th.
    Advance(animator, 29);
    EXPECT_FLOAT_EQ(animator.running[0].value, 252.0f);
    animator.Update(1.0f);
    EXPECT_FLOAT_EQ(animator.running[0].value, 255.0f);
    EXPECT_EQ(animator.GetFirstChannelValue(), 255);
    EXPECT_FALSE(animator.finished);

    // y offset: 120 to 10 in 11 steps, then 10 to 34 in 5 (35 snaps to 34).
    TKeyframeAnimator offset;
    offset.SetPreset1();
    std::vector<float> values;
    for (int step = 0; step < 16; ++step) {
        Advance(offset, 2);
        values.push_back(offset.running[1].value);
    }
    EXPECT_FLOAT_EQ(values[9], 20.0f);
    EXPECT_FLOAT_EQ(values[10], 10.0f);
    EXPECT_EQ(offset.running[1].keysPassed, 2);
    EXPECT_FLOAT_EQ(values[14], 30.0f);
    EXPECT_FLOAT_EQ(values[15], 34.0f);
    EXPECT_TRUE(offset.finished);
    EXPECT_TRUE(offset.IsFinished());
    EXPECT_EQ(offset.GetProgressPercent(), 100);
}

// The closing run starts once; a second Start during it changes nothing,
// one after it has closed runs it again.
TEST(KeyframeAnimator, StartRunsTheClosingListOnceUntilItHasClosed) {
    TKeyframeAnimator animator;
    animator.SetPreset1();
    Advance(animator, 40);
    animator.Start();
    EXPECT_FLOAT_EQ(animator.running[1].value, 34.0f);
    EXPECT_TRUE(animator.finished) << "Start leaves the finished flag alone";
    Advance(animator, 10);
    const float alpha = animator.running[0].value;
    animator.Start();
    EXPECT_FLOAT_EQ(animator.running[0].value, alpha);

    // 32 calls in all use the last key (the offset's 16 steps); the next
    // call finds nothing left and closes.
    Advance(animator, 22);
    EXPECT_FALSE(animator.closed);
    EXPECT_FLOAT_EQ(animator.running[1].value, 120.0f);
    animator.Update(1.0f);
    EXPECT_TRUE(animator.closed);
    EXPECT_FALSE(animator.closingStarted);

    animator.Start();
    EXPECT_FLOAT_EQ(animator.running[0].value, 255.0f);
    EXPECT_TRUE(animator.closingStarted);

    // A preset again starts from scratch.
    animator.SetPreset1();
    EXPECT_FALSE(animator.closed || animator.finished || animator.closingStarted);
    EXPECT_FLOAT_EQ(animator.running[0].value, 0.0f);
}

TEST(KeyframeAnimator, KeysThatCanNeverBeReachedNeverFinish) {
    // 18B's rotation speeds lead away from their targets.
    TKeyframeAnimator away;
    away.SetPreset18B();
    Advance(away, 5000);
    EXPECT_FALSE(away.finished);
    EXPECT_FALSE(away.IsFinished());
    EXPECT_LT(away.running[4].value, 0.7f - 9.0f) << "turning on for ever";

    // 18A reaches its rotation after about 850 steps.
    TKeyframeAnimator toward;
    toward.SetPreset18A();
    Advance(toward, 900);
    EXPECT_TRUE(toward.finished);
    EXPECT_FLOAT_EQ(toward.running[4].value, 1.0f);
}

TEST(KeyframeAnimator, EmptyAndUndrawnChannels) {
    TKeyframeAnimator empty;
    empty.SetPreset11();
    EXPECT_EQ(empty.GetProgressPercent(), 100);
    EXPECT_EQ(empty.GetFirstChannelValue(), 0);
    EXPECT_EQ(empty.GetRadius(), 0.0f);
    EXPECT_TRUE(empty.IsFinished());
    EXPECT_EQ(empty.Update(1.0f), 0);
    EXPECT_TRUE(empty.finished);
    empty.Start();
    empty.Update(1.0f);
    EXPECT_TRUE(empty.closed) << "a closing list without channels closes at once";

    // Channel 5 is not drawn and does not hold the animation up.
    TKeyframeAnimator fifth;
    fifth.ApplyPreset(99, {{1, 0, {}}, {0, 0, {}}, {1, 0, {}}, {1, 0, {}}, {0, 0, {}}, {0, 2, {{50, 0}}}}, {});
    EXPECT_TRUE(fifth.IsFinished());
    fifth.Update(1.0f);
    EXPECT_FALSE(fifth.finished);
    EXPECT_EQ(fifth.GetProgressPercent(), 100) << "a key at speed 0 counts no steps";

    // A key at speed 0 on its own value is reached at once.
    TKeyframeAnimator settled;
    settled.ApplyPreset(98, {{1, 0, {{1, 0}}}}, {});
    settled.Update(1.0f);
    EXPECT_TRUE(settled.finished);
    EXPECT_EQ(settled.running[0].keysPassed, 1);
}

// Preset 14 circles in: radius 40 to 20 to 40 to 0 while the angle sweeps
// from pi to -pi at 0.22 a step.
TEST(KeyframeAnimator, Preset14SweepsAShrinkingOrbit) {
    TKeyframeAnimator animator;
    animator.SetPreset14();
    EXPECT_FLOAT_EQ(animator.GetRadius(), 40.0f);
    EXPECT_FLOAT_EQ(animator.GetAngle(), 3.141593f);
    std::vector<float> radii;
    for (int step = 0; step < 40; ++step) {
        Advance(animator, 2);
        radii.push_back(animator.GetRadius());
        EXPECT_NEAR(animator.GetAngle(), std::max(3.141593f - 0.22f * float(step + 1), -3.141593f), 1e-4f) << step;
    }
    EXPECT_FLOAT_EQ(radii[19], 20.0f);
    EXPECT_FLOAT_EQ(radii[29], 40.0f);
    EXPECT_FLOAT_EQ(radii[39], 0.0f);
}

// Pictures of their own entry, as the image manager hands them out.
class KeyframeAnimatorPixels : public testsupport::ScreenPixelTest {
protected:
    static Quill::ImageRef SharedSolid(int w, int h, uint32_t rgb) {
        const uint32_t pixel = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
        std::vector<uint32_t> pixels(size_t(w) * h, pixel);
        auto entry = std::make_shared<Quill::SharedItem<Quill::QuillImage>>();
        auto* image = new Quill::QuillImage();
        image->SetBits(pixels.data(), w, h);
        entry->SetItem(image);
        return Quill::ImageRef(entry);
    }
    std::vector<uint32_t> DrawOnce(const TKeyframeAnimator& animator, int cap) {
        clearTo(0x000000);
        animator.Draw(screen.get(), cap, 0, 0);
        Quill::Graphics::EndRenderTarget();
        return capture();
    }
};

TEST_F(KeyframeAnimatorPixels, TheSettledPopInDrawsAtItsOffsetUnderTheAlphaCap) {
    TKeyframeAnimator animator;
    animator.image = SharedSolid(16, 16, 0xFF0000);
    animator.baseX = 20;
    animator.baseY = 4;
    animator.SetPreset1();
    Advance(animator, 32);
    ASSERT_TRUE(animator.finished);

    const std::vector<uint32_t> full = DrawOnce(animator, -1);
    EXPECT_EQ(at(full, 20, 38), 0xFF0000u) << "base y + the settled offset 34";
    EXPECT_EQ(at(full, 35, 53), 0xFF0000u);
    EXPECT_EQ(at(full, 19, 38), 0x000000u);
    EXPECT_EQ(at(full, 20, 37), 0x000000u);
    EXPECT_EQ(at(full, 36, 53), 0x000000u);

    const std::vector<uint32_t> capped = DrawOnce(animator, 100);
    EXPECT_NEAR(int(at(capped, 27, 45) >> 16), 100, 1);
    EXPECT_EQ(at(capped, 27, 45) & 0xFFFFu, 0u);

    // Without a picture nothing is drawn.
    animator.image.Reset();
    const std::vector<uint32_t> none = DrawOnce(animator, -1);
    EXPECT_EQ(at(none, 27, 45), 0x000000u);
}

TEST_F(KeyframeAnimatorPixels, ThePolarOffsetMovesThePictureAroundItsBase) {
    TKeyframeAnimator animator;
    animator.image = SharedSolid(4, 4, 0xFFFFFF);
    animator.baseX = 30;
    animator.baseY = 14;
    animator.SetPreset14();
    Advance(animator, 12);
    const float cx = 32.0f + animator.GetRadius() * std::cos(animator.GetAngle());
    const float cy = 16.0f + animator.GetRadius() * std::sin(animator.GetAngle());
    const std::vector<uint32_t> pixels = DrawOnce(animator, -1);
    EXPECT_GT(int(at(pixels, int(cx), int(cy)) & 0xFF), 100) << cx << ", " << cy;
    EXPECT_EQ(at(pixels, 32, 16), 0x000000u) << "not at the base";
}

} // namespace
