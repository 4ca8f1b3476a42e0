/*
 * Creates one furniture piece for each place in the settings, none without settings, and owns the
 * pieces until it is destroyed.
 */
#include "game/devices/InterierTables_manager.h"

#include "game/devices/InterierTable.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

namespace Quill {

InterierTables_manager::~InterierTables_manager() {
    for (InterierTable* piece : tables)
        delete piece;
    tables.clear();
}

void InterierTables_manager::Init() {
    const TXML_params* settings = TInstances::Get()->settings;
    tableCount = settings ? static_cast<int>(settings->interierTablePlaces.size()) : 0;
    for (int i = 0; i < tableCount; ++i)
        AddTable();
}

void InterierTables_manager::AddTable() {
    tables.push_back(new InterierTable());
}

// The list receives borrowed pointers: the manager still deletes the pieces, so they must not be
// used after it.
void InterierTables_manager::CollectDevices(std::vector<Object*>& list) const {
    list.insert(list.end(), tables.begin(), tables.end());
}

} // namespace Quill
