#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Quill {
class Box;
class Client;
class Client_Article_Manager;
class Clients_manager;
class Device_manager;
class FoodCenterTable;
class Graphics;
class HandObject;
class InterierTables_manager;
class Object;
class Passers_manager;
class Recycler;
class Staff;
class Staff_manager;
class Tables_manager;
class Tasks_manager;
class TBonuses_manager;
class TGameWidget;
class TInterier_Manager;
class TKeyframeAnimator;
class TParticleManager;
class TPointMover;
class TSoundPlayer;
class TUpgrade;
class Inter_upg_Window;
class TXML_params;
class QuillImage;
class UI_folder_manager;
class boxTutorial;
class TGame_tutorial;
struct sLevel;
struct TaskGoal;
} // namespace Quill

// The running level: one per level, made by the game widget when "Game" is
// shown and deleted with it. It owns every manager of the restaurant floor,
// the carried items and their flights, the smiles meter, the level's timers
// and its images, runs a fixed 10 ms tick and a per-frame update and draws
// the floor. It is the registry's current game from the start of its
// construction until its widget goes.
class TGame {
public:
    // The click zone of the button panel: its picture, drawn highlighted.
    class sUI_zone : public Quill::TDevice {
    public:
        ~sUI_zone() override;
        void Draw(Quill::Graphics* g) override;
    };

    explicit TGame(Quill::TGameWidget* host);
    virtual ~TGame();
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    virtual void Update();
    virtual void UpdateF(float frameTime);
    virtual void Draw(Quill::Graphics* g);
    virtual void DrawOverlay(Quill::Graphics* g);
    virtual void KeyDown(int keyCode);
    virtual void MenuButtonEnter(int);
    virtual void MenuButtonLeave(int);
    virtual void ShowPauseMenu(int flag);
    virtual void MouseDown(int px, int py, int button);
    virtual void MouseUp(int px, int py, int button);
    virtual void MouseMove(int px, int py);
    virtual void MouseDrag(int px, int py);

    // A screen opened over the level ended with this code.
    void OnChildStageEnd(const std::wstring& name, int code);
    // Releases the mute, fades the music out and stops every sample.
    void StopLevelSounds();
    void ResumeLevelSounds();
    // The interior upgrades offered as a level of their stage starts (not
    // on a replay).
    void ShowInteriorUpgradeWindow();
    // The won story level's banner: a star falls to where it lands, then a
    // burst of confetti there. Each starts once a scene, and only at more
    // than 30 frames a second.
    void StartBannerFlyEffect();
    void StartBannerBurstEffect();
    // A relax restart: the session's stored cash, staff and clown go back
    // to nothing; the player is saved.
    void ResetRelaxSession();
    // The clean-up verdict (0 clean, 1 cleared in time, 2 too late) over
    // the level as "Achievement".
    void ShowCleanerAchievement(int kind);

    // Draw lists: figures (walkers and the room) sorted by y, board objects
    // by their foot point, and the two merged into the floor and front
    // passes of the frame.
    void RebuildDrawList();
    void SortDrawList(bool sort);
    void RefreshObjectList();
    void CollectObjects(std::vector<Quill::Object*>& list, bool withItems);
    void MergeDrawLists();
    void ResetSmilePopup();

    // Cash and smiles change only here.
    void AddMoney(int amount);
    void AddSmiles(int count);
    void RemoveSmiles(int count);
    void OnFullSmiles(int);
    // A refused purchase: the bar button at index (0 the staff button)
    // flashes and the money-not-enough sound plays.
    void FlashBarButton(int index);
    void FlashStaffButton() { FlashBarButton(0); }
    // Smiles between the thresholds around the current smile level; the
    // last level repeats the width of the last step.
    int GetSmileStep() const;
    // The smiles the working clown brings each customer: its advertised
    // share of the current smile step.
    int GetAdvertisementSmileBonus() const;

