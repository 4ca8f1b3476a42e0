/*
 * Accumulates 2D moves, turns and scales, each applied after those before it. Simple sequences
 * stay as plain values, which CalcMatrix turns into a matrix when dirty is set. A step the values
 * cannot express calls MakeComplex, and from then on steps multiply straight into the matrix until
 * Reset. Transform does this with a Matrix3, and QuillEngineTransform with the engine's KMatrix.
 */
#include "framework/graphics/Transform.h"

#include <cmath>

namespace Quill {

void Matrix3::SetIdentity() {
    *this = Matrix3();
}

Matrix3 Matrix3::Multiply(const Matrix3& other) const {
    // Collected in a separate matrix, so the callers below can assign the result over one of the
    // operands.
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[row][k] * other.m[k][col];
            r.m[row][col] = sum;
        }
    return r;
}

void Matrix3::MultiplyVector(float x, float y, float z, float out[3]) const {
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * x + m[row][1] * y + m[row][2] * z;
}

// The new step is the left operand, so it acts on points already transformed: the offset is added
// as given, not turned or scaled by earlier steps.
void Matrix3::PreTranslate(float tx, float ty) {
    Matrix3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    *this = t.Multiply(*this);
}

void Matrix3::PreRotate(float angle) {
    Matrix3 r;
    const float c = std::cos(angle), s = std::sin(angle);
    // With these signs a quarter turn takes (1, 0) to (0, -1), which is counterclockwise where y
    // grows downwards.
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    *this = r.Multiply(*this);
}

void Matrix3::PreScale(float sx, float sy) {
    Matrix3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    *this = s.Multiply(*this);
}

void Transform::Reset() {
    translate1X = translate1Y = translate2X = translate2Y = 0;
    scaleX = scaleY = 1;
    rotation = 0;
    hasRotation = hasScale = complex = false;
    // The matrix itself is left stale; dirty makes the next CalcMatrix rebuild it.
    dirty = true;
}

void Transform::MakeComplex() {
    if (complex)
        return;
    // Build the matrix from the values first, then switch, so that it holds
    // everything appended so far.
    CalcMatrix();
    // CalcMatrix returns at once when this is set, so setting it earlier would lose the values.
    complex = true;
}

void Transform::TranslateValues(float x, float y) {
    dirty = true;
    // Once turned or scaled, a translation must not be turned or scaled.
    if (hasRotation || hasScale) {
        translate2X += x;
        translate2Y += y;
    } else {
        translate1X += x;
        translate1Y += y;
    }
}

// Transform::CalcMatrix writes translate1 beside the scale without multiplying them. After a move
// by 10, scaling by 2 must give an offset of 20, which the values would leave at 10, so such a
// scale goes to the matrix.
bool Transform::CanScaleAsValue(float sx, float sy) const {
    // A plain horizontal mirror of an unscaled transform still fits the values.
    return !hasRotation && translate1X == 0 && translate1Y == 0 && sy >= 0 && (sx >= 0 || scaleX * sx == -1.0f);
}

void Transform::CalcMatrix() {
    if (!dirty || complex)
        return;
    dirty = false;
    matrix.SetIdentity();
    matrix.m[0][2] = translate1X;
    matrix.m[1][2] = translate1Y;
    if (hasScale) {
        matrix.m[0][0] = scaleX;
        matrix.m[1][1] = scaleY;
    }
    // This turns the first translation along with the axes, while the second is added afterwards
    // and stays as given.
    if (hasRotation)
        matrix.PreRotate(rotation);
    if (translate2X != 0 || translate2Y != 0)
        matrix.PreTranslate(translate2X, translate2Y);
}

void Transform::Translate(float x, float y) {
    if (complex)
        matrix.PreTranslate(x, y);
    else
        TranslateValues(x, y);
}

void Transform::RotateRad(float angle) {
    if (!complex && CanRotateAsValue()) {
        rotation += angle;
        dirty = hasRotation = true;
        return;
    }
    // Earlier steps have to be in the matrix before the new one: rebuilding it afterwards from
    // dirty values would wipe the new rotation.
    MakeComplex();
    matrix.PreRotate(angle);
}

void Transform::RotateDeg(float degrees) {
    RotateRad(static_cast<float>(degrees * 3.1415927410125732 / 180.0));
}

void Transform::Scale(float sx, float sy) {
    if (!complex && CanScaleAsValue(sx, sy)) {
        // Successive factors multiply, so scaling by 2 and then by 3 is kept as 6.
        scaleX *= sx;
        scaleY *= sy;
        dirty = hasScale = true;
        return;
    }
    MakeComplex();
    matrix.PreScale(sx, sy);
}

namespace {

// The engine matrix gets x negated: a move by (5, 3) becomes (-5, 3, 0). Both the value path and
// the complex path use this helper, so they agree on the sign.
KMatrix translation(float x, float y) {
    KMatrix t;
    t.setTranslation(-x, y, 0);
    return t;
}

KMatrix rotationZ(float angle) {
    KMatrix r;
    r.setRotationZ(angle);
    return r;
}

KMatrix scaling(float sx, float sy) {
    KMatrix s;
    s.setScale(sx, sy, 1);
    return s;
}

} // namespace

// matrix4 is both an operand and the result.
void QuillEngineTransform::PreMultiply(const KMatrix& left) {
    left.multiply(matrix4, matrix4);
}

void QuillEngineTransform::CalcMatrix() {
    if (!dirty || complex)
        return;
    dirty = false;
    matrix4 = translation(translate1X, translate1Y);
    if (hasScale)
        PreMultiply(scaling(scaleX, scaleY));
    else if (hasRotation)
        PreMultiply(rotationZ(rotation));
    // Multiplied in last, so that moves made after a turn or scale are not affected by it.
    if (translate2X != 0 || translate2Y != 0)
        PreMultiply(translation(translate2X, translate2Y));
}

void QuillEngineTransform::Translate(float x, float y) {
    if (complex)
        PreMultiply(translation(x, y));
    else
        TranslateValues(x, y);
}

void QuillEngineTransform::RotateRad(float angle) {
    if (!complex && CanRotateAsValue()) {
        rotation += angle;
        dirty = hasRotation = true;
        return;
    }
    MakeComplex();
    PreMultiply(rotationZ(angle));
}

void QuillEngineTransform::Scale(float sx, float sy) {
    if (!complex && CanScaleAsValue(sx, sy)) {
        scaleX *= sx;
        scaleY *= sy;
        dirty = hasScale = true;
        return;
    }
    // As in the base class, the stored values are folded into the matrix before the new factor is
    // applied.
    MakeComplex();
    PreMultiply(scaling(sx, sy));
}

float CeilFloat(float value) {
    return std::ceil(value);
}

} // namespace Quill
