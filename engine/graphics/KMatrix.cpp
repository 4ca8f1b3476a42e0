/*
 * Builds and combines 4 x 4 transforms; the setters overwrite all 16 elements, so nothing of a
 * matrix's earlier contents survives them.
 */
#include "engine/graphics/KMatrix.h"

#include <cmath>
#include <cstring>

void KMatrix::setIdentity() {
    std::memset(m, 0, sizeof(m));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// With row vectors, the product applies this matrix first and other second.
void KMatrix::multiply(KMatrix& output, const KMatrix& other) const {
    // Computed into a temporary so output may be either operand.
    float r[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[row * 4 + k] * other.m[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    std::memcpy(output.m, r, sizeof(r));
}

void KMatrix::setTranslation(float x, float y, float z) {
    setIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void KMatrix::setRotationZ(float angle) {
    std::memset(m, 0, sizeof(m));
    const float c = std::cos(angle), s = std::sin(angle);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    m[10] = m[15] = 1.0f;
}

void KMatrix::setScale(float x, float y, float z) {
    std::memset(m, 0, sizeof(m));
    m[0] = x;
    m[5] = y;
    m[10] = z;
    m[15] = 1.0f;
}

// Maps x from -width / 2..width / 2 to -1..1 and z from nearZ..farZ to 0..1: at width 800, x = 400
// gives 1. Width, height and farZ - nearZ must not be zero.
void KMatrix::setOrtho(float width, float height, float nearZ, float farZ) {
    std::memset(m, 0, sizeof(m));
    m[0] = 2.0f / width;
    m[5] = 2.0f / height;
    m[10] = 1.0f / (farZ - nearZ);
    m[14] = -nearZ / (farZ - nearZ);
    m[15] = 1.0f;
}
