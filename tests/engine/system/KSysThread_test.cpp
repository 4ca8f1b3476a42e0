/*
 * Checks the engine's object list, thread wrapper and recursive lock. The list links objects that
 * the tests own, so they are tested for order and for whole links after removals. Thread functions
 * are plain functions that get a user pointer and a number, so results travel through atomics or a
 * future that must outlive the thread.
 */
#include "engine/system/KObjectBase.h"
#include "engine/system/KSysLock.h"
#include "engine/system/KSysThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>
#include <thread>
#include <memory>

namespace {

struct Node : KObjectBase, KObjectListable<Node> {
    int id;
    explicit Node(int i) : id(i) {}
};

// Walks the list from its start, so the result shows both which nodes are linked and their order.
std::vector<int> ids(const KList<Node>& list) {
    std::vector<int> out;
    list.forEach([&](Node* n) { out.push_back(n->id); });
    return out;
}

} // namespace

TEST(KList, KeepsLiveObjectsInOrderOfCreationAcrossUnlinks) {
    KList<Node> list;
    Node a(1), b(2), c(3);
    list.append(&a);
    list.append(&b);
    list.append(&c);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
    // Removes the middle node, then the first, then the last one left, so that each kind of
    // relinking is used.
    list.unlink(&b);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 3}));
    list.unlink(&a);
    EXPECT_EQ(list.head, &c);
    list.unlink(&c);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    Node d(4);
    // An append after the list was emptied fails if an old head or tail was left behind.
    list.append(&d);
    EXPECT_EQ(ids(list), (std::vector<int>{4}));
}

// Pictures are made on the loading thread while the main thread deletes
// others: adding on one thread and unlinking on another keeps the list whole.
TEST(KList, AddingOnOneThreadWhileAnotherUnlinksKeepsTheListWhole) {
    static KList<Node> list;
    constexpr int kEach = 20000;
    std::vector<std::unique_ptr<Node>> mine, theirs;
    for (int i = 0; i < kEach; ++i) {
        mine.push_back(std::make_unique<Node>(i));
        theirs.push_back(std::make_unique<Node>(kEach + i));
    }
    // These nodes are linked before the thread starts, so there is something to unlink while it
    // appends.
    for (auto& n : theirs)
        list.append(n.get());
    std::thread adder([&] {
        for (auto& n : mine)
            list.append(n.get());
    });
    for (auto& n : theirs)
        list.unlink(n.get());
    // Count and order are read only after the join, when no other thread is changing the list.
    adder.join();
    EXPECT_EQ(list.count, kEach);
    // One thread appended these nodes in turn, so their ids must run from 0 to 19999 without gaps.
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i)
        expected[size_t(i)] = i;
    EXPECT_EQ(ids(list), expected);
    // The list is static and outlives the nodes, so they are unlinked before they are freed.
    for (auto& n : mine)
        list.unlink(n.get());
    EXPECT_EQ(list.head, nullptr);
}

TEST(KSysThread, RunsTheFunctionWithUserPointerAndArgument) {
    std::atomic<int> seen{0};
    {
        KSysThread t([](void* user, int32_t arg) { static_cast<std::atomic<int>*>(user)->store(arg); }, &seen, 42);
        EXPECT_TRUE(t.isCreated());
        t.waitForCompletion();
        EXPECT_EQ(seen.load(), 42);
        t.waitForCompletion(); // a second wait returns at once
    }
}

TEST(KSysThread, DestructorWaitsForTheThread) {
    std::atomic<bool> done{false};
    {
        KSysThread t(
            [](void* user, int32_t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                static_cast<std::atomic<bool>*>(user)->store(true);
            },
            &done, 0);
    }
    // The inner block has ended, so only the destructor's wait can have let the thread finish its
    // 50 ms sleep first.
    EXPECT_TRUE(done.load());
}

TEST(KSysThread, PriorityLevelsAndRefusedValues) {
    std::promise<void> release;
    // Keeps the thread waiting, and so alive, while its priority is changed.
    auto gate = release.get_future().share();
    KSysThread t([](void* user, int32_t) { static_cast<std::shared_future<void>*>(user)->wait(); }, &gate, 0);
    t.setThreadPriority(-1);
    EXPECT_EQ(t.getThreadPriority(), -1);
    t.setThreadPriority(0);
    EXPECT_EQ(t.getThreadPriority(), 0);
    t.setThreadPriority(1);
    EXPECT_EQ(t.getThreadPriority(), 1);
    t.setThreadPriority(2); // not a level: nothing changes
    EXPECT_EQ(t.getThreadPriority(), 1);
    // Must come before t is destroyed, as its destructor waits for a thread that is still held at
    // the gate. For that reason the checks above do not leave the test early.
    release.set_value();
}

TEST(KSysLock, IsRecursiveAndFreeOnceEveryAcquireIsReleased) {
    KSysLock lock;
    lock.acquire();
    lock.acquire();
    lock.release();
    // Still held once: another thread must wait.
    auto other = std::async(std::launch::async, [&] {
        lock.acquire();
        lock.release();
        return true;
    });
    // The timeout shows that one release after two acquires does not free the lock.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    lock.release();
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(other.get());
}
