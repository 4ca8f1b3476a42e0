/*
 * Builds the world map screen, moves it forward each frame and draws its layers. The constructor
 * runs in a fixed order because later steps read what earlier ones filled: layout first, then the
 * lists of the current mode, the score values, the ranking rows, the buttons and images, and last
 * the room and bonus state. Once the map is added to the manager, UpdateF advances the scroll, the
 * room slide, the info window and the rows. Draw then places pages, room and panels from those
 * shared values, above all mScrollX and mRoomSlideY. Removal from the manager queues the map for
 * deletion, and the destructor frees the objects it holds by raw pointer.
 */
#include "game/map/worldmap/Map.h"
#include "game/map/worldmap/MapGlobals.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/properties/QuillProperties.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TResources.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr const wchar_t* kGui = L"data/map/gui/map/";

using worldmap::Levels;
using worldmap::Profile;

// Gives an empty reference when there is no application object, so callers must be ready for a
// null image.
ImageRef Image(const std::wstring& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

ImageRef MapGuiImage(const std::wstring& name) {
    return Image(kGui + name);
}

// Falls back to 800, and AppHeight to 600, when no application object exists, so the layout sums
// still have a usable size.
int AppWidth() {
    QuillAppBase* app = GetApp();
    return app ? app->GetWidth() : 800;
}

int AppHeight() {
    QuillAppBase* app = GetApp();
    return app ? app->GetHeight() : 600;
}

std::wstring MapString(const wchar_t* id) {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(id) : std::wstring();
}

// Logs a construction step before and after it runs.
template <class Step> void Logged(const char* before, const char* after, Step step) {
    // The text goes through "%s" and not in as the format itself, so a percent sign in a step name
    // can't be read as a format code.
    KMiscTools::log("%s", before);
    step();
    if (after)
        KMiscTools::log("%s", after);
}

} // namespace

