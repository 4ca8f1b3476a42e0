#include "game/map/tutorials/TGame_tutorial.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/customers/Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/Recycler.h"
#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/UI_folder_manager.h"
#include "game/menus/MenuCommon.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr const char* kLayoutFile = "data/properties/game_tutorial.xml";
constexpr int kKeyEscape = 24;
// The skip box's label stands this far right of its box.
constexpr int kSkipLabelGap = 8;
// Bonus windows past the first table tip share its text.
constexpr int kLastBonusText = 55;
// The microwave bonus and its tutorial's level.
constexpr int kMicrowave = 17, kMicrowaveLevel = 8;
// Glows of the first tutorial's last steps around the money panel, the
// smiles meter and the task board; each picture's ring stands 16 pixels in.
const sPoint kGlowPlaces[] = {{630, 12}, {568, 50}, {-8, 218}};
// The mouse picture's two cels alternate every 70 updates.
constexpr int kMouseFrameTime = 70, kMouseCycle = 99999;

// The microwave is owned and its lesson runs: not yet taught, or taught by
// the last record while that record still shows and the end is to come.
bool MicrowaveLesson(const TGame* game) {
    return game->bonuses && game->bonuses->HasBonus(kMicrowave) && (!game->bonusTutorialDone || game->tutorialRunning);
}

Device_manager* KitchenOf(const TGame* game, int type) {
    if (!game->deviceManager)
        return nullptr;
    for (Device_manager* manager : game->deviceManager->GetManagers())
        if (manager && manager->GetType() == type)
            return manager;
    return nullptr;
}

TDevice* StoveAt(const TGame* game, int slot) {
    Device_manager* stoves = KitchenOf(game, Device_manager::kStoves);
    return stoves ? stoves->GetDevice(slot) : nullptr;
}

// The item a stove made last (the end of its plate list).
TDevice* NewestItemOf(const TGame* game, TDevice* device) {
    auto* stove = dynamic_cast<Stove*>(device);
    if (!stove || stove->plateItems.empty())
        return nullptr;
    return game->FindHandObject(stove->plateItems.back());
}

TDevice* ItemOf(const TGame* game, TDevice* device) {
    return device ? game->FindHandObject(device->heldItem) : nullptr;
}

TDevice* OrderTable(const TGame* game, size_t index) {
    return game->articles && index < game->articles->tables.size() ? game->articles->tables[index] : nullptr;
}

void DimOrderTables(const TGame* game) {
    if (game->articles)
        for (Article* table : game->articles->tables)
            table->highlighted = false;
}

FoodUpgrade_manager* Stations(const TGame* game) {
    return dynamic_cast<FoodUpgrade_manager*>(KitchenOf(game, Device_manager::kFoodUpgrades));
}

} // namespace

TGame_tutorial::TGame_tutorial(int32_t mode, int32_t step, TGame* game)
    : TTutorialWindow(step, sTutorialSource{}, L"IDS_GAME_TUTOR_STEP_%d"), mMode(mode), mGame(game) {
    mTicksImage = menus::Picture(L"data/game_tutorial/ticks");
    if (mTicksImage)
        mTicksImage->SetCols(2);
    mSkipText = menus::Text(L"IDS_GAME_TUTOR_SKIP_TEXT");
    Init();
    mNoX = mNoY = -500;
    if (mMode == kInactiveMode || (!IsBonusWindow() && IsSkipped()))
        mInactive = true;
    if (mInactive)
        mCloseAtOnce = true;
    if (QuillAppBase* app = GetApp())
        app->SetCursor(menus::kCursorArrow);
}

int TGame_tutorial::Tutorial() const {
    return mGame ? mGame->GetTutorialIndex() : -1;
}

int TGame_tutorial::EffectiveIndex() const {
    if (IsBonusWindow())
        return 0;
    if (Tutorial() == 1 && mStep >= 14 && mGame && mGame->tutorialBranch == 0)
        return mStep + 1;
    return mStep;
}

