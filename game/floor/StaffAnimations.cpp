// The picture sets of the workers and the heroine, which picture a
// figure's situation shows, and how one cel of it is drawn.
#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Quill {

namespace {

using namespace InOutDevice;

// The device animations in their slot order: stove in right, in left, out
// right, out left; food upgrade in top, in bottom, out top, out bottom;
// single food maker the same four; order table from behind (up) in right,
// in left, out right, out left; order table from the front (down) the same.
struct DeviceSlot {
    int device;
    int direction; // 0 in, 1 out
};
constexpr DeviceSlot kDeviceSlots[Staff::kDeviceAnims] = {
    {Stove, 0},       {Stove, 0},          {Stove, 1},          {Stove, 1},          {FoodUpgrade, 0},
    {FoodUpgrade, 0}, {FoodUpgrade, 1},    {FoodUpgrade, 1},    {SimpleFood, 0},     {SimpleFood, 0},
    {SimpleFood, 1},  {SimpleFood, 1},     {Articles, 0},       {Articles, 0},       {Articles, 1},
    {Articles, 1},    {ClientArticles, 0}, {ClientArticles, 0}, {ClientArticles, 1}, {ClientArticles, 1},
};

constexpr const char* kStaffDeviceNames[Staff::kDeviceAnims] = {
    "st_in_r",  "st_in_l",  "st_out_r",  "st_out_l",  "f_in_t",     "f_in_b",    "f_out_t",
    "f_out_b",  "s_in_t",   "s_in_b",    "s_out_t",   "s_out_b",    "up_in_r",   "up_in_l",
    "up_out_r", "up_out_l", "down_in_r", "down_in_l", "down_out_r", "down_out_l"};

constexpr const char* kHeroDeviceNames[Staff::kDeviceAnims] = {
    "walk_stove_in_l",   "walk_stove_in_r",   "walk_stove_out_r", "walk_stove_out_l", "walk_upg_t_in",
    "walk_upg_b_in",     "walk_upg_b_out",    "walk_upg_t_out",   "walk_single_t_in", "walk_single_b_in",
    "walk_single_b_out", "walk_single_t_out", "up_in_r",          "up_in_l",          "up_out_r",
    "up_out_l",          "down_in_r",         "down_in_l",        "down_out_r",       "down_out_l"};

// Grids the staff pictures are drawn with whatever the settings say, by
// level, person type and device slot.
struct FixedGrid {
    int level, personType, slot;
    sGrid grid;
};
constexpr FixedGrid kFixedGrids[] = {
    {1, Staff::kMan, 4, {3, 5}},   {1, Staff::kWoman, 4, {4, 6}},  {1, Staff::kMan, 10, {3, 6}},
    {2, Staff::kWoman, 4, {4, 6}}, {2, Staff::kBlonde, 4, {2, 5}}, {2, Staff::kMan, 5, {2, 7}},
    {2, Staff::kMan, 8, {4, 5}},   {2, Staff::kMan, 10, {6, 5}},
};

constexpr const char* kStaffFolders[3] = {"data/staff_man_%d/", "data/staff_female_%d/", "data/staff_blonde_%d/"};

std::string Folder(int personType, int level) {
    char text[64];
    std::snprintf(text, sizeof(text), kStaffFolders[personType < 0 || personType > 2 ? 0 : personType], level);
    return text;
}

} // namespace

ImageRef Staff::LoadPicture(const std::string& path, int pictureRows, int pictureColumns) const {
    QuillAppBase* app = GetApp();
    if (!app || !app->GetImageManager())
        return {};
    ImageRef ref = app->GetImageManager()->GetSharedImage(path);
    if (QuillImage* image = ref.Get()) {
        image->SetRows(pictureRows);
        image->SetCols(pictureColumns);
    } else {
        KMiscTools::log("Quill::Staff::LoadAnimations: WARNING : missing figure picture %s", path.c_str());
    }
    return ref;
}

