#include "art/Figure.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

Look taviLook() {
    return Look{};
}

Look dressed(Colour skin, Colour hair, HairStyle style, Hat hat, Colour shirt, Colour trousers, double width) {
    Look look;
    look.skin = skin;
    look.hair = hair;
    look.hairStyle = style;
    look.hat = hat;
    look.shirt = shirt;
    look.trousers = trousers;
    look.width = width;
    look.apron = withAlpha(palette::white, 0);
    return look;
}

Look staffLook(int personType, int level) {
    Look look;
    look.apron = withAlpha(palette::white, 0.0);
    if (personType == 0) {
        look.shirt = palette::uniformBlue;
        look.hair = hex(0x5a3a26);
        look.hairStyle = HairStyle::Short;
    } else if (personType == 1) {
        look.shirt = palette::uniformViolet;
        look.hair = hex(0x2e2220);
        look.hairStyle = HairStyle::Bob;
        look.skin = palette::skinTan;
    } else {
        look.shirt = palette::uniformYellow;
        look.hair = hex(0xf5d77a);
        look.hairStyle = HairStyle::Ponytail;
    }
    look.hat = level >= 3 ? Hat::Chef : level == 2 ? Hat::Cap : Hat::None;
    return look;
}

Pose walkPose(int frame) {
    static const double swing[8] = {1.0, 0.6, 0.0, -0.6, -1.0, -0.6, 0.0, 0.6};
    static const double bob[8] = {0, 2.5, 1, -1, 0, 2.5, 1, -1};
    Pose p;
    const int f = ((frame % 8) + 8) % 8;
    // Each foot leaves the floor while its leg swings forward: the right in
    // frames 1-3, the left in frames 5-7.
    static const double lift[8] = {0, 0.5, 1, 0.5, 0, 0, 0, 0};
    p.leftLeg = swing[f];
    p.rightLeg = -swing[f];
    p.rightLift = lift[f];
    p.leftLift = lift[(f + 4) % 8];
    p.leftArm = -swing[f] * 0.8;
    p.rightArm = swing[f] * 0.8;
    p.bob = bob[f];
    return p;
}

Pose idlePose(int frame, int frames) {
    Pose p;
    p.bob = std::sin(2 * M_PI * frame / std::max(1, frames)) * 1.0 + 0.5;
    return p;
}