    // --- Cups and the won level (TGameResults.cpp) ---
    // Level time within a cup's limit, with one second of grace.
    bool HasGoldCup() const;
    bool HasSilverCup() const;
    // Whole seconds left before the gold (or else silver) limit, times the
    // level's score per second; 0 past both.
    int GetTimeBonus() const;
    // Ends the level as won and, in story mode, scores it (once).
    void CompleteLevel();
    // Turns a completed level's 'c' into its cup letter (G, S, N; U outside
    // the story) and hands it, or a lost level's 'l', to the levels manager.
    void TakeLevelResult();
    // Per tick while the win wait runs: the first time the level falls
    // silent; then, once the banner is done (story) or at once, the wait
    // counts up to CompleteLevel.
    void OnGoalsReached();
    // Per tick: a stopped level with a result opens the statistics screen.
    void ShowLevelResult();

    // Mode 0 hides the system pointer (the game draws its own), 1 shows the
    // arrow; the scene, when there is one, notes that the pointer was set.
    static void SetCursorMode(TGame* scene, int mode);
    // The survival difficulty starts again from 0; the player is saved.
    void ResetSurvivalDifficulty();
    // The survival and relax records of the player's profile (best and
    // reached cash, difficulty); the caller saves. The staff and bonus
    // entries of the relax record come with those managers.
    void SaveSurvivalSession();
    void SaveRelaxSession();
    // The order tables the relax record keeps a worker for, one per worker.
    std::vector<Quill::TDevice*> StaffedOrderTables() const;
    bool relaxPurchasesRefunded = false;

    // The record of the level being played (see LevelRecord in TGame.cpp).
    const Quill::sLevel& Level() const;

    // --- The item list (TGameItems.cpp). Devices, customers and staff keep
    // item ids; every question about an item comes here ---
    int NewObjectId();
    // The id of a new item of kind 'c', 'd', 'f' or 'p'; -1 for another
    // kind and for food of type -1.
    int CreateHandObject(char kind, int type);
    // Null, 'N' and -1 for an id that names no item.
    Quill::HandObject* FindHandObject(int id) const;
    void LoadStaffItemPictures(Quill::HandObject& item, int type);
    char GetHandObjectKind(int id) const;
    int GetHandObjectType(int id) const;
    bool IsHoldingStaff() const;
    void StopHandObjectEffect(int id);
    int GetHandObjectFreshness(int id) const;
    // Removes the item from its holder, which becomes the target device.
    void TakeItemFromHolder(int id);
    // The pick-up animation of the item toward (x, y).
    void StartCarryAnimation(float x, float y, int id);
    // The dish left the hand (or arrived in it): no layer moves any more.
    void EndCarryAnimation();
    // Deletes the item: its effect stops and lets go of the item's point
    // first. Ids that name no item are ignored.
    void DeleteItem(int id);

    // --- Flights of carried things (TGameFlights.cpp) ---
    // The item in the hand flies (a staff member walks) to the device; the
    // hand is empty afterwards. Nothing happens with an empty hand.
    void SendHandObjectToDevice(Quill::TDevice* device);
    // Steps every mover and hands each arrived flight to its device.
    void AdvanceFlights(float step);

    // --- Drawing of carried items (TGameItemDraw.cpp) ---
    void DrawCarriedItem(Quill::Graphics* g, int id);
    void DrawCarriedStack(Quill::Graphics* g, int id, int ox, int oy);
    void DrawCarriedStackCompact(Quill::Graphics* g, int id, int ox, int oy);
    // The picture's first cell, scaled about its centre, its top-left
    // corner at (x, y).
    void DrawImageCell(Quill::Graphics* g, Quill::QuillImage* picture, int x, int y, float cellScale);
    // Goal pictures of a recipe code's digits (TGameFoodSprites.cpp).
    void DrawLayeredDishSprite(Quill::Graphics* g, int x, int y, std::vector<int> digits, float spriteScale);
    void DrawLayeredDishSpriteUpgradeBelow(Quill::Graphics* g, int x, int y, std::vector<int> digits,
                                           float spriteScale);
    void DrawSingleFoodSprite(Quill::Graphics* g, int x, int y, std::vector<int> digits, float spriteScale);

