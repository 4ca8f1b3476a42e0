/*
 * Turns a customer's order string into dishes, toppings and extras that the kitchen can make, then
 * settles heat and sauce and matches served items. ReadOrderString splits the text and passes the
 * tokens to an OrderReader, which adds to one shared ChosenOrder: main dishes first, extras
 * second. Random picks and goal wishes come only from the functions handed in, so the result
 * depends on nothing but the arguments. Codes in the text are 1-based, while the dish and kind
 * lists are 0-based, hence the plus and minus ones.
 */
#include "game/customers/OrderChoice.h"

#include "engine/system/KMiscTools.h"

#include <algorithm>

namespace Quill {

namespace {

bool OrderChoiceContains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsRandom(char c) {
    return c == 'R' || c == 'r';
}

// A digit's value; -1 for anything else (a missing character included).
int Digit(const std::string& token, size_t at) {
    if (at >= token.size() || token[at] < '0' || token[at] > '9')
        return -1;
    return token[at] - '0';
}

char At(const std::string& token, size_t at) {
    return at < token.size() ? token[at] : '\0';
}

// Keeps only a reference to the kitchen, which must outlive the reader; ReadOrderString builds one
// reader per call.
class OrderReader {
public:
    explicit OrderReader(const KitchenOffer& kitchen) : kitchen(kitchen) {}

    void ReadMainDish(const std::string& token, ChosenOrder& order);
    void ReadExtra(const std::string& token, ChosenOrder& order);

private:
    // Without a source each draw is 0, which picks the first entry of a list.
    int Rand(int n) const { return n > 0 && kitchen.rand ? kitchen.rand(n) : 0; }
    int TaskChoice(int family) const { return kitchen.taskChoice ? kitchen.taskChoice(family) : -1; }
    bool StoveCooks(int dish) const {
        return kitchen.stoveCooks ? kitchen.stoveCooks(dish) : OrderChoiceContains(kitchen.stoveFoods, dish);
    }
    void WantPattern(int pattern, std::vector<int>& wanted) const;
    void WantRandomUpgrades(const std::string& token, size_t countAt, bool& sauceWish, std::vector<int>& wanted) const;

