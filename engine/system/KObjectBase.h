#pragma once

#include <atomic>
#include <type_traits>

// Root of every engine class: engine objects are deleted by their owner
// through this destructor.
class KObjectBase {
public:
    virtual ~KObjectBase() = default;
};

// Base of the classes whose live instances are chained in a per-class list
// (so that a lost device can release and re-create them all).
template <class T>
class KObjectListable {
public:
    T* m_next = nullptr;
    T* m_prev = nullptr;
};

// The per-class instance list: live objects in order of creation. Each
// listable class appends an instance in its constructor and unlinks it in
// its destructor. Adding and unlinking take a short lock: pictures are made
// on the loading thread while the main thread deletes others. Walks are not
// locked.
//
// A list is trivially destructible and constant-initialised: objects that
// are themselves static (the text layer's shared batch) unlink at exit after
// the list's own static would have been destroyed, so the list must never be.
template <class T>
class KList {
public:
    int count = 0;
    T* head = nullptr;
    T* tail = nullptr;

    void append(T* object) {
        Guard guard(busy);
        object->m_next = nullptr;
        object->m_prev = tail;
        if (tail)
            tail->m_next = object;
        tail = object;
        if (!object->m_prev)
            head = object;
        ++count;
    }

    // The object's own links are left as they were.
    void unlink(T* object) {
        Guard guard(busy);
        if (object->m_prev)
            object->m_prev->m_next = object->m_next;
        if (object->m_next)
            object->m_next->m_prev = object->m_prev;
        if (head == object)
            head = object->m_next;
        if (tail == object)
            tail = object->m_prev;
        --count;
    }

    // Held for a handful of pointer writes, so a spin is enough.
    struct Guard {
        explicit Guard(std::atomic_flag& flag) : flag(flag) {
            while (flag.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Guard() { flag.clear(std::memory_order_release); }
        std::atomic_flag& flag;
    };
    std::atomic_flag busy;

    template <class F>
    void forEach(F&& visit) const {
        static_assert(std::is_trivially_destructible_v<KList>);
        for (T* o = head; o;) {
            T* next = o->m_next; // the visit may unlink the object
            visit(o);
            o = next;
        }
    }
};
