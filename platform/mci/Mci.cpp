/*
 * Runs a small set of MCI text commands that open, play, stop, unload and set the volume of MP3
 * files. mciSendString takes the mixer lock and passes the text to dispatch, which finds or
 * creates a device by its alias; the listener then hears the result. Playing attaches the device
 * to the mixer as a sound source. From there the mixer pulls frames through pullFrames, and
 * libmpg123 fetches the compressed bytes through readBytes and seekBytes. The devices have no lock
 * of their own, so the public functions hold the mixer's while they touch them.
 */
#include "platform/mci/Mci.h"

#include "platform/dsound/SoundDevice.h"
#include "platform/system/Files.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
namespace {

constexpr size_t kMaxDevices = 16;
constexpr size_t kMaxFileBytes = 256u << 20;

// One open MP3 file: the whole file in memory, decoded on demand while the
// mixer pulls frames.
class Mp3Device final : public SoundSource {
public:
    // Detaching comes first, so the source is withdrawn from the mixer before the decoder it reads
    // through is deleted.
    ~Mp3Device() {
        detachSoundSource(this);
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }

    // A failure may leave the object half set up. The destructor allows for a null handle, so
    // openDevice simply drops the device.
    uint32_t open(const std::string& path) {
        std::FILE* f = openForReading(path);
        if (!f)
            return kMciFileNotFound;
        std::vector<uint8_t> bytes;
        uint8_t chunk[65536];
        size_t got;
        // The size is tested before each append, so the buffer can pass the limit by at most one
        // 65536-byte chunk. That excess is what tells the check below that the file is too large.
        while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0 && bytes.size() <= kMaxFileBytes)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(f);
        if (bytes.size() > kMaxFileBytes)
            return kMciInvalidFile;
        m_bytes = std::move(bytes);

        int err = MPG123_OK;
        m_handle = mpg123_new(nullptr, &err);
        if (!m_handle)
            return kMciInvalidFile;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
        // The mixer takes 44.1 kHz stereo; the decoder resamples other rates.
        mpg123_format_none(m_handle);
        // With the other formats cleared, this is the only one the decoder may produce, and
        // pullFrames relies on it when it counts 4 bytes per frame.
        mpg123_format(m_handle, kSoundOutputRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The decoder keeps this object's address for its callbacks, so a device must not move
        // once opened; the map holds it through a unique_ptr.
        if (mpg123_replace_reader_handle(m_handle, &Mp3Device::readBytes, &Mp3Device::seekBytes, nullptr) !=
                MPG123_OK ||
            mpg123_open_handle(m_handle, this) != MPG123_OK)
            return kMciInvalidFile;
        long rate = 0;
        int channels = 0, encoding = 0;
        // Asking for the format makes the decoder parse up to the first frame, so data without
        // MPEG audio is turned away here and not at play.
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK)
            return kMciInvalidFile;
        countFrames();
        return kMciOk;
    }

    // Rewinds before attaching, so the first pull starts at the beginning. The loop count carries
    // on from earlier plays.
    void play() {
        mpg123_seek(m_handle, 0, SEEK_SET);
        m_playing = true;
        attachSoundSource(this, volumeInHundredthsDb());
    }

    void stop() {
        m_playing = false;
        detachSoundSource(this);
    }

    // The value is kept as well as passed on, so a volume set before play is used when the source
    // is attached.
    void setVolume(int volume) {
        m_volume = volume;
        setSoundSourceVolume(this, volumeInHundredthsDb());
    }

    MciDeviceInfo info() const { return {true, m_playing, m_volume, m_loops, m_frames, m_announcedFrames}; }

    // Returns fewer frames than asked only when playback has stopped or stops on the way.
    int pullFrames(int16_t* stereo, int frames) override {
        int done = 0;
        bool wrappedEmpty = false;
        while (m_playing && done < frames) {
            size_t bytes = 0;
            // A frame is two 16-bit samples. With 100 of 256 frames done, it writes from sample
            // 200 and asks for 156 * 4 = 624 bytes.
            const int r = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(stereo + size_t(done) * 2),
                                      size_t(frames - done) * 4, &bytes);
            done += int(bytes / 4);
            if (bytes > 0)
                wrappedEmpty = false;
            if (r == MPG123_OK || r == MPG123_NEW_FORMAT)
                continue;
            // For a file without audio, the first MPG123_DONE counts a loop and rewinds; the
            // second finds wrappedEmpty still set and ends playback. Decoding errors end it too.
            if (r == MPG123_DONE && !wrappedEmpty) {
                // Repeat from the start; a file that decodes to nothing
                // would otherwise loop here forever.
                wrappedEmpty = true;
                ++m_loops;
                mpg123_seek(m_handle, 0, SEEK_SET);
                continue;
            }
            m_playing = false;
        }
        return done;
    }

