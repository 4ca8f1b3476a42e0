// The closing-time box: leftover food at closing is thrown into a box
// against a countdown, and the kitchen's clean-up is judged afterwards.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"
#include "game/customers/Box.h"
#include "game/customers/TBonuses_manager.h"
#include "game/customers/Article.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/menus/boxTutorial.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>
#include <string>

using namespace Quill;

namespace {

// The countdown's loop sounds again each time it passes a whole second.
constexpr int kSecond = 100;
// Frames the box stays after the countdown before it flies away.
constexpr int kEndPause = 100;
// The countdown shows single digits: longer counts are shown from 9.
constexpr int kLongestShown = 999, kShownInstead = 900;

enum BoxSound { kCountdownLoop = 0, kClearingStarts = 1, kBoxCloses = 2, kCleanVerdict = 3, kLateVerdict = 4 };

ImageRef Picture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

TKeyframeAnimator* NewBoxAnimator(const char* picture, int x, int y, void (TKeyframeAnimator::*preset)()) {
    auto* animator = new TKeyframeAnimator();
    animator->image = Picture(picture);
    animator->baseX = x;
    animator->baseY = y;
    (animator->*preset)();
    return animator;
}

// Which hundred of the countdown a value lies in, counting a whole hundred
// as the end of its span: a fall from 901 to 900 passes into a new one.
int HundredOf(int countdown) {
    return countdown <= 0 ? -1 : (countdown - 1) / kSecond;
}

} // namespace

void TGame::CreateBox() {
    box = new Box();
    box->Init();
}

void TGame::InitClosingBox() {
    ReleaseClosingBox();
    ClosingBox& c = closingBox;
    c.box = NewBoxAnimator("data/game_bonuses/box/box", 382, -110, &TKeyframeAnimator::SetPreset15);
    c.timer = NewBoxAnimator("data/game_bonuses/box/timer", 425, -110, &TKeyframeAnimator::SetPreset16A);
    c.lightOne = NewBoxAnimator("data/game_bonuses/box/light1", 371, -152, &TKeyframeAnimator::SetPreset18A);
    c.lightTwo = NewBoxAnimator("data/game_bonuses/box/light1", 371, -152, &TKeyframeAnimator::SetPreset18B);
    c.title = NewBoxAnimator("data/game_bonuses/box/title", 386, -80, &TKeyframeAnimator::SetPreset16B);
    c.digits.clear();
    for (int digit = 0; digit <= 9; ++digit)
        c.digits.push_back(Picture("data/game_bonuses/box/" + std::to_string(digit)));
}

void TGame::ReleaseClosingBox() {
    ClosingBox& c = closingBox;
    for (TKeyframeAnimator** animator : {&c.box, &c.timer, &c.lightOne, &c.lightTwo, &c.title}) {
        delete *animator;
        *animator = nullptr;
    }
}

void TGame::InitBoxTutorial() {
    ClosingBox& c = closingBox;
    c.tutorialRequested = c.tutorialShown = false;
    c.tutorialStep = 0;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    c.tutorialDone = profile->GetInt(L"boxTutorial", 0) == 1 || profile->GetInt(L"SkipAll", 0) == 1;
}

// A step past the window's last one has nothing to show: the tutorial is
// over rather than waiting for a window that never comes.
void TGame::ShowBoxTutorial() {
    ClosingBox& c = closingBox;
    if (c.tutorialStep < 0 || c.tutorialStep >= boxTutorial::CountSteps()) {
        c.tutorialWindow = nullptr;
        c.tutorialDone = true;
        c.tutorialRequested = false;
        return;
    }
    c.tutorialWindow = new boxTutorial(c.tutorialStep, this);
    c.tutorialWindow->ResetAutoPress();
    GameTheater::Stage::Get()->Push(L"boxTutorial", c.tutorialWindow, widget, false, 0);
    c.tutorialShown = true;
}

