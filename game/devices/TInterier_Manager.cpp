/*
 * Runs the restaurant's decor: it builds the floor, wall and street pictures of the current stage,
 * applies newly bought designs and animates the entrance door. Init takes the design levels from
 * the player's profile and makes the parts first, then the buttons; a part and its button share an
 * index, so the part can ask the button which picture to preview. Applying a design raises the
 * level that feeds the comfort count, the offers and the choice of door. PlanBackdrop leaves a row
 * limit that the floor uses when drawn, so it has to run before that drawing. StepDoor and
 * TakeDoorRequest share the door's frame, direction and delay counter.
 */
#include "game/devices/TInterier_Manager.h"

#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Quill {

namespace {

// Counted in StepDoor calls per door frame. With five cels, opening from frame 0 to 4 takes 4 x 10
// = 40 calls; closing takes 5 x 20 = 100, because the last frame and the first are both held for a
// full delay.
constexpr int kOpeningDelay = 10, kClosingDelay = 20;
constexpr int kDoorRows = 1, kDoorCols = 5;
// Number of TakeDoorRequest calls that one request lasts before it is dropped.
constexpr int kRequestLimit = 100;
// The preloaded pictures of the stage folders.
constexpr int kStageGroup = 5;
// Turns a stage into its last level: stage 2 ends with level 16.
constexpr int kLevelsPerStage = 8;

// The numbered overload below appends its number to the name, so stage 2, "walls", 1 gives
// data/stage_2/walls_1.
ImageRef StagePicture(int stage, const char* name) {
    return DevicePicture(FormatString("data/stage_%d/%s", stage, name));
}

ImageRef StagePicture(int stage, const char* name, int number) {
    return DevicePicture(FormatString("data/stage_%d/%s_%d", stage, name, number));
}

// The caller owns the new part. The index also selects the button whose preview the part follows,
// so it has to match a position in upgradeButtons.
TInterier_Manager::sUpgrade* MakePart(TInterier_Manager* owner, int index, float px, float py, int level) {
    auto* part = new TInterier_Manager::sUpgrade(owner);
    part->deviceIndex = index;
    part->x = px;
    part->y = py;
    part->level = level;
    return part;
}

// A non-null result also proves that the game and its tables manager exist, which SetTablesLevel
// relies on.
Table* FirstTable(const TGame* game) {
    return game && game->tables ? game->tables->GetTable(0) : nullptr;
}

GamePlay::Profile* ThePlayer() {
    return GamePlay::Profile::Get();
}

} // namespace

TInterier_Manager::sUpgrade::sUpgrade(TInterier_Manager* owner) : manager(owner) {}

TInterier_Manager::sUpgrade::~sUpgrade() = default;

// The part shows the picture its button's preview asks for; an index past
// the part's list (a staff floor without entries) shows nothing.
int TInterier_Manager::sUpgrade::ShownPicture() const {
    // Without a manager or a button the part falls back to its first picture. A negative preview
    // index shows nothing.
    const sUpgradeBttn* button = manager ? manager->GetUpgradeButton(deviceIndex) : nullptr;
    const int picture = button ? button->previewIndex : 0;
    return picture < 0 || size_t(picture) >= pictures.size() ? -1 : picture;
}

QuillImage* TInterier_Manager::sUpgrade::ShownImage() const {
    const int picture = ShownPicture();
    return picture < 0 ? nullptr : pictures[size_t(picture)].Get();
}

void TInterier_Manager::sUpgrade::Draw(Graphics* g) {
    const int picture = ShownPicture();
    if (picture < 0)
        return;
    g->PushState();
    // The floor alone gets the row limit worked out by PlanBackdrop; -1 stands for the whole
    // picture.
    DrawHighlighted(g, picture, 0, manager && this == manager->floorPart ? manager->floorRowsShown : -1);
    g->PopState();
}

