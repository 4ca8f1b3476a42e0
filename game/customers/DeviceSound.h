#pragma once

#include <string>

namespace Quill {

// A sound a floor device owns for the whole level: loaded once into a free
// sample id, replayed as often as the device needs it and released when the
// device goes. With every sample id taken the sound is silent (id -1):
// nothing is loaded, played, stopped or released, and the shortage is
// logged once per device sound.
class DeviceSound {
public:
    DeviceSound() = default;
    ~DeviceSound() { Release(); }
    DeviceSound(const DeviceSound&) = delete;
    DeviceSound& operator=(const DeviceSound&) = delete;

    // Releases a sound held before, then loads the file at volume 100.
    void Load(const std::wstring& path);
    void Release();
    // Once, through the game's sound player (which reports every play).
    void Play() const;
    void Loop() const;
    void Stop() const;
    void StopLoop() const;
    int Id() const { return id; }

private:
    int id = -1;
    bool shortageLogged = false;
};

} // namespace Quill
