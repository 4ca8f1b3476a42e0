/*
 * Builds drawings out of cairo paths: shapes, shading, faces, limbs, panels, buttons and text.
 * Shape functions such as roundedRect and ellipse only add to the current path; shaded, flat,
 * outline, detail and tube then paint that path and use it up, so a shape has to be rebuilt to be
 * painted twice. The larger pieces are layers of these calls from back to front, which makes the
 * order of calls matter. Font faces are the one state kept between calls, shared by all threads
 * behind a lock.
 */
#include "art/Art.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace art {

void roundedRect(cairo_t* cr, Box b, double radius) {
    // Capped at half the shorter side so that opposite corners cannot overlap: a 40 by 10 box with
    // radius 14 gets 5.
    const double r = std::min({radius, b.w / 2, b.h / 2});
    // Without a new sub-path cairo would draw a line from the old current point to the first arc.
    // The straight sides come from cairo joining one arc's end to the next arc's start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<Point> points) {
    polygon(cr, std::vector<Point>(points));
}

void polygon(cairo_t* cr, const std::vector<Point>& points) {
    bool first = true;
    for (const Point& p : points) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale cannot be inverted and would put the context into an error state, hence the
    // small floor.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path keeps the points as already transformed, so undoing the scale leaves the oval in
    // place while a later stroke gets an even width.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up; even ones lie on the outer radius and
        // odd ones on the inner.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void shaded(cairo_t* cr, Colour base, Box box, double outlineWidth) {
    // Kept for the outline at the end: the clip below uses up the path, and cairo_restore does not
    // bring a path back.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    setColour(cr, base);
    cairo_fill_preserve(cr);
    // From here on, shadow and highlight cannot spill over the shape's edge.
    cairo_clip(cr);
    // Shadow: everything outside a large oval pushed toward the light.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // With the even-odd rule the oval is cut out of this rectangle, so only the part outside the
    // oval is filled. The 4 units around the box make sure its edges are covered.
    cairo_rectangle(cr, box.x - 4, box.y - 4, box.w + 8, box.h + 8);
    ellipse(cr, box.cx() - box.w * 0.10, box.cy() - box.h * 0.12, box.w * 0.62, box.h * 0.60);
    setColour(cr, shadowTone(base));
    cairo_fill(cr);
    // Highlight: a soft blob near the top left.
    ellipse(cr, box.x + box.w * 0.32, box.y + box.h * 0.24, box.w * 0.20, box.h * 0.11);
    // Large shapes (walls, doors) get a fainter highlight: a bright blob
    // across a whole wall reads as a stain, not as light.
    const double strength = box.w > 120 || box.h > 120 ? 0.35 : 0.85;
    // Multiplied by the base's alpha so that a translucent shape gets an equally fainter
    // highlight.
    setColour(cr, withAlpha(highlightTone(base), strength * base.a));
    cairo_fill(cr);
    // The clip has to be gone before outlining, or the outer half of the stroke would be cut off.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    if (outlineWidth > 0)
        outline(cr, outlineWidth);
    else
        cairo_new_path(cr);
}

void flat(cairo_t* cr, Colour base, double outlineWidth) {
    // Either branch uses up the path; a width of 0 means no outline.
    setColour(cr, base);
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr);
        outline(cr, outlineWidth);
    } else {
        cairo_fill(cr);
    }
}

