#pragma once

#include <cstdint>

class TGame;

namespace Quill {

class TXML_params;
class TSoundPlayer;
class TavyTalkingSystem;
class Comics;
class LoadThread;
class TGameCenter;

// The game's registry of shared objects. It holds pointers only: every object
// writes its own field when it is created and clears it when it goes, so any
// code can find the running scene, the settings record or the sound player
// without being handed them.
class TInstances {
public:
    static TInstances* Get();
    // Back to the values of program start, for a new game in the same
    // process (the game tests start many).
    void Reset() { *this = TInstances(); }

    void SetComics(Comics* comics) { mComics = comics; }
    void ClearComics() { mComics = nullptr; }
    Comics* GetComics() const { return mComics; }

    // Durations given in frames at 60 per second times this factor are ticks.
    int FramesToTicks(int frames) const { return static_cast<int>(static_cast<float>(frames) * frameFactor); }

    TGame* game = nullptr;
    TXML_params* settings = nullptr;
    TSoundPlayer* soundPlayer = nullptr;
    TavyTalkingSystem* talkingSystem = nullptr;
    // 'I' runs the start-up loading job next, 'L' a level's; it never goes back to 'I'.
    char loadMode = 'I';
    LoadThread* loadingScreen = nullptr;
    bool debugFlag = false;
    float frameFactor = 5.0f / 3.0f;
    bool menuFlag = false;
    // Owned: the application deletes it in its destructor.
    TGameCenter* gameCenter = nullptr;
    bool socialLoggedIn = false;
    int32_t firstReachedLevel = -1;
    // Engine clock at the last boot step and at the last title-screen draw.
    uint32_t bootStepClock = 0;
    uint32_t titleDrawClock = 0;

    virtual ~TInstances() = default;

private:
    TInstances() = default;
    Comics* mComics = nullptr;
};

} // namespace Quill
