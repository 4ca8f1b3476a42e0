/*
 * Runs the stack of game screens: it pushes and pops actors, attaches and detaches their widgets,
 * and tells the listeners and the observer about each step. Push, Pop and PopUntil either act at
 * once, with transition 0, or store the request in the pending members and start a fade.
 * TransitionCovered then carries out the stored request through the same DoPush, DoPop and
 * PopDownTo. There is one set of pending members, so a later request overwrites an earlier one.
 * Leaving the widget manager finishes every screen still on the stack.
 */
#include "game/shell/Stage.h"

#include "framework/graphics/Graphics.h"
#include "framework/util/Rand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ScreenArea.h"

#include <vector>

namespace GameTheater {

namespace {
// Fade speed and colour of the stack's screen changes.
constexpr int kFadeStep = 25;
} // namespace

Stage* Stage::Get() {
    static Stage stage;
    return &stage;
}

Stage::Stage() {
    clip = false;
}

void Stage::Notify(StageObserver::Event event, const std::wstring& name, int code) const {
    if (mObserver)
        mObserver->StageEvent(event, name, code);
}

void Stage::AddedToManager(Quill::WidgetManager* manager) {
    Widget::AddedToManager(manager);
    Resize(Quill::ApplicationArea());
}

void Stage::RemovedFromManager(Quill::WidgetManager* manager) {
    FinishPendingChange();
    Widget::RemovedFromManager(manager);
}

// Screens draw over the stage; only between two exclusive screens, when no
// screen widget is left, does the stage show its own colour.
void Stage::Draw(Quill::Graphics* g) {
    if (!children.empty())
        return;
    g->SetColor(mColor);
    g->FillRect(0, 0, width, height);
}

void Stage::Push(const std::wstring& name, Quill::Widget* widget, StageListener* listener, bool exclusive,
                 int transition) {
    // A widget that is itself a StageListener hears about its own screen without being passed
    // twice. If the cast fails too, the listener stays null and the callbacks are skipped.
    if (!listener)
        listener = dynamic_cast<StageListener*>(widget);
    Notify(StageObserver::Push, name, transition);
    mPendingActor = StageActor(name, widget, listener, exclusive);
    if (transition != 0) {
        mPendingOperation = kPush;
        StartTransition(transition);
        return;
    }
    // The pending actor is copied and cleared before DoPush, because a listener called from there
    // may push again and fill mPendingActor anew.
    const StageActor actor = mPendingActor;
    mPendingActor = StageActor();
    DoPush(actor);
}

void Stage::Pop(int code, int transition) {
    if (mActors.empty())
        return;
    Notify(StageObserver::Pop, mActors.back().GetName(), code);
    mPendingCode = code;
    if (transition != 0) {
        mPendingOperation = kPop;
        StartTransition(transition);
        return;
    }
    DoPop(code);
    mPendingCode = -1;
}

// The named screen itself stays. With MainMenu, Map and Comics on the stack, going back to
// MainMenu finishes Comics and then Map.
void Stage::PopUntil(const std::wstring& name, int code, int transition) {
    if (mActors.empty())
        return;
    Notify(StageObserver::PopUntil, name, code);
    mPendingCode = code;
    mPopUntilName = name;
    if (transition != 0) {
        mPendingOperation = kPopUntil;
        StartTransition(transition);
        return;
    }
    PopDownTo(name, code);
    mPendingCode = -1;
}

// If no actor has the name, the loop empties the whole stack. Each step is a full DoPop, so a
// screen in between is told it is uncovered before it is finished in turn.
void Stage::PopDownTo(const std::wstring& name, int code) {
    while (!mActors.empty() && mActors.back().GetName() != name)
        DoPop(code);
}

// The old top is told it is covered before the new actor goes on the stack, and the new listener
// hears StageStarted before its widget is attached.
void Stage::DoPush(const StageActor& actor) {
    if (!mActors.empty()) {
        const StageActor& top = mActors.back();
        Notify(StageObserver::Cover, top.GetName(), 0);
        if (top.GetListener())
            top.GetListener()->StageCovered(top.GetName());
    }
    mActors.push_back(actor);
    Notify(StageObserver::Start, actor.GetName(), 0);
    if (actor.GetListener())
        actor.GetListener()->StageStarted(actor.GetName());
    // An exclusive screen takes the widgets below off the stage, but their actors stay in mActors,
    // so RestoreHiddenScreens can attach them again later.
    if (actor.IsExclusive() && actor.GetWidget())
        RemoveAllWidgets(false);
    if (actor.GetWidget())
        AddWidget(actor.GetWidget());
}

void Stage::DoPop(int code) {
    // A faded pop can find the stack emptied meanwhile (the game ending
    // under the fade): there is nothing left to pop.
    if (mActors.empty())
        return;
    // A copy, because pop_back destroys the element while its name and listener are still needed.
    // The actor is off the stack before its listener runs, so that call already sees the new top.
    const StageActor removed = mActors.back();
    if (removed.GetWidget())
        RemoveWidget(removed.GetWidget());
    mActors.pop_back();
    Notify(StageObserver::Finish, removed.GetName(), code);
    if (removed.GetListener())
        removed.GetListener()->StageFinished(removed.GetName(), code);
    if (!mActors.empty()) {
        const StageActor& top = mActors.back();
        Notify(StageObserver::Uncover, top.GetName(), code);
        if (top.GetListener())
            top.GetListener()->StageUncovered(top.GetName(), code);
    }
    // Only an exclusive screen had taken others off the stage, so popping any other needs no
    // restoring.
    if (removed.IsExclusive() && !mActors.empty())
        RestoreHiddenScreens();
}

// Attaches the widgets again from the nearest exclusive actor upwards; whatever lies below that
// one stays hidden. With exclusive Map under A and B, above collects B, A, and the reverse walk
// adds Map, A, B, which restores both the stack and the widget order.
void Stage::RestoreHiddenScreens() {
    std::vector<StageActor> above; // top first
    while (!mActors.empty() && !mActors.back().IsExclusive()) {
        above.push_back(mActors.back());
        mActors.pop_back();
    }
    if (!mActors.empty() && mActors.back().GetWidget())
        AddWidget(mActors.back().GetWidget());
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        if (it->GetWidget())
            AddWidget(it->GetWidget());
        mActors.push_back(*it);
    }
}

