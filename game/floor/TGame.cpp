/*
 * Builds a whole level in TGame's constructor and takes it apart in the destructor. The
 * constructor publishes the game in TInstances, takes the settings, and then creates goals,
 * kitchen, tables, customers, staff and interface in an order that matters, because later steps
 * use objects made by earlier ones. The level record supplies the kitchen layout as a string of
 * kind digits, and the start items are decoded from digit texts and set on devices once those
 * exist. The parts are held as raw pointers that TGame owns, so a new part needs both a creation
 * step and a matching delete.
 */
#include "game/floor/TGame.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"

#include "framework/widgets/WidgetManager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/xml/XMLParser.h"
#include "game/customers/Box.h"
#include "game/customers/Passers_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/devices/InterierTable.h"
#include "game/devices/InterierTables_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/TUpgrade.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TResources.h"

#include <algorithm>
#include <string>

using namespace Quill;

namespace {

// Without an application object the result is an empty reference, so callers must be ready for a
// null picture.
ImageRef LoadPicture(const char* path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(std::string(path)) : ImageRef();
}

// The caller owns the returned animator; TGame deletes its trophies in its destructor.
TKeyframeAnimator* NewTrophy(const char* picture, int px, int py) {
    auto* animator = new TKeyframeAnimator();
    animator->SetPreset4();
    animator->image = LoadPicture(picture);
    animator->baseX = px;
    animator->baseY = py;
    return animator;
}

} // namespace

TGame::sUI_zone::~sUI_zone() = default;

void TGame::sUI_zone::Draw(Graphics* g) {
    DrawHighlighted(g, 0, 0);
}

TGame::TGame(TGameWidget* host) : widget(host) {
    TInstances* registry = TInstances::Get();
    // From here on TInstances hands out this game although its parts are not built yet, so code
    // run by the steps below can meet members that are not set.
    registry->game = this;
    soundPlayer = registry->soundPlayer;
    // Must precede the call to Level below, which falls back to an empty level record while
    // settings is null.
    settings = registry->settings;
    ReadLayoutSettings();

    const sLevel& level = Level();
    const Levels_Manager* levels = Levels_Manager::Get();
    // The level's own limit is the default. Survival replaces both the starting smiles and the
    // limit, relax only the limit.
    smileLimit = level.smilesLimit;
    if (levels->IsSurvival() && settings) {
        smiles = settings->mSurvivalStartSmiles;
        smileLimit = settings->mSurvivalSmileLimit;
    } else if (levels->IsRelax() && settings) {
        smileLimit = settings->mRelaxSmileLimit;
    }

    CreateBonuses();
    InitTutorial();
    // The goals come before the kitchen and the staff: the arcade modes'
    // goal files hold the start staff counts, and the survival difficulty
    // read here gives the customers their table level.
    InitLevelGoals();
    CreateUpgradeDevice();
    CreateArticles();
    CreateKitchen();
    CreateRecycler();
    CreateTables();
    CreateInterior();
    centerTable = new FoodCenterTable();
    centerTable->Init(0);
    levelClientTypes = TResources::Get()->GetClientTypeOrder();
    passers = new Passers_manager();
    passers->Init();
    passersReady = true;
    // Has to exist before ResetLevelState, which goes through its tables without a null check.
    interiorTables = new InterierTables_manager();
    interiorTables->Init();
    CreateUIZones();
    closedImage = LoadPicture("data/gfx/closed");
    CreateClients();
    // Deletes all hand items, so anything that creates them, such as PlaceStartItems, has to come
    // later.
    ResetLevelState();
    CreateStaff();
    CreateButtonBar();
    // A position is null when the level's device string gave it no kind.
    for (Device_manager* manager : {managerPos2, managerPos0, managerPos1})
        if (manager)
            manager->ReloadCookAnimations();
    ResetSmilePopup();
    CreateTrophies();

    GamePlay::Profile* profile = GamePlay::Profile::Get();
    brand = profile->GetLevelValue(GamePlay::ProfileKeys::kBrand, true);
    totalMoney = profile->GetLevelValue(GamePlay::ProfileKeys::kMoney, true);
    BuildStoryGoals();
    InitSmilesMeter();
    InitClosingBox();
    InitBoxTutorial();

    RebuildDrawList();
    RefreshObjectList();
    // Needs the kitchen managers and the order tables, since it looks up its target devices in
    // them.
    PlaceStartItems();
    if (settings) {
        foodRecX = static_cast<float>(settings->mHeldItemOffsetX);
        foodRecY = static_cast<float>(settings->mHeldItemOffsetY);
        cursorDelay = settings->mCursorModeDelay;
        winWaitLength = settings->mWinDelay;
    }
    for (const char* glow : {"data/foods/burger_0_glow", "data/foods/burger_1_glow", "data/foods/burger_2_glow",
                             "data/foods/burger_3_glow"})
        glowImages.push_back(LoadPicture(glow));
    // These two pictures are loaded for the modes other than story only, so in story mode the
    // references stay unloaded.
    if (!levels->IsStory()) {
        coinSilverImage = LoadPicture("data/coins/coin_silver");
        totalUiImage = LoadPicture("data/ingame/total_ui");
    }
    particles = new TParticleManager();
    particles->Init();
    CreateLevelBanner();
    TResources::Get()->ReleaseGroup(1);
    level6Feedback = profile->GetInt(L"level6feedback", 0) == 1;
}

