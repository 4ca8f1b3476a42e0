#pragma once

// The engine's 2D affine transform: a 3 x 3 matrix built lazily from a
// translation, a scale and an angle, until an operation that the components
// cannot express switches it to matrix mode, where each operation multiplies
// the matrix directly (the new factor on the left). A point maps as
// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
namespace Shpexy {

class Transform {
public:
    Transform() { reset(); }
    virtual ~Transform() = default;

    // Builds the matrix once and from then on works on it directly.
    virtual void makeMatrix();
    // Rebuilds the matrix from the components when they changed.
    virtual void build();
    virtual void reset();
    virtual void translate(float x, float y);
    virtual void rotate(float radians);
    virtual void rotateDegrees(float degrees);
    virtual void scale(float x, float y);

    // The point moved by the current matrix (build first).
    void apply(float x, float y, float& outX, float& outY) const;
    const float* matrix() const { return m; }

private:
    void multiplyLeft(const float f[9]);

    float m[9] = {};
    bool dirty = true;
    bool matrixMode = false;
    bool rotated = false;
    bool scaled = false;
    float tx = 0, ty = 0; // translation before rotation and scale
    float px = 0, py = 0; // translation after them
    float sx = 1, sy = 1;
    float angle = 0; // radians
};

} // namespace Shpexy
