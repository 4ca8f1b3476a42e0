#pragma once

#include "game/shell/TMyDialog.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TScreenDimmer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quill {

class TParticleManager;

// The verdict on the clean-up at the end of a level ("Achievement"): kind 0
// nothing was left over, 1 the leftovers were cleared in time, 2 the time
// ran out. A smile (or a sad one) flies to the smiles meter and the level
// gains (or loses) one smile, exactly once: when it lands or when Ok is
// pressed, whichever comes first. Ok or Return ends it with 15; Escape
// does nothing.
class CleanerAchievementWindow : public TMyDialog {
public:
    struct sFlight {
        TPointMover* mMover = nullptr; // owned
        bool mActive = true;
        int32_t mEffectKey = -1;
    };

    // 1 and 2 give those kinds; any other value kind 0.
    explicit CleanerAchievementWindow(int kind);
    ~CleanerAchievementWindow() override;

    void Update() override;
    void UpdateContent(float fraction) override;
    void Draw(Graphics* g) override;
    // Return acts as Ok; no other key does anything.
    void KeyDown(int keyCode) override;
    void ButtonDepress(int id) override;
    virtual void LoadWindow();

    int GetKind() const { return mKind; }
    bool IsSmilePending() const { return mSmilePending; }
    size_t GetFlightCount() const { return mFlights.size(); }

private:
    void LaunchSmile();
    void ApplySmile();

    TScreenDimmer mDimmer;
    int32_t mKind;
    std::vector<ImageRef> mSmileImages;
    bool mSmilePending = false;
    std::unique_ptr<TParticleManager> mParticles;
    std::vector<sFlight> mFlights;
    // Movers of landed smiles, kept while their effects fade out.
    std::vector<std::unique_ptr<TPointMover>> mLandedMovers;
    int32_t mTitleX = 0, mTitleY = 0;
};

} // namespace Quill
