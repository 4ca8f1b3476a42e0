#pragma once

#include "art/Art.h"

namespace art {

// Dishes and small things drawn the same way wherever they appear (logos,
// loading pictures, icons, later the kitchen): layers exaggerated and a few
// pixels apart so they read at 40-60 px. (cx, bottom) is the dish's foot.
void burger(cairo_t* cr, double cx, double bottom, double width, bool hot = false);
void iceCream(cairo_t* cr, double cx, double bottom, double height);
void juiceGlass(cairo_t* cr, double cx, double bottom, double height, Colour drink = palette::juice);
void coin(cairo_t* cr, double cx, double cy, double radius);
// A leafy sprig, the game's little emblem.
void leaf(cairo_t* cr, double cx, double cy, double length, double angle);

} // namespace art