namespace {

void hair(cairo_t* cr, double cx, double cy, double r, const Look& look, bool back) {
    const Box box{cx - r * 1.1, cy - r * 1.15, r * 2.2, r * 1.4};
    switch (look.hairStyle) {
    case HairStyle::Ponytail:
        if (back) {
            // The ponytail swings out behind the head on the right.
            cairo_move_to(cr, cx + r * 0.6, cy - r * 0.7);
            cairo_curve_to(cr, cx + r * 1.7, cy - r * 0.9, cx + r * 1.7, cy + r * 0.5, cx + r * 1.15, cy + r * 0.9);
            cairo_curve_to(cr, cx + r * 1.3, cy + r * 0.2, cx + r * 1.0, cy - r * 0.2, cx + r * 0.55, cy - r * 0.3);
            cairo_close_path(cr);
            shaded(cr, look.hair, {cx + r * 0.5, cy - r, r * 1.3, r * 1.9});
            return;
        }
        [[fallthrough]];
    case HairStyle::Bob:
        if (back && look.hairStyle == HairStyle::Bob) {
            roundedRect(cr, {cx - r * 1.08, cy - r * 0.6, r * 2.16, r * 1.4}, r * 0.5);
            shaded(cr, look.hair, {cx - r * 1.1, cy - r * 0.6, r * 2.2, r * 1.4});
            return;
        }
        if (back)
            return;
        // A fringe over the forehead, parted to one side.
        cairo_move_to(cr, cx - r * 1.02, cy + r * 0.05);
        cairo_curve_to(cr, cx - r * 1.15, cy - r * 1.2, cx + r * 1.15, cy - r * 1.25, cx + r * 1.02, cy + r * 0.05);
        cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.45, cx + r * 0.1, cy - r * 0.5, cx - r * 0.15, cy - r * 0.35);
        cairo_curve_to(cr, cx - r * 0.45, cy - r * 0.55, cx - r * 0.8, cy - r * 0.4, cx - r * 1.02, cy + r * 0.05);
        cairo_close_path(cr);
        shaded(cr, look.hair, box);
        return;
    case HairStyle::Short:
        if (back)
            return;
        cairo_move_to(cr, cx - r * 1.0, cy - r * 0.1);
        cairo_curve_to(cr, cx - r * 1.1, cy - r * 1.25, cx + r * 1.1, cy - r * 1.25, cx + r * 1.0, cy - r * 0.1);
        cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.55, cx - r * 0.6, cy - r * 0.55, cx - r * 1.0, cy - r * 0.1);
        cairo_close_path(cr);
        shaded(cr, look.hair, box);
        return;
    case HairStyle::Curly:
        if (back) {
            for (int i = 0; i < 9; ++i) {
                const double a = M_PI * (1.05 + i * 0.11);
                ellipse(cr, cx + std::cos(a) * r * 1.0, cy + std::sin(a) * r * 0.95 - r * 0.05, r * 0.36, r * 0.36);
                shaded(cr, look.hair, {cx - r * 1.3, cy - r * 1.3, r * 2.6, r * 1.6});
            }
        }
        return;
    case HairStyle::Puffs: {
        const Box crown{cx - r * 1.5, cy - r * 1.6, r * 3.0, r * 2.2};
        if (back) {
            for (int i = 0; i < 11; ++i) {
                const double a = M_PI * (0.95 + i * 0.11);
                ellipse(cr, cx + std::cos(a) * r * 1.12, cy + std::sin(a) * r * 1.05 - r * 0.1, r * 0.42, r * 0.42);
                shaded(cr, look.hair, crown);
            }
            return;
        }
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, cx + (i - 2) * r * 0.38, cy - r * 0.78 - (i % 2) * r * 0.12, r * 0.3, r * 0.28);
            shaded(cr, look.hair, crown);
        }
        return;
    }
    case HairStyle::Bald:
        // A fringe left over the ears.
        if (!back)
            for (int side : {-1, 1}) {
                ellipse(cr, cx + side * r * 0.93, cy - r * 0.12, r * 0.2, r * 0.3);
                shaded(cr, look.hair, {cx - r * 1.15, cy - r * 0.45, r * 2.3, r * 0.65}, std::max(1.2, r * 0.08));
            }
        return;
    }
}

// Curls or puffs over the crown and down the back of the head, from the
// angle `from` to `to` (radians, y down) round the head's centre.
void curlCrown(cairo_t* cr, double cx, double cy, double r, const Look& look, double from, double to) {
    const bool puffs = look.hairStyle == HairStyle::Puffs;
    const double ring = puffs ? 1.1 : 0.98, size = puffs ? 0.42 : 0.36;
    const int count = puffs ? 9 : 10;
    const Box box{cx - r * 1.5, cy - r * 1.6, r * 3.0, r * 2.6};
    for (int i = 0; i < count; ++i) {
        const double a = from + (to - from) * i / (count - 1);
        ellipse(cr, cx + std::cos(a) * r * ring, cy + std::sin(a) * r * ring - r * 0.05, r * size, r * size);
        shaded(cr, look.hair, box);
    }
}

// A bushy moustache under the nose, in two puffs.
void moustache(cairo_t* cr, double cx, double cy, double r, Colour colour) {
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy + r * 0.28);
        cairo_curve_to(cr, cx + side * r * 0.2, cy + r * 0.18, cx + side * r * 0.55, cy + r * 0.22,
                       cx + side * r * 0.62, cy + r * 0.42);
        cairo_curve_to(cr, cx + side * r * 0.45, cy + r * 0.40, cx + side * r * 0.2, cy + r * 0.46, cx, cy + r * 0.36);
        cairo_close_path(cr);
        shaded(cr, colour, {cx - r * 0.62, cy + r * 0.18, r * 1.24, r * 0.3}, std::max(1.2, r * 0.07));
    }
}

