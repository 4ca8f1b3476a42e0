// One worker on the floor: set-up at a device, walks, the per-frame
// update, drawing and the pointer. The pictures and which one shows when
// are in StaffAnimations.cpp.
#include "game/floor/Staff.h"

#include "framework/graphics/Graphics.h"
#include "game/customers/Article.h"
#include "game/customers/Bonus_clown.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/Stove.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

// Index of the bonus Init asks about before it loads the coffee icon's picture.
constexpr int kCoffeeBonus = 0;
// Calls of the per-frame update a standing figure rests between cycles.
constexpr int kIdleRest = 10;
// The size a carried dish is drawn at, against its size on a device.
constexpr float kCarriedScale = 0.7f;

// The two lookups below build on this, so without a scene or a manager a worker runs unboosted at
// level 1.
Staff_manager* Manager(const TGame* game) {
    return game ? game->staff : nullptr;
}

bool CoffeeRunning(const TGame* game) {
    const Staff_manager* manager = Manager(game);
    return manager && manager->coffeeBoost;
}

int StaffLevel(const TGame* game) {
    const Staff_manager* manager = Manager(game);
    return manager ? manager->level : 1;
}

// Entry i of a speed list; the last one past its end, 0 for an empty one.
float SpeedAt(const std::vector<double>& speeds, int i) {
    if (speeds.empty())
        return 0.0f;
    // A negative index gives the first entry: with three speeds, -1 reads entry 0 and 7 reads
    // entry 2.
    const size_t k = i < 0 ? 0 : std::min(size_t(i), speeds.size() - 1);
    return static_cast<float>(speeds[k]);
}

// The hit-test priority of a worker at a device: just under the device,
// except at a single food maker, where a click goes to the worker.
int PriorityAt(const TDevice* device) {
    // The device is read unchecked, so callers rule out null first. A device on layer 10 puts its
    // worker on 9, or on 12 at a single food maker.
    return device->GetKind() == TDevice::kSingleFoodMaker ? device->drawLayer + 2 : device->drawLayer - 1;
}

} // namespace

Staff::sBody::~sBody() = default;

Staff::Staff() = default;

Staff::~Staff() = default;

Hero::~Hero() = default;

// The table is indexed by animation first and person second. The result points into the settings'
// own list, and it is null while personType is still -1.
const sPlace* Staff::Rect(int anim) const {
    if (!settings || personType < 0 || anim < 0 || anim >= PersonAnim::Count)
        return nullptr;
    const auto& rects = settings->mAnimPictures[size_t(anim)];
    return size_t(personType) < rects.size() ? &rects[size_t(personType)] : nullptr;
}

// Both anchors come from the standing picture whatever is playing, so the foot point stays put
// when the animation changes. With pic_x 10 and pic_wid 60 the anchor is 10 + 30 = 40.
int Staff::GetAnchorX() const {
    const sPlace* stand = Rect(PersonAnim::Stand);
    return stand ? stand->pic_x + stand->pic_wid / 2 : 0;
}

int Staff::GetAnchorY() const {
    const sPlace* stand = Rect(PersonAnim::Stand);
    return stand ? stand->pic_y + stand->pic_hei : 0;
}

// ---------------------------------------------------------------------------
// Set-up and walks

