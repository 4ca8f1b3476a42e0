#include "game/devices/Tables_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/devices/Table.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"

namespace Quill {

Tables_manager::~Tables_manager() {
    for (Table* table : tables)
        delete table;
    for (sZones* zone : zones)
        delete zone;
}

void Tables_manager::Init() {
    tablesUpgraded = false;
    for (int t = 0; t < kTables; ++t)
        AddTable();
}

void Tables_manager::AddTable() {
    const TXML_params* settings = TInstances::Get()->settings;
    const size_t index = tables.size();
    if (!settings || index >= settings->mTablePlaces.size() || index >= settings->mTableZones.size() ||
        index >= settings->mChairPos1.size() || index >= settings->mChairPos2.size() ||
        index >= settings->mChairRects.size()) {
        KMiscTools::log("Quill::Tables_manager::AddTable: WARNING : no complete settings for table %d", int(index));
        return;
    }
    auto* table = new Table();
    table->Init(static_cast<int>(index));
    tables.push_back(table);

    const sPlace& place = settings->mTableZones[index];
    auto* zone = new sZones();
    zone->device = table;
    zone->deviceIndex = static_cast<int>(index);
    zone->PlaceAt(place);
    zones.push_back(zone);
}

Table* Tables_manager::GetTable(int index) const {
    return index >= 0 && size_t(index) < tables.size() ? tables[size_t(index)] : nullptr;
}

void Tables_manager::Update() {
    for (Table* table : tables)
        table->Update();
}

void Tables_manager::UpdateF(float elapsed) {
    for (Table* table : tables)
        table->UpdateF(elapsed);
}

void Tables_manager::CollectTips() {
    for (Table* table : tables)
        if (table->hasTip)
            table->busy = true;
}

void Tables_manager::CollectDevices(std::vector<Object*>& list) const {
    for (Table* table : tables) {
        list.push_back(&table->chairs[0]);
        list.push_back(&table->chairs[1]);
        list.push_back(table);
    }
    list.insert(list.end(), zones.begin(), zones.end());
}

void Tables_manager::DrawDebug(Graphics* g) {
    g->SetFont(FONT_ARIAL_12);
    g->SetColor(Color(200, 10, 10, 255));
}

} // namespace Quill
