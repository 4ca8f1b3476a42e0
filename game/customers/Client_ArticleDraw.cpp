// How an order position looks: its spot, the super menu sign, the bubble
// over a customer who has ordered with the dish drawn layer by layer and
// the extras beside it, the tick after a partial serve, and the menu book.
#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Quill {

namespace {

// Extra types run from 100 to 123: type 100 is entry 0 of the picture list, loaded from sfood_1,
// and type 123 is entry 23, loaded from sfood_24.
constexpr int kSingleFoodPictures = 24;
constexpr int kFirstSingleFood = 100;
// Dishes from 5 to 99 stack with half steps.
constexpr int kFirstHalfStepDish = 5, kLastHalfStepDish = 99;
constexpr int kUpgradeNumbers = 3;
// The product has to stay equal to kMenuFrames, because the frame counter of the book is passed
// straight to DrawImageCel as the cel number.
constexpr int kMenuRows = 4, kMenuCols = 4;
// Where the sauce and hot icons sit on the dish's top layer, per unit of scale.
constexpr float kSauceDx = 33.0f, kHotDx = 6.0f;
// The rows of the bubble's outline above its paper.
constexpr int kBubbleOutlineRows = 5;

ImageRef Picture(const std::string& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

// The format must take exactly one int. Text beyond 95 characters is cut off, so a longer path
// would name another file.
std::string Numbered(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

// Where an animation's vertical offset comes to rest.
int FinalOffset(const TKeyframeAnimator& anim) {
    // An animation without a vertical channel never moves, so its resting offset is 0. Otherwise
    // the last target counts, or the present value when the channel has no targets.
    if (anim.running.size() <= TKeyframeAnimator::kOffsetY)
        return 0;
    const TKeyframeAnimator::sChannel& channel = anim.running[TKeyframeAnimator::kOffsetY];
    return static_cast<int>(channel.targets.empty() ? channel.value : channel.targets.back());
}

// Callers pass the neutral value as the fallback (255 for alpha, 0 for an offset, 1 for a scale),
// so a missing channel leaves the dish opaque, in place and at full size.
float Channel(const TKeyframeAnimator& anim, size_t channel, float fallback) {
    return anim.running.size() > channel ? anim.running[channel].value : fallback;
}

// The stove at that place in the first stove manager's list; null when
// there is none (tutorial dishes no stove cooks).
const Stove* StoveAt(int index) {
    const TGame* game = TInstances::Get()->game;
    if (index < 0 || !game || !game->deviceManager)
        return nullptr;
    // The search ends at the first stove manager, even when the index lies past the end of its
    // list; a later stove manager is not consulted.
    for (Device_manager* manager : game->deviceManager->GetManagers())
        if (const auto* stoves = dynamic_cast<const Stove_manager*>(manager))
            return size_t(index) < stoves->stoves.size() ? stoves->stoves[size_t(index)] : nullptr;
    return nullptr;
}

QuillImage* First(const std::vector<ImageRef>& pictures) {
    return pictures.empty() ? nullptr : pictures.front().Get();
}

bool Has(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// The order's x and y must be final before this runs, because the bubble and the tick copy them
// into their base positions here and do not follow later moves.
void Client_Article::SetupDrawing() {
    const int stage = Levels_Manager::Get() ? Levels_Manager::Get()->GetStageOfLevel(-1) : 1;
    pictures.clear();
    pictures.push_back(Picture(Numbered("data/stage_%d/client_article_0", stage)));

    superMenuPictures = {Picture("data/articles/super_menu")};
    singleFoodPictures.clear();
    // File numbers start at 1 and list entries at 0. An entry is added even when its picture fails
    // to load, so the list has 24 places and the index arithmetic elsewhere holds.
    for (int n = 1; n <= kSingleFoodPictures; ++n)
        singleFoodPictures.push_back(Picture(Numbered("data/singlefoodmaker/sfood_%d", n)));
    menuPicture = Picture("data/clients/menu");
    if (QuillImage* book = menuPicture.Get()) {
        book->SetRows(kMenuRows);
        book->SetCols(kMenuCols);
    }
    saucePicture = Picture("data/game_bonuses/drop");
    hotPicture = Picture("data/game_bonuses/hot");

    const sPoint balloon = settings ? settings->ordersBalloon : sPoint{};
    bubbleAnim = std::make_unique<TKeyframeAnimator>();
    bubbleAnim->image = Picture("data/clients/order_bg_1");
    bubbleAnim->baseX = static_cast<int>(x) + balloon.x;
    bubbleAnim->baseY = static_cast<int>(y) + balloon.y;

    mainAnim = std::make_unique<TKeyframeAnimator>();
    for (auto& anim : extrasAnims)
        anim = std::make_unique<TKeyframeAnimator>();
    // This has to come after the loop above: ResetAnimations tests the bubble and main animations
    // for null, but uses the four extras animations without a test.
    ResetAnimations();

    tickAnim = std::make_unique<TKeyframeAnimator>();
    tickAnim->image = Picture("data/articles/tick");
    tickAnim->SetPreset3();
    tickAnim->baseX = bubbleAnim->baseX + 7;
    // The resting offset is known only once the preset is set. Taking it off the base makes the
    // tick settle 40 pixels below the bubble's base: with a resting offset of -20 the base is 60
    // below, and 60 - 20 = 40.
    tickAnim->baseY = bubbleAnim->baseY + 40 - FinalOffset(*tickAnim);
    tickShown = false;
}

void Client_Article::ResetAnimations() {
    if (!bubbleAnim || !mainAnim)
        return;
    bubbleAnim->SetPreset2();
    mainAnim->SetPreset2();
    for (auto& anim : extrasAnims)
        anim->SetPreset2();
    // The resting offsets are read after the presets are set. DrawDish and DrawExtras subtract
    // them, so that pictures come to rest on their configured points. The four extras share one
    // preset, so the first speaks for all of them.
    mainStartOffset = FinalOffset(*mainAnim);
    extrasStartOffset = FinalOffset(*extrasAnims[0]);
}

void Client_Article::SetSingleFoodPictures(int maker) {
    for (int k = 0; k < 3; ++k) {
        // Maker 0 owns entries 0 to 2 (sfood_1 to sfood_3) and maker 7 entries 21 to 23. Makers
        // from 8 on have no pictures and change nothing. SetupDrawing must have filled the list
        // first.
        const int index = 3 * maker + k;
        if (index >= 0 && index < kSingleFoodPictures)
            singleFoodPictures[size_t(index)] = Picture(Numbered("data/singlefoodmaker/sfood_%d", index + 1));
    }
}

bool Client_Article::AreExtrasServed() const {
    // A served extra is marked by -1 and keeps its place in the list. An order without extras
    // counts as served too, which the menu book's test in DrawContents relies on.
    return std::all_of(extras.begin(), extras.end(), [](int type) { return type == -1; });
}

void Client_Article::UpdateF(float frameTime) {
    UpdateMenuBookF();
    if (!bubbleAnim)
        return;
    if (clientId != -1) {
        // The bubble starts as soon as a client id is set, while the dish and the extras wait
        // until that client has chosen something.
        bubbleAnim->Update(frameTime);
        const TGame* game = TInstances::Get()->game;
        const Client* client = game && game->clients ? game->clients->GetClientById(clientId) : nullptr;
        const int dish = client ? client->GetMainDish() : -1;
        if (client && (dish != -1 || !client->extras.empty())) {
            if (dish != -1)
                mainAnim->Update(frameTime);
            // Without a dish the main animation is not advanced and so would not finish; the first
            // test lets the extras start at once in that case.
            if (dish == -1 || mainAnim->finished)
                extrasAnims[0]->Update(frameTime);
            // Each extra waits for the one before it. All four animations run through even when
            // fewer extras are ordered, since DrawExtras picks the ones it needs.
            for (size_t k = 1; k < extrasAnims.size(); ++k)
                if (extrasAnims[k - 1]->finished)
                    extrasAnims[k]->Update(frameTime);
        }
    }
    if (tickShown)
        tickAnim->Update(frameTime);
}

void Client_Article::Draw(Graphics* g) {
    g->PushState();
    GraphicsStateGuard restore(*g);
    DrawHighlighted(g, 0, 0);
    QuillImage* own = pictures.empty() ? nullptr : pictures.front().Get();
    if (QuillImage* sign = First(superMenuPictures); superMenu && sign) {
        const int ownWidth = own ? own->GetWidth() : 0;
        // Centres the sign on the order's own picture: with widths 100 and 60 it starts 20 pixels
        // right of x. Without an own picture the width counts as 0 and the sign is centred on x
        // itself.
        g->DrawImage(sign, static_cast<int>(x + float((ownWidth - sign->GetWidth()) / 2)), static_cast<int>(y));
    }
    const TGame* game = TInstances::Get()->game;
    if (clientId == -1 || !game || game->buyWindowOpen || !game->clients || !bubbleAnim)
        return;
    const Client* client = game->clients->GetClientById(clientId);
    if (!client)
        return;
    const int dish = client->GetMainDish();
    bubbleAnim->Draw(g, -1, 0, 0);
    if (bubbleOpen)
        DrawContents(g, dish, client->GetUpgrades(), client->extras,
                     dish >= kFirstHalfStepDish && dish <= kLastHalfStepDish);
}

void Client_Article::DrawContents(Graphics* g, int dish, const std::vector<int>& dishUpgrades,
                                  const std::vector<int>& clientExtras, bool halfStep) {
    g->PushState();
    GraphicsStateGuard restore(*g);
    tickAnim->Draw(g, -1, 0, 0);
    if (dish != -1)
        DrawDish(g, dishUpgrades, !clientExtras.empty(), halfStep);
    DrawExtras(g, dish, clientExtras);
    // The dish number comes from the client, but the extras tested are the order's own. The book
    // shows only while there is neither a dish nor an extra still to be served.
    if (QuillImage* book = menuPicture.Get(); book && dish == -1 && AreExtrasServed() && menuAnimating)
        g->DrawImageCel(book, menuX, menuY, menuFrame);
}

// Layers from the bottom up, each the first cel of the stove's picture
// scaled about its centre by the dish animation; upgrades sit between the
// filling and the top in their number order.
void Client_Article::DrawDish(Graphics* g, const std::vector<int>& dishUpgrades, bool withExtras, bool halfStep) {
    TGame* game = TInstances::Get()->game;
    const Stove* stove = StoveAt(stoveIndex);
    QuillImage* bottom = stove ? First(stove->bottomPictures) : nullptr;
    if (!game || !settings || !bottom)
        return;
    const int w = bottom->GetWidth(), h = bottom->GetHeight();
    const int step = settings->mFoodLayerHeight;
    const sPoint corner = DishCorner(w, h, withExtras);
    const int baseX = corner.x;
    // The resting offset is taken off here and the running one added to Y below, so the two cancel
    // when the animation ends and the bottom layer lands exactly on DishCorner.
    const int baseY = corner.y - mainStartOffset;
    const int alpha = static_cast<int>(Channel(*mainAnim, TKeyframeAnimator::kAlpha, 255));
    const int offset = static_cast<int>(Channel(*mainAnim, TKeyframeAnimator::kOffsetY, 0));
    const float s = Channel(*mainAnim, TKeyframeAnimator::kScaleX, 1);
    mainAnim->pivotX = w / 2;
    // Keeps the layer centred sideways while it grows: at w = 80 and s = 0.5 it is 40 wide and
    // starts 20 pixels further right.
    const int X = baseX + static_cast<int>(float(w) / 2.0f * (1.0f - s));
    const int Y = baseY + offset;

    g->PushState();
    GraphicsStateGuard restore(*g);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    auto layer = [&](QuillImage* picture, int layerY) { game->DrawImageCell(g, picture, X, layerY, s); };
    auto upgrade = [&](int k) {
        return size_t(k) < stove->upgradePictures.size() ? stove->upgradePictures[size_t(k)].Get() : nullptr;
    };
    QuillImage* filling = First(stove->meatPictures);
    layer(bottom, Y);
    int n = 0;
    if (halfStep) {
        // With a step of 10 and upgrades 0 and 2, they stand 10 and 15 above the bottom. The
        // filling is drawn after them, also at 15, so it covers the last one; without upgrades it
        // stands at 5.
        int a = step;
        for (int k = 0; k < kUpgradeNumbers; ++k)
            if (Has(dishUpgrades, k)) {
                a += step;
                ++n;
                layer(upgrade(k), Y - a / 2);
            }
        layer(filling, Y - a / 2);
    } else {
        // Here the filling comes first and takes one full step. With a step of 10 and upgrades 0
        // and 2, the filling stands at 10, the upgrades at 20 and 30 and the top at 40.
        layer(filling, Y - step);
        for (int k = 0; k < kUpgradeNumbers; ++k)
            if (Has(dishUpgrades, k)) {
                ++n;
                layer(upgrade(k), Y - (n + 1) * step);
            }
    }
    // Both layouts count the upgrades in n, so the top's height is the same formula for either.
    // DishArea repeats it with its toppings and must change along with it.
    const int topY = Y - (n + 2) * step;
    layer(First(stove->topPictures), topY);
    // The marks stand at the top of the top layer's picture; with two or
    // three toppings that picture reaches past the bubble's outline, and
    // they come down just inside it, over the top bun.
    const int inside =
        bubbleAnim->baseY + static_cast<int>(Channel(*bubbleAnim, TKeyframeAnimator::kOffsetY, 0)) + kBubbleOutlineRows;
    // Screen y grows downwards, so the larger value is the lower place: a top at 90 with the limit
    // at 100 puts the mark at 100. The sideways distance is scaled to keep the mark on the same
    // spot of the growing layer.
    if (wantsSauce)
        game->DrawImageCell(g, saucePicture.Get(), static_cast<int>(s * kSauceDx + float(X)), std::max(topY, inside),
                            s);
    if (wantsHeated)
        game->DrawImageCell(g, hotPicture.Get(), static_cast<int>(s * kHotDx + float(X)), std::max(topY - 1, inside),
                            s);
}

sPoint Client_Article::DishCorner(int w, int h, bool withExtras) const {
    // The configured point is the middle of the bottom layer, hence the half sizes taken off. The
    // settings are used without a test, so callers check them first, as DrawDish and DishArea do.
    const auto& point = settings->burgerFood;
    return sPoint{static_cast<int>(x) + (withExtras ? point.xs_1 : point.x_1) - w / 2,
                  static_cast<int>(y) + (withExtras ? point.ys_1 : point.y_1) - h / 2};
}

// The top layer stands toppings + 2 steps over the bottom one in either
// layout.
Rect Client_Article::DishArea(int toppings, bool withExtras) const {
    const Stove* stove = StoveAt(stoveIndex);
    QuillImage* bottom = stove ? First(stove->bottomPictures) : nullptr;
    if (!settings || !bottom)
        return Rect();
    const int w = bottom->GetWidth(), h = bottom->GetHeight();
    const sPoint corner = DishCorner(w, h, withExtras);
    // Two toppings with a step of 10 give a rise of 40: the area starts 40 above the bottom
    // layer's corner and is 40 taller than its picture, so it still ends at that picture's lower
    // edge.
    const int rise = (toppings + 2) * settings->mFoodLayerHeight;
    return Rect(corner.x, corner.y - rise, w, h + rise);
}

// Each extra pops up at its own point; the points depend on how many there
// are and, for one or two, on whether a dish stands beside them.
void Client_Article::DrawExtras(Graphics* g, int dish, const std::vector<int>& clientExtras) {
    if (!settings || clientExtras.empty())
        return;
    const std::vector<sPoint>* points = nullptr;
    switch (clientExtras.size()) {
    case 1:
        points = dish == -1 ? &settings->simpleFood1Points : &settings->simpleFood1SmallPoints;
        break;
    case 2:
        points = dish == -1 ? &settings->simpleFood2Points : &settings->simpleFood2SmallPoints;
        break;
    case 3:
        points = &settings->simpleFood3Points;
        break;
    default:
        points = &settings->simpleFood4Points;
        break;
    }
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // Stops at the shortest of the three lists. Five or more extras use the four-extra points, and
    // those past the fourth have no animation and are not drawn.
    for (size_t i = 0; i < clientExtras.size() && i < extrasAnims.size() && i < points->size(); ++i) {
        // A type without a picture is skipped but keeps its turn, so the other extras stay at
        // their own points. The flag stops the warning from being repeated on every frame.
        const int index = clientExtras[i] - kFirstSingleFood;
        if (index < 0 || index >= kSingleFoodPictures) {
            if (!badExtraLogged)
                KMiscTools::log("Quill::Client_Article::Draw: WARNING : no picture for extra type %d", clientExtras[i]);
            badExtraLogged = true;
            continue;
        }
        QuillImage* picture = singleFoodPictures[size_t(index)].Get();
        if (!picture)
            continue;
        TKeyframeAnimator& anim = *extrasAnims[i];
        const sPoint point = (*points)[i];
        anim.image = singleFoodPictures[size_t(index)];
        anim.baseX = x0 + point.x - picture->GetWidth() / 2;
        // The point marks the picture's middle. The resting offset comes off as well, so the extra
        // settles there once its animation has ended.
        anim.baseY = y0 + point.y - picture->GetHeight() / 2 - extrasStartOffset;
        anim.pivotX = picture->GetWidth() / 2;
        anim.Draw(g, -1, 0, 0);
    }
}

void Client_Article_Manager::UpdateF(float frameTime) {
    for (Client_Article* order : orders)
        order->UpdateF(frameTime);
}

} // namespace Quill
