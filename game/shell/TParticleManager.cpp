/*
 * Plays particle effects through the particle library and steers them across the screen. Init
 * opens the device, the library and the effect file; the spawn calls then add an effect at the
 * same index of m_effects, m_live and m_liveClocks. Update advances the library by a fixed step,
 * while UpdateFlying moves effects to their targets or followed points and ends them. Retire drops
 * an ended effect's record and hands its instance to the m_retired lists, where it plays on for
 * kRetiredLife before it is destroyed. Draw paints the instances first and the carried images over
 * them.
 */
#include "game/shell/TParticleManager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "game/shell/CGraphics_Engine.h"
#include "game/shell/TInstances.h"
#include "platform/flare/FlareParticles.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

// Where the fixed update parks an effect's emitter: off-screen, so that
// only the frame's real move places it.
constexpr float kSpawnParking = -1000.0f;
constexpr float kFollowParking = -2000.0f;
// Leaves room for the ++dwellCount in UpdateFlying: one more is 1000000000, well inside an
// int32_t.
constexpr int32_t kValueMax = 999999999;

void logLibraryLine(const char* line) {
    KMiscTools::log("%s", line);
}

} // namespace

TParticleManager::sInstance::~sInstance() {
    for (sEmitter& e : entries)
        if (e.instance)
            e.instance->Delete(1);
}

// No null check is needed: Update erases the emitters whose instance it cleared before it returns.
void TParticleManager::sInstance::Draw() {
    for (sEmitter& e : entries)
        e.instance->Draw();
}

TParticleManager::TParticleManager() = default;

TParticleManager::~TParticleManager() {
    Release();
}

void TParticleManager::Init() {
    if (m_initialised)
        return;
    m_initialised = true;
    m_distanceCap = 50.0f;
    m_minimumSpeed = 0.8f;
    FlareParticles::SetLogHandler(logLibraryLine);
    QuillAppBase* app = GetApp();
    m_device = std::make_unique<FlareParticles::CGraphics_Engine>(app ? app->GetWindow() : nullptr);
    m_library = FlareParticles::CreateParticleLibrary(FlareParticles::kLibraryVersion, nullptr);
    m_library->Initialize(m_device.get());
    m_file = m_library->LoadFile(kEffectFile);
    m_file->Prepare();
}

void TParticleManager::Release() {
    if (m_initialised) {
        // Instances first, then the file's device objects, then the device
        // they were made on, then the library.
        m_live.clear();
        m_retired.clear();
        m_file->Unprepare();
        m_file->Delete(1);
        m_file = nullptr;
        m_device.reset();
        m_library->Shutdown();
        FlareParticles::DestroyParticleLibrary(m_library);
        m_library = nullptr;
        m_initialised = false;
    }
    m_image.Reset();
    m_effects.clear();
    m_live.clear();
    m_retired.clear();
    m_liveClocks.clear();
    m_retiredClocks.clear();
    m_retiredAges.clear();
}

int TParticleManager::FindIndex(int32_t key) const {
    for (size_t i = 0; i < m_effects.size(); ++i)
        if (m_effects[i].key == key)
            return int(i);
    return -1;
}

// One above the highest key in use, or 0 when there is none. Keys come back: with 0, 1 and 2 live
// the next is 3, but once 2 has retired it is 2 again, so a key is good only while its effect has
// a record.
int32_t TParticleManager::NextKey() const {
    int32_t key = -1;
    for (const sEffect& e : m_effects)
        key = std::max(key, e.key);
    return key + 1;
}

// Fills m_live and m_liveClocks but not m_effects: the caller must push the matching record next,
// or the indexes of the three lists no longer agree.
int32_t TParticleManager::StartInstance(int32_t number, float parkedAt) {
    const int32_t handle = m_file->GetEmitter(number)->GetHandle();
    m_liveClocks.push_back(0.0f);
    auto instance = std::make_unique<sInstance>();
    sEmitter emitter;
    emitter.x = parkedAt;
    emitter.y = parkedAt;
    emitter.instance = m_file->NewInstance(handle);
    instance->entries.push_back(emitter);
    m_live.push_back(std::move(instance));
    return NextKey();
}

