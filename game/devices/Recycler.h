#pragma once

#include "game/floor/TDevice.h"

namespace Quill {

class TKeyframeAnimator;

// The kitchen's waste bin. Food or dirty dishes thrown into it leave the
// hand at once, cost the level's recycling fee and play a sound, while the
// bin's lid opens and a compost bin pops up over it. A worker held by the
// pointer is not thrown away: the click goes to the first device of the
// kitchen place on the right, as if it had been made there.
class Recycler : public TDevice {
public:
    Recycler();
    ~Recycler() override;

    void Init();
    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseOver() override;
    // Throws away whatever the pointer holds (nothing for an empty hand or
    // the candies plate).
    void DiscardHeldItem();
    // The bin never works a timer; the per-tick step has nothing to do.
    void Update() {}
    void UpdateF(float elapsed);

    // The compost bin popping up over the recycler while a throw shows.
    TKeyframeAnimator* throwAnimator;
    bool throwing = false;

private:
    // The first device of the kitchen place 1 when it stands on the floor.
    TDevice* RightPlaceDevice() const;
};

} // namespace Quill
