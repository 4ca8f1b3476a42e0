#pragma once

#include "game/map/tutorials/TTutorialWindow.h"

#include <cstdint>
#include <vector>

class TGame;

namespace Quill {

class TDevice;

// The closing-time box tutorial ("boxTutorial"): one window per step over
// the level while leftover food is cleared into the box. Steps with Ok end
// on Ok (15); the others pick the leftover the player should click (the
// targets), let a click on one through to the level and end with 15.
// Which leftover a step picked is its kind: the level's next step after
// steps 1 and 2 is kind + 2. A step outside the list, a click on a step
// that no longer awaits anything, or the level's own close end it with -1.
class boxTutorial : public TTutorialWindow {
public:
    // What a step pointed at: the item in the hand, the newest item of a
    // stove, the item of a topping station, of a single food maker, of an
    // order table, of the sauce, of the centre table, of the microwave and
    // of the fourth order table.
    enum Kind {
        kHeldItem = 0,
        kStoveItem = 1,
        kStationItem = 4,
        kMakerItem = 7,
        kOrderTableItem = 10,
        kSauceItem = 13,
        kCentreTableItem = 14,
        kMicrowaveItem = 15,
        kFourthTableItem = 16,
        // Before any choice: the step after steps 1 and 2 is then the
        // closing step.
        kNothing = 17,
    };

    // The steps of the tutorial in the settings record.
    static int32_t CountSteps();

    boxTutorial(int32_t step, TGame* scene);

    void Draw(Graphics* g) override;
    void UpdateContent(float fraction) override;
    // The level under the window still hears the pointer (its hover looks).
    void MouseMove(int x, int y) override;
    using TMyDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    // The level closes a window at most once.
    void ResetAutoPress() { mAutoClosed = false; }

    TGame* mScene = nullptr;
    std::vector<TDevice*> mTargets;
    bool mTargetsComputed = false;
    int32_t mKind = kNothing;
    bool mAutoClosed = false;

private:
    void ChooseTargets();
    // The closing step: every leftover still on the kitchen.
    void ChooseAllLeftovers();
    // Any other step: the first leftover found, with its kind.
    void ChooseFirstLeftover();
    // The stored click on the first target under it; true when that ended
    // the step.
    bool OfferClick(int clickCount);
};

} // namespace Quill
