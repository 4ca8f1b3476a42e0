/*
 * Implements the behaviour that floor devices share: placement, highlighted drawing, the work
 * counter and its bar, the strip animation and the drop of a dish. The counters move one step per
 * call, so the speed of work, animation and drop follows how often the tick methods are called.
 * AnimateFrame reads the counter that TickProgress advances to decide when a strip must start
 * closing, and DrawProgress turns the same counter into a fraction. Drawing and hit testing both
 * take their origin from PictureOrigin, so a click is tested where the picture appears.
 */
#include "game/floor/TDevice.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/devices/Device_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kStaffAnimRecords = 2;

QuillImage* Image(const ImageRef& ref) {
    return ref.Get();
}

} // namespace

TDevice::TDevice() {
    if (QuillAppBase* app = GetApp())
        progressImage = app->GetImageManager()->GetSharedImage(std::string("data/objects/prgrss_ind"));
    if (QuillImage* strip = Image(progressImage); strip && settings) {
        strip->SetRows(settings->mProgressRows);
        strip->SetCols(settings->mProgressCols);
    }
    // The index of the grid's last cell, by which DrawProgress multiplies the fraction of work
    // done: 2 rows of 5 columns give 9.
    if (settings)
        lastStripFrame = settings->mProgressRows * settings->mProgressCols - 1;
    if (settings)
        itemPositions = settings->mDeviceItemPoints;
    // staffAnims starts with two zeroed records, so indices 0 and 1 are valid as soon as the base
    // is constructed.
    sDeviceAnim empty;
    empty.dx = empty.dy = empty.cols = empty.rows = empty.cycle_frame = {0, 0};
    staffAnims.assign(kStaffAnimRecords, empty);
    if (settings) {
        flyFloor = static_cast<float>(settings->mDropLimit);
        flyStep = static_cast<float>(settings->mDropStep);
    }
    animator = new TKeyframeAnimator();
}

// The destructor is pure virtual in the class, yet it needs this body because each derived
// destructor calls it.
TDevice::~TDevice() {
    delete animator;
}

void TDevice::OnProgressDone() {
    if (game)
        game->RefreshObjectList();
}

TDeviceZone::~TDeviceZone() = default;

void TDeviceZone::OnMouseDown() {
    if (device)
        device->OnMouseDown();
}

void TDeviceZone::OnMouseUp() {
    if (device)
        device->OnMouseUp();
}

void TDeviceZone::OnMouseOver() {
    if (device)
        device->OnMouseOver();
}

void TDevice::SetFrame(const sPlace& place) {
    frameDx = place.pic_x;
    frameDy = place.pic_y;
    frameWidth = place.pic_wid;
    frameHeight = place.pic_hei;
}

void TDevice::PlaceAt(const sPlace& place) {
    x = static_cast<float>(place.x);
    y = static_cast<float>(place.y);
    drawLayer = place.priority;
    SetFrame(place);
}

// The index into staffPoints is the person type that GetStaffPointX and GetStaffPointY take, so
// this order must match the numbering of the types.
void TDevice::PlaceWithStandPoints(const sPlace& place) {
    PlaceAt(place);
    staffPoints[0] = {place.personal_male_x, place.personal_male_y};
    staffPoints[1] = {place.personal_FeMale_x, place.personal_FeMale_y};
    staffPoints[2] = {place.personal_Blonde_x, place.personal_Blonde_y};
    staffPoints[3] = {place.hero_x, place.hero_y};
}

// Both casts cut toward zero, so a device at x 12.9 draws at 12.
void TDevice::PictureOrigin(int* outX, int* outY) const {
    float px = x, py = y;
    if (anchored)
        GetDrawOrigin(&px, &py);
    *outX = static_cast<int>(px);
    *outY = static_cast<int>(py);
}