const sGameTutorialStep* TGame_tutorial::EffectiveStep() const {
    const int index = EffectiveIndex();
    return index >= 0 && size_t(index) < mLayout.steps.size() ? &mLayout.steps[size_t(index)] : nullptr;
}

// Story levels read their level's steps, the microwave's while it is owned
// and not yet taught; relax reads its own list; survival has none.
void TGame_tutorial::LoadLayout() {
    const Levels_Manager* levels = Levels_Manager::Get();
    std::wstring section;
    if (levels->IsStory()) {
        int level = levels->GetLevel();
        if (mGame && MicrowaveLesson(mGame))
            level = kMicrowaveLevel;
        section = L"Game/Tutorial/Level_" + std::to_wstring(level);
    } else if (levels->IsRelax()) {
        section = L"Game/Tutorial/Level_100";
    }
    mLayout = ReadGameTutorialLayout(kLayoutFile, IsBonusWindow(), mStep, section);
    mTextRect = mLayout.textRect;
    mOkX = mLayout.okPos.x;
    mOkY = mLayout.okPos.y;
    mArrowCentreX = mLayout.arrowCentre.x;
    mArrowCentreY = mLayout.arrowCentre.y;
}

void TGame_tutorial::Init() {
    mTargetsComputed = false;
    mWindowImage = menus::Picture(L"data/map/gui/map/tut_window");
    LoadLayout();
    if (mMode == kInactiveMode)
        return;
    if (mLayout.steps.empty() || (!IsBonusWindow() && mGame && mGame->tutorialSkip)) {
        mInactive = true;
        return;
    }
    if (Tutorial() == 1 && !IsBonusWindow()) {
        mGlowImages.clear();
        for (const wchar_t* glow :
             {L"data/game_tutorial/glow_money", L"data/game_tutorial/glow_smile", L"data/game_tutorial/glow_task"})
            mGlowImages.push_back(menus::Picture(glow));
        mCoverImage = menus::Picture(L"data/game_tutorial/text_cover");
        mMouseImage = menus::Picture(L"data/game_tutorial/mouse2");
        if (mMouseImage)
            mMouseImage->SetCols(2);
    }
    mGlowAlpha = 0;
    mGlowStep = 5;
    mGlowCounter = 1;
    mGlowPeriod = 0;
    mAwaitingTarget = true;
    autoPress = autoPressed = false;
    ApplyGameStepPosition();
    SetOkLabel(L"IDS_GAME_TUTOR_BUTTON_OK");
}

// The window goes where the record says, sized to its text and row, and
// the scene's sliding panel takes that size and glides to just above it
// (its pop-in leaves it 34 pixels lower).
void TGame_tutorial::ApplyGameStepPosition() {
    const sGameTutorialStep* step = EffectiveStep();
    if (!step)
        return;
    ApplyStepPosition(step->AsWindowStep());
    int optionWidth = 0, optionHeight = 0;
    if (!IsBonusWindow() && !SkipBoxHidden() && mTicksImage) {
        optionWidth = mTicksImage->GetCelWidth() + kSkipLabelGap;
        optionHeight = mTicksImage->GetCelHeight();
        if (FONT_ARIAL_11) {
            optionWidth += FONT_ARIAL_11->StringWidth(mSkipText);
            optionHeight = std::max(optionHeight, FONT_ARIAL_11->GetHeight());
        }
    }
    // The branch step shows the dish and the mouse in Ok's place.
    int pictureWidth = 0, pictureHeight = 0;
    if (ShowsMouse()) {
        pictureWidth = (mCoverImage ? mCoverImage->GetWidth() : 0) + (mMouseImage ? mMouseImage->GetCelWidth() : 0);
        pictureHeight =
            std::max(mCoverImage ? mCoverImage->GetHeight() : 0, mMouseImage ? mMouseImage->GetCelHeight() : 0);
    }
    FitPanel(step->ok, optionWidth, optionHeight, false, pictureWidth, pictureHeight);
    if (mGame) {
        mGame->tutorWinTargetX = float(mStartX);
        mGame->tutorWinTargetY = float(mStartY) - 34.0f;
        mGame->tutorWinWidth = mPanel.width;
        mGame->tutorWinHeight = mPanel.height;
    }
}

