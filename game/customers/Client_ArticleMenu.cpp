// The menu book over an order position: it opens when a client registers,
// leafs while the client thinks and closes just before the client orders.
#include "game/customers/Client_Article.h"

#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

namespace Quill {

void Client_Article::SetupMenuBook() {
    const TXML_params* record = TInstances::Get()->settings;
    const int offsetX = record ? record->thinkingMenuBook.x : 0;
    const int offsetY = record ? record->thinkingMenuBook.y : 0;
    menuX = static_cast<int>(x + static_cast<float>(offsetX));
    menuY = static_cast<int>(y + static_cast<float>(offsetY));
    menuFrameDelay = record ? record->thinkingMenuBook.delay : 0;
    menuAnimating = false;
    menuFrame = 0;
    menuTicks = 0;
    menuLooping = true;
    menuLoopStart = 4;
    menuLoopEnd = 10;
    menuStartPending = true;
}

void Client_Article::UpdateMenuBookF() {
    if (clientId == -1) {
        menuStartPending = true;
        menuLooping = true;
        return;
    }
    if (menuStartPending) {
        menuStartPending = false;
        menuAnimating = true;
    }
}

// A cel lasts its delay in frames, counted in ticks (5/3 of them per frame
// at 60 frames a second).
void Client_Article::StepMenuBook() {
    if (!menuAnimating)
        return;
    ++menuTicks;
    if (TInstances::Get()->frameFactor * static_cast<float>(menuFrameDelay) > static_cast<float>(menuTicks))
        return;
    menuTicks = 0;
    ++menuFrame;
    if (menuLooping) {
        if (menuFrame >= menuLoopEnd)
            menuFrame = menuLoopStart;
    } else if (menuFrame >= kMenuFrames) {
        menuFrame = 0;
        menuAnimating = false;
    }
}

void Client_Article::StopMenuLoop() {
    menuLooping = false;
}

int Client_Article::GetMenuCloseTicks() const {
    return (kMenuFrames - menuLoopEnd) * menuFrameDelay;
}

} // namespace Quill
