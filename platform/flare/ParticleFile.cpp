/*
 * Turns a parsed effect description into device objects and hands out emitters and playing
 * instances. Prepare rasterises the sprites the layers use, wraps each in a bitmap and a texture,
 * and makes one vertex buffer; Unprepare undoes that. A caller goes from an emitter number through
 * GetEmitter to a handle, and from the handle through NewInstance to an instance. The state sits
 * in one FileShared, which instances are given too, so it can outlast the file object.
 */
#include "platform/flare/ParticleFile.h"

#include "platform/flare/EmitterInstance.h"
#include "platform/flare/FlareLog.h"
#include "platform/flare/Sprites.h"

#include <mutex>
#include <string>

namespace FlareParticles {

namespace {

// Every file of the process draws the same sprites: each is rasterised once.
const std::vector<uint32_t>& spritePixels(Sprite sprite) {
    static std::mutex lock;
    static std::vector<uint32_t> cache[kSpriteCount];
    std::lock_guard<std::mutex> hold(lock);
    std::vector<uint32_t>& pixels = cache[int(sprite)];
    // Empty means not made yet. An entry is filled once and then left unchanged, so the returned
    // reference stays good after the lock is released.
    if (pixels.empty())
        pixels = RasteriseSprite(sprite);
    return pixels;
}

} // namespace

ParticleFile::ParticleFile(std::shared_ptr<FileShared> shared) : m_shared(std::move(shared)) {
    for (size_t i = 0; i < m_shared->desc.emitters.size(); ++i)
        m_emitters.push_back(std::make_unique<Emitter>(int32_t(i)));
}

ParticleFile::~ParticleFile() = default;

bool ParticleFile::PrepareSprite(Sprite sprite) {
    FileShared& s = *m_shared;
    const int i = int(sprite);
    if (s.textures[i])
        return true;
    const int size = SpriteSize(sprite);
    // The file keeps its own copy because the bitmap points at these pixels: they must stay until
    // Unprepare has deleted the bitmap.
    s.pixels[i] = spritePixels(sprite);
    FlareGraphics::CBitmap* bitmap = nullptr;
    if (s.device->CreateBitmap(&bitmap, s.pixels[i].data(), size, size, 0) != 0 || !bitmap)
        return false;
    // Stored before the texture is tried, so Unprepare can delete the bitmap even when
    // CreateTexture fails.
    s.bitmaps[i] = bitmap;
    FlareGraphics::ITexture* texture = nullptr;
    if (s.device->CreateTexture(&texture, bitmap, 0) != 0 || !texture)
        return false;
    s.textures[i] = texture;
    return true;
}

int32_t ParticleFile::Prepare() {
    FileShared& s = *m_shared;
    if (s.prepared)
        return 0;
    if (!s.device) {
        FlareLog("Flare: %s: prepared without a device; nothing will draw", s.name.c_str());
        return -1;
    }
    bool used[kSpriteCount] = {};
    for (const EmitterDesc& emitter : s.desc.emitters)
        for (const LayerDesc& layer : emitter.layers)
            used[int(layer.sprite)] = true;
    // A device without a renderer fails every texture: one line says so.
    std::string missing;
    for (int i = 0; i < kSpriteCount; ++i)
        if (used[i] && !PrepareSprite(Sprite(i)))
            missing += std::string(missing.empty() ? "" : ", ") + SpriteName(Sprite(i));
    bool ok = missing.empty();
    if (!ok)
        FlareLog("Flare: %s: the device made no texture for %s; those particles do not draw", s.name.c_str(),
                 missing.c_str());

    FlareGraphics::IVertexBuffer2* vertices = nullptr;
    if (s.device->CreateVertexBuffer2(&vertices, FileShared::kBatchQuads * 4, FlareGraphics::kVertexStride, 0, 0) !=
            0 ||
        !vertices) {
        FlareLog("Flare: %s: the device made no vertex buffer; nothing will draw", s.name.c_str());
        ok = false;
    }
    s.vertices = vertices;
    // Set after a partial failure too, so Delete knows there may be something to give back.
    s.prepared = true;
    return ok ? 0 : -1;
}

int32_t ParticleFile::Unprepare() {
    FileShared& s = *m_shared;
    for (int i = 0; i < kSpriteCount; ++i) {
        // Texture first, then its bitmap, then the pixels the bitmap points at. PrepareSprite
        // takes a null texture as not made yet.
        delete s.textures[i];
        s.textures[i] = nullptr;
        delete s.bitmaps[i];
        s.bitmaps[i] = nullptr;
        s.pixels[i] = {};
    }
    delete s.vertices;
    s.vertices = nullptr;
    s.scratch = {};
    s.prepared = false;
    return 0;
}

IFlareFileEmitter* ParticleFile::GetEmitter(int32_t number) {
    const int index = m_shared->desc.Find(number);
    if (index >= 0)
        return m_emitters[size_t(index)].get();
    // Reported once per number: the game asks again at every start.
    if (m_reportedNumbers.insert(number).second)
        FlareLog("Flare: %s has no emitter %d; that effect shows nothing", m_shared->name.c_str(), number);
    // Its handle is -1, which NewInstance turns into an instance with a null description.
    return &m_inert;
}

IFlareEmitterInstance* ParticleFile::NewInstance(int32_t handle) {
    const auto& emitters = m_shared->desc.emitters;
    const EmitterDesc* emitter = handle >= 0 && size_t(handle) < emitters.size() ? &emitters[size_t(handle)] : nullptr;
    const uint32_t serial = ++m_shared->instancesMade;
    // The serial starts at 1 and rises with each instance, so two instances of one emitter get
    // different seeds. The cast through uint32_t makes handle -1 0xFFFFFFFF, which touches only
    // the low 32 bits.
    const uint64_t seed = uint64_t(serial) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(handle));
    return new EmitterInstance(m_shared, emitter, seed);
}

void ParticleFile::Delete(int32_t flags) {
    (void)flags;
    // A file deleted while prepared still gives back what it made, provided
    // its device is still there (the program deletes the device after files).
    if (m_shared->prepared)
        Unprepare();
    delete this;
}

} // namespace FlareParticles