void Staff::Init(int index, TDevice* at) {
    deviceIndex = index;
    working = pickedUp = false;
    heldItem = -1;
    const bool coffee = CoffeeRunning(game);
    // Levels count from 1 and the speed list from 0, so level 3 reads entry 2; a running coffee
    // boost replaces the level's speed altogether.
    if (settings)
        body.speed = coffee ? static_cast<float>(settings->mStaffBonusSpeed)
                            : SpeedAt(settings->mStaffSpeeds, StaffLevel(game) - 1);
    body.letterCode = 'n';
    body.walking = false;
    idleCounter = 0;
    if (settings)
        actionDelay = coffee ? settings->mArticleActionBonusDelay : settings->mArticleActionDelay;
    body.facing = body.previousFacing = kStanding;
    body.animFrame = body.animTicks = 0;
    delivered = false;
    animating = false;
    scale = settings ? static_cast<float>(settings->mPersonnelScale) : 1.0f;
    servingTable = nullptr;
    clientNumber = -1;
    carriesSingleFood = false;
    singleFoodType = -1;
    // A person type that is already set survives another Init. The choice has to come before
    // LoadAnimations and PlaceAtDevice, since the anchors and the device's staff point both depend
    // on it.
    if (personType == -1)
        personType = Manager(game) ? Manager(game)->TakePersonType() : kMan;
    LoadAnimations(StaffLevel(game));
    SelectAnimation(GetAnimState());
    PlaceAtDevice(at);
    servingBack = waiting = greeting = coffeeIconPlaying = false;
    coffeeIcon = std::make_unique<TKeyframeAnimator>();
    coffeeIcon->SetPreset12();
    if (game && game->bonuses && game->bonuses->HasBonus(kCoffeeBonus))
        coffeeIcon->image = LoadPicture("data/staffs/coffee_icon", 1, 1);
    shadow = LoadPicture("data/chars/shadow", 1, 1);
    // Centres the shadow on the foot point of the current frame box: a frame 80 wide with frameDx
    // 5 and a shadow 40 wide give 40 + 5 - 20 = 25. The offsets are worked out once here, so a
    // later change of the box does not move them.
    if (QuillImage* s = shadow.Get()) {
        shadowDx = frameWidth / 2 + frameDx - s->GetWidth() / 2;
        shadowDy = frameHeight + frameDy - s->GetHeight() / 2;
    }
    mirrored = false;
}

void Staff::PlaceAtDevice(TDevice* at) {
    if (!at)
        return;
    const int t = personType;
    // Puts the anchor, not the picture's corner, on the device's staff point: point 50, anchor 40
    // and a device at 200 give x = 210. The worker jumps there; path and speed stay as they were.
    x = static_cast<float>(at->GetStaffPointX(t) - GetAnchorX()) + at->x;
    y = static_cast<float>(at->GetStaffPointY(t) - GetAnchorY()) + at->y;
    drawLayer = PriorityAt(at);
    device = at;
}

void Staff::WalkToDevice(TDevice* at) {
    if (!at)
        return;
    const int t = personType;
    const float tx = static_cast<float>(at->GetStaffPointX(t) - GetAnchorX()) + at->x;
    const float ty = static_cast<float>(at->GetStaffPointY(t) - GetAnchorY()) + at->y;
    drawLayer = PriorityAt(at);
    // The destination becomes the worker's device at once, so code that reads device during the
    // walk already sees the new one.
    device = at;
    // The target is added to the path rather than replacing it, so a call made during a walk
    // extends the route. Clearing delivered lets DeliverAtDevice report the new arrival.
    body.pathX.push_back(tx);
    body.pathY.push_back(ty);
    body.walking = true;
    delivered = false;
    // Speed is looked up again for each walk, so a coffee boost or level change takes effect with
    // the next call. The heroine has her own list and bonus speed.
    if (settings) {
        const bool coffee = CoffeeRunning(game);
        const int level = StaffLevel(game);
        if (isHero)
            body.speed =
                coffee ? static_cast<float>(settings->heroSpeedBonus) : SpeedAt(settings->heroSpeeds, level - 1);
        else
            body.speed =
                coffee ? static_cast<float>(settings->mStaffBonusSpeed) : SpeedAt(settings->mStaffSpeeds, level - 1);
    }
    body.animFrame = body.animTicks = 0;
}

HandObject* Staff::TakeItem(int& itemId) {
    HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item) {
        // An id that names nothing leaves the worker holding nothing.
        heldItem = -1;
        itemId = -1;
        return nullptr;
    }
    // The id must be copied before the caller's variable may be cleared below.
    heldItem = itemId;
    // The test sees the count from before the decrement. With 3 portions the count drops to 2 and
    // the caller keeps the id, so both sides name the same item; with 1 it drops to 0 and the
    // caller is left with -1.
    if (item->portions-- == 1)
        itemId = -1;
    return item;
}

void Staff::DeliverAtDevice() {
    if (working && !body.walking && !delivered && device) {
        // Set before the call, so that if the device sends the worker off again from
        // OnStaffArrived, the false written by WalkToDevice is not overwritten.
        delivered = true;
        device->OnStaffArrived(deviceIndex);
    }
    // Runs on every call during the tutorial, whether or not anything was delivered.
    if (game && game->IsTutorialActive())
        game->TickCursorDelay();
}

