#include "game/shell/TSoundPlayer.h"

#include "engine/system/KMiscTools.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/shell/GameApp.h"
#include "game/shell/TInstances.h"

#include <atomic>
#include <string>

namespace Quill {

namespace {

// Used when the game settings name no fade speeds: a fade at speed 0 would
// never end.
constexpr float kDefaultFadeInSpeed = 0.5f, kDefaultFadeOutSpeed = 1.0f;

std::atomic<SoundObserver*> gObserver{nullptr};

double DoubleAttribute(const XMLElement& element, const wchar_t* name) {
    double value = 0.0;
    StringToDouble(XMLGetAttribute(element, name), &value);
    return value;
}

} // namespace

TSoundPlayer::TSoundPlayer(GameApp* app) : mApp(app), mSoundManager(app->GetSoundManager()) {
    TInstances::Get()->soundPlayer = this;
}

TSoundPlayer::~TSoundPlayer() {
    if (TInstances::Get()->soundPlayer == this)
        TInstances::Get()->soundPlayer = nullptr;
}

void TSoundPlayer::SetObserver(SoundObserver* observer) {
    gObserver = observer;
}

void TSoundPlayer::Notify(SoundObserver::Kind kind, int id, int slot) {
    if (SoundObserver* observer = gObserver.load())
        observer->SoundPlayed(kind, id, slot);
}

// ---------------------------------------------------------------------------
// Effects and voices

int TSoundPlayer::LoadEffect(int id) {
    for (SoundRecord& entry : mApp->GetSoundTable()) {
        if (entry.id != id)
            continue;
        int slot = -1;
        mApp->LoadSoundRecord(slot, entry);
        entry.sampleSlot = slot;
        return slot;
    }
    return -1;
}

// An effect without a slot is one the sound list did not name (a damaged
// list is named once in the log when it is read) or whose file would not
// load: it plays as silence, not as a warning of the sound manager's each
// time.
void TSoundPlayer::PlaySound(int number, bool byId) {
    const int slot = byId ? LoadEffect(number) : number;
    if (slot >= 0)
        mSoundManager->PlaySampleThrottled(slot, 0);
    Notify(SoundObserver::Effect, byId ? number : -1, slot);
}

void TSoundPlayer::PlayVoice(int number, bool byId) {
    const int slot = byId ? LoadEffect(number) : number;
    if (slot >= 0)
        mSoundManager->PlayVoiceSample(slot);
    Notify(SoundObserver::Voice, byId ? number : -1, slot);
}

int TSoundPlayer::LoadVoiceLine(int id, int type, int kind) {
    if (type == -1 || kind == -1)
        return LoadEffect(id);
    std::vector<VoiceSet>& sets = mApp->GetVoiceSets();
    // Types and kinds that the sound list did not name have no lines.
    if (type < 0 || type >= int(sets.size()) || kind < 0 || kind >= VoiceSet::kKinds)
        return -1;
    VoiceSet& set = sets[size_t(type)];
    const std::vector<std::string>& names = set.lines[size_t(kind)];
    if (names.empty())
        return -1;
    SoundRecord line(set);
    line.file = set.file + NarrowToWide(names[size_t(Rand(int(names.size())))]);
    int slot = -1;
    mApp->LoadSoundRecord(slot, line);
    set.sampleSlot = slot;
    return slot;
}

void TSoundPlayer::LoopSound(int slot) {
    mSoundManager->LoopSample(slot, 0.0f);
}

void TSoundPlayer::StopSound(int slot) {
    mSoundManager->StopLoopingSample(slot);
}

void TSoundPlayer::StopAllSounds() {
    mSoundManager->StopAllLoopingSamples();
}

void TSoundPlayer::PauseSounds(bool pause) {
    mSoundManager->MuteLoopingSamples(pause);
}

bool TSoundPlayer::IsSoundPlaying(int slot) {
    // A one-shot's sample is freed by the sound manager once it has played
    // out: an empty slot has simply finished, and is not asked about.
    return mSoundManager->GetSampleSound(slot) && mSoundManager->IsSamplePlaying(slot);
}

void TSoundPlayer::Unmute() {
    mApp->Unmute(false);
}

// ---------------------------------------------------------------------------
// Music

void TSoundPlayer::PlayMusic(int key) {
    LoadMusicSpeeds();
    std::wstring path;
    for (const MusicEntry& entry : mApp->GetMusicList()) {
        if (entry.key == key) {
            path = entry.path;
            break;
        }
    }
    // A screen pushed while the game shuts down finds the music gone.
    if (MusicManager* music = mApp->GetMusicManager())
        music->PlayMusicFile(path, mFadeInSpeed);
}

void TSoundPlayer::FadeOutMusic() {
    LoadMusicSpeeds();
    if (MusicManager* music = mApp->GetMusicManager())
        music->FadeOutAllStreams(1, double(mFadeOutSpeed));
}

void TSoundPlayer::SetMusicVolume(double fraction) {
    mMusicVolume = fraction;
    // Whole percentages are cut, but a stored one comes back as a fraction
    // that may sit a hair under it (0.29 * 100 is just below 29): the
    // epsilon keeps it whole without rounding the fades' half steps up
    // (a fade-out's last step below 0 stays as it is).
    const int volume = int(fraction * 100.0 + (fraction > 0 ? 1e-9 : 0.0));
    // The music manager's fade-out takes one step past 0 before it stops
    // the track; the global volume is already 0 from the step before, and
    // would only refuse the negative one with a warning.
    if (volume >= 0)
        MusicSoundBase::SetGlobalMusicVolume(volume);
    MusicManager* music = mApp->GetMusicManager();
    if (music && music->IsMediaPlayerActive())
        KMiscTools::setMp3Volume(volume);
}

int TSoundPlayer::GetMusicVolume() const {
    return MusicSoundBase::GetGlobalMusicVolume();
}

void TSoundPlayer::LoadMusicSpeeds() {
    if (mSpeedsLoaded)
        return;
    mSpeedsLoaded = true;
    bool found = false;
    XMLParser reader;
    if (reader.OpenFile(std::string("data/properties/global.xml")) && !reader.HasFailed()) {
        XMLElement element;
        while (reader.NextElement(&element)) {
            if (element.type != XMLElement::TYPE_START || element.section != L"Settings/Global" ||
                element.value != L"Music")
                continue;
            mFadeInSpeed = float(DoubleAttribute(element, L"speed_in"));
            mFadeOutSpeed = float(DoubleAttribute(element, L"speed_out"));
            found = true;
        }
    }
    if (!found) {
        KMiscTools::log("Quill::TSoundPlayer::LoadMusicSpeeds: WARNING : No music fade speeds in "
                        "data/properties/global.xml; using %.1f and %.1f.",
                        double(kDefaultFadeInSpeed), double(kDefaultFadeOutSpeed));
        mFadeInSpeed = kDefaultFadeInSpeed;
        mFadeOutSpeed = kDefaultFadeOutSpeed;
    }
}

} // namespace Quill