// Owned parts go in the order the level was built around them: the
// managers that hold devices before the devices' shared registry, the
// particles (released first) after everything that may still start one.
TGame::~TGame() {
    // An interior window still open goes with the level: it works on the
    // level's room.
    if (Quill::Inter_upg_Window* window = interiorWindow) {
        // The window is taken out of the widget manager before it is deleted, or the manager would
        // keep a pointer to a dead dialog. The check against the id matters because another
        // dialog, or none, may be registered under it; the delete happens in either case.
        QuillAppBase* app = GetApp();
        if (app && app->GetWidgetManager()->GetDialog(Quill::Inter_upg_Window::kId) == window)
            app->GetWidgetManager()->KillDialog(Quill::Inter_upg_Window::kId, true, false);
        delete window;
    }
    ReleaseTutorial();
    delete articles;
    delete clients;
    delete recycler;
    delete tasks;
    delete upgrade;
    // A position left empty holds null, which delete ignores.
    delete managerPos0;
    delete uiBar;
    delete interior;
    delete uiZone;
    delete tables;
    // The game owns the hand items; devices refer to them by id, so no device has to release them.
    for (HandObject* item : items)
        delete item;
    items.clear();
    delete managerPos2;
    delete interiorTables;
    delete staff;
    delete centerTable;
    delete passers;
    delete managerPos1;
    delete bonuses;
    delete goldTrophyAnim;
    delete silverTrophyAnim;
    delete trophyAnim;
    ReleaseClosingBox();
    ReleaseLostCupSound();
    delete box;
    delete deviceManager;
    delete bannerAnim;
    for (TPointMover* mover : flightMovers)
        delete mover;
    flightMovers.clear();
    if (particles)
        particles->Release();
    delete particles;
    for (TKeyframeAnimator* animator : smileIconAnims)
        delete animator;
    for (TKeyframeAnimator* animator : smileEdgeAnims)
        delete animator;
}

// A level number outside the list is a fault of the caller's bookkeeping:
// it is logged and the nearest level is played rather than reading past
// the list.
const sLevel& TGame::Level() const {
    // Static, so that the reference returned without settings stays valid after the call.
    static const sLevel none;
    if (!settings)
        return none;
    const int number = Levels_Manager::Get()->GetCurrentLevel();
    const int count = static_cast<int>(settings->levels.size());
    // Level numbers count from 1: with 40 levels, 1 to 40 pass silently while 0 and 41 are logged.
    // An empty list is not logged.
    if (count > 0 && (number < 1 || number > count))
        KMiscTools::log("TGame::Level: WARNING : level %d outside the %d story levels; the nearest is used", number,
                        count);
    // The number is passed on unchanged even after the warning; picking the nearest level is left
    // to GetLevel.
    return settings->GetLevel(number);
}

// The story levels with a tutorial: the digit after "Level_" of each
// element of the tutorial file's "Game/Tutorial" section.
void TGame::ReadLayoutSettings() {
    XMLParser parser;
    // When the file cannot be opened, tutorialLevels stays empty and the level is built without an
    // error.
    if (!parser.OpenFile("data/properties/game_tutorial.xml") || parser.HasFailed())
        return;
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START || element.section != L"Game/Tutorial")
            continue;
        // Index 6 is the character after the six of "Level_", so the value has to begin with that
        // text; the size check makes sure the character exists. "Level_3" adds 3.
        if (element.value.find(L"Level_") != std::wstring::npos && element.value.size() > 6)
            tutorialLevels.push_back(static_cast<int>(element.value[6]) - '0');
    }
}

void TGame::CreateBonuses() {
    bonuses = new TBonuses_manager();
    bonuses->Init();
    // Asked only after Init, and kept as a flag so that later code need not query the bonuses
    // again.
    hasMicrowave = bonuses->HasBonus(17);
}

