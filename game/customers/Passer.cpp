/*
 * Moves and draws one figure on the street: a pedestrian, a car with turning wheels, the
 * promotion's clown or a passer with a customer's look. Setup or SetupClientLook must run first to
 * choose direction, pictures, speed and path. UpdateF then advances the animation and calls Walk,
 * which uses up the path points, and Draw reads the resulting position and frame. Direction ties
 * it together: 0 heads right and 1 left, and the same number indexes the picture list. Arriving
 * sets finished, except for the clown, who turns round.
 */
#include "game/customers/Passer.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Rand.h"
#include "game/customers/Bonus_clown.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/Passers_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"

#include <cmath>

namespace Quill {

namespace {

constexpr float kClientLookScale = 0.65f;
constexpr float kOffStreet = 100.0f;

// Gives an empty reference without an app; the sheet is still stored, and drawing skips it.
ImageRef LoadPicture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

int ScreenWidth() {
    QuillAppBase* app = GetApp();
    return app ? app->GetWidth() : 800;
}

// Out-of-range types, -1 included, give null, which Setup turns into a finished passer.
const sPasserParams* TypeRecord(const TXML_params* settings, int type) {
    if (!settings || type < 0 || size_t(type) >= settings->passers.size())
        return nullptr;
    return &settings->passers[size_t(type)];
}

std::wstring ImageName(const sPasserParams& record, size_t index) {
    return index < record.images.size() ? record.images[index] : std::wstring();
}

// True while an unfinished car of the scene's street drives that way.
bool CarDrives(const TGame* scene, const Passer* self, int direction) {
    if (!scene || !scene->passers)
        return false;
    // Skipping self keeps the answer the same whether or not this passer is already in the list.
    for (const Passer* other : scene->passers->walking)
        if (other != self && other->isCar && !other->finished && other->direction == direction)
            return true;
    return false;
}

} // namespace

Passer::Passer(int32_t type, bool mirrorOff) : noMirror(mirrorOff), passerType(type) {
    anchored = true;
    // Passers never take a click: the street lies over the top of the room
    // and its devices.
    pickable = false;
    keepList = true;
}

Passer::~Passer() = default;

void Passer::AddPicture(const ImageRef& picture, int cols, int rows) {
    cols = cols > 0 ? cols : 1;
    rows = rows > 0 ? rows : 1;
    if (QuillImage* image = picture.Get()) {
        // The grid belongs to the shared picture: every passer of a type
        // cuts the same cels.
        image->SetCols(cols);
        image->SetRows(rows);
    }
    // Stored even when the picture is empty, since the position in the list carries meaning: 0 and
    // 1 are the directions, 2 a car's wheel.
    mPictures.push_back({picture, cols, rows});
}

QuillImage* Passer::GetImage(int index) {
    if (index < 0 || size_t(index) >= mPictures.size())
        return nullptr;
    // Side effect that Draw relies on: pictures 1 and 2 come out flipped unless noMirror is set.
    // It is only set here, so Draw clears it when done.
    if (index > 0)
        mirrored = true;
    return mPictures[size_t(index)].image.Get();
}

// Offsets and sizes lose their fraction: a width of 101 at 0.65 becomes 65.
void Passer::SetFrameRect(int rx, int ry, int width, int height, float factor) {
    frameDx = int(float(rx) * factor);
    frameDy = int(float(ry) * factor);
    frameWidth = int(float(width) * factor);
    frameHeight = int(float(height) * factor);
}

// From one edge of the screen to the other, 100 pixels beyond it.
void Passer::StartWalk(float startY, float endY) {
    const float width = float(ScreenWidth());
    // On an 800 wide screen direction 1 runs from 900 to -100, direction 0 the other way.
    x = direction == 1 ? width + kOffStreet : -kOffStreet;
    y = startY;
    pathX = {direction == 1 ? -kOffStreet : width + kOffStreet};
    pathY = {endY};
}

void Passer::Setup() {
    const TXML_params* config = settings ? settings : TInstances::Get()->settings;
    const TGame* scene = game ? game : TInstances::Get()->game;
    direction = Rand(2);
    const sPasserParams* record = TypeRecord(config, passerType);
    isCar = record && record->autoValue != 0;
    // One car each way: a second car takes the free side, a third walks.
    if (isCar && CarDrives(scene, this, direction)) {
        direction = 1 - direction;
        if (CarDrives(scene, this, direction)) {
            isCar = false;
            // config is not null here: isCar needs a record, and a record needs settings.
            std::vector<int> pedestrians;
            for (size_t t = 0; t < config->passers.size(); ++t)
                if (config->passers[t].autoValue == 0)
                    pedestrians.push_back(int(t));
            // With only cars there is nobody to walk instead: the owner
            // drops a passer that is left without a type.
            passerType = pedestrians.empty() ? -1 : pedestrians[size_t(Rand(int(pedestrians.size())))];
            record = TypeRecord(config, passerType);
        }
    }
    if (!record) {
        finished = true;
        return;
    }
    scale = float(record->scale);
    speed = float(record->move_speed);
    walking = true;
    for (size_t side = 0; side < 2; ++side)
        AddPicture(LoadPicture("data/" + Narrow(ImageName(*record, side))), record->cols, record->rows);
    if (isCar) {
        AddPicture(LoadPicture("data/" + Narrow(ImageName(*record, 2))), 1, 1);
        // A car's body is one picture; its wheels turn instead.
        for (Sheet& sheet : mPictures) {
            // Both grids are reset, as UpdateF counts frames from the sheet and DrawFrame cuts
            // cels from the picture.
            sheet.cols = sheet.rows = 1;
            if (QuillImage* image = sheet.image.Get()) {
                image->SetCols(1);
                image->SetRows(1);
            }
        }
    }
    frameTicks = 0;
    frameDelay = record->anim_delay;
    if (isCar) {
        // One height for both ends keeps a car level; a pedestrian's ends are drawn separately, so
        // its line may slope a little.
        const float carY = direction == 1 ? kCarYWest : kCarYEast;
        StartWalk(carY, carY);
    } else {
        StartWalk(kWalkY + Rand(5.0f), kWalkY + Rand(5.0f));
    }
    const size_t side = size_t(direction);
    const sPoint wheel1 = side < record->wheel1Points.size() ? record->wheel1Points[side] : sPoint{};
    const sPoint wheel2 = side < record->wheel2Points.size() ? record->wheel2Points[side] : sPoint{};
    // Wheel points are scaled like the car's picture, so Draw can add them straight to its origin.
    wheel1X = float(wheel1.x) * scale;
    wheel1Y = float(wheel1.y) * scale;
    wheel2X = float(wheel2.x) * scale;
    wheel2Y = float(wheel2.y) * scale;
    wheelAngle = 0.0f;
    // Replaces the position and path StartWalk set. The scale must change before SetFrameRect
    // below, which multiplies by it.
    if (isClown) {
        // The clown appears under the promotion sign and walks to one end
        // of its stretch of street.
        scale = 1.0f;
        const Bonus_clown* clown = scene && scene->bonuses ? scene->bonuses->GetClown() : nullptr;
        const QuillImage* glow = clown ? clown->signGlowPicture.Get() : nullptr;
        // Centred under the glow: a sign at x 100 with a 60 wide glow starts the clown at 130.
        x = float((clown ? clown->signX : 0) + (glow ? glow->GetWidth() : 0) / 2);
        y = float((clown ? clown->signY : 0) + (glow ? glow->GetHeight() : 0));
        const float* target = direction == 1 ? clownTargetLeft : clownTargetRight;
        pathX = {target[0]};
        pathY = {target[1]};
    }
    const sPicRect rect = side < record->picRects.size() ? record->picRects[side] : sPicRect{};
    SetFrameRect(rect.pic_x, rect.pic_y, rect.pic_wid, rect.pic_hei, scale);
    finished = false;
    walkingOn = true;
    shadowPicture = LoadPicture("data/chars/shadow");
    mirrored = false;
}

void Passer::SetupClientLook() {
    const TXML_params* config = settings ? settings : TInstances::Get()->settings;
    const TGame* scene = game ? game : TInstances::Get()->game;
    // The first passers come before the customers: they take one of the
    // level's customer types; later ones the least seen type.
    int type = 0;
    if (scene && scene->clientsReady && scene->clients) {
        type = scene->clients->ChooseClientType();
    } else if (scene) {
        const std::vector<int32_t> types = Clients_manager::TypesComing(scene->GetLevelClientTypes());
        type = types.empty() ? Rand(Clients_manager::kClientTypes) : types[size_t(Rand(int(types.size())))];
    }
    scale = kClientLookScale;
    clientLook = true;
    clientType = type;
    isCar = false;
    direction = Rand(2);
    walking = true;
    // The settings lists may be shorter than the range of customer types; a type beyond the end
    // takes the fallback.
    const auto at = [&](const auto& list, auto fallback) {
        return type >= 0 && size_t(type) < list.size() ? list[size_t(type)] : fallback;
    };
    speed = config ? at(config->mClientSpeeds, 0.0f) : 0.0f;
    const std::string look = Clients_manager::StageLook(type, Levels_Manager::Get()->GetStageOfLevel(-1));
    // A look is one character naming a folder; anything else walks unseen.
    const bool lookOk = !look.empty() && look[0] != '-' && look[0] != '/' && look[0] != '.' && look[0] != '\\';
    if (config && lookOk) {
        const sClientAnimLists& east = config->mClientAnims[ClientAnim::walk_E];
        const sClientAnimLists& south = config->mClientAnims[ClientAnim::walk_S];
        const std::string image = at(east.image, std::string());
        // Type 2 with look b reads from data/client_3_b/.
        const std::string folder = "data/client_" + std::to_string(type + 1) + "_" + look.substr(0, 1) + "/";
        const int rows = at(south.rows, 1), cols = at(south.cols, 1);
        // The same sheet goes in for both directions; GetImage flips the second, so one drawing
        // serves both ways.
        for (int n = 0; n < 2; ++n)
            AddPicture(image.empty() ? ImageRef() : LoadPicture(folder + image), cols, rows);
    }
    frameTicks = 0;
    if (config) {
        const sClientAnimLists& walk = config->mClientAnims[direction == 0 ? ClientAnim::walk_E : ClientAnim::walk_W];
        frameDelay = at(walk.delay, 0);
        const Rect rect = at(config->mClientAnims[ClientAnim::walk_W].rect, Rect());
        SetFrameRect(rect.x, rect.y, rect.width, rect.height, kClientLookScale);
    }
    StartWalk(kWalkY + Rand(5.0f), kWalkY + Rand(5.0f));
    finished = false;
    walkingOn = true;
    shadowPicture = LoadPicture("data/chars/shadow");
}

void Passer::UpdateF(float dt) {
    ++frameTicks;
    // Frames are timed in update calls, not in dt: delay 4 at factor 1 changes the frame on every
    // fifth call.
    if (float(frameTicks) > TInstances::Get()->frameFactor * float(frameDelay)) {
        frameTicks = 0;
        if (isCar) {
            // The turn follows the end of the path: heading right subtracts 0.3 radians, heading
            // left adds it.
            const float endX = pathX.empty() ? x : pathX.back();
            wheelAngle += x < endX ? -0.3f : 0.3f;
        } else {
            const size_t index = size_t(direction);
            const int frames = index < mPictures.size() ? mPictures[index].cols * mPictures[index].rows : 1;
            if (++frame >= frames)
                frame = 0;
        }
    }
    // A clown with walkingOn off stands still, and Draw leaves it out as well.
    if (isClown && !walkingOn)
        return;
    if (walking)
        Walk(dt);
    if (walking || finished)
        return;
    if (isClown) {
        // The clown walks back and forth until the promotion ends.
        walking = true;
        // The flipped direction also switches to the other picture on the next Draw.
        direction = 1 - direction;
        const float* target = direction == 1 ? clownTargetLeft : clownTargetRight;
        pathX = {target[0]};
        pathY = {target[1]};
    } else {
        // From now on CarDrives ignores it, which frees its side for another car.
        finished = true;
    }
}

// Straight toward the next point; a point reached is dropped, and the end of
// the path ends the walk.
void Passer::Walk(float dt) {
    float step = speed * dt;
    while (!pathX.empty() && !pathY.empty()) {
        const float dx = pathX.front() - x, dy = pathY.front() - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The strict test sends a distance of 0 to the branch below, so no division by zero
        // happens while the step is not negative.
        if (distance > step) {
            x += dx / distance * step;
            y += dy / distance * step;
            return;
        }
        x = pathX.front();
        y = pathY.front();
        // What is left of the step carries on to the next point: a step of 10 with a point 4 away
        // leaves 6.
        step -= distance;
        pathX.erase(pathX.begin());
        pathY.erase(pathY.begin());
    }
    walking = false;
}

void Passer::Draw(Graphics* g) {
    if (finished || !walkingOn || !g)
        return;
    g->PushState();
    GraphicsStateGuard guard(*g);
    float ox, oy;
    GetDrawOrigin(&ox, &oy);
    if (isCar) {
        QuillImage* body = GetImage(direction);
        DrawFrame(g, body, int(ox), int(oy), 0, 0.0f);
        // Fetched after the body is drawn: index 2 sets mirrored, which would flip a body heading
        // right.
        QuillImage* wheel = GetImage(2);
        DrawFrame(g, wheel, int(ox + wheel1X), int(oy + wheel1Y), 0, wheelAngle);
        DrawFrame(g, wheel, int(ox + wheel2X), int(oy + wheel2Y), 0, wheelAngle);
    } else {
        // Drawn before GetImage can set mirrored and before the walker, so it lies underneath,
        // centred on x and y.
        if (QuillImage* shadow = shadowPicture.Get())
            DrawFrame(g, shadow, int(x - float(shadow->GetWidth()) * scale / 2.0f),
                      int(y - float(shadow->GetHeight()) * scale / 2.0f), 0, 0.0f);
        DrawFrame(g, GetImage(direction), int(ox), int(oy), frame, 0.0f);
    }
    mirrored = false;
}

void Passer::DrawFrame(Graphics* g, QuillImage* picture, int px, int py, int cel, float angle) const {
    if (!picture)
        return;
    const int cols = std::max(picture->GetCols(), 1), rows = std::max(picture->GetRows(), 1);
    // Cel 5 of a sheet four wide is row 1, column 1; a cel outside the grid draws nothing.
    const int row = cel / cols, column = cel % cols;
    if (cel < 0 || row >= rows || column >= cols)
        return;
    const int w = picture->GetWidth() / cols, h = picture->GetHeight() / rows;
    Transform transform;
    transform.Scale(scale, scale);
    if (mirrored && !noMirror)
        transform.Scale(-1.0f, 1.0f);
    if (angle != 0.0f)
        transform.RotateRad(angle);
    // Adding half the scaled cel turns the top-left corner px, py into its centre: 100 wide at
    // 0.65 adds 32.5.
    g->DrawImageTransform(picture, transform, Rect(column * w, row * h, w, h), float(px) + scale * float(w) / 2.0f,
                          float(py) + scale * float(h) / 2.0f);
}

} // namespace Quill
