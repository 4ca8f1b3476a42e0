/*
 * Checks colour channels and packing, rectangle intersection, rounding up, and the two transforms.
 * A transform keeps its operations as plain values until a combination needs a full matrix, which
 * its complex flag reports. The tests push points through the resulting matrix with apply or
 * applyEngine, so both forms can be judged by where a point lands. Where the two forms give
 * different results on purpose, each result is pinned separately.
 */
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quill;

namespace {

void expectColor(const Color& c, int r, int g, int b, int a) {
    EXPECT_EQ(c.GetRed(), r);
    EXPECT_EQ(c.GetGreen(), g);
    EXPECT_EQ(c.GetBlue(), b);
    EXPECT_EQ(c.GetAlpha(), a);
}

TEST(Color, ConstructionFromChannelsAndPackedValues) {
    expectColor(Color(), 0, 0, 0, 255);
    expectColor(Color(1, 2, 3), 1, 2, 3, 255);
    expectColor(Color(1, 2, 3, 4), 1, 2, 3, 4);
    expectColor(Color(0x00FF0000u), 255, 0, 0, 255); // no alpha byte: opaque
    expectColor(Color(0x80FF0000u), 255, 0, 0, 128);
    expectColor(Color(0x00FF0000u, 0), 255, 0, 0, 0); // a separate alpha is taken as given
    // The separate alpha replaces the packed top byte 0x12, and 300 is stored without being cut to
    // a byte.
    expectColor(Color(0x12345678u, 300), 0x34, 0x56, 0x78, 300);
    expectColor(Color::Opaque(Color(9, 8, 7, 6)), 9, 8, 7, 255);
    expectColor(Color::Black, 0, 0, 0, 255);
    expectColor(Color::White, 255, 255, 255, 255);
}

TEST(Color, ToIntCombinesUnmaskedChannels) {
    EXPECT_EQ(Color(0x11, 0x22, 0x33, 0x44).ToInt(), 0x44112233);
    EXPECT_EQ(Color(255, 255, 255, 255).ToInt(), -1);
    // 300 is 0x12C: its low byte is 44, and its extra bit would fall on the alpha byte, which 255
    // already fills. With the channels ORed together the two values therefore agree even if
    // nothing masks red.
    EXPECT_EQ(Color(300, 0, 0, 255).ToInt(), Color(44, 0, 0, 255).ToInt());
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
}

// Rectangles are x, y, width, height. Boxes that share only the edge x = 10 give a rectangle of
// width 0 at that edge, with its height of 5 kept, while boxes with a gap between them give all
// zeros. Both call orders must agree.
TEST(Rect, IntersectionKeepsTouchingEdges) {
    struct Case {
        Rect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}}, {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},  {{0, 0, 10, 10}, {0, 12, 5, 5}, {0, 0, 0, 0}},
        {{2, 3, 4, 5}, {0, 0, 100, 100}, {2, 3, 4, 5}}, {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
}

// Applies a 3 x 3 matrix to a point.
void apply(Transform& t, float x, float y, float& ox, float& oy) {
    float out[3];
    t.GetMatrix().MultiplyVector(x, y, 1, out);
    ox = out[0];
    oy = out[1];
}

TEST(Transform, NewTransformIsTheIdentity) {
    Transform t;
    const Matrix3& m = t.GetMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
}

TEST(Transform, OperationsApplyInTheOrderAppended) {
    float x, y;
    Transform turned;
    turned.Translate(5, 0);
    turned.RotateDeg(90);
    // The point moves to (6, 0) first and is then turned to (0, -6), so a positive angle takes +x
    // towards -y.
    apply(turned, 1, 0, x, y);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_NEAR(y, -6, 1e-5);
    EXPECT_FALSE(turned.complex);

    // In value form a second scale does not scale the translation between.
    Transform fast;
    fast.Scale(2, 2);
    fast.Translate(10, 0);
    fast.Scale(2, 2);
    EXPECT_FALSE(fast.complex);
    apply(fast, 1, 0, x, y);
    // The scales multiply to 4 and the offset stays 10: 1 x 4 + 10 = 14.
    EXPECT_NEAR(x, 14, 1e-5);

    Transform full;
    // Switching before the first operation makes each later step act on the whole result so far: 1
    // x 2 = 2, plus 10 is 12, times 2 is 24.
    full.MakeComplex();
    full.Scale(2, 2);
    full.Translate(10, 0);
    full.Scale(2, 2);
    apply(full, 1, 0, x, y);
    EXPECT_NEAR(x, 24, 1e-5);
}

TEST(Transform, MirrorsAndMixedOperationsSwitchToTheMatrixWhenNeeded) {
    // Plain value form copes with a mirror in x at unit size and with positive scales, but not
    // with -2 in x or with a negative y.
    struct Case {
        float sx, sy;
        bool staysFast;
    } cases[] = {{-1, 1, true}, {-2, 1, false}, {1, -1, false}, {3, 0.5f, true}};
    for (const auto& c : cases) {
        Transform t, reference;
        // The reference is forced into matrix form from the start, so comparing points shows that
        // t lands in the same place whichever form it ended in.
        reference.MakeComplex();
        t.Translate(0, 0);
        t.Scale(c.sx, c.sy);
        reference.Scale(c.sx, c.sy);
        EXPECT_EQ(!t.complex, c.staysFast) << c.sx << "," << c.sy;
        t.Translate(4, 7);
        reference.Translate(4, 7);
        float x, y, rx, ry;
        apply(t, 2, 3, x, y);
        apply(reference, 2, 3, rx, ry);
        EXPECT_NEAR(x, rx, 1e-5);
        EXPECT_NEAR(y, ry, 1e-5);
    }

    Transform scaledThenTurned;
    scaledThenTurned.Scale(2, 3);
    scaledThenTurned.RotateRad(float(M_PI / 2));
    EXPECT_TRUE(scaledThenTurned.complex);
    float x, y;
    apply(scaledThenTurned, 1, 1, x, y); // scaled to (2, 3), then turned
    // A quarter turn takes (x, y) to (y, -x), so (2, 3) becomes (3, -2).
    EXPECT_NEAR(x, 3, 1e-5);
    EXPECT_NEAR(y, -2, 1e-5);

    Transform movedThenScaled;
    movedThenScaled.Translate(1, 0);
    movedThenScaled.Scale(2, 2);
    EXPECT_TRUE(movedThenScaled.complex);
    apply(movedThenScaled, 1, 0, x, y);
    // The offset is scaled too: (1 + 1) x 2 = 4. Left unscaled, it would give 1 x 2 + 1 = 3, so
    // the transform has to switch to the matrix.
    EXPECT_NEAR(x, 4, 1e-5);

    movedThenScaled.Reset();
    EXPECT_FALSE(movedThenScaled.complex);
    apply(movedThenScaled, 1, 2, x, y);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 2, 1e-6);
}