void Stage::StartTransition(int kind) {
    if (kind != -1)
        return;
    // The list of transitions to pick from holds only the fade (twice); the
    // draw is kept so that the random sequence stays the same.
    (void)(Quill::Rand() % 2);
    Transitions::TransitionFade* fade = Transitions::CreateFade(kFadeStep, 0, 0, 0, 255, this);
    if (widgetManager)
        widgetManager->AddWidget(fade);
    else
        delete fade;
}

void Stage::TransitionCovered() {
    switch (mPendingOperation) {
    case kPop:
        DoPop(mPendingCode);
        break;
    case kPopUntil:
        PopDownTo(mPopUntilName, mPendingCode);
        break;
    case kPush: {
        const StageActor actor = mPendingActor;
        // Cleared before DoPush for the same reason as in Push: a request made by a listener
        // during the call must survive it.
        mPendingActor = StageActor();
        // The push is done: nothing is pending for the exit any more.
        mPendingOperation = kNone;
        DoPush(actor);
        break;
    }
    default:
        break;
    }
}

// A push still waiting for its fade is carried out first, so its listener gets StageStarted before
// StageFinished. A waiting pop needs no such step, as the whole stack is emptied anyway, top
// first, with code -2 and without uncover calls.
void Stage::FinishPendingChange() {
    if (mPendingOperation == kPush) {
        const StageActor actor = mPendingActor;
        mPendingActor = StageActor();
        mPendingOperation = kNone;
        DoPush(actor);
    }
    RemoveAllWidgets(false);
    while (!mActors.empty()) {
        // Copied and popped before the callback, so the loop moves on whatever the listener does
        // with the stack.
        const StageActor top = mActors.back();
        mActors.pop_back();
        Notify(StageObserver::Finish, top.GetName(), -2);
        if (top.GetListener())
            top.GetListener()->StageFinished(top.GetName(), -2);
    }
}

} // namespace GameTheater
