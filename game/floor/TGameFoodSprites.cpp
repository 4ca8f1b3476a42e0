// The pictures of the dishes goals ask for, put together from a recipe
// code's digits: a layered dish from its layer pictures, a single food
// from its kind and variant.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"

#include <cstdio>
#include <string>

using namespace Quill;

namespace {

enum SpriteSlot { kBottom, kPatty, kUpgrade, kTop, kSingle, kDrop, kSlots };

// Codes handed over shorter than their form reads as zeros in the missing
// places (goal codes of five characters, for one).
int Digit(const std::vector<int>& digits, size_t at) {
    return at < digits.size() ? digits[at] : 0;
}

std::string Path(const char* format, int a, int b = 0) {
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// The picture of a slot, fetched again and kept in the scene's handle.
QuillImage* Fetch(std::vector<ImageRef>& handles, SpriteSlot slot, const std::string& path) {
    if (handles.size() < kSlots)
        handles.resize(kSlots);
    if (QuillAppBase* app = GetApp())
        handles[slot] = app->GetImageManager()->GetSharedImage(path);
    return handles[slot].Get();
}

struct DishParts {
    int number;
    int step;
    bool upgrade[3];
    int present;
    bool sauce;
};

DishParts ReadDish(const std::vector<int>& digits, const TXML_params* settings, float scale) {
    DishParts parts{};
    parts.number = Digit(digits, 0) * 10 + Digit(digits, 1);
    parts.step = static_cast<int>(static_cast<float>(settings ? settings->mFoodLayerHeight : 0) * scale);
    for (int i = 0; i < 3; ++i) {
        parts.upgrade[i] = Digit(digits, 2 + size_t(i)) == 1;
        parts.present += parts.upgrade[i] ? 1 : 0;
    }
    parts.sauce = Digit(digits, 5) != 0;
    return parts;
}

} // namespace

// The layered goal picture: bottom, patty, the present upgrade layers and
// the top, c apart. With the upgrades below, they lie under the patty, 3
// pixels lower than the steps would put them (the 3 does not scale).
void TGame::DrawDishSprite(Graphics* g, int x, int y, const std::vector<int>& digits, float spriteScale,
                           bool upgradesBelow) {
    const DishParts dish = ReadDish(digits, settings, spriteScale);
    const int c = dish.step, shift = upgradesBelow ? 3 : 0;
    auto layer = [&](SpriteSlot slot, const std::string& path, int py) {
        DrawImageCell(g, Fetch(foodSpriteImages, slot, path), x, py, spriteScale);
    };
    auto patty = [&](int py) { layer(kPatty, Path("data/foods/meat/foods_%d", dish.number), py); };
    layer(kBottom, Path("data/foods/bottom/bottom_%d", dish.number), y);
    if (!upgradesBelow)
        patty(y - c);
    int j = 0;
    for (int i = 1; i <= 3; ++i)
        if (dish.upgrade[i - 1])
            layer(kUpgrade, Path("data/foods/upgrade/foods_upg_%d_%d", dish.number, i), y - (++j + 1) * c + shift);
    if (upgradesBelow)
        patty(y - (dish.present + 1) * c + shift);
    layer(kTop, Path("data/foods/top/top_%d", dish.number), y - (dish.present + 2) * c + shift);
    if (dish.sauce)
        DrawImageCell(g, Fetch(foodSpriteImages, kDrop, "data/game_bonuses/drop"),
                      static_cast<int>(static_cast<float>(x) + 33.0f * spriteScale),
                      static_cast<int>(static_cast<float>(y) - 10.0f * spriteScale), spriteScale);
}

void TGame::DrawLayeredDishSprite(Graphics* g, int x, int y, std::vector<int> digits, float spriteScale) {
    DrawDishSprite(g, x, y, digits, spriteScale, false);
}

void TGame::DrawLayeredDishSpriteUpgradeBelow(Graphics* g, int x, int y, std::vector<int> digits, float spriteScale) {
    DrawDishSprite(g, x, y, digits, spriteScale, true);
}

void TGame::DrawSingleFoodSprite(Graphics* g, int x, int y, std::vector<int> digits, float spriteScale) {
    const int number = 3 * Digit(digits, 0) + Digit(digits, 1) - 3;
    QuillImage* food = Fetch(foodSpriteImages, kSingle, Path("data/singlefoodmaker/sfood_%d", number));
    if (!food)
        return;
    if (spriteScale == 1.0f)
        g->DrawImage(food, x, y);
    else
        DrawImageCell(g, food, x - 30, y - 18, spriteScale);
}
