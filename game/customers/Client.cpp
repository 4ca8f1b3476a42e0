#include "game/customers/Client.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Rand.h"
#include "game/customers/Bonus_candies.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <string>

namespace Quill {

namespace {

constexpr float kStreetY = 80.0f;
constexpr float kStreetMargin = 100.0f;
constexpr int kAppetiteFull = 100;
// The patience bar in the mood bubble: its corner and height.
constexpr int kBarX = 28, kBarY = 27, kBarHeight = 9;

ImageRef LoadPicture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

const char* MoodPicturePath(int mood) {
    switch (mood) {
    case Client::kGood:
        return "data/clients/good_smile";
    case Client::kMiddle:
        return "data/clients/middle_smile";
    default:
        return "data/clients/bad_smile";
    }
}

} // namespace

// The smiles' effects ride on the movers: they are stopped (which lets go
// of the movers) before the movers go.
Client::~Client() {
    EndSmileFlights();
}

// ---------------------------------------------------------------------------
// Rules

int Client::MoodOf(int level, int patienceTicks) {
    patienceTicks = std::max(patienceTicks, 1);
    if (level >= 2 * patienceTicks / 3)
        return kBad;
    if (level < patienceTicks / 3)
        return kGood;
    return kMiddle;
}

// Figures grow as they come down the screen, full size from y 240.
float Client::DepthScale(float footY) {
    return footY <= 240.0f ? 0.625f + 0.0019736842f * (footY - 50.0f) : 1.0f;
}

// A client level with the exit keeps its own x: the line meets the floor
// line nowhere useful, and the division would be by zero.
float Client::FloorLineX(float px, float py, float floorLineY, float exitX, float exitY) {
    if (py == exitY)
        return px;
    return px - (py - floorLineY) / (py - exitY) * (px - exitX);
}

int Client::PatienceBarFill(int level, int patienceTicks, int length) {
    patienceTicks = std::max(patienceTicks, 1);
    const int into = level % patienceTicks; // -1 before the wait: a full bar
    return static_cast<int>(static_cast<float>(patienceTicks - into) / static_cast<float>(patienceTicks) *
                            static_cast<float>(length));
}

// ---------------------------------------------------------------------------
// Set-up

int Client::ChooseType(Clients_manager* owner) {
    const int choice = settings ? settings->mClientTypeChoice : -1;
    const int types = settings ? static_cast<int>(settings->mClientSpeeds.size()) : 0;
    if (choice >= 1 && choice <= 10 && choice <= types)
        return choice - 1;
    if (choice != -1 && choice != -10)
        KMiscTools::log("Quill::Client::Setup: WARNING : the client type choice %d names no type; the manager chooses",
                        choice);
    if (choice == -10 && owner) {
        const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
        std::vector<int>& sequence = owner->typeSequence;
        for (size_t tried = 0; tried < sequence.size(); ++tried) {
            if (owner->typeIndex >= static_cast<int>(sequence.size()))
                owner->typeIndex = 0;
            const int candidate = sequence[size_t(owner->typeIndex++)];
            const std::string look = owner->StageLook(candidate, stage);
            if (!look.empty() && look[0] != '-')
                return candidate;
        }
        KMiscTools::log("Quill::Client::Setup: WARNING : no client type comes in stage %d; the manager chooses", stage);
    }
    return owner ? owner->ChooseClientType() : 0;
}

void Client::Setup(Clients_manager* owner) {
    manager = owner;
    faceMood = kGood;
    faceShown = false;
    faceTimer = 100;
    hasOrdered = settlePending = false;

    x = -kStreetMargin;
    if (Rand(2) == 1)
        x = kScreenWidth + kStreetMargin;
    y = kStreetY;

    type = ChooseType(owner);
    const size_t t = static_cast<size_t>(type);

    frameDx = frameDy = frameWidth = frameHeight = 0;
    state = kStrolling;
    facing = previousFacing = kRight;
    scale = 0.8f;
    LoadLooks();

    speed = settings ? SettingAt(settings->mClientSpeeds, t) : 1.0f;
    walking = true;
    letterCode = 'N';
    tableIndex = -1;
    doorWaitLimit = kDoorWaitLimit;
    doorWaitTicks = 0;
    pathX = {kScreenWidth - x};
    pathY = {kStreetY + Rand(11.0f)};

    if (settings) {
        const int low = SettingAt(settings->mClientEatingTimeMin, t);
        const int high = SettingAt(settings->mClientEatingTimeMax, t);
        eatTime = low + static_cast<int>(Rand(1.0f) * static_cast<float>(high - low));
    }
    seated = false;
    eatTicks = 0;
    takeAway = Rand(3) == 0;

    // Hearts and patience: the comfort of the room picks the Delta; a
    // comfort past the four values takes the nearest one.
    heartCount = settings ? SettingAt(settings->mClientHeartCounts, t) : 1;
    heartsLeft = heartCount - 1;
    int comfort = game && game->interior ? game->interior->GetComfortLevel() : 0;
    comfort = std::clamp(comfort, 0, 3);
    const std::vector<int32_t> deltas = settings ? SettingAt(settings->mClientHeartDeltas, t) : std::vector<int32_t>{};
    patience = SettingAt(deltas, size_t(comfort));
    if (owner && Levels_Manager::Get()->IsSurvival())
        patience = owner->SurvivalPatience(patience);
    patience = std::max(patience, 1);
    waitingLevel = -1;

    hunger = (settings ? SettingAt(settings->mClientHungryValues, t) : 0) + 10 * (game ? game->smileLevel : 0);

    foodOnTheWay = false;
    tableSide = -1;
    thinking = false;
    thinkTicks = 0;
    if (settings) {
        const int low = SettingAt(settings->mClientThinkTimeMin, t);
        const int high = SettingAt(settings->mClientThinkTimeMax, t);
        thinkTime = low + static_cast<int>(Rand(1.0f) * static_cast<float>(high - low));
    }
    thinkHold = true;
    shownMood = kGood;
    moodAnimator = TKeyframeAnimator();
    moodAnimator.image = GetMoodPicture(true);
    coinEffect = -1;
    coinFlying = false;
    savedState = -1;
    reactionDone = smilesPending = false;
    bill = 0;
}

void Client::LoadLooks() {
    const char* const moods[3] = {"up", "middle", "down"};
    for (int m = 0; m < 3; ++m) {
        moodPictures[m][0] = LoadPicture(std::string("data/clients/smile_") + moods[m] + "3");
        moodPictures[m][1] = LoadPicture(std::string("data/clients/smile_") + moods[m] + "_1");
    }
    freezeDelay = settings ? SettingAt(settings->mClientFreezeDelays, size_t(type)) : 0;
    freezeTicks = 0;
    animRunning = false;
    looks.clear();
    lookFolder.clear();
    if (!settings || !manager)
        return;
    const std::string look = manager->StageLook(type, Levels_Manager::Get()->GetStageOfLevel(-1));
    // A look is one character naming a folder; anything that could leave
    // the data folder is refused.
    if (look.empty() || look[0] == '-' || look[0] == '/' || look[0] == '.' || look[0] == '\\') {
        if (!look.empty() && look[0] != '-')
            KMiscTools::log("Quill::Client::LoadLooks: WARNING : look \"%s\" of type %d refused", look.c_str(), type);
        return;
    }
    lookFolder = "data/client_" + std::to_string(type + 1) + "_" + look.substr(0, 1);
    looks.resize(ClientAnim::Count);
    for (int a = 0; a < ClientAnim::Count; ++a) {
        const sClientAnimLists& lists = settings->mClientAnims[size_t(a)];
        const std::string image = SettingAt(lists.image, size_t(type));
        if (image.empty())
            continue;
        Anim& anim = looks[size_t(a)];
        anim.picture = LoadPicture(lookFolder + "/" + image);
        if (QuillImage* picture = anim.picture.Get()) {
            // The walks share walk_S's grid when they give none; grids of 0
            // read as 1, as a cel count of 0 would never wrap.
            int rows = SettingAt(lists.rows, size_t(type)), cols = SettingAt(lists.cols, size_t(type));
            const bool walk = a >= ClientAnim::walk_S && a <= ClientAnim::walk_food_W;
            if (walk && rows <= 0 && cols <= 0) {
                const sClientAnimLists& south = settings->mClientAnims[ClientAnim::walk_S];
                rows = SettingAt(south.rows, size_t(type));
                cols = SettingAt(south.cols, size_t(type));
            }
            picture->SetRows(std::max(rows, 1));
            picture->SetCols(std::max(cols, 1));
        }
        // The middle pose is one cel without a delay: it plays on the
        // frame its rest ends.
        anim.delay = a == ClientAnim::middle ? -1 : SettingAt(lists.delay, size_t(type));
        const int freeze = SettingAt(lists.freezeFrame, size_t(type));
        anim.freezeFrame = freeze > 0 ? freeze : -1;
    }
    shadowImage = LoadPicture("data/chars/shadow");
    const sClientAnimLists& eating = settings->mClientAnims[ClientAnim::eating_1];
    const std::string hand = SettingAt(eating.handImage, size_t(type));
    if (!hand.empty())
        eatingHand = LoadPicture(lookFolder + "/" + hand);
    if (QuillImage* picture = eatingHand.Get()) {
        picture->SetRows(std::max(SettingAt(eating.handRows, size_t(type)), 1));
        picture->SetCols(std::max(SettingAt(eating.handCols, size_t(type)), 1));
    }
}

// ---------------------------------------------------------------------------
// The tick

void Client::Update() {
    if (state == kGone)
        return;
    UpdateFace();
    if (IsWaiting())
        GrowWaitingLevel();
    if (!walking)
        RunStateHandler();
    if (IsWaiting())
        UpdateHearts();
    if (state == kStrolling)
        UpdateAppetite();
    UpdateThinking();
    if (settlePending)
        SettleOnLeave();
    PayBill();
    TakeBonusTableItem();
}

void Client::RunStateHandler() {
    switch (state) {
    case kAtDoor:
        UpdateLookingForOrder();
        break;
    case kAtOrder:
        UpdateAtOrder();
        break;
    case kEating:
        UpdateEating();
        break;
    case kReacting:
        UpdateReacting();
        break;
    case kStrolling:
        UpdateWalkOff();
        break;
    case kToExit:
        UpdateLeaving();
        break;
    case kQueued:
        UpdateQueued();
        break;
    case kOffScreen:
        // A smile still on its way lands as the customer goes: the mood it
        // left with counts even when the walk off was the quicker.
        if (settlePending) {
            EndSmileFlights();
            SettleOnLeave();
        }
        state = kGone;
        break;
    case kWalkingOut:
        UpdateWalkingOut();
        break;
    default:
        break;
    }
}

void Client::UpdateFace() {
    const int mood = GetMood();
    if (mood != faceMood) {
        faceImage = LoadPicture(MoodPicturePath(mood));
        const bool better = (faceMood == kMiddle && mood == kGood) || (faceMood == kBad && mood == kMiddle);
        if (!better)
            faceShown = true;
    }
    if (faceShown && --faceTimer <= 0) {
        faceTimer = 100;
        faceShown = false;
    }
    faceMood = mood;
}

bool Client::IsWaiting() const {
    if (game && game->IsTutorialActive())
        return false;
    if (state == kAtOrder)
        return !foodOnTheWay && atOrder && !thinking && !walking;
    if (seated || walking)
        return false;
    switch (state) {
    case kAtDoor:
    case kDancing:
    case kStrolling:
    case kToExit:
    case kGone:
    case kOffScreen:
    case kReacting:
        return false;
    default:
        return true;
    }
}

// On an upgraded client floor one waiting tick in eleven does not count.
void Client::GrowWaitingLevel() {
    const bool upgradedFloor = game && game->interior && game->interior->floorPart && game->interior->floorPart->bought;
    if (!upgradedFloor) {
        ++waitingLevel;
        return;
    }
    if (floorTicks < 10) {
        ++floorTicks;
        ++waitingLevel;
    } else {
        floorTicks = 0;
    }
}

void Client::UpdateHearts() {
    if (waitingLevel <= 0 || waitingLevel % patience != 0)
        return;
    --heartsLeft;
    waitingLevel = 1;
    // Once the restaurant has closed, a customer still waiting starts no
    // other heart: its bar shows all the patience it has left, and the
    // closing waits on it no longer than that.
    if (game && game->goalsComplete)
        heartsLeft = -1;
    if (heartsLeft >= 0)
        return;
    waitingLevel = patience + 1;
    PlayVoice(1);
    if (state == kAtOrder)
        ReleaseOrder();
    if (state == kAtDoor && game)
        game->entranceBusy = false;
    seated = false;
    Leave('x');
}

// The order position given up lets the next client in.
void Client::ReleaseOrder() {
    if (!game || !game->articles)
        return;
    Client_Article_Manager* orders = game->articles;
    if (Client_Article* order = orders->GetOrder(targetIndex))
        order->DecClients();
    if (Client_Article* order = orders->GetOrder(orders->FindOrderOfClient(id)))
        order->FreeClient(id);
}

// Appetite grows every tenth tick of the scene while strolling.
void Client::UpdateAppetite() {
    if (!game || game->updateCount % 10 != 0)
        return;
    hunger = std::min(hunger + 1, kAppetiteFull);
    if (hunger < kAppetiteFull || game->entranceBusy)
        return;
    pathX.clear();
    pathY.clear();
    if (game->goalsComplete) {
        state = kOffScreen;
        WalkOffScreen();
    } else if (game->finishingLevel) {
        takeAway = true;
        state = kWalkingOut;
        PathTo(FloorLineX(x, y, game->floorLineY, game->exitX, game->exitY), game->floorLineY);
    } else {
        state = kQueued;
        if (manager)
            ++manager->queueLength;
        PathTo(game->exitX - 50.0f, game->exitY);
    }
    walking = true;
}

void Client::UpdateWalkOff() {
    const float middle = kScreenWidth / 2.0f;
    if (x == middle)
        return;
    const float streetY = 40.0f + Rand(10.0f);
    PathTo(x < middle ? kScreenWidth + 200.0f - Rand(51.0f) : Rand(51.0f) - 200.0f, streetY);
    walking = true;
}

void Client::WalkOffScreen() {
    const float offX = Rand(2) == 1 ? kScreenWidth + 200.0f - Rand(51.0f) : Rand(51.0f) - 200.0f;
    PathTo(offX, 50.0f + Rand(10.0f));
}

void Client::EnterQueueForTutorial() {
    x = 435.0f;
    y = 124.0f;
    pathX.clear();
    pathY.clear();
    UpdateQueued();
    hunger = 100;
    waitingLevel = 0;
    takeAway = true;
    thinkTime = 0;
    if (manager)
        ++manager->queueLength;
}

void Client::PathTo(float px, float py) {
    pathX.push_back(px);
    pathY.push_back(py);
}

void Client::Leave(char reason) {
    const bool finishing = game && game->finishingLevel;
    if (reason == 'x' || (reason == 'e' && finishing)) {
        takeAway = true;
        if (state == kAtDoor) {
            state = kToExit;
            if (manager)
                --manager->queueLength;
            if (game)
                PathTo(game->exitX, game->exitY);
        } else {
            state = kWalkingOut;
            if (game)
                PathTo(FloorLineX(x, y, game->floorLineY, game->exitX, game->exitY), game->floorLineY);
        }
    } else if (reason == 'e') {
        state = kQueued;
        if (manager)
            ++manager->queueLength;
        if (game)
            PathTo(game->exitX - 50.0f, game->exitY);
    }
    walking = true;
}

void Client::UpdateQueued() {
    if (!game)
        return;
    if (game->goalsComplete) {
        state = kToExit;
        if (manager)
            --manager->queueLength;
        PathTo(game->exitX, game->exitY);
        return;
    }
    const int free = game->articles ? game->articles->FindFreeOrderPosition() : -1;
    RequestDoor();
    if (free != -1) {
        GoToOrder(free);
        return;
    }
    state = kAtDoor;
    walking = false;
    if (game->entranceBusy)
        Leave('x');
    else
        game->entranceBusy = true;
}

// Someone at the entrance: the door opens, or stays open.
void Client::RequestDoor() {
    if (game && game->interior)
        game->interior->doorRequest = true;
}

void Client::UpdateLookingForOrder() {
    RequestDoor();
    // The restaurant has closed: the customer at the door goes, as those
    // queueing behind it do.
    if (game && game->goalsComplete) {
        game->entranceBusy = false;
        Leave('x');
        return;
    }
    const int free = game && game->articles ? game->articles->FindFreeOrderPosition() : -1;
    if (free != -1) {
        game->entranceBusy = false;
        GoToOrder(free);
        return;
    }
    // The door wait is counted in frames; ticks come 5/3 as often.
    if (++doorWaitTicks > 5 * doorWaitLimit / 3) {
        Leave('x');
        if (game)
            game->entranceBusy = false;
        pathX.clear();
        pathY.clear();
        walking = false;
    }
}

void Client::GoToOrder(int index) {
    state = kAtOrder;
    Client_Article* order = game && game->articles ? game->articles->GetOrder(index) : nullptr;
    if (order) {
        TakeClientSlot(order, order->SlotX(order->clientCount), order->SlotY(order->clientCount), 'N');
        targetIndex = order->deviceIndex;
    }
    if (!(game && game->IsTutorialActive() && id == 0 && game->GetTutorialIndex() == 1))
        PlayVoice(0);
}

void Client::TakeClientSlot(TDevice_client* part, float slotX, float slotY, char slotFacing) {
    const int n = part->clientCount;
    PathTo(slotX, slotY);
    walking = true;
    letterCode = slotFacing;
    if (n >= 0 && n < static_cast<int>(part->slots.size()))
        part->slots[size_t(n)] = id;
    part->IncClients();
}

void Client::UpdateWalkingOut() {
    if (!game || y > game->floorLineY || smilesPending)
        return;
    smilesPending = true;
    state = kToExit;
    if (manager)
        --manager->queueLength;
    PathTo(game->exitX, game->exitY);
    walking = true;
    settlePending = true;
    LaunchMoodSmile();
}

void Client::UpdateLeaving() {
    state = kOffScreen;
    RequestDoor();
    WalkOffScreen();
    walking = true;
    if (!game)
        return;
    if (mainDishes.empty() || mainDishes.front() == -2)
        ++game->servedClients;
    else
        game->RemoveSmiles(0);
}

// ---------------------------------------------------------------------------
// Smiles

// A good or bad mood sends its smile from the bubble to the meter; the
// smiles are given once every flight has landed.
void Client::LaunchMoodSmile() {
    const int mood = GetMood();
    if (mood == kMiddle || !game || !game->particles || !settings)
        return;
    auto* mover = new TPointMover();
    mover->SetSpeeds(0.02f, 1.0f, 20.0f);
    mover->SetPath(static_cast<float>(moodAnimator.baseX + 18), static_cast<float>(moodAnimator.baseY + 31),
                   static_cast<float>(settings->mSmileEffectX), static_cast<float>(settings->mSmileEffectY));
    mover->curveAxis = mood == kGood ? 1 : -1;
    game->particles->SetImage(LoadPicture(mood == kGood ? "data/ui/smile" : "data/ui/smile_down"));
    const int effect = game->particles->AddEffect(6, mover->GetX(), mover->GetY(), true);
    flyingSmiles.push_back({mover, effect});
}

void Client::StepFlyingSmiles(float frameTime) {
    for (size_t i = 0; i < flyingSmiles.size();) {
        FlyingSmile& smile = flyingSmiles[i];
        if (!smile.mover->Step(frameTime)) {
            ++i;
            continue;
        }
        if (game && game->particles)
            game->particles->StopEffect(smile.effect);
        delete smile.mover;
        flyingSmiles.erase(flyingSmiles.begin() + static_cast<long>(i));
    }
}

void Client::LaunchCoin(int px, int py) {
    if (!game || !game->particles || !settings)
        return;
    ImageRef coin = LoadPicture("data/ui/coin");
    if (QuillImage* picture = coin.Get()) {
        picture->SetRows(4);
        picture->SetCols(5);
    }
    game->particles->SetImage(coin);
    game->particles->SetFrameDelay(10);
    coinEffect = game->particles->SpawnFlyingEffect(0, static_cast<float>(px), static_cast<float>(py),
                                                    static_cast<float>(settings->mMoneyEffectX),
                                                    static_cast<float>(settings->mMoneyEffectY), 6.0f, 'F');
    coinFlying = true;
}

void Client::PayBill() {
    if (!coinFlying || !game || (game->particles && game->particles->IsEffectActive(coinEffect)))
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Money_fly, true);
    coinFlying = false;
    game->AddMoney(bill);
}

