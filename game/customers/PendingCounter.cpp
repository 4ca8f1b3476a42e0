// Temporary: the order positions' tick and clearing, and the bonus-table
// lookups, in their least form until the counter's serving lands and
// replaces this file.
#include "game/customers/PendingCounter.h"
#include "game/customers/Client_Article.h"

namespace Quill {

void Client_Article::Update() {
    StepMenuBook();
}

void Client_Article::Clear() {
    DecClients();
    clientId = -1;
}

void Client_Article_Manager::Update() {
    for (Client_Article* order : orders)
        order->Update();
}

bool Client_Article_Manager::HasFourTables() const {
    return tables.size() > 3;
}

Article* Client_Article_Manager::FindBonusArticle() const {
    for (TDevice* table : tables)
        if (auto* article = dynamic_cast<Article*>(table); article && article->bonusMode)
            return article;
    return nullptr;
}

} // namespace Quill
