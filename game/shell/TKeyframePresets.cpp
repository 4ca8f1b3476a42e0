// The game's motion vocabulary: every preset of the keyframe animator, each
// an opening and a closing list of channels. A row is the channel's start
// value, its interval (calls per step) and its keys as {target, speed}, in
// channel order: alpha, y offset, scale x, scale y, rotation, unused,
// radius, angle. Angles are radians.
#include "game/shell/TKeyframeAnimator.h"

namespace Quill {

namespace {

constexpr float kPi = 3.141593f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kHalfPi = 1.570796f;

} // namespace

// Dialogs and windows: drop in from below while fading in, and back.
void TKeyframeAnimator::SetPreset1() {
    ApplyPreset(1,
                {
                    {0, 2, {{255, 18}}},
                    {120, 2, {{10, 10}, {34, 5}}},
                    {1, 0, {{1, 0}}},
                },
                {
                    {255, 2, {{0, 18}}},
                    {34, 2, {{10, 5}, {120, 10}}},
                    {1, 0, {{1, 0}}},
                });
}

// Order bubbles: grow past full size and settle.
void TKeyframeAnimator::SetPreset2() {
    ApplyPreset(2,
                {
                    {0, 2, {{255, 18}}},
                    {25, 2, {{34, 0.6f}}},
                    {0.4f, 0, {{1.15f, 0.035f}, {1, 0.025f}}},
                    {0.4f, 0, {{1.15f, 0.035f}, {1, 0.025f}}},
                },
                {
                    {255, 2, {{0, 18}}},
                    {34, 2, {{25, 0.6f}}},
                    {1, 0, {{1.15f, 0.025f}, {0.4f, 0.035f}}},
                    {1, 0, {{1.15f, 0.025f}, {0.4f, 0.035f}}},
                });
}

// Bubbles, the smile meter and the statistics screen: a gentle swell.
void TKeyframeAnimator::SetPreset3() {
    ApplyPreset(3,
                {
                    {0, 2, {{255, 18}}},
                    {25, 2, {{34, 0.6f}}},
                    {1, 0, {{1.3f, 0.015f}, {1, 0.025f}}},
                    {1, 0, {{1.3f, 0.015f}, {1, 0.025f}}},
                },
                {
                    {255, 2, {{0, 18}}},
                    {34, 2, {{25, 0.6f}}},
                    {1, 0, {{1.15f, 0.025f}, {0.4f, 0.035f}}},
                    {1, 0, {{1.15f, 0.025f}, {0.4f, 0.035f}}},
                });
}

// The running level: a picture that hops, tips over and falls away.
void TKeyframeAnimator::SetPreset4() {
    ApplyPreset(4,
                {
                    {255, 2, {{0, 4.5f}}},
                    {0, 2, {{-20, 3}, {100, 2}}},
                    {1, 0, {{1.4f, 0.025f}, {0.8f, 0.015f}}},
                    {1, 0, {{1.4f, 0.025f}, {0.8f, 0.015f}}},
                    {0, 0, {{-kHalfPi, 0.014f}}},
                },
                {
                    {255, 2, {{255, 0}}},
                    {0, 2, {{0, 0}}},
                    {0.4f, 0, {{1.4f, 0.035f}, {1, 0.025f}}},
                    {0.4f, 0, {{1.4f, 0.035f}, {1, 0.025f}}},
                    {1, 0, {{1, 0}}},
                });
}

// Customers: fade out while sinking and tilting.
void TKeyframeAnimator::SetPreset6() {
    ApplyPreset(6,
                {
                    {255, 2, {{0, 10.5f}}},
                    {0, 2, {{100, 2}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                    {0, 0, {{-kQuarterPi, 0.02f}}},
                },
                {
                    {255, 2, {{255, 0}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                });
}

// Customers: fade in with a pulse.
void TKeyframeAnimator::SetPreset7() {
    ApplyPreset(7,
                {
                    {0, 2, {{255, 18}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                },
                {
                    {255, 2, {{255, 0}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                });
}

// Device and tutorial highlights: a quick pop from small.
void TKeyframeAnimator::SetPreset8() {
    ApplyPreset(8,
                {
                    {0, 2, {{255, 45}}},
                    {0, 2, {{0, 0}}},
                    {0.4f, 0, {{1.2f, 0.06f}, {1, 0.06f}}},
                    {0.4f, 0, {{1.2f, 0.06f}, {1, 0.06f}}},
                },
                {
                    {255, 2, {{0, 18}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                });
}

// The statistics screen: a slower fade in with a pulse.
void TKeyframeAnimator::SetPreset9() {
    ApplyPreset(9,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                },
                {
                    {255, 2, {{255, 0}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                });
}

// The running level: a sign that drops, bounces and swings to rest. Its
// first rotation key, with a tiny speed, is a wait of about 148 steps.
void TKeyframeAnimator::SetPreset10() {
    ApplyPreset(10,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{300, 4}, {270, 3}, {300, 3}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                    {0,
                     0,
                     {{0.004f, 2.7e-5f},
                      {-0.5235988f, 0.04f},
                      {-kQuarterPi, 0.018f},
                      {0.2243995f, 0.034f},
                      {0.3141593f, 0.025f},
                      {-0.08975979f, 0.02f},
                      {0, 0.01f}}},
                },
                {
                    {255, 2, {{0, 10}}},
                    {300, 2, {{300, 0}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                    {0, 0, {{0, 0}}},
                });
}

// Empties the animator.
void TKeyframeAnimator::SetPreset11() {
    ApplyPreset(11, {}, {});
}

// Upgrade windows, the recycler and the staff: a pulse in, a rise out.
void TKeyframeAnimator::SetPreset12() {
    ApplyPreset(12,
                {
                    {0, 2, {{255, 12}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                },
                {
                    {255, 2, {{0, 6}}},
                    {0, 2, {{-30, 1}}},
                    {1, 0, {}},
                    {1, 0, {}},
                });
}

// The statistics screen: a picture that circles in on a shrinking orbit
// while it straightens up.
void TKeyframeAnimator::SetPreset14() {
    ApplyPreset(14,
                {
                    {0, 2, {{255, 24}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                    {1, 0, {{1.3f, 0.017f}, {1, 0.017f}}},
                    {-0.7f, 0, {{0, 0.04f}, {0.012f, 0.0002f}, {-0.1f, 0.02f}, {0, 0.02f}}},
                    {0, 2, {{0, 0}}},
                    {40, 2, {{20, 1}, {40, 2}, {0, 4}}},
                    {kPi, 2, {{-kPi, 0.22f}}},
                },
                {
                    {255, 2, {{0, 24}}},
                    {0, 2, {{0, 0}}},
                    {1, 0, {}},
                    {1, 0, {}},
                    {0, 0, {{0, 0}}},
                    {0, 2, {{0, 0}}},
                    {10, 2, {{10, 0}}},
                    {0, 2, {{0, 0}}},
                });
}

// The closing-time box: drops in with a bounce, flies up and out.
void TKeyframeAnimator::SetPreset15() {
    ApplyPreset(15,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{163, 5}, {133, 4}, {163, 5}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                },
                {
                    {255, 2, {{0, 7}}},
                    {163, 0, {{-100, 3}}},
                });
}

// The closing-time box, far variant.
void TKeyframeAnimator::SetPreset16A() {
    ApplyPreset(16,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{244, 5}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                },
                {
                    {255, 2, {{0, 1.5f}}},
                    {244, 0, {{-100, 5}}},
                });
}

// The closing-time box, near variant.
void TKeyframeAnimator::SetPreset16B() {
    ApplyPreset(16,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{92, 5}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                },
                {
                    {255, 2, {{0, 1.5f}}},
                    {92, 0, {{-100, 1.5f}}},
                });
}

// The closing-time box swinging one way; its rotation keys end the swing.
void TKeyframeAnimator::SetPreset18A() {
    ApplyPreset(18,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{233, 5}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                    {-0.7f, 0, {{1, 0.002f}, {1, 0.002f}, {1, 0.002f}, {1, 0.0004f}}},
                },
                {
                    {255, 2, {{0, 1.5f}}},
                    {244, 0, {{-100, 5}}},
                });
}

// The other way: the speeds lead away from the targets, so the box keeps
// swinging and the opening never finishes.
void TKeyframeAnimator::SetPreset18B() {
    ApplyPreset(18,
                {
                    {0, 2, {{255, 25}}},
                    {0, 2, {{233, 5}}},
                    {1, 0, {{1, 0}}},
                    {1, 0, {{1, 0}}},
                    {0.7f, 0, {{1, -0.002f}, {1, -0.002f}, {1, -0.002f}, {1, -0.0004f}}},
                },
                {
                    {255, 2, {{0, 1.5f}}},
                    {244, 0, {{-100, 5}}},
                });
}

} // namespace Quill