// Only a single-cel picture is drawn whole here; a highlight adds light over
// the opaque texels afterwards and leaves what lies under them hidden.
void TInterier_Manager::sUpgrade::OpaqueRows(int left, int right, int rows, int* top, int* bottom) const {
    *top = *bottom = 0;
    // The result is a half-open band from top to bottom in scene pixels; 0 and 0 mean that nothing
    // is known to be covered.
    QuillImage* image = ShownImage();
    if (!image || image->GetNumFrames() != 1 || image->GetCols() != 1 || image->GetRows() != 1)
        return;
    int x0 = 0, y0 = 0;
    PixelOrigin(image, &x0, &y0);
    const int from = image->GetOpaqueRowsFrom();
    const int height = rows >= 0 ? std::min(rows, image->GetHeight()) : image->GetHeight();
    // The band counts only when the picture spans the whole range from left to right, since a gap
    // at either side would let what lies behind show through.
    if (from < 0 || from >= height || x0 > left || x0 + image->GetWidth() < right)
        return;
    *top = y0 + from;
    *bottom = y0 + height;
}

// A picture of odd width (or height) lands half a pixel further left (or
// up), which puts its texels one pixel further left (or up).
void TInterier_Manager::sUpgrade::PixelOrigin(const QuillImage* image, int* outX, int* outY) const {
    PictureOrigin(outX, outY);
    *outX -= image->GetWidth() % 2;
    *outY -= image->GetHeight() % 2;
}

bool TInterier_Manager::PlanBackdrop(const std::vector<Object*>& drawList, int width, int height) {
    // Reset first, so that a limit from an earlier draw list cannot cut the floor when the
    // conditions below no longer hold.
    floorRowsShown = -1;
    // Position in the draw list, or -1 for a part that is null or not listed.
    auto at = [&drawList](const sUpgrade* part) {
        const auto found = std::find(drawList.begin(), drawList.end(), part);
        return part && found != drawList.end() ? found - drawList.begin() : -1;
    };
    QuillImage* floor = floorPart ? floorPart->ShownImage() : nullptr;
    // The staff floor can hide floor rows only if it is drawn later. The comparison also rules out
    // a null staff floor, whose position of -1 is never above the floor's.
    if (floor && at(floorPart) >= 0 && at(floorPart) < at(staffFloorPart)) {
        int fx = 0, fy = 0, staffTop = 0, staffBottom = 0;
        floorPart->PixelOrigin(floor, &fx, &fy);
        staffFloorPart->OpaqueRows(fx, fx + floor->GetWidth(), -1, &staffTop, &staffBottom);
        // Rows of the floor's parity, so that what is drawn lands where the
        // whole floor would.
        int rows = std::max(staffTop - fy, 0);
        // Example: with the floor at 96 and the staff band starting at 216, 120 rows stay visible.
        // For a floor 201 high, 201 - 120 is odd, so 121 rows are drawn; an odd height shifts a
        // picture up one pixel, and the cut picture must shift like the whole one.
        rows += (floor->GetHeight() - rows) % 2;
        // The cut is taken only if the staff band reaches the floor's bottom edge; otherwise the
        // dropped rows would leave a hole beneath it.
        if (staffTop < staffBottom && staffBottom >= fy + floor->GetHeight() && rows < floor->GetHeight())
            floorRowsShown = rows;
    }
    // The scene is hidden when its opaque bands, taken from the top, each
    // start within the rows hidden so far and reach its bottom.
    std::pair<int, int> bands[3];
    // The walls take no part in this test. Parts missing from the list keep an empty band of 0 to
    // 0, which the loop below skips.
    const sUpgrade* parts[3] = {streetPart, floorPart, staffFloorPart};
    for (int i = 0; i < 3; ++i)
        if (at(parts[i]) >= 0)
            parts[i]->OpaqueRows(0, width, parts[i] == floorPart ? floorRowsShown : -1, &bands[i].first,
                                 &bands[i].second);
    // Sorting by top lets one pass join the bands.
    std::sort(std::begin(bands), std::end(bands));
    // Example: bands 0-100, 96-216 and 210-600 raise this to 100, 216 and 600, which covers a
    // height of 600. If the first ended at 90, the next would start past it and the result would
    // be false.
    int hidden = 0;
    for (const auto& [top, bottom] : bands)
        if (top < bottom && top <= hidden)
            hidden = std::max(hidden, bottom);
    return hidden >= height;
}

