#include "game/floor/HandObject.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"

#include <cstdio>
#include <string>
#include <utility>

namespace Quill {

namespace {

constexpr int kUpgradeFlags = 3;
constexpr int kFrontLayer = 100;
constexpr int kBehindLayer = -1;

ImageRef Picture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

// A picture of one column: the item draws it whole.
ImageRef OneColumn(const std::string& path) {
    ImageRef ref = Picture(path);
    if (QuillImage* image = ref.Get())
        image->SetCols(1);
    return ref;
}

std::string Numbered(const char* format, int a, int b = 0) {
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

void PlayEffect(TGame* scene, int32_t sound) {
    if (scene && scene->soundPlayer)
        scene->soundPlayer->PlaySound(sound, true);
}

} // namespace

HandObject::HandObject() : upgrades(kUpgradeFlags, false) {}

HandObject::~HandObject() = default;

void HandObject::Setup(char kindLetter, int type) {
    microwaved = false;
    effectKey = -1;
    canReheat = true;
    hot = true;
    blinkAlpha = 255;
    blinkStep = 90;
    unplaced = true;
    if (game && !game->hasMicrowave)
        hot = canReheat = false;
    served = false;
    hotTicks = 0;
    hotLimit = settings ? settings->mDishHotTime : 0;
    itemKind = kindLetter;
    switch (kindLetter) {
    case 'd':
        pictures.push_back(OneColumn("data/dirty_service/dirty_service"));
        x = y = 0;
        portions = 1;
        scale = 1.0f;
        firstValue = 255;
        secondValue = 0;
        itemType = -1;
        sauced = false;
        upgrades.assign(kUpgradeFlags, false);
        break;
    case 'c':
        pictures.push_back(Picture(Numbered("data/game_bonuses/candies_plate_%d_0",
                                            game && game->bonuses ? game->bonuses->GetCandiesLevel() : 0)));
        x = y = 0;
        firstValue = 255;
        scale = 1.0f;
        itemType = -1;
        sauced = false;
        portions = 1;
        break;
    case 'f':
        if (type >= 100)
            SetupSingleFood(type);
        else
            SetupLayeredDish(type);
        x = y = 0;
        firstValue = 255;
        secondValue = 0;
        drawLayer = kFrontLayer;
        scale = 1.0f;
        effectAge = 0;
        break;
    case 'p':
        x = y = 0;
        firstValue = 255;
        secondValue = 0;
        if (settings) {
            scale = static_cast<float>(settings->mPersonnelScale);
            const auto& stands = settings->mAnimPictures[PersonAnim::Stand];
            if (!stands.empty()) {
                frameDx = stands.front().pic_x;
                frameDy = stands.front().pic_y;
                frameWidth = stands.front().pic_wid;
                frameHeight = stands.front().pic_hei;
            }
        }
        itemType = type == 3 ? 0 : type;
        sauced = false;
        portions = 1;
        break;
    default:
        return;
    }
    if (game)
        id = game->NewObjectId();
}

// A single food takes the level of the first maker of its kind; without
// one (a food handed out by a bonus or laid out at the start) level 1.
void HandObject::SetupSingleFood(int type) {
    const int foodKind = (type - 100) / 3;
    int makerLevel = 1;
    if (game)
        for (Device_manager* manager : {game->managerPos0, game->managerPos1, game->managerPos2})
            if (manager && manager->GetType() == Device_manager::kSingleFoodMakers)
                if (const TDevice* maker = manager->FindMakerByFood(type)) {
                    makerLevel = maker->level;
                    break;
                }
    pictures.push_back(OneColumn(Numbered("data/singlefoodmaker/sfood_%d", type - 99)));
    glowPicture = Picture(Numbered("data/singlefoodmaker/sfood_%d_glow", type - 99));
    const int shadow = type >= 103 && type <= 105 ? type - 99 : makerLevel + 3 * foodKind;
    shadowPicture = Picture(Numbered("data/singlefoodmaker/sfood_%d_shdw", shadow));
    portions = 1;
    itemType = type;
    sauced = false;
    effectKind = foodKind + 3;
    TakeEffectEntry(effectKind);
}

void HandObject::SetupLayeredDish(int type) {
    const int n = type + 1;
    pictures.push_back(OneColumn(Numbered("data/foods/meat/foods_%d", n)));
    Device_manager* stations = nullptr;
    if (game)
        for (Device_manager* manager : {game->managerPos0, game->managerPos1, game->managerPos2})
            if (!stations && manager && manager->GetType() == Device_manager::kFoodUpgrades)
                stations = manager;
    if (stations) {
        upgrades.clear();
        for (int k = 1; k <= Device_manager::kSlots; ++k) {
            if (!stations->GetDevice(k - 1))
                break;
            upgradePictures.push_back(Picture(Numbered("data/foods/upgrade/foods_upg_%d_%d", n, k)));
            upgrades.push_back(false);
        }
    }
    topPictures.push_back(Picture(Numbered("data/foods/top/top_%d", n)));
    bottomPicture = Picture(Numbered("data/foods/bottom/bottom_%d", n));
    shadowPicture = Picture(Numbered("data/foods/shdw/shdw_%d", n));
    topPicture = topPictures.front();
    itemType = type;
    presetMark = -1;
    portions = 1;
    hotPicture = Picture("data/game_bonuses/hot");
    hotDx = 6;
    hotDy = 1;
    sauced = false;
    saucePicture = Picture("data/game_bonuses/drop");
    sauceDx = 30;
    sauceDy = 2;
    effectKind = 0;
    TakeEffectEntry(0);
}

// The effect list holds the dishes' entries first, then one per single
// food kind; an entry the settings lack leaves the item without effect
// time.
void HandObject::TakeEffectEntry(int entry) {
    if (!settings || entry < 0 || entry >= int(settings->mFoodEffectOffsets.size()) ||
        entry >= int(settings->mFoodEffectTimes.size())) {
        KMiscTools::log("Quill::HandObject::Setup: WARNING : no food effect entry %d; the item has no effect time",
                        entry);
        return;
    }
    effectDx = static_cast<float>(settings->mFoodEffectOffsets[size_t(entry)].x);
    effectDy = static_cast<float>(settings->mFoodEffectOffsets[size_t(entry)].y);
    effectRun = settings->mFoodEffectTimes[size_t(entry)] - 700;
}

char HandObject::SetUsed() {
    if (itemKind == 'f' || itemKind == 'p')
        used = true;
    return itemKind;
}

void HandObject::SetDropped() {
    if (itemKind == 'f' || itemKind == 'p')
        dropped = true;
}

void HandObject::SetPosition(float px, float py) {
    x = px;
    y = py;
    effectX = px + effectDx;
    effectY = py + effectDy;
}

int HandObject::StartEffect(int kindNumber) {
    if (kindNumber != -1)
        effectKind = kindNumber;
    effectX = effectY = 0;
    effectKey = game ? game->StartItemEffect(effectKind, effectX, effectY) : -1;
    return effectKey;
}

void HandObject::StopAging() {
    served = true;
    hotTicks = -1;
    blinkAlpha = hot ? 255 : 0;
}

// In the last 300 ticks before the limit the hot picture blinks: its alpha
// moves one step every 15 ticks and turns at the ends.
void HandObject::TickFreshness() {
    if (hot && !unplaced)
        ++hotTicks;
    // The reheating tutorial cools hot dishes three times as fast.
    if (game && game->IsTutorialActive() && game->GetTutorialIndex() == 5 && hot && !unplaced &&
        game->tutorialStep <= 7)
        hotTicks += 2;
    if (served && canReheat && hotTicks != -1)
        hot = true;
    if (hotTicks >= hotLimit - 300 && hotTicks % 15 == 0 && hot && !served) {
        if (blinkAlpha >= 255 || blinkAlpha <= 0)
            blinkStep = -blinkStep;
        blinkAlpha += blinkStep;
    }
    if (hotTicks >= hotLimit && hot)
        hot = false;
}

int HandObject::AppliedUpgradeCount() const {
    int count = 0;
    for (bool applied : upgrades)
        count += applied ? 1 : 0;
    return count;
}

TDevice* HandObject::FindHolder(int itemId) {
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return nullptr;
    if (scene->GetHandObjectKind(itemId) == 'c')
        return scene->bonuses ? scene->bonuses->GetCandiesDevice() : nullptr;
    if (scene->articles)
        if (TDevice* table = scene->articles->FindItemHolder(itemId))
            return table;
    if (scene->centerTable && scene->centerTable->HoldsItem(itemId))
        return scene->centerTable;
    if (scene->bonuses)
        for (TDevice* counter :
             {static_cast<TDevice*>(scene->bonuses->GetSauce()), static_cast<TDevice*>(scene->bonuses->GetMicrowave())})
            if (counter && counter->HoldsItem(itemId))
                return counter;
    for (Device_manager* manager : {scene->managerPos0, scene->managerPos2, scene->managerPos1})
        if (manager)
            if (TDevice* holder = manager->FindItemHolder(itemId))
                return holder;
    return nullptr;
}

void HandObject::SwapWithHand(int& deviceItem, int& handItem) {
    std::swap(deviceItem, handItem);
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    if (HandObject* placed = scene->FindHandObject(deviceItem))
        placed->drawLayer = kFrontLayer;
    HandObject* held = scene->FindHandObject(handItem);
    if (!held)
        return;
    held->drawLayer = kBehindLayer;
    scene->carryOriginX = static_cast<float>(scene->PointerX());
    scene->carryOriginY = static_cast<float>(scene->PointerY());
    scene->StartCarryAnimation(scene->carryOriginX + scene->foodRecX, scene->carryOriginY + scene->foodRecY, handItem);
}

void HandObject::ServeToFreeOrderTable() {
    if (!game)
        return;
    if (TDevice* table = game->articles ? game->articles->FindEmptyArticle() : nullptr) {
        game->carryOriginX = static_cast<float>(game->PointerX());
        game->carryOriginY = static_cast<float>(game->PointerY());
        unplaced = false;
        game->SendHandObjectToDevice(table);
        // The dish flies to the table instead of into the hand: its lift
        // into the hand would otherwise hold off the next pick-up.
        game->EndCarryAnimation();
    }
    if (itemKind == 'f' && game->particles)
        game->particles->SetEffectValueMax(effectKey);
}

void HandObject::OnMouseDown() {
    if (!game)
        return;
    // No pick-up while a staff member or the candies plate is on its way.
    for (char flying : game->flightKinds)
        if (flying != 'f')
            return;
    if (game->IsTutorialActive()) {
        const int tutorial = game->GetTutorialIndex();
        if (tutorial != 1 && tutorial != 2 && tutorial != 3 && tutorial != 5)
            return;
    }
    // A tutorial step waiting for this item counts the click only once it
    // did something: the item went into the hand, or the staff member in the
    // hand went to the item's device. A refused click (the device still
    // working, the hand still settling) leaves the step waiting for the next.
    const auto markIfDone = [this](bool done) {
        if (done && game->IsTutorialActive())
            tutorialClick = true;
    };
    TDevice* holder = FindHolder(id);
    if (!holder)
        return;
    if (holder->busy) {
        Device_manager* manager = game->FindDeviceManager(holder);
        const int type = manager ? manager->GetType() : -1;
        if (type == Device_manager::kFoodUpgrades) {
            game->ClearMakerTakenMarks();
            return;
        }
        if (type != Device_manager::kStoves && type != Device_manager::kSingleFoodMakers)
            return;
    }
    if (!holder->pickable)
        return;
    const char handKind = game->GetHandObjectKind(game->heldItemId);
    if (handKind == 'N') {
        if (itemKind == 'f')
            PlayEffect(game, itemType < 100 ? SFX_Burger_take : SFX_SimpleFood_take);
        if (game->carryTargetX.empty() && game->heldItemId == -1) {
            drawLayer = kBehindLayer;
            game->heldItemId = id;
            unplaced = false;
            game->carryOriginX = static_cast<float>(game->PointerX());
            game->carryOriginY = static_cast<float>(game->PointerY());
            game->StartCarryAnimation(game->carryOriginX + game->foodRecX, game->carryOriginY + game->foodRecY, id);
        }
        markIfDone(game->heldItemId == id);
        return;
    }
    if (handKind == 'c' || handKind == 'd')
        return;
    if (handKind == 'p') {
        holder->OnMouseDown();
        markIfDone(game->GetHandObjectKind(game->heldItemId) != 'p');
        return;
    }
    DropOnHolder(holder);
    markIfDone(game->heldItemId == id);
}

// Food in the hand over an item lying on a device: the order tables and
// the centre table swap the two; a station swaps in only a dish it can
// still top (a single food always); any other holder lets the hand be.
void HandObject::DropOnHolder(TDevice* holder) {
    const HandObject* carried = game->FindHandObject(game->heldItemId);
    if (!carried)
        return;
    const int h = carried->itemType;
    Device_manager* manager = game->FindDeviceManager(holder);
    const bool table = holder == game->centerTable || (manager && manager == game->articles);
    if (table) {
        SwapWithHand(holder->heldItem, game->heldItemId);
        return;
    }
    // A cold dish takes the hot one's place in the microwave and heats.
    if (game->bonuses && holder == game->bonuses->GetMicrowave()) {
        if (carried->IsLayeredDish() && !carried->hot && !holder->busy) {
            SwapWithHand(holder->heldItem, game->heldItemId);
            static_cast<Bonus_microwave*>(holder)->LoadFood();
        }
        return;
    }
    if (manager && manager->GetType() == Device_manager::kFoodUpgrades) {
        const int u = holder->deviceIndex;
        bool swap = h >= 100;
        if (h >= 0 && h <= 4)
            swap = !carried->HasUpgrade(u);
        else if (h >= 5 && h < 100)
            swap = carried->AppliedUpgradeCount() == 0;
        if (swap)
            SwapWithHand(holder->heldItem, game->heldItemId);
        return;
    }
    game->ClearMakerTakenMarks();
}

void HandObject::OnMouseUp() {
    if (!game || !game->IsHoldingStaff())
        return;
    if (TDevice* holder = FindHolder(id))
        holder->OnMouseUp();
}

void HandObject::OnMouseOver() {
    if (!game)
        return;
    const char handKind = game->GetHandObjectKind(game->heldItemId);
    if (handKind == 'N') {
        TDevice* holder = FindHolder(id);
        if (!holder)
            return;
        holder->hoveredItem = id;
        holder->itemHover = true;
        holder->highlighted = false;
        if (holder->heldItem == -1)
            game->hoverDevice = holder;
    } else if (handKind == 'p') {
        if (TDevice* holder = FindHolder(id))
            holder->OnMouseOver();
    }
}

} // namespace Quill
