/*
 * Runs a modal purchase window whose look follows one keyframe animator. The constructor builds
 * two hidden buttons and starts from the animator's preset; UpdateF then steps the animator and
 * moves and reveals the buttons, while Draw reads the same channels for the panel, pictures and
 * texts. What is on sale is not stored here but read from the scene's upgrade fields on each draw.
 * A press only records the result and starts the closing animation; Update notices its end and
 * Finish hands the code to the stage.
 */
#include "game/devices/TUpgrade_buy_window.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TMyDialog.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

constexpr int kKeyEscape = 24;
constexpr int kPointerNormal = 0, kPointerPressed = 4;
// Without the cash for the price Cancel stands where the pair's middle is.
constexpr int kCancelShift = 90;
// The current picture's centre from the layout origin; with a level, it
// moves left and the next picture stands this far right of it.
constexpr int kPictureCentreX = 212, kPictureCentreY = 120, kPictureShift = 100, kNextPictureGap = 220;
// Dark labels in a plain bold font that takes the colour: the medium
// buttons' face is light gold, on which the gold number font's own colours
// would not read.
constexpr int kLabelColours[2][3] = {{59, 42, 32}, {120, 40, 20}};

TGame* Scene() {
    return TInstances::Get()->game;
}

// The pointer changes only while the application uses custom cursors; otherwise the call does
// nothing.
void SetPointer(int pointer) {
    QuillAppBase* app = GetApp();
    if (app && app->GetCustomCursorsEnabled())
        app->SetCursor(pointer);
}

// Null past the end of the list, so a layout entry missing from the settings drops that one item
// from the window instead of reading out of range.
template <typename T> const T* Entry(const std::vector<T>& list, size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

// The effects line with its number: a "%d" in the text takes the value,
// otherwise the value follows the text ("Work speed: 120"). The text comes
// from the string table, so it is never handed to a formatting function.
std::wstring WithNumber(const std::wstring& text, int value) {
    // Only the first "%d" is replaced: "+%d smiles" with 3 gives "+3 smiles". An empty text gives
    // the bare number, with no leading space.
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos)
        return text.empty() ? std::to_wstring(value) : text + L" " + std::to_wstring(value);
    return text.substr(0, at) + std::to_wstring(value) + text.substr(at + 2);
}

} // namespace

TUpgrade_buy_window::TUpgrade_buy_window() {
    // MakeButton copies this rectangle into each button, so it has to be set before the first one
    // is made.
    buttonRect = ButtonFace(L"Medium_1");
    const TXML_params* settings = TInstances::Get()->settings;
    if (settings) {
        okX = settings->buyWindow.ok_x;
        okY = settings->buyWindow.ok_y;
        cancelX = settings->buyWindow.cancel_x;
        cancelY = settings->buyWindow.cancel_y;
    }
    affordable = true;
    okButton = MakeButton(kOkId, L"IDS_BUY_WINDOW_OK_BTTN");
    // The price is compared with the money once, here; later changes of the money do not bring OK
    // in or take it away. A price equal to the money is affordable.
    if (TGame* scene = Scene())
        affordable = scene->GetUpgradePrice(scene->upgradeKind, scene->upgradeIndex) <= scene->money;
    cancelButton = MakeButton(kCancelId, L"IDS_CANCEL");
    if (!affordable)
        cancelX -= kCancelShift;
    Widget::Resize(ApplicationArea());
    if (settings) {
        windowX = settings->buyWindow.x;
        windowY = settings->buyWindow.y;
    }
    // The animator is set up after windowX and windowY are known, because they are its base
    // position. UpdateF and Draw use it without a null check, so it must exist before either runs.
    animator = std::make_unique<TKeyframeAnimator>();
    animator->image = SharedPicture("data/upgrade/buy_panel");
    animator->baseX = windowX;
    animator->baseY = windowY;
    animator->SetPreset1();
    // The first target of the vertical channel counts as the place of rest. Draw subtracts it, and
    // VerticalValue falls back on it. If the channel has no keys it stays 0.
    if (animator->running.size() > TKeyframeAnimator::kOffsetY &&
        animator->running[TKeyframeAnimator::kOffsetY].HasKeys())
        restingOffset = int(animator->running[TKeyframeAnimator::kOffsetY].targets.front());
}

