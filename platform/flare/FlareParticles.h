#pragma once

// The particle library: a library object made by CreateParticleLibrary hands
// out effect files, a file hands out its emitters and emitter instances, and
// an instance simulates and draws its particles through the device the
// library was given (FlareGraphics.h).
//
// Nothing here is ever null: a missing or broken file loads as a file
// without emitters, an unknown emitter number gives an inert emitter and an
// inert emitter makes instances that never show anything. Each problem is
// reported once through the log handler.
//
// Time is given by the caller: an instance is told the seconds since it
// began and the step of each advance (the game steps by 0.01 s). The library
// keeps no clock and draws no shared random numbers: every instance has its
// own seeded generator, so the same calls give the same particles.

#include "platform/flare/FlareGraphics.h"

#include <cstddef>
#include <cstdint>

namespace FlareParticles {

// Positions at or beyond this on both axes are parking places: a move there
// only passes time and neither places the emitter nor emits.
constexpr float kParkedPosition = -999.0f;
// The version a program built against this header asks for.
constexpr uint32_t kLibraryVersion = 0x1010E;

class IFlareEmitterInstance {
public:
    // Steps every particle by step seconds; time is the seconds since the
    // instance began.
    virtual void Advance(float time, float step) = 0;
    // Places the emitter at (x, y) and emits what fell due since the last
    // real move, spread along the path between the two places. A parked
    // position only passes time. flags is 1 in every call.
    virtual void Move(float time, float step, float x, float y, float z, int32_t flags) = 0;
    // Non-zero while emission is left or particles remain.
    virtual int32_t IsAlive() = 0;
    virtual void Draw() = 0;
    // Draws every particle shifted by (dx, dy): an absolute offset, so the
    // same values given again move nothing.
    virtual void Offset(float dx, float dy, float dz) = 0;
    // Frees the instance (flags is 1).
    virtual void Delete(int32_t flags) = 0;

protected:
    virtual ~IFlareEmitterInstance() = default;
};

class IFlareFileEmitter {
public:
    // Names the emitter to its file; -1 for the inert emitter.
    virtual int32_t GetHandle() = 0;

protected:
    virtual ~IFlareFileEmitter() = default;
};

class IFlareParticleFile {
public:
    // Makes the textures and the vertex buffer through the device; before
    // it, instances simulate but draw nothing.
    virtual int32_t Prepare() = 0;
    // Frees through the device everything Prepare made.
    virtual int32_t Unprepare() = 0;
    // The emitter with this number, or the inert emitter. The file keeps it.
    virtual IFlareFileEmitter* GetEmitter(int32_t number) = 0;
    // A new instance of the emitter the handle names, owned by the caller
    // (Delete). An unknown handle gives an inert instance.
    virtual IFlareEmitterInstance* NewInstance(int32_t handle) = 0;
    virtual int32_t GetEmitterCount() = 0;
    // Frees the file (flags is 1). Instances still alive keep what they
    // need and draw nothing more.
    virtual void Delete(int32_t flags) = 0;

protected:
    virtual ~IFlareParticleFile() = default;
};

class IFlareParticleLibrary {
public:
    // Later files draw through this device.
    virtual int32_t Initialize(FlareGraphics::IDevice* device) = 0;
    // Reads an effect file; a missing or broken one gives an empty file.
    virtual IFlareParticleFile* LoadFile(const char* path) = 0;
    // The same from bytes in memory; name is used in log lines.
    virtual IFlareParticleFile* LoadFileFromMemory(const char* data, size_t size, const char* name) = 0;
    virtual void Shutdown() = 0;

protected:
    virtual ~IFlareParticleLibrary() = default;
};

IFlareParticleLibrary* CreateParticleLibrary(uint32_t version, void* reserved);
void DestroyParticleLibrary(IFlareParticleLibrary* library);

// Where the library's log lines go (one line of text without a newline);
// standard error until a program sets its own. Null restores the default.
using LogHandler = void (*)(const char* line);
void SetLogHandler(LogHandler handler);

} // namespace FlareParticles
