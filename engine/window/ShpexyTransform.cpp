/*
 * Collects 2D translation, rotation and scale either as separate components or directly in a 3 x 3
 * matrix. Component changes only set dirty; build turns them into the matrix, which apply reads
 * without refreshing it. After makeMatrix has folded the components in, each operation multiplies
 * the matrix at once, until reset returns to components.
 */
#include "engine/window/ShpexyTransform.h"

#include <cmath>
#include <cstring>

namespace Shpexy {

namespace {

void identity(float* m) {
    std::memset(m, 0, 9 * sizeof(float));
    m[0] = m[4] = m[8] = 1.0f;
}

void translation(float* f, float x, float y) {
    identity(f);
    f[2] = x;
    f[5] = y;
}

// With y pointing down, a positive angle turns counterclockwise: a quarter turn takes (1, 0) to
// (0, -1).
void rotation(float* f, float a) {
    identity(f);
    f[0] = std::cos(a);
    f[1] = std::sin(a);
    f[3] = -std::sin(a);
    f[4] = std::cos(a);
}

} // namespace

void Transform::multiplyLeft(const float f[9]) {
    // The product needs its own buffer, as each of its rows reads all three rows of m.
    float r[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r[row * 3 + col] = f[row * 3] * m[col] + f[row * 3 + 1] * m[3 + col] + f[row * 3 + 2] * m[6 + col];
    std::memcpy(m, r, sizeof(r));
}

void Transform::makeMatrix() {
    if (matrixMode)
        return;
    // Must come before matrixMode is set, since build returns at once in that mode.
    build();
    matrixMode = true;
}

void Transform::build() {
    if (!dirty || matrixMode)
        return;
    identity(m);
    m[2] = tx;
    m[5] = ty;
    if (scaled) {
        m[0] = sx;
        m[4] = sy;
    }
    float f[9];
    if (rotated) {
        rotation(f, angle);
        multiplyLeft(f);
    }
    if (px != 0 || py != 0) {
        translation(f, px, py);
        multiplyLeft(f);
    }
    dirty = false;
}

void Transform::reset() {
    identity(m);
    dirty = true;
    matrixMode = rotated = scaled = false;
    tx = ty = px = py = 0;
    sx = sy = 1;
    angle = 0;
}

void Transform::translate(float x, float y) {
    if (matrixMode) {
        float f[9];
        translation(f, x, y);
        multiplyLeft(f);
        return;
    }
    dirty = true;
    // After a quarter turn, translate(5, 0) goes to px and puts the origin at (5, 0); in tx it
    // would be turned to (0, -5).
    if (rotated || scaled) {
        px += x;
        py += y;
    } else {
        tx += x;
        ty += y;
    }
}

void Transform::rotate(float radians) {
    if (!matrixMode && !scaled) {
        angle += radians;
        rotated = dirty = true;
        return;
    }
    makeMatrix();
    float f[9];
    rotation(f, radians);
    multiplyLeft(f);
}

void Transform::rotateDegrees(float degrees) {
    rotate(degrees * 3.1415927f / 180.0f);
}

void Transform::scale(float x, float y) {
    // With sx at 1, an x of -1 can stay a component, while -2 goes to the matrix.
    const bool mirrorBack = x * sx == -1.0f;
    if (!matrixMode && !rotated && tx == 0 && ty == 0 && (x >= 0 || mirrorBack) && y >= 0) {
        sx *= x;
        sy *= y;
        scaled = dirty = true;
        return;
    }
    makeMatrix();
    float f[9];
    identity(f);
    f[0] = x;
    f[4] = y;
    multiplyLeft(f);
}

void Transform::apply(float x, float y, float& outX, float& outY) const {
    outX = m[0] * x + m[1] * y + m[2];
    outY = m[3] * x + m[4] * y + m[5];
}

} // namespace Shpexy
