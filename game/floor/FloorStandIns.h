#pragma once

// The floor's neighbours that the scene drives but whose own work comes
// later: each class here has only the operations the scene calls, doing
// nothing or the least the scene needs, and goes when its real version
// arrives. Passers-by.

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

} // namespace Quill