// Round glasses over the eyes, joined by a bridge.
void glasses(cairo_t* cr, double cx, double cy, double r) {
    const double ey = cy - r * 0.05;
    for (int side : {-1, 1}) {
        ellipse(cr, cx + side * r * 0.36, ey, r * 0.3, r * 0.3);
        setColour(cr, withAlpha(palette::sky, 0.25));
        cairo_fill_preserve(cr);
        outline(cr, std::max(1.5, r * 0.09));
    }
    cairo_move_to(cr, cx - r * 0.08, ey - r * 0.04);
    cairo_line_to(cr, cx + r * 0.08, ey - r * 0.04);
    outline(cr, std::max(1.5, r * 0.08));
}

// The hips' height line: over the legs standing, on the seat sitting.
double hipLine(double feetY, double height, const Pose& pose) {
    return (pose.seat > 0 ? feetY - pose.seat : feetY - Proportions{height}.legs()) + pose.bob;
}

double limbWidth(double height, const Look& look) {
    return height * 0.075 * std::sqrt(look.width);
}

// Half the body's depth seen from the side: narrower than its width.
double sideDepth(double height, const Look& look) {
    return Proportions{height}.shoulders() / 2 * look.width * 0.68;
}

Point shoulderPosition(double cx, double feetY, double height, const Look& look, const Pose& pose, int side) {
    const Proportions p{height};
    const double hipY = hipLine(feetY, height, pose);
    const double shoulderY = hipY - p.torso();
    const double limbW = limbWidth(height, look);
    // In profile both shoulders sit over the middle of the body.
    if (pose.view == View::Side)
        return {cx - sideDepth(height, look) * 0.25, shoulderY + limbW * 0.6};
    const double halfWidth = p.shoulders() / 2 * look.width;
    return {cx + side * (halfWidth - limbW * 0.35), shoulderY + limbW * 0.6};
}

// The headwear over a head of radius r centred at (cx, cy). A peak or a
// bow sits at the front, so it is hidden from behind; in profile the front
// is to the right.
void hat(cairo_t* cr, double cx, double cy, double r, const Look& look, View view) {
    const bool back = view == View::Back, side = view == View::Side;
    switch (look.hat) {
    case Hat::Cap:
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.45);
        cairo_curve_to(cr, cx - r * 0.95, cy - r * 1.35, cx + r * 0.95, cy - r * 1.35, cx + r * 0.95, cy - r * 0.45);
        cairo_close_path(cr);
        shaded(cr, look.shirt, {cx - r, cy - r * 1.3, r * 2, r});
        if (back)
            return;
        roundedRect(cr, {cx - r * 0.2, cy - r * 0.58, r * 1.5, r * 0.2}, r * 0.1);
        flat(cr, darker(look.shirt, 0.2));
        return;
    case Hat::Chef: {
        // A short puffed toque: tall enough to read as a chef's hat, low
        // enough to stay inside a worker's cel.
        const Box puff{cx - r * 0.78, cy - r * 1.55, r * 1.56, r * 1.05};
        roundedRect(cr, puff, r * 0.5);
        shaded(cr, palette::white, puff);
        roundedRect(cr, {cx - r * 0.8, cy - r * 0.85, r * 1.6, r * 0.35}, r * 0.12);
        flat(cr, palette::white);
        return;
    }
    case Hat::Nurse: {
        // A small folded cap on the crown, the red cross on its front.
        cairo_move_to(cr, cx - r * 0.7, cy - r * 0.72);
        cairo_line_to(cr, cx - r * 0.55, cy - r * 1.2);
        cairo_curve_to(cr, cx - r * 0.2, cy - r * 1.32, cx + r * 0.2, cy - r * 1.32, cx + r * 0.55, cy - r * 1.2);
        cairo_line_to(cr, cx + r * 0.7, cy - r * 0.72);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.82, cx - r * 0.3, cy - r * 0.82, cx - r * 0.7, cy - r * 0.72);
        cairo_close_path(cr);
        shaded(cr, palette::white, {cx - r * 0.7, cy - r * 1.3, r * 1.4, r * 0.6});
        if (back)
            return;
        const double crossX = side ? cx + r * 0.3 : cx, crossY = cy - r * 1.0, arm = r * 0.16;
        cairo_rectangle(cr, crossX - arm * 0.4, crossY - arm, arm * 0.8, arm * 2);
        cairo_rectangle(cr, crossX - arm, crossY - arm * 0.4, arm * 2, arm * 0.8);
        setColour(cr, palette::tomato);
        cairo_fill(cr);
        return;
    }
    case Hat::HardHat: {
        // A yellow dome with a ridge and a brim all round.
        const Colour yellow = palette::cheese;
        cairo_move_to(cr, cx - r * 0.92, cy - r * 0.55);
        cairo_curve_to(cr, cx - r * 0.95, cy - r * 1.55, cx + r * 0.95, cy - r * 1.55, cx + r * 0.92, cy - r * 0.55);
        cairo_close_path(cr);
        shaded(cr, yellow, {cx - r, cy - r * 1.4, r * 2, r * 0.9});
        cairo_move_to(cr, cx + (side ? r * 0.15 : 0), cy - r * 1.28);
        cairo_line_to(cr, cx + (side ? r * 0.15 : 0), cy - r * 0.62);
        detail(cr, std::max(1.0, r * 0.08));
        const double brimLeft = side ? r * 1.0 : r * 1.15, brimRight = side ? r * 1.35 : r * 1.15;
        roundedRect(cr, {cx - brimLeft, cy - r * 0.68, brimLeft + brimRight, r * 0.24}, r * 0.12);
        flat(cr, darker(yellow, 0.12));
        return;
    }
    case Hat::Bow: {
        // Worn on the right of the head: from behind it shows on the left.
        const double bx = cx + (back ? -r * 0.45 : r * 0.45);
        for (int s : {-1, 1}) {
            ellipse(cr, bx + s * r * 0.25, cy - r * 0.85, r * 0.25, r * 0.17);
            flat(cr, palette::tomato);
        }
        ellipse(cr, bx, cy - r * 0.85, r * 0.1, r * 0.1);
        flat(cr, darker(palette::tomato, 0.15));
        return;
    }
    case Hat::None:
        return;
    }
}

