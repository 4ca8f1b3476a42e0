#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

namespace Quill {

class TKeyframeAnimator;

// A picture button that fades in: its picture drawn with its own alpha,
// shifted while pressed, with an optional centred label.
class TUpgradeBttn : public ButtonWidget {
public:
    TUpgradeBttn(QuillImage* image, int buttonId, ButtonListener* buttonListener);

    void Draw(Graphics* g) override;
    void SetAlpha(int value) { alpha = value; }
    int GetAlpha() const { return alpha; }

    int alpha = 0;
    QuillImage* picture; // the owner keeps it alive
    int pressedOffsetX = 1, pressedOffsetY = 1;
    bool fadeDone = false;
};

// The interior window of a stage's come levels: over the stopped floor, a
// tab for each of the floor, the walls and the tables not yet upgraded in
// this stage, each with a bobbing arrow and a short description. A tab
// opens its part's two designs; pointing at one shows it on the room, and
// pressing one buys it (free), closes the window at once and lets play go
// on. A modal dialog without dialog buttons: a design is the only way out.
class Inter_upg_Window : public Dialog {
public:
    static constexpr uint32_t kId = 237;
    // Buttons: tabs 0 floor, 1 walls, 2 tables; designs 4 to 9, two a part.
    static constexpr int kTabs = 3, kDesigns = 6, kFirstDesignId = 4;
    static constexpr int kFadeStep = 20;

    Inter_upg_Window();
    ~Inter_upg_Window() override;

    using Dialog::Resize;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void ButtonDepress(int buttonId) override;
    void ButtonMouseEnter(int buttonId) override;
    void ButtonMouseLeave(int buttonId) override;

    // No part is left to offer: the window has nothing to show.
    bool NothingOffered() const { return (offeredButtons & std::bitset<9>(0b111)).none(); }
    // The panel's drop from its resting offset.
    int Drop() const;
    int PanelAlpha() const;
    // Tab k's point (floor, walls, tables) from the settings.
    int PointX(int k) const;
    int PointY(int k) const;
    // The string table key of the header: the greeting, or the open part's
    // text.
    std::wstring HeaderKey() const;
    // Tab k's description: its card and its two lines of text.
    Rect DescriptionCard(int k) const;
    Rect DescriptionLine(int k, int line) const;
    static const wchar_t* DescriptionText(int k, int line);

    std::unique_ptr<TKeyframeAnimator> panel;
    int restingOffset = 0;
    std::array<std::unique_ptr<DialogButton>, kTabs> partTabs;
    std::array<std::unique_ptr<TUpgradeBttn>, kDesigns> designButtons;
    int fadeStep = kFadeStep;
    std::vector<ImageRef> pictures;
    ImageRef tabPictures[2];
    // Bits 0-2 the tabs (their arrows, labels and descriptions); bits 3-8
    // the design buttons 4 to 9.
    std::bitset<9> offeredButtons;
    bool purchaseMade = false;
    std::array<std::unique_ptr<TKeyframeAnimator>, kTabs> arrows;

private:
    ButtonWidget* ButtonOfBit(int bit) const;
    void LayoutButtons();
    void FadeOpenDesigns();
    void OpenPart(int part);
    void BuyDesign(int buttonId);
};

} // namespace Quill