void TGame::CreateUpgradeDevice() {
    upgrade = new TUpgrade();
    upgrade->Init();
}

void TGame::CreateArticles() {
    articles = new Client_Article_Manager();
    articles->Init();
}

// Each character of the level's device string builds the kitchen at one
// position: the first at position 0 (left), the second at 2 (bottom), the
// third at 1 (right). A position whose character is missing or not a
// device kind stays empty; every user of the positions checks them.
void TGame::CreateKitchen() {
    // Comes first because CreateKitchenManager creates each manager through it.
    deviceManager = new Device_manager();
    managerPos0 = CreateKitchenManager(0, 0);
    managerPos2 = CreateKitchenManager(1, 2);
    managerPos1 = CreateKitchenManager(2, 1);
}

// Returns the manager for one position, or null when the kind is unknown. The string "021" gives
// stoves at position 0, single food makers at position 2 and food upgrades at position 1.
Device_manager* TGame::CreateKitchenManager(size_t character, int position) {
    const std::wstring& kinds = Level().deviceLocation;
    // A string too short for this position yields a zero character, which takes the default branch
    // like an unknown kind instead of reading past the end.
    const wchar_t kind = character < kinds.size() ? kinds[character] : L'\0';
    int type;
    switch (kind) {
    case L'0':
        type = Device_manager::kStoves;
        break;
    case L'1':
        type = Device_manager::kFoodUpgrades;
        break;
    case L'2':
        type = Device_manager::kSingleFoodMakers;
        break;
    default:
        KMiscTools::log("TGame::CreateKitchen: WARNING : device string \"%ls\" has no kind for position %d; it stays "
                        "empty",
                        kinds.c_str(), position);
        return nullptr;
    }
    Device_manager* manager = deviceManager->CreateManager(type);
    // The position is set ahead of Init, so Init already finds it.
    manager->SetPosition(position);
    manager->Init();
    return manager;
}

void TGame::CreateRecycler() {
    recycler = new Recycler();
    recycler->Init();
    // The box is created as part of this step; the constructor has no separate call for it.
    CreateBox();
}

void TGame::CreateTables() {
    tables = new Tables_manager();
    tables->Init();
}

void TGame::CreateInterior() {
    interior = new TInterier_Manager();
    interior->Init();
}

void TGame::CreateUIZones() {
    uiZone = new sUI_zone();
    // This becomes picture 0, the one the zone's Draw asks for.
    uiZone->pictures.push_back(LoadPicture("data/ingame/ui"));
    if (settings) {
        uiZone->x = static_cast<float>(settings->mUIPanelX);
        uiZone->y = static_cast<float>(settings->mUIPanelY);
        uiZone->frameWidth = settings->mUIPanelWidth;
        uiZone->frameHeight = settings->mUIPanelHeight;
    }
    uiZone->progress = 100;
}

void TGame::CreateClients() {
    clients = new Clients_manager();
    clients->Init();
    clientsReady = true;
}

void TGame::ResetLevelState() {
    resultState = 'i';
    stopped = true;
    stopped2 = false;
    // The held item and the target are dropped together with the items, so that no id or pointer
    // from before the reset outlives what it refers to.
    heldItemId = -1;
    targetDevice = nullptr;
    for (HandObject* item : items)
        delete item;
    items.clear();
    // Each table is initialised again with its index in the list as its number.
    for (size_t i = 0; i < interiorTables->tables.size(); ++i)
        interiorTables->tables[i]->Init(static_cast<int>(i));
}

void TGame::CreateStaff() {
    staff = new Staff_manager();
    staff->Init();
}

void TGame::CreateButtonBar() {
    uiBar = new UI_folder_manager();
    uiBar->Build();
}

void TGame::CreateTrophies() {
    // The positions come from the settings, so without them no trophy animator is created.
    if (!settings)
        return;
    goldTrophyAnim = NewTrophy("data/ui/trophy_expert", settings->mTrophyGoldX, settings->mTrophyGoldY);
    trophyAnim = NewTrophy("data/ui/trophy_expert", settings->mTrophyX, settings->mTrophyY);
    silverTrophyAnim = NewTrophy("data/ui/trophy_master", settings->mTrophySilverX, settings->mTrophySilverY);
}