void TGame::AdvanceBoxTutorial() {
    ClosingBox& c = closingBox;
    if (c.tutorialStep == 1 || c.tutorialStep == 2)
        c.tutorialStep = (c.tutorialWindow ? c.tutorialWindow->mKind : boxTutorial::kNothing) + 2;
    else if (c.tutorialStep >= 3 && c.tutorialStep <= 18)
        c.tutorialStep = 19;
    else
        ++c.tutorialStep;
}

// 15 moves on to the next step on a later tick; anything else ends the
// tutorial for the level. The window leaves the stage either way.
void TGame::OnBoxTutorialEnd(int code) {
    ClosingBox& c = closingBox;
    if (code == boxTutorial::kYesCode) {
        AdvanceBoxTutorial();
        c.tutorialShown = false;
    } else {
        c.tutorialShown = true;
        c.tutorialRequested = false;
        c.tutorialDone = true;
    }
    c.tutorialWindow = nullptr;
}

void TGame::StartClearing() {
    if (clearingMode)
        return;
    if (box)
        box->PlaySound(kClearingStarts);
    clearingMode = true;
    closingBox.happened = true;
    closingBox.started = true;
    leftoverCount = CountLeftoverFood();
    CompleteAllWork();
    if (GetHandObjectKind(heldItemId) == 'p') {
        SendHandObjectToDevice(targetDevice);
        heldItemId = -1;
    }
}

int TGame::CountLeftoverFood() const {
    int count = GetHandObjectKind(heldItemId) == 'f' ? 1 : 0;
    for (int id : flightItemIds)
        if (GetHandObjectKind(id) == 'f')
            ++count;
    const auto foodOn = [this](const TDevice* device) {
        int held = 0;
        for (const HandObject* item : items)
            if (item->itemKind == 'f' && device->HoldsItem(item->id))
                ++held;
        return held;
    };
    if (deviceManager)
        for (const Device_manager* manager : deviceManager->GetManagers())
            for (int32_t slot = 0; slot < Device_manager::kSlots; ++slot)
                if (const TDevice* device = manager->GetDevice(slot); device && device->pickable)
                    count += foodOn(device) + (device->busy ? 1 : 0);
    // Finished dishes wait on the order tables, not on the order places.
    if (articles)
        for (const Article* table : articles->tables)
            if (table && table->heldItem != -1)
                ++count;
    if (centerTable && centerTable->heldItem != -1)
        ++count;
    // A dish on the sauce station or in the microwave, or one heating.
    if (bonuses)
        for (const TDevice* counter : {static_cast<const TDevice*>(bonuses->GetSauce()),
                                       static_cast<const TDevice*>(bonuses->GetMicrowave())})
            if (counter)
                count += (counter->heldItem != -1 ? 1 : 0) + (counter->busy ? 1 : 0);
    return count;
}

void TGame::UpdateClosingBox(float elapsed) {
    if (stopped)
        return;
    ClosingBox& c = closingBox;
    if (clearingMode && c.box) {
        c.tutorialRequested = true;
        if (CountLeftoverFood() > 0 && c.countdown > 0) {
            // The count falls by the ticks of 10 ms since the last frame,
            // whatever the refresh rate; the loop sounds on each second.
            if (c.tutorialDone) {
                c.countdownFraction += elapsed;
                const int ticks = static_cast<int>(c.countdownFraction);
                c.countdownFraction -= static_cast<float>(ticks);
                const int before = c.countdown;
                c.countdown = std::max(c.countdown - ticks, 0);
                if (HundredOf(c.countdown) != HundredOf(before) && box)
                    box->PlaySound(kCountdownLoop);
            }
        } else {
            c.ended = true;
            if (box)
                box->StopSound(kCountdownLoop);
            if (!c.tutorialDone && c.tutorialWindow && !c.tutorialWindow->mAutoClosed) {
                c.tutorialWindow->mAutoClosed = true;
                c.tutorialWindow->ButtonDepress(boxTutorial::kNoId);
            }
            if (c.countdown <= 0)
                c.outcome = -1;
        }
        for (TKeyframeAnimator* animator : {c.box, c.timer, c.lightOne, c.lightTwo, c.title})
            animator->Update(elapsed);
        if (box) {
            const QuillImage* picture = c.box->image.Get();
            box->x = static_cast<float>(c.box->baseX + (picture ? picture->GetWidth() / 2 : 0));
            box->y = c.box->ValueOr(TKeyframeAnimator::kOffsetY, 0.0f) - 60.0f;
        }
        if (c.box->IsFinished() && !c.box->closingStarted && c.ended && !c.gone) {
            if (c.endPause >= kEndPause) {
                for (TKeyframeAnimator* animator : {c.box, c.timer, c.lightOne, c.lightTwo, c.title})
                    animator->Start();
                if (c.closeSoundPending && box) {
                    box->PlaySound(kBoxCloses);
                    c.closeSoundPending = false;
                }
            } else {
                ++c.endPause;
                c.endPauseRunning = true;
            }
        }
        if (c.box->closed) {
            c.gone = true;
            clearingMode = false;
        }
    }
    const bool nothingLeft = closedSign && CountLeftoverFood() == 0 && clients->GetQueueLength() <= 0;
    // Food was thrown away before closing but none is left: no verdict.
    if (c.happened && nothingLeft && !c.started) {
        winWait = true;
        return;
    }
    if (c.gone || (!c.happened && nothingLeft))
        ShowCleanerAchievement();
}

