#include "game/devices/SingleFoodMaker_Manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

// The location of each kitchen position in a level's code lists (bottom,
// left, article, right): left, right, bottom.
constexpr size_t kLocationOfPosition[3] = {1, 3, 0};
constexpr int32_t kNoMaker = 5;
// A queued treat's number: its centre from the tick's corner, and the
// screen's right edge it keeps a margin inside.
constexpr int kQueueNumberDx = 30, kQueueNumberDy = 30, kScreenRight = 800, kEdgeMargin = 6;
constexpr int kTutorialOfMakers = 4;

const sLevel* CurrentLevel() {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? &settings->GetLevel(Levels_Manager::Get()->GetCurrentLevel()) : nullptr;
}

// The five digits of a place's code, the ten-thousands first.
void CodeDigits(const std::vector<int32_t>& codes, int32_t position, int32_t digits[5]) {
    const size_t location = kLocationOfPosition[std::clamp(position, 0, 2)];
    int32_t code = location < codes.size() ? codes[location] : 0;
    for (int k = 4; k >= 0; --k) {
        digits[k] = code % 10;
        code /= 10;
    }
}

// The work loop of each food kind.
int ProcessSound(int32_t foodKind) {
    const int32_t* sounds[SingleFoodMaker::kKinds] = {
        &SFX_SimpleFood_ice_process,      &SFX_SimpleFood_cake_process,     &SFX_SimpleFood_juice_process,
        &SFX_SimpleFood_potato_process,   &SFX_SimpleFood_tea_process,      &SFX_SimpleFood_cocktail_process,
        &SFX_SimpleFood_lollipop_process, &SFX_SimpleFood_candyfloss_process};
    return foodKind >= 0 && foodKind < SingleFoodMaker::kKinds ? *sounds[foodKind] : -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Click zones

SingleFoodMaker_Manager::sZones::~sZones() = default;

void SingleFoodMaker_Manager::sZones::CancelQueuedOrders() {
    if (SingleFoodMaker* maker = manager ? manager->GetMaker(deviceIndex) : nullptr)
        maker->CancelQueuedOrders();
}

// ---------------------------------------------------------------------------
// Purchase buttons

SingleFoodMaker_Manager::sUpgrade::~sUpgrade() = default;

void SingleFoodMaker_Manager::sUpgrade::Buy() {
    BuyRaised(owner ? owner->GetMaker(deviceIndex) : nullptr, owner, &TXML_params::upgradeSingleMakerCosts);
}

void SingleFoodMaker_Manager::sUpgrade::ApplyUpgrade() {
    SingleFoodMaker* maker = owner ? owner->GetMaker(deviceIndex) : nullptr;
    if (!maker)
        return;
    if (++maker->level >= 1)
        owner->ActivateMaker(deviceIndex);
    maker->LoadPictures();
    EndPulseEffect();
    owner->RefreshOrderPictures();
    RestartStaff();
}

void SingleFoodMaker_Manager::sUpgrade::ShowHint() {
    ShowHintFor('i', owner ? owner->GetMaker(deviceIndex) : nullptr);
}

// Every offered tab writes the prices of all offered makers.
void SingleFoodMaker_Manager::sUpgrade::Draw(Graphics* g) {
    if (!BeginOfferedTab(g, owner ? owner->GetMaker(deviceIndex) : nullptr))
        return;
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255));
    if (game && settings)
        for (const SingleFoodMaker* other : owner->makers) {
            if (!other->offered || other->level >= owner->maxLevel)
                continue;
            const sUpgrade* button = owner->purchaseButtons[size_t(other->deviceIndex)];
            g->SetFont(FONT_ARIAL_NUMS);
            g->SetColor(Color(255, 255, 255));
            g->WriteString(FormatWideString(L"%d", game->GetUpgradePrice('i', other->deviceIndex)),
                           static_cast<int>(button->x) + settings->simpleMakerCost.value_c_x,
                           static_cast<int>(button->y) + settings->simpleMakerCost.value_c_y, -1, 0);
        }
    g->PopState();
}

// ---------------------------------------------------------------------------
// The manager

SingleFoodMaker_Manager::SingleFoodMaker_Manager()
    : Kitchen_manager({&SingleFoodMaker_Manager::makers, &kSingleMakerRows, 'i', L"IDS_UPG_BW_SIMPLE_FOOD_EFFECTS"}) {
    type = kSingleFoodMakers;
    workSamples.fill(-1);
}

// The work loops were loaded for this level only.
SingleFoodMaker_Manager::~SingleFoodMaker_Manager() {
    DeleteSlots();
    for (int sample : workSamples)
        ReleaseWorkSound(sample);
}

TDevice* SingleFoodMaker_Manager::FindMakerByFood(int32_t itemType) const {
    for (SingleFoodMaker* maker : makers)
        if (maker->foodKind == (itemType - 100) / 3)
            return maker;
    return nullptr;
}

void SingleFoodMaker_Manager::AppendShownValues(std::vector<int32_t>& values) const {
    for (const SingleFoodMaker* maker : makers)
        if (maker->pickable)
            values.push_back(maker->foodKind);
}

