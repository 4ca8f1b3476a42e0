// The customer's order: chosen once it has studied the menu, matched
// against what is served.
#include "game/customers/Client.h"

#include "framework/util/Rand.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/OrderChoice.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"

namespace Quill {

namespace {

constexpr int kSauceBonus = 4;
constexpr int kMicrowaveBonus = 17;

KitchenOffer OfferOf(const TGame* game) {
    KitchenOffer kitchen;
    kitchen.rand = [](int n) { return Rand(n); };
    if (!game)
        return kitchen;
    if (const Device_manager* devices = game->deviceManager) {
        kitchen.stoveFoods = devices->GetStoveFoods();
        kitchen.boughtUpgrades = devices->GetBoughtFoodUpgrades();
        kitchen.singleFoods = devices->GetSingleFoods();
    }
    if (const Tasks_manager* tasks = game->tasks)
        kitchen.taskChoice = [tasks](int family) { return tasks->ChooseOrderFromTask(family); };
    return kitchen;
}

bool Owns(const TGame* game, int bonus) {
    return game && game->bonuses && game->bonuses->HasBonus(bonus);
}

} // namespace

void Client::ChooseOrder() {
    const std::string text = manager ? manager->TakeOrderString() : std::string();
    const ChosenOrder chosen = ReadOrderString(text, OfferOf(game));
    mainDishes = chosen.mainDishes;
    upgrades = chosen.upgrades;
    extras = chosen.extras;
    // A kitchen that makes nothing leaves the order empty; the set-up entry
    // stays so that leaving without being served is never counted as served.
    // A client ordering extras alone has no main dish to wait for.
    if (mainDishes.empty() && extras.empty())
        mainDishes = {-1};

    // The tutorials teach on the first two dishes whatever the order says.
    const bool tutorial = game && game->IsTutorialActive();
    const int lesson = tutorial ? game->GetTutorialIndex() : 0;
    // The first lesson's first order ends its "customers queue" window. The
    // second customer wants the second stove's dish whenever it comes to
    // order, and ends no window: the windows it would meet wait for the
    // player's Ok, the click on the second stove or that stove's dish, and
    // one ended early would leave the next waiting for a dish never started.
    if (lesson == 1) {
        if (game->tutorialStep == 3) {
            mainDishes = {0};
            game->NextTutorialStep();
        } else if (game->tutorialStep >= 6) {
            mainDishes = {1};
        }
    } else if (lesson == 2 || lesson == 3) {
        mainDishes = {1};
    }

    const int main = GetMainDish();
    const DishWishes wishes =
        ChooseDishWishes(main, chosen.sauceWish, Owns(game, kMicrowaveBonus), game && game->hasMicrowave,
                         Owns(game, kSauceBonus), lesson, [](int n) { return Rand(n); });

    Client_Article* order = game && game->articles ? game->articles->GetOrder(targetIndex) : nullptr;
    if (order) {
        order->SetOrder(main, upgrades, wishes.heated, wishes.sauce);
        order->extras = extras;
    }
    hasOrdered = true;
    if (game && !tutorial)
        game->SetClockRunning(true);
}

int Client::MatchOrder(int itemId, int /*unused*/, int extraType) const {
    const int itemType = game ? game->GetHandObjectType(itemId) : -1;
    return Quill::MatchOrder(mainDishes, extras, itemType, extraType);
}

} // namespace Quill
