#pragma once

#include "game/floor/UI_folder_manager.h"

#include <string>

namespace Quill {

// A priced button of the level's bar. It owns what every priced button
// shares: the price label, affordability, the lock of the first two story
// levels, paying, the purchase progress, the hover sound and highlight, a
// pulsing glow, a flash that flags a refused purchase and a small message
// window. A click it accepts pays the price and calls OnPressed; the
// derived button starts its purchase there, and OnBought follows when the
// purchase progress ends.
//
// Pictures: 0 normal, 2 refused (not affordable or no free place), 3 the
// flash overlay; picture 1 is loaded but never drawn.
class UI_button : public UI_folder_manager::sUI_folder {
public:
    UI_button();
    ~UI_button() override;

    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseOver() override;
    void Tick() override;

    // The price in cash; 0 or less draws no price.
    virtual int GetPrice() { return -1; }
    virtual void Init(int /*index*/) {}
    // The price has been paid: the purchase starts.
    virtual void OnPressed() {}
    // The purchase progress has ended.
    virtual void OnBought() {}
    // Every tick after the affordability: sets noFreePlace and the pulse.
    virtual void TickState() {}
    // Asked after the price check and before paying: true refuses the
    // purchase, nothing is paid (the button reports why itself).
    virtual bool RefusePurchase() { return false; }

    // On: the glow pulses; off: it runs up to full brightness and ends.
    void SetPulse(bool on);
    void SetAlwaysAvailable() { alwaysAvailable = true; }
    // The message window at (x, y). A message shown while another is still
    // up takes over its remaining time.
    void ShowMessage(int x, int y, const std::wstring& text);
    // Takes the price from the cash and keeps it for a refund.
    void Pay();
    // Starts the flash of a refused purchase.
    void StartFlash() { flashActive = true; }
    // The message window while it shows or fades.
    void DrawMessage(Graphics* g) override;

    int pulseEffectKey = -1;
    bool pulseEffectStarted = false;
    bool affordable = false;
    bool noFreePlace = false;
    bool messageShown = false;
    int messageX = 0, messageY = 0;
    int messageAlpha = 0;
    int messageAge = 0;
    std::wstring messageText;
    int pulseAlpha = 0;
    int pulseStep = 1;
    bool pulsing = false;
    bool pulseStopping = false;
    bool alwaysAvailable = false;
    bool flashActive = false;
    int flashAlpha = 0;
    int flashStep = 0;
    int flashPeriod = 1;
    int flashDirection = 1;
    int flashCount = 0;
    ImageRef messagePicture;
    // The coin before a price, as the order tables draw theirs.
    ImageRef priceCoin;
    // What the running purchase cost; 0 once refunded. The price itself
    // may have moved on (the next hire costs more).
    int paidPrice = 0;

protected:
    // Story levels 1 and 2 lock priced buttons; buttons that are always
    // available never lock.
    bool Unlocked() const;
    // Where a refused purchase is explained: above the bar's panel, left,
    // where the eye is on the bar's buttons, and clear of the menu button
    // and of the goals board's note above it.
    static constexpr int kMessageX = 20, kMessageY = 376;

private:
    void StepPulse();
    void StepFlash();
    void StepMessage();
    void DrawBody(Graphics* g, int picture, int cel);
    void DrawPrice(Graphics* g);
};

} // namespace Quill
