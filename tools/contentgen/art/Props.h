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
// A red-and-white paper box of golden fries.
void fries(cairo_t* cr, double cx, double bottom, double width);
// A round teapot with its spout to the left; hot, it steams.
void teapot(cairo_t* cr, double cx, double bottom, double height, bool hot = true);
// A tall fruit cooler with a slice of orange and a paper umbrella.
void cooler(cairo_t* cr, double cx, double bottom, double height, Colour drink = palette::juice);
// A swirly lollipop on its stick; (cx, cy) is the sweet's centre.
void lollipop(cairo_t* cr, double cx, double cy, double radius, Colour colour = palette::tomato);
// A pink cloud of candyfloss on a paper cone.
void candyfloss(cairo_t* cr, double cx, double bottom, double height);
// A round layer cake with cream and a cherry on top.
void cake(cairo_t* cr, double cx, double bottom, double width);
void orange(cairo_t* cr, double cx, double cy, double radius);
// A leafy sprig, the game's little emblem.
void leaf(cairo_t* cr, double cx, double cy, double length, double angle);
// The tutorials' skip box as two 32 x 32 cels side by side: unticked,
// then ticked with a green check.
void checkBoxCels(cairo_t* cr);

} // namespace art
