#include "framework/sound/SoundHost.h"

#include <atomic>

namespace Quill {
namespace {

class DefaultSoundHost final : public SoundHost {
public:
    bool IsActive() override { return true; }
    bool IsShuttingDown() override { return false; }
    bool IsMuted() override { return false; }
    void SetAppMusicVolume(int) override {}
    int GetProfileMusicVolume() override { return 25; }
    void SetPlayerMusicVolume(double) override {}
};

DefaultSoundHost g_default;
std::atomic<SoundHost*> g_host{nullptr};

} // namespace

void SetSoundHost(SoundHost* host) {
    g_host.store(host);
}

SoundHost& GetSoundHost() {
    SoundHost* host = g_host.load();
    return host ? *host : g_default;
}

} // namespace Quill
