#pragma once

#include "framework/graphics/Rect.h"

namespace Quill {

// The logical screen (0, 0, width, height) that full-screen widgets take:
// the application's size, 800 x 600 before there is an application.
Rect ApplicationArea();

} // namespace Quill