void TDevice::DrawHighlighted(Graphics* g, int picture, int cel, int rows) {
    int ix = 0, iy = 0;
    PictureOrigin(&ix, &iy);
    QuillImage* image = picture >= 0 && picture < int(pictures.size()) ? Image(pictures[size_t(picture)]) : nullptr;
    if (!image)
        return;
    // Only a picture made of one single cel can be cut; for a strip, rows is ignored and the
    // chosen cel is drawn whole.
    const bool cut = rows >= 0 && image->GetNumFrames() == 1 && image->GetCols() == 1 && image->GetRows() == 1;
    auto draw = [&] {
        if (!cut)
            return g->DrawImageCel(image, ix, iy, cel);
        Rect top = image->GetCelRect(0, 0);
        top.height = std::min(top.height, rows);
        g->DrawImage(image, ix, iy, top);
    };
    draw();
    if (!highlighted)
        return;
    // The second pass repeats the same draw in translucent white. Draw mode and colourising are
    // put back by hand, as no state is pushed here, and later drawing would otherwise inherit
    // them.
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    g->SetColor(Color(255, 255, 255, 170));
    draw();
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

const Staff* TDevice::WorkerAtWork(const Device_manager* manager) const {
    if (!pickable || pictures.empty() || !pictures[0].Get() || !manager || !animating)
        return nullptr;
    const Staff* member = manager->FindStaffAtDevice(this);
    return member && member->personType >= 0 ? member : nullptr;
}

bool TDevice::HighlightedCelShows(int picture, int cel, int px, int py) const {
    int ix = 0, iy = 0;
    PictureOrigin(&ix, &iy);
    QuillImage* image = picture >= 0 && picture < int(pictures.size()) ? Image(pictures[size_t(picture)]) : nullptr;
    return CelShowsPixel(image, ix, iy, cel, px, py);
}

bool TDevice::TickProgress() {
    if (!busy)
        return false;
    // With a limit of 3 the counter passes 1, 2 and 3 without finishing, and the fourth call
    // completes the work.
    if (++progress <= progressLimit)
        return false;
    // The counter is cleared before the virtual OnProgressDone runs, so an override that starts
    // new work there does not have it wiped afterwards.
    busy = false;
    progress = 0;
    OnProgressDone();
    return true;
}

void TDevice::SetWorkLimit(int limit) {
    // The division is done in floats, since an integer one would drop the share to 0: 30 of 60
    // ticks becomes 45 when the limit changes to 90.
    if (progress > 0 && progressLimit > 0)
        progress = static_cast<int>(static_cast<float>(progress) / static_cast<float>(progressLimit) *
                                    static_cast<float>(limit));
    progressLimit = limit;
}

// A grid without rows or columns, or work without a length, has no
// fraction to show: only the bar's background is drawn then.
void TDevice::DrawProgress(Graphics* g, bool stripForm, bool vertical, float drawScale) {
    g->PushState();
    const int px = static_cast<int>(static_cast<float>(progressOffsetX) + x);
    const int py = static_cast<int>(static_cast<float>(progressOffsetY) + y);
    if (!stripForm && Image(progressBackground))
        g->DrawImage(Image(progressBackground), px, py);
    QuillImage* strip = Image(progressImage);
    if (progress == 0 || progressLimit == 0 || !strip) {
        g->PopState();
        return;
    }
    const float fraction = static_cast<float>(progress) / static_cast<float>(progressLimit);
    if (stripForm) {
        const int rows = strip->GetRows(), cols = strip->GetCols();
        if (rows >= 1 && cols >= 1) {
            // At half the work with 9 as the last index, 4.5 is cut to cell 4; in a grid of 5
            // columns that is column 4 of row 0.
            const int cell = static_cast<int>(fraction * static_cast<float>(lastStripFrame));
            const int cellWidth = strip->GetWidth() / cols, cellHeight = strip->GetHeight() / rows;
            const Rect source((cell % cols) * cellWidth, (cell / cols) * cellHeight, cellWidth, cellHeight);
            Transform transform;
            transform.Scale(drawScale, drawScale);
            // Half the scaled cell is added because the point passed is the cell's centre: a cell
            // 40 wide at scale 0.5 is shifted by 10, which keeps its left edge at px.
            g->DrawImageTransform(strip, transform, source,
                                  static_cast<float>(px) + static_cast<float>(cellWidth) * drawScale / 2.0f,
                                  static_cast<float>(py) + static_cast<float>(cellHeight) * drawScale / 2.0f);
        }
    } else if (vertical) {
        // The bar grows upward. With a fill height of 40 and a quarter done, height is 10 and drop
        // is 30, and source and target move down by the same 30 so the picture stays in place
        // while more of it shows.
        const int height = std::min(static_cast<int>(fraction * static_cast<float>(fillHeight)), fillHeight);
        const int drop = fillHeight - height;
        g->DrawImageBox(Rect(fillX, fillY + drop, fillWidth, height),
                        Rect(px + fillX, py + fillY + drop, fillWidth, height), strip);
    } else {
        const int width = std::min(static_cast<int>(fraction * static_cast<float>(fillWidth)), fillWidth);
        g->DrawImageBox(Rect(fillX, fillY, width, fillHeight), Rect(px + fillX, py + fillY, width, fillHeight), strip);
    }
    g->PopState();
}

int TDevice::CelCount(int picture) const {
    const QuillImage* image =
        picture >= 0 && picture < int(pictures.size()) ? pictures[size_t(picture)].Get() : nullptr;
    return image ? image->GetRows() * image->GetCols() : 0;
}

void TDevice::AnimateFrame(int picture, int endFrame) {
    // The keyframe animator advances even when the strip stands still, so this must stay ahead of
    // the early return.
    animator->Update(1.0f);
    if (!animating)
        return;
    int frameCount = endFrame != -1 ? endFrame : CelCount(picture);
    if (!workPictures.empty()) {
        const QuillImage* work = workPictures.front().Get();
        frameCount = work ? work->GetRows() * work->GetCols() : 0;
        // Closing plays the opening frames backwards, so it starts when the ticks left just cover
        // them: a delay of 5 and a loop start of 4 begin it with 20 ticks remaining, at frame 3.
        if (!closing && frameDelay * loopStart >= progressLimit - progress) {
            closing = true;
            frame = loopStart - 1;
        }
    }
    StepFrame(frameCount, endFrame);
}

void TDevice::StepFrame(int frameCount, int endFrame) {
    ++frameTicks;
    // The comparison lets the equal case wait too: with a factor of 1 and a delay of 5, the frame
    // changes on every sixth call.
    if (static_cast<float>(frameTicks) <= TInstances::Get()->frameFactor * static_cast<float>(frameDelay))
        return;
    frameTicks = 0;
    if (!closing) {
        ++frame;
        if (frame < frameCount)
            return;
        // With work pictures the strip never ends by itself but repeats from loopStart to its last
        // frame until closing is set.
        if (!workPictures.empty()) {
            frame = loopStart;
            return;
        }
        frame = 0;
        animating = false;
        if (endFrame != -1)
            frame = endFrame;
        return;
    }
    // A closing run whose frame is still inside the loop plays on to the strip's end first, then
    // turns back from the frame before the loop.
    if (frame >= loopStart) {
        ++frame;
        if (frame >= frameCount)
            frame = loopStart - 1;
        return;
    }
    if (--frame <= 0)
        ResetAnimation();
}

void TDevice::ResetAnimation() {
    animating = closing = false;
    frame = frameTicks = 0;
}

bool TDevice::TickCountdown() {
    flyOffset -= flyStep;
    if (flyOffset > flyFloor)
        return false;
    // An overshoot is clamped: from 10 with a step of 4 and a floor of 0, the offset goes 6, 2, 0
    // and the third call reports the landing.
    flyOffset = flyFloor;
    flying = false;
    return true;
}

void TDevice::SetZoneSize(int newKind) {
    kind = newKind;
    int width = -1, height = -1;
    if (newKind == kStove)
        width = 40, height = 30;
    else if (newKind == kFoodUpgrade)
        width = 80, height = 30;
    else if (newKind == kSingleFoodMaker)
        width = 140, height = 50;
    // Other kinds are recorded but keep the zone size they already had.
    if (width < 0)
        return;
    zoneWidth = zoneWidth2 = width;
    zoneHeight = zoneHeight2 = height;
}

int TDevice::GetStaffPointX(int type) const {
    return type >= 0 && type < kPersonTypes ? staffPoints[type].first : -1;
}

int TDevice::GetStaffPointY(int type) const {
    return type >= 0 && type < kPersonTypes ? staffPoints[type].second : -1;
}

TDevice_client::~TDevice_client() = default;

void TDevice_client::IncClients() {
    clientCount = std::min(clientCount + 1, slotCount);
}

void TDevice_client::DecClients() {
    clientCount = std::max(clientCount - 1, 0);
}

// Frees every slot, so the previous occupants are forgotten, while clientCount is left as it was.
void TDevice_client::SetSlotCount(int count) {
    slotCount = count;
    slots.assign(static_cast<size_t>(std::max(count, 0)), -1);
}

} // namespace Quill
