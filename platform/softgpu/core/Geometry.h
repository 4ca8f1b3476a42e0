#pragma once

#include "platform/softgpu/core/Raster.h"

#include <cstdint>

// Vertex processing shared by the device faces: flexible vertex layouts,
// the world-view-projection transform with row vectors, the little lighting
// the fixed pipeline does without normals, clipping, culling and primitive
// assembly down to the rasteriser.
namespace plat::softgpu {

struct Matrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// a x b with row vectors: a point goes through a first.
Matrix multiply(const Matrix& a, const Matrix& b);

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

// Flexible vertex format bits.
namespace fvf {
constexpr uint32_t kXyz = 0x002;
constexpr uint32_t kXyzRhw = 0x004;
constexpr uint32_t kNormal = 0x010;
constexpr uint32_t kDiffuse = 0x040;
constexpr uint32_t kSpecular = 0x080;
constexpr uint32_t kTexCountShift = 8;
} // namespace fvf

struct VertexLayout {
    uint32_t format = 0;
    int stride = 0;
    bool pretransformed = false;
    int diffuseOffset = -1;
    int texOffset = -1;
    int texCount = 0;
};
// False for layouts the device does not draw (no position, odd texture sets).
bool decodeVertexFormat(uint32_t format, VertexLayout& layout);

enum class Primitive : int32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};
int vertexCount(Primitive type, int primitiveCount);

enum class Cull : int32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};
struct MaterialValues {
    ColorValue diffuse, ambient, specular, emissive;
};

struct GeometryState {
    Matrix transform; // world x view x projection
    Viewport viewport;
    Cull cull = Cull::CounterClockwise;
    bool lighting = false;
    bool colorVertex = true;
    Argb ambient = 0;
    MaterialValues material;
};

// Draws primitiveCount primitives from vertices laid out as described.
void drawPrimitives(const GeometryState& geometry, const PixelPipeline& pipe, Primitive type, const uint8_t* vertices,
                    const VertexLayout& layout, int primitiveCount);

} // namespace plat::softgpu
