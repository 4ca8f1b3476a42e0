#pragma once

#include "framework/widgets/Widget.h"

class TGame;

namespace Quill {

// The screen of the running level ("Game"): it makes the scene and ends
// itself with 7 (won), 8 (back to the map), 9 (restart) or 0 (left). Until
// the floor is played here it shows the level's number: Return wins the
// level as it stands, Escape goes back to the map.
class TGameWidget : public Widget {
public:
    static constexpr int kWon = 7, kBackToMap = 8, kRestart = 9, kLeft = 0;

    TGameWidget();
    // Deletes the scene; the registry forgets it unless another scene has
    // taken its place meanwhile.
    ~TGameWidget() override;

    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int keyCode) override;

    TGame* GetGame() const { return mGame; }

private:
    TGame* mGame; // owned
};

} // namespace Quill