sGrid Staff::Grid(int anim) const {
    if (!settings || personType < 0)
        return {1, 1};
    const auto& grids = settings->mAnimFrameGrids[size_t(anim)];
    return size_t(personType) < grids.size() ? grids[size_t(personType)] : sGrid{1, 1};
}

sGrid Staff::InOutGrid(int deviceKind, int direction, int variant) const {
    if (!settings || personType < 0 || variant < 1 || variant > 3)
        return {1, 1};
    const auto& grids = settings->mInOutFrameGrids[size_t(deviceKind)][size_t(direction)][size_t(variant - 1)];
    return size_t(personType) < grids.size() ? grids[size_t(personType)] : sGrid{1, 1};
}

void Staff::FillDeviceAnims(const std::string& folder, const char* const names[kDeviceAnims],
                            const sGrid grids[kDeviceAnims]) {
    deviceAnims.clear();
    for (int k = 0; k < kDeviceAnims; ++k) {
        ImageRef ref = LoadPicture(folder + names[k], grids[k].rows, grids[k].cols);
        if (QuillImage* image = ref.Get())
            image->SetNoSmoothing(true);
        deviceAnims.push_back(ref);
    }
}

void Staff::LoadAnimations(int level) {
    const std::string folder = Folder(personType, level);
    const auto grid = [this](int anim) { return Grid(anim); };
    standPicture = LoadPicture(folder + "b_stand", grid(PersonAnim::Stand).rows, grid(PersonAnim::Stand).cols);
    backPicture = LoadPicture(folder + "t_distr", grid(PersonAnim::Stand_B).rows, grid(PersonAnim::Stand_B).cols);
    frontPicture = LoadPicture(folder + "f_distr", grid(PersonAnim::Stand_F).rows, grid(PersonAnim::Stand_F).cols);
    // Levels 1 to 3 take their device grids from the settings (or the
    // fixed ones); any other level keeps the grid of a previous load.
    sGrid grids[kDeviceAnims];
    const bool known = level >= 1 && level <= 3;
    for (int k = 0; k < kDeviceAnims; ++k) {
        grids[k] = known ? InOutGrid(kDeviceSlots[k].device, kDeviceSlots[k].direction, level) : sGrid{1, 1};
        for (const FixedGrid& fixed : kFixedGrids)
            if (fixed.level == level && fixed.personType == personType && fixed.slot == k)
                grids[k] = fixed.grid;
    }
    if (known) {
        FillDeviceAnims(folder, kStaffDeviceNames, grids);
    } else {
        deviceAnims.clear();
        for (int k = 0; k < kDeviceAnims; ++k) {
            QuillAppBase* app = GetApp();
            ImageRef ref = app && app->GetImageManager()
                               ? app->GetImageManager()->GetSharedImage(folder + kStaffDeviceNames[k])
                               : ImageRef();
            if (QuillImage* image = ref.Get())
                image->SetNoSmoothing(true);
            deviceAnims.push_back(ref);
        }
    }
    const auto walk = [&](int slot, const char* name, int anim) {
        const sGrid g = grid(anim);
        walkPictures[slot] = LoadPicture(folder + name, g.rows, g.cols);
    };
    walk(kSlotDown, "b_walk", PersonAnim::Walk_S);
    walk(kSlotUp, "t_walk", PersonAnim::Walk_N);
    walk(kSlotRight, "r_walk", PersonAnim::Walk_E);
    walk(kSlotCarryUp, "t_walk_tray", PersonAnim::Work_N);
    walk(kSlotCarryRight, "r_walk_tray", PersonAnim::Work_E);
    walk(kSlotGreet, "greet", PersonAnim::Greet);
    walk(kSlotJoy, "win", PersonAnim::JoyWin);
}