TInterier_Manager::sUpgradeBttn::sUpgradeBttn(TInterier_Manager* owner) : manager(owner) {}

TInterier_Manager::sUpgradeBttn::~sUpgradeBttn() = default;

// Takes the new design level itself, not a step to add. The level goes to the part, the profile
// and, for tables, the table's looks.
void TInterier_Manager::sUpgradeBttn::ApplyUpgrade(int designLevel) {
    TGame* scene = game;
    if (deviceIndex == kFloor && manager->floorPart)
        manager->floorPart->bought = true;
    else if (deviceIndex == kWalls && manager->wallsPart)
        manager->wallsPart->bought = true;
    else if (deviceIndex == kTables && scene && scene->tables)
        scene->tables->tablesUpgraded = true;
    // A negative balance ends the call here, before the sound, the level change and the stored
    // value.
    if (scene && scene->money < 0)
        return;

    // The sound rises with the comfort the room had before this design.
    const int comfort = manager->GetComfortLevel();
    // Comfort was read before the part's level changes below, so a first design in a plain room
    // plays the first sound. The preview and blink adjustments can push the count outside 0 to 2,
    // hence the range check ahead of the array access.
    if (scene && scene->soundPlayer) {
        const int sounds[] = {SFX_Upgrade1, SFX_Upgrade2, SFX_Upgrade3};
        if (comfort >= 0 && comfort < 3)
            scene->soundPlayer->PlaySound(sounds[comfort], true);
    }
    Clients_manager* clients = scene ? scene->clients : nullptr;
    // The interior line is spoken only when there are no clients or they report being quiet.
    if (!clients || clients->IsQuiet())
        if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
            talk->SayInterior();

    // The part is null outside come levels, because Init links parts to buttons only there.
    if (part)
        part->level = designLevel;
    if (deviceIndex == kTables)
        if (Table* first = FirstTable(scene))
            first->ReloadLooks(designLevel);
    if (clients)
        clients->blinkOn = true;

    // The staff floor has no key of its own, so nothing is stored for it; its part is built with
    // the floor's level.
    const wchar_t* key = deviceIndex == kWalls    ? GamePlay::ProfileKeys::kWallUpgLevel
                         : deviceIndex == kFloor  ? GamePlay::ProfileKeys::kFloorUpgLevel
                         : deviceIndex == kTables ? GamePlay::ProfileKeys::kTablesUpgLevel
                                                  : nullptr;
    if (key)
        ThePlayer()->SetLevelValue(key, designLevel);
    // Asked for last, once the new level is in place.
    if (scene)
        scene->advertisementSmileBonus = scene->GetAdvertisementSmileBonus();
}

// The manager owns the four parts and the buttons. A button's part is a borrowed pointer, and the
// one for the tables points to a Table that is not deleted here.
TInterier_Manager::~TInterier_Manager() {
    delete staffFloorPart;
    delete wallsPart;
    delete floorPart;
    delete streetPart;
    for (sUpgradeBttn* button : upgradeButtons)
        delete button;
}

// A replayed level of an older stage shows the designs that stage ended
// with: the values the profile stored with its last level.
void TInterier_Manager::ReadReplayedStage(int stage, int& floor, int& walls, int& tables) const {
    // Example: stage 1 gives level 8, so each key is read with the suffix _08. The two-digit
    // padding is part of the stored name.
    const int lastLevel = kLevelsPerStage * stage;
    GamePlay::Profile* player = ThePlayer();
    const auto read = [&](const wchar_t* key) {
        return player->GetInt(FormatWideString(L"%ls_%02d", key, lastLevel), 1);
    };
    floor = read(GamePlay::ProfileKeys::kFloorUpgLevel);
    walls = read(GamePlay::ProfileKeys::kWallUpgLevel);
    tables = read(GamePlay::ProfileKeys::kTablesUpgLevel);
}