void outline(cairo_t* cr, double width) {
    cairo_save(cr);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The stroke is centred on the path, so half of its width lies outside the shape. The
    // surrounding save and restore keep the caller's colour and line settings.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void detail(cairo_t* cr, double width) {
    cairo_save(cr);
    setColour(cr, withAlpha(palette::outline, kDetailAlpha));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void shine(cairo_t* cr, Box box) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The streak is 8% of the box's width, 4 for a box of 50, and never thinner than 1.5.
    cairo_set_line_width(cr, std::max(1.5, box.w * 0.08));
    setColour(cr, withAlpha(palette::white, 0.75));
    cairo_move_to(cr, box.x + box.w * 0.22, box.y + box.h * 0.22);
    cairo_line_to(cr, box.x + box.w * 0.22, box.y + box.h * 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void verticalGradient(cairo_t* cr, Box box, Colour top, Colour bottom) {
    // Fills the current path, not the box: the box only says where the two colours sit. Parts of
    // the path above or below it take the nearer end colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, box.y, 0, box.y + box.h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can go at once.
    cairo_pattern_destroy(p);
}

double fitScale(Box box, Point anchor, const std::function<void(cairo_t*)>& draw) {
    // Measure what the drawing covers on a sheet with room all round the
    // box (recorded extents count every stroke join as a long mitre).
    const double pad = std::max(box.w, box.h);
    const int width = int(std::ceil(box.w + 2 * pad)), height = int(std::ceil(box.h + 2 * pad));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* measure = cairo_create(sheet);
    cairo_translate(measure, pad - box.x, pad - box.y);
    draw(measure);
    cairo_destroy(measure);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    // Starts inside out, so a drawing without ink keeps x1 below x0 and the scale stays 1.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    // Byte 3 of a pixel is its alpha on a little-endian machine. Values up to 8 are taken as
    // anti-aliasing fringe; x1 and y1 end one past the last inked pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (data[y * stride + x * 4 + 3] > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    cairo_surface_destroy(sheet);
    // The scale about the anchor that brings in the side that sticks out most.
    // A side the anchor lies on cannot be brought in by scaling about it: it
    // is left as it is rather than shrinking the drawing to nothing.
    double scale = 1;
    // The product is positive when the ink passes the box's side on the far side from the anchor.
    // For a box side at 0, ink at -20 and the anchor at 20, the scale is (0 - 20) / (-20 - 20) =
    // 0.5. The anchor must lie within the box, edges included, or the ratio can turn negative.
    const auto bring = [&](double inkSide, double boxSide, double anchorAt) {
        if ((inkSide - boxSide) * (inkSide - anchorAt) > 0 && std::abs(inkSide - anchorAt) > 1e-9 &&
            std::abs(boxSide - anchorAt) > 1e-9)
            scale = std::min(scale, (boxSide - anchorAt) / (inkSide - anchorAt));
    };
    if (x1 > x0) {
        // Turns sheet pixels back into the box's coordinates, undoing the translation used for
        // measuring.
        const double dx = box.x - pad, dy = box.y - pad;
        bring(x0 + dx, box.x, anchor.x);
        bring(x1 + dx, box.x + box.w, anchor.x);
        bring(y0 + dy, box.y, anchor.y);
        bring(y1 + dy, box.y + box.h, anchor.y);
    }
    return scale;
}

void fitInside(cairo_t* cr, Box box, Point anchor, const std::function<void(cairo_t*)>& draw) {
    // The drawing function runs twice, once to be measured and once for real, so it must draw the
    // same thing each time.
    const double scale = fitScale(box, anchor, draw);
    cairo_save(cr);
    // Moving the anchor to the origin, scaling and moving back leaves the anchor where it was: at
    // scale 0.5 about 20, a point at 60 lands on 40. Line widths shrink as well.
    cairo_translate(cr, anchor.x, anchor.y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -anchor.x, -anchor.y);
    draw(cr);
    cairo_restore(cr);
}

void floorShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle and its gradient are stretched together, so the fade follows the oval. Both
    // radii must be above zero.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.16, 0.10, 0.14, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.16, 0.10, 0.14, 0.30);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.16, 0.10, 0.14, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void steam(cairo_t* cr, double cx, double bottom, double height) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // At height 40 the wisps are 4.4 wide and stand 14 apart.
    const double width = std::max(1.8, height * 0.11);
    for (int i = -1; i <= 1; ++i) {
        const double x = cx + i * height * 0.35;
        cairo_move_to(cr, x, bottom);
        for (int s = 1; s <= 8; ++s) {
            const double t = s / 8.0;
            // Each wisp bends through one full sine wave, with i as a phase shift so that the
            // three do not run parallel.
            cairo_line_to(cr, x + std::sin(t * 2 * M_PI + i) * height * 0.12, bottom - t * height);
        }
        // A faint warm rim under the white keeps the wisps readable on
        // cream walls and paper as well as on dark wood.
        setColour(cr, withAlpha(palette::outline, 0.35));
        // The path is stroked twice, wide and then narrow, which leaves 0.8 of the rim showing on
        // each side.
        cairo_set_line_width(cr, width + 1.6);
        cairo_stroke_preserve(cr);
        setColour(cr, withAlpha(palette::white, 0.92));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, Colour c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // The edge keeps the same colour at zero alpha, so only the opacity fades.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void eyes(cairo_t* cr, double cx, double cy, double r, double lookX) {
    for (int side : {-1, 1}) {
        const double ex = cx + side * r * 0.36, ey = cy;
        ellipse(cr, ex, ey, r * 0.20, r * 0.25);
        flat(cr, palette::white, std::max(1.0, r * 0.06));
        // At lookX of 1 or -1 the pupil reaches 0.06 + 0.12 = 0.18 r from the eye's centre, still
        // inside the white's 0.20 r. White, pupil and glint must be drawn in this order.
        ellipse(cr, ex + lookX * r * 0.06, ey + r * 0.04, r * 0.12, r * 0.15);
        flat(cr, hex(0x2b1d16), 0);
        ellipse(cr, ex + lookX * r * 0.06 - r * 0.05, ey - r * 0.04, r * 0.045, r * 0.045);
        flat(cr, palette::white, 0);
    }
}

void closedEyes(cairo_t* cr, double cx, double cy, double r, Colour skin) {
    for (int side : {-1, 1}) {
        const double ex = cx + side * r * 0.36;
        // The lid covers the white and its outline.
        ellipse(cr, ex, cy, r * 0.20 + 2, r * 0.25 + 2);
        // Paints over eyes that were drawn before, so it needs the same centre and r that eyes was
        // given; face puts them at cy - r * 0.05. The 2 extra units hide the outline's outer half,
        // 1.2 at r = 40.
        setColour(cr, skin);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, ex - r * 0.18, cy + r * 0.02);
        cairo_curve_to(cr, ex - r * 0.08, cy + r * 0.12, ex + r * 0.08, cy + r * 0.12, ex + r * 0.18, cy + r * 0.02);
        outline(cr, std::max(1.5, r * 0.06));
    }
}

void mouth(cairo_t* cr, double cx, double cy, double r, Mood mood) {
    const double w = r * 0.34;
    cairo_new_path(cr);
    switch (mood) {
    case Mood::Joy:
        // An open smile.
        cairo_move_to(cr, cx - w, cy - r * 0.04);
        cairo_curve_to(cr, cx - w * 0.6, cy + r * 0.32, cx + w * 0.6, cy + r * 0.32, cx + w, cy - r * 0.04);
        cairo_close_path(cr);
        // The open smile is a closed shape that flat fills and outlines, so it returns here; the
        // other moods are single curves that share the stroke at the end.
        flat(cr, hex(0xb8423a), std::max(1.0, r * 0.07));
        return;
    case Mood::Calm:
        // As y grows downward, control points below the ends make a smile and points above them,
        // as for Anger, a frown.
        cairo_move_to(cr, cx - w * 0.7, cy);
        cairo_curve_to(cr, cx - w * 0.3, cy + r * 0.12, cx + w * 0.3, cy + r * 0.12, cx + w * 0.7, cy);
        break;
    case Mood::Worry:
        cairo_move_to(cr, cx - w * 0.7, cy + r * 0.06);
        cairo_curve_to(cr, cx - w * 0.3, cy - r * 0.02, cx + w * 0.2, cy + r * 0.12, cx + w * 0.7, cy + r * 0.02);
        break;
    case Mood::Anger:
        cairo_move_to(cr, cx - w * 0.7, cy + r * 0.10);
        cairo_curve_to(cr, cx - w * 0.3, cy - r * 0.08, cx + w * 0.3, cy - r * 0.08, cx + w * 0.7, cy + r * 0.10);
        break;
    }
    outline(cr, std::max(1.2, r * 0.08));
}

void face(cairo_t* cr, double cx, double cy, double r, Colour skin, Mood mood) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, skin, {cx - r, cy - r, 2 * r, 2 * r}, std::max(1.5, r * 0.09));
    // Cheeks, then features.
    for (int side : {-1, 1}) {
        ellipse(cr, cx + side * r * 0.55, cy + r * 0.30, r * 0.14, r * 0.09);
        flat(cr, withAlpha(hex(0xf08a7a), 0.55), 0);
    }
    eyes(cr, cx, cy - r * 0.05, r);
    if (mood == Mood::Anger || mood == Mood::Worry) {
        const double tilt = mood == Mood::Anger ? 1 : -1;
        for (int side : {-1, 1}) {
            // The brow's outer end comes first, then the inner. At r = 50 anger puts them 21 and
            // 15 above cy, slanting down toward the nose; worry swaps the two heights.
            cairo_move_to(cr, cx + side * r * 0.52, cy - r * 0.36 - tilt * r * 0.06);
            cairo_line_to(cr, cx + side * r * 0.18, cy - r * 0.36 + tilt * r * 0.06);
            outline(cr, std::max(1.2, r * 0.08));
        }
    }
    ellipse(cr, cx, cy + r * 0.22, r * 0.07, r * 0.05);
    flat(cr, darker(skin, 0.2), 0);
    mouth(cr, cx, cy + r * 0.45, r, mood);
}