void Hero::ArriveAtDevice() {
    if (!device)
        return;
    // Each device kind switches to the heroine's times.
    switch (device->GetKind()) {
    case kStove:
        if (auto* stove = dynamic_cast<Stove*>(device))
            stove->SetHeroWorkTime();
        break;
    case kSingleFoodMaker:
        if (auto* maker = dynamic_cast<SingleFoodMaker*>(device))
            maker->SetHeroWorkTime();
        break;
    case kFoodUpgrade:
        if (auto* station = dynamic_cast<FoodUpgrade*>(device))
            station->SetHeroWorkTime();
        break;
    case kOrderTable:
        if (auto* table = dynamic_cast<Article*>(device))
            table->SetHeroWorkTime();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The per-frame update

void Staff::ResetCycle() {
    // Used when a figure is picked up or has nothing to show: the next cycle starts at cel 0, with
    // no highlight or greeting carried over.
    body.animFrame = body.animTicks = 0;
    animating = highlighted = greeting = false;
    idleCounter = 0;
}

void Staff::TickFrame() {
    // On an approach the cel comes straight from GetApproachFrame, and the tick counter and cycle
    // flags are left alone.
    if (body.onApproach) {
        body.animFrame = GetApproachFrame();
        return;
    }
    // Once the goals are reached, cels keep advancing even with animating off, so the figures do
    // not rest between cycles.
    if (!animating && !(game && game->goalsReached))
        return;
    ++body.animTicks;
    // Worked in double: 6 x the float nearest 5/3 is then just below 10, so
    // a cel lasts 10 calls (in float the product rounds up to 10 exactly).
    if (static_cast<double>(static_cast<float>(body.animTicks)) > 6.0 * TInstances::Get()->frameFactor) {
        body.animTicks = 0;
        ++body.animFrame;
    }
    // A sheet of 3 rows and 4 columns has cels 0 to 11, so reaching 12 ends the cycle. UpdateF
    // then decides when the next one starts: on its next call for a moving figure, after the rest
    // for a standing one.
    if (body.animFrame >= rows * columns) {
        body.animFrame = 0;
        animating = false;
        // While the figure is still highlighted the greeting is kept, so the next cycle greets
        // again.
        if (!highlighted)
            greeting = false;
    }
}

void Staff::TickCoffeeIcon(float elapsed) {
    if (!coffeeIconPlaying || !coffeeIcon)
        return;
    const QuillImage* icon = coffeeIcon->image.Get();
    const int w = icon ? icon->GetWidth() : 0, h = icon ? icon->GetHeight() : 0;
    // Centres the icon over the frame with its lower edge on the frame's top. This is redone on
    // each tick so that the icon follows a walking worker.
    coffeeIcon->baseX = static_cast<int>(static_cast<float>(frameDx) + x + static_cast<float>(frameWidth / 2 - w / 2));
    coffeeIcon->baseY = static_cast<int>(static_cast<float>(frameDy) + y - static_cast<float>(h));
    coffeeIcon->Update(elapsed);
    if (coffeeIcon->finished && !coffeeIcon->closingStarted && !coffeeIcon->closed)
        coffeeIcon->Start();
    // A closed animator is replaced by a fresh one so that the icon can play again. The picture is
    // copied out first because the assignment destroys the animator that holds it.
    if (coffeeIcon->closed) {
        coffeeIconPlaying = false;
        ImageRef image = coffeeIcon->image;
        coffeeIcon = std::make_unique<TKeyframeAnimator>();
        coffeeIcon->SetPreset12();
        coffeeIcon->image = image;
    }
}

void Staff::UpdateF(float elapsed) {
    const int state = GetAnimState();
    if (state != kStanding) {
        // The counter runs only between cycles of a standing figure. It must exceed kIdleRest, so
        // the eleventh such call starts the next cycle.
        animating = true;
    } else if (!animating && ++idleCounter > kIdleRest) {
        idleCounter = 0;
        animating = true;
    }
    TickFrame();
    TickCoffeeIcon(elapsed);
    // Both facings are cleared once the walk is over; DrawCarriedItem relies on this to stop
    // showing the item.
    if (!body.walking) {
        body.facing = body.previousFacing = kStanding;
    } else if (!pickedUp) {
        // The path code works on the body's own position, while PlaceAtDevice writes only x and y.
        // Copying in before the step and out after it keeps the two in agreement. A picked-up
        // worker does not advance along its path.
        body.x = x;
        body.y = y;
        body.UpdatePath(elapsed);
        x = body.x;
        y = body.y;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void Staff::Draw(Graphics* g) {
    if (pickedUp)
        return;
    g->PushState();
    // Drawn first so that it lies beneath both the figure and the item.
    if (QuillImage* s = shadow.Get())
        g->DrawImageF(s, x + static_cast<float>(shadowDx), y + static_cast<float>(shadowDy));
    // An item held before a figure that turns its back is hidden behind it.
    if (ShowsBack(GetAnimState())) {
        DrawCarriedItem(g);
        DrawBody(g, x, y);
    } else {
        DrawBody(g, x, y);
        DrawCarriedItem(g);
    }
    if (CoffeeRunning(game) && coffeeIcon)
        coffeeIcon->Draw(g, -1, 0, 0);
    g->PopState();
}

void Staff::SettleLook() {
    if (pickedUp)
        return;
    // Makes the same choice of picture as DrawBody without drawing. A kWalkUp state with no walk
    // under way counts as hidden and resets the cycle.
    const int state = GetAnimState();
    if (state == kHidden || (state == kWalkUp && !body.walking)) {
        ResetCycle();
        return;
    }
    SelectAnimation(state);
    mirrored = false;
}

void Staff::DrawBody(Graphics* g, float px, float py) {
    const int state = GetAnimState();
    if (state == kHidden || (state == kWalkUp && !body.walking))
        return;
    QuillImage* picture = SelectAnimation(state);
    // The flag is kept aside and put back before each DrawFrame, so every pass is drawn the same
    // way round even if the flag changes in between.
    const bool mirror = mirrored;
    // Four green copies, each shifted two pixels, are covered by the normal figure below, which
    // leaves a green rim around it.
    if (highlighted) {
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 255, 0, 255));
        const float offsets[4][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
        for (const auto& o : offsets) {
            mirrored = mirror;
            DrawFrame(g, picture, px + o[0], py + o[1], body.animFrame);
        }
        g->SetColorizeImages(false);
    }
    g->SetColor(Color(255, 255, 255, 255));
    mirrored = mirror;
    DrawFrame(g, picture, px, py, body.animFrame);
    mirrored = false;
}

void Staff::DrawCarriedItem(Graphics* g) {
    // The item shows only while the figure faces a walking direction; standing at a device hides
    // it, though heldItem stays set.
    if (heldItem == -1 || body.facing == kStanding || !game)
        return;
    HandObject* item = game->FindHandObject(heldItem);
    if (!item || item->pictures.empty())
        return;
    QuillImage* picture = item->pictures.front().Get();
    if (!picture)
        return;
    const int state = GetAnimState();
    const bool single = item->itemType >= 100;
    const sPoint h = single ? GetSingleFoodHandPoint(state) : GetHandPoint(state);
    // The hand point is in unscaled picture units, so it is multiplied by the figure's scale: with
    // x 200, frameDx 0, h.x 50 and scale 0.8, px is 240.
    const float px = static_cast<float>(frameDx) + x + static_cast<float>(h.x) * scale;
    const float py = static_cast<float>(frameDy) + y + static_cast<float>(h.y) * scale;
    const int cols = picture->GetCols() > 0 ? picture->GetCols() : 1;
    const int rowsOf = picture->GetRows() > 0 ? picture->GetRows() : 1;
    // Size of one cel, not of the whole sheet; it is used to centre the dish on the hand point.
    const int w = picture->GetWidth() / cols, hgt = picture->GetHeight() / rowsOf;
    if (single) {
        g->DrawImageCel(picture, static_cast<int>(px) - w / 2, static_cast<int>(py) - hgt / 2, 0);
        return;
    }
    // A layered dish is carried packed as the order table packed it, with
    // the dish in view: the wrap's back (its last cel), the dish with its
    // toppings and marks as the table showed it, the wrap's front; the
    // pictures for types above 3 are the big ones. All of it is drawn
    // smaller about the dish picture's centre, so that a tall dish held at
    // the hands does not hide its carrier.
    const int cx = static_cast<int>(px), cy = static_cast<int>(py);
    const int dx = settings ? settings->mFoodBoxDX : 0, dy = settings ? settings->mFoodBoxDY : 0;
    const Client_Article_Manager* counter = game->articles;
    const bool big = item->itemType > 3;
    const auto drawPack = [&](QuillImage* pack) {
        if (!pack)
            return;
        const int cols = std::max(pack->GetCols(), 1), rows = std::max(pack->GetRows(), 1);
        const int celW = pack->GetWidth() / cols, celH = pack->GetHeight() / rows, last = cols * rows - 1;
        const auto scaled = [](int length) { return static_cast<int>(static_cast<float>(length) * kCarriedScale); };
        // Offsets from the centre shrink by the same factor as the sizes, which keeps the pack
        // aligned with the dish: dx 10 and w 110 give -45, scaled to -31. For a sheet of 3 columns
        // and 2 rows, last is 5, which is column 2, row 1.
        g->DrawImage(pack, Quill::Rect(cx + scaled(dx - w / 2), cy + scaled(dy - hgt / 2), scaled(celW), scaled(celH)),
                     Quill::Rect(last % cols * celW, last / cols * celH, celW, celH));
    };
    // The back goes down before the dish and the front after it, so the dish appears to sit inside
    // the wrap.
    if (counter)
        drawPack((big ? counter->bigBoxBack : counter->boxBack).Get());
    // The carrier holds the whole dish: its portion count went down as it
    // was taken.
    DishStackLook look;
    look.scale = kCarriedScale;
    look.compact = item->itemType >= 5;
    // Compact dishes use a fixed layer step of 3, which becomes 2 after scaling and truncation.
    const int step = look.compact ? 3 : settings ? settings->mFoodLayerHeight : 0;
    look.step = static_cast<int>(static_cast<float>(step) * kCarriedScale);
    DrawDishStack(g, *item, cx - w / 2, cy - hgt / 2, look);
    // Back to white, so that no tint left from the dish colours the front of the wrap.
    g->SetColor(Color(255, 255, 255, 255));
    if (counter)
        drawPack((big ? counter->bigBoxFront : counter->boxFront).Get());
}

// ---------------------------------------------------------------------------
// The pointer

void Staff::OnMouseOver() {
    if (!game)
        return;
    // With something in the hand the worker stands in for its device, which gets the hover
    // instead.
    if (game->heldItemId != -1) {
        if (device)
            device->OnMouseOver();
        return;
    }
    if (working)
        return;
    highlighted = true;
    // The cycle restarts only when no greeting is playing. Without this test, repeated hover calls
    // would hold the figure at cel 0.
    if (!animating || !greeting) {
        body.animFrame = body.animTicks = 0;
        animating = true;
    }
    greeting = true;
}

void Staff::OnMouseDown() {
    if (!game || !game->flightTargets.empty())
        return;
    Staff_manager* manager = Manager(game);
    const char hand = game->GetHandObjectKind(game->heldItemId);
    // A click on a worker while another figure is in the hand does not swap them: the carried one
    // is sent to the scene's target device.
    if (hand == 'p') {
        game->SendHandObjectToDevice(game->targetDevice);
        if (manager)
            manager->PlayPutRefusal();
        return;
    }
    // Food goes through the worker only to an upgrade station or an order table; at other devices
    // the click does nothing.
    if (hand == 'f') {
        if (device && (device->GetKind() == kFoodUpgrade || device->GetKind() == kOrderTable))
            device->OnMouseDown();
        return;
    }
    // From here on the hand is empty and the worker is idle at a device, which is what picking up
    // needs.
    if (hand != 'N' || working || !manager || !device)
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(personType == kMan ? SFX_Staff_select : SFX_Staff_2_select, true);
    TGame::SetCursorMode(game, 0);
    device->personType = personType;
    // The hand gets a 'p' item of the same person type, while heldStaff remembers the actual
    // worker it stands for.
    game->heldItemId = game->CreateHandObject('p', personType);
    manager->heldStaff = this;
    manager->HideStaffAtDevice(device);
    // Drops the highlight and greeting that the hover before the click had set.
    ResetCycle();
    if (auto* clown = dynamic_cast<Bonus_clown*>(device))
        clown->WorkerTaken();
    if (game->IsTutorialActive())
        tutorialClick = true;
}

void Staff::OnMouseUp() {
    if (!game)
        return;
    // Any release on the worker counts for the tutorial, whatever is in the hand.
    if (game->IsTutorialActive())
        tutorialClick = true;
    // Only food is passed on at release; a figure in the hand is dealt with on the press.
    if (game->GetHandObjectKind(game->heldItemId) == 'f' && device)
        device->OnMouseUp();
}

} // namespace Quill