// Tables 0 and 1 are the plain set; 2 and 3 the designs. Other values
// leave the tables as they are.
void TInterier_Manager::SetTablesLevel(int tablesLevel) {
    TGame* scene = TInstances::Get()->game;
    Table* first = FirstTable(scene);
    if (!first || tablesLevel < 0 || tablesLevel > 3)
        return;
    // Level 0 is turned into 1 before it reaches the table, so tablesUpgraded becomes true only
    // for 2 and 3.
    const int design = tablesLevel == 0 ? 1 : tablesLevel;
    first->ReloadLooks(design);
    first->level = design;
    scene->tables->tablesUpgraded = design > 1;
}

void TInterier_Manager::Init() {
    using namespace GamePlay::ProfileKeys;
    GamePlay::Profile* player = ThePlayer();
    Levels_Manager* levels = Levels_Manager::Get();
    TGame* scene = TInstances::Get()->game;
    const TXML_params* settings = TInstances::Get()->settings;

    // These three values may be replaced twice below, by the new stage's reset and then by the
    // replayed stage's designs, so nothing may use them before both checks are done.
    int floor = player->GetLevelValue(kFloorUpgLevel, true);
    int walls = player->GetLevelValue(kWallUpgLevel, true);
    int tables = player->GetLevelValue(kTablesUpgLevel, true);
    // A new stage starts plain.
    if (levels->IsFirstLevelOfStage() && !levels->IsReplay()) {
        // The zeros are written to the profile as well as to the local values, so that later reads
        // do not bring back the previous stage's designs.
        for (const wchar_t* key : {kFloorUpgLevel, kWallUpgLevel, kTablesUpgLevel})
            player->SetLevelValue(key, 0);
        floor = walls = tables = 0;
    }
    const int current = levels->GetCurrentLevel();
    if (levels->IsDifferentStage(current))
        ReadReplayedStage(levels->GetStageOfLevel(current), floor, walls, tables);

    // Has to come before the buttons are set up, since UpdateAvailable reads the first table's
    // level at the end of Init.
    SetTablesLevel(tables);
    if (scene && floor + walls + tables > 0) {
        scene->interiorUpgraded = true;
        if (floor + walls + tables == 3)
            scene->interiorComplete = true;
    }

    // DrawDoor asks for the stage with the same -1, so the pictures and the door's place belong to
    // the same stage.
    const int stage = levels->GetStageOfLevel(-1);
    floorPart = MakePart(this, kFloor, 0.0f, 96.0f, floor);
    floorPart->frameDy = 20;
    // Picture numbers start at 1 while levels start at 0: level 0 loads client_floor_1 and level 1
    // loads client_floor_2. The walls follow the same rule.
    floorPart->pictures.push_back(StagePicture(stage, "client_floor", floor + 1));

    staffFloorPart = MakePart(this, kStaffFloor, 0.0f, 216.0f, floor);
    const int floorEntries = settings ? settings->interierNum : 0;
    // The same picture fills every entry, so the staff floor looks alike for any preview index
    // below interierNum.
    if (floorEntries > 0)
        staffFloorPart->pictures.assign(size_t(floorEntries), StagePicture(stage, "staff_floor"));

    wallsPart = MakePart(this, kWalls, -1.0f, 0.0f, walls);
    wallsPart->pictures.push_back(StagePicture(stage, "walls", walls + 1));
    floorPart->bought = floor > 0;
    wallsPart->bought = walls > 0;
    wallsPart->frameWidth = 800;
    wallsPart->frameHeight = 96;

    streetPart = MakePart(this, 3, 0.0f, -1.0f, 0);
    streetPart->pictures.push_back(StagePicture(stage, "outside_street"));

    const bool comeLevel = scene && scene->IsComeLevel();
    // A position in this array becomes the button's deviceIndex, so the order must agree with the
    // kStaffFloor, kWalls, kFloor and kTables constants that ApplyUpgrade compares against.
    TDevice* parts[kParts] = {staffFloorPart, wallsPart, floorPart, FirstTable(scene)};
    for (int index = 0; index < kParts; ++index) {
        auto* button = new sUpgradeBttn(this);
        button->deviceIndex = index;
        // UpdateAvailable returns early outside come levels, so this value is what keeps the
        // buttons unavailable there.
        button->pickable = false;
        if (comeLevel)
            button->part = parts[index];
        upgradeButtons.push_back(button);
    }

    requestCounter = 0;
    requestLimit = kRequestLimit;
    doorRequest = doorActive = false;
    doorFrame = frameDelayCounter = 0;
    // StepDoor reads entry 0 while opening and entry 1 while closing.
    doorDelays = {kOpeningDelay, kClosingDelay};
    doorDirection = 1;
    // The position is the door variant, which follows the walls level: 0 is the plain door, 1
    // loads door_2 and 2 loads door_3.
    doorPictures = {StagePicture(stage, "door"), StagePicture(stage, "door", 2), StagePicture(stage, "door", 3)};
    for (const ImageRef& door : doorPictures)
        if (QuillImage* picture = door.Get()) {
            // The cel grid set here decides the last frame: 1 x 5 cels give frames 0 to 4.
            picture->SetRows(kDoorRows);
            picture->SetCols(kDoorCols);
        }
    UpdateAvailable();
    frameDue = false;
    // Done last, after the stage pictures above have been fetched into the parts and the door
    // list.
    TResources::Get()->ReleaseGroup(kStageGroup);
}

