/*
 * Shows a verdict dialog over a dimmed screen and sends a smile flying to the smiles meter, after
 * which the level gains or loses one smile. Update launches the flight and marks the smile as
 * pending, UpdateContent moves the flight and settles the smile on landing, and ButtonDepress
 * settles it early if the dialog is closed in mid-flight. The pending flag is shared by these
 * paths, so the count changes once per launch. Kind 2 is the bad verdict, and kinds 0 and 1 are
 * good ones that differ in body text.
 */
#include "game/menus/CleanerAchievementWindow.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/xml/XMLParser.h"
#include "game/floor/TGame.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/QuitDialogs.h"
#include "game/settings/SettingsXml.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"

namespace Quill {

namespace {

namespace X = SettingsXml;

constexpr const char* kCleanerLayoutFile = "data/properties/mainmenu.xml";
constexpr const char* kCleanerLoader = "Quill::CleanerAchievementWindow::LoadWindow";
constexpr int kCleanerKeyReturn = 7;
constexpr int kCleanerDimStep = 15, kCleanerDimMaximum = 100;
// Ok sits inside the window; Cancel so far left it never shows.
constexpr int kOkX = 164, kCancelX = -500;
constexpr int kFlyingSmileEffect = 6;
// The smile flies from the window to the smiles meter.
constexpr float kFromX = 457, kFromY = 262, kToX = 27, kToY = 142;
// These values index mSmileImages, so their order must match the path list in the constructor.
enum SmilePicture { kSmile = 0, kSmileDown, kGoodPicture, kBadPicture };

// Returns null when no level is running, so callers test the result before using it.
TGame* Level() {
    return TInstances::Get()->game;
}

} // namespace

// An unknown kind falls back to 0, so 5 becomes 0. This keeps mKind within 0 to 2, the range Draw
// needs to index its three body texts.
CleanerAchievementWindow::CleanerAchievementWindow(int kind)
    : mDimmer(Color(0, 0, 0, 255), kCleanerDimStep, kCleanerDimMaximum), mKind(kind == 1 || kind == 2 ? kind : 0) {
    LoadWindow();
    mParticles = std::make_unique<TParticleManager>();
    mParticles->Init();
    // Set after LoadWindow so that these button positions win over anything the layout reading may
    // have stored.
    mNoX = kCancelX;
    mYesX = kOkX;
    mSmilePending = false;
    for (const wchar_t* path :
         {L"data/ui/smile", L"data/ui/smile_down", L"data/game_bonuses/box/smile1", L"data/game_bonuses/box/smile2"})
        mSmileImages.push_back(menus::Picture(path));
}

CleanerAchievementWindow::~CleanerAchievementWindow() {
    // The effects read their positions from the movers, so they are released before the movers are
    // deleted. The loop frees only flights still under way, since landed movers have passed to
    // mLandedMovers.
    mParticles->Release();
    for (sFlight& flight : mFlights)
        delete flight.mMover;
}

void CleanerAchievementWindow::LoadWindow() {
    ReadDialogPlace(*this, kCleanerLayoutFile, kCleanerLoader, L"Settings/MainMenu", L"Achievment",
                    [&](const XMLElement& e) {
                        mTitleX = X::Int(e, L"title_x");
                        mTitleY = X::Int(e, L"title_y");
                    });
    mWindowImage = menus::Picture(L"data/mainmenu/window_quit");
}

void CleanerAchievementWindow::LaunchSmile() {
    // The mover is allocated on its own so that its address stays the same when mFlights grows or
    // erases entries; the effect goes on reading its point. The flight entry holds the raw pointer
    // until landing or destruction.
    auto* mover = new TPointMover();
    mover->Reset();
    mover->SetSpeeds(0.02f, 1.0f, 20.0f);
    mover->SetPath(kFromX, kFromY, kToX, kToY);
    mover->curveOriginX = kFromX;
    mover->curveOriginY = kFromY;
    mover->curveAxis = mKind == 2 ? -1 : 1;
    mParticles->SetImage(mSmileImages[mKind == 2 ? kSmileDown : kSmile]);
    const int32_t key = mParticles->AddEffect(kFlyingSmileEffect, mover->GetX(), mover->GetY(), true);
    mFlights.push_back({mover, true, key});
}

// The one smile of the verdict, given or taken once.
void CleanerAchievementWindow::ApplySmile() {
    if (!mSmilePending)
        return;
    // Cleared before the level is looked up, so with no level the smile is dropped and not tried
    // again later.
    mSmilePending = false;
    if (TGame* level = Level()) {
        if (mKind == 2)
            level->RemoveSmiles(1);
        else
            level->AddSmiles(1);
    }
}

void CleanerAchievementWindow::Update() {
    TMyDialog::Update();
    mYesButton->label = menus::Text(L"IDS_OK", L"OK");
    mDimmer.Update();
    TGame* level = Level();
    // The flag lives on the level, not on this window. While it is set, a further window launches
    // nothing, its smile never becomes pending, and closing it leaves the count alone.
    if (level && !level->achievementLaunched) {
        LaunchSmile();
        mSmilePending = true;
        level->achievementLaunched = true;
    }
    mParticles->Update();
}

void CleanerAchievementWindow::UpdateContent(float fraction) {
    // The index advances only past active flights, because erasing a landed one moves the next
    // flight into the same slot.
    for (size_t i = 0; i < mFlights.size();) {
        sFlight& flight = mFlights[i];
        flight.mActive = !flight.mMover->Step(fraction);
        if (flight.mActive) {
            ++i;
            continue;
        }
        mParticles->StopEffect(flight.mEffectKey);
        // A stopped effect still reads the point while it fades out.
        mLandedMovers.emplace_back(flight.mMover);
        mFlights.erase(mFlights.begin() + std::ptrdiff_t(i));
    }
    // Also reached on every call with no flight in the air, where the pending flag turns it into a
    // no-op.
    if (mFlights.empty())
        ApplySmile();
    mParticles->UpdateFlying(fraction);
}

void CleanerAchievementWindow::Draw(Graphics* g) {
    mDimmer.Draw(g);
    TMyDialog::Draw(g);
    const TKeyframeAnimator* animator = GetAnimator();
    // Without an animator alpha is 0, so the picture is drawn fully transparent.
    const int alpha = animator ? int(menus::Channel(*animator, TKeyframeAnimator::kAlpha, 0)) : 0;
    const int drop = animator ? int(menus::Channel(*animator, TKeyframeAnimator::kOffsetY, 0)) : 0;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    const bool bad = mKind == 2;
    if (QuillImage* picture = mSmileImages[bad ? kBadPicture : kGoodPicture].Get())
        g->DrawImage(picture, mStartX + 180, mStartY + drop + 50);
    if (FONT_ARIAL_GOLD_NUMS_SMALL) {
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        const std::wstring title = bad ? menus::Text(L"IDS_ACHIEVEMENT_TITLE_BAD", L"Bad")
                                       : menus::Text(L"IDS_ACHIEVEMENT_TITLE_GOOD", L"Good");
        g->WriteString(title, mStartX + mTitleX, mStartY + mTitleY + drop, -1, 0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        static const wchar_t* const kBodies[] = {L"IDS_ACHIEVEMENT_TEXT_ONE", L"IDS_ACHIEVEMENT_TEXT_TWO",
                                                 L"IDS_ACHIEVEMENT_TEXT_THREE"};
        const std::wstring body = menus::Text(kBodies[mKind], L"Can't read xml file");
        // Centres the wrapped text vertically in an 85-pixel-high box. A height of 45 moves it
        // down by 20, while a height of 105 gives -10 and starts it above the box.
        const int h = g->GetWordWrappedHeight(body, 306, -1, 0);
        g->WriteWordWrapped(Rect(mStartX + 70, mStartY + drop + 130 + (85 - h) / 2, 306, 85), body, -1, 0);
    }
    // Tinting is switched off before the particles are drawn, so the flying smile does not fade
    // with the window and appears on top of it.
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
    mParticles->Draw(g);
    g->PopState();
}

void CleanerAchievementWindow::KeyDown(int keyCode) {
    if (keyCode == kCleanerKeyReturn)
        ButtonDepress(kYesId);
}

void CleanerAchievementWindow::ButtonDepress(int id) {
    mDimmer.StartFadeOut();
    // A smile still in flight is counted now, since the closing dialog may not live to see it
    // land. If it does land later, the cleared pending flag prevents a second change.
    if (!mFlights.empty())
        ApplySmile();
    TMyDialog::ButtonDepress(id);
}

} // namespace Quill