void Hero::LoadAnimations(int) {
    const std::string folder = "data/hero/";
    const auto grid = [this](int anim) { return Grid(anim); };
    standPicture = LoadPicture(folder + "stand", grid(PersonAnim::Stand).rows, grid(PersonAnim::Stand).cols);
    backPicture = LoadPicture(folder + "t_distr", grid(PersonAnim::Stand_B).rows, grid(PersonAnim::Stand_B).cols);
    frontPicture = LoadPicture(folder + "f_distr", grid(PersonAnim::Stand_F).rows, grid(PersonAnim::Stand_F).cols);
    // Her set was drawn for the first level's grids, except her first stove
    // walk-in, drawn to the third's.
    sGrid grids[kDeviceAnims];
    for (int k = 0; k < kDeviceAnims; ++k)
        grids[k] = InOutGrid(kDeviceSlots[k].device, kDeviceSlots[k].direction, k == 0 ? 3 : 1);
    grids[10] = {4, 4};
    FillDeviceAnims(folder, kHeroDeviceNames, grids);
    const auto walk = [&](int slot, const char* name, sGrid g) {
        walkPictures[slot] = LoadPicture(folder + name, g.rows, g.cols);
    };
    walk(kSlotDown, "walk_b", grid(PersonAnim::Walk_S));
    walk(kSlotUp, "walk_t", grid(PersonAnim::Walk_N));
    walk(kSlotRight, "walk_r", {4, 4});
    walk(kSlotCarryUp, "walk_food_r", grid(PersonAnim::Work_N));
    walk(kSlotCarryRight, "walk_food_t", grid(PersonAnim::Work_E));
    walk(kSlotGreet, "greet", grid(PersonAnim::Greet));
    walk(kSlotJoy, "joy", grid(PersonAnim::JoyWin));
}

// ---------------------------------------------------------------------------
// Which picture

int Staff::GetAnimState() const {
    const int f = body.facing;
    if (f == kWalkDown || f == kWalkUp || f == kWalkRight || f == kWalkLeft)
        return heldItem == -1 ? f : f + 2;
    if (f == kInOut) {
        if (body.onApproach)
            return kInOut;
        const int mode = body.approachMode;
        if (mode == 32 || mode == 33)
            return kBack;
        if (mode == 34 || mode == 35)
            return kStanding;
        return !body.approachValues.empty() && body.approachValues.front() == 12 ? kBack : kStanding;
    }
    if (f == kStanding) {
        if (working)
            return servingBack ? kBack : waiting ? kFront : kHidden;
        if (game && game->goalsReached)
            return kJoy;
        return highlighted || greeting ? kGreet : kStanding;
    }
    return kHidden;
}

int Staff::GetCarryState() const {
    const int f = body.facing;
    return f == kWalkDown || f == kWalkUp || f == kWalkRight || f == kWalkLeft ? f + 2 : kStanding;
}

int Staff::GetDeviceAnimIndex() const {
    const int v = body.approachValues.empty() ? 0 : body.approachValues.front();
    switch (body.approachMode) {
    case 28:
        return v;
    case 30:
        return v + 1;
    case 29:
        return v + 2;
    case 31:
        return v + 3;
    case 32:
        return 16;
    case 33:
        return 17;
    case 34:
        return 22;
    case 35:
        return 23;
    default:
        return -1;
    }
}

