// Objects, layers, their animation elements, actions and zooms of the
// scene being played.
#include "game/map/comics/Comics.h"

#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

template <class Element> void DropDone(std::vector<Element>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Element& e) { return e.done; }), list.end());
}

void DropRemovedFrom(std::vector<Comics::sObject>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Comics::sObject& o) { return o.removed; }),
               list.end());
}

// A walk without a step interval steps on every tick.
int64_t StepInterval(int stepTicks) {
    return stepTicks == 0 ? 1 : stepTicks;
}

// Within 6.28 (not two pi) of x the bobbing runs once.
constexpr float kWalkCycle = 6.28f;

} // namespace

// ---------------------------------------------------------------------------
// Objects: on the scene clock, while it runs

void Comics::UpdateObjects(float frac) {
    sScene& scene = *Scene();
    // Actions only mark what they take out, so the list stays as it is
    // while it is walked.
    for (sObject& o : scene.objects) {
        if (o.removed)
            continue;
        if (mSceneTime >= o.start) {
            o.visible = true;
            if (o.onStart != 0) {
                const int action = o.onStart;
                o.onStart = 0;
                RunAction(action);
                if (o.removed)
                    continue;
            }
        }
        for (sMove& m : o.moves)
            if (mSceneTime >= m.start && !m.done)
                MoveStep(o, m, frac);
        DropDone(o.moves);
        for (sFade& f : o.fades)
            if (mSceneTime >= f.start && !f.done)
                FadeStep(o, f, frac);
        DropDone(o.fades);
        for (sImageSwap& p : o.pictureChanges)
            if (mSceneTime >= p.start && !p.done)
                PictureChangeStep(o, p);
        DropDone(o.pictureChanges);
        for (sScale& s : o.scales)
            if (mSceneTime >= s.start && !s.done)
                ScaleStep(o, s, frac);
        DropDone(o.scales);
        for (sWalk& w : o.walks) {
            if (w.end <= mSceneTime)
                w.done = true;
            else if (mSceneTime >= w.start && IsTickMultiple(StepInterval(w.stepTicks)))
                WalkStep(o, w);
        }
        DropDone(o.walks);
        for (sRotate& r : o.rotations) {
            if (r.end <= mSceneTime)
                r.done = true;
            else if (mSceneTime >= r.start)
                RotateStep(o, r, frac);
        }
        DropDone(o.rotations);
        // Repeated on every frame while nothing is left to animate.
        if (o.onEnd != 0 && o.AllAnimationsDone())
            RunAction(o.onEnd);
    }
}

// ---------------------------------------------------------------------------
// Layers: on the free clock, also while a text holds the scene clock

void Comics::UpdateLayers(float frac) {
    sScene& scene = *Scene();
    const bool tenth = IsTickMultiple(10);
    // Until the scene clock reaches its layerStart, a start moves on with
    // the clocks: it keeps its distance to the free clock, so it counts from
    // the moment the scene reaches layerStart, later by any wait before.
    auto due = [&](float layerStart, float& start, bool done) {
        if (mSceneTime >= layerStart)
            return mTotalTime >= start && !done;
        if (tenth)
            start += 0.1f;
        return false;
    };
    for (sObject& l : scene.layers) {
        if (l.removed)
            continue;
        if (mSceneTime >= l.layerStart) {
            if (mTotalTime >= l.start)
                l.visible = true;
        } else if (tenth) {
            l.start += 0.1f;
        }
        for (sMove& m : l.moves)
            if (due(m.layerStart, m.start, m.done))
                MoveStep(l, m, frac);
        DropDone(l.moves);
        for (sFade& f : l.fades)
            if (due(f.layerStart, f.start, f.done))
                FadeStep(l, f, frac);
        DropDone(l.fades);
        for (sImageSwap& p : l.pictureChanges)
            if (due(p.layerStart, p.start, p.done))
                PictureChangeStep(l, p);
        DropDone(l.pictureChanges);
        for (sScale& s : l.scales)
            if (due(s.layerStart, s.start, s.done))
                ScaleStep(l, s, frac);
        DropDone(l.scales);
        for (sWalk& w : l.walks) {
            if (w.end <= mTotalTime)
                w.done = true;
            if (due(w.layerStart, w.start, w.done) && IsTickMultiple(StepInterval(w.stepTicks)))
                WalkStep(l, w);
        }
        DropDone(l.walks);
        for (sRotate& r : l.rotations) {
            if (r.end <= mTotalTime)
                r.done = true;
            if (due(r.layerStart, r.start, r.done))
                RotateStep(l, r, frac);
        }
        DropDone(l.rotations);
        if (l.repeat && l.AllAnimationsDone())
            RestartLayer(l);
    }
}

