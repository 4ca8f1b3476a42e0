/*
 * Advances a picture's channels through their keys and draws the picture from the values reached.
 * ApplyPreset fills the opening and closing lists, Update steps whichever list is running, and
 * Start replaces that list with the closing one. Draw and the getters only read the running list,
 * where a channel's position decides its meaning, so a preset may leave out trailing channels but
 * not ones in between.
 */
#include "game/shell/TKeyframeAnimator.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"

#include <cmath>

namespace Quill {

namespace {

// Moves the channel's value one step toward its first key; a key reached
// (or passed) is taken exactly and dropped. A key whose speed leads away
// from its target is never reached.
void StepChannel(TKeyframeAnimator::sChannel& channel, float step) {
    if (!channel.HasKeys())
        return;
    const float target = channel.targets.front(), speed = channel.speeds.front();
    // A target equal to the value counts as downward and is reached at once, so a key such as {1,
    // 0} on a value of 1 is dropped at its first step. From 0 to 255 at speed 18 with step 1 takes
    // 15 steps: 14 give 252, the next gives 270 and is cut to 255.
    const float direction = target > channel.value ? 1.0f : -1.0f;
    channel.value += direction * speed * step;
    const bool reached = direction < 0 ? target >= channel.value : target <= channel.value;
    if (!reached)
        return;
    channel.value = target;
    ++channel.keysPassed;
    // Both lists lose their front together, which keeps each speed paired with its target.
    channel.targets.erase(channel.targets.begin());
    channel.speeds.erase(channel.speeds.begin());
}

} // namespace

int TKeyframeAnimator::Update(float step) {
    bool keysAtStart = false, keysLeft = false;
    for (sChannel& channel : running) {
        keysAtStart = keysAtStart || channel.HasKeys();
        // Intervals 0 and 1 both step on every call, 2 on every second call.
        if (++channel.tick >= channel.interval) {
            channel.tick = 0;
            StepChannel(channel, step);
        }
        keysLeft = keysLeft || channel.HasKeys();
    }
    // The closing run is over on the first call that finds nothing to do.
    if (!keysAtStart && closingStarted) {
        // keysAtStart was taken before stepping, so the call that uses up the last closing key
        // does not set closed; the following one does.
        closingStarted = false;
        closed = true;
    }
    if (!keysLeft)
        finished = true;
    return int(running.size());
}

void TKeyframeAnimator::Start() {
    if (closingStarted)
        return;
    closingStarted = true;
    // A copy, so the closing list can run again later. Its channels begin at their own start
    // values, not where the opening had got to.
    running = closing;
}

bool TKeyframeAnimator::IsFinished() const {
    for (size_t i = 0; i < running.size(); ++i)
        if (i != kUnused && running[i].HasKeys())
            return false;
    return true;
}

int TKeyframeAnimator::GetProgressPercent() const {
    int passed = 0, left = 0;
    for (const sChannel& channel : running) {
        passed += channel.keysPassed;
        float previous = channel.value;
        for (size_t k = 0; k < channel.targets.size(); ++k) {
            // Keys with zero or negative speed add no steps, which also avoids dividing by zero.
            // One key passed with 29 steps left gives 1 / 30, so 3 percent.
            if (channel.speeds[k] > 0)
                left += int(std::fabs(previous - channel.targets[k]) / channel.speeds[k]);
            previous = channel.targets[k];
        }
    }
    // Nothing passed and nothing left: there is nothing to wait for.
    if (passed + left == 0)
        return 100;
    return int(float(passed) / float(passed + left) * 100.0f);
}

int TKeyframeAnimator::GetFirstChannelValue() const {
    return running.empty() ? 0 : int(running[kAlpha].value);
}

float TKeyframeAnimator::GetRadius() const {
    return ValueOr(kRadius, 0.0f);
}

float TKeyframeAnimator::GetAngle() const {
    return ValueOr(kAngle, 0.0f);
}

void TKeyframeAnimator::Draw(Graphics* g, int alphaCap, int dx, int dy) const {
    QuillImage* picture = image.Get();
    if (!picture)
        return;
    g->PushState();
    GraphicsStateGuard restore(*g);
    g->SetColorizeImages(true);
    int alpha = int(ValueOr(kAlpha, 0.0f));
    if (alphaCap != -1 && alphaCap < alpha)
        alpha = alphaCap;
    g->SetColor(Color(255, 255, 255, alpha));

    // Scale and rotation turn the picture about its centre, or about the
    // pivot (a point of the picture) when one is set; either point stays
    // where it would be undrawn.
    const float halfWidth = float(picture->GetWidth()) / 2.0f, halfHeight = float(picture->GetHeight()) / 2.0f;
    float firstX = 0, firstY = 0;
    // A pivotX of 0 means no pivot, whatever pivotY holds. With a picture 100 wide and pivotX 20,
    // firstX is 30 and the closing translation is 50 - 30 = 20, the pivot itself.
    if (pivotX != 0) {
        firstX = halfWidth - float(pivotX);
        firstY = halfHeight - float(pivotY);
    }
    Transform transform;
    transform.Translate(firstX, firstY);
    transform.Scale(ValueOr(kScaleX, 1.0f), ValueOr(kScaleY, 1.0f));
    if (running.size() > kRotation)
        transform.RotateRad(running[kRotation].value);
    transform.Translate(halfWidth - firstX, halfHeight - firstY);

    float polarX = 0, polarY = 0;
    // The polar offset needs all eight channels. Radius 40 at angle pi moves the picture 40 to the
    // left.
    if (running.size() > kAngle) {
        polarX = GetRadius() * std::cos(GetAngle());
        polarY = GetRadius() * std::sin(GetAngle());
    }
    const float x = float(baseX) + polarX + float(dx);
    const float y = float(baseY) + float(int(ValueOr(kOffsetY, 0.0f))) + polarY + float(dy);
    g->DrawImageTransform(picture, transform, x, y);
}

void TKeyframeAnimator::ApplyPreset(int32_t number, std::initializer_list<ChannelRow> opening,
                                    std::initializer_list<ChannelRow> closingRows) {
    preset = number;
    // Resetting the flags lets a preset be applied in the middle of another; picture, base
    // position and pivot stay as the owner set them.
    closingStarted = closed = finished = false;
    auto fill = [](std::vector<sChannel>& list, std::initializer_list<ChannelRow> rows) {
        list.clear();
        for (const ChannelRow& row : rows) {
            sChannel channel;
            channel.kind = int32_t(list.size());
            channel.value = row.start;
            channel.interval = row.interval;
            for (const Key& key : row.keys) {
                channel.targets.push_back(key.target);
                channel.speeds.push_back(key.speed);
            }
            list.push_back(std::move(channel));
        }
    };
    fill(running, opening);
    fill(closing, closingRows);
}

} // namespace Quill
