// links: platform
// An effect file of any bytes loads into a file of some emitters without
// crashing; every emitter it holds (and numbers it does not) then runs,
// moves and draws through a recording device, and everything the file made
// through the device is given back when it is unprepared.
#include "platform/flare/FlareParticles.h"
#include "tests/platform/flare/RecordingDevice.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FlareParticles::SetLogHandler([](const char*) {});
    flaretest::RecordingDevice device;
    auto* library = FlareParticles::CreateParticleLibrary(FlareParticles::kLibraryVersion, nullptr);
    library->Initialize(&device);
    auto* file = library->LoadFileFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.flare");
    file->Prepare();

    const int handles = file->GetEmitterCount() < 12 ? file->GetEmitterCount() : 12;
    for (int handle = -1; handle < handles; ++handle) {
        auto* instance = file->NewInstance(handle);
        // 1.2 seconds in steps of three hundredths: long enough for emission
        // to end and particles to die, in few enough calls that a file of
        // busy emitters still runs quickly.
        constexpr float kStep = 0.03f;
        float clock = 0;
        for (int tick = 0; tick < 40; ++tick, clock += kStep) {
            instance->Advance(clock, kStep);
            instance->Move(clock, kStep, -1000.0f, -1000.0f, 0.0f, 1);
            instance->Move(clock + kStep, kStep, float(tick * 21 % 300), float(tick * 9 % 200), 0.0f, 1);
            if (tick % 4 == 0) {
                instance->Offset(float(tick), -float(tick), 0.0f);
                instance->Draw();
                device.quads.clear();
            }
        }
        instance->IsAlive();
        instance->Delete(1);
    }
    // Numbers the file may or may not hold, each asked twice: an unknown
    // one is reported the first time only.
    for (const int number : {-1, 0, 1, 2, 7, 19, 38, 999999})
        for (int ask = 0; ask < 2; ++ask)
            file->GetEmitter(number)->GetHandle();

    file->Unprepare();
    if (device.liveObjects != 0)
        __builtin_trap();
    file->Delete(1);
    library->Shutdown();
    FlareParticles::DestroyParticleLibrary(library);
    FlareParticles::SetLogHandler(nullptr);
    return 0;
}