int32_t TParticleManager::SpawnEffect(int32_t number, float x, float y, float targetX, float targetY,
                                      int32_t dwellLength, float speed, char mode) {
    if (!m_initialised)
        return 0;
    sEffect e;
    e.key = StartInstance(number, kSpawnParking);
    e.moving = true;
    e.dwellLength = dwellLength;
    // 'F' is 'f' with the carried image added. 'e' makes the position its own target, so the
    // distance is 0 and the dwell count starts at the first UpdateFlying. Any other mode keeps the
    // record's initial position, target and speed.
    switch (mode) {
    case 'F':
        CarryImage(e);
        [[fallthrough]];
    case 'f':
        e.x = x;
        e.y = y;
        e.targetX = targetX;
        e.targetY = targetY;
        e.speed = speed;
        break;
    case 'e':
        e.x = e.targetX = x;
        e.y = e.targetY = y;
        break;
    default:
        break;
    }
    m_effects.push_back(e);
    return e.key;
}

int32_t TParticleManager::SpawnFlyingEffect(int32_t number, float x, float y, float targetX, float targetY, float speed,
                                            char mode) {
    return SpawnEffect(number, x, y, targetX, targetY, 0, speed, mode);
}

int32_t TParticleManager::SpawnEffectAt(int32_t number, float x, float y, int32_t dwellLength) {
    return SpawnEffect(number, x, y, -1.0f, -1.0f, dwellLength, 0.0f, 'e');
}

// Keeps the two pointers and reads them at each UpdateFlying, so the followed floats must stay
// alive until StopEffect has been called.
int32_t TParticleManager::AddEffect(int32_t number, float* x, float* y, bool hasImage) {
    if (!m_initialised)
        return 0;
    sEffect e;
    e.key = StartInstance(number, kFollowParking);
    e.following = true;
    e.followedX = x;
    e.followedY = y;
    if (hasImage)
        CarryImage(e);
    m_effects.push_back(e);
    return e.key;
}

void TParticleManager::StopEffect(int32_t key) {
    const int i = m_initialised ? FindIndex(key) : -1;
    if (i < 0)
        return;
    // A stopped effect ends where it stands: its owner usually frees the
    // point it followed right after stopping it.
    sEffect& e = m_effects[size_t(i)];
    if (e.following)
        e.followedX = e.followedY = nullptr;
    // Only a request: the next UpdateFlying retires a following effect. A flying one does not look
    // at this flag and ends by arriving and dwelling.
    e.stopRequested = true;
}

bool TParticleManager::IsEffectActive(int32_t key) {
    const int i = m_initialised ? FindIndex(key) : -1;
    if (i < 0)
        return false;
    const sEffect& e = m_effects[size_t(i)];
    // An effect still following its point gives false; a flying or standing one, or a following
    // one already asked to stop, gives true until it retires.
    return !(e.following && !e.stopRequested);
}

// Overwrites the dwell count that UpdateFlying compares with dwellLength. A large value ends an
// effect as soon as it is at its target; one that follows a point is not affected.
void TParticleManager::SetEffectValue(int32_t key, int32_t value) {
    const int i = m_initialised ? FindIndex(key) : -1;
    if (i >= 0)
        m_effects[size_t(i)].dwellCount = value;
}

void TParticleManager::SetEffectValueMax(int32_t key) {
    SetEffectValue(key, kValueMax);
}

void TParticleManager::SetEffectVisible(int32_t key, bool visible) {
    const int i = m_initialised ? FindIndex(key) : -1;
    if (i >= 0)
        m_effects[size_t(i)].visible = visible;
}

void TParticleManager::SetOffset(float dx, float dy) {
    if (!m_initialised)
        return;
    for (auto& instance : m_live)
        for (sEmitter& e : instance->entries)
            e.instance->Offset(dx, dy, 0.0f);
}

