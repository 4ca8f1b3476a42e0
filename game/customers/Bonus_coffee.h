#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/customers/ChargedBonus.h"

#include <cstdint>

namespace Quill {

// The coffee machine on its little table: pressed when charged, the
// heroine and the staff move faster and the kitchen works at its coffee
// times until the coffee time is over.
class Bonus_coffee : public ChargedBonus {
public:
    ~Bonus_coffee() override;
    void Init() override;
    void OnMouseDown() override;
    void Update() override;
    void Draw(Graphics* g) override;

    ImageRef tablePicture;
    int32_t tableDX = -26, tableDY = 8;
    int32_t animEndFrame = -1;
    int32_t fullEndFrame = 7;

private:
    // The boost on or off for the workers and the kitchens' times.
    void SetBoost(bool on);
};

} // namespace Quill