void Client::EndSmileFlights() {
    TParticleManager* particles = game ? game->particles : nullptr;
    for (FlyingSmile& smile : flyingSmiles) {
        if (particles)
            particles->StopEffect(smile.effect);
        delete smile.mover;
    }
    flyingSmiles.clear();
}

void Client::SettleOnLeave() {
    if (!flyingSmiles.empty())
        return;
    settlePending = false;
    if (!smilesPending)
        return;
    smilesPending = false;
    GiveSmiles();
    if (GetMood() == kBad && game)
        game->badMoodLeft = true;
}

void Client::GiveSmiles() {
    if (!game)
        return;
    if (heartsLeft > 0)
        game->AddSmiles(heartsLeft);
    const int mood = GetMood();
    if (mood == kGood) {
        if (game->soundPlayer)
            game->soundPlayer->PlaySound(SFX_Smile, true);
        game->AddSmiles(1);
    } else if (mood == kBad) {
        if (game->soundPlayer)
            game->soundPlayer->PlaySound(SFX_Anti_smile, true);
        game->RemoveSmiles(1);
    }
}

void Client::PlayVoice(int kind) {
    if (manager)
        manager->PlayClientVoice(type, kind);
}

// ---------------------------------------------------------------------------
// The frame

void Client::UpdateF(float frameTime) {
    if (state == kGone)
        return;
    StepAnimation();
    StepFlyingSmiles(frameTime);
    if (walking) {
        UpdatePath(frameTime);
        scale = DepthScale(y);
    }
    RestAfterTurn();
    PlaceMood();
}