void TParticleManager::Update() {
    if (!m_initialised)
        return;
    auto each = [this](auto&& step) {
        for (size_t i = 0; i < m_live.size(); ++i)
            for (sEmitter& e : m_live[i]->entries)
                step(e, m_liveClocks[i]);
        for (size_t j = 0; j < m_retired.size(); ++j)
            for (sEmitter& e : m_retired[j]->entries)
                step(e, m_retiredClocks[j]);
    };
    // Both passes use the clocks from before this step, which are raised only further down, so a
    // new instance has its first update at clock 0.
    each([](sEmitter& e, float clock) { e.instance->Advance(clock - e.start, kStep); });
    each([](sEmitter& e, float clock) {
        e.instance->Move(clock - e.start, kStep, e.x, e.y, e.z, 1);
        if (e.instance->IsAlive())
            e.lastAlive = clock;
    });

    // An emitter of a live effect that has shown nothing for a while is
    // gone for good; its effect keeps its record until it ends.
    for (size_t i = 0; i < m_live.size(); ++i) {
        auto& entries = m_live[i]->entries;
        const float clock = m_liveClocks[i];
        auto silent = [clock](const sEmitter& e) { return clock - e.lastAlive >= kSilentLimit; };
        for (sEmitter& e : entries)
            if (silent(e)) {
                e.instance->Delete(1);
                e.instance = nullptr;
            }
        // The instance itself stays in m_live even with no emitters left, since removing it would
        // shift the indexes shared with m_effects.
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const sEmitter& e) { return !e.instance; }),
                      entries.end());
    }

    if (m_live.empty() && m_retired.empty())
        return;
    for (float& clock : m_liveClocks)
        clock += kStep;
    for (float& clock : m_retiredClocks)
        clock += kStep;
    // After an erase the next instance slides into place j, so j is raised only when nothing was
    // removed. The three retired lists must lose the same index together.
    for (size_t j = 0; j < m_retired.size();) {
        m_retiredAges[j] += kStep;
        if (m_retiredAges[j] >= kRetiredLife) {
            m_retired.erase(m_retired.begin() + long(j));
            m_retiredAges.erase(m_retiredAges.begin() + long(j));
            m_retiredClocks.erase(m_retiredClocks.begin() + long(j));
        } else {
            ++j;
        }
    }
}

// Slows a flight down as it nears its target: full speed from m_distanceCap away, falling evenly
// towards m_minimumSpeed. With Init's 50 and 0.8 and a speed of 4.8, k is 50 / 4 = 12.5; at
// distance 25 the result is 25 / 12.5 + 0.8 = 2.8, at 50 or more it is 4.8.
float TParticleManager::StepSpeed(const sEffect& e, float distance) const {
    // A speed of 0 or less would never arrive: it flies at the arrival speed.
    const float speed = e.speed <= 0.0f ? m_minimumSpeed : e.speed;
    // Equal speeds would make the divisor of k zero.
    if (speed == m_minimumSpeed)
        return m_minimumSpeed;
    const float k = m_distanceCap / (speed - m_minimumSpeed);
    return std::min(distance, m_distanceCap) / k + m_minimumSpeed;
}

void TParticleManager::CarryImage(sEffect& e) const {
    e.hasImage = true;
    e.image = m_image;
    e.frameDelay = m_frameDelay;
}

void TParticleManager::MoveFirstEmitter(size_t index) {
    auto& entries = m_live[index]->entries;
    // Update may have dropped the last emitter of an effect that still has its record.
    if (entries.empty())
        return;
    const sEffect& e = m_effects[index];
    entries.front().instance->Move(m_liveClocks[index], kStep, e.x, e.y, 0.0f, 1);
}