    // --- Services for devices, tables and customers (TGameServices.cpp) ---
    int StartItemEffect(int number, float& x, float& y);
    int StartDeviceEffect(int number, Quill::TDevice* device);
    void StopDeviceEffect(Quill::TDevice* device);
    void ClearMakerTakenMarks();
    void ClearDeviceTicks();
    void CompleteAllWork();
    void ReloadCookAnimations();
    void PayRecycleFee();
    void SetClockRunning(bool running) { clockRunning = running; }
    // A free customer table without dishes (the first without a tip, else
    // the last with one): its index in the tables' list and its position;
    // -1 when none.
    int FindFreeTable(float* tableX, float* tableY) const;
    std::vector<int32_t> GetLevelClientTypes() const { return levelClientTypes; }
    // The kitchen manager whose device this is, and the device's slot; null
    // for anything else (items, zones, buttons).
    Quill::Device_manager* FindDeviceManager(const Quill::TDevice* device, int* slot = nullptr) const;

    // --- Floor input (TGameInput.cpp) ---
    // The topmost pickable object under the point, as a device; null when
    // none or when it is no device.
    Quill::TDevice* FindObjectAt(int x, int y);
    void OnPointerMoved(int x, int y);
    void ResumePlay();
    // The cursor delay's tick, also run by the staff manager.
    void TickCursorDelay();
    // The point of the current action: the move point with no button held,
    // else the press or drag point.
    int PointerX() const { return handMode == 'n' ? mouseX : dragX; }
    int PointerY() const { return handMode == 'n' ? mouseY : dragY; }

    // --- The kitchen registry and the level's managers (owned) ---
    Quill::Device_manager* deviceManager = nullptr;
    int childStageOpen = 0;
    int childStageAux = 0;
    Quill::TXML_params* settings = nullptr;
    bool cursorSet = false;
    int trophyState = 0;
    bool hasMicrowave = false;
    Quill::TKeyframeAnimator* goldTrophyAnim = nullptr;
    Quill::TKeyframeAnimator* silverTrophyAnim = nullptr;
    int smileChangeCounter = 0, smileChangeDuration = 100;
    bool smileChangeActive = false;
    char smileChangeLetter = 'n';
    struct SmilePopup {
        bool running = false;
        float x = 146.0f, y = 76.0f, speed = 0.9f;
        int startY = 76, endY = 220, alpha = 255, value = -1;
    } smilePopup;
    bool smileIconsSettled = false;

    std::vector<Quill::Object*> objectList;
    std::vector<Quill::Object*> figureList;
    std::vector<Quill::Object*> floorDrawList;
    std::vector<Quill::Object*> frontDrawList;

    // 'i' starting, 'c' completed, 'l' lost, 'p' stopped by a dialog; once
    // the level ends, the letter of its result ('G', 'S', 'N', 'U').
    char resultState = 'i';
    // The time bonus the last won level scored, for the statistics screen.
    int timeBonus = 0;
    int goldTime = 0, silverTime = 0;
    int lastObjectId = -1;
    bool bonusTutorialDone = false;
    Quill::TGameWidget* widget;
    Quill::TSoundPlayer* soundPlayer = nullptr;
    Quill::Tasks_manager* tasks = nullptr;
    bool clockRunning = false;
    std::vector<Quill::ImageRef> foodSpriteImages;
    Quill::ImageRef coinSilverImage, totalUiImage;
    bool level6Feedback = false;
    Quill::TParticleManager* particles = nullptr;

    // --- Smiles meter ---
    int smileLevel = 0;
    int32_t smiles = 0;
    bool smileEdge0 = false, smileEdge1 = false;
    bool smileLimitReached = false;
    int smileLimit = 0;

