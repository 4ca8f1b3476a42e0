#pragma once

// Small lookups the pause menu, the options and help screens and their
// dialogs share: pictures, texts, the click sound, the pointer, and the
// values of a window's pop-in animation.

#include "framework/graphics/ImageManager.h"
#include "game/shell/TKeyframeAnimator.h"

#include <cstdint>
#include <string>

namespace Quill {

class ButtonWidget;
class QuillImage;
class Rect;

namespace menus {

constexpr int kCursorArrow = 0, kCursorPressed = 4;
// Label colours of every menu button: plain, then highlighted.
extern const int kLabelColours[2][3];

ImageRef Picture(const std::wstring& path);
// A string-table text; the fallback when the id is missing.
std::wstring Text(const wchar_t* id, const wchar_t* fallback = L"");
// Plays an effect of the sound table through the game's sound player.
void PlayEffect(int32_t effect);
// The pointer, when the player's own pointers are on.
void SetCustomCursor(int cursor);
// The look every menu button shares: the gold label font and colours, its
// pictures cut by one rectangle, the hand pointer.
void StyleButton(ButtonWidget* button, QuillImage* normal, QuillImage* over, QuillImage* down, const Rect& cel);
// A channel's value, or the fallback when the animator lacks it.
float Channel(const TKeyframeAnimator& animator, size_t channel, float fallback);
// Some channel still has keys to run.
bool KeysLeft(const TKeyframeAnimator& animator);

} // namespace menus
} // namespace Quill