bool TGame_tutorial::ShowsMouse() const {
    return Tutorial() == 1 && !IsBonusWindow() && EffectiveIndex() == 13;
}

bool TGame_tutorial::OwnPanel() const {
    return IsBonusWindow() || Levels_Manager::Get()->IsRelax();
}

Rect TGame_tutorial::DrawnPanel() const {
    if (OwnPanel() || !mGame)
        return TTutorialWindow::DrawnPanel();
    return mGame->TutorialPanelRect();
}

// On the scene's panel the text shows as solid as the panel, from the
// window's first frame to its last: the window's own pop-in and closing
// left the panel faint or empty for a fifth of a second at every step,
// the panel itself staying on for the next window.
int TGame_tutorial::ContentAlpha() const {
    if (OwnPanel() || !mGame || !mGame->tutorialWindowAnim)
        return WindowAlpha();
    return std::clamp(int(mGame->tutorialWindowAnim->ValueOr(TKeyframeAnimator::kAlpha, 0.0f)), 0, 255);
}

std::wstring TGame_tutorial::StepText() const {
    return menus::Text(TextKey().c_str());
}

bool TGame_tutorial::IsSkipped() {
    if (!EffectiveStep())
        return true;
    if (mGame && mGame->tutorialSkip) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        profile->SetInt(L"Tutorial_Skip", 1);
        profile->SaveUser();
        return true;
    }
    return false;
}

void TGame_tutorial::AddedToManager(WidgetManager* manager) {
    TTutorialWindow::AddedToManager(manager);
    if (mInactive) {
        if (mGame)
            mGame->handMode = 'n';
        return;
    }
    if (TKeyframeAnimator* animator = GetAnimator())
        animator->SetPreset8();
}

// The step's text shows with the panel from its first frame, riding on the
// scene's panel while it glides to the step's place: a panel never shows
// empty. Ok rides with it and is pressed only once the panel is solid.
void TGame_tutorial::UpdateF(float fraction) {
    TTutorialWindow::UpdateF(fraction);
    if (!mInactive && !IsBonusWindow() && !mTargetsComputed)
        ComputeTargets();
    if (OwnPanel() || mInactive)
        return;
    const Rect panel = DrawnPanel();
    mYesButton->Resize(panel.x + mYesX, panel.y + mYesY, mButtonCelWidth, mButtonCelHeight);
    const TKeyframeAnimator* animator = GetAnimator();
    if (animator && ContentAlpha() < animator->inputThreshold)
        mYesButton->visible = false;
}

void TGame_tutorial::UpdateContent(float fraction) {
    if (mInactive)
        return;
    ++mUpdateCount;
    TTutorialWindow::UpdateContent(fraction);
    if (autoPress && !autoPressed) {
        autoPressed = true;
        mSkipClickSound = true;
        ButtonDepress(kYesId);
    }
}

bool TGame_tutorial::SkipBoxHidden() const {
    const int index = EffectiveIndex();
    return Tutorial() == 1 && (index == 10 || index == 12);
}

std::wstring TGame_tutorial::TextKey() const {
    static const wchar_t* const kStoryKeys[] = {L"IDS_GAME_TUTOR_STEP_%d", L"IDS_GAME_TUTOR2_STEP_%d",
                                                L"IDS_GAME_TUTOR3_STEP_%d", L"IDS_GAME_TUTOR4_STEP_%d",
                                                L"IDS_GAME_TUTOR5_STEP_%d"};
    if (IsBonusWindow())
        return FormatWideString(L"IDS_GAME_BONUS_WINDOW_%d", std::min(mStep, kLastBonusText));
    if (Levels_Manager::Get()->IsRelax())
        return FormatWideString(L"IDS_RELAX_TUTOR_STEP_%d", EffectiveIndex());
    const int tutorial = Tutorial();
    if (tutorial >= 1 && tutorial <= 5 && mGame && mGame->IsTutorialActive())
        return FormatWideString(kStoryKeys[tutorial - 1], EffectiveIndex());
    return FormatWideString(L"IDS_GAME_BONUS_WINDOW_%d", EffectiveIndex());
}