void TGame::CreateLevelBanner() {
    bannerCounter = 0;
    bannerFreezeTime = settings ? settings->mWinFreezeTime : 0;
    bannerDone = false;
    bannerFlyStarted = bannerBurstStarted = false;
    bannerAnim = new TKeyframeAnimator();
    bannerAnim->image = LoadPicture("data/gfx/level_complete");
    const QuillImage* picture = bannerAnim->image.Get();
    QuillAppBase* app = GetApp();
    // Without an application the banner is laid out for a screen 800 wide.
    const int width = app ? app->GetWidth() : 800;
    // Centres the picture by its left edge: on a screen 800 wide, a picture of 300 starts at 400 -
    // 150 = 250. A missing picture counts as width 0.
    bannerAnim->baseX = width / 2 - (picture ? picture->GetWidth() : 0) / 2;
    bannerAnim->baseY = settings ? settings->mWinStartY : 0;
    bannerAnim->pivotX = 158;
    bannerAnim->pivotY = 8;
    bannerAnim->SetPreset11();
}

// The start items come from the "Managers" texts the level list left in the
// settings (those of its last level), one row each for the stoves, the
// food-upgrade stations and the order tables. Past a prefix of seven
// characters every eight characters hold one item: device, dish, three
// upgrade flags, preset upgrade, portions. An item whose row, device or
// upgrade the level does not have is logged and left out.
void TGame::PlaceStartItems() {
    if (!settings)
        return;
    // The upgrade numbers whose stations the level has; an item's upgrade flags are checked
    // against this list.
    const std::vector<int32_t> stations = deviceManager->GetBoughtFoodUpgrades();
    for (size_t row = 0; row < 3 && row < settings->levelManagerCodes.size(); ++row) {
        const std::wstring& text = settings->levelManagerCodes[row];
        if (text.size() <= 6)
            continue;
        // Row 2 always means the order tables. For the other rows the first kitchen manager of the
        // matching type is taken, and the null test keeps a later one from replacing it.
        Device_manager* manager = row == 2 ? articles : nullptr;
        for (Device_manager* kitchen : deviceManager->GetManagers())
            if (!manager && kitchen->GetType() == (row == 0 ? Device_manager::kStoves : Device_manager::kFoodUpgrades))
                manager = kitchen;
        // An item uses seven digits and the eighth character only separates it from the next, so
        // the last item may lack it: 14 characters hold one item at 7 to 13, and 22 hold two.
        // Rounding down drops an incomplete item, so no read passes the end.
        const size_t groups = (text.size() - 6) / 8;
        for (size_t k = 0; k < groups; ++k) {
            int d[7];
            for (size_t i = 0; i < 7; ++i)
                d[i] = static_cast<int>(text[8 * k + 7 + i]) - '0';
            // Devices are numbered from 1 in the text and from 0 in the manager; a 0 in the text
            // counts as 1, so both pick the first device.
            const int device = d[0] == 0 ? 1 : d[0];
            TDevice* target = manager ? manager->GetDevice(device - 1) : nullptr;
            bool missingUpgrade = false;
            // Flag u needs station u: the flags 1, 0, 1 require stations 0 and 2, and one missing
            // station rejects the whole item.
            for (int u = 0; u < 3; ++u)
                if (d[2 + u] != 0 && std::find(stations.begin(), stations.end(), u) == stations.end())
                    missingUpgrade = true;
            if (!target || missingUpgrade) {
                KMiscTools::log("TGame::PlaceStartItems: WARNING : start item %zu of row %zu names a %s this level "
                                "lacks; it is left out",
                                k + 1, row,
                                !manager  ? "row"
                                : !target ? "device"
                                          : "upgrade");
                continue;
            }
            // The dish digit is also counted from 1, with 0 taken as 1, so digit 3 creates type 2.
            // The item is looked up by its new id, and a failed lookup skips it without a log
            // entry.
            HandObject* item = FindHandObject(CreateHandObject('f', (d[1] == 0 ? 1 : d[1]) - 1));
            if (!item)
                continue;
            // Bounded by the item's own list as well, since a dish may have fewer than three
            // upgrades.
            for (int u = 0; u < 3 && u < int(item->upgrades.size()); ++u)
                item->upgrades[size_t(u)] = d[2 + u] != 0;
            // A digit of 0 becomes -1, and 1 becomes index 0.
            item->presetMark = d[5] - 1;
            // A 0 means one portion, 1 to 6 are taken as they are, and 7 to 9 end up as 6.
            item->portions = std::min(d[6] > 8 ? 8 : d[6] == 0 ? 1 : d[6], 6);
            // Stoves receive the item through their PutItem, while stations and order tables hold
            // a single item, whose id goes straight into heldItem.
            if (row == 0)
                target->PutItem(item->id);
            else
                target->heldItem = item->id;
        }
    }
}