TUpgrade_buy_window::~TUpgrade_buy_window() {
    // Each button leaves the child list before it is deleted, so the widget never holds a freed
    // pointer.
    for (DialogButton* button : {okButton, cancelButton}) {
        RemoveWidget(button);
        delete button;
    }
    if (QuillAppBase* app = GetApp())
        app->GetImageManager()->PurgeImages();
}

// The new button starts hidden and without a position: Resize and UpdateF place it, and UpdateF
// alone shows it. The destructor deletes it.
DialogButton* TUpgrade_buy_window::MakeButton(int id, const wchar_t* labelKey) {
    auto* button = new DialogButton(IMAGE_BUTTON_MEDIUM_0, id, this);
    button->SetFont(FONT_ARIAL_18);
    button->label = StringOf(labelKey);
    button->SetColors(kLabelColours, 2);
    button->buttonImage = IMAGE_BUTTON_MEDIUM_0;
    button->overImage = button->downImage = IMAGE_BUTTON_MEDIUM_1;
    button->normalRect = button->overRect = button->downRect = buttonRect;
    button->showHandCursor = true;
    button->visible = false;
    AddWidget(button);
    return button;
}

// Places the buttons from the widget's own corner without the drop. This holds only until the next
// UpdateF, which places them from windowX and windowY. The null checks let it run before both
// buttons exist.
void TUpgrade_buy_window::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    if (okButton)
        okButton->Resize(x + okX, y + okY, buttonRect.width, buttonRect.height);
    if (cancelButton)
        cancelButton->Resize(x + cancelX, y + cancelY, buttonRect.width, buttonRect.height);
}

// Without a running value the contents stand at rest, so Draw's offset d becomes 0.
int TUpgrade_buy_window::VerticalValue() const {
    return int(animator->ValueOr(TKeyframeAnimator::kOffsetY, float(restingOffset)));
}

int TUpgrade_buy_window::LayoutRow() const {
    const TGame* scene = Scene();
    return scene && scene->GetUpgradeLevel(scene->upgradeKind, scene->upgradeIndex) > 0 ? 1 : 0;
}

void TUpgrade_buy_window::Update() {
    Widget::Update();
    // The flag is cleared before Finish, so one closing ends the stage once.
    if (animator->closed) {
        animator->closed = false;
        Finish();
    }
}

// Buttons show only once the window is nearly opaque, so nothing is
// pressed while it pops in; they ride with its drop.
void TUpgrade_buy_window::UpdateF(float fraction) {
    MarkDirty();
    animator->Update(fraction);
    if (animator->IsFinished())
        okButton->componentImage = cancelButton->componentImage = nullptr;
    // A missing alpha channel counts as fully opaque, which shows the buttons.
    const int alpha = int(animator->ValueOr(TKeyframeAnimator::kAlpha, 255.0f));
    const bool shown = alpha >= animator->inputThreshold;
    okButton->visible = shown && affordable;
    cancelButton->visible = shown;
    const int v = VerticalValue();
    okButton->Resize(windowX + okX, windowY + okY + v, buttonRect.width, buttonRect.height);
    cancelButton->Resize(windowX + cancelX, windowY + cancelY + v, buttonRect.width, buttonRect.height);
}