    char handMode = 'n';
    // The cash taken during the level.
    int32_t money = 0;
    // Survival and relax: the cash taken over the whole session.
    int32_t reachedMoney = 0;
    // Ticks of 10 ms.
    int32_t levelTime = 0;
    // The level's score, stored as "ServedBran".
    int32_t score = 0;
    // The campaign's brand total ("Brand").
    int32_t brand = 0;
    // The player's money over the campaign ("Money" of the profile's level
    // values); a won level adds its cash to it.
    int32_t totalMoney = 0;
    int32_t survivalDifficulty = 0;
    // While stopped the level's play waits: only the bar, the timers of the
    // screen and the particles go on.
    bool stopped = false, stopped2 = false;
    // Some interior design, or all three, bought in this stage (the
    // interior manager sets them).
    bool interiorUpgraded = false, interiorComplete = false;
    int32_t advertisementSmileBonus = 0;
    bool sellProgressMade = false;

    Quill::Clients_manager* clients = nullptr;
    bool clientsReady = false;
    // --- The customers' way in and out ---
    // Ticks the level's managers have run.
    int32_t updateCount = 0;
    // A customer stands at the door waiting for an order position.
    bool entranceBusy = false;
    // Every goal is reached; the win sequence has started.
    bool goalsComplete = false, finishingLevel = false;
    // The door's exit point; the queue forms 50 px left of it, and leaving
    // customers cross the front wall at the floor line.
    float exitX = 505.0f, exitY = 95.0f;
    float floorLineY = 133.0f;
    // Customers that left served: the level's "serve customers" goal.
    int32_t servedClients = 0;
    bool badMoodLeft = false;
    std::vector<Quill::HandObject*> items;
    Quill::Recycler* recycler = nullptr;
    Quill::Box* box = nullptr;
    Quill::Device_manager* managerPos0 = nullptr;
    Quill::Device_manager* managerPos1 = nullptr;
    Quill::Device_manager* managerPos2 = nullptr;
    Quill::Staff_manager* staff = nullptr;
    Quill::InterierTables_manager* interiorTables = nullptr;
    Quill::UI_folder_manager* uiBar = nullptr;
    sUI_zone* uiZone = nullptr;
    Quill::TUpgrade* upgrade = nullptr;
    Quill::TInterier_Manager* interior = nullptr;
    Quill::FoodCenterTable* centerTable = nullptr;
    Quill::Client_Article_Manager* articles = nullptr;
    Quill::Passers_manager* passers = nullptr;
    bool passersReady = false;
    Quill::TBonuses_manager* bonuses = nullptr;
    Quill::Tables_manager* tables = nullptr;

    // --- The hand ---
    int heldItemId = -1;
    Quill::TDevice* targetDevice = nullptr;
    int mouseX = 0, mouseY = 0, dragX = 0, dragY = 0, downX = 0, downY = 0;
    float foodRecX = 0, foodRecY = 0;
    std::vector<float> carryX, carryY, carryTargetX, carryTargetY;
    float carryVelX = 0, carryVelY = 0;
    std::vector<bool> carryArrived;
    std::vector<int> carryCounters, carryDelays;
    float carryOriginX = 0, carryOriginY = 0;
    int staffCount = 0;
    // The workers a survival or relax level starts with at the first
    // devices of each kitchen kind (the mode's goal files give them).
    struct StartStaff {
        int foodUpgrades = 0, stoves = 0, singleMakers = 0;
    };
    StartStaff survivalStartStaff, relaxStartStaff;
    // Recipe or dish code -> the counter of a cook or sell goal. Goals with
    // the same code each keep their own counter, so the maps may hold a
    // code more than once; the counters live in ownedCounters.
    std::multimap<std::string, int32_t*> cookedCounters, soldCounters;
    bool upgradeMode = false;
    struct UpgradeFade {
        int counter = 0, period = 3, offset = 0, offsetStep = -2, alpha = 255, alphaStep = -10;
    } upgradeFade;
    Quill::TDevice* hoverDevice = nullptr;
    bool cursorReady = true;
    int cursorDelayCounter = 0, cursorDelay = 0;
    bool objectsCollectedOnce = false;

