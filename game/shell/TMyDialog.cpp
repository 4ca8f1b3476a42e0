/*
 * Runs a yes/no dialog from its pop-in to its answer. The constructor reads the button cel from
 * the layout file, then builds and sizes both buttons; joining the widget manager creates the
 * animator from the picture and position set by then. UpdateF advances the animator and moves the
 * buttons with it. An answer goes into mResult and starts the closing run; Update sees the
 * animator's closed flag, and Close turns the result into a stage code.
 */
#include "game/shell/TMyDialog.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/xml/XMLParser.h"
#include "game/floor/TGame.h"
#include "game/shell/BoundResources.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <cstdlib>

namespace Quill {

namespace {

constexpr const char* kLayoutPath = "data/properties/settings.xml";
constexpr int kKeyEscape = 24;
constexpr int kCursorPressed = 4;
constexpr int kShiftedNo = 70;
constexpr int kResultYes = 1, kResultNo = 2;

void PlayEffect(int32_t effect) {
    if (TSoundPlayer* player = TInstances::Get()->soundPlayer)
        player->PlaySound(effect, true);
}

int AttributeInt(const XMLElement& element, const wchar_t* name) {
    const auto it = element.attributes.find(name);
    int value = 0;
    if (it != element.attributes.end())
        StringToInt(it->second, &value);
    return value;
}

} // namespace

TMyDialog::TMyDialog() {
    // The order matters: MakeButton copies the cel read here, and Resize goes through both button
    // pointers.
    ReadButtonSettings();
    mYesButton = MakeButton(kYesId, L"IDS_YES");
    mNoButton = MakeButton(kNoId, L"IDS_NO");
    Resize(ApplicationArea());
}

TMyDialog::~TMyDialog() {
    RemoveAllWidgets(true, false);
    if (QuillAppBase* app = GetApp())
        app->GetImageManager()->PurgeImages(false);
}

Rect ButtonFace(const wchar_t* name) {
    Rect face(0, 0, 0, 0);
    XMLParser reader;
    if (!reader.OpenFile(std::string(kLayoutPath)) || reader.HasFailed())
        return face;
    XMLElement element;
    while (reader.NextElement(&element)) {
        // Only an opening tag exactly in this section counts, and the first match ends the search.
        if (element.type != XMLElement::TYPE_START || element.section != L"Settings/Buttons" || element.value != name)
            continue;
        return Rect(AttributeInt(element, L"pic_x"), AttributeInt(element, L"pic_y"),
                    AttributeInt(element, L"pic_wid"), AttributeInt(element, L"pic_hei"));
    }
    return face;
}

void TMyDialog::ReadButtonSettings() {
    const Rect face = ButtonFace(L"Medium_1");
    mButtonCelX = face.x;
    mButtonCelY = face.y;
    mButtonCelWidth = face.width;
    mButtonCelHeight = face.height;
}

DialogButton* TMyDialog::MakeButton(int id, const wchar_t* labelId) {
    auto* button = new DialogButton(IMAGE_BUTTON_MEDIUM_0, id, this);
    button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    AddWidget(button);
    QuillAppBase* app = GetApp();
    if (app && app->GetStrings())
        button->label = app->GetStrings()->GetString(labelId);
    const Rect cel(mButtonCelX, mButtonCelY, mButtonCelWidth, mButtonCelHeight);
    button->buttonImage = IMAGE_BUTTON_MEDIUM_0;
    // Hover and press share one picture, and all three looks cut the same cel, so both pictures
    // need the same layout.
    button->overImage = button->downImage = IMAGE_BUTTON_MEDIUM_1;
    button->normalRect = button->overRect = button->downRect = cel;
    button->showHandCursor = true;
    return button;
}

void TMyDialog::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
    // Built here and not in the constructor, because it copies the picture and position that the
    // owner sets after construction.
    mAnimator = std::make_unique<TKeyframeAnimator>();
    mAnimator->image = mWindowImage;
    mAnimator->baseX = mStartX;
    mAnimator->baseY = mStartY;
    mAnimator->SetPreset1();
    // This has to follow the animator's creation: ButtonDepress starts the closing run only when
    // there is an animator, and without that run the dialog would stay open.
    if (mCloseAtOnce)
        ButtonDepress(kNoId);
}

void TMyDialog::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    // Deferred, so that a call of the dialog still under way, such as Update popping it through
    // Close, can finish on a live object.
    ScreenFactory::DeleteLater(this);
}

void TMyDialog::Update() {
    Widget::Update();
    if (mAnimator && mAnimator->closed) {
        Close();
        // Cleared so that the next Update does not pop the stage a second time.
        mAnimator->closed = false;
    }
}

