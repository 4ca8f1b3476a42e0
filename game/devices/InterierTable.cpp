/*
 * Sets up and draws one fixed piece of furniture. Init reads three parallel settings lists at the
 * piece's index (place, image name and frame grid), and Draw shows the picture that was loaded. A
 * piece whose index has no entry keeps an empty picture list, and Draw then shows nothing.
 */
#include "game/devices/InterierTable.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/devices/DevicePictures.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"

namespace Quill {

InterierTable::~InterierTable() = default;

void InterierTable::Draw(Graphics* g) {
    g->PushState();
    if (!pictures.empty() && pictures[0].Get())
        DrawHighlighted(g, 0, 0);
    g->PopState();
}

void InterierTable::Init(int index) {
    deviceIndex = index;
    if (!settings || index < 0 || size_t(index) >= settings->interierTablePlaces.size()) {
        KMiscTools::log("Quill::InterierTable::Init: WARNING : no settings entry %d for a furniture piece", index);
        return;
    }
    // Only the list of places is measured above, so the image and grid lists must be at least as
    // long.
    const size_t entry = size_t(index);
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    // For stage 2 the path is "data/stage_2/" followed by the entry's image name.
    const std::string path = FormatString("data/stage_%d/", stage) + WideToNarrow(settings->interierTableImages[entry]);
    pictures.push_back(DevicePicture(path));
    if (QuillImage* picture = pictures.back().Get()) {
        picture->SetRows(settings->interierTableGrids[entry].rows);
        picture->SetCols(settings->interierTableGrids[entry].cols);
    }
    const sPlace& place = settings->interierTablePlaces[entry];
    x = static_cast<float>(place.x);
    y = static_cast<float>(place.y);
    SetFrame(place);
}

} // namespace Quill