// The instance takes its clock along, so its particles play on without a jump. The erases shift
// later effects down by one and leave references into m_effects stale.
void TParticleManager::Retire(size_t index) {
    m_retired.push_back(std::move(m_live[index]));
    m_retiredClocks.push_back(m_liveClocks[index]);
    m_retiredAges.push_back(0.0f);
    m_effects.erase(m_effects.begin() + long(index));
    m_live.erase(m_live.begin() + long(index));
    m_liveClocks.erase(m_liveClocks.begin() + long(index));
}

void TParticleManager::UpdateFlying(float step) {
    if (!m_initialised)
        return;
    const float frameFactor = TInstances::Get()->frameFactor;
    for (size_t i = 0; i < m_effects.size();) {
        sEffect& e = m_effects[i];
        if (e.moving) {
            const float dx = e.targetX - e.x, dy = e.targetY - e.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 0.0f) {
                const float v = StepSpeed(e, d) * step;
                e.x += dx / d * v;
                e.y += dy / d * v;
            }
            MoveFirstEmitter(i);
            // d is the distance before this move. The dwell is counted in calls, scaled by
            // frameFactor: a dwellLength of 30 at a factor of 2 ends at the 60th call near the
            // target, a length of 0 at the first.
            if (d <= m_minimumSpeed) {
                ++e.dwellCount;
                if (frameFactor * float(e.dwellLength) <= float(e.dwellCount)) {
                    e.dwellCount = 0;
                    e.moving = false;
                    Retire(i);
                    // Retire has erased the record e refers to, and i now names the next effect,
                    // so e must not be used again and i must not be raised.
                    continue;
                }
            }
        }
        if (e.following) {
            if (e.followedX && e.followedY) {
                e.x = *e.followedX;
                e.y = *e.followedY;
            }
            MoveFirstEmitter(i);
            if (e.stopRequested) {
                e.stopRequested = false;
                e.following = false;
                Retire(i);
                continue;
            }
        }
        // The cel changes once in frameDelay + 1 calls: with a delay of 2, on every third. A
        // picture of 2 rows and 4 columns runs through cels 0 to 7; without a picture the cel
        // stays at 0.
        if (e.hasImage && ++e.frameCount > e.frameDelay) {
            e.frameCount = 0;
            const QuillImage* image = e.image.Get();
            const int cels = image ? image->GetRows() * image->GetCols() : 0;
            if (++e.cel >= cels)
                e.cel = 0;
        }
        ++i;
    }
}

void TParticleManager::Draw(Graphics* g) {
    if (!m_initialised || !g)
        return;
    g->PushState();
    GraphicsStateGuard restore(*g);
    // The library draws straight through engine pictures: the context's
    // target has to be the one bound.
    g->PrepareTarget();
    for (size_t i = 0; i < m_live.size(); ++i)
        if (m_effects[i].visible)
            m_live[i]->Draw();
    for (auto& instance : m_retired)
        instance->Draw();
    g->SetDrawMode(0);
    for (const sEffect& e : m_effects) {
        QuillImage* image = e.image.Get();
        if (!e.visible || !e.hasImage || !image || image->GetCols() <= 0 || image->GetRows() <= 0)
            continue;
        // Half a cel, to centre the picture on the effect: 256 pixels in 4 columns give 256 / 8 =
        // 32. The check above keeps both divisors from being 0.
        const int w = image->GetWidth() / (2 * image->GetCols());
        const int h = image->GetHeight() / (2 * image->GetRows());
        g->DrawImageCel(image, int(e.x - float(w)), int(e.y - float(h)), e.cel);
    }
}

// The pointer leads into m_effects, so a later spawn or retirement can invalidate it.
const TParticleManager::sEffect* TParticleManager::FindEffect(int32_t key) const {
    const int i = FindIndex(key);
    return i >= 0 ? &m_effects[size_t(i)] : nullptr;
}

// -1 means an unknown key; 0 is an effect with a record whose emitters Update has all dropped.
int TParticleManager::GetEmitterCount(int32_t key) const {
    const int i = FindIndex(key);
    return i >= 0 ? int(m_live[size_t(i)]->entries.size()) : -1;
}

} // namespace Quill