void TUpgrade_buy_window::Draw(Graphics* g) {
    const TGame* scene = Scene();
    const TXML_params* settings = TInstances::Get()->settings;
    g->PushState();
    GraphicsStateGuard restore(*g);
    animator->Draw(g, -1, 0, 0);
    if (!scene || !settings)
        return;
    const int alpha = int(animator->ValueOr(TKeyframeAnimator::kAlpha, 255.0f));
    // d is the distance from rest: with a resting offset of 20 and a value of 5, pictures and
    // numbers are drawn 15 pixels higher than their layout places.
    const int v = VerticalValue(), d = v - restingOffset;
    const int ox = scene->BuyWindowOriginX(), oy = scene->BuyWindowOriginY();
    const char kind = scene->upgradeKind;
    const int index = scene->upgradeIndex;
    const int level = scene->GetUpgradeLevel(kind, index);
    const size_t row = level > 0 ? 1 : 0;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetFont(FONT_ARIAL_12);

    if (QuillImage* current = scene->upgradePicture.Get()) {
        // An 80 pixel wide picture starts at ox + 172 when it stands alone. With a level it starts
        // at ox + 72 and the next one at ox + 292, since the gap runs from left edge to left edge.
        int px = ox + kPictureCentreX - current->GetWidth() / 2;
        const int py = oy + kPictureCentreY - current->GetHeight() / 2 + d;
        if (level > 0)
            px -= kPictureShift;
        g->DrawImage(current, px, py);
        if (QuillImage* next = scene->upgradeNextPicture.Get(); next && level > 0)
            g->DrawImage(next, px + kNextPictureGap, py);
    }
    if (const sPoint* icon = Entry(settings->buyWindowMoneyIcons, row); icon && scene->moneyIcon.Get())
        g->DrawImage(scene->moneyIcon.Get(), ox + icon->x, oy + icon->y + d);
    if (const sPoint* cost = Entry(settings->buyWindowCostPoints, row))
        g->WriteString(std::to_wstring(scene->GetUpgradePrice(kind, index)), ox + cost->x, oy + cost->y + d, -1, 0);

    const std::wstring effects = scene->GetUpgradeEffectsText(kind);
    auto writeEffect = [&](size_t entry, int value) {
        if (const sPoint* at = Entry(settings->buyWindowEffectPoints, entry))
            g->WriteString(WithNumber(effects, value), ox + at->x, oy + at->y + d, -1, 0);
    };
    // Effect point 0 serves a first purchase, which has no present value to show; points 1 and 2
    // hold the values now and after. An effect of -1 means there is no number, and then neither is
    // written.
    if (level == 0) {
        if (const int after = scene->GetUpgradeEffect(kind, index, false); after != -1)
            writeEffect(0, after);
    } else {
        const int now = scene->GetUpgradeEffect(kind, index, true);
        if (const int after = scene->GetUpgradeEffect(kind, index, false); after != -1) {
            writeEffect(1, now);
            writeEffect(2, after);
        }
    }

    const auto& hint = scene->upgradeHint;
    // The name comes from the hint's own kind and slot, one level above the hint's level, not from
    // upgradeKind and upgradeIndex.
    const std::wstring name = scene->GetUpgradeName(hint.kind, hint.slot, hint.level + 1, false);
    if (const sPicRect* r = Entry(settings->buyWindowTextRects, row)) {
        const Rect area(ox + r->pic_x, oy + r->pic_y + v, r->pic_wid, r->pic_hei);
        // The huge width keeps the name from wrapping while it is measured, so the centring counts
        // on one line: in a rectangle 40 high, a line of 16 starts 12 below the top.
        const int lineHeight = g->GetWordWrappedHeight(name, 10000000, -1, 0);
        g->WriteWordWrapped(Rect(area.x, area.y + (area.height - lineHeight) / 2, area.width, area.height), name, -1,
                            0);
    }
    g->SetColorizeImages(false);
}

// Escape is Cancel, with its sound and its closing.
void TUpgrade_buy_window::KeyDown(int keyCode) {
    if (keyCode == kKeyEscape)
        ButtonDepress(kCancelId);
}

void TUpgrade_buy_window::MouseDown(int, int, int) {
    SetPointer(kPointerPressed);
}

void TUpgrade_buy_window::MouseUp(int, int, int) {
    SetPointer(kPointerNormal);
}

void TUpgrade_buy_window::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    // Key presses go to the focused widget, so Escape needs this.
    manager->SetFocus(this);
}

void TUpgrade_buy_window::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    // The window disposes of itself once it is removed, so no other owner may delete it. Deletion
    // is deferred because the manager is still inside a call on this object.
    ScreenFactory::DeleteLater(this);
}

void TUpgrade_buy_window::ButtonDepress(int buttonId) {
    if (TSoundPlayer* sounds = TInstances::Get()->soundPlayer)
        sounds->PlaySound(SFX_Button_Click, true);
    if (buttonId != kOkId && buttonId != kCancelId)
        return;
    // The result is kept until the animation has closed; popping the stage here would cut the
    // closing short.
    result = buttonId == kOkId ? 1 : 2;
    okButton->componentImage = cancelButton->componentImage = IMAGE_BUTTON_MEDIUM_1;
    animator->Start();
    SetPointer(kPointerNormal);
}

void TUpgrade_buy_window::Finish() {
    // The scene leaves upgrade mode before the stage is popped, for a purchase and a cancel alike.
    // With no result recorded nothing is popped.
    if (TGame* scene = Scene())
        scene->upgradeMode = false;
    if (result == 1)
        GameTheater::Stage::Get()->Pop(kBoughtCode, 0);
    else if (result == 2)
        GameTheater::Stage::Get()->Pop(kCancelledCode, 0);
}

} // namespace Quill