void Client::RestAfterTurn() {
    if (!walking)
        facing = kStanding;
    if (facing != previousFacing)
        animRunning = false;
    previousFacing = facing;
}

// What the figure shows: the state's own animation (eating, joy, dance),
// else a walk that carries the food or the tray once the order is served,
// else a standing pose: holding the tray once everything is served,
// otherwise the mood's pose (thinking or standing when good, worried when
// middle, angry when bad).
int Client::AnimationFor(bool* mirror) const {
    *mirror = false;
    if (state == kEating && eatTicks > 0) {
        *mirror = tableSide == 2;
        return ClientAnim::eating_1;
    }
    if (state == kReacting)
        return ClientAnim::joy;
    if (state == kDancing)
        return ClientAnim::dance;
    if (walking) {
        // 0 empty-handed, 1 the food taken away, 2 the tray to a table. A
        // client who has eaten walks out empty-handed; one with its order
        // unserved has nothing to carry.
        int carry = 0;
        if (mainDishes.empty() && extras.empty()) {
            if (takeAway)
                carry = 1;
            else if (state != kToExit && state != kOffScreen)
                carry = 2;
            else
                carry = eatTicks > 0 ? 0 : 1;
        }
        static constexpr int kWalks[3][3] = {
            {ClientAnim::walk_S, ClientAnim::walk_N, ClientAnim::walk_E},
            {ClientAnim::walk_food_S, ClientAnim::walk_food_N, ClientAnim::walk_food_E},
            {ClientAnim::walk_tray_S, ClientAnim::walk_tray_N, ClientAnim::walk_tray_E},
        };
        const int way = facing == kDown ? 0 : facing == kUp ? 1 : 2;
        *mirror = facing == kLeft;
        return kWalks[carry][way];
    }
    if (!ShowsMoodPose())
        return state == kWalkingOut || state == kToExit ? ClientAnim::walk_N : ClientAnim::stand_tray;
    switch (GetMood()) {
    case kGood:
        return thinking ? ClientAnim::stand_thinking : ClientAnim::stand;
    case kMiddle:
        // A standing play already under way ends before the worry shows.
        return shownMood == kGood && animRunning ? ClientAnim::stand : ClientAnim::middle;
    default:
        return ClientAnim::fury;
    }
}