Map::Map() {
    Logged("Map constructor", nullptr, [] {});
    Logged("Map constr images loading", nullptr, [this] {
        // The order matters: CreateButtons picks these by index, 0 for hovering, 1 for the normal
        // and pressed looks, 2 for disabled.
        static const wchar_t* const kPointers[6] = {L"pointer1", L"pointer1_act", L"pointer1_2",
                                                    L"pointer2", L"pointer2_act", L"pointer2_2"};
        for (size_t i = 0; i < 6; ++i)
            mPointerImages[i] = MapGuiImage(kPointers[i]);
        for (size_t i = 0; i < 3; ++i)
            mMediumButtonImages[i] = Image(L"data/images/button_medium_" + std::to_wstring(i));
        // Pictures are pushed by position, and the two button pictures appear twice on purpose of
        // the index: tut_glow is entry 4 and direction entry 7.
        for (const wchar_t* name : {L"buttons/button_0", L"buttons/button_0", L"buttons/button_1", L"buttons/button_1",
                                    L"tut_glow", L"tut_select_glow", L"tut_window", L"direction"})
            mTutorialImages.push_back(MapGuiImage(name));
    });
    // Set before everything else that branches on it: the choice of points, the number of hover
    // zones and whether Play gets disabled.
    mSurvRelax = !Levels()->IsStory();
    // A stage that has never had a level picked holds 0: nothing picked.
    int32_t& selected = GameTheater::Stage::Get()->selectedLevel;
    // The reference writes straight into the stage object, so the change outlives this screen.
    if (selected == 0)
        selected = Levels_Manager::kNoSelection;

    Logged("Map Constructor XML loading", "Map Constructor XML loading complete", [this] { ReadLayout(); });
    Logged("Map constructor SetNames()", "Map constructor SetNames() complete", [this] { SetCompNames(); });
    Logged("Map constructor mComps is story is surv", "Map constructor mComps is story is surv complete", [this] {
        const Levels_Manager* levels = Levels();
        // These are copies. Rows added or moved in mComps later leave the per-mode lists as they
        // were read, and changes to those lists after this step don't reach the map.
        mComps = levels->IsSurvival() ? mCompsSurvival : levels->IsRelax() ? mCompsRelax : mCompsStory;
        mCompsLayout = levels->IsSurvival() ? mCompsLayoutSurvival
                       : levels->IsRelax()  ? mCompsLayoutRelax
                                            : mCompsLayoutStory;
    });
    if (mSurvRelax)
        Logged("Map constructor mMapPoints survival", "Map constructor mMapPoints survival complete",
               [this] { mMapPoints = mMapPointsSurvRelax; });
    else
        Logged("Map constructor mMapPoints story", "Map constructor mMapPoints story complete",
               [this] { OrderStoryPoints(); });
    Logged("Map constructor flare init", "Map constructor flare init complete", [this] {
        mParticles = new TParticleManager();
        mParticles->Init();
    });
    Logged("Map constructor load map points values", "Map constructor load map points values complete", [this] {
        LoadPointResults();
        mBrandCounting = true;
        mBrandTicks = 0;
    });
    Logged("Map constructor get temp values", "Map constructor get temp values complete", [this] {
        // The count-up runs from the score before the last earnings to the total. With a total of
        // 500 and 120 served, the list starts at 380.
        mBrandTotal = Profile()->GetLevelValue(Keys::kBrand, false);
        mBrandStart = mBrandTotal - Profile()->GetLevelValue(Keys::kServedBran, false);
        mBrandShown = mBrandStart;
        mBrandShownF = float(mBrandShown);
    });
    Logged("Map constructor check for replay", "Map constructor check for replay complete", [this] {
        Levels_Manager* levels = Levels();
        // A replay drops the selected level and starts from the stored last total, or -1 if none
        // was stored. This overrides the start value worked out in the step before.
        if (levels->IsReplay()) {
            GameTheater::Stage::Get()->selectedLevel = Levels_Manager::kNoSelection;
            mBrandShown = mBrandStart = Profile()->GetInt(Keys::kLastTotalBran, -1);
        } else if (!levels->mapVisited) {
            // The first map of a run shows the score as it stands.
            mBrandShown = mBrandStart = mBrandTotal;
        }
        mBrandShownF = float(mBrandShown);
    });
    // Must stay after the replay step, which still reads mapVisited to decide whether the score
    // counts up.
    Logged("Map constructor resetcalcflag", "Map constructor resetcalcflag complete",
           [] { Levels()->ResetMapVisitFlag(); });
    // Needs the final mBrandShown, since the story row takes it as its score. In the arcade modes
    // it replaces the brand values of the current player.
    Logged("Map constructor load old cpu list", "Map constructor load old cpu list complete",
           [this] { BuildShownRows(); });
    Logged("Map constructor sort cpu list", "Map constructor sort cpu list complete", [this] { SortComps(); });
    Logged("Map constructor INIT()", "Map constructor INIT() complete", [this] { CreateButtons(); });
    Resize(0, 0, AppWidth(), AppHeight());
    Logged("Map constructor loadImages", "Map constructor load images complete", [this] { LoadImages(); });

    // mScrollX is the screen x of the seam between the two pages. At the full width the first page
    // lies at 0 and the second just off the right edge.
    mPageWidth = mScrollX = float(AppWidth());
    // Beyond stage 4 the map opens on the second page: with mScrollX at 0 the first page lies one
    // page width to the left, and the scroll direction is reversed to match.
    if (Levels()->GetStageOfLevel(-1) > 4) {
        mRoomState = 1;
        mScrollX = 0;
        mScrollDir = -1;
        ShowPageButton(1);
    }
    // Starts as the number of rows, the player's included, so 9 rows give 9. It has to follow
    // BuildShownRows for that.
    mPlayerPlace = int32_t(mComps.size());

    Logged("Map constructor create info window", "Map constructor create info window complete", [this] {
        mInfoAnimator = new TKeyframeAnimator();
        mInfoAnimator->image = MapGuiImage(L"info_window");
        mInfoAnimator->baseX = mInfoMoving[0];
        mInfoAnimator->baseY = mInfoMoving[1];
        mInfoAnimator->SetPreset1();
    });
    Logged("Map constructor create fly object", "Map constructor create fly object complete", [this] {
        mInfoMover = new TPointMover();
        mInfoMover->SetPath(0, 0, 0, 0);
        mInfoMover->SetSpeeds(0.02f, 2.0f, 25.0f);
    });
    Logged("Map constructor load some images", "Map constructor load some images complete",
           [this] { mArrowImage = MapGuiImage(L"direction"); });
    Logged("Map constructor Init Award room", "Map constructor Init awad room complete", [this] { InitAwardRoom(); });
    // Relies on mComps holding its full set of rows, because the number of zones comes from its
    // size.
    BuildZones();
    Logged("Map constructor Initbonusess()", "Map constructor INit bonuses() complete", [this] { InitBonuses(); });
    Logged("Map constructor is bonus expecting", "Map constructor is bonus expecting complete",
           [this] { mBonusExpected = IsBonusExpecting(); });
    Logged("Map constructor disable buttons", "Map constructor disable buttons complete", [this] {
        // While a bonus is due, the player can't leave through these buttons. Play is locked only
        // in story mode and stays usable in the arcade modes.
        if (!mBonusExpected)
            return;
        for (ButtonWidget* button : {mPageButton, mMainMenuButton, mAwardsButton})
            button->SetDisabled(true);
        if (!mSurvRelax)
            mPlayButton->SetDisabled(true);
    });
    Logged("Map constructor some fill out ", "Map constructor some fill out complete", [this] {
        mHoverLevel = Levels()->GetLevel();
        mCurrentLevel = Levels()->GetCurrentLevel();
        mStarImage = MapGuiImage(L"star_map");
        mSelectImage = MapGuiImage(L"select");
        mNewStageFading = Levels()->IsFirstLevelOfStage();
    });
    Logged("Map constructor tutorial init ", "Map constructor tutorial init complete", [] {});
}

