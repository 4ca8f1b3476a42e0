#include "engine/window/ShpexyTransform.h"

#include <gtest/gtest.h>

namespace {

void expectMaps(Shpexy::Transform& t, float x, float y, float ex, float ey) {
    t.build();
    float ox = 0, oy = 0;
    t.apply(x, y, ox, oy);
    EXPECT_NEAR(ox, ex, 1e-4f);
    EXPECT_NEAR(oy, ey, 1e-4f);
}

TEST(ShpexyTransform, ComponentsBuildScaleRotationThenTranslation) {
    Shpexy::Transform t;
    t.translate(158, 300);
    t.translate(-166, 0);
    expectMaps(t, -158, -300, -166, 0); // how the side frames are placed

    t.reset();
    t.scale(2, 3);
    t.translate(5, 7); // after a scale: applied after it
    expectMaps(t, 1, 1, 7, 10);

    t.reset();
    t.rotateDegrees(90); // counter-clockwise in y-down pixels
    expectMaps(t, 1, 0, 0, -1);
}

TEST(ShpexyTransform, OperationsComponentsCannotHoldSwitchToTheMatrix) {
    Shpexy::Transform t;
    t.translate(5, 0);
    t.scale(2, 2); // a scale after a translation multiplies the matrix: S x T
    expectMaps(t, 1, 0, 12, 0);
    t.translate(1, 1); // in matrix mode: applied last
    expectMaps(t, 1, 0, 13, 1);

    t.reset();
    t.scale(2, 2);
    t.rotate(3.1415927f); // rotation after a scale: matrix mode
    expectMaps(t, 1, 0, -2, 0);

    t.reset();
    t.scale(-1, 1); // a mirror stays a component
    t.translate(10, 0);
    expectMaps(t, 3, 4, 7, 4);
}

} // namespace
