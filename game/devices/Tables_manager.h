#pragma once

#include "game/floor/TDevice.h"

#include <vector>

namespace Quill {

class Graphics;
class Object;
class Table;

// The four customer tables of the dining room, each with a larger click
// zone around it and its chairs. The scene ticks the tables after the
// customers, so a table freed by a leaving customer is seen as free in the
// same tick.
class Tables_manager {
public:
    // The click area of a table (table and chairs); it has no picture and
    // hands its input to its table.
    using sZones = TDeviceZone;

    static constexpr int kTables = 4;

    Tables_manager() = default;
    ~Tables_manager();
    Tables_manager(const Tables_manager&) = delete;
    Tables_manager& operator=(const Tables_manager&) = delete;

    void Init();
    // Only a table the settings place completely (table, zone and chair
    // entries) is built.
    void AddTable();
    void Update();
    void UpdateF(float elapsed);
    // Every lying tip is paid out on the next tick.
    void CollectTips();
    // Table by table its two chairs, then the table; then every zone.
    void CollectDevices(std::vector<Object*>& list) const;
    // Leaves the pen the board's later text expects.
    void DrawDebug(Graphics* g);
    Table* GetTable(int index) const;

    std::vector<Table*> tables;
    std::vector<sZones*> zones;
    bool tablesUpgraded = false;
};

} // namespace Quill
