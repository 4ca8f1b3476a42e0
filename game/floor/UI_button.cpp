/*
 * Gives a priced button in the bar its shared behaviour: buying, the story lock, the pulse, the
 * flash and a fading message. Tick steps the animations and refreshes affordable, which hovering
 * and drawing read, while a click checks the money again for itself. A successful click pays and
 * then calls OnPressed; one that is locked or too dear flashes the button through the scene and
 * shows a message. The first story levels lock the button unless alwaysAvailable is set.
 */
#include "game/floor/UI_button.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cstdlib>

namespace Quill {

namespace {

// Priced buttons stay locked in the first two story levels.
constexpr int kFirstUnlockedLevel = 3;
// The message is fully up after 51 ticks and starts to fade at tick 301.
constexpr int kMessageTicks = 300, kMessageFade = 5;
constexpr int kPulseEffect = 38, kPulseEffectValue = 999999;
constexpr int kHighlightAlpha = 170;
// The coin before a price, drawn this large, this far before the digits.
constexpr int kPriceCoinSize = 14, kPriceCoinGap = 2;

TGame* Scene() {
    return TInstances::Get()->game;
}

void PlayEffect(int id) {
    // Without a scene or a sound player the effect is silently dropped.
    if (TGame* scene = Scene(); scene && scene->soundPlayer)
        scene->soundPlayer->PlaySound(id, true);
}

// False outside story mode, so the lock applies to the story alone. For level 3 it holds in levels
// 1 and 2 and no longer in 3.
bool StoryBelow(int level) {
    const Levels_Manager* levels = Levels_Manager::Get();
    return levels->IsStory() && levels->GetCurrentLevel() < level;
}

} // namespace

UI_button::UI_button() {
    // The period is held to at least 1 because StepFlash takes a remainder by it, and zero would
    // be a division by zero.
    if (const TXML_params* settings = TInstances::Get()->settings) {
        flashStep = settings->mTwinkAlphaStep;
        // The flash steps on ticks that are multiples of its period.
        flashPeriod = std::max(1, settings->mTwinkDelay);
    }
    messagePicture = SharedPicture("data/mainmenu_bttns/stat_infowindow");
    priceCoin = SharedPicture("data/articles/cost_ico");
}

UI_button::~UI_button() = default;

bool UI_button::Unlocked() const {
    return alwaysAvailable || !StoryBelow(kFirstUnlockedLevel);
}

// Switching off is only a request: StepPulse carries the overlay on to full strength before it
// ends the pulse, so the picture does not jump.
void UI_button::SetPulse(bool on) {
    if (on)
        pulsing = true;
    else
        pulseStopping = true;
}

// A call while a message is up changes its text and place but not its age, so the time on screen
// is not extended.
void UI_button::ShowMessage(int mx, int my, const std::wstring& text) {
    messageX = mx;
    messageY = my;
    messageShown = true;
    messageText = text;
}

// Does not check the money, so the caller must have done so. The charged amount is kept in
// paidPrice, as GetPrice is asked afresh elsewhere.
void UI_button::Pay() {
    paidPrice = GetPrice();
    if (TGame* scene = Scene())
        scene->money -= paidPrice;
}

void UI_button::Tick() {
    if (pulsing)
        StepPulse();
    StepMessage();
    if (TickProgress())
        OnBought();
    const TGame* scene = Scene();
    // Worked out after OnBought, so money or a price changed there counts in the same tick. It
    // ignores alwaysAvailable, which is why hovering and drawing test that flag separately.
    affordable = scene && scene->money >= GetPrice() && !StoryBelow(kFirstUnlockedLevel);
    TickState();
    if (flashActive)
        StepFlash();
}

void UI_button::StepMessage() {
    if (messageShown) {
        if (++messageAge > kMessageTicks)
            messageShown = false;
        messageAlpha = std::min(255, messageAlpha + kMessageFade);
    } else {
        // The age restarts only once the message is hidden; fading from 255 by 5 takes 51 ticks.
        messageAge = 0;
        messageAlpha = std::max(0, messageAlpha - kMessageFade);
    }
}

void UI_button::StepPulse() {
    // The step turns round at either end. When stopping it is forced upwards, so a pulse caught
    // while falling first reaches the bottom, then climbs to 255 and ends.
    if (pulseAlpha >= 255 || pulseAlpha <= 0) {
        pulseStep = -pulseStep;
        if (pulseStopping)
            pulseStep = std::abs(pulseStep);
    }
    pulseAlpha += pulseStep;
    if (pulseStopping && pulseAlpha >= 255) {
        pulseAlpha = 255;
        pulseStopping = false;
        pulsing = false;
    }
}

// One flash is the settings' count of rises and falls of the overlay.
void UI_button::StepFlash() {
    const TGame* scene = Scene();
    if (!scene || scene->updateCount % flashPeriod != 0)
        return;
    // With a step of 50 the overlay goes 50, 100 and on to 250; the next step would give 300, is
    // cut to 255 and turns the direction.
    flashAlpha += flashDirection * flashStep;
    if (flashAlpha >= 255) {
        flashAlpha = 255;
        flashDirection = -flashDirection;
    }
    if (flashAlpha <= 0) {
        ++flashCount;
        flashDirection = 1;
        flashAlpha = 0;
        const TXML_params* settings = TInstances::Get()->settings;
        // Back at zero one rise and fall is complete. Without settings the limit is 0, so the
        // flash ends after the first.
        if (flashCount >= (settings ? settings->mTwinkCount : 0)) {
            flashCount = 0;
            flashActive = false;
        }
    }
}

void UI_button::OnMouseOver() {
    if (!busy && affordable && !noFreePlace) {
        // The sound plays only as the pointer arrives, not on each later call while hovered is
        // set.
        if (!hovered)
            PlayEffect(SFX_Button_Over);
        hovered = highlighted = true;
    }
    if (alwaysAvailable)
        hovered = highlighted = true;
}

void UI_button::OnMouseDown() {
    TGame* scene = Scene();
    if (!scene || scene->goalsReached)
        return;
    // Comes before the held item test, so the player learns of the lack of space even with
    // something in hand.
    if (noFreePlace)
        ShowMessage(kMessageX, kMessageY, L"Not enough free places");
    if (scene->heldItemId != -1 || noFreePlace)
        return;
    PlayEffect(SFX_Button_Click);
    const bool unlocked = Unlocked();
    // Compares the money now, because affordable dates from the last Tick.
    if (unlocked && scene->money >= GetPrice()) {
        // Asked before Pay, so a refused purchase costs nothing. The click still ends the
        // highlight.
        if (!RefusePurchase()) {
            Pay();
            OnPressed();
        }
        highlighted = false;
        return;
    }
    scene->FlashBarButton(deviceIndex);
    ShowMessage(kMessageX, kMessageY, unlocked ? L"Not enough money!" : L"Locked");
    highlighted = false;
}

void UI_button::Draw(Graphics* g) {
    g->PushState();
    // Picks the picture: 2 for a button that can't be bought, 0 otherwise. Picture 3 is the flash
    // overlay drawn further down.
    const bool refused = (!affordable || noFreePlace) && !alwaysAvailable;
    const int picture = refused ? 2 : 0;
    if (pulsing && !StoryBelow(kFirstUnlockedLevel) && Levels_Manager::Get()->IsStory()) {
        // The pulse is a second copy over the plain body, at the strength of pulseAlpha. A busy
        // button, or one without a free place, gets the plain body only.
        DrawBody(g, picture, 0);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, pulseAlpha));
        if (!busy && !noFreePlace) {
            g->SetDrawMode(1);
            DrawBody(g, picture, 0);
            g->SetDrawMode(0);
        }
        g->SetColorizeImages(false);
        g->SetColor(Color(255, 255, 255, 255));
    } else {
        g->SetDrawMode(0);
        DrawBody(g, picture, 0);
    }
    if (flashActive && pictures.size() > 3) {
        if (QuillImage* overlay = pictures[3].Get()) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, flashAlpha));
            g->DrawImageCel(overlay, static_cast<int>(x), static_cast<int>(y), 0);
            g->SetColorizeImages(false);
        }
    }
    DrawProgress(g, false, true, 1.0f);
    if (!noFreePlace && !StoryBelow(kFirstUnlockedLevel)) {
        g->SetDrawMode(0);
        DrawPrice(g);
    }
    g->PopState();
}

