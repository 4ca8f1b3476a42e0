// The robot using the bonuses it owns on the floor: the coffee machine
// (faster staff) and the gramophone (patient customers) are pressed once
// charged while customers wait, and the super button once full while the
// stoves or the makers have work in hand, which it finishes at once.
#include "support/game/Robot.h"

#include "game/customers/Bonus_button.h"
#include "game/customers/ChargedBonus.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TGame.h"

#include <algorithm>
#include <string>

namespace gametest {

namespace {

bool CustomersWait(TGame& scene) {
    return scene.articles && std::any_of(scene.articles->orders.begin(), scene.articles->orders.end(),
                                         [](const Quill::Client_Article* o) { return o->clientId != -1; });
}

// Work the super button would finish: a stove cooking or a maker making
// or with orders queued.
bool KitchenBusy(TGame& scene) {
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2}) {
        if (auto* stoves = dynamic_cast<Quill::Stove_manager*>(manager))
            for (const Quill::Stove* stove : stoves->stoves)
                if (stove && stove->busy)
                    return true;
        if (auto* makers = dynamic_cast<Quill::SingleFoodMaker_Manager*>(manager)) {
            if (!makers->queueMakers.empty())
                return true;
            for (const Quill::SingleFoodMaker* maker : makers->makers)
                if (maker && maker->busy)
                    return true;
        }
    }
    return false;
}

} // namespace

bool Robot::UseBonuses(TGame& scene) {
    // The floor takes no bonus once its closing clean-up has begun.
    if (scene.heldItemId != -1 || !scene.bonuses || scene.clearingMode)
        return false;
    for (int id : {Quill::TBonuses_manager::kCoffee, Quill::TBonuses_manager::kMusic}) {
        auto* bonus = dynamic_cast<Quill::ChargedBonus*>(scene.bonuses->Find(id));
        if (!bonus || bonus->busy || bonus->charge < bonus->recoveryTime || !CustomersWait(scene) ||
            !ClickObject(scene, *bonus))
            continue;
        // A charged bonus that a click does not start is a fault of the floor,
        // unless the clean-up began while the pointer was on its way.
        if (clicked && !bonus->busy && !scene.clearingMode)
            failure = "a click on a charged bonus " + std::to_string(id) + " did not start it; " + FloorState(scene);
        return true;
    }
    auto* button = dynamic_cast<Quill::Bonus_button*>(scene.bonuses->Find(Quill::TBonuses_manager::kButton));
    if (!button || button->charge < button->chargeLimit || !KitchenBusy(scene) || !ClickObject(scene, *button))
        return false;
    if (clicked && button->charge >= button->chargeLimit && !scene.clearingMode)
        failure = "a click on the full super button did not use it; " + FloorState(scene);
    return true;
}

} // namespace gametest
