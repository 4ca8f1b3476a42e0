#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <vector>

namespace Quill {

class TPointMover;

// A customer table of the dining room. A served customer takes it, sits on
// one of its two chairs and eats; the table draws the plate and the
// customer's eating hands. At the end of a meal it may be left holding a
// tip: a coin lying on the table until the player clicks it (it then flies
// to the cash) or until it has blinked away.
class Table : public TDevice, public TDevice_client {
public:
    // A chair beside the table. The eating customer moves it under itself;
    // the table puts it home again.
    class sChair : public TDevice {
    public:
        sChair();
        ~sChair() override;
        void Draw(Graphics* g) override;
        // Side 1 stands left of the table, side 3 right of it: the chair's
        // picture of the stage and its home place.
        void LoadPicture(int side);
        void SetPlace(int tableIndex, int side);
    };

    // A tip coin on its way to the money counter.
    struct FlyingCoin {
        TPointMover* mover = nullptr;
        bool flying = true;
        int32_t effect = -1;
    };

    Table();
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void Draw(Graphics* g) override;
    // With an empty hand a lying tip is collected on the next tick.
    void OnMouseDown() override;
    void OnMouseOver() override;

    void Init(int index);
    void Update();
    void UpdateF(float elapsed);
    // The customer's meal has ended: a tip may be left.
    void TryLeaveTip();
    // Whether a draw of r (0-99) leaves a tip on this table now.
    bool TipDrawn(int r) const;
    void ResetChairs();
    void StepTipBlink();
    void SpawnCoin();
    bool HasNoFlyingCoins() const { return flyingCoins.empty(); }
    // What a landing coin adds to the cash now.
    int TipValue() const;
    // The table and chair pictures of a tables design (1-3) for every
    // table of the scene.
    void ReloadLooks(int tablesLevel);

    ImageRef foodPicture;
    ImageRef foodEndPicture;
    ImageRef foodEndGlowPicture;
    std::vector<ImageRef> decorPictures;
    int32_t decorX = 0, decorY = 0;
    int32_t foodX = 0, foodY = 0;
    bool hasDecor = false;
    int32_t coinOffsetX = 19, coinOffsetY = 9;
    std::vector<ImageRef> coinPictures;
    int32_t coinFrame = 0;
    int32_t coinFrameTicks = 0;
    int32_t coinFrameDelay = 0;
    int32_t tipWait = 0;
    int32_t tipWaitLimit = 0;
    bool blinking = false;
    int32_t blinkAlpha = 0;
    int32_t blinkStep = 0;
    int32_t blinkEvery = 1;
    int32_t blinkDirection = 1;
    int32_t blinkCount = 0;
    int32_t blinkLimit = 0;
    std::vector<FlyingCoin> flyingCoins;
    // The side 1 chair, then the side 3 chair.
    sChair chairs[2];
    bool isFree = true;
    ImageRef eaterPicture;
    int32_t eaterDX = 0, eaterDY = 0;
    float eaterScale = 1.0f;
    bool noTip = false;
    int32_t eatFrame = 0;
    bool isEating = false;
    int32_t eatFrameTicks = 0;
    int32_t eatFrameDelay = 0;
    // 1 the first chair, 3 the second; -1 nobody eats.
    int32_t chairSide = -1;
    bool hasTip = false;
    bool looksPreview = false;
    // Where customers stand at the table, on the screen.
    std::vector<sPoint> places;

private:
    void PayLandedCoins(float elapsed);
    void StopCoinEffects();
};

} // namespace Quill