    // --- Flights of carried things: entry k of the three lists is pending
    // flight k; movers stay until the scene ends ---
    std::vector<Quill::TPointMover*> flightMovers;
    std::vector<int> flightItemIds;
    std::vector<int> flightMoverIndex;
    std::vector<Quill::TDevice*> flightTargets;
    std::vector<Quill::Staff*> flightStaff;
    // The kind letter of each pending flight: arrivals and the overlay go
    // by the flight's own kind, so a dish sent while a staff member is
    // still on the way never takes the staff member's arrival.
    std::vector<char> flightKinds;
    char lastSentKind = 'f';

    // --- Level end ---
    bool bannerRunning = false, goalsReached = false, winWait = false;
    int winWaitCounter = 0, winWaitLength = 0;
    std::vector<Quill::ImageRef> glowImages;
    bool bannerDone = false;
    bool bannerFlyStarted = false, bannerBurstStarted = false;
    int bannerCounter = 0, bannerFreezeTime = 0;
    Quill::TKeyframeAnimator* bannerAnim = nullptr;
    std::vector<int> tutorialLevels;
    bool menuHover = false;
    bool closedSign = false, closedSignMoving = false;
    Quill::ImageRef closedImage;
    // The sign's board ends above the order bubbles (y 80), its cords cut
    // by the screen's top.
    float closedX = 180.0f, closedY = -150.0f, closedTargetX = 180.0f, closedTargetY = -20.0f;
    float closedDivisor = 25.0f / (2.0f - 0.02f), closedCap = 25.0f, closedMaxSpeed = 2.0f, closedMinSpeed = 0.02f;
    Quill::TKeyframeAnimator* trophyAnim = nullptr;
    bool dragged = false;
    std::vector<int32_t> levelClientTypes;
    bool clearingMode = false;
    // The achievement window's smile has been sent on its way (once a level).
    bool achievementLaunched = false;
    bool achievementShown = false;
    int clearedCount = 0, leftoverCount = 0;

    // --- The level clock, the cups and the closed sign (TGameClock.cpp) ---
    // Per tick while the level plays: the clock against the cup limits, the
    // closed sign once every goal is done, the start of the clearing and
    // the win wait.
    void UpdateLevelClock();
    // The cup's loss is heard from one sample, loaded at the first loss and
    // freed with the scene.
    void PlayLostCupSound();
    void ReleaseLostCupSound();
    int lostCupSample = -1;

    // --- The closing-time box (ClosingBox.cpp) ---
    void CreateBox();
    void InitClosingBox();
    void ReleaseClosingBox();
    // The player is told once how the clearing goes (profile "boxTutorial"
    // or "SkipAll" skip it).
    void InitBoxTutorial();
    void ShowBoxTutorial();
    // The box tutorial's window ended its step with 15: the next step.
    void AdvanceBoxTutorial();
    // The box tutorial's window ended with this code.
    void OnBoxTutorialEnd(int code);
    // Leftover food at closing goes into the box against a countdown.
    void StartClearing();
    // A click while the floor is cleared: the food in the hand, or the food
    // clicked with an empty hand, flies into the closing-time box.
    void ClearingClick(int x, int y);
    // Per frame, with the ticks elapsed since the last frame.
    void UpdateClosingBox(float elapsed);
    // At the end of each frame step: the countdown shown in one digit, and
    // whether the closing is finished (the door closed with nothing left,
    // or the box's pause after the countdown over).
    void SettleClosingBox();
    // The clean-up verdict, once the box has gone or nothing was wasted.
    void ShowCleanerAchievement();
    // Food still in play: in the hand, in flight, on the devices that
    // exist, on the order tables and the centre table.
    int CountLeftoverFood() const;
    void DrawClosingCountdown(Quill::Graphics* g);
    struct ClosingBox {
        Quill::TKeyframeAnimator *box = nullptr, *timer = nullptr, *lightOne = nullptr, *lightTwo = nullptr,
                                 *title = nullptr;
        std::vector<Quill::ImageRef> digits;
        // The clearing has been entered (also set by food thrown away
        // outside a tutorial); it started at closing.
        bool happened = false, started = false;
        // Ticks of 10 ms; the part of a tick not yet counted is kept.
        int countdown = 1000;
        float countdownFraction = 0.0f;
        bool ended = false;
        // 1 cleared in time, -1 timed out.
        int outcome = 1;
        int endPause = 0;
        bool endPauseRunning = false;
        bool closeSoundPending = true;
        bool gone = false;
        bool finished = false;
        bool tutorialRequested = false, tutorialDone = false, tutorialShown = false;
        int tutorialStep = 0;
        Quill::boxTutorial* tutorialWindow = nullptr;
        // The tutorial's last click waiting for a target; -1 none.
        int tutorialClickX = -1, tutorialClickY = -1;
    } closingBox;

