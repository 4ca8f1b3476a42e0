#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <string>
#include <vector>

namespace Quill {

class Graphics;
class Object;

// The restaurant's room for the current stage: the street seen outside,
// the walls, the customers' floor and the staff floor, each a picture
// object the scene sorts and draws with the rest of the floor. In the
// story campaign the customers' floor, the walls and the tables can take
// one of two designs per stage; the designs bought are kept per level in
// the profile and carried through the stage. The manager also keeps the
// four upgrade buttons the interior window works through and the state of
// the entrance door, which the customer tables step and draw.
class TInterier_Manager {
public:
    // Designs of a part: 0 plain, 1 and 2 the two designs (the tables count
    // from 1: 1 plain, 2 and 3 the designs).
    static constexpr int kParts = 4;
    enum PartIndex { kStaffFloor = 0, kWalls = 1, kFloor = 2, kTables = 3 };

    // One part of the room. It draws picture number `previewIndex` of the
    // upgrade button with its own index, so a design under the pointer of
    // the interior window shows before it is bought.
    class sUpgrade : public TDevice {
    public:
        explicit sUpgrade(TInterier_Manager* owner);
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        // The picture the part draws now, or null; ShownPicture gives its
        // index (-1 for none).
        QuillImage* ShownImage() const;
        int ShownPicture() const;
        // The rows [*top, *bottom) of the scene the part's picture hides
        // from column left to column right: its wholly opaque bottom rows,
        // drawn over whatever lies under them. None (top == bottom) when not
        // known, when the picture does not span the columns, or when drawn
        // cut to `rows` >= 0 it keeps none of them.
        void OpaqueRows(int left, int right, int rows, int* top, int* bottom) const;
        // The pixel on which the picture's top-left texel lands.
        void PixelOrigin(const QuillImage* image, int* outX, int* outY) const;
        // The part's design has been bought (floor and walls).
        bool bought = false;
        TInterier_Manager* manager;
    };

    // An interior upgrade button: what the window buys and previews
    // through. Not on the board; the window holds the pointer work. Its
    // `pickable` flag says the part still has a design to offer
    // (UpdateAvailable), `highlighted` that a design of it is pointed at.
    class sUpgradeBttn : public TDevice {
    public:
        explicit sUpgradeBttn(TInterier_Manager* owner);
        ~sUpgradeBttn() override;
        // Buys design `designLevel` of the button's part (no money changes
        // hands): bought flag, sound, the heroine's line, the part's level,
        // the profile value, the comfort blink.
        void ApplyUpgrade(int designLevel);
        // The part upgraded: the staff floor, walls or floor part, or the
        // first customer table; null outside a come level.
        TDevice* part = nullptr;
        bool affordable = false;
        // The picture of the part with the same index that is drawn.
        int previewIndex = 0;
        TInterier_Manager* manager;
    };

    TInterier_Manager() = default;
    ~TInterier_Manager();
    TInterier_Manager(const TInterier_Manager&) = delete;
    TInterier_Manager& operator=(const TInterier_Manager&) = delete;

    // Builds the parts, buttons and door for the current level; the
    // customer tables must exist.
    void Init();
    void Draw(Graphics* g);
    // Plans the room's pictures for one draw of the scene's list (the
    // draw list of a scene `width` x `height`): the customers' floor shows
    // only its rows above the staff floor's opaque rows when the staff
    // floor is drawn after it over its whole width and down to its bottom.
    // True when the street, the customers' floor and the staff floor of the
    // list hide the whole scene, so nothing needs drawing under them.
    // ForgetBackdrop ends the plan: the floor is drawn whole again.
    bool PlanBackdrop(const std::vector<Object*>& drawList, int width, int height);
    void ForgetBackdrop() { floorRowsShown = -1; }
    // The customers' floor, the staff floor and the street.
    void CollectObjects(std::vector<Object*>& list) const;
    // The walls.
    void CollectDevices(std::vector<Object*>& list) const;
    // The upgraded parts (the tables count 1 even plain), one more while a
    // design is previewed and one less in the blink's on phases.
    int GetComfortLevel() const;
    // The smiles a working clown advertises: "max_pers" while the clown
    // bonus runs, else 0.
    int GetClownBonus() const;
    std::wstring GetEffectsText() const;
    // On a come level: which buttons still have a design to offer.
    void UpdateAvailable();
    // Which buttons the level's money would pay for.
    void UpdateAffordable();
    // Button 0-3; null outside that range or before Init.
    sUpgradeBttn* GetUpgradeButton(int index) const;

    // The entrance door. A customer passing the door raises the request;
    // every customer table's tick takes one door step; table 1 draws it.
    void StepDoor();
    // Once a frame step: a customer's request keeps the door open.
    void TakeDoorRequest();
    void DrawDoor(Graphics* g);
    // The door picture the walls design (or a walls preview) chooses.
    int DoorVariant() const;

    sUpgrade* staffFloorPart = nullptr;
    sUpgrade* wallsPart = nullptr;
    sUpgrade* floorPart = nullptr;
    std::vector<sUpgradeBttn*> upgradeButtons;
    bool doorRequest = false;
    int requestCounter = 0;
    int requestLimit = 100;
    sUpgrade* streetPart = nullptr;
    bool doorActive = false;
    // +1 opening, -1 closing.
    int doorDirection = 1;
    int doorFrame = 0;
    int frameDelayCounter = 0;
    // Ticks-per-step limits: opening, closing.
    std::vector<int> doorDelays;
    std::vector<ImageRef> doorPictures;
    bool frameDue = false;
    // The customers' floor's rows drawn by the current plan; -1 all.
    int floorRowsShown = -1;

private:
    // The stage-end copies of a replayed older stage's designs.
    void ReadReplayedStage(int stage, int& floor, int& walls, int& tables) const;
    void SetTablesLevel(int tablesLevel);
};

} // namespace Quill