// The head seen from behind: a skin ball under the same hair the front
// shows (a cap of it, the ponytail hanging down the middle, the curls or
// puffs all over, a bald man's fringe round the back).
void backHead(cairo_t* cr, double cx, double cy, double r, const Look& look) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, look.skin, {cx - r, cy - r, 2 * r, 2 * r});
    const Box hairBox{cx - r * 1.1, cy - r * 1.2, r * 2.2, r * 2.0};
    if (look.hairStyle == HairStyle::Bald) {
        cairo_move_to(cr, cx - r * 0.98, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.08, cx + r * 0.6, cy + r * 0.08, cx + r * 0.98, cy - r * 0.2);
        cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.62, cx - r * 0.9, cy + r * 0.62, cx - r * 0.98, cy - r * 0.2);
        cairo_close_path(cr);
        shaded(cr, look.hair, hairBox);
        return;
    }
    const double reach = look.hairStyle == HairStyle::Short ? 0.45 : 0.75;
    cairo_move_to(cr, cx - r * 1.02, cy + r * reach);
    cairo_curve_to(cr, cx - r * 1.2, cy - r * 1.3, cx + r * 1.2, cy - r * 1.3, cx + r * 1.02, cy + r * reach);
    cairo_curve_to(cr, cx + r * 0.5, cy + r * (reach + 0.12), cx - r * 0.5, cy + r * (reach + 0.12), cx - r * 1.02,
                   cy + r * reach);
    cairo_close_path(cr);
    shaded(cr, look.hair, hairBox);
    if (look.hairStyle == HairStyle::Curly || look.hairStyle == HairStyle::Puffs) {
        curlCrown(cr, cx, cy, r, look, M_PI * 0.85, M_PI * 2.15);
        for (int i = -1; i <= 1; ++i) {
            ellipse(cr, cx + i * r * 0.45, cy + r * (0.15 + std::abs(i) * 0.1), r * 0.34, r * 0.32);
            shaded(cr, look.hair, hairBox);
        }
    }
    if (look.hairStyle == HairStyle::Ponytail) {
        roundedRect(cr, {cx - r * 0.28, cy + r * 0.3, r * 0.56, r * 1.25}, r * 0.28);
        shaded(cr, look.hair, {cx - r * 0.3, cy + r * 0.3, r * 0.6, r * 1.3});
    }
}

