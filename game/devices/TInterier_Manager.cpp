#include "game/devices/TInterier_Manager.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"

namespace Quill {

namespace {

ImageRef StagePicture(int stage, const char* name) {
    QuillAppBase* app = GetApp();
    if (!app)
        return {};
    return app->GetImageManager()->GetSharedImage(FormatString("data/stage_%d/%s", stage, name));
}

TInterier_Manager::sUpgrade* MakePart(int index, float px, float py, int level) {
    auto* part = new TInterier_Manager::sUpgrade();
    part->deviceIndex = index;
    part->x = px;
    part->y = py;
    part->level = level;
    return part;
}

} // namespace

TInterier_Manager::sUpgrade::~sUpgrade() = default;

void TInterier_Manager::sUpgrade::Draw(Graphics* g) {
    g->PushState();
    DrawHighlighted(g, 0, 0);
    g->PopState();
}

TInterier_Manager::~TInterier_Manager() {
    delete staffFloorPart;
    delete wallsPart;
    delete floorPart;
    delete streetPart;
}

// The plain room of the stage: floor, staff floor, walls and street at
// their places, the customers' floor reaching into the picture by 20
// pixels for its sort point and the walls covering the top 96.
void TInterier_Manager::Init() {
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    constexpr int plain = 0;
    floorPart = MakePart(2, 0.0f, 96.0f, plain);
    floorPart->frameDy = 20;
    floorPart->pictures.push_back(StagePicture(stage, "client_floor_1"));

    staffFloorPart = MakePart(0, 0.0f, 216.0f, plain);
    const TXML_params* settings = TInstances::Get()->settings;
    const int floorEntries = settings ? settings->interierNum : 0;
    if (floorEntries > 0) {
        const ImageRef staffFloor = StagePicture(stage, "staff_floor");
        staffFloorPart->pictures.assign(size_t(floorEntries), staffFloor);
    }

    wallsPart = MakePart(1, -1.0f, 0.0f, plain);
    wallsPart->pictures.push_back(StagePicture(stage, "walls_1"));
    wallsPart->frameWidth = 800;
    wallsPart->frameHeight = 96;

    streetPart = MakePart(3, 0.0f, -1.0f, plain);
    streetPart->pictures.push_back(StagePicture(stage, "outside_street"));
}

void TInterier_Manager::Draw(Graphics* g) {
    g->PushState();
    g->PopState();
}

void TInterier_Manager::CollectObjects(std::vector<Object*>& list) const {
    for (sUpgrade* part : {floorPart, staffFloorPart, streetPart})
        if (part)
            list.push_back(part);
}

void TInterier_Manager::CollectDevices(std::vector<Object*>& list) const {
    if (wallsPart)
        list.push_back(wallsPart);
}

// The plain room: the tables count once, the floor and walls not at all.
int TInterier_Manager::GetComfortLevel() const {
    return (floorPart && floorPart->level != 0 ? 1 : 0) + (wallsPart && wallsPart->level != 0 ? 1 : 0) + 1;
}

} // namespace Quill