bool Client::ShowsMoodPose() const {
    const bool ownAnimation = (state == kEating && eatTicks > 0) || state == kReacting || state == kDancing;
    return !ownAnimation && !walking && !(mainDishes.empty() && AreExtrasServed());
}

// A standing customer whose mood has changed shows it in its bubble; it
// grumbles once as it turns from good to worried and once more as it turns
// from worried to angry.
int Client::ChooseAnimation(bool* mirror) {
    const int anim = AnimationFor(mirror);
    if (!ShowsMoodPose())
        return anim;
    const int mood = GetMood();
    if ((anim == ClientAnim::middle && shownMood == kGood) || (anim == ClientAnim::fury && shownMood == kMiddle))
        PlayVoice(3);
    if (mood != shownMood) {
        shownMood = mood;
        moodAnimator.image = GetMoodPicture(true);
    }
    return anim;
}

bool Client::IsRestingAnimation(int anim) {
    return anim == ClientAnim::fury || anim == ClientAnim::stand || anim == ClientAnim::middle ||
           anim == ClientAnim::stand_tray;
}

// One frame of the animation. The standing poses play once and rest for
// the type's freeze delay between plays; the others play on. A cel lasts
// until more than 5/3 of its delay in frames has passed (the delays count
// ticks of 10 ms). The thinking animation holds on its freeze cel while
// the client still studies the menu; a play that reaches its last cel ends
// the thinking (the order is chosen) and, in joy, the reaction. A look
// without a picture counts as one cel, so a client whose pictures are
// missing still orders and leaves.
void Client::StepAnimation() {
    bool mirror = false;
    const int anim = ChooseAnimation(&mirror);
    if (!IsRestingAnimation(anim))
        animRunning = true;
    else if (!animRunning && ++freezeTicks > freezeDelay) {
        freezeTicks = 0;
        animRunning = true;
    }
    if (!animRunning)
        return;
    const Anim* a = anim < static_cast<int>(looks.size()) ? &looks[size_t(anim)] : nullptr;
    const float delay = static_cast<float>(a ? a->delay : 0);
    if (static_cast<float>(++animTicks) <= 5.0f / 3.0f * delay)
        return;
    animTicks = 0;
    if (anim == ClientAnim::stand_thinking && thinkHold) {
        animFrame = std::min(animFrame + 1, std::max(a ? a->freezeFrame : 0, 0));
        return;
    }
    const QuillImage* picture = a ? a->picture.Get() : nullptr;
    const int cels = picture ? std::max(picture->GetCols() * picture->GetRows(), 1) : 1;
    if (++animFrame < cels)
        return;
    animFrame = 0;
    animRunning = false;
    FinishThinking();
    if (state == kReacting)
        reactionDone = true;
}

