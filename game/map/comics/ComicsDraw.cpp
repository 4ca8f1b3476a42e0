// The comics on screen: the scene through the view, the scene-change cover,
// the black bars with the Skip button riding the upper one, and the text box.
#include "game/map/comics/Comics.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

// Alphas beyond 0..255 draw as their nearest end.
int DrawnAlpha(float alpha) {
    return std::isfinite(alpha) ? int(std::clamp(alpha, 0.0f, 255.0f)) : 0;
}

} // namespace

void Comics::Draw(Graphics* g) {
    g->PushState();
    GraphicsStateGuard restore(*g);
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, 0, width, height);

    const sScene* scene = CurrentScene();
    if (scene) {
        SetViewTransform(g);
        g->DrawImage(scene->background.Get(), 0, 0);
        DrawElements(g, scene->objects);
        DrawElements(g, scene->layers);
        mViewTransform.Reset();
        g->SetTransform(mViewTransform);
    }
    if (mSceneEnded) {
        g->SetColor(Color(0, 0, 0, mFadeAlpha));
        g->FillRect(0, 0, width, height);
    }
    if (!scene || !scene->dontDrawLayer)
        DrawBars(g);

    if (scene && mCurrentText >= 0 && size_t(mCurrentText) < scene->texts.size())
        DrawTextBox(mCurrentText, g);
    if (mWaitingForClick)
        DrawClickToContinue(g);
}

// The background and everything on it are scaled and shifted together: the
// scale fits a larger background to the screen at magnification 1, and the
// view origin lands on the screen's top-left corner. In the window's form of
// the transform the translation comes before the scale and moves drawing
// against its sign, so the origin goes in as it is, in background pixels.
void Comics::SetViewTransform(Graphics* g) {
    const sScene& scene = *CurrentScene();
    const float scaleX = mZoom - (1.0f - scene.scaleX), scaleY = mZoom - (1.0f - scene.scaleY);
    mViewTransform.Reset();
    mViewTransform.Scale(scaleX, scaleY);
    mViewTransform.Translate(float(mViewX), float(mViewY));
    g->SetTransform(mViewTransform);
}

// (x, y) is the corner of the unscaled picture; scale and rotation act
// about its centre.
void Comics::DrawElements(Graphics* g, const std::vector<sObject>& elements) {
    g->SetColorizeImages(true);
    for (const sObject& o : elements) {
        QuillImage* picture = o.image.Get();
        if (!o.visible || o.removed || !picture)
            continue;
        g->SetColor(Color(255, 255, 255, DrawnAlpha(o.alpha)));
        Transform transform;
        transform.Scale(o.scale, o.scale);
        if (o.rotating)
            transform.RotateDeg(o.angle);
        g->DrawImageTransform(picture, transform, o.x + float(picture->GetWidth()) / 2,
                              o.y + float(picture->GetHeight()) / 2);
    }
    g->SetColorizeImages(false);
}

void Comics::SlideBars() {
    // A scene drawn without the bars holds them where they are.
    if (const sScene* scene = CurrentScene(); scene && scene->dontDrawLayer)
        return;
    const QuillImage* bar = mBarImage.Get();
    const int barHeight = bar ? bar->GetHeight() : 0;
    if (mBarSlide < barHeight)
        mBarSlide += mFinished ? -1 : 1;
    else if (mFinished)
        --mBarSlide;
    if (mSkipButton)
        mSkipButton->Resize(mSkipButton->x, kSkipTop + mBarSlide - barHeight, mSkipButton->width, mSkipButton->height);
}

// The lower bar holds the speech; the upper one only the Skip button, so it
// shows just the lower part of the bar picture and leaves the rest of the
// scene in view.
void Comics::DrawBars(Graphics* g) {
    QuillImage* bar = mBarImage.Get();
    const int barWidth = bar ? bar->GetWidth() : 0, barHeight = bar ? bar->GetHeight() : 0;
    const int upper = std::min(kUpperBarHeight, barHeight);
    if (bar)
        g->DrawImage(bar, 0, mBarSlide - barHeight, Rect(0, barHeight - upper, barWidth, upper));
    g->DrawImage(bar, width - barWidth, height + 1 - mBarSlide);
}

} // namespace Quill
