#pragma once

// A particle library on a recording device, driven the way the game drives
// it: each fixed update advances an instance by 0.01 s and moves it to its
// parking place, each drawn frame moves it to where the effect really is.
// The library's log lines are collected for the test.

#include "platform/flare/FlareParticles.h"
#include "platform/flare/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flaretest {

inline std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

class FlareTest : public ::testing::Test {
protected:
    void SetUp() override {
        logLines().clear();
        FlareParticles::SetLogHandler([](const char* line) { logLines().push_back(line); });
        library = FlareParticles::CreateParticleLibrary(FlareParticles::kLibraryVersion, nullptr);
        library->Initialize(&device);
    }
    void TearDown() override {
        for (auto* instance : instances)
            instance->Delete(1);
        instances.clear();
        if (file) {
            file->Unprepare();
            file->Delete(1);
            file = nullptr;
        }
        library->Shutdown();
        FlareParticles::DestroyParticleLibrary(library);
        FlareParticles::SetLogHandler(nullptr);
        EXPECT_EQ(device.liveObjects, 0) << "the library left device objects behind";
    }

    // A fresh library, file and clock within one test.
    void Reset() {
        TearDown();
        clock = 0.0f;
        SetUp();
    }
    // Loads and prepares a file of the given emitters.
    void LoadEmitters(const std::string& emitters) {
        const std::string text = "<Flare version=\"1\">" + emitters + "</Flare>";
        file = library->LoadFileFromMemory(text.data(), text.size(), "test.flare");
        file->Prepare();
    }
    // Loads a file whose emitter 1 has these layers.
    void Load(const std::string& layers) { LoadEmitters("<Emitter id=\"1\">" + layers + "</Emitter>"); }

    FlareParticles::IFlareEmitterInstance* Start(int number = 1) {
        auto* emitter = file->GetEmitter(number);
        instances.push_back(file->NewInstance(emitter->GetHandle()));
        return instances.back();
    }
    // One fixed update.
    void Tick(FlareParticles::IFlareEmitterInstance* e) {
        e->Advance(clock, 0.01f);
        e->Move(clock, 0.01f, -1000.0f, -1000.0f, 0.0f, 1);
        clock += 0.01f;
    }
    // One drawn frame's move to the effect's real place.
    void Place(FlareParticles::IFlareEmitterInstance* e, float x, float y) { e->Move(clock, 0.01f, x, y, 0.0f, 1); }
    std::vector<Quad> Frame(FlareParticles::IFlareEmitterInstance* e) {
        e->Draw();
        return device.Take();
    }

    RecordingDevice device;
    FlareParticles::IFlareParticleLibrary* library = nullptr;
    FlareParticles::IFlareParticleFile* file = nullptr;
    std::vector<FlareParticles::IFlareEmitterInstance*> instances;
    float clock = 0.0f;
};

} // namespace flaretest
