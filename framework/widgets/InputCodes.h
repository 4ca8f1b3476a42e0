#pragma once

// The engine's key codes and cursor shapes as the framework's widgets use
// them.
namespace Quill {

inline constexpr int kKeyLeft = 0, kKeyRight = 3, kKeyShiftLeft = 5, kKeyShiftRight = 6, kKeyReturn = 7,
                     kKeyControlLeft = 8, kKeyControlRight = 9, kKeyBackspace = 22, kKeyTab = 23, kKeyEnd = 93,
                     kKeyHome = 94, kKeyDelete = 95;
inline constexpr int kCursorArrow = 0, kCursorHand = 1, kCursorDrag = 2, kCursorText = 3;

} // namespace Quill