// Nothing is painted here. The parts reach the screen through the lists filled by CollectObjects
// and CollectDevices, and the door through DrawDoor.
void TInterier_Manager::Draw(Graphics* g) {
    g->PushState();
    g->PopState();
}

// The floor goes in ahead of the staff floor, the order PlanBackdrop needs before it may cut the
// floor.
void TInterier_Manager::CollectObjects(std::vector<Object*>& list) const {
    for (sUpgrade* part : {floorPart, staffFloorPart, streetPart})
        if (part)
            list.push_back(part);
}

void TInterier_Manager::CollectDevices(std::vector<Object*>& list) const {
    if (wallsPart)
        list.push_back(wallsPart);
}

// One point each for a floor, walls and first table whose level is not 0, then plus one for a
// preview and minus one during the blink phase. With two points and a preview on, the count moves
// between 3 and 2 as the phase changes, and the full range is -1 to 4.
int TInterier_Manager::GetComfortLevel() const {
    const TGame* scene = TInstances::Get()->game;
    const Table* first = FirstTable(scene);
    int comfort = (floorPart && floorPart->level != 0 ? 1 : 0) + (wallsPart && wallsPart->level != 0 ? 1 : 0) +
                  (first && first->level != 0 ? 1 : 0);
    if (const Clients_manager* clients = scene ? scene->clients : nullptr) {
        if (clients->previewOn)
            ++comfort;
        if (clients->blinkPhase)
            --comfort;
    }
    return comfort;
}

// The clown advertises only while it works for the restaurant: owned and
// running (it runs while a staff member plays it).
int TInterier_Manager::GetClownBonus() const {
    const TGame* scene = TInstances::Get()->game;
    const TXML_params* settings = TInstances::Get()->settings;
    if (!scene || !scene->bonuses || !settings || !scene->bonuses->IsBonusActive(TBonuses_manager::kClown))
        return 0;
    return settings->interierMaxPers;
}

std::wstring TInterier_Manager::GetEffectsText() const {
    return StringOf(L"IDS_UPG_BW_INTERIER_EFFECTS");
}

// Only the story campaign's come levels offer designs, and never the very
// first level.
void TInterier_Manager::UpdateAvailable() {
    const TGame* scene = TInstances::Get()->game;
    if (!scene || !scene->IsComeLevel())
        return;
    const TXML_params* settings = TInstances::Get()->settings;
    const int levelsKnown = settings ? settings->interierNum : 0;
    Levels_Manager* levels = Levels_Manager::Get();
    const bool firstLevel = levels->IsStory() && levels->GetCurrentLevel() == 1;
    // The highest level is interierNum - 1 and cannot be raised: with 3 levels known, parts at 0
    // or 1 are offered and a part at 2 is not. Missing settings count as 0 levels, so nothing is
    // offered.
    for (sUpgradeBttn* button : upgradeButtons)
        button->pickable = button->part && button->part->level < levelsKnown - 1 && !firstLevel;
}

