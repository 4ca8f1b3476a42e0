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
    p.leftLeg = swing[f];
    p.rightLeg = -swing[f];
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
        return;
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

Point shoulderPosition(double cx, double feetY, double height, const Look& look, const Pose& pose, int side) {
    const Proportions p{height};
    const double hipY = feetY - p.legs() + pose.bob;
    const double shoulderY = hipY - p.torso();
    const double halfWidth = p.shoulders() / 2 * look.width;
    const double limbW = height * 0.075 * std::sqrt(look.width);
    return {cx + side * (halfWidth - limbW * 0.35), shoulderY + limbW * 0.6};
}

void hat(cairo_t* cr, double cx, double cy, double r, const Look& look) {
    switch (look.hat) {
    case Hat::Cap:
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.45);
        cairo_curve_to(cr, cx - r * 0.95, cy - r * 1.35, cx + r * 0.95, cy - r * 1.35, cx + r * 0.95, cy - r * 0.45);
        cairo_close_path(cr);
        shaded(cr, look.shirt, {cx - r, cy - r * 1.3, r * 2, r});
        roundedRect(cr, {cx - r * 0.2, cy - r * 0.58, r * 1.5, r * 0.2}, r * 0.1);
        flat(cr, darker(look.shirt, 0.2));
        return;
    case Hat::Chef:
        roundedRect(cr, {cx - r * 0.75, cy - r * 1.75, r * 1.5, r * 1.2}, r * 0.5);
        shaded(cr, palette::white, {cx - r * 0.75, cy - r * 1.75, r * 1.5, r * 1.2});
        roundedRect(cr, {cx - r * 0.8, cy - r * 0.85, r * 1.6, r * 0.35}, r * 0.12);
        flat(cr, palette::white);
        return;
    case Hat::Bow:
        for (int side : {-1, 1}) {
            ellipse(cr, cx + r * 0.45 + side * r * 0.25, cy - r * 0.85, r * 0.25, r * 0.17);
            flat(cr, palette::tomato);
        }
        ellipse(cr, cx + r * 0.45, cy - r * 0.85, r * 0.1, r * 0.1);
        flat(cr, darker(palette::tomato, 0.15));
        return;
    case Hat::None:
        return;
    }
}

// The head seen from behind: a skin ball under a hair cap, the ponytail
// hanging down the middle.
void backHead(cairo_t* cr, double cx, double cy, double r, const Look& look) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, look.skin, {cx - r, cy - r, 2 * r, 2 * r});
    if (look.hairStyle == HairStyle::Bald)
        return;
    const double reach = look.hairStyle == HairStyle::Short ? 0.45 : 0.75;
    cairo_move_to(cr, cx - r * 1.02, cy + r * reach);
    cairo_curve_to(cr, cx - r * 1.2, cy - r * 1.3, cx + r * 1.2, cy - r * 1.3, cx + r * 1.02, cy + r * reach);
    cairo_curve_to(cr, cx + r * 0.5, cy + r * (reach + 0.12), cx - r * 0.5, cy + r * (reach + 0.12),
                   cx - r * 1.02, cy + r * reach);
    cairo_close_path(cr);
    shaded(cr, look.hair, {cx - r * 1.1, cy - r * 1.2, r * 2.2, r * 2.0});
    if (look.hairStyle == HairStyle::Ponytail) {
        roundedRect(cr, {cx - r * 0.28, cy + r * 0.3, r * 0.56, r * 1.25}, r * 0.28);
        shaded(cr, look.hair, {cx - r * 0.3, cy + r * 0.3, r * 0.6, r * 1.3});
    }
}

// The head in profile, facing right: one eye and the nose toward the front,
// the hair over the back half.
void sideHead(cairo_t* cr, double cx, double cy, double r, const Look& look, Mood mood) {
    if (look.hairStyle == HairStyle::Ponytail) {
        cairo_move_to(cr, cx - r * 0.7, cy - r * 0.5);
        cairo_curve_to(cr, cx - r * 1.9, cy - r * 0.6, cx - r * 1.8, cy + r * 0.7, cx - r * 1.3, cy + r * 1.0);
        cairo_curve_to(cr, cx - r * 1.35, cy + r * 0.3, cx - r * 1.1, cy - r * 0.1, cx - r * 0.7, cy - r * 0.1);
        cairo_close_path(cr);
        shaded(cr, look.hair, {cx - r * 1.9, cy - r * 0.7, r * 1.3, r * 1.8});
    }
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
    if (look.hairStyle != HairStyle::Bald) {
        cairo_move_to(cr, cx + r * 0.75, cy - r * 0.55);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.35, cx - r * 1.3, cy - r * 1.2, cx - r * 0.98, cy + r * 0.55);
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.2, cx - r * 0.1, cy - r * 0.1, cx + r * 0.05, cy - r * 0.35);
        cairo_close_path(cr);
        shaded(cr, look.hair, {cx - r * 1.2, cy - r * 1.2, r * 2.2, r * 1.8});
    }
    ellipse(cr, cx - r * 0.1, cy + r * 0.05, r * 0.16, r * 0.2);
    flat(cr, darker(look.skin, 0.08), std::max(1.0, r * 0.06));
}

} // namespace

