// Reading order strings against a kitchen, and where a served item fits.
#include "game/customers/OrderChoice.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quill::ChosenOrder;
using Quill::KitchenOffer;
using Ints = std::vector<int>;

struct Case {
    const char* text;
    Ints stoveFoods, bought, singles;
    Ints draws;   // the random draws, in order; 0 once they run out
    int taskWish; // the goals' wish for either family, -1 for none
    Ints mainDishes, upgrades, extras;
    bool sauceWish;
};

ChosenOrder Read(const Case& c) {
    auto draws = std::make_shared<std::deque<int>>(c.draws.begin(), c.draws.end());
    KitchenOffer kitchen;
    kitchen.stoveFoods = c.stoveFoods;
    kitchen.boughtUpgrades = c.bought;
    kitchen.singleFoods = c.singles;
    kitchen.taskChoice = [wish = c.taskWish](int) { return wish; };
    kitchen.rand = [draws](int n) {
        if (draws->empty())
            return 0;
        const int value = draws->front();
        draws->pop_front();
        EXPECT_LT(value, n) << "scripted draw out of range";
        return value;
    };
    return Quill::ReadOrderString(c.text, kitchen);
}

TEST(OrderChoice, ReadsOrderStrings) {
    const Case cases[] = {
        // A dish and an extra the kitchen makes.
        {"1000,s11", {0, 1}, {}, {0}, {}, -1, {0}, {}, {100}, false},
        // No stove cooks dish 2: a random stove dish instead.
        {"3100", {0, 1}, {}, {}, {1}, -1, {1}, {}, {}, false},
        // Sauce from the fifth character; its upgrade 3 is never bought.
        {"10101", {0}, {0, 1, 2}, {}, {}, -1, {0}, {1}, {}, true},
        // '5' with count 1 draws one bought upgrade; later '1' and 'R' count for nothing.
        {"151R", {0}, {0, 2}, {}, {1}, -1, {0}, {2}, {}, false},
        // A random dish (draw 150 of 200 picks the second) and a random sauce wish.
        {"R000", {0, 1}, {}, {}, {150, 1}, -1, {1}, {}, {}, true},
        // Two dishes in order, their upgrades joined.
        {"1100,2010", {0, 1}, {0, 1}, {}, {}, -1, {0, 1}, {0, 1}, {}, false},
        // A topping both dishes want is wanted once.
        {"1110,2110", {0, 1}, {0, 1}, {}, {}, -1, {0, 1}, {0, 1}, {}, false},
        // 'R' on a bought upgrade: wanted from draw 50 up.
        {"1R00", {0}, {0}, {}, {50}, -1, {0}, {0}, {}, false},
        {"1R00", {0}, {0}, {}, {49}, -1, {0}, {}, {}, false},
        // An extra of a kind no maker offers adds nothing.
        {"s4R", {}, {}, {0, 1}, {}, -1, {}, {}, {}, false},
        // '5R' with nothing bought: no upgrade, the sauce wish still drawn.
        {"15R0", {0}, {}, {}, {1}, -1, {0}, {}, {}, true},
        // Short and empty tokens.
        {"1", {0}, {0}, {}, {}, -1, {0}, {}, {}, false},
        {"", {0, 1}, {}, {}, {1}, -1, {1}, {}, {}, false},
        {"s", {}, {}, {0}, {}, -1, {}, {}, {}, false},
        {"s1", {}, {}, {0}, {}, -1, {}, {}, {}, false},
        // Four extras at most.
        {"s11,s12,s13,s11,s12", {0}, {}, {0}, {}, -1, {}, {}, {100, 101, 102, 100}, false},
        // Two-digit codes; sauce from the sixth character.
        {"120001", {11}, {}, {}, {}, -1, {11}, {}, {}, true},
        // A goal's dish (its code's six digits: the dish's two, one per
        // upgrade, the sauce); its upgrades are read where an 'R' follows the
        // code, its sauce always.
        {"RR00", {0, 1}, {0, 1, 2}, {}, {}, 21010, {1}, {0, 2}, {}, false},
        {"R000", {0, 1}, {0, 1, 2}, {}, {}, 21010, {1}, {}, {}, false},
        // A plain dish that yields to a goal: "R500" orders no topping of
        // its own and the goal's toppings when a goal steers it.
        {"R500", {0, 1}, {0, 1, 2}, {}, {}, 21010, {1}, {0, 2}, {}, false},
        {"R500", {0, 1}, {0, 1, 2}, {}, {150, 1}, -1, {1}, {}, {}, true},
        {"RR00", {0, 1, 2}, {0, 1, 2}, {}, {}, 31555, {2}, {0}, {}, false},
        {"RR00", {0, 1}, {0, 1, 2}, {}, {}, 20101, {1}, {1}, {}, true},
        // A goal's extra kind no maker offers: a random offered kind and variant.
        {"sRR", {}, {}, {1}, {0, 2}, 33, {}, {}, {105}, false},
        // A goal's extra kind that is offered keeps its variant.
        {"sRR", {}, {}, {1, 2}, {}, 32, {}, {}, {107}, false},
        // No stove at all: the order stays empty.
        {"1000", {}, {}, {}, {}, -1, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        const ChosenOrder order = Read(c);
        EXPECT_EQ(order.mainDishes, c.mainDishes) << c.text;
        EXPECT_EQ(order.upgrades, c.upgrades) << c.text;
        EXPECT_EQ(order.extras, c.extras) << c.text;
        EXPECT_EQ(order.sauceWish, c.sauceWish) << c.text;
    }
}

TEST(OrderChoice, SplitsOnCommas) {
    EXPECT_EQ(Quill::SplitOrderString(""), std::vector<std::string>{""});
    EXPECT_EQ(Quill::SplitOrderString("1000,,s11"), (std::vector<std::string>{"1000", "", "s11"}));
}

TEST(OrderChoice, HeatAndSauceOnlyOnTheDishesThatTakeThem) {
    const auto heads = [](int) { return 1; };
    struct Wish {
        int dish;
        bool sauceWish, ownsMicrowave, microwaveStands, ownsSauce;
        int tutorial;
        bool heated, sauce;
    } wishes[] = {
        {4, true, true, true, true, 0, true, false}, // heat up to dish 4, sauce up to 3
        {3, true, true, true, true, 0, true, true},
        {5, true, true, true, true, 0, false, false},
        {0, true, true, false, true, 0, false, true}, // a microwave owned but not standing
        {0, true, false, true, true, 0, false, true},
        {0, true, true, true, false, 0, true, false}, // no sauce bonus
        {0, false, true, true, true, 0, true, false}, // no sauce wish
        {0, true, true, true, true, 2, false, true},
        {1, false, false, false, true, 2, false, true}, // the sauce lesson's customer asks for it
        {1, false, false, false, false, 2, false, false},
        {0, true, false, false, true, 5, true, false}, // the heating lesson
        {-1, true, true, true, true, 0, false, false}, // nothing ordered
    };
    for (const Wish& w : wishes) {
        const Quill::DishWishes got = Quill::ChooseDishWishes(w.dish, w.sauceWish, w.ownsMicrowave, w.microwaveStands,
                                                              w.ownsSauce, w.tutorial, heads);
        EXPECT_EQ(got.heated, w.heated) << w.dish << " tutorial " << w.tutorial;
        EXPECT_EQ(got.sauce, w.sauce) << w.dish << " tutorial " << w.tutorial;
    }
}

TEST(OrderChoice, MatchesServedItems) {
    struct Match {
        Ints mainDishes, extras;
        int itemType, extraType, expected;
    } matches[] = {
        {{0}, {100, 103, 100}, 100, 100, 1}, // a repeated extra: the first place
        {{0}, {100, 103, 100}, 103, 103, 2},
        {{0}, {100}, 0, 105, 0}, // an extra not ordered falls to the dish
        {{0}, {}, 0, -1, 0},
        {{0}, {}, 1, -1, -1},
        {{-1}, {}, -1, -1, -1}, // nothing ordered yet
        {{}, {}, 0, -1, -1},
    };
    for (const Match& m : matches)
        EXPECT_EQ(Quill::MatchOrder(m.mainDishes, m.extras, m.itemType, m.extraType), m.expected)
            << m.itemType << "/" << m.extraType;
}

} // namespace
