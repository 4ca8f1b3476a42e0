#pragma once

#include "game/floor/TDevice.h"

#include <vector>

namespace Quill {

class Bonus_candies;
class Bonus_clown;
class Graphics;
class Object;

// The bonuses the player has won on the map: one object per owned bonus,
// created at level start from the profile's "Bonus_NN" keys. Floor bonuses
// (coffee machine, gramophone, candies plate, clown, sauce station,
// microwave, super button) are devices of their own; the passive perks are
// plain bonuses that other parts ask about. The manager also opens at most
// one bonus introduction per level and blinks the bonus it introduces.
class TBonuses_manager {
public:
    // Bonus ids (the device index of each bonus object).
    enum Id {
        kCoffee = 0,
        kMusic = 1,
        kCandies = 2,
        kClown = 3,
        kSauce = 4,
        kFoodUpgrades2 = 5,
        kFoodUpgrades3 = 6,
        kStoves2 = 7,
        kStoves3 = 8,
        kFourOrders = 9,
        kFiveOrders = 10,
        kStaff2 = 11,
        kStaff3 = 12,
        kDoubleRecharge = 13,
        kTableSpare = 14,
        kBonusTable = 15,
        kSuperMenu = 16,
        kMicrowave = 17,
        kButton = 19,
    };

    // One owned bonus. The floor bonuses derive from it; a plain one is a
    // passive perk.
    class sBonus : public TDevice {
    public:
        sBonus();
        ~sBonus() override;
        virtual void Init() {}
        virtual void Update() {}
        virtual void UpdateF(float) {}
        // While the manager introduces this bonus, its pictures are drawn
        // white with the blink's alpha; true when that colouring is on (the
        // caller turns it off after drawing).
        bool StartBlink(Graphics* g) const;

        // The power-up is working (coffee time, music, heating, ...).
        bool active = false;
        // Its introduction was opened in this level.
        bool introduced = false;
    };

    // A click zone beside a bonus: dropping the carried candies plate on it
    // sends the plate home.
    class sZones : public TDevice {
    public:
        sZones();
        ~sZones() override;
        void OnMouseDown() override;
    };

    TBonuses_manager() = default;
    ~TBonuses_manager();
    TBonuses_manager(const TBonuses_manager&) = delete;
    TBonuses_manager& operator=(const TBonuses_manager&) = delete;

    // The value of the profile's bonus key with that number ("Bonus_NN").
    static int OwnedValue(int keyNumber);
    // A new bonus object of the class the id stands for.
    static sBonus* NewBonus(int id);

    // Reads the profile and creates the owned bonuses in their fixed order.
    void Init();
    bool HasBonus(int id) const { return Find(id) != nullptr; }
    bool IsBonusActive(int id) const;
    // The first bonus with that id; null when not owned.
    sBonus* Find(int id) const;
    TDevice* GetCandiesDevice() const { return Find(kCandies); }
    Bonus_candies* GetCandies() const;
    // The candies plate's level; 0 without the plate.
    int GetCandiesLevel() const;
    sBonus* GetSauce() const { return Find(kSauce); }
    sBonus* GetMicrowave() const { return Find(kMicrowave); }
    // The clown promotion; null when not owned.
    Bonus_clown* GetClown() const;
    // Every pointer move first puts the clown's sign back to its plain alpha.
    void ResetClownHighlight();
    void DrawClownSign(Graphics* g);

    // Gives a bonus for the rest of the level (tests and
    // tools set up levels with it); `running` sets its active flag.
    sBonus* Grant(int id, bool running = false);
    // Takes a granted bonus away again.
    void Revoke(int id);

    void Update();
    void UpdateF(float frameTime);
    // The bonuses draw as board devices; this only sets the pen they share.
    void Draw(Graphics* g);
    // Appends every bonus, then every zone, to the board list.
    void CollectObjects(std::vector<Object*>& list) const;
    // Opens the introduction of the first owned bonus the player has not
    // met yet, at most once per level, then takes one blink step.
    void ShowBonusTutorials();

    bool blinking = false;
    int blinkLimit = 5;
    int blinkCount = 0;
    int blinkAlpha = 255;
    int blinkStep = -7;
    int blinkTicks = 0;
    int blinkPeriod = 1;
    int introducedId = -1;
    std::vector<sBonus*> bonuses;
    bool windowShown = false;
    std::vector<sZones*> zones;

private:
    void Add(sBonus* bonus, int id);
    void AddZone(float zoneX, float zoneY, int width, int height, const TDevice& beside);
    void BlinkStep();
};

} // namespace Quill
