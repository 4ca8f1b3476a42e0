#pragma once

#include "art/Art.h"

#include <functional>

namespace art {

// The three cookers of the layered dishes, each its own shape so that a
// player tells them apart by silhouette before colour: the stove, an enamel
// range with a back guard, burners and an oven; the grill, a charcoal
// kettle over a grate with wooden side shelves on tall legs and wheels; the
// griddle, a steel flat top in a splash guard on a cabinet that stands on
// the floor. Seen from the front and a little above, inside the box with a
// margin all round; the dishes stand on the cooking surface, whose front
// edge is 36 px below the box's top. The level adds chrome (2) and gold (3)
// trim.
enum class Cooker { Stove, Grill, Griddle };
void cooker(cairo_t* cr, Box box, Cooker kind, int level);

// A device that is not bought yet: drawn by device, then shown still in
// the shop's wrapping (pale under clear film, tied with a gold ribbon and a
// bow that carries a price tag), so it stays recognisable and clearly not
// in use. The ribbon crosses at (ribbonX, ribbonY), its vertical band
// running from the bow at bowY down to bottom (above the floor shadow).
struct Wrapping {
    double ribbonX, ribbonY, bowY, bottom;
};
void forSale(cairo_t* cr, Box box, const Wrapping& wrapping, const std::function<void(cairo_t*)>& device);

} // namespace art
