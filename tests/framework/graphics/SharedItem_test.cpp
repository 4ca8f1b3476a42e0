#include "framework/graphics/SharedItem.h"

#include <gtest/gtest.h>

namespace {

struct Tracked {
    explicit Tracked(int& alive) : m_alive(alive) { ++m_alive; }
    ~Tracked() { --m_alive; }
    int& m_alive;
};

using Entry = Quill::SharedItemRef<Tracked>::Entry;

} // namespace

TEST(SharedItemRef, CountsHandlesAndKeepsTheItemWhileAnyOwnerHoldsIt) {
    int alive = 0;
    Entry entry = std::make_shared<Quill::SharedItem<Tracked>>();
    entry->SetItem(new Tracked(alive));
    {
        Quill::SharedItemRef<Tracked> a(entry);
        Quill::SharedItemRef<Tracked> b(a);
        EXPECT_EQ(entry->GetRefCount(), 2);
        Quill::SharedItemRef<Tracked> c;
        c = b;
        EXPECT_EQ(entry->GetRefCount(), 3);
        EXPECT_EQ(c.Get(), entry->GetItem());
        entry.reset(); // the manager forgets the entry (a forced purge)
        EXPECT_EQ(alive, 1);
        EXPECT_NE(a.Get(), nullptr);
    }
    EXPECT_EQ(alive, 0); // the last handle took the item with it
}

TEST(SharedItemRef, OwnedRawItemsGoWithTheHandleButAreNotCopied) {
    int alive = 0;
    Entry entry = std::make_shared<Quill::SharedItem<Tracked>>();
    {
        Quill::SharedItemRef<Tracked> owner(new Tracked(alive), true);
        Quill::SharedItemRef<Tracked> copy(owner);
        EXPECT_EQ(copy.Get(), owner.Get()); // sees the raw item, does not own it
        copy.Reset();
        EXPECT_EQ(alive, 1);
        owner = Quill::SharedItemRef<Tracked>(entry); // assigning drops the owned item
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(entry->GetRefCount(), 1);
        EXPECT_EQ(owner.Get(), nullptr); // the entry has no item yet
    }
    EXPECT_EQ(entry->GetRefCount(), 0);
}