void UI_button::DrawBody(Graphics* g, int picture, int cel) {
    QuillImage* image = picture >= 0 && picture < int(pictures.size()) ? pictures[size_t(picture)].Get() : nullptr;
    if (!image)
        return;
    float px = x, py = y;
    // An anchored button's point is the bottom centre of its frame. A 60 by 80 frame at (100, 200)
    // with no extra offsets is drawn from (70, 120).
    if (anchored) {
        px -= static_cast<float>(frameWidth / 2 + frameDx);
        py -= static_cast<float>(frameHeight + frameDy);
    }
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    if (highlighted) {
        g->DrawImageCel(image, ix, iy, cel);
        g->SetColorizeImages(true);
        g->SetDrawMode(1);
        g->SetColor(Color(255, 255, 255, kHighlightAlpha));
        g->DrawImageCel(image, ix, iy, cel);
        g->SetDrawMode(0);
        g->SetColorizeImages(false);
        // Returns before the pulse effect below, so that effect can't start while the button is
        // highlighted.
        return;
    }
    TGame* scene = Scene();
    // pulseEffectStarted limits this to a single spawn, at the middle of the picture's top edge,
    // though the body is drawn again and again.
    if (pulsing && !pulseEffectStarted && Levels_Manager::Get()->GetCurrentLevel() > 2 && scene && scene->particles) {
        pulseEffectKey = scene->particles->SpawnEffectAt(kPulseEffect, px + static_cast<float>(image->GetWidth() / 2),
                                                         py, kPulseEffectValue);
        pulseEffectStarted = true;
    }
    g->DrawImageCel(image, ix, iy, cel);
}

