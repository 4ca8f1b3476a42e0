#pragma once

#include "game/floor/TDevice.h"

#include <vector>

namespace Quill {

class Graphics;
class Object;

// The restaurant's room for the current stage: the street seen outside,
// the walls, the customers' floor and the staff floor, each a picture
// object the scene sorts and draws with the rest of the floor. For now
// every stage shows its plain room; the bought designs, the door and the
// upgrade buttons come with the interior upgrades.
class TInterier_Manager {
public:
    // One part of the room.
    class sUpgrade : public TDevice {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        bool bought = false;
        int level = 0;
    };

    TInterier_Manager() = default;
    ~TInterier_Manager();
    TInterier_Manager(const TInterier_Manager&) = delete;
    TInterier_Manager& operator=(const TInterier_Manager&) = delete;

    void Init();
    void Draw(Graphics* g);
    // The customers' floor, the staff floor and the street.
    void CollectObjects(std::vector<Object*>& list) const;
    // The walls.
    void CollectDevices(std::vector<Object*>& list) const;
    int GetComfortLevel() const;
    void UpdateAffordable() {}

    sUpgrade* staffFloorPart = nullptr;
    sUpgrade* wallsPart = nullptr;
    sUpgrade* floorPart = nullptr;
    sUpgrade* streetPart = nullptr;
};

} // namespace Quill
