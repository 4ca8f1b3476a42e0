#pragma once

#include <cstdint>

// Kinds of input event record the game window makes.
enum KEventType : int32_t {
    K_EVENT_NONE = 0,
    K_EVENT_MOUSEMOVE = 1,
    K_EVENT_MOUSEUP = 2,
    K_EVENT_MOUSEDOWN = 3,
    K_EVENT_CHARPRE = 5, // a character below 256, sent ahead of its K_EVENT_CHAR
    K_EVENT_KEYDOWN = 6,
    K_EVENT_KEYUP = 7,
    K_EVENT_DBLCLICK = 8,
    K_EVENT_WHEEL = 11,
    K_EVENT_CONTEXTMENU = 12,
    K_EVENT_ACTIVATED = 13,
    K_EVENT_DEACTIVATED = 14,
    K_EVENT_CHAR = 50,
};

// Engine key code of a record that carries no key.
constexpr int32_t K_KEY_NONE = 100;

// One input event, copied by value into the application's queue; its size
// and field order are fixed (92 bytes).
struct KEvent {
    int32_t type = K_EVENT_NONE;
    int32_t x = 0; // game pixels, from a 16-bit value
    int32_t y = 0;
    int32_t button = 0; // 1 left, 2 right, 3 middle
    int16_t wheel = 0;  // 120 per notch, positive away from the user
    // Key down: the scan code; key up: the low byte of the virtual key;
    // character pre-record: the character.
    uint8_t keyByte = 0;
    uint8_t padding = 0;
    int32_t virtualKey = 0;
    uint32_t message = 0;
    int32_t key = K_KEY_NONE; // engine key code 0-99
    int32_t lParam = 0;
    int32_t character = 0;
    // Touch fields (phase, count, index, valid, x, y, previous x, previous
    // y): the touch emulation stays off, so they stay zero.
    int32_t touch[8] = {};
    uint8_t reserved[20] = {};
};

static_assert(sizeof(KEvent) == 92, "KEvent records are 92 bytes");
