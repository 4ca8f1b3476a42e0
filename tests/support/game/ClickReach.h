#pragma once

// Whether a player's click at a point would reach a given widget, asked of
// the game's own hit test (the widget manager's, with its modal and focus
// rules), so that a step clicking a control that is hidden, disabled or
// covered fails with the reason instead of passing while the game ignores
// the click.

#include "framework/app/QuillAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "support/game/GameDriver.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace gametest {

// The widget's class as written in the code, for failure messages.
inline std::string WidgetKind(const Quill::Widget& widget) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(widget).name();
    std::free(name);
    return kind;
}

// The point (x, y) in game coordinates reaches `target`: it is shown (with
// every container above it), enabled, inside the screen on top of the
// stack, and the game's hit test finds it there rather than something over
// it. The failure says which of these does not hold.
inline ::testing::AssertionResult ClickReaches(GameDriver& game, const Quill::Widget* target, int x, int y) {
    if (!target)
        return ::testing::AssertionFailure() << "there is no control to click";
    const std::string what = WidgetKind(*target);
    Quill::WidgetManager* manager = game.App() ? game.App()->GetWidgetManager() : nullptr;
    if (!manager || target->widgetManager != manager)
        return ::testing::AssertionFailure() << "the " << what << " is not on the screen";
    // The screen the target belongs to: its ancestor that is a child of the
    // stage (a widget outside the stage, such as an overlay, has none).
    const GameTheater::Stage& stage = game.Stage();
    const Quill::Widget* screen = nullptr;
    for (const Quill::WidgetContainer* node = target; node && node != manager; node = node->parent) {
        const auto* widget = dynamic_cast<const Quill::Widget*>(node);
        if (widget && !widget->visible)
            return ::testing::AssertionFailure() << "the " << what << " is hidden";
        if (node->parent == &stage)
            screen = widget;
    }
    if (target->disabled)
        return ::testing::AssertionFailure() << "the " << what << " is disabled";
    const auto& actors = stage.GetActors();
    if (screen && !actors.empty() && actors.back().GetWidget() != screen) {
        const std::wstring top = actors.back().GetName();
        return ::testing::AssertionFailure() << "the " << what << " is under the screen on top of the stack, \""
                                             << std::string(top.begin(), top.end()) << "\"";
    }
    // The hit test names the innermost widget there: the target or one of
    // its own parts.
    Quill::Widget* hit = manager->GetWidgetAt(x, y, nullptr, nullptr);
    const Quill::WidgetContainer* owner = hit;
    while (owner && owner != target)
        owner = owner->parent;
    if (!owner) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "a click at (" << x << ", " << y << ") does not reach the " << what << ": ";
        if (hit)
            failure << "a " << WidgetKind(*hit) << " is over it";
        else
            failure << "nothing there takes the click";
        return failure;
    }
    return ::testing::AssertionSuccess();
}

// The screen on top of the stack as a widget, or null.
inline Quill::Widget* TopScreenWidget(GameDriver& game) {
    const auto& actors = game.Stage().GetActors();
    return actors.empty() ? nullptr : actors.back().GetWidget();
}

// Clicks (x, y) with that button (1 left, 2 right) when the click reaches
// `target`; otherwise adds a test failure saying why and clicks nothing.
inline bool ClickWidgetAt(GameDriver& game, const Quill::Widget* target, int x, int y, int button = 1) {
    const ::testing::AssertionResult reaches = ClickReaches(game, target, x, y);
    if (!reaches) {
        ADD_FAILURE() << reaches.message();
        return false;
    }
    game.Click(x, y, button);
    return true;
}

// Clicks (x, y) on the screen on top of the stack, its background or one of
// its controls, for the clicks a screen takes anywhere (to go on, to skip);
// one that misses it fails the test and clicks nothing.
inline bool ClickScreenAt(GameDriver& game, int x, int y, int button = 1) {
    return ClickWidgetAt(game, TopScreenWidget(game), x, y, button);
}

} // namespace gametest