const ImageRef* Staff::StatePicture(int state, int* anim, bool* mirror) const {
    *mirror = false;
    switch (state) {
    case kWalkDown:
    case kWalkDown + 2:
        *anim = PersonAnim::Walk_S;
        return &walkPictures[kSlotDown];
    case kWalkUp:
        *anim = PersonAnim::Walk_N;
        return &walkPictures[kSlotUp];
    case kWalkUp + 2:
        *anim = PersonAnim::Work_N;
        return &walkPictures[kSlotCarryUp];
    case kWalkLeft:
        *mirror = true;
        [[fallthrough]];
    case kWalkRight:
        *anim = PersonAnim::Walk_E;
        return &walkPictures[kSlotRight];
    case kWalkLeft + 2:
        *mirror = true;
        [[fallthrough]];
    case kWalkRight + 2:
        *anim = PersonAnim::Work_E;
        return &walkPictures[kSlotCarryRight];
    case kInOut: {
        const int k = GetDeviceAnimIndex();
        *anim = PersonAnim::Stand;
        // Indexes past the device animations (modes 34 and 35) show the
        // standing picture.
        return k >= 0 && size_t(k) < deviceAnims.size() ? &deviceAnims[size_t(k)] : &standPicture;
    }
    case kGreet:
        *anim = PersonAnim::Greet;
        return &walkPictures[kSlotGreet];
    case kJoy:
        *anim = PersonAnim::JoyWin;
        return &walkPictures[kSlotJoy];
    case kBack:
        *anim = PersonAnim::Stand_B;
        return &backPicture;
    case kFront:
        *anim = PersonAnim::Stand_F;
        return &frontPicture;
    case kStanding:
        *anim = PersonAnim::Stand;
        return &standPicture;
    default:
        *anim = -1;
        return nullptr;
    }
}

QuillImage* Staff::SelectAnimation(int state) {
    int anim = -1;
    bool mirror = false;
    const ImageRef* picture = StatePicture(state, &anim, &mirror);
    mirrored = mirrored || mirror;
    if (!picture) {
        rows = columns = 1;
        frameDx = frameDy = frameWidth = frameHeight = 0;
        return nullptr;
    }
    QuillImage* image = picture->Get();
    rows = image ? image->GetRows() : 1;
    columns = image ? image->GetCols() : 1;
    const sPlace* rect = Rect(anim);
    frameDx = rect ? static_cast<int>(static_cast<float>(rect->pic_x) * scale) : 0;
    frameDy = rect ? static_cast<int>(static_cast<float>(rect->pic_y) * scale) : 0;
    frameWidth = rect ? static_cast<int>(static_cast<float>(rect->pic_wid) * scale) : 0;
    frameHeight = rect ? static_cast<int>(static_cast<float>(rect->pic_hei) * scale) : 0;
    return image;
}

// A point is the figure's where a pixel of it lies on the point or right
// beside it: its soft edges and the odd see-through speck inside it count.
bool Staff::ShowsPixelAt(int px, int py) const {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (FigurePixelAt(px + dx, py + dy))
                return true;
    return false;
}

// The figure as DrawBody draws it: the state's cel scaled (and turned for
// the left states) from the top-left point; at work, the device's cel of it.
bool Staff::FigurePixelAt(int px, int py) const {
    if (pickedUp)
        return false;
    const int state = GetAnimState();
    if (state == kHidden) {
        TDevice::WorkerCel cel;
        return working && device && device->GetWorkerCel(cel) &&
               CelShowsPixel(cel.picture, cel.x, cel.y, cel.cel, px, py);
    }
    if (state == kWalkUp && !body.walking)
        return false;
    int anim = -1;
    bool mirror = false;
    const ImageRef* ref = StatePicture(state, &anim, &mirror);
    QuillImage* picture = ref ? ref->Get() : nullptr;
    const int cols = picture ? picture->GetCols() : 0, pictureRows = picture ? picture->GetRows() : 0;
    if (cols < 1 || pictureRows < 1 || scale <= 0.0f)
        return false;
    const int cel = body.animFrame, row = cel / cols, column = cel % cols;
    if (row < 0 || column < 0 || row >= pictureRows)
        return false;
    const int w = picture->GetWidth() / cols, h = picture->GetHeight() / pictureRows;
    // The pixel's centre in the cel's own pixels.
    float u = (static_cast<float>(px) + 0.5f - x) / scale;
    const float v = (static_cast<float>(py) + 0.5f - y) / scale;
    if (mirror)
        u = static_cast<float>(w) - u;
    if (u < 0.0f || v < 0.0f || u >= static_cast<float>(w) || v >= static_cast<float>(h))
        return false;
    return IsOpaquePixel(picture, column * w + static_cast<int>(u), row * h + static_cast<int>(v));
}