void TMyDialog::UpdateF(float fraction) {
    Widget::UpdateF(fraction);
    MarkDirty();
    if (!mAnimator)
        return;
    // With mAnimate off the picture stands still, but a dialog closing at once must still advance,
    // or its closing run would never end.
    if (mAnimate || mCloseAtOnce)
        mAnimator->Update(fraction);
    // Once the pop-in has settled the buttons take their plain looks, with
    // the hover picture of their own.
    bool keysLeft = false;
    for (const TKeyframeAnimator::sChannel& channel : mAnimator->running)
        keysLeft = keysLeft || channel.HasKeys();
    if (!keysLeft)
        mYesButton->componentImage = mNoButton->componentImage = nullptr;
    // The channels are read by index, so the buttons are left alone until the animator has at
    // least three.
    if (mAnimator->running.size() >= 3) {
        // The buttons follow the picture's drop and its horizontal scale.
        const float scaleX = mAnimator->running[TKeyframeAnimator::kScaleX].value;
        // A third of the scale's change at the pivot: with pivotX 120 and a scale of 1.5, (1 -
        // 1.5) * 120 is -60 and dx is -20. PlaceButton then puts the button 20 pixels further left
        // and makes it 40 wider, which keeps its centre.
        const int dx = int((1.0f - scaleX) * float(mAnimator->pivotX)) / 3;
        mStartY = mAnimator->baseY;
        const int dy = int(mAnimator->running[TKeyframeAnimator::kOffsetY].value);
        const int alpha = int(mAnimator->running[TKeyframeAnimator::kAlpha].value);
        mYesButton->visible = mNoButton->visible = alpha >= mAnimator->inputThreshold;
        PlaceButton(mYesButton, mYesX, mYesY, dx, dy);
        PlaceButton(mNoButton, mNoX - (mNoButtonShifted ? kShiftedNo : 0), mNoY, dx, dy);
    }
    UpdateContent(fraction);
}

void TMyDialog::PlaceButton(DialogButton* button, int offsetX, int offsetY, int dx, int dy) {
    button->Resize(mStartX + offsetX + dx, mStartY + offsetY + dy, mButtonCelWidth + 2 * std::abs(dx),
                   mButtonCelHeight);
}

void TMyDialog::Draw(Graphics* g) {
    if (!mAnimator)
        return;
    g->PushState();
    GraphicsStateGuard restore(*g);
    mAnimator->Draw(g, -1, 0, 0);
}

// Puts the buttons at their resting offsets, without the animation's shift or the 70 pixels of a
// shifted No; UpdateF adds those when it places them again.
void TMyDialog::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    mYesButton->Resize(mStartX + mYesX, mStartY + mYesY, mButtonCelWidth, mButtonCelHeight);
    mNoButton->Resize(mStartX + mNoX, mStartY + mNoY, mButtonCelWidth, mButtonCelHeight);
}

void TMyDialog::KeyDown(int keyCode) {
    if (keyCode == kKeyEscape)
        ButtonDepress(kNoId);
}

void TMyDialog::MouseDown(int, int, int) {
    QuillAppBase* app = GetApp();
    if (app && app->GetCustomCursorsEnabled())
        app->SetCursor(kCursorPressed);
}

void TMyDialog::MouseUp(int, int, int) {
    TGame::SetCursorMode(TInstances::Get()->game, 1);
}

void TMyDialog::ButtonMouseEnter(int) {
    PlayEffect(SFX_Button_Over);
}

void TMyDialog::ButtonDepress(int id) {
    if (mSkipClickSound)
        mSkipClickSound = false;
    else if (!mCloseAtOnce)
        PlayEffect(SFX_Button_Click);
    // Any other id gets only the sound and the cursor reset; it neither answers nor closes the
    // dialog.
    if (id == kYesId || id == kNoId) {
        mResult = id == kYesId ? kResultYes : kResultNo;
        mYesButton->componentImage = mYesButton->buttonImage;
        mNoButton->componentImage = mNoButton->buttonImage;
        // Ignored while the closing run is already going.
        if (mAnimator)
            mAnimator->Start();
    }
    QuillAppBase* app = GetApp();
    if (app && app->GetCustomCursorsEnabled())
        TGame::SetCursorMode(TInstances::Get()->game, 1);
}

// -1 has two meanings here: in mResult it is no answer yet, and nothing is popped; as a stage code
// it is No, which mResult holds as 2.
void TMyDialog::Close() {
    if (mResult == kResultYes)
        GameTheater::Stage::Get()->Pop(kYesCode, 0);
    else if (mResult == kResultNo)
        GameTheater::Stage::Get()->Pop(kNoCode, 0);
}

} // namespace Quill
