#pragma once

#include "game/floor/TDevice.h"

#include <memory>
#include <string>
#include <vector>

class TGame;

namespace Quill {

class Graphics;
class Staff;
class TParticleManager;

// The keeper of the level's workers. At level start it creates the heroine
// and the start staff by game mode; during play it sends an idle worker to
// a device that needs one, moves the worker the player picked up to where
// it is put down, switches the coffee boost and counts places and prices
// for hiring. The workers live in the staff lists of the kitchen managers
// and the order-table manager; a worker taken off its list is kept here,
// retired, until the level ends.
class Staff_manager {
public:
    // The staff upgrade. It is made but never put on the floor: the staff
    // level changes only at level start.
    // The staff upgrade's device; the floor does not show it, the scene
    // calls it.
    class sUpgrade : public TDevice {
    public:
        ~sUpgrade() override;
        // Selects the staff upgrade with the pictures of this level and the
        // next one and opens the purchase window.
        void OnMouseDown() override;
        // Lit, with the staff upgrade as the hint the purchase window names.
        void OnMouseOver() override;
        // The purchase window closed with "buy": one staff level more when
        // the cash covers the price (which is not taken).
        void Buy();
    };

    Staff_manager();
    ~Staff_manager();
    Staff_manager(const Staff_manager&) = delete;
    Staff_manager& operator=(const Staff_manager&) = delete;

    void Init();
    void Update() {}
    void UpdateF(float elapsed);
    void SettleLooks();
    void DrawParticles(Graphics* g);

    // One new worker at the device, appended to the list; the heroine when
    // she is not on the floor yet.
    Staff* AddStaff(TDevice* device, std::vector<Staff*>* list);
    static int NextIndex(const std::vector<Staff*>& list);
    // A man, a woman or a blonde, without repeat until all three are used.
    int TakePersonType();
    void RefillPersonTypes();
    // count workers, by the placement code ("01,22": kind digit, position
    // digit, separator) or, with an empty code, where a device lacks one.
    void AddStartingStaff(int count, const std::string& code);
    void AddSurvivalStaff();
    void LoadSavedStaff();
    void RestoreClownPosting();
    // The five staff lists: order tables, positions 0, 1, 2 and the clown
    // (null entries for what the level lacks).
    std::vector<std::vector<Staff*>*> GetAllStaffLists() const;
    int CountFreePlaces() const;
    // Free places less the hires already paid for and not placed yet: the
    // staff button asks it before it takes the money.
    int CountPlacesForHire() const { return CountFreePlaces() - hiresInProgress; }
    int GetHirePrice() const;

    Staff* SendStaffToDevice(TDevice* device);
    void ReleaseStaffAtDevice(TDevice* device);
    Staff* FindWorkingStaff(TDevice* device, std::vector<Staff*>* list) const;
    bool IsStaffAtDevice(TDevice* device) const;
    void HideStaffAtDevice(TDevice* device);
    // Puts the carried worker down at the device (null: where its flight
    // went).
    void AssignCarriedStaff(TDevice* device);
    void PlaceCarriedStaff();
    void RemoveStaffFromList(TDevice* device, std::vector<Staff*>* list);
    void SetCoffeeBoost(bool on);
    void RestartAllStaff();
    void ReloadAllStaffAnimations();

    // The staff list a device's workers are kept in; null for a device of
    // no staff-keeping manager.
    std::vector<Staff*>* ListOf(TDevice* device) const;
    // The held worker cannot be put where the player clicked: the refusal
    // sound of the worker's voice.
    void PlayPutRefusal() const;

    std::vector<std::unique_ptr<Staff>> retired;
    // The worker in the player's hand or walking to where it was put.
    Staff* heldStaff = nullptr;
    bool heroCreated = false;
    bool coffeeBoost = false;
    std::vector<std::unique_ptr<TDevice>> upgradeDevices;
    // 1-based; the staff pictures' folders are numbered by it.
    int level = 1;
    int hiredCount = 0;
    // Hires paid for whose worker is not on the floor yet.
    int hiresInProgress = 0;
    TParticleManager* particles = nullptr;
    TGame* game = nullptr;
    std::vector<int> personTypePool;

private:
    // The manager of a device and its kind of place: true when the two
    // devices are the same kind of place (a worker moved between them
    // keeps its body).
    bool SamePlace(TDevice* a, TDevice* b) const;
    Staff* PlaceByCode(const std::string& code, size_t entry);
    Staff* PlaceAutomatically();
    int PlaceStartCounts(int foodUpgrades, int stoves, int singleMakers);
    void ReportClownArrival(TDevice* device);
};

} // namespace Quill
