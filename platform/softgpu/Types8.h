#pragma once

#include "platform/softgpu/Resources9.h"
#include "platform/softgpu/Types9.h"

#include <cstdint>

// Codes and records of the Direct3D-8-shaped face. The device objects
// (textures, surfaces, vertex buffers) and most records are the same as the
// Direct3D-9-shaped face's; what differs is the device interface: the vertex
// format set through the vertex-shader call, filters and address modes as
// texture-stage states, render target and depth set in one call, rectangle
// copies instead of render-target read-back, a lockable back buffer, the
// copy swap effect, and no queries.
namespace plat::softgpu {

constexpr uint32_t kSdkVersion8 = 220;

using Surface8 = Surface9;
using Texture8 = Texture9;
using VertexBuffer8 = VertexBuffer9;

namespace swapeffect {
constexpr uint32_t kFlip = 2;
constexpr uint32_t kCopy = 3;
} // namespace swapeffect

namespace presentflag {
constexpr uint32_t kLockableBackBuffer = 0x1;
} // namespace presentflag

enum class BackBufferType : int32_t { Mono = 0, Left = 1, Right = 2 };

// Texture-stage states of this face: the blending states of the newer face
// plus the filters and address modes it keeps in sampler states.
enum class StageState8 : int32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
    AddressU = 13,
    AddressV = 14,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
};

struct Point {
    int32_t x = 0, y = 0;
};

} // namespace plat::softgpu