void TGame_tutorial::Draw(Graphics* g) {
    if (mInactive)
        return;
    if (OwnPanel())
        DrawPanel(g);
    if (Tutorial() == 5 && mGame && !MicrowaveLesson(mGame))
        return;
    if (const sGameTutorialStep* step = EffectiveStep())
        DrawArrow(g, step->AsWindowStep());
    const Rect panel = DrawnPanel();
    DrawStepText(g, panel.x, panel.y, ContentAlpha());
    if (IsBonusWindow())
        return;
    DrawSkipBox(g, panel);
    if (Tutorial() == 1)
        DrawTutorialOneExtras(g, panel);
}

// The skip box and its label at the left of the panel's row.
void TGame_tutorial::DrawSkipBox(Graphics* g, const Rect& panel) {
    if (!mGame || SkipBoxHidden() || mPanel.option.width <= 0)
        return;
    const Rect area = SkipBoxArea(panel);
    g->PushState();
    // The colour in force tints the picture: white at the window's alpha
    // leaves it as drawn.
    g->SetColor(Color(255, 255, 255, ContentAlpha()));
    g->SetColorizeImages(true);
    const int boxWidth = mTicksImage ? mTicksImage->GetCelWidth() : 0;
    if (mTicksImage)
        g->DrawImageCel(mTicksImage.Get(), area.x, area.y + (area.height - mTicksImage->GetCelHeight()) / 2,
                        mGame->tutorialSkip ? 1 : 0);
    g->SetColorizeImages(false);
    if (FONT_ARIAL_11) {
        g->SetFont(FONT_ARIAL_11);
        g->SetColor(Color(255, 255, 255, ContentAlpha()));
        g->DrawString(mSkipText, area.x + boxWidth + kSkipLabelGap,
                      area.y + (area.height - FONT_ARIAL_11->GetHeight()) / 2);
    }
    g->PopState();
}

Rect TGame_tutorial::SkipBoxArea(const Rect& panel) const {
    const Rect& option = mPanel.option;
    return Rect(panel.x + option.x, panel.y + option.y, option.width, option.height);
}

// The last steps pulse a glow over the money, smiles and task panels; the
// branch step shows the dish and the mouse with its buttons in the row.
void TGame_tutorial::DrawTutorialOneExtras(Graphics* g, const Rect& panel) {
    const int index = EffectiveIndex();
    g->PushState();
    g->SetColorizeImages(true);
    if (index >= 20 && index <= 22 && size_t(index - 20) < mGlowImages.size() && mGlowImages[size_t(index - 20)]) {
        const sPoint place = kGlowPlaces[index - 20];
        g->SetColor(Color(255, 255, 255, std::clamp(mGlowAlpha, 0, 255)));
        g->DrawImage(mGlowImages[size_t(index - 20)].Get(), place.x, place.y);
    }
    if (ShowsMouse()) {
        g->SetColor(Color(255, 255, 255, ContentAlpha()));
        const Rect& row = mPanel.ok;
        const int coverWidth = mCoverImage ? mCoverImage->GetWidth() : 0;
        if (mCoverImage)
            g->DrawImage(mCoverImage.Get(), panel.x + row.x,
                         panel.y + row.y + (row.height - mCoverImage->GetHeight()) / 2);
        if (mMouseImage)
            g->DrawImageCel(mMouseImage.Get(), panel.x + row.x + coverWidth,
                            panel.y + row.y + (row.height - mMouseImage->GetCelHeight()) / 2,
                            (mUpdateCount % kMouseCycle) / kMouseFrameTime % 2);
    }
    g->PopState();
}

void TGame_tutorial::KeyDown(int keyCode) {
    const TKeyframeAnimator* animator = GetAnimator();
    if (keyCode == kKeyEscape && mGame && !(animator && animator->closingStarted))
        mGame->ShowPauseMenu(0);
}

