#pragma once

// Matrix of 16 floats in row-major order; points are row vectors multiplied
// on the left, so the translation sits in elements 12, 13 and 14.
class KMatrix {
public:
    float m[16] = {};

    void setIdentity();
    // output = this x other; output may be this or other.
    void multiply(KMatrix& output, const KMatrix& other) const;
    void setTranslation(float x, float y, float z);
    void setRotationZ(float angle);
    void setScale(float x, float y, float z);
    void setOrtho(float width, float height, float nearZ, float farZ);
};
