#pragma once

#include "engine/graphics/KMatrix.h"

namespace Quill {

// A 3 x 3 matrix, row-major, acting on column vectors (x, y, 1): the
// translation sits in m[0][2] and m[1][2].
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    void SetIdentity();
    // this x other (this on the left).
    Matrix3 Multiply(const Matrix3& other) const;
    // this x (x, y, z).
    void MultiplyVector(float x, float y, float z, float out[3]) const;
    // Each of these puts the operation on the left: it applies after what the
    // matrix already holds.
    void PreTranslate(float tx, float ty);
    // [[cos a, sin a], [-sin a, cos a]]: a positive angle turns the x axis
    // towards negative y, counter-clockwise on a y-down screen.
    void PreRotate(float angle);
    void PreScale(float sx, float sy);
};

// A 2D transform built by appending operations, each applying after those
// before it. It keeps plain values (first translation, one rotation or one
// scale, second translation) while it can, which the common sprite cases
// need, and turns into a full matrix for anything else.
class Transform {
public:
    Transform() { Reset(); }
    virtual ~Transform() = default;

    virtual void MakeComplex();
    virtual void CalcMatrix();
    virtual void Reset();
    virtual void Translate(float x, float y);
    virtual void RotateRad(float angle);
    virtual void RotateDeg(float degrees);
    virtual void Scale(float sx, float sy);

    const Matrix3& GetMatrix() {
        CalcMatrix();
        return matrix;
    }

    Matrix3 matrix;
    bool dirty = true;
    bool complex = false;
    bool hasRotation = false;
    bool hasScale = false;
    float translate1X = 0, translate1Y = 0;
    float translate2X = 0, translate2Y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;

protected:
    // The value bookkeeping both kinds share; false when the operation must
    // go to the full matrix instead.
    void TranslateValues(float x, float y);
    bool CanRotateAsValue() const { return !hasScale; }
    bool CanScaleAsValue(float sx, float sy) const;
};

// The transform in the engine's 4 x 4 form (row vectors, translation in the
// last row, x offsets negated), as the drawing facade's transform stack holds it.
class QuillEngineTransform : public Transform {
public:
    QuillEngineTransform() { matrix4.setIdentity(); }

    void CalcMatrix() override;
    void Translate(float x, float y) override;
    void RotateRad(float angle) override;
    void Scale(float sx, float sy) override;

    const KMatrix& GetMatrix() {
        CalcMatrix();
        return matrix4;
    }

    KMatrix matrix4;

private:
    void PreMultiply(const KMatrix& left);
};

// The smallest whole number not below value.
float CeilFloat(float value);

} // namespace Quill
