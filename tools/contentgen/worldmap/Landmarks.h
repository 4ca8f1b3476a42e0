#pragma once
// The world map's eight districts, one a stage: the café that stands for
// each on the map page and in its photo, and the keepsake the player takes
// home from it. Each café has its own shape, sign and props, each keepsake
// its own object, so a player tells the stages apart at a glance, not by a
// colour.
#include "art/Art.h"

namespace worldmap {

constexpr int kStages = 8;

// The souvenir pictures, as the map's layout places them (its positions are
// their top left corners): the keepsake's cel, the photo, the district's
// sign and a milestone with a level's number.
constexpr int kKeepsakeWidth = 48, kKeepsakeHeight = 56;
constexpr int kPhotoWidth = 60, kPhotoHeight = 50;
constexpr int kSignWidth = 104, kSignHeight = 22;
constexpr int kMilestoneWidth = 28, kMilestoneHeight = 17;
// A café stands on its district's sign: its foot's middle is this far
// above the sign's top middle. On the map it is drawn at this scale.
constexpr double kCafeAboveSign = 2, kMapCafeScale = 0.8;

// What each stage is about, in the order of the campaign: the harbour
// diner's opening, the summer pier's ice cream, market day, the TV show's
// fries, the rainy season's tea, the evening terrace, the school parade
// and the Grand Fair.
const char* districtName(int stage);

// The café of a stage (0..7) with its foot's middle at (cx, base), drawn at
// the given scale: at 1 it fits a box of 100 x 80 above its foot.
void cafe(cairo_t* cr, int stage, double cx, double base, double scale);

// How the stage's sky looks in its photo: sunny, rainy or evening.
enum class Weather { Sunny, Rain, Evening };
Weather weather(int stage);

// The stage's keepsake on its plinth, its foot's middle at (cx, base): at
// scale 1 about 46 x 56. frame 0..3 is its idle animation (a glint, steam,
// a clap or a beat).
void keepsake(cairo_t* cr, int stage, double cx, double base, double scale, int frame);

// A keepsake still to be won: its plinth under a grey cloth.
void coveredKeepsake(cairo_t* cr, double cx, double base, double scale);

} // namespace worldmap
