#pragma once

#include "game/customers/DeviceSound.h"
#include "game/customers/TBonuses_manager.h"

#include <vector>

namespace Quill {

class HandObject;

// The microwave on the left counter: a layered dish that has cooled down
// goes in, hums for 200 ticks and comes out as a fresh hot dish of the
// same kind with the same upgrades and sauce.
class Bonus_microwave : public TBonuses_manager::sBonus {
public:
    static constexpr int kHeatTicks = 200;

    void Init() override;
    void Update() override;
    void OnMouseOver() override;
    void OnMouseDown() override;
    void Draw(Graphics* g) override;
    // Its counter piece and the machine.
    bool ShowsPixelAt(int x, int y) const override;
    void PutItem(int itemId) override;
    void RemoveItem(int itemId) override;
    // -1 draws the held dish; another id is the dish in the hand shown
    // small inside the open microwave.
    void DrawItem(Graphics* g, int itemId) override;
    void PlaceItem(int itemId) override;
    void PlaceItems() override;
    // The player exchanged the dish in the microwave for the one in the
    // hand: a cold dish now inside starts heating (silently).
    void LoadFood();
    // The sample ids of the hum and the bell (-1 when silent).
    int ProcessSoundId() const { return processSound.Id(); }
    int EndSoundId() const { return endSound.Id(); }

    int recoveryTime = 0;
    bool charged = false;
    int charge = 0;
    int animEndFrame = 7;
    ImageRef centreTablePicture;
    ImageRef leftTablePicture;
    ImageRef coverPicture;
    int coverDX = 0, coverDY = 0;
    int tableDX = 0, tableDY = 0;
    int storedType = -1;
    std::vector<bool> storedUpgrades;
    bool storedSauce = false;

private:
    // The counter piece it stands on: the centre table beside the coffee
    // machine, else the left table turned; where its top-left corner lies.
    QuillImage* Table(int* left, int* top, bool* turned) const;
    // The machine's picture for its state: lit, heating or idle.
    QuillImage* Machine() const;
    // Takes the dish's kind, upgrades and sauce and uses the dish up.
    void TakeIn(HandObject* dish);
    void FinishHeating();

    DeviceSound processSound;
    DeviceSound endSound;
};

} // namespace Quill