private:
    // A file with an Info header (the encoder's delay is read from it) tells
    // how many frames it was written with; a scan of the frame headers, in
    // memory, counts those it holds. Without a header there is nothing to
    // count against.
    void countFrames() {
        long delay = -1;
        double unused = 0.0;
        if (mpg123_getstate(m_handle, MPG123_ENC_DELAY, &delay, &unused) != MPG123_OK || delay < 0)
            return;
        // Read before the scan, the length is the announced one; read again after it, the length
        // is the counted one. If either step fails, both fields stay 0.
        const off_t announced = mpg123_framelength(m_handle);
        if (announced <= 0 || mpg123_scan(m_handle) != MPG123_OK)
            return;
        m_announcedFrames = int64_t(announced);
        m_frames = int64_t(std::max<off_t>(mpg123_framelength(m_handle), 0));
    }

    // Full volume 1000 gives 0, 500 gives -602 and 100 gives -2000. Zero is handled apart because
    // its logarithm is minus infinity.
    int32_t volumeInHundredthsDb() const {
        if (m_volume <= 0)
            return kSoundVolumeMin;
        return std::max<int32_t>(kSoundVolumeMin, int32_t(std::lround(2000.0 * std::log10(m_volume / 1000.0))));
    }

    // At the end of the data it returns 0, which the decoder takes as end of file. m_position
    // never exceeds the size, so the subtraction cannot wrap.
    static ssize_t readBytes(void* handle, void* out, size_t count) {
        auto* self = static_cast<Mp3Device*>(handle);
        const size_t left = self->m_bytes.size() - self->m_position;
        const size_t take = std::min(count, left);
        std::memcpy(out, self->m_bytes.data() + self->m_position, take);
        self->m_position += take;
        return ssize_t(take);
    }

    // A target equal to the size is allowed, as that is the end of the file. A refused seek leaves
    // the position as it was.
    static off_t seekBytes(void* handle, off_t offset, int whence) {
        auto* self = static_cast<Mp3Device*>(handle);
        const off_t size = off_t(self->m_bytes.size());
        off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(self->m_position) : size;
        const off_t target = base + offset;
        if (target < 0 || target > size)
            return -1;
        self->m_position = size_t(target);
        return target;
    }

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    mpg123_handle* m_handle = nullptr;
    bool m_playing = false;
    int m_volume = 1000;
    uint32_t m_loops = 0;
    int64_t m_frames = 0;
    int64_t m_announcedFrames = 0;
};

struct MciState {
    std::map<std::string, std::unique_ptr<Mp3Device>> devices;
    // Created by the first open that needs it and kept after the last device is unloaded.
    std::unique_ptr<SoundDevice> output;
    MciCommandListener listener = nullptr;
    void* listenerUser = nullptr;
};

MciState& state() {
    // Never destroyed: devices are pulled by the mixer's thread until exit.
    static MciState* s = new MciState;
    return *s;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Digits only, 0 to 1000.
bool parseVolume(std::string_view text, int& out) {
    // Four characters keep the sum at 9999 or less, so it cannot overflow. Leading zeros pass:
    // "0500" is 500.
    if (text.empty() || text.size() > 4)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > 1000)
        return false;
    out = v;
    return true;
}

// The pointer belongs to the map and dies with an unload, so use it only while the mixer lock is
// held.
Mp3Device* find(const std::string& alias) {
    auto it = state().devices.find(alias);
    return it == state().devices.end() ? nullptr : it->second.get();
}

// A device enters the map only after its file has opened, so a failed open leaves the alias free
// for another try.
uint32_t openDevice(const std::string& path, const std::string& alias) {
    if (path.empty() || alias.empty())
        return kMciUnrecognizedCommand;
    MciState& s = state();
    if (s.devices.count(alias))
        return kMciDeviceAlreadyOpen;
    if (s.devices.size() >= kMaxDevices)
        return kMciTooManyDevices;
    if (!s.output && SoundDevice::create(s.output) != kSoundOk)
        return kMciNoSoundDevice;
    auto device = std::make_unique<Mp3Device>();
    const uint32_t r = device->open(path);
    if (r != kMciOk)
        return r;
    s.devices[alias] = std::move(device);
    return kMciOk;
}