int SingleFoodMaker_Manager::WorkSample(int32_t foodKind) const {
    return foodKind >= 0 && foodKind < SingleFoodMaker::kKinds ? workSamples[size_t(foodKind)] : -1;
}

void SingleFoodMaker_Manager::StartCodes(int32_t codes[kCodeSlots]) const {
    const Levels_Manager* modes = Levels_Manager::Get();
    std::fill(codes, codes + kCodeSlots, 0);
    if (modes->IsStory()) {
        if (const sLevel* level = CurrentLevel())
            CodeDigits(level->managerCodesA, position, codes);
    } else if (modes->IsSurvival()) {
        const int32_t survival[kCodeSlots] = {5, 5, 1, 1, 1};
        std::copy(survival, survival + kCodeSlots, codes);
    } else if (modes->IsRelax()) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        for (int k = 0; k < kCodeSlots; ++k)
            codes[k] = profile ? profile->GetInt(FormatWideString(L"RSingle_%d", k + 1), 0) : 0;
    }
    // A digit past 5 would make a maker of a level without a work time: it
    // is read as a maker for sale.
    for (int k = 0; k < kCodeSlots; ++k)
        if (codes[k] < 0 || codes[k] > kNoMaker) {
            KMiscTools::log("Quill::SingleFoodMaker_Manager::Init: WARNING : maker code %d in slot %d is read as 0",
                            codes[k], k + 1);
            codes[k] = 0;
        }
}

void SingleFoodMaker_Manager::Init() {
    int32_t codes[kCodeSlots];
    StartCodes(codes);
    const sLevel* level = CurrentLevel();
    const TXML_params* settings = TInstances::Get()->settings;
    int32_t highest = 1;
    for (int k = 0; k < kCodeSlots && makers.size() < size_t(kSlots); ++k) {
        if (codes[k] == kNoMaker)
            continue;
        const size_t index = makers.size();
        if (!level || index >= level->singleTypes.size()) {
            KMiscTools::log("Quill::SingleFoodMaker_Manager::Init: WARNING : the level names no food kind for maker "
                            "%d; it is not made",
                            int(index) + 1);
            continue;
        }
        AddMaker();
        SingleFoodMaker* maker = makers.back();
        maker->level = codes[k];
        const bool shown = codes[k] >= 1 && codes[k] <= 3;
        maker->pickable = shown;
        zones.back()->pickable = shown;
        maker->Init(level->singleTypes[index]);
        sUpgrade* button = purchaseButtons.back();
        if (settings) {
            button->x = maker->x + static_cast<float>(settings->simpleMakerCost.bttn_x);
            button->y = maker->y + static_cast<float>(settings->simpleMakerCost.bttn_y);
        }
        button->drawLayer = maker->drawLayer + 200;
        highest = std::max(highest, codes[k]);
    }
    tickPicture = DevicePicture("data/objects/tick");
    RefreshOrderPictures();
    purchaseLevel = highest;
    maxLevel = 3;
    SetupUpgrades();
    UpdatePurchaseButtons();
    LoadWorkSounds();
    TGame* game = TInstances::Get()->game;
    if (game && game->IsTutorialActive() && game->GetTutorialIndex() == kTutorialOfMakers)
        game->NextTutorialStep();
}

// One loop per food kind that a maker on the floor or for sale makes.
void SingleFoodMaker_Manager::LoadWorkSounds() {
    for (const SingleFoodMaker* maker : makers) {
        const int32_t kind = maker->foodKind;
        if ((!maker->pickable && !maker->offered) || kind < 0 || kind >= SingleFoodMaker::kKinds ||
            workSamples[size_t(kind)] != -1)
            continue;
        LoadWorkSound(workSamples[size_t(kind)], ProcessSound(kind));
    }
}

// Unlike the stoves' and the stations', a maker's zone keeps its manager:
// a right click on it takes back the maker's orders.
void SingleFoodMaker_Manager::AddMaker() {
    AddSlot();
    zones.back()->manager = this;
    purchaseButtons.back()->owner = this;
}

void SingleFoodMaker_Manager::SetupUpgrades() {
    int32_t codes[kCodeSlots] = {1, 1, 1, 1, 1};
    if (Levels_Manager::Get()->IsStory())
        if (const sLevel* level = CurrentLevel())
            CodeDigits(level->managerCodesB, position, codes);
    // Unlike a stove's or a station's, a negative digit (from characters
    // other than digits) leaves a shown maker's level as it is, as 5 to 9 do.
    for (int32_t& code : codes)
        if (code < 0)
            code = kNoMaker;
    ApplyAvailability(codes, TBonuses_manager::kFoodUpgrades2, TBonuses_manager::kFoodUpgrades3,
                      &SingleFoodMaker::LoadPictures);
}

void SingleFoodMaker_Manager::QueueOrder(int32_t makerIndex, int32_t variant) {
    for (size_t p = 0; p < queueMakers.size() && p < queueVariants.size(); ++p)
        if (queueMakers[p] == makerIndex && queueVariants[p] == variant)
            return;
    queueMakers.push_back(makerIndex);
    queueVariants.push_back(variant);
}

