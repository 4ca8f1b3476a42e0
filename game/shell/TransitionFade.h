#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

namespace Transitions {

// Told when a transition has covered the whole screen, the moment at which
// the screens beneath can be swapped unseen.
class TransitionListener {
public:
    virtual ~TransitionListener() = default;
    virtual void TransitionCovered() {}
};

// A full-screen widget laid over everything in the widget manager. It lets
// what lies under it be redrawn, and deletes itself once it has left the
// manager.
class TransitionWidget : public Quill::Widget {
public:
    void AddedToManager(Quill::WidgetManager* manager) override;
    void RemovedFromManager(Quill::WidgetManager* manager) override;
    virtual void StartCover(int /*argument*/) {}
    virtual void StartReveal(int /*argument*/) {}

    Quill::Color color;
};

// Darkens the screen to a solid colour, tells its listener once when fully
// covered, lightens again and removes itself. It acts on every fifth
// update: with step 25 covering takes 11 acting updates, revealing 11 more,
// and one further removes it.
class TransitionFade : public TransitionWidget {
public:
    enum State { kCovering = 0, kRevealing = 1, kFinished = 2 };

    TransitionFade(int step, const Quill::Color& colour, TransitionListener* listener);

    void Update() override;
    void Draw(Quill::Graphics* g) override;
    void StartCover(int argument) override;
    void StartReveal(int argument) override;

    int GetLevel() const { return mLevel; }
    int GetState() const { return mState; }

private:
    int mStep;
    int mState = kCovering;
    int mArgument = 0;
    TransitionListener* mListener;
    int mLevel = 0;
};

// A new fade, ready to be added to a widget manager, from which it runs by itself.
TransitionFade* CreateFade(int step, int red, int green, int blue, int alpha, TransitionListener* listener);

} // namespace Transitions