// The animations start over from the list as read, shifted to now. Where
// the layer is, how it looks and the end times stay: a walk or rotation
// whose end has passed is done again at once.
void Comics::RestartLayer(sObject& layer) {
    const float now = mTotalTime;
    auto restart = [now](auto& working, const auto& pristine) {
        working = pristine;
        for (auto& element : working)
            element.start += now;
    };
    restart(layer.moves, layer.movesPristine);
    restart(layer.scales, layer.scalesPristine);
    restart(layer.walks, layer.walksPristine);
    restart(layer.fades, layer.fadesPristine);
    restart(layer.rotations, layer.rotationsPristine);
    restart(layer.pictureChanges, layer.pictureChangesPristine);
}

void Comics::DropRemoved() {
    if (sScene* scene = Scene()) {
        DropRemovedFrom(scene->objects);
        DropRemovedFrom(scene->layers);
    }
}

// ---------------------------------------------------------------------------
// The steps

// The position is not set to the target: the last step may pass it.
void Comics::MoveStep(sObject& o, sMove& m, float frac) {
    const float dx = float(m.targetX) - o.x, dy = float(m.targetY) - o.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float ux = distance != 0 ? dx / distance : dx, uy = distance != 0 ? dy / distance : dy;
    const float step = m.speed * frac;
    o.x += ux * step;
    o.y += uy * step;
    if (distance <= step)
        m.done = true;
}

// A fraction of the current alpha: fades are exponential, and nothing fades
// up from 0.
void Comics::FadeStep(sObject& o, sFade& f, float frac) {
    const float step = f.speed * frac * o.alpha;
    const float target = float(f.targetAlpha);
    if (target < o.alpha) {
        o.alpha -= step;
        if (o.alpha <= target) {
            o.alpha = target;
            f.done = true;
        }
    } else {
        o.alpha += step;
        if (o.alpha >= target) {
            o.alpha = target;
            f.done = true;
        }
    }
    if (o.alpha <= 0)
        o.visible = false;
}

void Comics::ScaleStep(sObject& o, sScale& s, float frac) {
    const float step = s.speed * frac;
    if (o.scale < s.targetScale) {
        o.scale += step;
        if (o.scale >= s.targetScale) {
            o.scale = s.targetScale;
            s.done = true;
        }
    } else {
        o.scale -= step;
        if (o.scale <= s.targetScale) {
            o.scale = s.targetScale;
            s.done = true;
        }
    }
}

// The bobbing follows x, so a walk under a move hops along.
void Comics::WalkStep(sObject& o, sWalk& w) {
    if (w.base == -1.0f)
        w.base = o.y;
    if (w.period == 0)
        return;
    o.y = w.base + std::fabs(std::sin(o.x * kWalkCycle / w.period) * w.amplitude);
}

void Comics::RotateStep(sObject& o, sRotate& r, float frac) {
    o.rotating = true;
    o.angle += r.clockwise ? r.speed * frac : -r.speed * frac;
}

void Comics::PictureChangeStep(sObject& o, sImageSwap& p) {
    o.image = p.image;
    if (!p.keepPlace) {
        o.x = float(p.x);
        o.y = float(p.y);
    }
    p.done = true;
}

// ---------------------------------------------------------------------------
// Actions

void Comics::RunAction(int number) {
    sScene* scene = Scene();
    // An action number beyond the scene's actions names nothing.
    if (!scene || number < 1 || size_t(number) > scene->actions.size())
        return;
    const std::vector<sActionCall> calls = scene->actions[size_t(number) - 1].calls;
    for (const sActionCall& call : calls)
        RunActionCall(call);
}

