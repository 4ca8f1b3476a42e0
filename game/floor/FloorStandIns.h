#pragma once

// The floor's neighbours that the scene drives but whose own work comes
// later: each class here has only the operations the scene calls, doing
// nothing or the least the scene needs, and goes when its real version
// arrives. Passers-by, the tables, the interior tables and the
// upgrade-mode device.

#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TDevice.h"

#include <algorithm>
#include <vector>

namespace Quill {

class Graphics;
class Object;
class Staff;

// Passers-by on the street.
class Passers_manager {
public:
    void Init() {}
    void Update() {}
    void UpdateF(float) {}
    void CollectFigures(std::vector<Object*>&) const {}
};

// A customer table: a served customer takes one of its places (0 or 2),
// moves its chair, eats and frees it again. Only the fields the customers
// read and write; the table's pictures, tips and chairs come later.
class Table : public TDevice, public TDevice_client {
public:
    // A chair: only its position, which the eating customer moves.
    class sChair : public TDevice {};

    Table() { SetSlotCount(3); }
    // The tip and the chairs' home places come with the tables.
    void TryLeaveTip() {}
    void ResetChairs() {}

    sChair chairs[2];
    bool isFree = true;
    ImageRef eaterPicture;
    int eaterDX = 0, eaterDY = 0;
    float eaterScale = 1.0f;
    bool noTip = false;
    bool isEating = false;
    int eatFrameDelay = 0;
    // 1 the first chair, 3 the second; -1 nobody eats.
    int chairSide = -1;
    bool hasTip = false;
};

// The customers' tables and chairs: none stands yet, so served customers
// leave with their food (tests stand tables here).
class Tables_manager {
public:
    Tables_manager() = default;
    ~Tables_manager() {
        for (Table* table : tables)
            delete table;
    }
    Tables_manager(const Tables_manager&) = delete;
    Tables_manager& operator=(const Tables_manager&) = delete;
    void Init() {}
    // The tips lying on the tables go to the cash at closing; no table
    // holds tips yet.
    void CollectTips() {}
    void Update() {}
    void UpdateF(float) {}
    void Draw(Graphics*) {}
    void CollectObjects(std::vector<Object*>&) const {}

    std::vector<Table*> tables;
};

// The decorations of the dining room.
class InterierTables_manager {
public:
    void Init() {}
    void InitTables() {}
    void Draw(Graphics*) {}
    void CollectObjects(std::vector<Object*>&) const {}
};

// The upgrade-mode device; its modes come with the upgrade purchase.
class TUpgrade : public TDevice {
public:
    void Init() {}
    void OpenUpgradeMode() {}
    void CloseUpgradeMode() {}
};

} // namespace Quill