void TGame_tutorial::MouseMove(int x, int y) {
    TTutorialWindow::MouseMove(x, y);
    const sGameTutorialStep* step = EffectiveStep();
    if (!mGame || mInactive || IsBonusWindow() || !step)
        return;
    // The level follows the pointer under a step: the dish in the hand
    // moves with it and the step's targets light up.
    if (step->mouseMove)
        mGame->MouseDrag(x, y);
    else
        mGame->MouseMove(x, y);
}

void TGame_tutorial::MouseDown(int x, int y, int clickCount) {
    if (mInactive || !mGame)
        return;
    if (ButtonWidget* menu = mGame->widget ? mGame->widget->GetMenuButton() : nullptr) {
        if (menu->visible && x >= menu->x && x < menu->x + menu->width && y >= menu->y && y < menu->y + menu->height) {
            mGame->ShowPauseMenu(0);
            return;
        }
    }
    TMyDialog::MouseDown(x, y, clickCount);
    // Ticking the box closes the window at once, whatever the step waits
    // for: the steps after it are skipped, so the tips end here.
    const bool skipped = !SkipBoxHidden() && HandleSkipClick(x, y);
    const sGameTutorialStep* step = EffectiveStep();
    if (skipped || (step && step->ok)) {
        CloseDone();
        return;
    }
    mGame->tutorialClickX = x;
    mGame->tutorialClickY = y;
    if (mAwaitingTarget) {
        DeliverClick(clickCount);
        if (mAwaitingTarget)
            return;
    }
    mSkipClickSound = true;
    ButtonDepress(kYesId);
}

// A press the level took gets its release too, so that the hand does not
// stay in its pressed state under the window.
void TGame_tutorial::MouseUp(int x, int y, int clickCount) {
    TTutorialWindow::MouseUp(x, y, clickCount);
    if (mPressPassed && mGame) {
        mPressPassed = false;
        mGame->MouseUp(x, y, clickCount);
    }
}

// The toggle follows each click and is kept in the profile at once, so
// that unticking the box really switches the tutorials back on.
bool TGame_tutorial::HandleSkipClick(int x, int y) {
    if (mPanel.option.width <= 0)
        return false;
    const Rect area = SkipBoxArea(DrawnPanel());
    if (x < area.x || x >= area.x + area.width || y < area.y || y >= area.y + area.height)
        return false;
    mGame->tutorialSkip = !mGame->tutorialSkip;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(L"SkipAll", mGame->tutorialSkip ? 1 : 0);
    profile->SaveUser();
    return mGame->tutorialSkip;
}

// A target's click rectangle is its frame; a stove's is its picture.
TDevice* TGame_tutorial::TargetAt(int x, int y) const {
    auto hit = std::find_if(mTargets.begin(), mTargets.end(), [&](const TDevice* target) {
        const int tx = int(float(target->frameDx) + target->x);
        const int ty = int(float(target->frameDy) + target->y);
        int width = target->frameWidth, height = target->frameHeight;
        if (dynamic_cast<const Stove*>(target) && !target->pictures.empty() && target->pictures[0]) {
            width = target->pictures[0]->GetWidth();
            height = target->pictures[0]->GetHeight();
        }
        return tx <= x && x < tx + width && ty <= y && y < ty + height;
    });
    return hit == mTargets.end() ? nullptr : *hit;
}

void TGame_tutorial::DeliverClick(int clickCount) {
    const int cx = mGame->tutorialClickX, cy = mGame->tutorialClickY;
    if (mTargets.empty()) {
        mGame->tutorialClickX = mGame->tutorialClickY = -1;
        return;
    }
    TDevice* target = TargetAt(cx, cy);
    if (!target)
        return;
    const int tutorial = Tutorial();
    const int index = EffectiveIndex();
    // The microwave lesson asks for the dish once it has gone cold: taken
    // while still hot, the microwave would refuse it at the next step.
    if (tutorial == 5 && index == 5)
        if (const auto* dish = dynamic_cast<const HandObject*>(target); dish && dish->hot)
            return;
    // The level saw no pointer moves while the window was up: its pointer
    // goes to the click, where the pick-up it starts must begin.
    mGame->mouseX = cx;
    mGame->mouseY = cy;
    const bool left = clickCount >= 0;
    if (tutorial == 1 && index == 13) {
        // The branch: a left click shows the next record, a right one skips it.
        mGame->tutorialBranch = left ? 1 : 0;
        mGame->MouseDown(cx, cy, clickCount);
        mPressPassed = true;
    } else if (tutorial == 2 && index == 3) {
        ++mGame->tutorialClickCount;
        Init();
        if (!left)
            return;
        mGame->MouseDown(cx, cy, clickCount);
        mPressPassed = true;
    } else if (left) {
        mGame->MouseDown(cx, cy, clickCount);
        mPressPassed = true;
    }
    if (!target->tutorialClick)
        return;
    target->tutorialClick = false;
    mAwaitingTarget = false;
    mTargets.erase(std::find(mTargets.begin(), mTargets.end(), target));
    mGame->tutorialClickX = mGame->tutorialClickY = -1;
}

