#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Quill {

// What the kitchen can make when a customer orders, and the sources the
// choice draws from. The choice itself never looks at the scene, so it can
// be read against any kitchen.
struct KitchenOffer {
    std::vector<int> stoveFoods;     // dishes of the shown stoves (0-based)
    std::vector<int> boughtUpgrades; // food upgrades bought (0, 1, 2)
    std::vector<int> singleFoods;    // kinds of the shown single-food makers (0-based)
    // Whether some stove of the level cooks the dish; by default the shown
    // stoves' dishes decide.
    std::function<bool(int dish)> stoveCooks;
    // A goal's wish for a random dish (family 0) or extra (family 1), -1 for none.
    std::function<int(int family)> taskChoice;
    // 0 to n - 1; 0 when n is not positive.
    std::function<int(int n)> rand;
};

// An order read from an order string.
struct ChosenOrder {
    std::vector<int> mainDishes;
    std::vector<int> upgrades;
    std::vector<int> extras;
    bool sauceWish = false;
};

// A customer holds at most this many extras: the order's bubble has room
// for four.
constexpr size_t kMaxExtras = 4;

// The type of a single food: 100 onwards, three variants per kind (both 1-based).
constexpr int SingleFoodType(int kind, int variant) { return 100 + 3 * (kind - 1) + (variant - 1); }

// The tokens between commas, in order; an empty text is one empty token.
std::vector<std::string> SplitOrderString(const std::string& text);

// Reads an order string against the kitchen. Tokens starting with 's' are
// extras ('s', kind, variant; 'R' random), the others main dishes (code,
// then one character per food upgrade: '1' wanted, 'R' maybe, '5' and a
// count of random bought upgrades; the character after a one-digit code's
// fourth asks for sauce). Whatever the kitchen cannot make is dropped; when
// nothing is left the customer takes a random stove dish.
ChosenOrder ReadOrderString(const std::string& text, const KitchenOffer& kitchen);

// Whether the main dish must come hot and sauced. Heat is drawn for dishes
// 0 to 4 while the microwave is owned and standing (never in tutorial 2);
// sauce follows the customer's wish on dishes 0 to 3 with the sauce bonus;
// tutorial 5 teaches heating: hot, no sauce.
struct DishWishes {
    bool heated = false;
    bool sauce = false;
};
DishWishes ChooseDishWishes(int mainDish, bool sauceWish, bool ownsMicrowave, bool microwaveStands, bool ownsSauce,
                            int tutorial, const std::function<int(int n)>& rand);

// Where a served item fits an order: 1 + the first position of the extra
// type among the extras, 0 for the first main dish, -1 for no fit.
int MatchOrder(const std::vector<int>& mainDishes, const std::vector<int>& extras, int itemType, int extraType);

} // namespace Quill
