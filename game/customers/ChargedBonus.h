#pragma once

#include "game/customers/TBonuses_manager.h"

#include <cstdint>
#include <vector>

namespace Quill {

// A floor bonus that charges over time and, pressed when charged, works
// for a while: the coffee machine and the gramophone. The bar under it
// fills while it charges and empties while it works.
class ChargedBonus : public TBonuses_manager::sBonus {
public:
    ~ChargedBonus() override;
    // With an empty hand a charged bonus at rest lights up.
    void OnMouseOver() override;

    int32_t actionTime = 0;
    int32_t recoveryTime = 0;
    bool charged = false;
    int32_t charge = 0;
    // Customer tables whose payment recharges the bonus; nothing fills it
    // yet.
    std::vector<int32_t> paidTables;

protected:
    // Times from the settings, in ticks, and the bar under the device.
    void SetUpCharge(int32_t action, int32_t recovery, int barX, int barY);
    // An empty hand, not working, and the charge complete.
    bool CanPress() const;
    // One tick of work and charge; true on the tick the work ends, after
    // which the bonus charges again from 0.
    bool TickCharge();
    // The device frame, its highlight pass additively in white with that
    // alpha, and the bar: the work left while busy, else the charge.
    void DrawFrameAndBar(Graphics* g, int highlightAlpha);
};

} // namespace Quill
