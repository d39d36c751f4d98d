#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZStringEx.h>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace QZR
{
/// The engine's hash table from text keys to values of type V.
///
/// Open addressing over a power-of-two table with double hashing on `QZStringEx::HashVal`: a key
/// with hash H starts at slot (H ^ (H >> 13)) & mask and steps by ((H ^ (H >> 17)) | 1) & mask;
/// the odd step reaches every slot. An entry with an empty key is free, so the empty key can
/// never be stored. The table doubles before a key goes in whenever at most mask / 2 entries
/// are free. Values are copied in and out; pointer values are never owned. Not locked: the
/// owner guards a table shared between threads.
template <class V> class QZHash
{
public:
    /// One slot of the table.
    struct Entry
    {
        PLTX::PltxUnicodeString key; ///< empty when the slot is free
        V value{};
    };

    /// A table of `capacity` slots, rounded up to a power of two (at least 1).
    explicit QZHash(uint32_t capacity = 16);
    virtual ~QZHash();

    QZHash(const QZHash&) = delete;
    QZHash& operator=(const QZHash&) = delete;

    /// Stores the value under the key, replacing the value of an equal key; an empty key is
    /// ignored.
    void SetAt(const PLTX::PltxUnicodeString& key, const V& value);
    /// Copies the key's value into `value` and returns true; false, with `value` untouched, when
    /// the key is absent.
    bool Lookup(const PLTX::PltxUnicodeString& key, V& value) const;
    /// Forgets every key; the capacity stays.
    void RemoveAll();

    /// Number of keys stored.
    uint32_t GetCount() const { return m_used; }
    /// Number of slots with a key (the same as `GetCount`).
    uint32_t GetUsedCount() const { return m_used; }
    /// Number of free slots; used plus free is the capacity.
    uint32_t GetFreeCount() const { return m_free; }
    /// Capacity minus 1.
    uint32_t GetMask() const { return m_mask; }
    /// Key stored in a slot (empty when free or out of range).
    PLTX::PltxUnicodeString GetKeyAt(uint32_t slot) const
    {
        return slot <= m_mask ? m_table[slot].key : PLTX::PltxUnicodeString();
    }

    /// Walks the entries that hold a key, in slot order.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        const_iterator(const Entry* at, const Entry* end) : m_at(at), m_end(end) { skipFree(); }
        reference operator*() const { return *m_at; }
        pointer operator->() const { return m_at; }
        const_iterator& operator++()
        {
            ++m_at;
            skipFree();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        void skipFree()
        {
            while (m_at != m_end && m_at->key.IsEmpty())
                ++m_at;
        }
        const Entry* m_at;
        const Entry* m_end;
    };
    const_iterator begin() const { return const_iterator(m_table, m_table + m_mask + 1); }
    const_iterator end() const
    {
        return const_iterator(m_table + m_mask + 1, m_table + m_mask + 1);
    }

private:
    static constexpr uint32_t kLargestMask = 0x7FFFFFFFu;

    static uint32_t firstSlot(uint32_t hash, uint32_t mask) { return (hash ^ (hash >> 13)) & mask; }
    static uint32_t stepOf(uint32_t hash, uint32_t mask)
    {
        return ((hash ^ (hash >> 17)) | 1u) & mask;
    }
    /// Moves every key into a new table of newMask + 1 slots.
    void Resize(uint32_t newMask);

    Entry* m_table = nullptr;
    uint32_t m_used = 0;
    uint32_t m_free = 0;
    uint32_t m_mask = 0;
};

template <class V> QZHash<V>::QZHash(uint32_t capacity)
{
    uint32_t size = 1;
    while (size < capacity && size <= kLargestMask)
        size <<= 1;
    m_table = new Entry[size];
    m_mask = size - 1;
    m_free = size;
}

template <class V> QZHash<V>::~QZHash()
{
    delete[] m_table;
    m_table = nullptr;
}

template <class V> void QZHash<V>::SetAt(const PLTX::PltxUnicodeString& key, const V& value)
{
    if (key.IsEmpty())
        return;
    // Keeping more than half of the slots free keeps probe sequences short; a table that can
    // double no further fills up to its last slot.
    if (2ull * m_free <= m_mask && m_mask < kLargestMask)
        Resize(2 * m_mask + 1);

    const uint32_t hash = QZStringEx::HashVal(key);
    const uint32_t step = stepOf(hash, m_mask);
    uint32_t slot = firstSlot(hash, m_mask);
    for (uint64_t probes = 0; probes <= m_mask; ++probes)
    {
        Entry& entry = m_table[slot];
        if (entry.key.IsEmpty())
        {
            entry.key = key;
            --m_free;
            ++m_used;
            entry.value = value;
            return;
        }
        if (entry.key == key)
        {
            entry.value = value;
            return;
        }
        slot = (slot + step) & m_mask;
    }
}

template <class V> bool QZHash<V>::Lookup(const PLTX::PltxUnicodeString& key, V& value) const
{
    if (key.IsEmpty())
        return false;
    const uint32_t hash = QZStringEx::HashVal(key);
    const uint32_t step = stepOf(hash, m_mask);
    uint32_t slot = firstSlot(hash, m_mask);
    // Bounded by the capacity: a completely full table has no free slot to end the search.
    for (uint64_t probes = 0; probes <= m_mask; ++probes)
    {
        const Entry& entry = m_table[slot];
        if (entry.key.IsEmpty())
            return false;
        if (entry.key == key)
        {
            value = entry.value;
            return true;
        }
        slot = (slot + step) & m_mask;
    }
    return false;
}

template <class V> void QZHash<V>::RemoveAll()
{
    for (uint64_t slot = 0; slot <= m_mask; ++slot)
        m_table[slot] = Entry();
    m_used = 0;
    m_free = m_mask + 1;
}

template <class V> void QZHash<V>::Resize(uint32_t newMask)
{
    Entry* table = new Entry[static_cast<size_t>(newMask) + 1];
    for (uint64_t old = 0; old <= m_mask; ++old)
    {
        Entry& entry = m_table[old];
        if (entry.key.IsEmpty())
            continue;
        // Keys in the old table are distinct, so no equality test is needed here.
        const uint32_t hash = QZStringEx::HashVal(entry.key);
        const uint32_t step = stepOf(hash, newMask);
        uint32_t slot = firstSlot(hash, newMask);
        while (!table[slot].key.IsEmpty())
            slot = (slot + step) & newMask;
        table[slot].key = std::move(entry.key);
        table[slot].value = std::move(entry.value);
    }
    delete[] m_table;
    m_table = table;
    m_free = newMask + 1 - m_used;
    m_mask = newMask;
}

} // namespace QZR
