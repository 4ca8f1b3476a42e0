#pragma once

// The floor's neighbours that the scene drives but whose own work comes
// later: each class here has only the operations the scene calls, doing
// nothing or the least the scene needs, and goes when its real version
// arrives. The interior tables and the upgrade-mode device.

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