    const KitchenOffer& kitchen;
};

// A goal's pattern: three digits, one per upgrade, '1' wanted.
void OrderReader::WantPattern(int pattern, std::vector<int>& wanted) const {
    // Pattern 101: 101 / 100 ends in 1, 101 / 10 ends in 0 and 101 ends in 1, so upgrades 0 and 2
    // are wanted.
    for (int j = 0; j < 3; ++j) {
        const int divisor = j == 0 ? 100 : j == 1 ? 10 : 1;
        if ((pattern / divisor) % 10 == 1)
            wanted.push_back(j);
    }
}

// '5' and its count: that many distinct bought upgrades, drawn at random.
void OrderReader::WantRandomUpgrades(const std::string& token, size_t countAt, bool& sauceWish,
                                     std::vector<int>& wanted) const {
    const std::vector<int>& bought = kitchen.boughtUpgrades;
    int count = 0;
    if (IsRandom(At(token, countAt))) {
        count = bought.empty() ? 0 : Rand(static_cast<int>(bought.size())) + 1;
        sauceWish = Rand(2) == 1;
    } else {
        count = std::max(0, Digit(token, countAt));
    }
    // Drawing from a shrinking copy keeps the picks distinct; a count of 3 with two bought takes
    // both and stops.
    std::vector<int> left = bought;
    for (int i = 0; i < count && !left.empty(); ++i) {
        const size_t pick = static_cast<size_t>(Rand(static_cast<int>(left.size())));
        wanted.push_back(left[pick]);
        left.erase(left.begin() + static_cast<long>(pick));
    }
}

void OrderReader::ReadMainDish(const std::string& token, ChosenOrder& order) {
    if (token.empty())
        return;
    const std::vector<int>& foods = kitchen.stoveFoods;
    int code = -1;
    int pattern = -1;
    // Five characters are code, three toppings, sauce; six have a two-digit code. So "31011" is
    // dish 3 with toppings 0 and 2 and sauce.
    const bool twoDigits = token.size() >= 6;
    if (IsRandom(token[0])) {
        const int wish = TaskChoice(0);
        if (wish != -1) {
            // The goal's six digits: the dish's two, one per topping, and
            // the sauce.
            code = wish / 10000;
            // A wish of 121011 gives code 12, pattern 101 and sauce 1.
            pattern = wish % 10000 / 10;
            order.sauceWish = wish % 10 == 1;
        } else if (!foods.empty()) {
            // With three foods the draw is 0 to 299, and 250 / 100 picks index 2.
            code = foods[size_t(Rand(100 * static_cast<int>(foods.size())) / 100)] + 1;
            order.sauceWish = Rand(2) == 1;
        }
    } else {
        if (At(token, twoDigits ? 5 : 4) == '1')
            order.sauceWish = true;
        const int high = Digit(token, 0);
        const int number = !twoDigits ? high : (high < 0 || Digit(token, 1) < 0 ? -1 : high * 10 + Digit(token, 1));
        code = number > 0 && StoveCooks(number - 1) ? number : -1;
    }

    const size_t start = twoDigits ? 2 : 1;
    std::vector<int> wanted;
    // Set by '5', whose next character is a count: without the flag a count of '1' or 'R' would be
    // read as a topping too.
    bool fiveSeen = false;
    // The walk also passes the sauce character at k 3; the bought upgrades, 0 to 2, filter it out
    // at the end.
    for (size_t at = start; at < token.size(); ++at) {
        const int k = static_cast<int>(at - start);
        const char c = token[at];
        if (IsRandom(c) && !fiveSeen) {
            // A goal's pattern covers all three toppings, so it is applied at the first position
            // only and later ones add nothing.
            if (pattern != -1) {
                if (k == 0)
                    WantPattern(pattern, wanted);
            } else if (OrderChoiceContains(kitchen.boughtUpgrades, k) && Rand(100) >= 50) {
                wanted.push_back(k);
            }
        } else if (c == '5') {
            fiveSeen = true;
            if (pattern != -1) {
                if (k == 0)
                    WantPattern(pattern, wanted);
            } else {
                WantRandomUpgrades(token, at + 1, order.sauceWish, wanted);
            }
        } else if (c == '1' && !fiveSeen) {
            wanted.push_back(k);
        }
    }

    // Tests the shown stoves again, since a goal's dish is unchecked until now and stoveCooks may
    // accept a dish they do not have.
    if (code < 1 || !OrderChoiceContains(foods, code - 1))
        return;
    order.mainDishes.push_back(code - 1);
    // The dishes' toppings are joined once each: a topping two dishes share
    // listed twice made an order no dish could ever meet.
    for (int upgrade : wanted)
        if (OrderChoiceContains(kitchen.boughtUpgrades, upgrade) && !OrderChoiceContains(order.upgrades, upgrade))
            order.upgrades.push_back(upgrade);
}

void OrderReader::ReadExtra(const std::string& token, ChosenOrder& order) {
    const std::vector<int>& kinds = kitchen.singleFoods;
    int kind = -1;
    int taskVariant = -1;
    if (IsRandom(At(token, 1))) {
        const int wish = TaskChoice(1);
        if (wish != -1) {
            // A wish of 23 is kind 2, variant 3, which ends up as type 105.
            kind = wish / 10;
            taskVariant = wish % 10;
            // A goal's kind the kitchen lacks is swapped for one it has, and the variant is
            // redrawn with it.
            if (!OrderChoiceContains(kinds, kind - 1) && !kinds.empty()) {
                kind = kinds[size_t(Rand(static_cast<int>(kinds.size())))] + 1;
                taskVariant = Rand(3) + 1;
            }
        } else if (!kinds.empty()) {
            kind = kinds[size_t(Rand(static_cast<int>(kinds.size())))] + 1;
        }
    } else {
        kind = Digit(token, 1);
    }
    int variant = -1;
    // The goal's variant counts only where the token leaves the variant open; a digit there wins.
    if (IsRandom(At(token, 2)))
        variant = taskVariant != -1 ? taskVariant : Rand(3) + 1;
    else
        variant = Digit(token, 2);
    if (kind < 1 || variant < 1 || variant > 3 || !OrderChoiceContains(kinds, kind - 1))
        return;
    if (order.extras.size() >= kMaxExtras) {
        KMiscTools::log("Quill::Client: WARNING : more than %zu extras; \"%s\" dropped", kMaxExtras, token.c_str());
        return;
    }
    order.extras.push_back(SingleFoodType(kind, variant));
}

} // namespace

std::vector<std::string> SplitOrderString(const std::string& text) {
    std::vector<std::string> tokens(1);
    for (char c : text) {
        if (c == ',')
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return tokens;
}

ChosenOrder ReadOrderString(const std::string& text, const KitchenOffer& kitchen) {
    ChosenOrder order;
    OrderReader reader(kitchen);
    const std::vector<std::string> tokens = SplitOrderString(text);
    // Two passes, so dishes draw their random numbers before extras wherever the tokens stand in
    // the text.
    if (!kitchen.stoveFoods.empty())
        for (const std::string& token : tokens)
            if (At(token, 0) != 's')
                reader.ReadMainDish(token, order);
    for (const std::string& token : tokens)
        if (At(token, 0) == 's')
            reader.ReadExtra(token, order);
    // A kitchen with no stove dishes can end with an empty order, as there is nothing to fall back
    // on.
    if (order.mainDishes.empty() && order.extras.empty() && !kitchen.stoveFoods.empty()) {
        const int n = static_cast<int>(kitchen.stoveFoods.size());
        order.mainDishes.push_back(kitchen.stoveFoods[size_t(kitchen.rand ? kitchen.rand(n) : 0)]);
    }
    return order;
}

DishWishes ChooseDishWishes(int mainDish, bool sauceWish, bool ownsMicrowave, bool microwaveStands, bool ownsSauce,
                            int tutorial, const std::function<int(int n)>& rand) {
    DishWishes wishes;
    if (mainDish != -1 && mainDish <= 4 && ownsMicrowave)
        wishes.heated = rand && rand(2) == 1;
    if (tutorial == 2 || !microwaveStands)
        wishes.heated = false;
    // Comes after the microwave tests, so the lesson's heat stands whatever they gave, and sauce
    // stays false.
    if (tutorial == 5)
        wishes.heated = true;
    else if (ownsSauce)
        // The sauce lesson's customer asks for the sauce it teaches: a dish
        // sauced for one who did not would be refused.
        wishes.sauce = (sauceWish || tutorial == 2) && mainDish != -1 && mainDish <= 3;
    return wishes;
}

int MatchOrder(const std::vector<int>& mainDishes, const std::vector<int>& extras, int itemType, int extraType) {
    // Extras are tried first: extras 100, 105 and a served 105 return 2. One that is not found
    // still falls through to the main dish.
    if (extraType != -1 && !extras.empty()) {
        const auto found = std::find(extras.begin(), extras.end(), extraType);
        if (found != extras.end())
            return static_cast<int>(found - extras.begin()) + 1;
    }
    const int main = mainDishes.empty() ? -1 : mainDishes.front();
    return main != -1 && main == itemType ? 0 : -1;
}

} // namespace Quill
