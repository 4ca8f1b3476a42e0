#pragma once

#include "game/customers/DeviceSound.h"
#include "game/customers/TBonuses_manager.h"

#include <vector>

namespace Quill {

// The super button in the lower right corner: a round gauge fills with
// time (twice as fast the first time in a level); pressed when full, it
// finishes the bottom place's stoves and fills the right place's makers at
// once, then fills again.
class Bonus_button : public TBonuses_manager::sBonus {
public:
    static constexpr int kChargeLimit = 12000;

    void Init() override;
    void Update() override;
    void OnMouseOver() override;
    void OnMouseDown() override;
    void Draw(Graphics* g) override;

    // Background halves, fill halves, rim halves of the gauge.
    std::vector<ImageRef> gaugePictures;
    int chargeLimit = kChargeLimit;
    bool halfFull = false;
    bool full = false;
    bool firstChargeDone = false;
    int charge = 0;
    float gaugeAngle = 0.0f;

    int PressSoundId() const { return pressSound.Id(); }

private:
    void DrawGaugePiece(Graphics* g, int piece, int dx, int dy);
    void DrawTurningFill(Graphics* g);
    void FinishKitchen();

    DeviceSound pressSound;
};

} // namespace Quill
