#pragma once

#include "game/floor/UI_folder_manager.h"

namespace Quill {

// A button of the level's bar. A click that the button accepts (nothing
// held in the hand, the goals not yet reached, affordable and unlocked)
// pays its price and calls OnPressed. Buttons that are always available
// are never locked and have no price; priced buttons add their own looks.
class UI_button : public UI_folder_manager::sUI_folder {
public:
    UI_button();
    ~UI_button() override;

    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseOver() override;

    // The price in cash; 0 or less is free.
    virtual int GetPrice() { return -1; }
    virtual void Init(int /*index*/) {}
    virtual void OnPressed() {}

    void SetAlwaysAvailable() { alwaysAvailable = true; }

    bool alwaysAvailable = false;
    bool locked = false;
};

} // namespace Quill
