#pragma once

#include <vector>

namespace Quill {

class InterierTable;
class Object;

// Creates and owns the level's furniture pieces, one per "Table_" entry of
// the settings, in file order.
class InterierTables_manager {
public:
    InterierTables_manager() = default;
    ~InterierTables_manager();
    InterierTables_manager(const InterierTables_manager&) = delete;
    InterierTables_manager& operator=(const InterierTables_manager&) = delete;

    // One piece per settings entry; the scene then calls each piece's Init
    // with its place in the list.
    void Init();
    void AddTable();
    // Every piece, in order, for the scene's board list.
    void CollectDevices(std::vector<Object*>& list) const;

    std::vector<InterierTable*> tables;
    int tableCount = 0;
};

} // namespace Quill