void TGame::ShowCleanerAchievement() {
    ClosingBox& c = closingBox;
    if (!c.finished || achievementShown)
        return;
    int kind = -1;
    if (c.ended) {
        kind = c.outcome == 1 ? 1 : 2;
        if (kind == 2 && box)
            box->PlaySound(kLateVerdict);
    } else if (!c.happened && closedSign && CountLeftoverFood() == 0 && clients->GetQueueLength() <= 0) {
        kind = 0;
        if (box)
            box->PlaySound(kCleanVerdict);
    }
    if (kind < 0)
        return;
    // A held item is let go first, as a double click in the corner would.
    if (heldItemId != -1)
        MouseDown(0, 0, 2);
    ShowCleanerAchievement(kind);
}

void TGame::SettleClosingBox() {
    ClosingBox& c = closingBox;
    if (!clearingMode || !c.box) {
        if (!c.started && closedSign && CountLeftoverFood() == 0)
            c.finished = true;
        return;
    }
    if (c.countdown > kLongestShown)
        c.countdown = kShownInstead;
    if (c.ended && c.endPause >= kEndPause)
        c.finished = true;
}

void TGame::DrawClosingCountdown(Graphics* g) {
    const ClosingBox& c = closingBox;
    if (!clearingMode || !c.box)
        return;
    for (TKeyframeAnimator* animator : {c.box, c.lightOne, c.lightTwo, c.timer, c.title})
        animator->Draw(g, -1, 0, 0);
    const int seconds = c.countdown / kSecond;
    const float pulse = static_cast<float>(kSecond - c.countdown % kSecond) / 25.0f;
    Transform transform;
    transform.Scale(pulse, pulse);
    const int timerDrop = static_cast<int>(c.timer->ValueOr(TKeyframeAnimator::kOffsetY, 0.0f));
    g->SetColor(Color(255, 255, 255, 255));
    g->SetColorizeImages(true);
    g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    g->WriteWordWrapped(Rect(c.timer->baseX + 24, c.timer->baseY + timerDrop + 45, 64, 64),
                        std::to_wstring(seconds), -1, 0);
    if (!c.endPauseRunning && static_cast<size_t>(seconds) < c.digits.size()) {
        if (QuillImage* digit = c.digits[static_cast<size_t>(seconds)].Get()) {
            g->SetColor(Color(255, 255, 255, 2 * (c.countdown % kSecond)));
            const int w = digit->GetWidth(), h = digit->GetHeight();
            g->DrawImageTransform(digit, transform, Rect(0, 0, w, h), static_cast<float>(c.timer->baseX + 22 + w / 2),
                                  static_cast<float>(c.timer->baseY + timerDrop + 31 + h / 2));
        }
    }
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
}