int Staff::GetApproachFrame() const {
    if (body.approachX.empty() || body.approachLengths.empty())
        return 0;
    const float length = body.approachLengths.front();
    const int k = GetDeviceAnimIndex();
    const QuillImage* image = k >= 0 && size_t(k) < deviceAnims.size() ? deviceAnims[size_t(k)].Get() : nullptr;
    if (length <= 0.0f || !image)
        return 0;
    const int cels = image->GetRows() * image->GetCols();
    if (cels < 1)
        return 0;
    const float d = std::hypot(body.approachX.front() - x, body.approachY.front() - y);
    const int cel = static_cast<int>(static_cast<float>(cels - 1) * (1.0f - d / length));
    return cel < 0 ? 0 : cel;
}

namespace {

// The carrying state a standing or in-and-out figure holds its item in, by
// the approach mode; other states stay. The level walk through the counter
// (34) and the second half of the walk down (33) hold it as their partners
// (35 and 32) do: left without a hand point, the dish was drawn at the
// figure's top-left corner, well away from it.
int HandState(int state, int mode) {
    if (state != Staff::kInOut && state != Staff::kBack && state != Staff::kStanding)
        return state;
    if (mode == 28 || mode == 30 || mode == 32 || mode == 33 || mode == 34 || mode == 35)
        return 5;
    if (mode == 29)
        return 8;
    if (mode == 31)
        return 11;
    return state;
}

int HandDirectionOf(int state) {
    switch (state) {
    case 2:
        return HandDirection::S;
    case 5:
        return HandDirection::N;
    case 8:
        return HandDirection::E;
    case 11:
        return HandDirection::W;
    default:
        return -1;
    }
}

} // namespace

// Walking up with an item, serving from behind the counter and walking in
// to an order table from its front (the "up_in" walks) are seen from
// behind; every other picture a carrier shows faces the viewer or the side.
bool Staff::ShowsBack(int state) const {
    constexpr int kUpInRight = 12, kUpInLeft = 13;
    if (state == kWalkUp + 2 || state == kBack)
        return true;
    const int k = state == kInOut ? GetDeviceAnimIndex() : -1;
    return k == kUpInRight || k == kUpInLeft;
}

sPoint Staff::GetHandPoint(int state) const {
    const int d = HandDirectionOf(HandState(state, body.approachMode));
    if (!settings || d < 0 || personType < 0)
        return {};
    const auto& points = settings->mHandFoodPoints[size_t(d)];
    return size_t(personType) < points.size() ? points[size_t(personType)] : sPoint{};
}

sPoint Staff::GetSingleFoodHandPoint(int state) const {
    const int d = HandDirectionOf(HandState(state, body.approachMode));
    if (!settings || d < 0 || personType < 0)
        return {};
    const auto& points = settings->mHandSingleFoodPoints[size_t(d)];
    return size_t(personType) < points.size() ? points[size_t(personType)] : sPoint{};
}

// ---------------------------------------------------------------------------
// One cel

void Staff::DrawFrame(Graphics* g, QuillImage* picture, float px, float py, int cel) {
    if (!picture)
        return;
    const int cols = picture->GetCols(), pictureRows = picture->GetRows();
    if (cols < 1 || pictureRows < 1)
        return;
    const int row = cel / cols, column = cel % cols;
    if (row < 0 || column < 0 || row >= pictureRows || column >= cols)
        return;
    const int w = picture->GetWidth() / cols, h = picture->GetHeight() / pictureRows;
    Transform transform;
    transform.Scale(scale, scale);
    if (mirrored)
        transform.Scale(-1.0f, 1.0f);
    g->DrawImageTransform(picture, transform, Quill::Rect(column * w, row * h, w, h),
                          px + std::fabs(static_cast<float>(w) / 2.0f * scale),
                          py + std::fabs(static_cast<float>(h) / 2.0f * scale));
}

} // namespace Quill
