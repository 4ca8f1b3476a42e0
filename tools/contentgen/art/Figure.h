#pragma once

#include "art/Art.h"

namespace art {

// Puffs: a big crown of curls, over the forehead too.
enum class HairStyle { Ponytail, Short, Bob, Bald, Curly, Puffs };
// Nurse: a small white folded cap with a red cross; HardHat: a builder's
// helmet with a brim all round.
enum class Hat { None, Cap, Chef, Bow, Nurse, HardHat };
// Which way the person faces: toward the viewer, away, or to the right
// (mirror the picture for the left).
enum class View { Front, Back, Side };

// How one person looks: colours and silhouette choices.
struct Look {
    Colour skin = palette::skin;
    Colour hair = palette::hairTavi;
    HairStyle hairStyle = HairStyle::Ponytail;
    Hat hat = Hat::None;
    Colour shirt = palette::shirtCream;
    Colour apron = palette::apronGreen; // alpha 0: no apron
    Colour trousers = hex(0x5b6b8a);
    Colour shoes = hex(0x4a3328);
    double width = 1.0;                              // silhouette width factor (1 = average)
    bool glasses = false;                            // round glasses over the eyes
    Colour moustache = withAlpha(palette::white, 0); // alpha 0: none
};

// Where the parts are in one frame: a walk or idle pose is a function of
// the frame number that fills this.
struct Pose {
    double bob = 0;     // body raised (negative) or lowered, in px
    double leftLeg = 0; // swing of each leg, -1..1 (forward positive)
    double rightLeg = 0;
    double leftLift = 0; // the foot raised as the leg swings through, 0..1
    double rightLift = 0;
    double leftArm = 0; // swing of each arm, -1..1
    double rightArm = 0;
    bool armsUp = false;    // both hands raised (cheering, carrying a tray)
    bool holdFront = false; // both hands together before the chest (a book, a dish)
    bool holdLow = false;   // with holdFront: the hands as low as hanging ones (carrying a packed dish)
    double wave = 0;        // the right arm raised, 0 down to 1 straight up (waving, pointing)
    Mood mood = Mood::Joy;
    View view = View::Front;
    // Seated (side view only): the hips this far above the soles, the thighs
    // forward on the seat; 0 standing.
    double seat = 0;
};

// A person with the feet centred at (cx, feetY), height from the soles to
// the top of the head, facing as pose.view says. Draws the floor shadow too.
// Seen from the side the person faces right: head and body in profile, the
// near arm and leg over the body, the far ones behind it in shadow.
void figure(cairo_t* cr, double cx, double feetY, double height, const Look& look, const Pose& pose);
// The height at which figure() draws the eyes of a front view (their centre
// line); the eyes sit 0.36 head radii (height / 6) either side of cx. Blink
// pictures drawn over a portrait are placed by this.
double eyeLineY(double feetY, double height, const Pose& pose);
// Where figure() puts a hand (side -1 left, 1 right): props held are drawn
// there after the figure.
Point handPosition(double cx, double feetY, double height, const Look& look, const Pose& pose, int side);
// A hand as figure() draws it for a person of that height and look, at the
// point handPosition() gives: drawn again over a held prop, it closes round it.
void hand(cairo_t* cr, Point at, double height, const Look& look, Colour skin);

// The standard walk cycle of 8 frames: contact, down, pass, up, for each leg,
// bobbing 2-3 px.
Pose walkPose(int frame);
// Idle breathing loop of n frames, 1-2 px.
Pose idlePose(int frame, int frames);

// The heroine's look: red-orange ponytail, green apron over a cream shirt.
Look taviLook();
// A hired worker's look by person type (0 man, 1 woman, 2 blonde) and staff
// level 1-3: the uniform colour tells the type, the headwear the level
// (none, a cap, a chef's hat).
Look staffLook(int personType, int level);
// A passer-by's or customer's everyday clothes: no apron.
Look dressed(Colour skin, Colour hair, HairStyle style, Hat hat, Colour shirt, Colour trousers, double width);

} // namespace art
