#include "framework/graphics/AnimInfo.h"

#include "framework/util/StringUtil.h"

#include <algorithm>
#include <numeric>

namespace Quill {

void AnimInfo::Compute(int count, int beginDelay, int endDelay) {
    numFrames = std::clamp(count, 1, kMaxFrames);
    frameDelay = std::max(frameDelay, 1);

    if (type == kPingPong && numFrames > 1) {
        // There and back without repeating the end cels: 0 .. n-1 .. 1.
        frameMap.clear();
        for (int i = 0; i < numFrames; ++i)
            frameMap.push_back(i);
        for (int i = numFrames - 2; i >= 1; --i)
            frameMap.push_back(i);
    }
    if (!frameMap.empty())
        numFrames = int(frameMap.size());

    if (beginDelay > 0) {
        if (perFrameDelays.empty())
            perFrameDelays.resize(1);
        perFrameDelays.front() = beginDelay;
    }
    if (endDelay > 0) {
        if (int(perFrameDelays.size()) < numFrames)
            perFrameDelays.resize(size_t(numFrames), 0);
        perFrameDelays.back() = endDelay;
    }

    // Long cycles are pinned to the largest time an int holds rather than
    // wrapping into a negative total.
    if (perFrameDelays.empty()) {
        totalTime = ClampToInt(static_cast<long long>(numFrames) * frameDelay);
    } else {
        perFrameDelays.resize(size_t(numFrames), 0);
        for (int& delay : perFrameDelays)
            if (delay < 1)
                delay = frameDelay;
        totalTime = ClampToInt(std::accumulate(perFrameDelays.begin(), perFrameDelays.end(), 0LL));
    }

    if (!frameMap.empty())
        frameMap.resize(size_t(numFrames));
}

int AnimInfo::GetCel(int time) const {
    if (type == kOnce && time >= totalTime)
        return LastCel();
    // A record that was never computed has no cycle to divide by: it shows
    // its first cel.
    if (totalTime <= 0 || numFrames <= 0)
        return CelOfFrame(0);
    // Times before the start wrap into the cycle like any other.
    const int t = int(((static_cast<long long>(time) % totalTime) + totalTime) % totalTime);
    const int frame = perFrameDelays.empty() ? (t / std::max(frameDelay, 1)) % numFrames : GetPerFrameCel(t);
    return CelOfFrame(frame);
}

int AnimInfo::GetPerFrameCel(int time) const {
    const int frames = std::min(numFrames, int(perFrameDelays.size()));
    for (int i = 0; i < frames; ++i) {
        time -= perFrameDelays[size_t(i)];
        if (time < 0)
            return i;
    }
    return std::max(numFrames - 1, 0);
}

int AnimInfo::LastCel() const {
    if (!frameMap.empty())
        return frameMap.back();
    return std::max(numFrames - 1, 0);
}

int AnimInfo::CelOfFrame(int frame) const {
    if (frame >= 0 && size_t(frame) < frameMap.size())
        return frameMap[size_t(frame)];
    return frame;
}

} // namespace Quill