void TInterier_Manager::UpdateAffordable() {
    const TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    // Money equal to the price is enough. This is kept apart from pickable, so a button may be
    // affordable without being offered.
    for (sUpgradeBttn* button : upgradeButtons)
        button->affordable = scene->money >= scene->GetUpgradePrice('t', button->deviceIndex);
}

TInterier_Manager::sUpgradeBttn* TInterier_Manager::GetUpgradeButton(int index) const {
    return index >= 0 && size_t(index) < upgradeButtons.size() ? upgradeButtons[size_t(index)] : nullptr;
}

// The door opens frame by frame, stays open on its last frame, then closes
// more slowly and rests on its first frame.
void TInterier_Manager::StepDoor() {
    if (!doorActive)
        return;
    // The direction picks the delay, and any list that does not hold exactly two entries falls
    // back to the opening delay.
    const int delay = doorDelays.size() == 2 ? doorDelays[doorDirection == 1 ? 0 : 1] : kOpeningDelay;
    if (++frameDelayCounter >= delay) {
        frameDelayCounter = 0;
        frameDue = true;
    }
    if (!frameDue)
        return;
    frameDue = false;
    // Example with five cels: frames run 1, 2, 3, 4, where the direction flips, then 3, 2, 1, 0.
    // One more step gives -1, which is set back to 0 and ends the run with the direction ready for
    // the next opening.
    doorFrame += doorDirection;
    const QuillImage* picture = doorPictures.empty() ? nullptr : doorPictures[0].Get();
    // Without a loaded picture the constants give the same last frame, 4, so the timing still
    // works.
    const int lastFrame = picture ? picture->GetRows() * picture->GetCols() - 1 : kDoorRows * kDoorCols - 1;
    if (doorFrame >= lastFrame) {
        doorFrame = lastFrame;
        doorDirection = -1;
    } else if (doorFrame < 0) {
        doorFrame = 0;
        doorDirection = 1;
        doorActive = false;
    }
}

// The door follows the walls design, and the first walls design while the
// walls button is pointed at on a plain wall.
int TInterier_Manager::DoorVariant() const {
    // Hovering the walls button changes a plain door only; a door that already follows a bought
    // design keeps its variant.
    int variant = wallsPart ? wallsPart->level : 0;
    const sUpgradeBttn* wallsButton = GetUpgradeButton(kWalls);
    if (variant == 0 && wallsButton && wallsButton->highlighted)
        variant = 1;
    return variant;
}

// A customer's request keeps the door open: a closing door goes back to
// its last frame until the requests stop.
void TInterier_Manager::TakeDoorRequest() {
    if (doorRequest) {
        // The request lapses on its hundredth call, but that call still activates or holds the
        // door like the others.
        if (++requestCounter >= requestLimit) {
            requestCounter = 0;
            doorRequest = false;
        }
        doorActive = true;
        // The direction stays at -1 and the delay restarts, so a door caught closing at frame 2
        // jumps to frame 4 and waits a full closing delay again. A resting or opening door has
        // direction 1 and simply carries on opening.
        if (doorDirection == -1) {
            const QuillImage* first = doorPictures.empty() ? nullptr : doorPictures[0].Get();
            doorFrame = first ? first->GetRows() * first->GetCols() - 1 : kDoorRows * kDoorCols - 1;
            frameDelayCounter = 0;
        }
    }
}

void TInterier_Manager::DrawDoor(Graphics* g) {
    const int variant = DoorVariant();
    // A walls level beyond the three door pictures draws no door.
    if (variant < 0 || size_t(variant) >= doorPictures.size())
        return;
    QuillImage* picture = doorPictures[size_t(variant)].Get();
    const TXML_params* settings = TInstances::Get()->settings;
    if (!picture || !settings)
        return;
    // Stages count from 1 and the places lists from 0, so stage 1 uses entry 0.
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1) - 1;
    // Variant 1 has its own list of places, while variants 0 and 2 share the other one.
    const std::vector<sPoint>& places = variant == 1 ? settings->mStageDoor2 : settings->mStageDoor1;
    if (stage < 0 || size_t(stage) >= places.size())
        return;
    g->DrawImageCel(picture, places[size_t(stage)].x, places[size_t(stage)].y, doorFrame);
}

} // namespace Quill
