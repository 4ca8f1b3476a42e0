#pragma once

#include "art/Art.h"

namespace art {

// The layers of the three cooked dishes, drawn one layer per picture so the
// game stacks them: dish 1 the burger, 2 the cheeseburger, 3 the double
// burger. Every layer is drawn for a dish whose foot is at (cx, base) and
// whose width is w; each layer sits where it lies when the dish is stacked
// with no offset, so the game lifts each one by its layer step.
enum class DishLayer { Bottom, Meat, Top, TopHot, Topping1, Topping2, Topping3 };
void dishLayer(cairo_t* cr, DishLayer layer, int dish, double cx, double base, double w);
// One topping as it lies on a dish w wide, its foot at (cx, bottom): 1
// lettuce, 2 tomato slices, 3 onion rings, the same on every dish. The
// topping stations heap their topping with this drawing too, so that a
// station always shows what it adds.
void topping(cairo_t* cr, int kind, double cx, double bottom, double w);
// The whole dish stacked as the game stacks it, scaled to the width
// (icons, signs).
void dishStack(cairo_t* cr, int dish, double cx, double base, double w);

// The single foods of the makers: kind 0 ice cream, 1 cake, 2 juice,
// 3 fries, 4 tea, 5 cocktail, 6 lollipop, 7 candyfloss; variant 0 small,
// 1 medium, 2 large, the picture's foot at (cx, bottom) within a box of
// height h.
void singleFood(cairo_t* cr, int kind, int variant, double cx, double bottom, double h);

} // namespace art
