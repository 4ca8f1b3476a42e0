// The scale that keeps a drawing whole inside its box, about an anchor.
#include "art/Art.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

// A filled rectangle, the drawing to fit.
auto Rectangle(double x, double y, double w, double h) {
    return [=](cairo_t* cr) {
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
}

} // namespace

TEST(FitInside, ShrinksAboutTheAnchorJustEnoughAndNeverToNothing) {
    struct Case {
        const char* what;
        art::Box drawing;
        art::Point anchor;
        double low, high; // the scale expected, within a pixel's rounding
    };
    const art::Box box{0, 0, 40, 40};
    for (const Case& c : {
             Case{"inside already", {5, 5, 30, 30}, {20, 20}, 1.0, 1.0},
             Case{"twice as wide, about the middle", {-20, 10, 80, 20}, {20, 20}, 0.48, 0.52},
             // The foot stands on the box's bottom edge: the drawing below
             // it cannot be brought in about it, the top still is.
             Case{"anchor on the edge it passes", {10, -20, 20, 70}, {20, 40}, 0.64, 0.70},
             Case{"anchor on the edge, nothing else out", {10, 10, 20, 40}, {20, 40}, 1.0, 1.0},
         }) {
        const auto d = c.drawing;
        const double scale = art::fitScale(box, c.anchor, Rectangle(d.x, d.y, d.w, d.h));
        EXPECT_GE(scale, c.low) << c.what;
        EXPECT_LE(scale, c.high) << c.what;
    }
}
