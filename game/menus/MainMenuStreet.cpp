// The menu's street scene: the sliding boards, the blinking eyes and the
// people walking past behind the restaurant front.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/Rand.h"
#include "game/customers/Passer.h"
#include "game/menus/MainMenu.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

#include <algorithm>
#include <cmath>

namespace GameScreens {

namespace {

// Index of the foods entry in the table of CreateBoards. Moving that entry without changing this
// number would make another board tremble and leave the plate still.
constexpr size_t kWobbleBoard = 4;
constexpr float kWobbleSpeed = 0.02f;
constexpr int kWobblePoints = 100;
constexpr int kStreetCursorArrow = 0, kStreetCursorHand = 1;
// The plate of food rests on the counter left of the heroine.
constexpr float kFoodsX = 150, kFoodsY = 334;

// Without an application object the result is an empty reference, which is why the drawing code
// tests Get() before it uses a picture.
Quill::ImageRef StreetPicture(const std::wstring& path) {
    Quill::QuillAppBase* app = Quill::GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : Quill::ImageRef();
}

// Scales the tick limits of the eyes and the passer timers. It is read anew on each call, so a
// changed frameFactor takes effect at the next comparison.
float TickFactor() {
    return Quill::TInstances::Get()->frameFactor;
}

} // namespace

void MainMenu::CreateBoards() {
    struct Spec {
        const wchar_t* picture;
        float x, y;
        std::vector<std::pair<float, float>> path;
        float speed;
    };
    // Each entry gives a start position, the points to slide through and a top speed. The order
    // carries meaning: entry 0 holds back the first eye in Draw, entry 1 is the account board,
    // entry 4 is the trembling plate, and later entries are drawn over earlier ones. The title_1
    // board visits three points, so it swings past its resting place before settling at 51, 15.
    const Spec specs[] = {
        {L"bg_buttons", 500, -700, {{500, 500}}, 5},
        {L"bg_welcome", 800, -700, {{566, 13}}, 3},
        {L"title_1", -329, -380, {{81, 55}, {36, -5}, {51, 15}}, 5},
        {L"title_2", -400, -400, {{35, 19}}, 5},
        {L"foods", kFoodsX, kFoodsY, {}, 0.80001f},
        {L"bg_buttons", 500, -200, {{500, 500}}, 8},
        {L"bg_buttons", 500, -300, {{500, 500}}, 8},
        {L"bg_buttons", 500, -400, {{500, 500}}, 8},
        {L"bg_buttons", 500, -500, {{500, 500}}, 8},
        {L"bg_buttons", 500, -600, {{500, 500}}, 8},
    };
    mBoards.clear();
    for (size_t i = 0; i < std::size(specs); ++i) {
        const Spec& spec = specs[i];
        sBoard board;
        board.mX = spec.x;
        board.mY = spec.y;
        board.mSpeed = spec.speed;
        board.mImage = StreetPicture(std::wstring(L"data/mainmenu/") + spec.picture);
        board.mIsAccountBoard = i == 1;
        for (const auto& [px, py] : spec.path) {
            board.mPathX.push_back(px);
            board.mPathY.push_back(py);
        }
        if (i == kWobbleBoard) {
            // The plate of food trembles around its rest position.
            for (int n = 0; n < kWobblePoints; ++n) {
                // Each round adds a random point near the rest position and then the rest position
                // itself. The 100 rounds give 200 path points, and the last one leads the plate
                // back to rest.
                board.mPathX.push_back(kFoodsX - 5 + float(Quill::Rand(10)));
                board.mPathY.push_back(kFoodsY - 5 + float(Quill::Rand(10)));
                board.mPathX.push_back(kFoodsX);
                board.mPathY.push_back(kFoodsY);
            }
        }
        mBoards.push_back(std::move(board));
    }
    // Index 0 is the normal plate and index 1 the highlighted one; AnimateBoards relies on both
    // being present.
    mWelcomeImages = {StreetPicture(L"data/mainmenu/bg_welcome"), StreetPicture(L"data/mainmenu/bg_welcome_a")};
    mArriveDistance = 0.8f;
    mRampDistance = 50.0f;
}

// Each board runs at its top speed until 50 pixels from its next point, then
// slows to 0.8 and snaps onto the point once within 0.8 of it.
void MainMenu::AnimateBoards(float dt) {
    for (size_t i = 0; i < mBoards.size(); ++i) {
        sBoard& b = mBoards[i];
        // A board without points left is marked inactive and keeps its last position. Draw reads
        // the same flag to decide when the first eye may appear.
        if (!b.mActive || b.mPathX.empty() || b.mPathY.empty()) {
            b.mActive = false;
            continue;
        }
        const float dx = b.mPathX.front() - b.mX, dy = b.mPathY.front() - b.mY;
        const float d = std::sqrt(dx * dx + dy * dy);
        // A board that already stands on its point has d equal to 0; the zero direction avoids a
        // division by zero, and the arrival test below then removes the point.
        const float ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
        // The plate creeps at this constant speed; the speed in its table entry has no effect on
        // its movement.
        float v = kWobbleSpeed;
        if (i != kWobbleBoard) {
            // The divisor makes the speed run evenly from mSpeed at 50 pixels down to 0.8 at the
            // point. With mSpeed 5, c is 50 / 4.2, about 11.9: at 50 pixels or more v is 4.2 + 0.8
            // = 5, at 25 pixels it is 2.1 + 0.8 = 2.9. The slowing depends on mSpeed being greater
            // than mArriveDistance.
            const float c = mRampDistance / (b.mSpeed - mArriveDistance);
            v = std::min(d, mRampDistance) / c + mArriveDistance;
        }
        b.mX += ux * v * dt;
        b.mY += uy * v * dt;
        // The distance was measured before this step, so a board that has just come within range
        // snaps on the next call.
        if (d <= mArriveDistance) {
            // The plate is not snapped, since a jump of up to 0.8 pixels would spoil its slow
            // drift; it simply turns towards the next point.
            if (i != kWobbleBoard) {
                b.mX = b.mPathX.front();
                b.mY = b.mPathY.front();
            }
            // Both coordinate lists lose their front together, as they are parallel and must keep
            // the same length.
            b.mPathX.erase(b.mPathX.begin());
            b.mPathY.erase(b.mPathY.begin());
            if (b.mPathX.empty() && b.mPathY.empty())
                b.mActive = false;
        }
    }
    try {
        sBoard& account = FindAccountBoard();
        Quill::QuillAppBase* app = Quill::GetApp();
        // While hovered, the picture and the hand cursor are set again on each call. Leaving is
        // handled once, because mHighlighted is cleared there, so the arrow is not forced on other
        // cursor users afterwards.
        if (account.mHovered) {
            account.mImage = mWelcomeImages[1];
            account.mHighlighted = true;
            if (app)
                app->SetCursor(kStreetCursorHand);
        } else if (account.mHighlighted) {
            account.mImage = mWelcomeImages[0];
            if (app)
                app->SetCursor(kStreetCursorArrow);
            account.mHighlighted = false;
        }
    } catch (const accBtnNotFound&) {
    }
}

void MainMenu::AddEye(const std::wstring& file, int px, int py, int deltaTime, int freezeTime, int cols, int rows,
                      int animDelta) {
    sEye eye;
    eye.mImage = StreetPicture(L"data/mainmenu/" + file);
    if (Quill::QuillImage* image = eye.mImage.Get()) {
        // Counts below 1 become 1, so the number of cels that AnimateEyes multiplies out cannot be
        // zero.
        image->SetCols(cols > 0 ? cols : 1);
        image->SetRows(rows > 0 ? rows : 1);
    }
    eye.mX = px;
    eye.mY = py;
    eye.mPause = deltaTime;
    eye.mFreezeTime = freezeTime;
    // A random starting point within the pause keeps eyes with equal pauses from moving in step. A
    // pause of zero or less skips the draw and starts at 0.
    eye.mCounter = deltaTime > 0 ? Quill::Rand(deltaTime) : 0;
    eye.mAnimDelta = animDelta;
    mEyes.push_back(std::move(eye));
}

// Forward through the cels and back once, holding each end cel for one more
// step, then a pause on cel 0.
void MainMenu::AnimateEyes() {
    for (sEye& eye : mEyes) {
        // The counter goes on growing during the animation and returns to 0 only when the frame
        // falls below 0, so this test delays the start but never interrupts a run.
        if (++eye.mCounter < eye.mPause)
            continue;
        // With a factor of 1 and mAnimDelta 4, the cel changes on every fourth call that gets this
        // far.
        if (float(++eye.mTick) < TickFactor() * float(eye.mAnimDelta))
            continue;
        eye.mTick = 0;
        eye.mFrame += eye.mStep;
        const Quill::QuillImage* image = eye.mImage.Get();
        const int frames = image ? image->GetCols() * image->GetRows() : 1;
        // With three cels the steps from rest give the frames 1, 2, 2, 1, 0, 0: each overrun is
        // clamped to the end cel and turns the direction around. The last 0 also restarts the
        // pause.
        if (eye.mFrame >= frames) {
            eye.mFrame = frames - 1;
            eye.mStep = -1;
        }
        if (eye.mFrame < 0) {
            eye.mStep = 1;
            eye.mFrame = 0;
            eye.mCounter = 0;
        }
    }
}

// Sets up four parallel lists with one entry for each passer type, indexed by type.
void MainMenu::StartPassers() {
    mSpawnWait.clear();
    mSpawnTimer.clear();
    mSpawnLower.clear();
    mSpawnUpper.clear();
    for (const sPasserType& type : mPasserTypes) {
        // A wait of -1 is already exceeded at the first timer update, which then draws a real wait
        // without spawning anyone.
        mSpawnWait.push_back(-1);
        mSpawnTimer.push_back(0);
        mSpawnLower.push_back(type.mFreezeA);
        mSpawnUpper.push_back(type.mFreezeB);
    }
    // A first group already on its way, so the street is never empty.
    const int count = Quill::Rand(3) + 2;
    for (int n = 0; n < count; ++n) {
        // SpawnPasser adds nobody when the drawn type is not defined. Comparing the sizes keeps
        // the head start from going to an earlier passer, or back() from being called on an empty
        // list.
        const size_t before = mWalking.size();
        SpawnPasser(Quill::Rand(count));
        // One large step, a random multiple of 133, spreads the group along the way.
        if (mWalking.size() > before)
            mWalking.back()->UpdateF(float(Quill::Rand(4) * 133));
    }
    Quill::TResources::Get()->LoadDir(L"data/mainmenu_passers");
}

// Builds a passer from its type and enters it in two lists: mWalking, which moves it, and mDrawn,
// which only borrows the pointer for drawing.
void MainMenu::SpawnPasser(int typeIndex) {
    // A type the layout does not define brings nobody.
    if (typeIndex < 0 || size_t(typeIndex) >= mPasserTypes.size())
        return;
    const sPasserType& type = mPasserTypes[size_t(typeIndex)];
    auto* p = new Quill::Passer(typeIndex, true);
    p->finished = false;
    const std::wstring folder = L"data/mainmenu_passers/";
    p->AddPicture(StreetPicture(folder + type.mRight), type.mCols, type.mRows);
    p->AddPicture(StreetPicture(folder + type.mLeft), type.mCols, type.mRows);
    p->isCar = type.mAuto != 0;
    p->scale = p->isCar ? 1.0f : 0.8f;
    // The rectangle shrinks with the picture scale and is cut to whole pixels: a width of 63 at
    // scale 0.8 gives 50.
    p->frameDx = int(float(type.mRightRect[0]) * p->scale);
    p->frameDy = int(float(type.mRightRect[1]) * p->scale);
    p->frameWidth = int(float(type.mRightRect[2]) * p->scale);
    p->frameHeight = int(float(type.mRightRect[3]) * p->scale);
    p->speed = float(type.mMoveSpeed);
    p->frameDelay = type.mAnimDelay;
    p->walking = true;
    if (p->isCar) {
        p->x = float(mCarStartX);
        p->y = float(mCarStartY);
        p->pathX = {float(mCarEndX)};
        p->pathY = {float(mCarEndY)};
    } else {
        // The same even offsets are added at the start and the end, so each walker keeps a shifted
        // track parallel to the others. The vertical one also gives SortPassers different depths
        // to order by.
        const int oy = 2 * Quill::Rand(4);
        const int ox = 2 * Quill::Rand(4);
        p->x = float(mManStartX + ox);
        p->y = float(mManStartY + oy);
        p->pathX = {float(mManEndX + ox)};
        p->pathY = {float(mManEndY + oy)};
    }
    mWalking.push_back(p);
    mDrawn.push_back(p);
}

// The first expiry only draws a wait (it starts at -1); later ones spawn.
void MainMenu::UpdatePasserTimers() {
    for (size_t t = 0; t < mSpawnWait.size(); ++t) {
        // The wait must be exceeded, not just reached: with a factor of 1 and a wait of 200, the
        // timer expires on the 201st call.
        if (float(++mSpawnTimer[t]) <= TickFactor() * float(mSpawnWait[t]))
            continue;
        mSpawnTimer[t] = 0;
        if (mSpawnWait[t] != -1)
            SpawnPasser(int(t));
        const float r = Quill::Rand(1.0f);
        // Maps the random fraction onto the range between the bounds. With 100 and 300, a fraction
        // of 0.25 gives 0.25 * 200 + 100 = 150.
        mSpawnWait[t] = int(r * float(mSpawnUpper[t] - mSpawnLower[t]) + float(mSpawnLower[t]));
    }
}

void MainMenu::UpdatePassers(float dt) {
    for (size_t i = 0; i < mWalking.size();) {
        Quill::Passer* p = mWalking[i];
        if (p->finished) {
            // A finished passer is set aside rather than deleted, because mDrawn may still point
            // to it until DrawPassers drops it. The index stays put after the erase, since the
            // next passer has moved into this place.
            mFinished.push_back(p);
            mWalking.erase(mWalking.begin() + long(i));
        } else {
            p->UpdateF(dt);
            ++i;
        }
    }
}

// Sorts by ascending y, so people lower on the screen are drawn later and cover those behind them.
// The stable sort keeps walkers with equal y in their previous order, which prevents them from
// swapping places between frames.
void MainMenu::SortPassers() {
    std::stable_sort(mDrawn.begin(), mDrawn.end(),
                     [](const Quill::Passer* a, const Quill::Passer* b) { return a->y < b->y; });
}

// A passer is in either mWalking or mFinished, never both, so the two loops delete each one once.
// mDrawn must be emptied as well, as its pointers are dangling after that. With the timer lists
// empty, UpdatePasserTimers spawns nothing until StartPassers runs again.
void MainMenu::StopPassers() {
    mSpawnWait.clear();
    mSpawnTimer.clear();
    mSpawnLower.clear();
    mSpawnUpper.clear();
    for (Quill::Passer* p : mWalking)
        delete p;
    for (Quill::Passer* p : mFinished)
        delete p;
    mWalking.clear();
    mFinished.clear();
    mDrawn.clear();
}

// Cars drive past unseen behind the front; only people are drawn.
void MainMenu::DrawPassers(Quill::Graphics* g) {
    for (size_t i = 0; i < mDrawn.size();) {
        Quill::Passer* p = mDrawn[i];
        if (p->finished) {
            mDrawn.erase(mDrawn.begin() + long(i));
            continue;
        }
        // The index advances before the car test; otherwise the continue below would stay on the
        // same car forever.
        ++i;
        if (p->isCar)
            continue;
        g->SetColor(Quill::Color(0, 0, 0));
        g->SetFont(Quill::FONT_ARIAL_12);
        float ox, oy;
        p->GetDrawOrigin(&ox, &oy);
        p->DrawFrame(g, p->GetImage(p->direction), int(ox), int(oy), p->frame, 0);
    }
    g->SetColor(Quill::Color(0, 0, 0));
}

// Paints from back to front: sky, passers, background, cover, boards, eyes. The passers have to
// come before the background and cover so that the restaurant front hides them.
void MainMenu::Draw(Quill::Graphics* g) {
    g->SetColor(Quill::Color(0, 0, 0));
    g->FillRect(-80, 0, width + 80, height);
    if (mSky.Get())
        g->DrawImage(mSky.Get(), 0, 0);
    DrawPassers(g);
    if (mBackground.Get())
        g->DrawImage(mBackground.Get(), 99, 101);
    if (mCover.Get())
        g->DrawImage(mCover.Get(), 0, 0);
    for (const sBoard& board : mBoards)
        if (board.mImage.Get())
            g->DrawImage(board.mImage.Get(), int(board.mX), int(board.mY));
    for (size_t i = 0; i < mEyes.size(); ++i) {
        const sEye& eye = mEyes[i];
        // The first eye belongs to the name board and waits for it to rest.
        if (i == 0 && !mBoards.empty() && mBoards[0].mActive)
            continue;
        if (eye.mImage.Get())
            g->DrawImageCel(eye.mImage.Get(), eye.mX, eye.mY, eye.mFrame);
    }
    DeferOverlay(2);
}

} // namespace GameScreens