void Comics::RunActionCall(const sActionCall& call) {
    sScene& scene = *Scene();
    QuillAppBase* app = GetApp();
    SoundManager* sounds = app ? app->GetSoundManager() : nullptr;
    auto sound =
        std::find_if(scene.sounds.begin(), scene.sounds.end(), [&](const sSound& s) { return s.id == call.value; });
    auto takeOut = [&](std::vector<sObject>& list) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const sObject& o) { return !o.removed && o.id == call.value; });
        if (it != list.end()) {
            it->removed = true;
            it->visible = false;
        }
    };
    switch (call.operation) {
    // A sound that has played out is no longer the comics' own: its id
    // may hold another sound by now, which is neither played nor stopped.
    case kPlaySound:
        if (sound == scene.sounds.end() || !sounds || !HoldsSample(sound->sampleId, sound->path))
            return;
        sounds->PlaySample(sound->sampleId, app->GetVoiceVolume());
        mCurrentSound = sound->sampleId;
        mCurrentSoundPath = sound->path;
        break;
    case kStopSound:
        if (sound == scene.sounds.end() || !sounds)
            return;
        if (HoldsSample(sound->sampleId, sound->path))
            sounds->StopSample(sound->sampleId);
        mCurrentSound = -1;
        break;
    case kRemoveObject:
        takeOut(scene.objects);
        break;
    case kRemoveLayer:
        takeOut(scene.layers);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Zooms: on the scene clock, in and straight back out

void Comics::UpdateZooms(float frac) {
    std::vector<sZoom>& zooms = Scene()->zooms;
    for (size_t i = 0; i < zooms.size();) {
        sZoom& z = zooms[i];
        if (z.startTime <= mSceneTime && !z.zoomingIn && !z.reachedIn) {
            z.zoomingIn = true;
            z.zoomingOut = false;
            mZoomTarget = z.zoom;
        }
        if (z.endTime <= mSceneTime && !z.zoomingOut && !z.reachedOut) {
            z.zoomingIn = false;
            z.zoomingOut = true;
            mZoomTarget = 1.0f;
        }
        // A zoom turns back as soon as it has reached its magnification.
        if (z.reachedIn && !z.reachedOut) {
            z.zoomingIn = false;
            z.zoomingOut = true;
            mZoomTarget = 1.0f;
        }
        if (z.zoomingIn)
            ZoomInStep(z, frac);
        if (z.zoomingOut && ZoomOutStep(z, frac)) {
            zooms.erase(zooms.begin() + long(i));
            continue;
        }
        ++i;
    }
}

void Comics::ZoomInStep(sZoom& z, float frac) {
    if (mZoomTarget > mZoom) {
        mZoom += z.speed / 100.0f * frac;
        ClampedOrigin(z, &mViewX, &mViewY);
    } else {
        z.reachedIn = true;
        z.zoomingIn = false;
    }
}

// A zoom is over once the magnification is back: also when a background
// smaller than the screen in one direction keeps the origin off (0, 0).
bool Comics::ZoomOutStep(sZoom& z, float frac) {
    if (mZoomTarget < mZoom) {
        mZoom = std::max(1.0f, mZoom - z.zoomOutSpeed / 100.0f * frac);
        ClampedOrigin(z, &mViewX, &mViewY);
        if (mViewX < 0 && mViewY < 0)
            mViewX = mViewY = 0;
    }
    if (mZoom > mZoomTarget)
        return false;
    z.reachedOut = true;
    return true;
}

// The view that centres the zoom's point, kept inside the background.
void Comics::ClampedOrigin(const sZoom& z, double* x, double* y) const {
    const sScene& scene = *CurrentScene();
    const double viewWidth = double(width) / (double(mZoom) - (1.0 - double(scene.scaleX)));
    const double viewHeight = double(height) / (double(mZoom) - (1.0 - double(scene.scaleY)));
    QuillImage* background = scene.background.Get();
    const double backgroundWidth = background ? background->GetWidth() : 0;
    const double backgroundHeight = background ? background->GetHeight() : 0;
    double ox = double(z.x) - viewWidth / 2, oy = double(z.y) - viewHeight / 2;
    if (ox < 0)
        ox = 0;
    if (oy < 0)
        oy = 0;
    if (ox + viewWidth > backgroundWidth)
        ox = backgroundWidth - viewWidth;
    if (oy + viewHeight > backgroundHeight)
        oy = backgroundHeight - viewHeight;
    *x = ox;
    *y = oy;
}

} // namespace Quill