    // --- Kitchen upgrades and the services the kitchen devices ask for
    // (TGameKitchen.cpp) ---
    // The price of the next level of an upgrade: 'a' staff, 's' stove,
    // 'i' single food maker, 'f' food-upgrade station (by slot), 't' 1-3
    // the interior designs of the story stage; 0 for other kinds.
    int GetUpgradePrice(char kind, int index) const;

    // --- The upgrade catalogue and the purchase window (TGameUpgrades.cpp).
    // An upgrade is a kind letter and an index as for GetUpgradePrice ---
    // 'a' the staff level, 'f' 's' 'i' the device's level, 't' always 1.
    int GetUpgradeLevel(char kind, int index) const;
    // Percent or cash the kind defines: the value now (current) or after
    // buying; -1 when the kind has none or a list has no such entry.
    int GetUpgradeEffect(char kind, int index, bool current) const;
    // The upgrade's name from the string table: the long form (full) or
    // the short one the purchase window shows.
    std::wstring GetUpgradeName(char kind, int index, int number, bool full) const;
    // The effects line of the kind, with one integer placeholder.
    std::wstring GetUpgradeEffectsText(char kind) const;
    // Opens the purchase window for the upgrade already selected.
    void ShowUpgradeBuyWindow();
    // Every owner of upgrade buttons looks at them again.
    void RefreshUpgradeButtons();
    // The purchase window closed with "buy": the selected upgrade is
    // applied by its kind.
    void ApplyBoughtUpgrade();
    // The selection the purchase window shows, stored by the button that
    // opens it, with its current and next pictures.
    char upgradeKind = 'n';
    int upgradeIndex = -1;
    Quill::ImageRef upgradePicture, upgradeNextPicture;
    Quill::ImageRef moneyIcon;
    // From ShowUpgradeBuyWindow until the window's stage ends.
    bool buyWindowOpen = false;
    // Lights an order table while the floor is in upgrade mode.
    bool tableHighlight = false;
    bool upgradeHover = false, upgradePreview = false;
    // Where the purchase window's layout points are counted from: the
    // window's own position.
    int BuyWindowOriginX() const;
    int BuyWindowOriginY() const;
    // Whether a list of the catalogue has that entry; logs the first miss
    // of the level.
    bool UpgradeListHas(size_t size, int entry, const char* list) const;
    mutable bool upgradeListFaultLogged = false;
    // The interior window last opened; the widget manager owns it.
    Quill::Inter_upg_Window* interiorWindow = nullptr;
    // Carried things on their way to a device anywhere on the floor.
    int CountFlyingItems() const { return static_cast<int>(flightTargets.size()); }
    // Raises the cook-goal counters whose code matches the made item.
    void CountCookedFood(int itemId);
    // The in-game tutorial of this level: story 5 while bonus 17 is owned
    // and its tutorial not done, else the level's place in the tutorial
    // list (from 1; -1 when not listed); relax 100; survival -1.
    int GetTutorialIndex() const;
    // The tutorial holds the level while it runs (the tutorials set the
    // flag), except tutorial 5 without bonus 17 and not yet done.
    bool IsTutorialActive() const;
    // The player did what the step waits for: the step counts on and an
    // open tutorial window presses its own Ok.
    void NextTutorialStep();
    bool tutorialRunning = false;
    int tutorialStep = 0;

