#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quill {

// Two small records of the shell.

// The main menu's seven narrow texts, held together and let go of in
// reverse order (members and array elements are destroyed last first).
struct MainMenuStrings {
    std::array<std::string, 7> texts;
};

// One integer, 0 when made; the game scene keeps some of its counters in
// these.
struct TIntRecord {
    int32_t value = 0;
};

} // namespace Quill
