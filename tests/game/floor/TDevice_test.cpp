// The shared behaviour of the floor's devices that needs no scene: zone
// sizes by kind, stand points, and the client slots of occupied devices.
#include "game/floor/TDevice.h"

#include <gtest/gtest.h>

namespace {

class Device : public Quill::TDevice {
public:
    ~Device() override = default;
};

// The client slots live in TDevice_client, apart from TDevice, so a device that seats clients
// derives from both.
class Seat : public Quill::TDevice, public Quill::TDevice_client {
public:
    ~Seat() override = default;
};

struct ZoneCase {
    int kind, width, height;
};

TEST(TDevice, ZoneSizeFollowsTheKindAndAnOrderTableKeepsItsOwn) {
    const ZoneCase cases[] = {{0, 40, 30}, {2, 80, 30}, {1, 140, 50}, {3, 7, 9}};
    for (const ZoneCase& c : cases) {
        Device device;
        // 7 and 9 match none of the sizes set by kind, so kind 3 passes only if SetZoneSize leaves
        // all four fields alone, while the other kinds must overwrite both pairs.
        device.zoneWidth = device.zoneWidth2 = 7;
        device.zoneHeight = device.zoneHeight2 = 9;
        device.SetZoneSize(c.kind);
        EXPECT_EQ(device.GetKind(), c.kind);
        EXPECT_EQ(device.zoneWidth, c.width) << c.kind;
        EXPECT_EQ(device.zoneHeight, c.height) << c.kind;
        EXPECT_EQ(device.zoneWidth2, c.width) << c.kind;
        EXPECT_EQ(device.zoneHeight2, c.height) << c.kind;
    }
}

TEST(TDevice, StandPointsExistForTheFourPersonTypesOnly) {
    Device device;
    device.staffPoints[3] = {12, 34};
    EXPECT_EQ(device.GetStaffPointX(3), 12);
    EXPECT_EQ(device.GetStaffPointY(3), 34);
    EXPECT_EQ(device.GetStaffPointX(0), -1) << "unset";
    // 4 and -1 lie just outside the valid types 0 to 3 and must give the same -1 as a point not
    // set.
    for (int type : {4, -1}) {
        EXPECT_EQ(device.GetStaffPointX(type), -1) << type;
        EXPECT_EQ(device.GetStaffPointY(type), -1) << type;
    }
}

TEST(TDevice, ClientCountStaysWithinTheSlots) {
    Seat table;
    // Setting the count again empties every slot: the 42 in slot 1 is lost although slot 1 still
    // exists among the three.
    table.SetSlotCount(5);
    table.slots[1] = 42;
    table.SetSlotCount(3);
    EXPECT_EQ(table.slots, (std::vector<int>{-1, -1, -1}));
    // Five calls against three slots: the count stops at 3 on the way up and at 0 on the way down.
    for (int i = 0; i < 5; ++i)
        table.IncClients();
    EXPECT_EQ(table.clientCount, 3);
    for (int i = 0; i < 5; ++i)
        table.DecClients();
    EXPECT_EQ(table.clientCount, 0);
}

} // namespace
