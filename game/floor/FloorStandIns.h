#pragma once

// The floor's neighbours that the scene drives: every one now has its real
// version, so this header only gathers the ones most floor files use.

#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TDevice.h"
