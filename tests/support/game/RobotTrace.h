#pragma once

// What the robot's parts share: the Return key, the sizes of what the
// pointer aims at, and the trace of its actions.

#include "support/game/GameDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gametest {

inline constexpr int kKeyReturn = 7;
// The part of a map's point that lights under the pointer, as the pointer
// aims at it.
inline constexpr int kMapPointSide = 40;
// A window's Ok step takes a click anywhere on its picture: the part of it
// the pointer aims at.
inline constexpr int kWindowPictureWidth = 300, kWindowPictureHeight = 120;

inline std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// QUILL_ROBOT_TRACE=1 prints each action the robot takes, for following a
// level it cannot win.
inline void Trace(const GameDriver& game, const std::string& what) {
    static const bool on = std::getenv("QUILL_ROBOT_TRACE") != nullptr;
    if (on)
        std::fprintf(stderr, "robot %7d: %s\n", game.Tick(), what.c_str());
}

} // namespace gametest