    // --- The in-game tutorial and the bonus windows (TGameTutorial.cpp) ---
    // Whether this level runs its tutorial: a story level in the tutorial
    // list whose tutorial the player has not completed.
    void InitTutorial();
    // Per tick: the bonus introductions, then the next tutorial window
    // when its time has come.
    void UpdateTutorial();
    // -1 the next window of the running tutorial; any other id the single
    // bonus window with that id (50 the hire hint, 55-58 the table tips).
    void ShowBonusTutorial(int id);
    // Records the level's tutorial as completed and ends it.
    void TutorialFinished();
    void IncTutorialStep() { ++tutorialStep; }
    // A "Tutorial" window ended with this code.
    void OnTutorialEnd(int code);
    // Per frame: the window's background glides to its step's place.
    void GlideTutorialWindow(float elapsed);
    // The sliding panel at the size of the window it carries.
    void DrawTutorialWindow(Quill::Graphics* g);
    // Where the sliding panel is drawn now; empty while none is.
    Quill::Rect TutorialPanelRect() const;
    // Level 6: one window saying that a hire is affordable.
    void CheckHireHint();
    void ReleaseTutorial();
    // The tutorial's window is hidden while the microwave lesson waits for
    // its bonus.
    bool TutorialWindowHidden() const;
    // A tutorial step (not a bonus window) shows and knows its targets:
    // only they answer the pointer then.
    bool TutorialStepShows() const;
    // The shown step's target under the point, if any.
    Quill::TDevice* TutorialTargetAt(int x, int y) const;
    bool tutorialWindowShown = false;
    // The index the next window is made with: the step's text or the bonus.
    int tutorialWindowIndex = 0;
    Quill::TGame_tutorial* tutorialWindow = nullptr; // the stage owns it
    Quill::TKeyframeAnimator* tutorialWindowAnim = nullptr;
    float tutorWinX = 410.0f, tutorWinY = 130.0f, tutorWinTargetX = 0.0f, tutorWinTargetY = 0.0f;
    bool tutorWinArrived = true;
    // The panel's size: that of the window it carries, sized to its text.
    int tutorWinWidth = 0, tutorWinHeight = 0;
    // The skip box's tick: the rest of the tutorial shows nothing.
    bool tutorialSkip = false;
    // Set when the first tutorial's step 13 was answered with a left click.
    int tutorialBranch = 0;
    int tutorialClickCount = 0;
    int tutorialClickX = -1, tutorialClickY = -1;
    bool hireHintDone = false;