void Client::RestartAnimation() {
    animFrame = 0;
    animTicks = 0;
}

QuillImage* Client::CurrentPicture(bool* mirror) const {
    const int anim = AnimationFor(mirror);
    if (state == kGone || anim >= static_cast<int>(looks.size()))
        return nullptr;
    return looks[size_t(anim)].picture.Get();
}

// The frame index is not reset when the animation changes: an index left
// by a longer animation names no cel of the new one, and the body stays
// blank until the next advance wraps the index to 0.
QuillImage* Client::CurrentCel(Rect* source, bool* mirror) const {
    QuillImage* picture = CurrentPicture(mirror);
    if (!picture)
        return nullptr;
    const int cols = std::max(picture->GetCols(), 1), rows = std::max(picture->GetRows(), 1);
    if (animFrame < 0 || animFrame / cols >= rows)
        return nullptr;
    *source = picture->GetCelRect(animFrame % cols, animFrame / cols);
    return picture;
}

// The body stands on (x, y), centred, at its scale.
Rect Client::BodyRect() const {
    bool mirror = false;
    const QuillImage* picture = CurrentPicture(&mirror);
    if (!picture)
        return Rect(static_cast<int>(x), static_cast<int>(y), 0, 0);
    const int w = static_cast<int>(static_cast<float>(picture->GetCelWidth()) * scale);
    const int h = static_cast<int>(static_cast<float>(picture->GetCelHeight()) * scale);
    return Rect(static_cast<int>(x) - w / 2, static_cast<int>(y) - h, w, h);
}

