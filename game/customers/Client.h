#pragma once

#include "framework/graphics/Rect.h"
#include "game/floor/TBody.h"
#include "game/settings/SettingsRecords.h"
#include "game/shell/TKeyframeAnimator.h"

#include <cstdint>
#include <vector>

namespace Quill {

class Client_Article;
class Clients_manager;
class Table;
class TDevice_client;
class TPointMover;

// A customer: comes along the street, strolls until hungry, queues at the
// door, walks to a free order position, waits there (losing hearts while it
// waits), and leaves through the door and off the screen. The clients
// manager ticks it and deletes it once it reaches state 8.
class Client : public TBody {
public:
    // Mood codes, one character each.
    enum Mood : int { kGood = '%', kMiddle = '\'', kBad = '&' };
    enum State : int {
        kAtDoor = 0,
        kAtOrder = 1,
        kDancing = 2,
        kEating = 3,
        kStrolling = 4,
        kToExit = 5,
        kQueued = 6,
        kGone = 8,
        kOffScreen = 9,
        kWalkingOut = 10,
        kReacting = 11,
    };
    static constexpr float kScreenWidth = 800.0f;
    static constexpr int kDoorWaitLimit = 300;
    // The facing of a customer that is not walking.
    static constexpr int kStanding = 13;

    Client() = default;
    ~Client() override;

    void Setup(Clients_manager* manager);
    void Update();
    void UpdateF(float frameTime);
    void Draw(Graphics* g) override;
    // Where the body stands at its scale (empty without a picture): what a
    // click on the customer hits, also in the moment its frame index is past
    // the animation's last cel and no body is drawn.
    Rect BodyRect() const;
    // The click zone of the mood bubble, where the bubble was last placed:
    // the bubble's body.
    Rect MoodZone() const;
    // Where the current heart's patience bar is drawn at its full length.
    Rect PatienceBarArea() const;
    // The candies plate in the hand treats this customer: its waiting level
    // drops and the bubble shows the mood it has now.
    void TakeCandy();
    // The clients manager's picture for the customer's mood: the bubble
    // (first) or the patience bar.
    ImageRef GetMoodPicture(bool first) const;

    bool IsInState(int number) const { return state == number; }
    int GetState() const { return state; }
    void Leave(char reason);
    void GoToOrder(int index);
    void TakeClientSlot(TDevice_client* part, float slotX, float slotY, char slotFacing);
    void PlayVoice(int kind);

    // Chooses the order from the level's next order string and what the
    // kitchen can make, and hands it to the order position.
    void ChooseOrder();
    // Where the served item fits the order: 1 + the extra's place, 0 for
    // the main dish, -1 for no fit.
    int MatchOrder(int itemId, int unused, int extraType) const;
    int GetMainDish() const { return mainDishes.empty() ? -1 : mainDishes.front(); }
    std::vector<int> GetUpgrades() const { return upgrades; }
    // Every extra served: none left, or only -1 entries.
    bool AreExtrasServed() const;

    // At the order position and after (ClientAtOrder.cpp).
    // Per tick while it studies the menu: the thinking ends shortly after
    // the menu book has closed.
    void UpdateThinking();
    // An animation has played to its end: a client that was thinking orders.
    void FinishThinking();
    // The music bonus starts (true) or ends (false): clients standing at
    // their order position dance while it plays.
    void SetMusicPlaying(bool on);
    // The order position serves an item: 'f' the main dish, 's' the extra at
    // extraPosition. True when the order is now complete and the client,
    // angry, has already left its position. The microwave flag is not read.
    bool ReceiveItem(char code, int extraPosition, bool microwave);
    // Reason 'a': the client's slot at its order position is given up and
    // the clients behind it step forward; any other reason does nothing.
    void FreeOrderSlot(char reason, int slot);
    // True when it went to a table, or left because it leaves anyway
    // (take-away, goals complete); false when it left for want of a table
    // or in a bad mood.
    bool GoToTableOrLeave();
    // The most impatient client takes the bonus order table's item as its
    // order.
    void TakeBonusTableItem();

    int GetMood() const { return MoodOf(waitingLevel, patience); }
    bool IsWaiting() const;
    void UpdateHearts();
    void GiveSmiles();
    void SettleOnLeave();
    void LaunchMoodSmile();
    // The bill's coin flies from (px, py) to the cash; PayBill pays once it
    // has landed.
    void LaunchCoin(int px, int py);
    void PayBill();
    // Pixels of the patience bar still filled; a level below 0 counts as a
    // heart just begun.
    int PatienceBarFill() const { return PatienceBarFill(waitingLevel, patience, 26); }

    // The rules behind the walk and the mood, for whoever needs them alone.
    static int MoodOf(int waitingLevel, int patience);
    static float DepthScale(float footY);
    // Where the straight line from (x, y) to the exit meets the floor line.
    static float FloorLineX(float x, float y, float floorLineY, float exitX, float exitY);
    static int PatienceBarFill(int waitingLevel, int patience, int length);
    // The mood bubble's corner over a figure whose (scaled) frame box is
    // `box` with its foot point at (footX, footY): `heart` from the box's
    // top left corner.
    static sPoint MoodCorner(const Rect& box, float footX, float footY, sPoint heart);
    // The corner of a bubble of that size moved under every board it would
    // hang over.
    static sPoint KeepMoodClear(sPoint corner, int width, int height, const std::vector<Rect>& boards);
    // The bubble's body and its patience bar's full length for a bubble at
    // that corner.
    static Rect MoodZoneAt(sPoint corner);
    static Rect PatienceBarAt(sPoint corner, int length);

