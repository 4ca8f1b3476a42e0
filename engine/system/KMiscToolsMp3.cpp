#include "engine/system/KMiscTools.h"
#include "engine/system/PathLimit.h"

#include "platform/mci/Mci.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

// MP3 music goes through the media player as text commands. The device's
// alias is the file path itself, so only one track is open at a time.
namespace {

struct Mp3State {
    std::mutex lock;
    std::string path;
    bool open = false;
    // Files that would not open or were found cut short: each is told once,
    // however often it is played.
    std::set<std::string> damagedFiles;
};

Mp3State& mp3() {
    static Mp3State s;
    return s;
}

uint32_t sendCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Commands longer than 1023 characters are cut, as the media player would
// refuse them whole.
uint32_t sendCommand(const char* format, ...) {
    char command[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(command, sizeof(command), format, args);
    va_end(args);
    return plat::mciSendString(command);
}

int mciVolume(int volume) {
    return volume * 10;
}

void stopLocked(Mp3State& s) {
    if (!s.open)
        return;
    sendCommand("stop %s", s.path.c_str());
    sendCommand("unload %s", s.path.c_str());
    s.path.clear();
    s.open = false;
}

} // namespace

void KMiscTools::playMp3(const char* path, int volume) {
    Mp3State& s = mp3();
    std::lock_guard<std::mutex> guard(s.lock);
    stopLocked(s);
    if (!path)
        return;
    const std::string p = std::string(path).substr(0, kPathChars);
    const uint32_t opened = sendCommand("open %s type mp3audio alias %s", p.c_str(), p.c_str());
    const plat::MciDeviceInfo info = plat::mciDeviceInfo(p.c_str());
    if (opened != plat::kMciOk && s.damagedFiles.insert(p).second)
        log("System: cannot open MP3 \"%s\" (media player error 0x%X)", p.c_str(), unsigned(opened));
    else if (info.frames < info.announcedFrames && s.damagedFiles.insert(p).second)
        log("System: WARNING : the data file \"%s\" is missing or damaged (cut short: %lld of its %lld frames); "
            "it plays up to the cut",
            p.c_str(), static_cast<long long>(info.frames), static_cast<long long>(info.announcedFrames));
    sendCommand("play %s repeat from 0", p.c_str());
    sendCommand("setaudio %s volume to %d", p.c_str(), mciVolume(volume));
    s.path = p;
    s.open = true;
}

int KMiscTools::setMp3Volume(int volume) {
    Mp3State& s = mp3();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.open)
        return 0;
    return int(sendCommand("setaudio %s volume to %d", s.path.c_str(), mciVolume(volume)));
}

void KMiscTools::stopMp3() {
    Mp3State& s = mp3();
    std::lock_guard<std::mutex> guard(s.lock);
    stopLocked(s);
}