void UI_button::DrawPrice(Graphics* g) {
    const int price = GetPrice();
    if (price <= 0)
        return;
    const TXML_params* settings = TInstances::Get()->settings;
    if (!settings)
        return;
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, 255));
    // The coin and the price, the two centred on the layout's point: a
    // bare number did not say what it was.
    const std::wstring text = std::to_wstring(price);
    QuillImage* coin = priceCoin.Get();
    const int coinSize = coin ? kPriceCoinSize : 0, gap = coin ? kPriceCoinGap : 0;
    const int width = g->GetFont() ? g->GetFont()->StringWidth(text) : 0;
    // With the coin 14 wide, a gap of 2 and digits 20 wide, the pair takes 36 and starts 18 left
    // of the point. Without a coin the digits alone are centred.
    const int left = static_cast<int>(x) + settings->mButtonPriceX - (coinSize + gap + width) / 2;
    const int top = static_cast<int>(y) + settings->mButtonPriceY;
    if (coin) {
        const int fontHeight = g->GetFont() ? g->GetFont()->GetHeight() : coinSize;
        // The coin is centred on the text's height: with an 18 pixel font it sits 2 pixels lower
        // than the top.
        g->DrawImage(coin, Rect(left, top + (fontHeight - coinSize) / 2, coinSize, coinSize),
                     Rect(0, 0, coin->GetWidth(), coin->GetHeight()));
    }
    g->WriteString(text, left + coinSize + gap, top, -1, -1);
}

// Dark words on the paper note, as the main menu's hints are written.
void UI_button::DrawMessage(Graphics* g) {
    // Tests the alpha and not messageShown, so the note is still drawn while it fades out.
    if (messageAlpha > 0)
        DrawInfoWindow(g, messagePicture.Get(), FONT_CREDITS_BLACK, messageX, messageY, messageText, messageAlpha);
}

} // namespace Quill