Rect Client::FrameBox(int anim) const {
    Rect box;
    if (settings && anim >= 0 && anim < ClientAnim::Count)
        box = SettingAt(settings->mClientAnims[size_t(anim)].rect, size_t(type));
    return Rect(static_cast<int>(static_cast<float>(box.x) * scale),
                static_cast<int>(static_cast<float>(box.y) * scale),
                static_cast<int>(static_cast<float>(box.width) * scale),
                static_cast<int>(static_cast<float>(box.height) * scale));
}

// The shadow, the body over it and the mood bubble; while the upgrade buy
// window is open no customer shows at all.
void Client::Draw(Graphics* g) {
    if (!g || state == kGone)
        return;
    bool mirror = false;
    ChooseAnimation(&mirror);
    if (game && game->buyWindowOpen)
        return;
    g->PushState();
    DrawShadow(g);
    Rect source;
    if (QuillImage* picture = CurrentCel(&source, &mirror))
        g->DrawImageMirror(picture, BodyRect(), source, mirror);
    DrawMood(g);
    g->PopState();
}

// The shadow is centred on the foot point at the customer's scale.
void Client::DrawShadow(Graphics* g) {
    QuillImage* shadow = shadowImage.Get();
    if (!shadow)
        return;
    const float w = static_cast<float>(shadow->GetWidth()) * scale;
    const float h = static_cast<float>(shadow->GetHeight()) * scale;
    g->DrawImageScaled(
        shadow,
        Rect(static_cast<int>(x - w / 2.0f), static_cast<int>(y - h / 2.0f), static_cast<int>(w), static_cast<int>(h)),
        Rect(0, 0, shadow->GetWidth(), shadow->GetHeight()));
}