// The head in profile, facing right: one eye and the nose toward the front,
// the same hair as the front view over the back half.
void sideHead(cairo_t* cr, double cx, double cy, double r, const Look& look, Mood mood) {
    const HairStyle style = look.hairStyle;
    const bool curls = style == HairStyle::Curly || style == HairStyle::Puffs;
    if (style == HairStyle::Ponytail) {
        cairo_move_to(cr, cx - r * 0.7, cy - r * 0.5);
        cairo_curve_to(cr, cx - r * 1.65, cy - r * 0.6, cx - r * 1.6, cy + r * 0.7, cx - r * 1.2, cy + r * 1.0);
        cairo_curve_to(cr, cx - r * 1.25, cy + r * 0.3, cx - r * 1.05, cy - r * 0.1, cx - r * 0.7, cy - r * 0.1);
        cairo_close_path(cr);
        shaded(cr, look.hair, {cx - r * 1.7, cy - r * 0.7, r * 1.1, r * 1.8});
    }
    // Curls behind the head, round its back down to the nape.
    if (curls)
        curlCrown(cr, cx - r * 0.1, cy, r, look, -M_PI * 0.45, -M_PI * 1.3);
    ellipse(cr, cx, cy, r * 0.95, r);
    shaded(cr, look.skin, {cx - r, cy - r, 2 * r, 2 * r});
    // The nose, a small bump past the cheek.
    ellipse(cr, cx + r * 0.92, cy + r * 0.12, r * 0.16, r * 0.14);
    flat(cr, look.skin, std::max(1.0, r * 0.06));
    const double ex = cx + r * 0.5, ey = cy - r * 0.02;
    ellipse(cr, ex, ey, r * 0.13, r * 0.22);
    flat(cr, hex(0x2b1d16), 0);
    ellipse(cr, ex - r * 0.03, ey - r * 0.07, r * 0.045, r * 0.045);
    flat(cr, palette::white, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 0.45, cy + r * 0.45);
    cairo_curve_to(cr, cx + r * 0.55, cy + r * (mood == Mood::Joy ? 0.6 : 0.5), cx + r * 0.7, cy + r * 0.5,
                   cx + r * 0.75, cy + r * 0.4);
    detail(cr, std::max(1.0, r * 0.08));
    if (look.glasses) {
        ellipse(cr, ex + r * 0.05, ey, r * 0.28, r * 0.28);
        outline(cr, std::max(1.5, r * 0.09));
        cairo_move_to(cr, ex - r * 0.23, ey - r * 0.04);
        cairo_line_to(cr, cx - r * 0.2, ey - r * 0.08);
        outline(cr, std::max(1.2, r * 0.07));
    }
    if (look.moustache.a > 0) {
        cairo_move_to(cr, cx + r * 0.95, cy + r * 0.28);
        cairo_curve_to(cr, cx + r * 0.8, cy + r * 0.22, cx + r * 0.5, cy + r * 0.24, cx + r * 0.45, cy + r * 0.42);
        cairo_curve_to(cr, cx + r * 0.65, cy + r * 0.4, cx + r * 0.85, cy + r * 0.44, cx + r * 0.95, cy + r * 0.36);
        cairo_close_path(cr);
        shaded(cr, look.moustache, {cx + r * 0.45, cy + r * 0.2, r * 0.5, r * 0.25}, std::max(1.2, r * 0.07));
    }
    if (style == HairStyle::Bald) {
        // The fringe round the back of the head, over the ear.
        cairo_move_to(cr, cx - r * 0.25, cy - r * 0.35);
        cairo_curve_to(cr, cx - r * 0.7, cy - r * 0.5, cx - r * 1.05, cy - r * 0.2, cx - r * 0.9, cy + r * 0.45);
        cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.35, cx - r * 0.35, cy + r * 0.1, cx - r * 0.25, cy - r * 0.35);
        cairo_close_path(cr);
        shaded(cr, look.hair, {cx - r * 1.05, cy - r * 0.5, r * 0.8, r * 1.0});
    } else {
        // The hair over the crown and the back: cropped short, to the jaw
        // for a bob or a ponytail, curls over the top.
        const double nape = style == HairStyle::Short ? 0.25 : 0.6;
        cairo_move_to(cr, cx + r * 0.75, cy - r * 0.55);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.35, cx - r * 1.3, cy - r * 1.2, cx - r * 0.98, cy + r * nape);
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.2, cx - r * 0.1, cy - r * 0.1, cx + r * 0.05, cy - r * 0.35);
        cairo_close_path(cr);
        shaded(cr, look.hair, {cx - r * 1.2, cy - r * 1.2, r * 2.2, r * 1.8});
        if (curls) {
            curlCrown(cr, cx - r * 0.05, cy, r, look, -M_PI * 0.3, -M_PI * 0.95);
            if (style == HairStyle::Puffs) {
                ellipse(cr, cx + r * 0.5, cy - r * 0.78, r * 0.3, r * 0.28);
                shaded(cr, look.hair, {cx, cy - r * 1.1, r, r * 0.6});
            }
        }
    }
    ellipse(cr, cx - r * 0.1, cy + r * 0.05, r * 0.16, r * 0.2);
    flat(cr, darker(look.skin, 0.08), std::max(1.0, r * 0.06));
}

} // namespace

