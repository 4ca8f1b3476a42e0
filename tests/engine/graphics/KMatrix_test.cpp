/*
 * Checks KMatrix with points as row vectors, multiplied from the left, so that translation sits in
 * elements 12 to 14. The points are worked out by hand in transformPoint and not by the class
 * under test.
 */
#include "engine/graphics/KMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fourth coordinate is dropped undivided, which is right only for matrices that keep it at 1.
void transformPoint(const KMatrix& m, float x, float y, float z, float out[3]) {
    const float v[4] = {x, y, z, 1};
    for (int c = 0; c < 3; ++c)
        out[c] = v[0] * m.m[c] + v[1] * m.m[4 + c] + v[2] * m.m[8 + c] + v[3] * m.m[12 + c];
}

} // namespace

TEST(KMatrix, RotationTranslationAndScaleMoveRowVectors) {
    KMatrix m;
    float p[3];
    m.setRotationZ(float(M_PI / 2));
    transformPoint(m, 1, 0, 0, p);
    EXPECT_NEAR(p[0], 0, 1e-6);
    EXPECT_NEAR(p[1], 1, 1e-6);
    m.setTranslation(3, 4, 5);
    transformPoint(m, 1, 1, 1, p);
    // 1 + 3 = 4 holds only if the setter has replaced the earlier rotation.
    EXPECT_FLOAT_EQ(p[0], 4);
    EXPECT_FLOAT_EQ(p[2], 6);
    m.setScale(2, 3, 4);
    transformPoint(m, 1, 1, 1, p);
    EXPECT_FLOAT_EQ(p[1], 3);
}

TEST(KMatrix, MultiplyMayWriteIntoEitherOperand) {
    KMatrix a, b, separate;
    a.setRotationZ(0.3f);
    b.setTranslation(7, -2, 1);
    b.m[0] = 2;
    a.multiply(separate, b);
    KMatrix intoA = a, intoB = b;
    // The output is also an operand here, so results must not overwrite elements still to be read.
    intoA.multiply(intoA, b);
    a.multiply(intoB, intoB);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(intoA.m[i], separate.m[i]) << i;
        EXPECT_FLOAT_EQ(intoB.m[i], separate.m[i]) << i;
    }
    // Row vectors: translation applied after rotation lands in the last row.
    EXPECT_FLOAT_EQ(separate.m[12], 7);
}

TEST(KMatrix, OrthoMapsDepthNearToZeroAndFarToOne) {
    KMatrix m;
    m.setOrtho(800, 600, 1, 11);
    float p[3];
    transformPoint(m, 400, 300, 1, p);
    EXPECT_FLOAT_EQ(p[0], 1);
    EXPECT_FLOAT_EQ(p[1], 1);
    EXPECT_FLOAT_EQ(p[2], 0);
    transformPoint(m, 0, 0, 11, p);
    EXPECT_FLOAT_EQ(p[2], 1);
}
