#pragma once

#include "game/floor/UI_button.h"

namespace Quill {

// The bar's staff button: it hires one worker at the staff manager's next
// price. The purchase runs for the button's delay; when it ends the worker
// is placed, or waits while anything carried is still flying. A click is
// refused before anything is paid while a hire runs or waits, or when the
// paid hires already take every free place.
class Staffs_UI_button : public UI_button {
public:
    int GetPrice() override;
    void Init(int index) override;
    void OnPressed() override;
    void OnBought() override;
    void TickState() override;
    bool RefusePurchase() override;

    bool hirePending = false;
    bool hireDone = false;
    bool canAfford = false;
};

} // namespace Quill