namespace {

double headCentreY(double feetY, double height, const Pose& pose) {
    const Proportions p{height};
    return hipLine(feetY, height, pose) - p.torso() - p.head() / 2 * 0.85;
}

} // namespace

double eyeLineY(double feetY, double height, const Pose& pose) {
    return headCentreY(feetY, height, pose) - Proportions{height}.head() / 2 * 0.05;
}

namespace {

// A leg in profile from the hip to the shoe, the knee bending forward as
// the foot is lifted; the shoe points ahead.
void sideLeg(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Pose& pose, int side) {
    const Proportions p{height};
    const double limbW = limbWidth(height, look);
    const double swing = side < 0 ? pose.leftLeg : pose.rightLeg;
    const double lift = side < 0 ? pose.leftLift : pose.rightLift;
    const Colour trousers = side < 0 ? shadowTone(look.trousers) : look.trousers;
    const Colour shoes = side < 0 ? shadowTone(look.shoes) : look.shoes;
    const Point hip{cx - sideDepth(height, look) * 0.1 + (side < 0 ? -2 : 0), hipLine(feetY, height, pose) - 2};
    Point foot{hip.x + swing * height * 0.11, feetY - height * 0.03 - lift * height * 0.05};
    Point knee{(hip.x + foot.x) / 2 + lift * height * 0.06, (hip.y + foot.y) / 2 - lift * height * 0.01};
    if (pose.seat > 0) {
        // Thigh along the seat, shin hanging down; short legs dangle.
        knee = {hip.x + height * 0.15, hip.y + 1};
        foot = {knee.x + 1, std::min(feetY - height * 0.03, knee.y + p.legs() * 0.9)};
    }
    bentLimb(cr, hip, knee, {foot.x, foot.y - limbW * 0.3}, limbW, trousers);
    ellipse(cr, foot.x + limbW * 0.35, foot.y, limbW * 0.85, limbW * 0.42);
    shaded(cr, shoes, {foot.x - limbW * 0.5, foot.y - limbW * 0.4, limbW * 1.7, limbW * 0.8});
}

// An arm in profile; carrying, the elbow bends so the hands come forward
// at the chest.
void sideArm(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Pose& pose, int side) {
    const double limbW = limbWidth(height, look);
    const Colour sleeve = side < 0 ? shadowTone(look.shirt) : look.shirt;
    const Colour skin = side < 0 ? shadowTone(look.skin) : look.skin;
    const Point shoulder = shoulderPosition(cx, feetY, height, look, pose, side);
    const Point hand = handPosition(cx, feetY, height, look, pose, side);
    const bool bent = pose.holdFront && !pose.armsUp && !(side > 0 && pose.wave > 0);
    if (bent)
        bentLimb(cr, shoulder, {shoulder.x + 1, shoulder.y + Proportions{height}.torso() * 0.55}, hand, limbW * 0.85,
                 sleeve);
    else
        limb(cr, shoulder.x, shoulder.y, hand.x, hand.y, limbW * 0.85, sleeve);
    art::hand(cr, hand, height, look, skin);
}

// The whole figure in profile, facing right: the far leg and arm first, in
// shadow, behind the body; the near ones over it.
void sideFigure(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Pose& pose) {
    const Proportions p{height};
    const double hipY = hipLine(feetY, height, pose);
    const double shoulderY = hipY - p.torso();
    const double depth = sideDepth(height, look);
    const double limbW = limbWidth(height, look);
    floorShadow(cr, cx, feetY - 1, depth * 1.9, height * 0.045);
    sideLeg(cr, cx, feetY, height, look, pose, -1);
    sideArm(cr, cx, feetY, height, look, pose, -1);
    sideLeg(cr, cx, feetY, height, look, pose, 1);

    const Box body{cx - depth, shoulderY - 2, depth * 2, hipY - shoulderY + limbW * 0.8};
    roundedRect(cr, body, depth * 0.7);
    shaded(cr, look.shirt, body);
    if (look.apron.a > 0) {
        // The apron covers the front of the body, hung from a neck strap.
        const Box apron{cx - depth * 0.15, shoulderY + (hipY - shoulderY) * 0.28, depth * 1.25,
                        (hipY - shoulderY) * 0.95};
        cairo_move_to(cr, apron.x + apron.w * 0.35, apron.y + 1);
        cairo_line_to(cr, cx + depth * 0.05, shoulderY - 1);
        cairo_set_line_width(cr, std::max(1.5, limbW * 0.3));
        setColour(cr, look.apron);
        cairo_stroke(cr);
        roundedRect(cr, apron, depth * 0.35);
        shaded(cr, look.apron, apron);
        cairo_move_to(cr, apron.x + apron.w * 0.4, apron.y + apron.h * 0.55);
        cairo_line_to(cr, apron.x + apron.w * 0.85, apron.y + apron.h * 0.55);
        detail(cr);
    }
    sideArm(cr, cx, feetY, height, look, pose, 1);

    const double headR = p.head() / 2, headY = headCentreY(feetY, height, pose);
    sideHead(cr, cx, headY, headR, look, pose.mood);
    hat(cr, cx, headY, headR, look, View::Side);
}

} // namespace

