// What the levels' customers can ask for against what each level's kitchen
// offers, and who hands the dishes over when a story level starts.
//
// A customer chooses from the dishes, toppings and treats on the floor when
// it orders, and drops any wish the kitchen cannot make; so what an order
// string or a goal names outright must be on the level's floor or for sale
// there, or the level never asks for it. Random wishes ('R') draw from the
// floor and need nothing here; sauce and heat come only with the bottle and
// the microwave, which stand wherever the player owns them.
#include "content/support/ContentChecks.h"

#include "game/customers/LevelTables.h"
#include "game/customers/OrderChoice.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

namespace {

const std::string kLevelsFile = "data/properties/levels.xml";
constexpr int kSlots = 3;     // stoves, stations and treat counters per kitchen
constexpr int kCodeSlots = 5; // slots in a kitchen code
constexpr char kNoCounter = '5';
// Tutorial 4's level teaches the player to stand the heroine at the counter
// herself: it starts with nobody there on purpose.
constexpr int kCounterLesson = 4;
// The first three lessons have their customers ask for dishes 1 and 2
// (0-based 0 and 1), whatever the order strings say.
constexpr int kLessonLevels = 3;

std::string Attribute(const Element& e, const std::string& name) {
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? std::string() : it->second;
}

// The parts between commas, as the game reads its lists and orders.
std::vector<std::string> Split(const std::string& text) {
    return Quill::SplitOrderString(text);
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

bool Shown(char placement) {
    return placement >= '1' && placement <= '3';
}

// What a kitchen has on its floor or for sale: the dishes its stoves cook,
// the toppings of its stations (a station adds the topping of its slot) and
// the treat kinds of its counters.
struct Offer {
    std::set<int> dishes, toppings, treats;
};

// A level's record, as far as these checks read it.
struct Level {
    int number = 0;
    int startMoney = 0, staffGoal = 0;
    std::string startStaff, bottom, left, right, stoveTypes, fuTypes, singleTypes, cookGoal, sellGoal;

    // A slot of ten-digit code is on the floor (placement 1-3) or for
    // sale (another placement with an availability other than 0).
    static bool Offered(const std::string& code, int slot) {
        if (code.size() < size_t(2 * slot + 2))
            return false;
        const char placement = code[size_t(2 * slot)], availability = code[size_t(2 * slot + 1)];
        return Shown(placement) || availability != '0';
    }

    Offer Kitchen() const {
        Offer offer;
        const std::vector<std::string> dishes = Split(stoveTypes);
        for (int k = 0; k < kSlots; ++k) {
            if (Offered(bottom, k) && size_t(k) < dishes.size() && !dishes[size_t(k)].empty())
                offer.dishes.insert(std::atoi(dishes[size_t(k)].c_str()));
            if (Offered(left, k))
                offer.toppings.insert(k);
        }
        // Treat counters are numbered over the slots that hold one.
        const std::vector<std::string> kinds = Split(singleTypes);
        for (int slot = 0, counter = 0; slot < kCodeSlots && counter < kSlots; ++slot) {
            if (right.size() < size_t(2 * slot + 2) || right[size_t(2 * slot)] == kNoCounter)
                continue;
            if (Offered(right, slot) && size_t(counter) < kinds.size() && !kinds[size_t(counter)].empty())
                offer.treats.insert(std::atoi(kinds[size_t(counter)].c_str()));
            ++counter;
        }
        return offer;
    }
};

std::vector<Level> StoryLevels() {
    std::vector<Level> levels;
    for (const Element& e : elementsOf(kLevelsFile)) {
        if (e.section == "Levels" && e.name.rfind("Level_", 0) == 0) {
            levels.emplace_back();
            levels.back().number = int(levels.size());
            continue;
        }
        if (levels.empty())
            continue;
        Level& level = levels.back();
        if (e.name == "Properties") {
            level.startMoney = std::atoi(Attribute(e, "startMoney").c_str());
        } else if (e.name == "StartPersonnel") {
            level.startStaff = Attribute(e, "value");
        } else if (e.name == "Managers") {
            level.bottom = Attribute(e, "bottom");
            level.left = Attribute(e, "left");
            level.right = Attribute(e, "right");
        } else if (e.name == "Quest") {
            level.staffGoal = std::atoi(Attribute(e, "staffQuest").c_str());
            level.cookGoal = Attribute(e, "cookFoodQuest");
            level.sellGoal = Attribute(e, "soldFoodQuest");
        } else if (e.name == "DeviceTypes") {
            level.stoveTypes = Attribute(e, "stoveTypes");
            level.fuTypes = Attribute(e, "fuTypes");
            level.singleTypes = Attribute(e, "singleTypes");
        }
    }
    return levels;
}

// A wish named outright: a dish (0-based, -1 for any), the toppings wanted,
// or a treat kind (0-based, -1 for none).
struct Wish {
    int dish = -1;
    std::vector<int> toppings;
    int treat = -1;
};

// The toppings a code wants: '1' at the positions of toppings 0, 1 and 2.
std::vector<int> Toppings(const std::string& code, size_t first) {
    std::vector<int> wanted;
    for (int k = 0; k < kSlots; ++k)
        if (first + size_t(k) < code.size() && code[first + size_t(k)] == '1')
            wanted.push_back(k);
    return wanted;
}

// What an order token names outright; nothing for a random dish or treat.
bool TokenWish(const std::string& token, Wish* wish) {
    if (token.empty())
        return false;
    if (token[0] == 's') {
        if (token.size() < 2 || !Digit(token[1]))
            return false;
        wish->treat = token[1] - '1';
        return true;
    }
    if (!Digit(token[0]))
        return false;
    const bool twoDigits = token.size() >= 6;
    wish->dish = twoDigits ? std::atoi(token.substr(0, 2).c_str()) - 1 : token[0] - '1';
    // A '5' gives the toppings after it to chance.
    const size_t first = twoDigits ? 2 : 1;
    const size_t five = token.find('5', first);
    wish->toppings = Toppings(token.substr(0, five), first);
    return true;
}

// A goal's dish code: a digit before the dish (1-3, 5 any), then one digit
// per topping; a treat's: 's', its kind (1-based) and its variant.
Wish GoalWish(const std::string& code) {
    Wish wish;
    if (!code.empty() && code[0] == 's') {
        if (code.size() >= 2 && Digit(code[1]))
            wish.treat = code[1] - '1';
        return wish;
    }
    if (code.size() >= 2 && code[1] != '5' && Digit(code[1]))
        wish.dish = code[1] - '1';
    wish.toppings = Toppings(code, 2);
    return wish;
}

std::string Named(const std::string& owner, const std::string& what) {
    return owner + " \"" + what + "\"";
}

void CheckWish(Problems& problems, const std::string& owner, const Wish& wish, const Offer& offer) {
    if (wish.dish >= 0 && !offer.dishes.count(wish.dish))
        problems.push_back(owner + " asks for dish " + std::to_string(wish.dish + 1) + ", which no stove cooks");
    for (int topping : wish.toppings)
        if (!offer.toppings.count(topping))
            problems.push_back(owner + " asks for topping " + std::to_string(topping + 1) + ", which no station adds");
    if (wish.treat >= 0 && !offer.treats.count(wish.treat))
        problems.push_back(owner + " asks for treat kind " + std::to_string(wish.treat + 1) +
                           ", which no counter makes");
}

void CheckOrders(Problems& problems, const std::string& owner, const std::vector<std::string>& orders,
                 const Offer& offer) {
    for (const std::string& order : orders)
        for (const std::string& token : Split(order)) {
            Wish wish;
            if (TokenWish(token, &wish))
                CheckWish(problems, Named(owner + " orders", token), wish, offer);
        }
}

void CheckGoals(Problems& problems, const Level& level, const Offer& offer) {
    const std::string owner = kLevelsFile + ": Level_" + std::to_string(level.number);
    if (!level.cookGoal.empty() && level.cookGoal[0] != '0')
        for (size_t at = 0; at + 5 <= level.cookGoal.size(); at += 8)
            CheckWish(problems, Named(owner + " cook goal", level.cookGoal.substr(at, 5)),
                      GoalWish(level.cookGoal.substr(at, 5)), offer);
    if (level.sellGoal.size() > 1)
        for (const std::string& token : Split(level.sellGoal))
            if (token.size() >= 8)
                CheckWish(problems, Named(owner + " sell goal", token),
                          GoalWish(token[0] == 's' ? token.substr(5, 3) : token.substr(0, 7)), offer);
}

// The start staff: entries of a kind digit and a place digit, '2' for an
// order table; "0" places nobody.
int StartCount(const std::string& staff) {
    return staff == "0" ? 0 : int(Split(staff).size());
}

bool CounterHelper(const std::string& staff) {
    for (const std::string& entry : Split(staff))
        if (!entry.empty() && entry[0] == '2')
            return true;
    return false;
}

std::vector<int> HirePrices() {
    std::vector<int> prices;
    for (const Element& e : elementsOf("data/properties/settings_ingame.xml"))
        if (e.name == "Costs" && e.section.ends_with("InGame/Staffs"))
            for (int n = 1; e.attributes.count("staff_" + std::to_string(n)); ++n)
                prices.push_back(int(Decimal(e, "staff_" + std::to_string(n))));
    return prices;
}

// A level that starts with nobody at the order tables leaves every dish
// there until the player stands someone at one; one whose till pays for
// a hire may hire a helper for it, and the lessons teach one or the other.
void CheckCounter(Problems& problems, const Level& level, const std::vector<int>& prices) {
    const int count = StartCount(level.startStaff);
    if (count == 0 || CounterHelper(level.startStaff) || level.number == kCounterLesson || level.staffGoal > count)
        return;
    // The hire price follows the workers already there: the next one costs
    // staff_<count + 1>; past the list, hires are free.
    const int price = size_t(count) < prices.size() ? prices[size_t(count)] : 0;
    if (level.startMoney < price)
        problems.push_back(kLevelsFile + ": Level_" + std::to_string(level.number) +
                           " starts with nobody at the counter and " + std::to_string(level.startMoney) +
                           " coins, less than a helper's " + std::to_string(price));
}

// Survival and relax kitchens have level 1's kinds in every slot, on the
// floor or for sale as the player's purchases go.
Offer ArcadeKitchen(const Level& first) {
    Level all = first;
    all.bottom = all.left = all.right = std::string(2 * kCodeSlots, '1');
    return all.Kitchen();
}

} // namespace

void checkLevelOffers(Problems& problems) {
    const std::vector<Level> levels = StoryLevels();
    if (levels.empty()) {
        problems.push_back(kLevelsFile + ": no levels");
        return;
    }
    const std::vector<int> prices = HirePrices();
    for (const Level& level : levels) {
        const Offer offer = level.Kitchen();
        std::vector<std::string> orders;
        Quill::ReadStoryOrders("data/properties/orders.xml", level.number, orders);
        CheckOrders(problems, "data/properties/orders.xml: Level_" + std::to_string(level.number), orders, offer);
        CheckGoals(problems, level, offer);
        CheckCounter(problems, level, prices);
        if (level.number <= kLessonLevels)
            for (int dish : {0, 1})
                if (!offer.dishes.count(dish))
                    problems.push_back(kLevelsFile + ": Level_" + std::to_string(level.number) + " teaches on dish " +
                                       std::to_string(dish + 1) + ", which no stove cooks");
    }

    const Offer arcade = ArcadeKitchen(levels.front());
    const struct {
        const char* file;
        int stages;
    } arcadeOrders[] = {{"data/properties/orders_survival.xml", 30}, {"data/properties/orders_relax.xml", 1}};
    for (const auto& table : arcadeOrders) {
        int read = 0;
        for (int stage = 1; stage <= table.stages; ++stage) {
            std::vector<std::string> orders;
            Quill::ReadSpreadsheetLevel(table.file, stage, orders);
            read += orders.empty() ? 0 : 1;
            CheckOrders(problems, std::string(table.file) + ": stage " + std::to_string(stage), orders, arcade);
        }
        if (read == 0)
            problems.push_back(std::string(table.file) + ": no stage has orders");
    }
}

} // namespace contentcheck