ImageRef Client::GetMoodPicture(bool first) const {
    const int mood = GetMood();
    const int m = mood == kMiddle ? 1 : mood == kBad ? 2 : 0;
    return moodPictures[m][first ? 0 : 1];
}

// The bubble stands at the first heart point from the corner of the
// figure's frame box, whose bottom centre is the foot point; its click zone
// and the smile it sends start there. It moves with the figure's frame,
// drawn or not, and stays where it was while no bubble shows.
void Client::PlaceMood() {
    if (!MoodShows())
        return;
    bool mirror = false;
    const sPoint heart = settings ? SettingAt(settings->clientSmilePoints, 0) : sPoint{};
    sPoint corner = MoodCorner(FrameBox(AnimationFor(&mirror)), x, y, heart);
    if (const QuillImage* bubble = moodAnimator.image.Get(); bubble && game)
        corner = KeepMoodClear(corner, bubble->GetWidth(), bubble->GetHeight(), game->HudBoards());
    moodAnimator.baseX = corner.x;
    moodAnimator.baseY = corner.y;
}

// A bubble that would hang over a signboard stands just under it instead:
// over the board it hid the board's numbers' ground and lay under them.
sPoint Client::KeepMoodClear(sPoint corner, int width, int height, const std::vector<Rect>& boards) {
    for (const Rect& board : boards) {
        const bool over = corner.x < board.x + board.width && board.x < corner.x + width &&
                          corner.y < board.y + board.height && board.y < corner.y + height;
        if (over)
            corner.y = board.y + board.height;
    }
    return corner;
}

sPoint Client::MoodCorner(const Rect& box, float footX, float footY, sPoint heart) {
    const int left = static_cast<int>(footX - static_cast<float>(box.width / 2 + box.x));
    const int top = static_cast<int>(footY - static_cast<float>(box.height + box.y));
    return sPoint{box.x + heart.x + left, box.y + heart.y + top};
}

bool Client::MoodShows() const {
    return heartCount > 0 && state != kAtDoor && state != kEating && state != kStrolling && state != kQueued &&
           state != kOffScreen;
}

Rect Client::MoodZone() const {
    return MoodZoneAt(sPoint{moodAnimator.baseX, moodAnimator.baseY});
}

Rect Client::PatienceBarArea() const {
    return PatienceBarAt(sPoint{moodAnimator.baseX, moodAnimator.baseY},
                         manager ? manager->GetPatienceBarLength() : 26);
}

Rect Client::MoodZoneAt(sPoint corner) {
    return Rect(corner.x + 3, corner.y + 15, 58, 32);
}

Rect Client::PatienceBarAt(sPoint corner, int length) {
    return Rect(corner.x + kBarX, corner.y + kBarY, length, kBarHeight);
}