void figure(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Pose& pose) {
    if (pose.view == View::Side) {
        sideFigure(cr, cx, feetY, height, look, pose);
        return;
    }
    const Proportions p{height};
    const double headR = p.head() / 2;
    const double hipY = hipLine(feetY, height, pose);
    const double shoulderY = hipY - p.torso();
    const double headY = headCentreY(feetY, height, pose);
    const bool backView = pose.view == View::Back;
    const double halfWidth = p.shoulders() / 2 * look.width;
    const double limbW = limbWidth(height, look);

    floorShadow(cr, cx, feetY - 1, halfWidth * 1.3, height * 0.045);

    // Legs with shoes; a forward swing lifts the foot a little.
    for (int side : {-1, 1}) {
        const double swing = side < 0 ? pose.leftLeg : pose.rightLeg;
        const double hx = cx + side * halfWidth * 0.42;
        const double fx = hx + swing * height * 0.06;
        const double fy = feetY - height * 0.03 - std::max(0.0, swing) * height * 0.025;
        limb(cr, hx, hipY - 2, fx, fy - limbW * 0.3, limbW, look.trousers);
        ellipse(cr, fx + side * limbW * 0.25, fy, limbW * 0.75, limbW * 0.42);
        shaded(cr, look.shoes, {fx - limbW, fy - limbW * 0.4, limbW * 2, limbW * 0.8});
    }

    // Torso: a rounded body, apron over the shirt.
    const Box body{cx - halfWidth, shoulderY - 2, halfWidth * 2, hipY - shoulderY + limbW * 0.8};
    if (!backView)
        hair(cr, cx, headY, headR, look, true);
    roundedRect(cr, body, halfWidth * 0.55);
    shaded(cr, look.shirt, body);
    if (look.apron.a > 0 && !backView) {
        const Box apron{cx - halfWidth * 0.72, shoulderY + (hipY - shoulderY) * 0.28, halfWidth * 1.44,
                        (hipY - shoulderY) * 0.95};
        roundedRect(cr, apron, halfWidth * 0.25);
        shaded(cr, look.apron, apron);
        cairo_move_to(cr, apron.x + apron.w * 0.3, apron.y + apron.h * 0.55);
        cairo_line_to(cr, apron.x + apron.w * 0.7, apron.y + apron.h * 0.55);
        detail(cr);
    }

    // Arms swing opposite to the legs; raised arms cheer or carry.
    for (int side : {-1, 1}) {
        const Point shoulder = shoulderPosition(cx, feetY, height, look, pose, side);
        const Point hand = handPosition(cx, feetY, height, look, pose, side);
        limb(cr, shoulder.x, shoulder.y, hand.x, hand.y, limbW * 0.85, look.shirt);
        art::hand(cr, hand, height, look, look.skin);
    }

    if (backView) {
        backHead(cr, cx, headY, headR, look);
        hat(cr, cx, headY, headR, look, View::Back);
        return;
    }
    face(cr, cx, headY, headR, look.skin, pose.mood);
    if (look.moustache.a > 0)
        moustache(cr, cx, headY, headR, look.moustache);
    if (look.glasses)
        glasses(cr, cx, headY, headR);
    hair(cr, cx, headY, headR, look, false);
    hat(cr, cx, headY, headR, look, View::Front);
}

