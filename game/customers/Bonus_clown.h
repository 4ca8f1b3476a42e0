#pragma once

#include "game/customers/TBonuses_manager.h"

#include <vector>

namespace Quill {

class Staff;

// The clown promotion near the top of the floor. A staff member posted
// there sends a clown walking the street in front of the restaurant while
// tips are worth more; until someone is posted, a glowing sign invites the
// player to bring a staff member and lights up under a carried one.
class Bonus_clown : public TBonuses_manager::sBonus {
public:
    Bonus_clown() = default;
    // Deletes the worker posted here, as the kitchen managers delete theirs.
    ~Bonus_clown() override;
    void Init() override;
    // Someone is posted and has arrived.
    bool HasQueue() override;
    void OnMouseOver() override;
    void OnMouseUp() override;
    void OnMouseDown() override;
    // The posted worker was picked up, here or where he stands: the clown
    // stops on the street and tips are plain again.
    void WorkerTaken();
    // The posted staff member has arrived: the clown comes out, or walks on
    // again if it was only stopped.
    void OnStaffArrived(int value) override;
    void ResetHighlight() { signAlpha = signAlphaNormal; }
    void SpawnClownPasser();
    void RemoveClownPasser();
    // The sign and its glow, while nobody works here.
    void DrawSign(Graphics* g);
    // A worker is posted here.
    bool Staffed() const;
    // A staff member in the hand can be posted here.
    bool CanPost() const;

    // The worker posted here (at most one), owned like a kitchen's staff.
    std::vector<Staff*> staff;
    ImageRef signPicture;
    ImageRef signGlowPicture;
    int signX = 474, signY = 5;
    int signAlpha = 150;
    int signAlphaNormal = 150;
    int signAlphaHover = 200;
};

} // namespace Quill