// Applies the engine matrix to a row vector.
void applyEngine(QuillEngineTransform& t, float x, float y, float& ox, float& oy) {
    const KMatrix& m = t.GetMatrix();
    // With row vectors the translation sits in elements 12 and 13.
    ox = x * m.m[0] + y * m.m[4] + m.m[12];
    oy = x * m.m[1] + y * m.m[5] + m.m[13];
}

TEST(QuillEngineTransform, BuildsTheEngineMatrixWithNegatedXOffsets) {
    float x, y;
    QuillEngineTransform t;
    applyEngine(t, 3, 4, x, y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);

    QuillEngineTransform moved;
    moved.Translate(5, 6);
    applyEngine(moved, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, -5);
    EXPECT_FLOAT_EQ(y, 6);

    QuillEngineTransform scaled;
    scaled.Scale(2, 3);
    scaled.Translate(1, 1);
    // translation 2 x scale x translation 1, row vectors: the offset is scaled.
    const KMatrix& m = scaled.GetMatrix();
    EXPECT_FLOAT_EQ(m.m[0], 2);
    EXPECT_FLOAT_EQ(m.m[5], 3);
    // The x offset of 1 is negated and doubled to -2, while the y offset keeps its sign and is
    // tripled to 3.
    EXPECT_FLOAT_EQ(m.m[12], -2);
    EXPECT_FLOAT_EQ(m.m[13], 3);

    QuillEngineTransform turned;
    turned.RotateRad(0.5f);
    const KMatrix& r = turned.GetMatrix();
    EXPECT_FLOAT_EQ(r.m[0], std::cos(0.5f));
    EXPECT_FLOAT_EQ(r.m[1], std::sin(0.5f));
    EXPECT_FLOAT_EQ(r.m[4], -std::sin(0.5f));

    // Full-matrix operations multiply on the left.
    QuillEngineTransform full;
    full.Scale(1, -1);
    EXPECT_TRUE(full.complex);
    full.Translate(2, 0);
    KMatrix expected, step;
    expected.setScale(1, -1, 1);
    // Translate(2, 0) negates x in matrix form as well, so the expected step carries -2.
    step.setTranslation(-2, 0, 0);
    step.multiply(expected, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(full.GetMatrix().m[i], expected.m[i]) << i;
}

TEST(CeilFloat, RoundsUp) {
    EXPECT_EQ(CeilFloat(1.2f), 2.0f);
    // Rounding goes towards positive infinity, not away from zero.
    EXPECT_EQ(CeilFloat(-1.2f), -1.0f);
    EXPECT_EQ(CeilFloat(3.0f), 3.0f);
}

} // namespace
