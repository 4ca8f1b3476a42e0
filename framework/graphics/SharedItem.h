#pragma once

#include <atomic>
#include <memory>

namespace Quill {

// One shared entry of the image or font manager: the item and the number of
// handles that hold it. The entry is owned jointly by its manager's map and
// by the handles, and deletes its item when the last owner lets go: a forced
// purge removes the entry from the map, but an item that a handle still
// holds stays alive until that handle goes.
template <class T>
class SharedItem {
public:
    SharedItem() = default;
    virtual ~SharedItem() { delete m_item.load(); }
    SharedItem(const SharedItem&) = delete;
    SharedItem& operator=(const SharedItem&) = delete;

    T* GetItem() const { return m_item.load(); }
    // Stores a freshly loaded item; other threads see no item or all of it.
    void SetItem(T* item) { m_item.store(item); }
    int GetRefCount() const { return m_refCount.load(); }
    void AddRef() { ++m_refCount; }
    void Release() { --m_refCount; }

private:
    std::atomic<T*> m_item{nullptr};
    std::atomic<int> m_refCount{0};
};

// A handle on a shared item, holding one count of its entry; or on a raw
// item that it may own.
template <class T>
class SharedItemRef {
public:
    using Entry = std::shared_ptr<SharedItem<T>>;

    SharedItemRef() = default;
    // Takes one count of the entry.
    explicit SharedItemRef(Entry entry) : m_entry(std::move(entry)) {
        if (m_entry)
            m_entry->AddRef();
    }
    // A raw item, owned by the handle when owns is set.
    SharedItemRef(T* raw, bool owns) : m_raw(raw), m_ownsRaw(owns) {}

    // Takes the other handle's entry and its raw item, without owning it.
    SharedItemRef(const SharedItemRef& other) : m_entry(other.m_entry), m_raw(other.m_raw) {
        if (m_entry)
            m_entry->AddRef();
    }

    // Lets go of what the handle held and takes the other's entry; the other
    // handle's raw item is not taken over.
    SharedItemRef& operator=(const SharedItemRef& other) {
        if (this == &other)
            return *this;
        Entry keep = other.m_entry; // the other may be held only through this handle
        DropRaw();
        ReleaseEntry();
        m_entry = std::move(keep);
        if (m_entry)
            m_entry->AddRef();
        return *this;
    }

    virtual ~SharedItemRef() { Reset(); }

    // Empties the handle.
    void Reset() {
        DropRaw();
        m_ownsRaw = false;
        ReleaseEntry();
    }

    T* Get() const { return m_raw ? m_raw : m_entry ? m_entry->GetItem() : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const Entry& GetEntry() const { return m_entry; }

private:
    void DropRaw() {
        if (m_ownsRaw)
            delete m_raw;
        m_raw = nullptr;
    }
    void ReleaseEntry() {
        if (m_entry)
            m_entry->Release();
        m_entry.reset();
    }

    Entry m_entry;
    T* m_raw = nullptr;
    bool m_ownsRaw = false;
};

} // namespace Quill
