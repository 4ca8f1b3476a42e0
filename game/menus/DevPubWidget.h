#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/Widget.h"

#include <deque>

namespace GameScreens {

// The first screen: the developer's and publisher's logos one after
// another, each fading in from black, holding and fading out; then it pops
// itself ("DevPubLogo", code 0). Keys and clicks cannot skip it.
class DevPubWidget : public Quill::Widget {
public:
    enum State { kFadingIn = 0, kHolding = 1, kFadingOut = 2, kFinished = 3 };

    DevPubWidget();

    void AddedToManager(Quill::WidgetManager* manager) override;
    void RemovedFromManager(Quill::WidgetManager* manager) override;
    void Update() override;
    void Draw(Quill::Graphics* g) override;
    void KeyDown(int keyCode) override;
    virtual void AddLogo(const Quill::ImageRef& logo);

    int GetState() const { return mState; }
    int GetAlpha() const { return mAlpha; }
    size_t GetLogoCount() const { return mLogos.size(); }

private:
    void Step();
    void KeyHook(int /*keyCode*/) {}

    std::deque<Quill::ImageRef> mLogos; // the front one is on screen
    int32_t mState = kFadingIn;
    int32_t mAlpha = 0;
    int32_t mStepCount = 0;
};

} // namespace GameScreens
