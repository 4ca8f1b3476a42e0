#pragma once

// The particle effects of one screen. Game code starts an effect by its
// number in "data/particles/1.flare" and keeps the key it gets back:
// - an effect at a point stays where it was started for its dwell length;
// - a flying effect flies to a target, slowing down near it, and may carry
//   an animated picture (mode 'F'), such as a coin flying to the counter;
// - a following effect follows a position its owner keeps updating, until
//   it is stopped.
// An effect that ends is not cut off: its emitters are retired and keep
// updating and drawing for 5 s, so their particles fade out by themselves.
//
// The owner calls Init, then Update on every fixed 10 ms update,
// UpdateFlying on every fractional update, Draw from its draw, and Release
// (or the destructor) when it goes. Main thread only.

#include "framework/graphics/SharedItem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace FlareParticles {
class CGraphics_Engine;
class IFlareEmitterInstance;
class IFlareParticleFile;
class IFlareParticleLibrary;
} // namespace FlareParticles

namespace Quill {

class Graphics;
class QuillImage;

class TParticleManager {
public:
    struct sEffect {
        int32_t key = 0;
        bool moving = false; // started by SpawnEffect
        float x = 0, y = 0;
        float targetX = 0, targetY = 0;
        float speed = 0; // per flying step, 50 px or more from the target
        bool visible = true;
        // Flying steps spent at the target; the effect's value.
        int32_t dwellCount = 0;
        // The effect ends after frame factor x this many steps at its target.
        int32_t dwellLength = 0;
        bool hasImage = false;
        SharedItemRef<QuillImage> image;
        int32_t cel = 0;
        int32_t frameCount = 0; // flying steps since the cel changed
        int32_t frameDelay = 0;
        bool following = false;
        bool stopRequested = false;
        float* followedX = nullptr; // the owner's
        float* followedY = nullptr;
    };

    // One emitter instance of an effect, with where the fixed update parks it.
    struct sEmitter {
        float x = 0, y = 0, z = 0;
        float lastAlive = 0; // clock of the last step it reported itself alive
        float start = 0;
        FlareParticles::IFlareEmitterInstance* instance = nullptr; // owned
    };

    // The emitter instances of one effect.
    struct sInstance {
        std::vector<sEmitter> entries;
        int32_t drawLimit = -1; // every particle is drawn
        int32_t drawLimitExtra = 0;

        sInstance() { entries.reserve(4); }
        ~sInstance();
        sInstance(const sInstance&) = delete;
        sInstance& operator=(const sInstance&) = delete;
        void Draw();
    };

    static constexpr float kStep = 0.01f;
    static constexpr float kRetiredLife = 5.0f;
    static constexpr float kSilentLimit = 2.0f;
    static constexpr const char* kEffectFile = "data/particles/1.flare";

    TParticleManager();
    ~TParticleManager();
    TParticleManager(const TParticleManager&) = delete;
    TParticleManager& operator=(const TParticleManager&) = delete;

    void Init();
    void Release();

    // A following effect; the owner keeps *x and *y current. Result: its key.
    int32_t AddEffect(int32_t number, float* x, float* y, bool hasImage);
    // Mode 'F' flies to the target carrying the manager's picture, 'f' flies
    // without it, 'e' stays at (x, y); any other mode sits at (0, 0).
    int32_t SpawnEffect(int32_t number, float x, float y, float targetX, float targetY, int32_t dwellLength,
                        float speed, char mode);
    int32_t SpawnFlyingEffect(int32_t number, float x, float y, float targetX, float targetY, float speed, char mode);
    int32_t SpawnEffectAt(int32_t number, float x, float y, int32_t dwellLength);

    // Only following effects act on a stop; the followed point is no longer
    // read, so it may be freed at once.
    void StopEffect(int32_t key);
    // False for an unknown key and for a following effect still running.
    bool IsEffectActive(int32_t key);
    void SetEffectValue(int32_t key, int32_t value);
    // The effect ends at its next flying step at its target.
    void SetEffectValueMax(int32_t key);
    void SetEffectVisible(int32_t key, bool visible);
    // Shifts every live effect's particles by (dx, dy); the same values again
    // move nothing.
    void SetOffset(float dx, float dy);

    void Update();
    void UpdateFlying(float step);
    void Draw(Graphics* g);

    // The picture flying and following effects carry, with its rows and
    // columns set, and how many flying steps each of its cels shows.
    void SetImage(const SharedItemRef<QuillImage>& image) { m_image = image; }
    void SetFrameDelay(int32_t frames) { m_frameDelay = frames; }

    // The live effect with the key, or null.
    const sEffect* FindEffect(int32_t key) const;
    int GetLiveCount() const { return int(m_effects.size()); }
    int GetRetiredCount() const { return int(m_retired.size()); }
    // Emitter instances the live effect still holds; -1 for an unknown key.
    int GetEmitterCount(int32_t key) const;
    bool IsInitialised() const { return m_initialised; }

private:
    int FindIndex(int32_t key) const;
    int32_t NextKey() const;
    // Steps 1 to 4 of starting an effect: its clock and emitter instance.
    int32_t StartInstance(int32_t number, float parkedAt);
    // The effect shares the manager's picture and takes its frame delay.
    void CarryImage(sEffect& e) const;
    void MoveFirstEmitter(size_t index);
    void Retire(size_t index);
    // The arrival speed rule: speed far from the target, 0.8 at it.
    float StepSpeed(const sEffect& e, float distance) const;

    FlareParticles::IFlareParticleLibrary* m_library = nullptr;
    std::vector<std::unique_ptr<sInstance>> m_retired;
    std::vector<std::unique_ptr<sInstance>> m_live;
    FlareParticles::IFlareParticleFile* m_file = nullptr;
    std::unique_ptr<FlareParticles::CGraphics_Engine> m_device;
    std::vector<float> m_liveClocks;
    std::vector<float> m_retiredClocks;
    std::vector<float> m_retiredAges;
    float m_distanceCap = 50.0f;
    float m_minimumSpeed = 0.8f;
    std::vector<sEffect> m_effects;
    bool m_initialised = false;
    SharedItemRef<QuillImage> m_image;
    int32_t m_frameDelay = 0;
};

} // namespace Quill
