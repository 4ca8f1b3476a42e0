#pragma once

#include "game/customers/TBonuses_manager.h"
#include "game/settings/SettingsRecords.h"

namespace Quill {

// The sauce station on the left counter: a layered dish clicked onto it
// gets its sauce at once and waits on the station until the heroine picks
// it up again.
class Bonus_sauce : public TBonuses_manager::sBonus {
public:
    void Init() override;
    void OnMouseOver() override;
    void OnMouseDown() override;
    void Draw(Graphics* g) override;
    // -1 takes the dish in the hand; another id is held as it is.
    void PutItem(int itemId) override;
    void RemoveItem(int itemId) override;
    void DrawItem(Graphics* g, int itemId) override;
    void PlaceItem(int itemId) override;
    void PlaceItems() override;

    ImageRef tablePicture;
    int tableDX = 0, tableDY = 0;
};

// Where the three counter bonuses stand depends on which of them the
// player owns: the stations close up to the right when one is missing.
namespace CounterBonuses {
int SauceShift();
int MicrowaveShift();
bool OwnsCoffee();
// Stands the device at its settings place shifted right by `shift`: its
// picture rectangle, sort offset, food point and the table's offset.
void Place(TDevice& device, const sBonusDevice& place, int shift, int& tableDX, int& tableDY);
// Holds the item (-1: the one in the hand, which the hand lets go) and
// draws it in front.
void HoldItem(TDevice& device, int itemId);
} // namespace CounterBonuses

} // namespace Quill
