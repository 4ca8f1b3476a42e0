#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"
#include "game/shell/TransitionFade.h"

#include <deque>
#include <string>

namespace Quill {
class GameManager;
}

namespace GameTheater {

// Hears what happens to the screen it was pushed with. Every notice names
// the screen it concerns; the defaults do nothing.
class StageListener {
public:
    virtual ~StageListener() = default;
    virtual void StageStarted(std::wstring /*name*/) {}
    // The screen left the stack with this result code (-2: the game is ending).
    virtual void StageFinished(std::wstring /*name*/, int /*code*/) {}
    // The screen is on top again: the one above it finished with this code.
    virtual void StageUncovered(std::wstring /*name*/, int /*code*/) {}
    virtual void StageCovered(std::wstring /*name*/) {}
};

// One entry of the screen stack. The widget and the listener are not owned.
class StageActor {
public:
    StageActor() = default;
    StageActor(std::wstring name, Quill::Widget* widget, StageListener* listener, bool exclusive)
        : mName(std::move(name)), mWidget(widget), mListener(listener), mExclusive(exclusive) {}
    virtual ~StageActor() = default;
    StageActor(const StageActor&) = default;
    StageActor& operator=(const StageActor&) = default;
    StageActor(StageActor&&) = default;
    StageActor& operator=(StageActor&&) = default;

    virtual std::wstring GetName() const { return mName; }
    virtual void SetName(const std::wstring& name) { mName = name; }
    virtual Quill::Widget* GetWidget() const { return mWidget; }
    virtual void SetWidget(Quill::Widget* widget) { mWidget = widget; }
    virtual StageListener* GetListener() const { return mListener; }
    virtual void SetListener(StageListener* listener) { mListener = listener; }
    virtual bool IsExclusive() const { return mExclusive; }
    virtual void SetExclusive(bool exclusive) { mExclusive = exclusive; }

private:
    std::wstring mName;
    Quill::Widget* mWidget = nullptr;
    StageListener* mListener = nullptr;
    bool mExclusive = false;
};

// Watches every change of the stack, for diagnostics and the game tests.
class StageObserver {
public:
    enum Event { Push, Pop, PopUntil, Start, Finish, Cover, Uncover };
    // name is the screen concerned (for Pop the top screen, for PopUntil the
    // one to stop at); code the finish or pop code, or a push's transition.
    virtual void StageEvent(Event event, const std::wstring& name, int code) = 0;

protected:
    ~StageObserver() = default;
};

// The screen stack: one widget in the widget manager whose children are the
// visible screens. A push or a pop happens at once (transition 0) or behind
// a fade (transition -1), at the moment the fade covers the screen. An
// exclusive screen hides every screen below it; popping it brings them back.
// The stage also carries two values the game flow shares: the level chosen
// on the world map and the current game manager. Main thread only.
class Stage : public Quill::Widget, public Transitions::TransitionListener {
public:
    enum PendingOperation { kPop = 0, kPopUntil = 1, kPush = 2, kNone = 3 };

    static Stage* Get();

    void AddedToManager(Quill::WidgetManager* manager) override;
    void RemovedFromManager(Quill::WidgetManager* manager) override;
    void Draw(Quill::Graphics* g) override;

    // A null listener means the widget itself when it is a listener.
    virtual void Push(const std::wstring& name, Quill::Widget* widget, StageListener* listener, bool exclusive,
                      int transition);
    virtual void Pop(int code, int transition);
    // Pops every screen above the named one; with no such screen, all of them.
    virtual void PopUntil(const std::wstring& name, int code, int transition);
    virtual void DoPop(int code);
    virtual void DoPush(const StageActor& actor);
    virtual void StartTransition(int kind);
    // Carries out a pending push and ends every screen with -2.
    virtual void FinishPendingChange();
    // The stage's own colour beside the widget's indexed colours.
    using Quill::Widget::GetColor;
    using Quill::Widget::SetColor;
    virtual Quill::Color GetColor() const { return mColor; }
    virtual void SetColor(const Quill::Color& color) { mColor = color; }

    void TransitionCovered() override;

    void SetGameManager(Quill::GameManager* manager) { mGameManager = manager; }
    Quill::GameManager* GetGameManager() const { return mGameManager; }

    // Bottom first.
    const std::deque<StageActor>& GetActors() const { return mActors; }
    int GetPendingOperation() const { return mPendingOperation; }
    void SetObserver(StageObserver* observer) { mObserver = observer; }

    // The level picked on the world map; -10 means none.
    int32_t selectedLevel = 0;

private:
    Stage();
    void Notify(StageObserver::Event event, const std::wstring& name, int code) const;
    void PopDownTo(const std::wstring& name, int code);
    // Re-adds the widgets of the nearest exclusive screen and of every
    // screen above it, bottom to top.
    void RestoreHiddenScreens();

    Quill::Color mColor{0, 0, 0, 255};
    std::deque<StageActor> mActors;
    StageActor mPendingActor;
    int mPendingOperation = kNone;
    int mPendingCode = -1;
    std::wstring mPopUntilName;
    Quill::GameManager* mGameManager = nullptr;
    StageObserver* mObserver = nullptr;
};

} // namespace GameTheater