    int id = 0;
    int type = 0;
    int faceMood = kGood;
    bool hasOrdered = false;
    std::vector<int> mainDishes{-1};
    std::vector<int> upgrades;
    bool atOrder = false;
    bool seated = false;
    int eatTime = 0;
    int eatTicks = 0;
    int tableIndex = -1;
    bool takeAway = false;
    int doorWaitLimit = kDoorWaitLimit;
    int doorWaitTicks = 0;
    int heartCount = 0;
    int heartsLeft = 0;
    int patience = 1;
    int hunger = 0;
    int faceTimer = 100;
    bool faceShown = false;
    ImageRef faceImage;
    bool thinking = false;
    int thinkTicks = 0;
    int thinkTime = 0;
    bool thinkHold = true;
    int shownMood = kGood;
    bool settlePending = false;
    bool reactionDone = false;
    bool smilesPending = false;
    int coinEffect = -1;
    bool coinFlying = false;
    int savedState = -1;
    int state = kStrolling;
    std::vector<int> extras;
    bool foodOnTheWay = false;
    int tableSide = -1;
    int floorTicks = 0;
    int waitingLevel = -1;
    int bill = 0;
    // A smile flying to the meter: its mover and the effect riding on it.
    struct FlyingSmile {
        TPointMover* mover = nullptr;
        int effect = -1;
    };
    std::vector<FlyingSmile> flyingSmiles;
    // The look's folder ("data/client_<type + 1>_<look>"); empty draws nothing.
    std::string lookFolder;
    // The hand eating at a table: the table draws it while the client eats.
    ImageRef eatingHand;
    // Centred on the foot point under the body, at the customer's scale.
    ImageRef shadowImage;

    // A tutorial's customer skips the street: it joins the queue at the
    // door at once, hungry and patient, and takes its order away.
    void EnterQueueForTutorial();

private:
    void UpdateFace();
    void GrowWaitingLevel();
    void RunStateHandler();
    void UpdateAppetite();
    // Opens the entrance door (or keeps it open) for this client.
    void RequestDoor();
    void UpdateLookingForOrder();
    void UpdateWalkOff();
    void UpdateLeaving();
    void UpdateQueued();
    void UpdateWalkingOut();
    void UpdateAtOrder();
    void UpdateReacting();
    void UpdateEating();
    void SeatAtTable(Table& table);
    void LeaveTable(Table& table);
    void RestartAnimation();
    // The look for the state, the walk, the order and the mood (a
    // ClientAnim index); mirror is set for the walks west and the eating at
    // a table's left side. ChooseAnimation also takes a new mood into the
    // bubble, the customer grumbling as it sours; AnimationFor only looks.
    int ChooseAnimation(bool* mirror);
    int AnimationFor(bool* mirror) const;
    // Standing with something still to be served: the pose shows the mood.
    bool ShowsMoodPose() const;
    static bool IsRestingAnimation(int anim);
    // The current animation's picture, null when it has none.
    QuillImage* CurrentPicture(bool* mirror) const;
    // That picture with the source rectangle of the cel at the frame index;
    // null when there is no picture or the index is past its last cel.
    QuillImage* CurrentCel(Rect* source, bool* mirror) const;
    void DrawShadow(Graphics* g);
    void StepAnimation();
    // After the move: a customer that stops or turns starts its animation
    // with a rest.
    void RestAfterTurn();
    Client_Article* GetOrderPosition() const;
    // The first extra of the order, dropped from both lists.
    void DropFirstExtra(Client_Article* order);
    void WalkOffScreen();
    void PathTo(float px, float py);
    void ReleaseOrder();
    void LoadLooks();
    int ChooseType(Clients_manager* manager);

    Clients_manager* manager = nullptr;
    struct Anim {
        ImageRef picture;
        int delay = 6;
        int freezeFrame = -1;
    };
    std::vector<Anim> looks;
    // Per mood (good, middle, bad): the bubble and the patience bar.
    ImageRef moodPictures[3][2];
    // The figure's frame box for an animation, at the customer's scale.
    Rect FrameBox(int anim) const;
    // The mood bubble over the figure: the bubble, the current heart's
    // patience bar and the face popping out.
    void DrawMood(Graphics* g);
    void DrawBubble(Graphics* g);
    void PlaceMood();
    bool MoodShows() const;
    void DrawPoppingFace(Graphics* g);
    void StepFlyingSmiles(float frameTime);
    void EndSmileFlights();
    // Holds the bubble picture and where the bubble stands.
    TKeyframeAnimator moodAnimator;
    bool animRunning = false;
    int freezeTicks = 0;
    int freezeDelay = 0;
};

// The price of the carried item with that id: a single food by its maker's
// level, a layered dish by its meat, its toppings, sauce, heat and the
// upgraded walls. An id that names no item costs 0; a price list too short
// for the item adds 0 for what it lacks.
int GetFoodPrice(int itemId);

} // namespace Quill