    // --- Level goals (TGameTasks.cpp) ---
    // The clock, time limits, cash and the survival or relax goal.
    void InitLevelGoals();
    // Story mode: the level record's goals.
    void BuildStoryGoals();
    // Empty the mode's money and time lists, then read its goal file.
    void LoadSurvivalGoals();
    void LoadRelaxGoals();
    void AddTask(const Quill::TaskGoal& goal);
    // Six digit characters for a layered dish (number, three upgrades,
    // sauce), else two characters holding the single food's kind and
    // variant (from 1) as numbers.
    std::string GetFoodCode(int itemId, bool layered) const;
    void CountSoldFood(int itemId);
    // Whether interior upgrades come at the current level of its stage.
    bool IsComeLevel() const;
    std::wstring GetTaskText(char kind) const;
    // What a goal of the kind counts, headed by its text: the note shown
    // where the player points at the goal.
    std::wstring GetTaskNote(char kind) const;
    // The dish picture of goal i (a cook goal at cookRank among the cook
    // goals): its digits and 'u' (layered, upgrades below), 'l' (layered)
    // or 's' (single food). False for other goals and codes without an
    // entry.
    bool GetTaskDish(size_t goal, int cookRank, std::vector<int>& digits, char& picture) const;
    // The full goal list of the task dialog ('T') and the statistics
    // screen ('S'), shifted by (x, y).
    void DrawTasksPanel(Quill::Graphics* g, int x, int y, char mode);
    void DrawTimePanel(Quill::Graphics* g, int ticks);
    void DrawSmilesCount(Quill::Graphics* g);
    void DrawCoinNumber(Quill::Graphics* g, int x, int y, int value);
    // The HUD's signboards, where no bubble of the floor may stand: the
    // wall's boards of the times and of the cash and smiles, and in
    // survival and relax the total panel over the latter.
    std::vector<Quill::Rect> HudBoards() const;
    // The five smile icons of the meter and the backdrops of the last two,
    // each resting on its star point once its animation has run.
    void InitSmilesMeter();
    std::vector<Quill::TKeyframeAnimator*> smileIconAnims, smileEdgeAnims;
    // Owned counters and targets of the cook and sell goals.
    std::deque<int32_t> ownedCounters, cookTargets, sellTargets;
    std::vector<int32_t> survivalMoneyList, survivalTimeList, relaxMoneyList, relaxTimeList;
    int32_t survivalStaffTarget = 50;
    // The task panel's icon and check of the row being drawn.
    Quill::ImageRef taskIconImage, taskCheckImage;
    // The hint of the purchase button under the pointer, read by the buy
    // window: kind 'n' and slot -1 while none is shown.
    struct UpgradeHint {
        bool shown = false;
        char kind = 'n';
        int slot = -1;
        int level = -1;
    } upgradeHint;

private:
    void AddFlyingSmiles();
    void ReadLayoutSettings();
    void CreateBonuses();
    void CreateUpgradeDevice();
    void CreateArticles();
    void CreateKitchen();
    void CreateRecycler();
    void CreateTables();
    void CreateInterior();
    void CreateUIZones();
    void CreateClients();
    void ResetLevelState();
    void CreateStaff();
    void CreateButtonBar();
    void CreateTrophies();
    void PlaceStartItems();
    void CreateLevelBanner();
    Quill::Device_manager* CreateKitchenManager(size_t character, int position);

    void TickCursor();
    void RemoveFinishedItem();
    void TickManagers();
    void TickSmileChange();
    void TickUpgradeFade();
    void TickCarryAnimation();
    void TickTrophy();
    void TickItemEffects();
    void UpdateBanner(float frameTime);
    // The frame step of a level in play (not stopped, no game centre open).
    void UpdatePlayFrame(float frameTime);
    void PlaceFloorItems();
    void UpdateFrameManagers(float frameTime);
    void UpdateSmilePopup(float frameTime);
    void SlideClosedSign(float frameTime);
    void DrawHud(Quill::Graphics* g);
    void DrawManagers(Quill::Graphics* g);
    void DrawHeldItem(Quill::Graphics* g);
    bool OverlayDrawsEffects() const;
    void DrawFlights(Quill::Graphics* g);
    void DrawDishSprite(Quill::Graphics* g, int x, int y, const std::vector<int>& digits, float spriteScale,
                        bool upgradesBelow);
    void ArriveFlight(size_t flight);
    void MouseDownLeft(int x, int y, int button);
    void MouseDownRight(int x, int y);
    void ChooseTarget(Quill::TDevice* obj);
    void RightClickEmptyHand(int x, int y);
    void DiscardItem(Quill::HandObject* item, Quill::TDevice* clicked);
    bool SendsPlateHome(Quill::TDevice* obj, int x, int y);
    // The customer of the order clicked, null for anything else.
    Quill::Client* OrderClient(Quill::TDevice* obj) const;
    // The customers at their order or dancing there whose figure or mood
    // bubble holds the point, but skip.
    std::vector<Quill::Client*> CandyTakersAt(int x, int y, const Quill::Client* skip) const;
    // With the candies plate in the hand, a candy for each of them.
    void GiveCandiesAt(int x, int y, const Quill::Client* skip);
};