// Each panel is deleted through the list that holds it, so a panel pointer may sit in only one of
// the five lists; a second entry would be deleted twice.
Map::~Map() {
    delete mInfoAnimator;
    delete mInfoMover;
    for (sFlyingItem& item : mFlyingItems)
        delete item.mMover;
    for (auto* list : {&mBonuses, &mTop1Bonuses, &mStoryCupBonuses, &mSurvivalCupBonuses, &mRelaxCupBonuses})
        for (sBonusPanel* panel : *list)
            delete panel;
    if (mParticles) {
        mParticles->Release();
        delete mParticles;
    }
    RemoveAllWidgets(true);
}

// The player's row (story), or every player of the store with his arcade
// money, after the mode's cafés.
void Map::BuildShownRows() {
    // Entries 2, 3 and 4 are list x, list y and row step. With list y 100 and step 30, the row at
    // index 2 starts at y 160.
    const int32_t listX = mCompsLayout[2], listY = mCompsLayout[3], dy = mCompsLayout[4];
    for (size_t i = 0; i < mComps.size(); ++i) {
        mComps[i].mPlace = int32_t(i);
        mComps[i].mX = float(listX);
        mComps[i].mY = float(listY + dy * int32_t(i));
        mComps[i].mIsPlayer = false;
    }
    if (Levels()->IsStory()) {
        sComp row;
        row.mName = Profile()->GetUserName();
        row.mScore = mBrandShown;
        // Taken before the push, so it is the index the new row is about to get: the slot right
        // below the cafés.
        row.mPlace = int32_t(mComps.size());
        row.mX = float(listX);
        row.mY = float(listY + dy * row.mPlace);
        row.mIsPlayer = true;
        mComps.push_back(row);
    } else if (Levels()->IsSurvival()) {
        AddArcadePlayerRows(mUsersSurvivalMoney, Keys::kSurvivalReachedMoney);
    } else {
        AddArcadePlayerRows(mUsersRelaxMoney, Keys::kRelaxReachedMoney);
    }
}

// Each player's row starts below its final place and slides up once the
// list is ordered; the current player's counts up from the money he had
// when he last left the map.
void Map::AddArcadePlayerRows(const std::vector<int32_t>& money, const wchar_t* reachedKey) {
    const int32_t listX = mCompsLayout[2], listY = mCompsLayout[3], dy = mCompsLayout[4];
    const std::wstring current = Profile()->GetUserName();
    const int32_t before = int32_t(mComps.size());
    // Stops at the shorter of the two lists, so a name without a money value gets no row.
    for (size_t i = 0; i < mUserNames.size() && i < money.size(); ++i) {
        sComp row;
        row.mName = mUserNames[i];
        row.mScore = money[i];
        // One slot lower than the row's own index. With 5 cafés the first player has index 5 but
        // starts at place 6, and MoveRows then slides the row up.
        row.mPlace = before + int32_t(i) + 1;
        row.mX = float(listX);
        row.mY = float(listY + dy * row.mPlace);
        // The current player is found by name alone. His row shows the stored earlier money, 0 if
        // none, while mBrandTotal keeps the present sum as the goal of the count-up.
        if (row.mName == current) {
            mBrandTotal = money[i];
            mBrandShown = mBrandStart = row.mScore = Profile()->GetInt(reachedKey, 0);
            mBrandShownF = float(mBrandShown);
            row.mIsPlayer = true;
        }
        mComps.push_back(row);
    }
}

