/*
 * Defines the vocabulary that passes between a caller and the device objects: result codes, option
 * bits, state numbers and plain records. Usage values are single bits that combine in one word,
 * whereas an enumeration value names one choice. The records carry default values, so a fresh one
 * is fully set before the caller fills in its own fields. The Direct3D-8-shaped face builds on
 * these definitions, and Types8.h reopens the swapeffect namespace to add to it.
 */
#pragma once

#include "platform/softgpu/core/Geometry.h"
#include "platform/softgpu/core/PixelFormat.h"
#include "platform/softgpu/core/Raster.h"

#include <cstdint>

// Codes, enumerations and records of the Direct3D-9-shaped face of the
// software device. The numbers are the ones the engine logs and stores
// (formats, blend codes, filters, address modes, result codes), so that its
// log lines and state tables read the same whatever device is behind them.
namespace plat::softgpu {

using Result = uint32_t;
namespace result {
constexpr Result kOk = 0;
constexpr Result kFalse = 1; // success, but not yet (a query still busy)
constexpr Result kOutOfMemory = 0x8007000Eu;
constexpr Result kInvalidArgument = 0x80070057u;
constexpr Result kFail = 0x80004005u;
constexpr Result kOutOfVideoMemory = 0x8876017Cu;
constexpr Result kWasStillDrawing = 0x8876021Cu;
// The adapter queries use this for a well-formed question whose answer is no, such as an unlisted
// format, and kInvalidCall for bad arguments.
constexpr Result kNotAvailable = 0x8876086Au;
constexpr Result kInvalidCall = 0x8876086Cu;
constexpr Result kDeviceLost = 0x88760868u;
constexpr Result kDeviceNotReset = 0x88760869u;
constexpr Result kNotFound = 0x88760866u;
} // namespace result
// The top bit marks failure: kInvalidCall (0x8876086C) has it set, while kFalse (1) does not. A
// query that is still busy therefore counts as not failed; compare with kOk to tell it from a
// finished one.
inline bool failed(Result r) {
    return (r & 0x80000000u) != 0;
}

// Compared for equality by the creation function, so a higher number is refused just as a lower
// one is.
constexpr uint32_t kSdkVersion9 = 32;

enum class DeviceType : int32_t { Hardware = 1, Reference = 2, Software = 3 };
enum class Pool : int32_t { Default = 0, Managed = 1, SystemMemory = 2 };
enum class ResourceType : int32_t { Surface = 1, Volume = 2, Texture = 3, VertexBuffer = 6 };
enum class TransformKind : int32_t { View = 2, Projection = 3, World = 256 };
enum class QueryType : int32_t { Event = 8 };

namespace usage {
// Each value is one bit, so they combine with bitwise or: kDynamic with kWriteOnly is 0x208.
// Surface9 tests single bits to recognise render targets and depth buffers.
constexpr uint32_t kRenderTarget = 0x1;
constexpr uint32_t kDepthStencil = 0x2;
constexpr uint32_t kWriteOnly = 0x8;
constexpr uint32_t kDynamic = 0x200;
} // namespace usage

namespace lockflag {
constexpr uint32_t kReadOnly = 0x10;
constexpr uint32_t kNoOverwrite = 0x1000;
constexpr uint32_t kDiscard = 0x2000;
constexpr uint32_t kNoDirtyUpdate = 0x8000;
} // namespace lockflag

namespace createflag {
// These travel in the behaviorFlags argument of createDevice and reach the device through
// CreationParameters.
constexpr uint32_t kSoftwareVertexProcessing = 0x20;
constexpr uint32_t kHardwareVertexProcessing = 0x40;
constexpr uint32_t kMixedVertexProcessing = 0x80;
} // namespace createflag

namespace clearflag {
constexpr uint32_t kTarget = 0x1;
constexpr uint32_t kZBuffer = 0x2;
constexpr uint32_t kStencil = 0x4;
} // namespace clearflag

namespace issueflag {
constexpr uint32_t kEnd = 0x1;
} // namespace issueflag
namespace getdataflag {
constexpr uint32_t kFlush = 0x1;
} // namespace getdataflag

namespace swapeffect {
constexpr uint32_t kDiscard = 1;
} // namespace swapeffect

namespace presentinterval {
constexpr uint32_t kDefault = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kImmediate = 0x80000000u;
} // namespace presentinterval

// Capability bits the engine probes.
namespace caps {
constexpr uint32_t kDevHardwareTransformAndLight = 0x10000; // in deviceCaps
constexpr uint32_t kTexturePow2 = 0x2;                      // in textureCaps
constexpr uint32_t kTextureSquareOnly = 0x20;               // in textureCaps
} // namespace caps

enum class RenderState : int32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    Lighting = 137,
    Ambient = 139,
    ColorVertex = 141,
    DiffuseMaterialSource = 145,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
};
// Above the highest state listed (148), so an array of this length can be indexed by the state
// number itself; the gaps between states are unused slots.
constexpr int kRenderStateCount = 256;

