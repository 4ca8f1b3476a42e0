#pragma once

// The art direction in code: every picture of the game is drawn with these
// helpers so that the recipes, written at different times, look like one
// hand drew them. Shapes are rounded and outlined in one warm dark line,
// filled flat with one shadow tone away from the top-left light and one
// highlight toward it.

#include "art/Colour.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace art {

// Line widths at the 800x600 scale.
constexpr double kOutline = 2.5;      // every object's outline
constexpr double kSmallOutline = 1.5; // icons under 40 px
constexpr double kDetailAlpha = 0.6;  // inner detail lines: thinner, same colour, this opacity

// Figures are slightly chibi: the head is a third of the body height.
struct Proportions {
    double height;                                     // feet to top of the head
    double head() const { return height / 3.0; }       // head diameter
    double torso() const { return height * 0.30; }     // shoulders to hips
    double legs() const { return height * 0.30; }      // hips to soles
    double shoulders() const { return height * 0.28; } // shoulder width
};

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

// --- paths (replace the current path) ---
void roundedRect(cairo_t* cr, Box b, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed outline through the points.
void polygon(cairo_t* cr, std::initializer_list<Point> points);
void polygon(cairo_t* cr, const std::vector<Point>& points);
// A rounded star with five points.
void star(cairo_t* cr, double cx, double cy, double outer, double inner);

// --- painting the current path ---
void setColour(cairo_t* cr, Colour c);
// Flat base, shadow tone on the lower right, highlight at the upper left,
// then the outline. box is the shape's extent (for placing the tones).
void shaded(cairo_t* cr, Colour base, Box box, double outlineWidth = kOutline);
// Flat fill and outline, no tones (small parts).
void flat(cairo_t* cr, Colour base, double outlineWidth = kOutline);
// Strokes the current path in the outline colour.
void outline(cairo_t* cr, double width = kOutline);
// Strokes the current path as an inner detail line.
void detail(cairo_t* cr, double width = kOutline * 0.6);
// One white streak, for glass and metal.
void shine(cairo_t* cr, Box box);
// Vertical gradient fill of the current path, top colour to bottom colour.
void verticalGradient(cairo_t* cr, Box box, Colour top, Colour bottom);

// Draws what draw() draws, shrunk about anchor just as far as keeps all of
// it inside box: a picture whose drawing may outgrow its box stays whole.
void fitInside(cairo_t* cr, Box box, Point anchor, const std::function<void(cairo_t*)>& draw);
// The scale fitInside() would draw at (at most 1): the smaller of two for
// the frames of one animation keeps them all one size.
double fitScale(Box box, Point anchor, const std::function<void(cairo_t*)>& draw);

// --- ready-made pieces ---
// The soft oval shadow under everything that stands on the floor.
void floorShadow(cairo_t* cr, double cx, double cy, double rx, double ry);
// Three wavy steam lines above a hot dish.
void steam(cairo_t* cr, double cx, double bottom, double height);
// A soft round glow (hover states, lit burners).
void glow(cairo_t* cr, double cx, double cy, double radius, Colour colour);

// --- people ---
enum class Mood { Joy, Calm, Worry, Anger };
// Big eyes (white, dark pupil, one shine dot) looking toward lookX (-1..1).
void eyes(cairo_t* cr, double cx, double cy, double headRadius, double lookX = 0);
// Eyes() closed: lids of the skin tone over both eyes with a lash line, for
// blink pictures laid over an open-eyed face.
void closedEyes(cairo_t* cr, double cx, double cy, double headRadius, Colour skin);
// The mouth shape of a mood.
void mouth(cairo_t* cr, double cx, double cy, double headRadius, Mood mood);
// A round head with skin tone, eyes, nose and mouth, facing the viewer.
void face(cairo_t* cr, double cx, double cy, double radius, Colour skin, Mood mood);
// Strokes the current path (and clears it) as a rounded tube of the given
// width and colour inside the outline: a handle, a wand, a limb.
void tube(cairo_t* cr, double width, Colour colour, double outlineWidth = kOutline);
// A limb from (x1, y1) to (x2, y2): a rounded capsule of the given width.
void limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Colour colour);
// A limb bent at a joint (a knee, an elbow): one capsule through the three
// points with a round join, so no outline crosses the joint.
void bentLimb(cairo_t* cr, Point from, Point joint, Point to, double width, Colour colour);

// --- interface ---
enum class ButtonState { Normal, Hover, Pressed };
// Wooden panel with a cream paper inset; gold trim for rewards.
void panel(cairo_t* cr, Box box, bool goldTrim = false);
// Wooden panel with a dark wood inset, for light text on it (lists, info
// windows); gold trim for rewards.
void darkPanel(cairo_t* cr, Box box, bool goldTrim = false);
// A button in one of its three states: hover lighter with a soft glow,
// pressed shifted down 2 px and darker. base is its face colour.
void button(cairo_t* cr, Box box, ButtonState state, Colour base = palette::gold);

// --- text (Liberation Sans from the system fonts, always the same file) ---
enum class Align { Left, Centre, Right };
struct TextStyle {
    double size = 20; // pixel size
    bool bold = true;
    Colour fill = palette::white;
    double outlineWidth = 0; // 0: no outline
    Colour outlineColour = palette::outline;
    Align align = Align::Left;
};
// Draws UTF-8 text with its baseline at y.
void text(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style);
double textWidth(cairo_t* cr, const std::string& utf8, const TextStyle& style);

// The TrueType files used for all text.
const char* sansRegularPath();
const char* sansBoldPath();

} // namespace art
