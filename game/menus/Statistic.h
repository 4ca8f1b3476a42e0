#pragma once

#include "framework/widgets/Widget.h"

class TGame;

namespace Quill {

// The statistics screen in its least form: it shows nothing and, on its
// first update, ends with the code its level's result letter calls for
// (the intro 5; a won level 7; a lost level 6). A survival or relax
// session keeps its record first and ends with 6 or 7.
class Statistic : public Widget {
public:
    static constexpr int kIntroClosed = 5, kLeaveToMap = 6, kNextLevel = 7;

    explicit Statistic(TGame* scene) : mScene(scene) {}

    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    // The code this screen ends with for the scene's result letter.
    int EndCode() const;

private:
    TGame* mScene;
    bool mEnded = false;
};

} // namespace Quill
