#pragma once

#include "framework/graphics/ImageManager.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Quill {

class Graphics;

// Animates one picture through up to eight channels, each moving its value
// toward a list of keys (a target at a speed), one key at a time:
//   0 alpha, 1 y offset, 2 scale x, 3 scale y, 4 rotation (radians),
//   5 not drawn, 6 radius and 7 angle of a polar offset.
// A preset fills the running list with its opening channels, which run at
// once, and the closing list, which Start copies over the running list when
// the picture is to leave. Owners set the picture, the base position and
// the pivot, apply a preset, call Update from their fractional update and
// Draw from their draw, and watch finished and closed. Main thread only.
class TKeyframeAnimator {
public:
    struct sChannel {
        int32_t kind = -1; // its position in the preset's list; not read here
        float value = 0;
        int32_t tick = 0;
        // Calls per step: a step is taken when the tick count reaches it.
        int32_t interval = 2;
        std::vector<float> speeds;  // one per remaining key
        std::vector<float> targets; // in the same order
        int32_t keysPassed = 0;

        bool HasKeys() const { return !targets.empty(); }
    };

    enum Channel { kAlpha = 0, kOffsetY, kScaleX, kScaleY, kRotation, kUnused, kRadius, kAngle };

    TKeyframeAnimator() = default;

    // Steps every running channel; the number of running channels.
    int Update(float step);
    // The picture at the base position with the channels' alpha (at most
    // alphaCap unless it is -1), offsets, scale and rotation, moved by dx, dy.
    void Draw(Graphics* g, int alphaCap, int dx, int dy) const;
    // Runs the closing channels, once until they have run out.
    void Start();
    // No key left in the drawn channels (5 is not looked at).
    bool IsFinished() const;
    // Keys passed against steps still to go, in percent.
    int GetProgressPercent() const;
    int GetFirstChannelValue() const;
    float GetRadius() const;
    float GetAngle() const;

    void SetPreset1();
    void SetPreset2();
    void SetPreset3();
    void SetPreset4();
    void SetPreset6();
    void SetPreset7();
    void SetPreset8();
    void SetPreset9();
    void SetPreset10();
    void SetPreset11();
    void SetPreset12();
    void SetPreset14();
    void SetPreset15();
    void SetPreset16A();
    void SetPreset16B();
    void SetPreset18A();
    void SetPreset18B();

    std::vector<sChannel> running;
    std::vector<sChannel> closing;
    ImageRef image;
    int32_t baseX = 2000;
    int32_t baseY = 2000;
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    bool finished = false;
    bool closed = false;
    // Buttons over the picture react once the alpha has reached this.
    int32_t inputThreshold = 200;
    bool closingStarted = false;
    int32_t preset = -1;

    // One row of a preset table: start value, interval and keys (target,
    // speed) in order.
    struct Key {
        float target, speed;
    };
    struct ChannelRow {
        float start;
        int32_t interval;
        std::initializer_list<Key> keys;
    };
    void ApplyPreset(int32_t number, std::initializer_list<ChannelRow> opening,
                     std::initializer_list<ChannelRow> closingRows);

    // A running channel's value, or the fallback when it is not running.
    float ValueOr(size_t channel, float fallback) const {
        return running.size() > channel ? running[channel].value : fallback;
    }
};

} // namespace Quill
