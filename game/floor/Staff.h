#pragma once

#include "game/floor/TBody.h"
#include "game/floor/TDevice.h"

namespace Quill {

// A worker of the restaurant: a board device that stands at one kitchen
// device or order table, walks there with its body when the device needs
// work and carries what it works on. The heroine is a worker too, with her
// own person type (3) and her own work times.
//
// This holds what the kitchen devices read and write of a worker: its body
// and route, its person type, the heroine and working flags and the device
// it stands at or walks to.
class Staff : public TDevice {
public:
    enum PersonType { kMan = 0, kWoman = 1, kBlonde = 2, kHeroine = 3 };

    // The walking figure of a worker.
    class sBody : public TBody {
    public:
        ~sBody() override;
    };

    Staff();
    ~Staff() override;

    // The foot point inside the standing picture of the worker's person
    // type: where a device's stand point puts it.
    int GetAnchorX() const;
    int GetAnchorY() const;
    // Still on its way: following its path or the approach into a device.
    bool IsWalking() const { return body.walking || body.onApproach; }

    bool isHero = false;
    // Busy with a job at its device; the devices set and clear it.
    bool working = false;
    // The device it stands at or walks to.
    TDevice* device = nullptr;
    sBody body;
};

} // namespace Quill
