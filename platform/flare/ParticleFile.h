#pragma once

// An effect file as the library holds it: the emitters read from it and the
// device objects Prepare makes for them. Instances share that state with
// the file, so an instance that outlives its file (or its preparation)
// stays safe and simply draws nothing.

#include "platform/flare/EffectDesc.h"
#include "platform/flare/FlareParticles.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace FlareParticles {

struct FileShared {
    // Quads one upload carries; longer layers draw in several batches.
    static constexpr int kBatchQuads = 512;

    std::string name;
    EffectFileDesc desc;
    FlareGraphics::IDevice* device = nullptr;
    bool prepared = false;
    FlareGraphics::ITexture* textures[kSpriteCount] = {};
    FlareGraphics::CBitmap* bitmaps[kSpriteCount] = {};
    std::vector<uint32_t> pixels[kSpriteCount]; // what each bitmap points at
    FlareGraphics::IVertexBuffer2* vertices = nullptr;
    std::vector<uint8_t> scratch; // up to kBatchQuads quads of vertices, grown as draws need
    uint32_t instancesMade = 0;   // seeds each new instance's generator
};

class ParticleFile final : public IFlareParticleFile {
public:
    explicit ParticleFile(std::shared_ptr<FileShared> shared);

    int32_t Prepare() override;
    int32_t Unprepare() override;
    IFlareFileEmitter* GetEmitter(int32_t number) override;
    IFlareEmitterInstance* NewInstance(int32_t handle) override;
    int32_t GetEmitterCount() override { return int32_t(m_shared->desc.emitters.size()); }
    void Delete(int32_t flags) override;

private:
    class Emitter final : public IFlareFileEmitter {
    public:
        explicit Emitter(int32_t handle) : m_handle(handle) {}
        int32_t GetHandle() override { return m_handle; }
        ~Emitter() override = default;

    private:
        int32_t m_handle;
    };

    ~ParticleFile() override;
    bool PrepareSprite(Sprite sprite);

    std::shared_ptr<FileShared> m_shared;
    std::vector<std::unique_ptr<Emitter>> m_emitters; // handle = index
    Emitter m_inert{-1};
    std::set<int32_t> m_reportedNumbers;
};

} // namespace FlareParticles
