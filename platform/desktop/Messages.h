#pragma once

#include <cstdint>

// Message numbers, parameters and key codes of the desktop stand-in. The
// numbers are the ones the game's window procedure and the application's
// event hook compare against, so they are fixed values, not an enum that
// may be renumbered.
namespace plat::desktop {

namespace msg {
constexpr uint32_t Null = 0x0000;
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Activate = 0x0006;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t ContextMenu = 0x007B;
constexpr uint32_t DisplayChange = 0x007E;
constexpr uint32_t NcMouseMove = 0x00A0;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysChar = 0x0106;
constexpr uint32_t Command = 0x0111;
constexpr uint32_t SysCommand = 0x0112;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;
} // namespace msg

// Low word of an activation message's wParam.
constexpr uintptr_t kInactive = 0;
constexpr uintptr_t kActive = 1;
constexpr uintptr_t kClickActive = 2;

// wParam values of a system command.
namespace syscmd {
constexpr uintptr_t Minimize = 0xF020;
constexpr uintptr_t Close = 0xF060;
constexpr uintptr_t KeyMenu = 0xF100;
constexpr uintptr_t ScreenSave = 0xF140;
constexpr uintptr_t MonitorPower = 0xF170;
} // namespace syscmd

// Virtual-key numbers the stand-in itself needs to know.
namespace vk {
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int MButton = 0x04;
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int LWin = 0x5B;
constexpr int RWin = 0x5C;
constexpr int F4 = 0x73;
constexpr int F10 = 0x79;
} // namespace vk

// lParam of key messages: repeat count 1, scan code in bits 16-23, extended
// key in bit 24, Alt held in bit 29, previous state and transition on key up.
constexpr intptr_t keyLParam(int scanCode, bool extended, bool altHeld, bool up) {
    uint32_t l = 1u | (uint32_t(scanCode & 0xFF) << 16) | (extended ? 1u << 24 : 0u) | (altHeld ? 1u << 29 : 0u);
    if (up)
        l |= 3u << 30;
    return intptr_t(int32_t(l));
}

// lParam of client mouse messages: x in the low word, y in the high word.
constexpr intptr_t pointLParam(int x, int y) {
    return intptr_t(int32_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)));
}

} // namespace plat::desktop