enum class StageState : int32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
};
// Leaves room for StageState8 as well, whose highest number is 18.
constexpr int kStageStateCount = 33;

// The numbers differ from those the older face gives the same settings: AddressU is 1 here but 13
// in StageState8. Moving between the two needs a mapping, not a cast.
enum class SamplerState : int32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
};
constexpr int kSamplerStateCount = 14;

// Boolean, zbuffer and cull values as stored in render states.
constexpr uint32_t kTrue = 1;
// Not to be confused with result::kFalse, which is 1 and a success code.
constexpr uint32_t kFalseValue = 0;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0;
    Format format = Format::Unknown;
};

// The text lives in the record itself, so the plain assignment in getAdapterIdentifier copies the
// strings too, and the zeroed arrays read as empty strings until then.
struct AdapterIdentifier {
    char driver[512] = {};
    char description[512] = {};
    char deviceName[32] = {};
    uint32_t vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
};

// getDeviceCaps overwrites the whole record from the configuration, so deviceType and
// adapterOrdinal also come from there, not from the call's arguments.
struct Caps {
    DeviceType deviceType = DeviceType::Hardware;
    uint32_t adapterOrdinal = 0;
    uint32_t deviceCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t vertexProcessingCaps = 0;
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxPrimitiveCount = 0;
};

// Handed to createDevice through a non-const pointer, so callers should not assume that the record
// stays unchanged.
struct PresentParameters {
    uint32_t backBufferWidth = 0, backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    uint32_t backBufferCount = 1;
    uint32_t multiSampleType = 0, multiSampleQuality = 0;
    uint32_t swapEffect = swapeffect::kDiscard;
    void* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = presentinterval::kDefault;
};

// Both runtimes fill this from their createDevice arguments without checking them; the
// face-specific create call receives the values as given.
struct CreationParameters {
    uint32_t adapterOrdinal = 0;
    DeviceType deviceType = DeviceType::Hardware;
    void* focusWindow = nullptr;
    uint32_t behaviorFlags = 0;
};

// With usage left at 0 the surface is neither a render target nor a depth buffer, and
// Surface9::lockable() is then true.
struct SurfaceDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0, height = 0;
};

// Row y starts y * pitch bytes after bits: with a pitch of 256, row 3 is at byte 768. Step through
// it with a byte pointer, since bits has no element type.
struct LockedRect {
    int32_t pitch = 0; // bytes from one row to the next
    void* bits = nullptr;
};

struct VertexBufferDesc {
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t size = 0;
    uint32_t format = 0; // flexible vertex format
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

enum class LightKind : int32_t { Point = 1, Spot = 2, Directional = 3 };
// A default Light is Directional with a zero direction vector, so it points nowhere until
// direction is filled in.
struct Light {
    LightKind kind = LightKind::Directional;
    ColorValue diffuse, specular, ambient;
    float position[3] = {}, direction[3] = {};
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

} // namespace plat::softgpu