uint32_t dispatch(std::string_view cmd) {
    constexpr std::string_view kOpen = "open ";
    constexpr std::string_view kOpenType = " type mp3audio alias ";
    constexpr std::string_view kPlay = "play ";
    constexpr std::string_view kPlayTail = " repeat from 0";
    constexpr std::string_view kSetAudio = "setaudio ";
    constexpr std::string_view kVolumeTo = " volume to ";
    constexpr std::string_view kStop = "stop ";
    constexpr std::string_view kUnload = "unload ";

    if (startsWith(cmd, kOpen)) {
        const std::string_view rest = cmd.substr(kOpen.size());
        // The engine names each device after its file, so a path that holds
        // the keywords itself still splits where both sides are equal.
        size_t at = rest.find(kOpenType);
        if (at == std::string_view::npos)
            return kMciUnrecognizedCommand;
        // With the path "x type mp3audio alias y" the first match lies inside the path, and the
        // search moves on to the one with equal sides. If no sides are equal, the first match
        // stands.
        for (size_t probe = at; probe != std::string_view::npos; probe = rest.find(kOpenType, probe + 1)) {
            if (rest.substr(0, probe) == rest.substr(probe + kOpenType.size())) {
                at = probe;
                break;
            }
        }
        return openDevice(std::string(rest.substr(0, at)), std::string(rest.substr(at + kOpenType.size())));
    }
    // The length test stops both ends from sharing a space: "play repeat from 0" has 18
    // characters, fewer than 5 + 14, and ends up unrecognised.
    if (startsWith(cmd, kPlay) && endsWith(cmd, kPlayTail) && cmd.size() > kPlay.size() + kPlayTail.size()) {
        Mp3Device* d = find(std::string(cmd.substr(kPlay.size(), cmd.size() - kPlay.size() - kPlayTail.size())));
        if (!d)
            return kMciDeviceNotOpen;
        d->play();
        return kMciOk;
    }
    if (startsWith(cmd, kSetAudio)) {
        const std::string_view rest = cmd.substr(kSetAudio.size());
        // Searching from the end lets the alias contain these words itself. A match at 0 would
        // mean an empty alias.
        const size_t at = rest.rfind(kVolumeTo);
        if (at == std::string_view::npos || at == 0)
            return kMciUnrecognizedCommand;
        int volume = 0;
        // Parsed before the lookup, so a bad number is reported even when the alias is unknown.
        if (!parseVolume(rest.substr(at + kVolumeTo.size()), volume))
            return kMciBadInteger;
        Mp3Device* d = find(std::string(rest.substr(0, at)));
        if (!d)
            return kMciDeviceNotOpen;
        d->setVolume(volume);
        return kMciOk;
    }
    if (startsWith(cmd, kStop) && cmd.size() > kStop.size()) {
        Mp3Device* d = find(std::string(cmd.substr(kStop.size())));
        if (!d)
            return kMciDeviceNotOpen;
        d->stop();
        return kMciOk;
    }
    if (startsWith(cmd, kUnload) && cmd.size() > kUnload.size()) {
        auto it = state().devices.find(std::string(cmd.substr(kUnload.size())));
        if (it == state().devices.end())
            return kMciDeviceNotOpen;
        // Erasing destroys the device, and its destructor detaches it from the mixer.
        state().devices.erase(it);
        return kMciOk;
    }
    return kMciUnrecognizedCommand;
}

} // namespace

// Null and overlong commands return before the lock is taken, and the listener does not hear of
// them.
uint32_t mciSendString(const char* command) {
    if (!command)
        return kMciUnrecognizedCommand;
    const size_t length = std::strlen(command);
    if (length > size_t(kMciMaxCommand))
        return kMciCommandTooLong;
    std::lock_guard<std::recursive_mutex> guard(soundMixerLock());
    // Tried once, on the first command that gets this far; a failure is remembered and answers the
    // later ones too.
    static const bool initialised = mpg123_init() == MPG123_OK;
    const uint32_t result = initialised ? dispatch(std::string_view(command, length)) : kMciNoSoundDevice;
    // Runs with the lock still held. The lock is recursive, so a listener may send commands from
    // the same thread.
    if (MciState& s = state(); s.listener)
        s.listener(command, result, s.listenerUser);
    return result;
}

void setMciCommandListener(MciCommandListener listener, void* user) {
    std::lock_guard<std::recursive_mutex> guard(soundMixerLock());
    state().listener = listener;
    state().listenerUser = user;
}

// Gives a copy taken under the lock, or a default-constructed one for a null or unknown alias.
MciDeviceInfo mciDeviceInfo(const char* alias) {
    std::lock_guard<std::recursive_mutex> guard(soundMixerLock());
    Mp3Device* d = alias ? find(alias) : nullptr;
    return d ? d->info() : MciDeviceInfo{};
}

} // namespace plat