// Creates a button with the shared font, colours and big-button images, and adds it to the map at
// once. Callers change the images afterwards, as the page button does.
ButtonWidget* Map::MakeButton(int id, const std::wstring& label) {
    auto* button = new ButtonWidget(id, this);
    button->label = label;
    button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    const int colours[2][3] = {{255, 255, 255}, {251, 194, 255}};
    button->SetColors(colours, 2);
    button->buttonImage = IMAGE_BUTTON_BIG_0;
    button->overImage = button->downImage = IMAGE_BUTTON_BIG_1;
    button->disabledImage = IMAGE_BUTTON_BIG_2;
    button->showHandCursor = true;
    AddWidget(button);
    return button;
}

void Map::CreateButtons() {
    KMiscTools::log("Map constructor main button creation ");
    mMainMenuButton = MakeButton(kMainMenuId, MapString(L"IDS_MAP_BTTN_MainMenu"));
    KMiscTools::log("Map constructor main button creation complete ");
    KMiscTools::log("Map constructor play button creation");
    mPlayButton = MakeButton(kPlayId, MapString(L"IDS_MAP_BTTN_StartPlay"));
    KMiscTools::log("Map constructor play button creation complete");
    KMiscTools::log("Map constructor room button and awards button creation ");
    mPageButton = MakeButton(kPageId, L"");
    mPageButton->buttonImage = mPageButton->downImage = mPointerImages[1].Get();
    mPageButton->overImage = mPointerImages[0].Get();
    mPageButton->disabledImage = mPointerImages[2].Get();
    mAwardsButton = MakeButton(kAwardsId, L"Awards");
    KMiscTools::log("Map constructor room button and awards button creation complete ");
    // The counter grows by 50 per frame during ceremony steps 1 to 4, so from -6500 it takes 130
    // frames to reach 0.
    mEyesCounter = -6500;
    mEyesStep = 50;
    LoadSouvenirs();
    mCeremonyAlpha = 0;
    mVoiceLineSaid = false;
    KMiscTools::log("Map constructor loading images for tutorial ");
    TResources::Get()->LoadDir(L"data/map/gui/Map/Buttons");
    KMiscTools::log("Map constructor loading images for tutorial complete ");
}

// Fills several lists in step, one entry per souvenir name. Missing pictures are still pushed as
// empty references, so one index fits all the lists.
void Map::LoadSouvenirs() {
    KMiscTools::log("Map constructor loading souvenirs ");
    const std::wstring folder = L"data/map/gui/Map/Souvenirs/";
    for (const std::wstring& name : mSouvenirNames) {
        ImageRef strip = Image(folder + name);
        // Only a strip that loaded can be split into cels; the empty reference is kept in the list
        // all the same.
        if (strip) {
            strip->SetRows(mSouvenirRows);
            strip->SetCols(mSouvenirCols);
        }
        mSouvenirImages.push_back(strip);
        mSouvenirImages2.push_back(Image(folder + name + L"_2"));
        mSouvenirPhotoImages.push_back(Image(folder + name + L"_photo"));
        std::vector<ImageRef> texts;
        // Missing numbers are skipped, so a place in this list isn't the file number: without
        // _text2, the _text3 picture becomes the second entry.
        for (int i = 1; i <= 9; ++i)
            if (ImageRef text = Image(folder + name + L"_text" + std::to_wstring(i)))
                texts.push_back(text);
        mSouvenirTextImages.push_back(texts);
        mSouvenirFrames.push_back(0);
        mSouvenirTicks.push_back(0);
    }
    KMiscTools::log("Map constructor loading complete ");
}

