#pragma once

#include "game/customers/TBonuses_manager.h"
#include "game/settings/SettingsRecords.h"

#include <vector>

namespace Quill {

class Client;

// The candies plate: eight candies the heroine carries round to waiting
// customers. A candy takes a good part off a customer's waiting; the plate
// goes home by itself with the last one, and can be sent home any time.
class Bonus_candies : public TBonuses_manager::sBonus {
public:
    static constexpr int kCapacity = 8;
    static constexpr int kCandyValue = 4000;

    void Init() override;
    void Update() override {}
    void OnMouseDown() override;
    void OnMouseUp() override;
    // The carried plate has landed home.
    void PutItem(int itemId) override;
    void Draw(Graphics* g) override;

    // Sends the carried plate home.
    void ReturnPlate();
    void GiveCandy(Client* client);
    // The plate and its candies centred on the point.
    void DrawAt(Graphics* g, int cx, int cy);

    std::vector<sPoint> candyPoints;
    int charges = kCapacity;
    int capacity = kCapacity;
    bool plateHome = true;
    ImageRef candyPicture;
    int candyValue = kCandyValue;
    std::vector<int> paidTables;

private:
    void TakePlate();
    bool PlateInHand() const;
};

} // namespace Quill