void TGame_tutorial::ComputeTargets() {
    mTargets.clear();
    TGame* g = mGame;
    const int index = EffectiveIndex();
    auto add = [this](TDevice* device) {
        if (device)
            mTargets.push_back(device);
    };
    switch (Tutorial()) {
    case 1:
        switch (index) {
        case 3:
            add(StoveAt(g, 0));
            break;
        case 5:
            add(NewestItemOf(g, StoveAt(g, 0)));
            break;
        case 6:
        case 14:
            add(OrderTable(g, 0));
            add(OrderTable(g, 1));
            break;
        case 7:
            DimOrderTables(g);
            break;
        case 9:
        case 11:
            add(StoveAt(g, 1));
            break;
        case 13:
            if (auto* stove = dynamic_cast<Stove*>(StoveAt(g, 1)))
                for (size_t i = 0; i < stove->plateItems.size() && i < 2; ++i)
                    add(g->FindHandObject(stove->plateItems[i]));
            break;
        case 15:
            DimOrderTables(g);
            add(NewestItemOf(g, StoveAt(g, 1)));
            break;
        case 16:
            add(g->centerTable);
            break;
        case 17:
            add(ItemOf(g, g->centerTable));
            break;
        case 18:
            add(g->recycler);
            break;
        default:
            break;
        }
        break;
    case 2:
        if (index == 0)
            add(StoveAt(g, 1));
        else if (index == 2)
            add(NewestItemOf(g, StoveAt(g, 1)));
        else if (index == 3 && g->bonuses)
            add(g->bonuses->GetSauce());
        break;
    case 3: {
        FoodUpgrade_manager* stations = Stations(g);
        TDevice* station = stations ? stations->GetDevice(0) : nullptr;
        if (index == 0 && g->uiBar && !g->uiBar->folders.empty()) {
            add(g->uiBar->folders.front());
        } else if (index == 4) {
            add(StoveAt(g, 1));
        } else if (index == 6) {
            add(NewestItemOf(g, StoveAt(g, 1)));
        } else if (index == 7) {
            add(station);
            if (stations && !stations->zones.empty())
                add(stations->zones.front());
        } else if (index == 9) {
            Device_manager* stoves = KitchenOf(g, Device_manager::kStoves);
            if (stoves && stoves->staff.size() > 1)
                add(stoves->staff[1]);
        } else if (index == 10) {
            add(ItemOf(g, station));
            add(station);
        } else if (index == 12) {
            add(ItemOf(g, station));
        }
        break;
    }
    case 5:
        if (!MicrowaveLesson(g))
            break;
        if (index == 0)
            add(StoveAt(g, 0));
        else if (index == 2)
            add(NewestItemOf(g, StoveAt(g, 0)));
        else if (index == 3)
            add(g->centerTable);
        else if (index == 5)
            add(ItemOf(g, g->centerTable));
        else if (index == 6 && g->bonuses)
            add(g->bonuses->GetMicrowave());
        else if (index >= 9)
            g->bonusTutorialDone = true;
        break;
    case 100:
        if (index == 0)
            add(StoveAt(g, 0));
        break;
    default:
        break;
    }
    mTargetsComputed = true;
}

} // namespace Quill
