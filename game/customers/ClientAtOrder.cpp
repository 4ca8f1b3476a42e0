// The customer's side of a serve at its order position.
#include "game/customers/Client.h"

#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/floor/TGame.h"

namespace Quill {

bool Client::ReceiveItem(char code, int extraPosition, bool) {
    if (code == 'f' && !mainDishes.empty())
        mainDishes.erase(mainDishes.begin());
    else if (code == 's' && extraPosition >= 0 && size_t(extraPosition) < extras.size())
        extras.erase(extras.begin() + extraPosition);
    foodOnTheWay = false;
    return false;
}

void Client::FreeOrderSlot(char reason, int slot) {
    if (reason != 'a' || !game || !game->articles)
        return;
    Client_Article* order = game->articles->GetOrder(game->articles->FindOrderOfClient(id));
    if (!order || slot < 0 || order->slots.empty())
        return;
    for (size_t s = size_t(slot) + 1; s < order->slots.size(); ++s) {
        const int next = order->slots[s];
        order->slots[s - 1] = next;
        if (Client* behind = next != -1 && manager ? manager->GetClientById(next) : nullptr) {
            behind->pathX.push_back(order->SlotX(int(s - 1)));
            behind->pathY.push_back(order->SlotY(int(s - 1)));
            behind->walking = true;
        }
    }
    order->slots.back() = -1;
}

} // namespace Quill
