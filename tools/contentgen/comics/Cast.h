#pragma once

// The comics' cast drawn with the art direction's figures: the heroine, the
// diner's retiring owner, the host of the town's cooking show and the
// assistant who keeps the books; their portraits for the speech box and
// their full figures in the poses the story needs.

#include "art/Figure.h"

namespace art {
class Picture;
}

namespace comics {

enum class Who { Tavi, Puddock, Dilly, Wren };

art::Look lookOf(Who who);

// What a figure holds or does.
enum class Held { Nothing, Suitcase, Key, Ledger, Microphone, Ladle, Tray };

struct Stance {
    art::Pose pose;
    Held held = Held::Nothing;
};

// A head-and-shoulders portrait on a small wooden frame, filling the picture.
void portrait(art::Picture& p, Who who);

// The whole figure standing with its feet centred at (cx, feetY).
void standing(cairo_t* cr, Who who, double cx, double feetY, double height, const Stance& stance);

// A held thing at a hand (the figure's size gives the prop's).
void held(cairo_t* cr, Held what, art::Point hand, double height);

} // namespace comics
