#pragma once

#include <cstdint>

// Our stand-in for the media control interface, limited to the MP3 music
// commands the engine sends. Each command is one line of text naming the
// device by its alias; a file path is only ever opened as a file, never
// interpreted. Decoded music plays through the sound mixer.
//
// Accepted forms, exactly:
//   open <path> type mp3audio alias <alias>
//   play <alias> repeat from 0
//   setaudio <alias> volume to <0..1000>
//   stop <alias>
//   unload <alias>
namespace plat {

constexpr uint32_t kMciOk = 0;
constexpr uint32_t kMciUnrecognizedCommand = 0x0113;
constexpr uint32_t kMciCommandTooLong = 0x0114;
constexpr uint32_t kMciBadInteger = 0x0115;
constexpr uint32_t kMciDeviceNotOpen = 0x0116;
constexpr uint32_t kMciDeviceAlreadyOpen = 0x0117;
constexpr uint32_t kMciFileNotFound = 0x0118;
constexpr uint32_t kMciInvalidFile = 0x0119;
constexpr uint32_t kMciNoSoundDevice = 0x011A;
constexpr uint32_t kMciTooManyDevices = 0x011B;

// Longest command accepted, in characters.
constexpr int kMciMaxCommand = 1023;

uint32_t mciSendString(const char* command);

// State of an open device, for tests and diagnostics.
struct MciDeviceInfo {
    bool open = false;
    bool playing = false;
    int volume = 0;     // 0 to 1000
    uint32_t loops = 0; // times playback wrapped back to the start
    // The file's MPEG frames, counted, and the count its Info header was
    // written with (both 0 for a file without one): fewer counted than
    // announced is a file cut short.
    int64_t frames = 0;
    int64_t announcedFrames = 0;
};
MciDeviceInfo mciDeviceInfo(const char* alias);

// For tests and diagnostics: called with every command and its result,
// under the mixer's lock, so it must only take note. Null stops the calls.
using MciCommandListener = void (*)(const char* command, uint32_t result, void* user);
void setMciCommandListener(MciCommandListener listener, void* user);

} // namespace plat
