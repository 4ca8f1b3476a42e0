#pragma once

#include <vector>

namespace Quill {

// How an animated image maps a time to one of its cels. The resource
// loading fills the type, frame delay, per-frame delays and frame map from
// the manifest and then calls Compute once.
class AnimInfo {
public:
    enum Type { kNone = 0, kOnce = 1, kPingPong = 2, kLoop = 3 };
    // Most frames an animation has: the ping-pong map and the per-frame
    // delays hold an entry per frame, so a frame count read from a file
    // must not claim gigabytes. Eleven minutes at ten milliseconds a frame.
    static constexpr int kMaxFrames = 65536;

    int type = kNone;
    int frameDelay = 1; // time units per cel
    int numFrames = 1;
    std::vector<int> perFrameDelays; // empty: every frame lasts frameDelay
    std::vector<int> frameMap;       // frame index to cel; empty: the same
    int totalTime = 0;               // one cycle

    // Settles the record: frame count (1 to kMaxFrames), ping-pong frame
    // map, begin and end delays, per-frame delays and the cycle's length.
    void Compute(int count, int beginDelay = 0, int endDelay = 0);
    // The cel to show at the time. A "once" animation stays on its last cel
    // after one cycle; every other type cycles.
    int GetCel(int time) const;
    // The frame whose per-frame delay covers the time.
    int GetPerFrameCel(int time) const;

private:
    int LastCel() const;
    int CelOfFrame(int frame) const;
};

} // namespace Quill
