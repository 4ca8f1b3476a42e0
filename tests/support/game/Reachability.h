#pragma once

// What the whole-game driver has seen the game use, kept for the whole test
// process: every screen pushed on the stage and, while a level runs, the
// kitchen devices on its floor, the bonuses it holds, the types of the
// customers that came in and the game mode. The driver feeds it on its own
// (screens as they are pushed, the level after each pass), so any test can
// play a road and then ask what the road reached.

#include <set>
#include <string>

class TGame;

namespace gametest {

struct Reached {
    std::set<std::wstring> screens;
    // A kitchen device as "<kind> <type>": "stove 1", "station 0", "maker 7".
    std::set<std::string> devices;
    std::set<int> bonuses;
    std::set<int> customerTypes;
    std::set<int> modes;
};

// The process's record.
Reached& Reachability();

// The driver's feeds.
void NoteScreenPushed(const std::wstring& name);
void NoteRunningLevel(const TGame& scene);

// The name the record gives a device of that kind ("stove", "station",
// "maker") and type.
std::string DeviceName(const char* kind, int type);

} // namespace gametest