void tube(cairo_t* cr, double width, Colour colour, double outlineWidth) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is a wider stroke underneath: width 10 with outline 2 is stroked at 14, then the
    // colour covers the middle 10. Here the width counts fully on each side, unlike in outline.
    cairo_set_line_width(cr, width + outlineWidth * 2);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    setColour(cr, colour);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void limb(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Colour colour) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    tube(cr, width, colour);
}

void bentLimb(cairo_t* cr, Point from, Point joint, Point to, double width, Colour colour) {
    // Both halves form one path, so the joint is a single round join with no outline running
    // across it.
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, joint.x, joint.y);
    cairo_line_to(cr, to.x, to.y);
    tube(cr, width, colour);
}

namespace {

// The outlined wooden board of a panel, with its trim; its corner radius.
double woodBoard(cairo_t* cr, Box b, Colour wood, bool goldTrim) {
    // 12% of the shorter side, held between 10 and 14: a side of 100 gives 12. The callers derive
    // the radius of their inner area from it.
    const double radius = std::clamp(std::min(b.w, b.h) * 0.12, 10.0, 14.0);
    roundedRect(cr, b, radius);
    verticalGradient(cr, b, highlightTone(wood), wood);
    // The gradient fill used up the path, so it is built again for the outline.
    roundedRect(cr, b, radius);
    outline(cr, kOutline);
    if (goldTrim) {
        roundedRect(cr, {b.x + 3, b.y + 3, b.w - 6, b.h - 6}, radius - 2);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    return radius;
}

void inset(cairo_t* cr, Box inner, double radius, Colour top, Colour bottom) {
    roundedRect(cr, inner, radius);
    verticalGradient(cr, inner, top, bottom);
    roundedRect(cr, inner, radius);
    detail(cr, 1.5);
}

} // namespace

void panel(cairo_t* cr, Box b, bool goldTrim) {
    const double radius = woodBoard(cr, b, palette::panel, goldTrim);
    // The wooden rim is 12% of the shorter side, 7.2 for a side of 60, and stops growing at 12.
    const double margin = std::min(12.0, std::min(b.w, b.h) * 0.12);
    inset(cr, {b.x + margin, b.y + margin, b.w - 2 * margin, b.h - 2 * margin}, radius - 4,
          lighter(palette::paper, 0.3), palette::paper);
}

void darkPanel(cairo_t* cr, Box b, bool goldTrim) {
    const double radius = woodBoard(cr, b, palette::woodWarm, goldTrim);
    // A thinner rim than in panel: 10% of the shorter side, at most 8.
    const double margin = std::min(8.0, std::min(b.w, b.h) * 0.1);
    inset(cr, {b.x + margin, b.y + margin, b.w - 2 * margin, b.h - 2 * margin}, radius - 3,
          highlightTone(palette::panel), palette::panel);
}

void button(cairo_t* cr, Box b, ButtonState state, Colour base) {
    Colour face = base;
    if (state == ButtonState::Hover)
        face = lighter(base, 0.15);
    if (state == ButtonState::Pressed) {
        face = darker(base, 0.12);
        // The box is a copy, so the downward shift affects everything drawn below but not the
        // caller.
        b.y += 2;
    }
    const double radius = std::clamp(b.h * 0.35, 6.0, 14.0);
    if (state == ButtonState::Hover) {
        cairo_save(cr);
        // The halo reaches 3 units past the box on every side and is drawn first, so the button
        // covers its middle.
        roundedRect(cr, {b.x - 3, b.y - 3, b.w + 6, b.h + 6}, radius + 3);
        setColour(cr, withAlpha(lighter(base, 0.6), 0.55));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The lower lip that makes the button stand up; a pressed one sits on it.
    if (state != ButtonState::Pressed) {
        roundedRect(cr, {b.x, b.y + 3, b.w, b.h - 3}, radius);
        setColour(cr, shadowTone(face));
        cairo_fill(cr);
    }
    // At height 40 the face is 36 tall and leaves 4 of the lip showing. Pressed, it is 38 tall but
    // starts 2 lower, so it ends at the same bottom edge.
    const Box top{b.x, b.y, b.w, b.h - (state == ButtonState::Pressed ? 2 : 4)};
    roundedRect(cr, top, radius);
    verticalGradient(cr, top, highlightTone(face), face);
    // A soft gloss over the upper half.
    roundedRect(cr, {top.x + 4, top.y + 3, top.w - 8, top.h * 0.42}, radius - 2);
    setColour(cr, withAlpha(palette::white, state == ButtonState::Pressed ? 0.12 : 0.28));
    cairo_fill(cr);
    roundedRect(cr, {b.x, b.y, b.w, b.h - (state == ButtonState::Pressed ? 2 : 1)}, radius);
    outline(cr, kOutline);
}

const char* sansRegularPath() {
    return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

const char* sansBoldPath() {
    return "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
}

namespace {

// One cairo face per font file for the whole run. FreeType faces are not
// shared between threads, so their creation is serialised; cairo locks its
// own use of them.
cairo_font_face_t* fontFace(bool bold) {
    static std::mutex lock;
    static FT_Library library = nullptr;
    static std::map<bool, cairo_font_face_t*> faces;
    // Taken before the lookup too, since another thread may be adding to the map.
    std::lock_guard<std::mutex> guard(lock);
    auto it = faces.find(bold);
    if (it != faces.end())
        return it->second;
    if (!library)
        FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, bold ? sansBoldPath() : sansRegularPath(), 0, &face);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The cache keeps the face for the rest of the run, so callers must not destroy the pointer
    // they get. The FreeType face stays open as well, because the cairo face goes on using it.
    faces[bold] = cf;
    return cf;
}

void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_set_font_face(cr, fontFace(style.bold));
    cairo_set_font_size(cr, style.size);
}

} // namespace

double textWidth(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    cairo_restore(cr);
    // The advance, not the width of the ink, so trailing spaces count and the result agrees with
    // how text aligns. An outline is not included.
    return e.x_advance;
}

void text(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t e;
    // Alignment moves the start by the advance: a text 60 wide at x = 100 starts at 70 when
    // centred and at 40 when right-aligned. y is the baseline.
    cairo_text_extents(cr, utf8.c_str(), &e);
    if (style.align == Align::Centre)
        x -= e.x_advance / 2;
    else if (style.align == Align::Right)
        x -= e.x_advance;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
    if (style.outlineWidth > 0) {
        setColour(cr, style.outlineColour);
        // Doubled because the fill painted afterwards covers the inner half: an outline width of 3
        // is stroked at 6 and shows 3 outside the letters.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace art
