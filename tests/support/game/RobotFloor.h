#pragma once

// What the robot reads off the running floor in more than one of its
// policies: the stoves' manager and the heroine wherever she works.

#include "game/customers/Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"

namespace gametest {

inline Quill::Stove_manager* Stoves(TGame& scene) {
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (auto* stoves = dynamic_cast<Quill::Stove_manager*>(manager))
            return stoves;
    return nullptr;
}

inline Quill::Staff* Heroine(TGame& scene) {
    for (Quill::Device_manager* manager :
         {static_cast<Quill::Device_manager*>(scene.articles), scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (manager)
            for (Quill::Staff* member : manager->staff)
                if (member && member->isHero)
                    return member;
    return nullptr;
}

// Whether the worker stands free for a new job: not at work, on the way or
// in the hand.
inline bool Idle(const Quill::Staff& member) {
    return !member.working && !member.IsWalking() && !member.waiting && member.pickable;
}

// Whether a click on the order table puts the dish or extra in the hand on
// it: a table that holds one already, or that a helper stands at, takes
// none.
inline bool TakesADish(const Quill::Article& table) {
    return !table.bonusMode && table.heldItem == -1 && !table.worker;
}

} // namespace gametest
