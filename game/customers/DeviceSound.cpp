/*
 * Holds one sample id for a floor device and turns its calls into no-ops while that id is -1.
 * Loading, releasing and stopping go to the app's SoundManager, while starting goes to the shell's
 * TSoundPlayer; both are looked up afresh at each call and may be null. Load has to come first, as
 * until it succeeds the other calls have no sound to act on.
 */
#include "game/customers/DeviceSound.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

SoundManager* DeviceSounds() {
    QuillAppBase* app = GetApp();
    return app ? app->GetSoundManager() : nullptr;
}

TSoundPlayer* Player() { return TInstances::Get()->soundPlayer; }

} // namespace

void DeviceSound::Load(const std::wstring& path) {
    // Sets id back to -1 too, so returning for want of a manager leaves a silent sound and not a
    // stale id.
    Release();
    SoundManager* sounds = DeviceSounds();
    if (!sounds)
        return;
    id = sounds->GetFreeSampleId();
    if (id == -1) {
        if (!shortageLogged)
            KMiscTools::log("Quill::DeviceSound::Load: WARNING : no free sample id, %ls stays silent", path.c_str());
        shortageLogged = true;
        return;
    }
    // Kept loaded between plays: a played-out sample is otherwise released
    // and its id handed to another sound. A file that does not load leaves
    // the sound silent.
    if (sounds->LoadSample(id, path, 100))
        sounds->KeepSample(id);
    else
        id = -1;
}

void DeviceSound::Release() {
    if (id != -1)
        if (SoundManager* sounds = DeviceSounds())
            sounds->ReleaseSample(id);
    // Cleared even without a manager, so a second Release, such as the destructor's, finds nothing
    // to do.
    id = -1;
}

void DeviceSound::Play() const {
    if (id != -1)
        if (TSoundPlayer* player = Player())
            player->PlaySound(id, false);
}

void DeviceSound::Loop() const {
    if (id != -1)
        if (TSoundPlayer* player = Player())
            player->LoopSound(id);
}

void DeviceSound::Stop() const {
    if (id != -1)
        if (SoundManager* sounds = DeviceSounds())
            sounds->StopSample(id);
}

void DeviceSound::StopLoop() const {
    if (id != -1)
        if (SoundManager* sounds = DeviceSounds())
            sounds->StopLoopingSample(id);
}

} // namespace Quill
