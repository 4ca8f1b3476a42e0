#pragma once

#include "game/floor/TBody.h"
#include "game/floor/TDevice.h"

#include <memory>
#include <vector>

namespace Quill {

class HandObject;
class TKeyframeAnimator;

// A worker of the restaurant: a board device that stands at one kitchen
// device or order table, walks there with its body when the device needs
// work and carries what it works on. The player can pick an idle worker up
// and put it down at another device. The heroine is a worker too (Hero),
// with her own person type (3), pictures, speeds and work times.
//
// A worker never decides where to go: the staff manager and the devices
// send it, set and clear its working flag and lay its approach path.
class Staff : public TDevice {
public:
    enum PersonType { kMan = 0, kWoman = 1, kBlonde = 2, kHeroine = 3 };
    // What the figure shows (GetAnimState): walking down, up, right, left
    // (each + 2 while carrying), in or out of a device, greeting, joy,
    // standing from behind, standing from the front while serving,
    // nothing (the device draws it), standing.
    enum AnimState {
        kWalkDown = 0, kWalkUp = 3, kWalkRight = 6, kWalkLeft = 9,
        kInOut = 20, kGreet = 22, kJoy = 23, kBack = 24, kFront = 25, kHidden = 26, kStanding = 27
    };
    static constexpr int kDeviceAnims = 20;
    static constexpr int kWalkSlots = 10;
    enum WalkSlot { kSlotDown = 0, kSlotUp = 1, kSlotRight = 2, kSlotCarryUp = 5, kSlotCarryRight = 6,
                    kSlotGreet = 8, kSlotJoy = 9 };

    // The walking figure of a worker.
    class sBody : public TBody {
    public:
        ~sBody() override;
    };

    Staff();
    ~Staff() override;

    void Draw(Graphics* g) override;
    // Where its body shows, or at work the cel its device draws of it.
    bool ShowsPixelAt(int x, int y) const override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseOver() override;

    // Set-up at a device with the worker's number in its list.
    void Init(int index, TDevice* device);
    // A one-point walk to the device's stand point for the person type.
    void WalkToDevice(TDevice* device);
    // At once onto the device's stand point.
    void PlaceAtDevice(TDevice* device);
    // Takes one portion of the item; the caller's id becomes -1 when the
    // last portion was taken or when it names no item.
    HandObject* TakeItem(int& itemId);
    // Reports the arrival to the device once.
    void DeliverAtDevice();
    void UpdateF(float elapsed);
    // At the end of each frame step, as the figure would be drawn: the
    // animation's picture, its cel grid and the rectangle that takes the
    // pointer; a hidden figure's cycle starts again.
    void SettleLook();

    // The foot point inside the standing picture of the worker's person
    // type: where a device's stand point puts it.
    int GetAnchorX() const;
    int GetAnchorY() const;
    // Still on its way: following its path or the approach into a device.
    bool IsWalking() const { return body.walking || body.onApproach; }

    // --- Pictures and animation (StaffAnimations.cpp) ---
    virtual void LoadAnimations(int level);
    int GetAnimState() const;
    int GetCarryState() const;
    // The picture of a state; sets rows, columns, the frame rectangle and,
    // for the left states, mirrored. Null for a state with no picture.
    QuillImage* SelectAnimation(int state);
    // The picture of a state, with the settings record of its frame and
    // whether it is drawn turned (the left states); null for a state with
    // no picture.
    const ImageRef* StatePicture(int state, int* anim, bool* mirror) const;
    int GetDeviceAnimIndex() const;
    int GetApproachFrame() const;
    sPoint GetHandPoint(int state) const;
    sPoint GetSingleFoodHandPoint(int state) const;
    // Whether the state's picture shows the figure's back, so that what it
    // holds before it is hidden behind it.
    bool ShowsBack(int state) const;
    void DrawFrame(Graphics* g, QuillImage* picture, float px, float py, int cel);
    void DrawBody(Graphics* g, float px, float py);
    void DrawCarriedItem(Graphics* g);
    // Back to the first cel with no cycle running.
    void ResetCycle();

    ImageRef standPicture, backPicture, frontPicture;
    std::vector<ImageRef> deviceAnims;
    ImageRef walkPictures[kWalkSlots];
    std::unique_ptr<TKeyframeAnimator> coffeeIcon;
    int idleCounter = 0;
    int rows = 1, columns = 1;
    bool delivered = false;
    bool isHero = false;
    ImageRef shadow;
    int shadowDx = 0, shadowDy = 0;
    bool mirrored = false;
    sBody body;
    int actionDelay = 0;
    // Busy with a job at its device; the devices set and clear it.
    bool working = false;
    // The device it stands at or walks to.
    TDevice* device = nullptr;
    // In the player's hand: neither drawn nor moved.
    bool pickedUp = false;
    TDevice* servingTable = nullptr;
    int clientNumber = -1;
    bool carriesSingleFood = false;
    int singleFoodType = -1;
    bool waiting = false;
    bool servingBack = false;
    bool coffeeIconPlaying = false;
    bool greeting = false;

protected:
    // Loads one picture of the set with its grid.
    ImageRef LoadPicture(const std::string& path, int rows, int columns) const;
    // The grid of a person animation for the worker's person type.
    sGrid Grid(int anim) const;
    // The in (0) or out (1) grid at a device for a variant 1..3.
    sGrid InOutGrid(int device, int direction, int variant) const;
    // The walk and standing slots shared by both sets, by their names.
    void FillDeviceAnims(const std::string& folder, const char* const names[kDeviceAnims], const sGrid grids[kDeviceAnims]);

private:
    // Whether the figure draws a pixel of its own at the point.
    bool FigurePixelAt(int x, int y) const;
    void TickFrame();
    void TickCoffeeIcon(float elapsed);
    const sPlace* Rect(int anim) const;
};

// The heroine: a worker with her own pictures and speeds whose arrival
// makes her device use the heroine's work times.
class Hero : public Staff {
public:
    ~Hero() override;
    void LoadAnimations(int level) override;
    void ArriveAtDevice();
};

} // namespace Quill