bool SingleFoodMaker_Manager::RemoveQueueEntry(int32_t queuePosition) {
    if (queuePosition < 0 || size_t(queuePosition) >= queueMakers.size() ||
        size_t(queuePosition) >= queueVariants.size())
        return false;
    queueMakers.erase(queueMakers.begin() + queuePosition);
    queueVariants.erase(queueVariants.begin() + queuePosition);
    return true;
}

void SingleFoodMaker_Manager::CancelQueuedOrder(int32_t makerIndex, int32_t variant) {
    if (queueMakers.size() != queueVariants.size())
        return;
    for (size_t p = 0; p < queueMakers.size(); ++p)
        if (queueMakers[p] == makerIndex && queueVariants[p] == variant) {
            RemoveQueueEntry(int32_t(p));
            return;
        }
}

void SingleFoodMaker_Manager::CancelMakerOrders(int32_t makerIndex) {
    if (queueMakers.size() != queueVariants.size())
        return;
    for (size_t p = queueMakers.size(); p-- > 0;)
        if (queueMakers[p] == makerIndex)
            RemoveQueueEntry(int32_t(p));
}

// The scene's right click on a maker of this manager.
void SingleFoodMaker_Manager::CancelQueuedOrders(int32_t slot) {
    if (SingleFoodMaker* maker = GetMaker(slot))
        maker->CancelQueuedOrders();
}

void SingleFoodMaker_Manager::ClearQueuedOrders() {
    queueMakers.clear();
    queueVariants.clear();
}

void SingleFoodMaker_Manager::ClearTakenMarks() {
    for (SingleFoodMaker* maker : makers)
        maker->lastRemovedId = -1;
}

// A queued order calls a worker only while nothing flies over the floor
// and the hand does not hold the item just taken from the maker (the
// player may be putting it back).
void SingleFoodMaker_Manager::Update() {
    for (SingleFoodMaker* maker : makers)
        maker->Update();
    TGame* game = TInstances::Get()->game;
    const std::vector<int32_t> queued = queueMakers;
    for (size_t p = 0; p < queued.size() && p < queueVariants.size(); ++p) {
        SingleFoodMaker* maker = GetMaker(queued[p]);
        const int32_t variant = queueVariants[p];
        if (!maker || !game || variant < 0 || variant >= SingleFoodMaker::kVariants)
            continue;
        const bool needed = maker->slots[size_t(variant)] == -1 && game->CountFlyingItems() == 0 &&
                            (game->heldItemId == -1 || game->heldItemId != maker->lastRemovedId);
        if (!needed || maker->worker || staff.empty() || maker->busy || maker->staffCallPending)
            continue;
        if (Staff* member = game->staff ? game->staff->SendStaffToDevice(maker) : nullptr)
            maker->RouteStaff(member, int32_t(p));
    }
    UpdatePurchaseButtons();
}

void SingleFoodMaker_Manager::ClearButtonPresses() {
    for (SingleFoodMaker* maker : makers)
        for (auto& button : maker->buttons)
            button->hovered = false;
}

// The assigned workers join the list from the second call on, and not
// while the hand holds something unless the caller asks for them.
void SingleFoodMaker_Manager::CollectDevices(std::vector<Object*>& list, bool withItems) {
    const TGame* game = TInstances::Get()->game;
    CollectSlots(list, collectStaff && !(game && game->heldItemId != -1 && !withItems));
    collectStaff = true;
}

// The order tables show the single foods of the makers by maker.
void SingleFoodMaker_Manager::RefreshOrderPictures() const {
    TGame* game = TInstances::Get()->game;
    if (game && game->articles)
        game->articles->UpdateSingleFoodLevels();
}

// The queue's ticks, numbered over the whole queue, then the signs of the
// makers the level does not let the player have.
void SingleFoodMaker_Manager::Draw(Graphics* g) {
    QuillImage* tick = tickPicture.Get();
    for (size_t i = 0; i < queueMakers.size() && i < queueVariants.size(); ++i) {
        const SingleFoodMaker* maker = GetMaker(queueMakers[i]);
        const int32_t variant = queueVariants[i];
        if (!maker || variant < 0 || size_t(variant) >= maker->buttons.size())
            continue;
        const SingleFoodMaker::sButtons& button = *maker->buttons[size_t(variant)];
        const int bx = static_cast<int>(button.x), by = static_cast<int>(button.y);
        if (tick)
            g->DrawImage(tick, bx, by);
        g->SetFont(FONT_ARIAL_NUMS);
        g->SetColor(Color(255, 255, 255, 255));
        // The number sits at the tick's lower right, drawn back inside the
        // screen at the counters of the right-hand column.
        const std::wstring number = FormatWideString(L"%d", int(i + 1));
        const int half = FONT_ARIAL_NUMS ? FONT_ARIAL_NUMS->StringWidth(number) / 2 : 0;
        g->WriteString(number, std::min(bx + kQueueNumberDx, kScreenRight - kEdgeMargin - half), by + kQueueNumberDy,
                       -1, 0);
    }
    DrawOutOfOrderSigns(g);
}

} // namespace Quill
