#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZOpenTable.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QZR
{
/// A set of entries found by their text `m_value`, which it points at and does not own: an entry
/// must stay where it is while it is listed. Open addressing over slots that keep each entry's
/// hash, so that finding a place compares hashes and reads only the texts whose hash matches.
///
/// The slots lie in pages of at most 32 KB rather than in one block: the allocator sweeps all its
/// lists of small free blocks whenever a block of 64 KB or more comes back to it, which in a big
/// map would cost more than the map's own work.
template <class Entry> class QZValueIndex
{
public:
    QZValueIndex() = default;
    QZValueIndex(const QZValueIndex&) = delete;
    QZValueIndex& operator=(const QZValueIndex&) = delete;
    QZValueIndex(QZValueIndex&& other) noexcept { Swap(other); }
    QZValueIndex& operator=(QZValueIndex&& other) noexcept
    {
        QZValueIndex moved(std::move(other));
        Swap(moved);
        return *this;
    }

    /// The hash of a value, which Find, Insert and Erase take.
    static std::size_t Hash(const PLTX::PltxUnicodeString& value)
    {
        return std::hash<std::u16string>()(value.str());
    }

    /// The listed entry whose value is `value` (of hash `hash`); null when none.
    Entry* Find(const PLTX::PltxUnicodeString& value, std::size_t hash) const
    {
        if (m_count == 0)
            return nullptr;
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask)
        {
            const Slot& slot = At(i);
            if (!slot.entry)
                return nullptr;
            if (slot.hash == hash && slot.entry->m_value == value)
                return slot.entry;
        }
    }

    /// Makes room for `count` entries in all, so that Insert cannot fail up to that count; throws
    /// std::bad_alloc, with nothing changed, when memory runs out.
    void Reserve(std::size_t count)
    {
        std::size_t capacity = m_mask + 1;
        if (!m_pages.empty() && count <= capacity / 4 * 3)
            return;
        capacity = m_pages.empty() ? kFirstCapacity : capacity;
        while (count > capacity / 4 * 3)
            capacity *= 2;
        QZValueIndex grown;
        grown.m_pageBits = capacity < kPageSlots ? Log2(capacity) : Log2(kPageSlots);
        const std::size_t pageSlots = std::size_t{1} << grown.m_pageBits;
        grown.m_pages.reserve(capacity / pageSlots);
        for (std::size_t i = 0; i < capacity / pageSlots; ++i)
            grown.m_pages.push_back(std::make_unique<Slot[]>(pageSlots));
        grown.m_mask = capacity - 1;
        if (m_count != 0)
        {
            for (std::size_t i = 0; i <= m_mask; ++i)
            {
                const Slot& slot = At(i);
                if (slot.entry)
                    grown.Place(slot);
            }
        }
        grown.m_count = m_count;
        Swap(grown);
    }

    /// Lists the entry, whose value (of hash `hash`) is not listed yet; Reserve must have made
    /// room for it.
    void Insert(Entry* entry, std::size_t hash) noexcept
    {
        Place(Slot{hash, entry});
        ++m_count;
    }

    /// Takes the entry (whose value has hash `hash`) off the list; nothing when it is not listed.
    void Erase(const Entry* entry, std::size_t hash) noexcept
    {
        if (m_count == 0)
            return;
        std::size_t hole = hash & m_mask;
        for (; At(hole).entry != entry; hole = (hole + 1) & m_mask)
        {
            if (!At(hole).entry)
                return;
        }
        Pages pages{*this};
        FreeSlotAndCloseGap(
            pages,
            hole,
            [](const Slot& slot) { return slot.entry != nullptr; },
            [this](const Slot& slot) { return slot.hash & m_mask; });
        --m_count;
    }

private:
    struct Slot
    {
        std::size_t hash = 0;
        Entry* entry = nullptr;
    };

    // 2,048 slots of 16 bytes: 32 KB a page.
    static constexpr std::size_t kPageSlots = 2048;
    static constexpr std::size_t kFirstCapacity = 16;

    static unsigned Log2(std::size_t power)
    {
        unsigned bits = 0;
        while ((std::size_t{1} << bits) < power)
            ++bits;
        return bits;
    }

    // The slots as one run, for FreeSlotAndCloseGap.
    struct Pages
    {
        const QZValueIndex& index;
        std::size_t size() const { return index.m_mask + 1; }
        Slot& operator[](std::size_t i) const { return index.At(i); }
    };

    Slot& At(std::size_t i) const
    {
        return m_pages[i >> m_pageBits][i & ((std::size_t{1} << m_pageBits) - 1)];
    }

    void Place(const Slot& slot) noexcept
    {
        std::size_t i = slot.hash & m_mask;
        while (At(i).entry)
            i = (i + 1) & m_mask;
        At(i) = slot;
    }

    void Swap(QZValueIndex& other) noexcept
    {
        m_pages.swap(other.m_pages);
        std::swap(m_pageBits, other.m_pageBits);
        std::swap(m_mask, other.m_mask);
        std::swap(m_count, other.m_count);
    }

    // Capacity (a power of two, m_mask + 1) slots, 2 to the m_pageBits a page; none until the
    // first Reserve.
    std::vector<std::unique_ptr<Slot[]>> m_pages;
    unsigned m_pageBits = 0;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

} // namespace QZR