void Map::LoadImages() {
    // Draw depends on this order: entries 0 and 1 are the two map pages, entry 2 is the award
    // room.
    for (const wchar_t* name : {L"map_bg_1", L"map_bg_2", L"map_bg_3"})
        mBackgrounds.push_back(MapGuiImage(name));
    mUiImage = MapGuiImage(L"ui");
    mUi2Image = MapGuiImage(L"ui_2");
    mListImage = MapGuiImage(L"list");
    mLightBigImage = MapGuiImage(L"light_big");
    mLightSmallImage = MapGuiImage(L"light_small");
    mAwardImage = MapGuiImage(L"tavy_award");
    mEyesImage = MapGuiImage(L"eyes");
    mWreathImage = MapGuiImage(L"wreath");
    // Both tables follow the values of sPoint::mState, 0 to 4. State 0 has the same picture in
    // each, so an incomplete point looks no different when lit.
    static const wchar_t* const kLooks[5] = {L"point_incompl", L"point_curr", L"point_compl", L"cup_s", L"cup_g"};
    static const wchar_t* const kLit[5] = {L"point_incompl", L"point_curr_a", L"point_compl_a", L"cup_s_a", L"cup_g_a"};
    for (size_t i = 0; i < 5; ++i) {
        mPointImages[i] = MapGuiImage(kLooks[i]);
        mPointImagesLit[i] = MapGuiImage(kLit[i]);
    }
}

// One hover zone per competitor row but the last in story mode; the arcade
// lists have one.
void Map::BuildZones() {
    mTicks = 0;
    // With only one story row this is 0 and no zone is made. Zones are offset from the list panel:
    // list y 200, zone y 10 and step 30 put the third at 270.
    const int32_t n = mSurvRelax ? 1 : int32_t(mComps.size()) - 1;
    for (int32_t i = 0; i < n; ++i)
        mCompZones.emplace_back(mZones[0] + mListPos.x, mZones[1] + mListPos.y + i * mZones[4], mZones[2], mZones[3]);
}

// Takes the focus so that key presses reach the map, and settles the points once so that hovering
// has valid looks before the first frame step.
void Map::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
    if (TSoundPlayer* player = TInstances::Get()->soundPlayer)
        player->PlayMusic(10);
    SettlePoints();
}

void Map::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    // Deletion is put off because the manager is still inside its call to this object.
    ScreenFactory::DeleteLater(this);
}

void Map::UpdateF(float dt) {
    Widget::UpdateF(dt);
    MarkDirty();
    GlideInfoWindow(dt);
    // The counter swings between about 255 and -10000. The limits are tested before the step is
    // added, so it can pass 255 by up to one step before turning back.
    if (mCeremonyStep > 0 && mCeremonyStep <= 4) {
        if (mEyesCounter >= 255)
            mEyesStep = -50;
        if (mEyesCounter <= -10000)
            mEyesStep = 50;
        mEyesCounter += mEyesStep;
    }
    AnimateInfoWindow(dt);
    MoveRows(dt);
    UpdatePageScroll(dt);
    UpdateRoom(dt);
    // The offset is 0 on the first page and minus one screen width on the second. It is left alone
    // while the room stands open or the fade pulse runs.
    if (mParticles && !(mRoomState == 2 && !mRoomMoving) && !mFadePulseOn)
        mParticles->SetOffset(mScrollX - float(AppWidth()), mRoomSlideY);
    // Buttons are widgets with positions of their own, so they are moved here by the same slide
    // that Draw adds to the panels.
    const int slide = int(mRoomSlideY);
    mPlayButton->Move(mPlayButton->x, slide + mPlayPos.y);
    mMainMenuButton->Move(mMainMenuButton->x, slide + mMainMenuPos.y);
    mAwardsButton->Move(mAwardsButton->x, slide + mAwardsPos.y);
    // Only hides the button; nothing in this function makes it visible again after the move.
    if (mPageScrolling || mRoomMoving)
        mPageButton->SetVisible(false);
    UpdateBonuses(dt);
    if (mNewStageChecked && mNewStageFading) {
        // At 2 per frame from 0 the value reaches 256 after 128 frames and is cut to 255, which
        // also ends the fade.
        mNewStageAlpha += mNewStageAlphaStep;
        if (mNewStageAlpha >= 255) {
            mNewStageAlpha = 255;
            mNewStageFading = false;
        }
    }
    if (mParticles)
        mParticles->UpdateFlying(dt);
    SettlePoints();
    FadeCeremony();
}

