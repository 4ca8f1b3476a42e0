#pragma once

#include <cstdint>

namespace Quill {

// The bits of a widget's flag word. The manager starts every walk and hit
// test from one word for the whole tree; containers and the modal widget
// change it for their subtrees.
enum WidgetFlags : uint32_t {
    FlagUpdate = 1,      // Update and UpdateF run
    FlagMarkDirty = 2,   // marked dirty on every frame
    FlagDraw = 4,        // Draw runs
    FlagClip = 8,        // drawn clipped to its rectangle (when its clip field agrees)
    FlagAllowMouse = 16, // the hit test may enter and return it
    FlagAllowFocus = 32, // it may keep the keyboard focus
};

// The manager's default word: everything but FlagMarkDirty.
constexpr uint32_t kDefaultWidgetFlags = FlagUpdate | FlagDraw | FlagClip | FlagAllowMouse | FlagAllowFocus;

// A change of a flag word: bits added, then bits removed.
struct WidgetFlagsMod {
    uint32_t addFlags = 0;
    uint32_t removeFlags = 0;

    uint32_t Apply(uint32_t flags) const { return (flags | addFlags) & ~removeFlags; }
    bool Removes(uint32_t bits) const { return (removeFlags & bits) != 0; }
    bool operator==(const WidgetFlagsMod& other) const = default;
};

// What a walk carries down the tree: the words in force above and below the
// base modal widget, and which side the walk has reached.
struct WidgetFlagState {
    uint32_t aboveModalFlags = 0;
    uint32_t belowModalFlags = 0;
    bool aboveModal = true;

    uint32_t Flags() const { return aboveModal ? aboveModalFlags : belowModalFlags; }
    bool Has(uint32_t bit) const { return (Flags() & bit) != 0; }
};

} // namespace Quill