// The bubble shows over a customer waiting, dancing, reacting or walking
// out; the patience bar of the current heart shrinks in it as the heart's
// patience runs out, in the mood's colour. A souring mood's face pops out
// of the bubble's place whether the bubble shows or not, so a customer
// walking off in a temper still shows it.
void Client::DrawMood(Graphics* g) {
    if (!MoodShows())
        return;
    if (moodAnimator.running.empty())
        moodAnimator.SetPreset6();
    const bool shown = walking ? state == kWalkingOut : state != kStrolling && state != kToExit;
    if (shown)
        DrawBubble(g);
    DrawPoppingFace(g);
}

void Client::DrawBubble(Graphics* g) {
    moodAnimator.Draw(g, -1, 0, 0);
    QuillImage* bar = GetMoodPicture(false).Get();
    if (!bar || heartsLeft < 0 || heartsLeft >= heartCount)
        return;
    const Rect area = PatienceBarArea();
    const int length = PatienceBarFill(waitingLevel, patience, area.width);
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, manager ? manager->faceAlpha : 255));
    g->DrawImage(bar, area.x, area.y, Rect(16, 3, length, kBarHeight));
    g->PopState();
}

// A souring mood's face pops out of the bubble: it grows from 0.04 to 3.96
// times its size as it fades.
void Client::DrawPoppingFace(Graphics* g) {
    QuillImage* face = faceImage.Get();
    if (!faceShown || !face)
        return;
    const float grow = static_cast<float>(100 - faceTimer % 100) / 25.0f;
    const float w = static_cast<float>(face->GetWidth()), h = static_cast<float>(face->GetHeight());
    const float cx = static_cast<float>(moodAnimator.baseX) + 1.0f + w / 2.0f;
    const float cy = static_cast<float>(moodAnimator.baseY) + 21.0f + h / 2.0f;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, static_cast<int>(static_cast<float>(faceTimer) / 100.0f * 255.0f)));
    const int sw = static_cast<int>(w * grow), sh = static_cast<int>(h * grow);
    g->DrawImageScaled(face,
                       Rect(static_cast<int>(cx - w * grow / 2.0f), static_cast<int>(cy - h * grow / 2.0f), sw, sh),
                       Rect(0, 0, face->GetWidth(), face->GetHeight()));
    g->SetColorizeImages(false);
    g->PopState();
}

void Client::TakeCandy() {
    Bonus_candies* plate = game && game->bonuses ? game->bonuses->GetCandies() : nullptr;
    if (!plate)
        return;
    plate->GiveCandy(this);
    moodAnimator.image = GetMoodPicture(true);
}

// ---------------------------------------------------------------------------
// Prices

namespace {

// An entry of a price list; past its end the item is priced without it,
// which a full settings file never needs.
int PriceAt(const std::vector<int32_t>& list, int index, const char* what) {
    if (index >= 0 && index < static_cast<int>(list.size()))
        return list[size_t(index)];
    KMiscTools::log("Quill::GetFoodPrice: WARNING : no %s price %d; it adds 0", what, index);
    return 0;
}

int SingleFoodPrice(const TGame& scene, const TXML_params& settings, int itemType) {
    const TDevice* maker = nullptr;
    if (scene.deviceManager)
        for (const Device_manager* manager : scene.deviceManager->GetManagers())
            if (manager->GetType() == Device_manager::kSingleFoodMakers &&
                (maker = manager->FindMakerByFood(itemType)) != nullptr)
                break;
    if (!maker)
        return 0;
    const int kind = (itemType - 100) / 3;
    const std::vector<int32_t> prices = kind < static_cast<int>(settings.mSingleFoodPrices.size())
                                            ? settings.mSingleFoodPrices[size_t(kind)]
                                            : std::vector<int32_t>{};
    return PriceAt(prices, maker->level - 1, "single food");
}

int DishPrice(const TGame& scene, const TXML_params& settings, const HandObject& item) {
    int price = PriceAt(settings.mFoodPrices, item.itemType, "dish");
    if (scene.deviceManager)
        for (const Device_manager* manager : scene.deviceManager->GetManagers()) {
            if (manager->GetType() != Device_manager::kFoodUpgrades)
                continue;
            for (int station = 0; station < Device_manager::kSlots; ++station)
                if (manager->GetDevice(station) && item.HasUpgrade(station))
                    price += PriceAt(settings.mFoodUpgradePrices, station, "topping");
            break;
        }
    if (item.sauced)
        price += settings.mSaucePrice;
    if (item.hot)
        price += settings.mHotMeatPrice;
    if (scene.interior && scene.interior->wallsPart && scene.interior->wallsPart->bought)
        price += settings.mWallPrice;
    return price;
}

} // namespace

int GetFoodPrice(int itemId) {
    const TGame* scene = TInstances::Get()->game;
    const TXML_params* settings = TInstances::Get()->settings;
    const HandObject* item = scene ? scene->FindHandObject(itemId) : nullptr;
    if (!item || !settings)
        return 0;
    return item->itemType > 99 ? SingleFoodPrice(*scene, *settings, item->itemType)
                               : DishPrice(*scene, *settings, *item);
}

} // namespace Quill