// Pop-in when wanted, closing keys when not; a restarted pop-in begins
// where the window now stands.
void Map::AnimateInfoWindow(float dt) {
    if (mInfoShown)
        mInfoAnimator->Update(dt);
    if (mInfoWanted) {
        if (!mInfoShown)
            mInfoAnimator->SetPreset1();
        mInfoShown = true;
    } else {
        mInfoAnimator->Start();
    }
    // The window is gone once its closing keys have run out.
    if (mInfoAnimator->closed) {
        // Cleared as soon as it is read, so one finished closing hides the window once and doesn't
        // hide the next one.
        mInfoAnimator->closed = false;
        mInfoShown = false;
    }
}

// Rows glide to their slots, fast when far; the player's row moving plays
// the climb sound once per visit.
void Map::MoveRows(float dt) {
    mCompRowMoving = false;
    for (size_t i = 0; i < mComps.size(); ++i) {
        sComp& row = mComps[i];
        // The slot comes from the row's present index in mComps, not from mPlace, so reordering
        // the list is enough to set rows moving.
        const float target = float(mCompsLayout[3] + mCompsLayout[4] * int32_t(i));
        if (row.mY == target)
            continue;
        if (row.mIsPlayer) {
            mCompRowMoving = true;
            if (!mCompMoveSoundDone) {
                // Set even when no sound plays, because the map is being left or there is no
                // player, so the sound isn't tried again on this visit.
                mCompMoveSoundDone = true;
                TSoundPlayer* player = TInstances::Get()->soundPlayer;
                if (!mLeaving && player)
                    player->PlaySound(SFX_Map_Line_up, true);
            }
        }
        // Speed grows with distance up to 25 pixels: 25 / 12.626 + 0.02 gives 2.0 per unit of dt,
        // while 10 pixels give about 0.81. The added 0.02 keeps a row from stalling near its slot.
        const float d = std::min(std::fabs(target - row.mY), 25.0f);
        const float speed = d / 12.626262664794922f + 0.02f;
        row.mY += (target > row.mY ? 1.0f : -1.0f) * speed * dt;
        // d is the distance before this step, so the snap replaces the move just made. It also
        // makes the exact comparison above come out equal on the next frame.
        if (d < 0.02f)
            row.mY = target;
    }
}

void Map::Draw(Graphics* g) {
    DeferOverlay(0);
    // The room lies above the map, centred on the scroll position.
    const QuillImage* room = mBackgrounds[2].Get();
    const float roomX = mScrollX - float(room ? room->GetWidth() / 2 : 0);
    // With no slide the room ends at the top edge of the screen and is out of sight. A slide equal
    // to its height, say 600, brings it to y 0.
    const float roomY = mRoomSlideY - float(room ? room->GetHeight() : 0);
    // During a move both pages are drawn side by side around the seam, since parts of each can
    // show. At rest a single background is enough.
    if (mPageScrolling || mRoomMoving) {
        g->DrawImageF(mBackgrounds[0].Get(), mScrollX - mPageWidth, mRoomSlideY);
        g->DrawImageF(mBackgrounds[1].Get(), mScrollX, mRoomSlideY);
        if (mRoomMoving)
            g->DrawImageF(mBackgrounds[2].Get(), roomX, roomY);
    } else if (mRoomPhase == 2) {
        g->DrawImageF(mBackgrounds[2].Get(), roomX, roomY);
    } else if (size_t(mRoomState) < mBackgrounds.size()) {
        // The cast turns a negative state into a huge number, so this one test rejects both ends
        // of the range.
        g->DrawImageF(mBackgrounds[size_t(mRoomState)].Get(), 0, mRoomSlideY);
    }
    // Later calls cover earlier ones: souvenirs and points lie on the background, the panels and
    // list over them, and the particles on top of it all.
    DrawSouvenirs(g);
    DrawPoints(g);
    const int slide = int(mRoomSlideY);
    g->DrawImage(mUiImage.Get(), mListBgPos.x, slide + mListBgPos.y);
    g->DrawImage(mUi2Image.Get(), mUi2Pos.x, slide + mUi2Pos.y);
    g->DrawImage(mListImage.Get(), mListPos.x, slide + mListPos.y);
    g->SetFont(FONT_ARIAL_18);
    g->SetColor(Color(255, 255, 255));
    DrawComps(g);
    DrawRoomBonuses(g);
    // Sets full white again after the rows and room bonuses, so that no colour left by them
    // carries over to the particles.
    g->SetColor(Color(255, 255, 255, 255));
    if (mParticles)
        mParticles->Draw(g);
}

} // namespace Quill
