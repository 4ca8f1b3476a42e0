#pragma once

#include "game/map/tutorials/TTutorialWindow.h"

namespace Quill {

class Statistic;

// The tutorial over the level intro, the first time a player sees it. Its
// first step waits for Ok; the second ends when the pointer enters the
// intro's first hover zone, the third when it leaves it again. Ends with
// 15 (step done) or, for a step past the list, -1 at once.
class statisticTutorial : public TTutorialWindow {
public:
    statisticTutorial(int32_t step, Statistic* owner);
    // A player who clicked the window at least once has seen the map's
    // tutorial ideas too.
    ~statisticTutorial() override;

    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    using TMyDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    // Where the step's arrow points: the middle of the intro's first zone,
    // else the step record's target.
    void ArrowTarget(int* x, int* y) const;

    Statistic* mOwner = nullptr;
    int32_t mSkipAll = 0;
    bool mNotFinished = true;
};

} // namespace Quill