namespace {

double headCentreY(double feetY, double height, const Pose& pose) {
    const Proportions p{height};
    return feetY - p.legs() + pose.bob - p.torso() - p.head() / 2 * 0.85;
}

} // namespace

double eyeLineY(double feetY, double height, const Pose& pose) {
    return headCentreY(feetY, height, pose) - Proportions{height}.head() / 2 * 0.05;
}

void figure(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Pose& pose) {
    const Proportions p{height};
    const double headR = p.head() / 2;
    const double hipY = feetY - p.legs() + pose.bob;
    const double shoulderY = hipY - p.torso();
    const double headY = headCentreY(feetY, height, pose);
    const bool sideView = pose.view == View::Side, backView = pose.view == View::Back;
    const double halfWidth = p.shoulders() / 2 * look.width * (sideView ? 0.68 : 1.0);
    const double limbW = height * 0.075 * std::sqrt(look.width);

    floorShadow(cr, cx, feetY - 1, halfWidth * 1.3, height * 0.045);

    // Legs with shoes; a forward swing lifts the foot a little.
    for (int side : {-1, 1}) {
        const double swing = side < 0 ? pose.leftLeg : pose.rightLeg;
        const double hx = cx + side * halfWidth * (pose.view == View::Side ? 0.15 : 0.42);
        const double fx = hx + swing * height * (pose.view == View::Side ? 0.1 : 0.06);
        const double fy = feetY - height * 0.03 - std::max(0.0, swing) * height * 0.025;
        limb(cr, hx, hipY - 2, fx, fy - limbW * 0.3, limbW, look.trousers);
        ellipse(cr, fx + side * limbW * 0.25, fy, limbW * 0.75, limbW * 0.42);
        shaded(cr, look.shoes, {fx - limbW, fy - limbW * 0.4, limbW * 2, limbW * 0.8});
    }

    // Torso: a rounded body, apron over the shirt.
    const Box body{cx - halfWidth, shoulderY - 2, halfWidth * 2, hipY - shoulderY + limbW * 0.8};
    if (!backView && !sideView)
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
        ellipse(cr, hand.x, hand.y, limbW * 0.5, limbW * 0.5);
        flat(cr, look.skin);
    }

    if (backView || sideView) {
        if (backView)
            backHead(cr, cx, headY, headR, look);
        else
            sideHead(cr, cx, headY, headR, look, pose.mood);
        hat(cr, cx, headY, headR, look);
        return;
    }
    face(cr, cx, headY, headR, look.skin, pose.mood);
    if (look.moustache.a > 0)
        moustache(cr, cx, headY, headR, look.moustache);
    if (look.glasses)
        glasses(cr, cx, headY, headR);
    hair(cr, cx, headY, headR, look, false);
    hat(cr, cx, headY, headR, look);
}

Point handPosition(double cx, double feetY, double height, const Look& look, const Pose& pose, int side) {
    const Proportions p{height};
    const Point shoulder = shoulderPosition(cx, feetY, height, look, pose, side);
    const double swing = side < 0 ? pose.leftArm : pose.rightArm;
    if (pose.armsUp)
        return {shoulder.x + side * height * 0.10, shoulder.y - height * 0.13};
    if (side > 0 && pose.wave > 0) {
        // From hanging down, the arm swings out and up around the shoulder.
        const double a = pose.wave * M_PI * 0.85;
        const double reach = p.torso() * 0.85;
        return {shoulder.x + std::sin(a) * reach, shoulder.y + std::cos(a) * reach};
    }
    if (pose.holdFront)
        return {cx + side * height * 0.045, shoulder.y + p.torso() * 0.5};
    const double limbW = height * 0.075 * std::sqrt(look.width);
    return {shoulder.x + side * limbW * 0.5 + swing * height * 0.04, shoulder.y + p.torso() * 0.85};
}

} // namespace art