namespace {

// How far below the shoulders held hands are, in torso lengths: before the
// chest, or as low as hanging hands when carrying.
double holdDepth(const Pose& pose) {
    return pose.holdLow ? 0.85 : 0.5;
}

} // namespace

Point handPosition(double cx, double feetY, double height, const Look& look, const Pose& pose, int side) {
    const Proportions p{height};
    const Point shoulder = shoulderPosition(cx, feetY, height, look, pose, side);
    const double swing = side < 0 ? pose.leftArm : pose.rightArm;
    const double reach = p.torso() * 0.85;
    if (pose.view == View::Side) {
        // Forward is to the right; the far hand a little behind the near one.
        const double back = side < 0 ? limbWidth(height, look) * 0.4 : 0;
        if (pose.armsUp)
            return {shoulder.x + height * 0.06 - back, shoulder.y - height * 0.13};
        if (side > 0 && pose.wave > 0) {
            const double a = pose.wave * M_PI * 0.85;
            return {shoulder.x + std::sin(a) * reach, shoulder.y + std::cos(a) * reach};
        }
        if (pose.holdFront)
            return {cx + sideDepth(height, look) + height * 0.05 - back, shoulder.y + p.torso() * holdDepth(pose)};
        const double a = swing * 0.55;
        return {shoulder.x + std::sin(a) * reach, shoulder.y + std::cos(a) * reach};
    }
    if (pose.armsUp)
        return {shoulder.x + side * height * 0.10, shoulder.y - height * 0.13};
    if (side > 0 && pose.wave > 0) {
        // From hanging down, the arm swings out and up around the shoulder.
        const double a = pose.wave * M_PI * 0.85;
        return {shoulder.x + std::sin(a) * reach, shoulder.y + std::cos(a) * reach};
    }
    if (pose.holdFront)
        return {cx + side * height * 0.045, shoulder.y + p.torso() * holdDepth(pose)};
    const double limbW = limbWidth(height, look);
    return {shoulder.x + side * limbW * 0.5 + swing * height * 0.04, shoulder.y + p.torso() * 0.85};
}

void hand(cairo_t* cr, Point at, double height, const Look& look, Colour skin) {
    const double r = limbWidth(height, look) * 0.5;
    ellipse(cr, at.x, at.y, r, r);
    flat(cr, skin);
}

} // namespace art
