#pragma once

#include "framework/graphics/Color.h"

#include <string>

namespace Quill {

class Graphics;

// The plain look of a screen that has no pictures of its own yet: a
// background colour with a wooden band across the middle holding a title
// and a line on what the keys do, in the interface fonts (white; the
// context gives their alpha).
void DrawScreenCard(Graphics* g, int width, int height, const Color& background, const std::wstring& title,
                    const std::wstring& hint);

} // namespace Quill
