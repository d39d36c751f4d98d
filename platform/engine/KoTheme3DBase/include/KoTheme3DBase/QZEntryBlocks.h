#pragma once

#include <KoTheme3DBase/QZBlockSpares.h>
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace QZR
{
/// Owns entries made one after another and kept until all go at once: each entry stays where it
/// was made, and the entries lie side by side in blocks (QZBlockSpares) instead of one heap block
/// each. A small store starts with small blocks of its own.
template <class Entry> class QZEntryBlocks
{
public:
    QZEntryBlocks() = default;
    QZEntryBlocks(const QZEntryBlocks&) = delete;
    QZEntryBlocks& operator=(const QZEntryBlocks&) = delete;
    QZEntryBlocks(QZEntryBlocks&& other) noexcept { Swap(other); }
    QZEntryBlocks& operator=(QZEntryBlocks&& other) noexcept
    {
        QZEntryBlocks moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~QZEntryBlocks() { Clear(); }

    /// A new entry made from the arguments; throws, with no entry made, what the entry's
    /// constructor throws or std::bad_alloc.
    template <class... Args> Entry* Make(Args&&... args)
    {
        if (m_blocks.empty() || m_used == m_blocks.back().capacity)
        {
            const std::size_t capacity =
                m_blocks.empty() ? kFirstEntries
                                 : std::min(m_blocks.back().capacity * 2, kBlockEntries);
            m_blocks.reserve(m_blocks.size() + 1);
            m_blocks.push_back(Block{NewBlock(capacity), capacity});
            m_used = 0;
        }
        Entry* entry = new (m_blocks.back().entries + m_used) Entry(std::forward<Args>(args)...);
        ++m_used;
        return entry;
    }

    /// Destroys every entry, the newest first.
    void Clear() noexcept
    {
        for (std::size_t b = m_blocks.size(); b-- > 0;)
        {
            Block& block = m_blocks[b];
            for (std::size_t i = b + 1 == m_blocks.size() ? m_used : block.capacity; i-- > 0;)
                block.entries[i].~Entry();
            if (block.capacity == kBlockEntries)
                QZBlockSpares::Give(block.entries);
            else
                ::operator delete(block.entries);
        }
        m_blocks.clear();
        m_used = 0;
    }

private:
    struct Block
    {
        Entry* entries;
        std::size_t capacity;
    };

    static_assert(sizeof(Entry) <= QZBlockSpares::kBlockBytes, "an entry fits in a block");
    static_assert(alignof(Entry) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks align entries");

    static constexpr std::size_t kBlockEntries = QZBlockSpares::kBlockBytes / sizeof(Entry);
    static constexpr std::size_t kFirstEntries = std::min<std::size_t>(4, kBlockEntries);

    static Entry* NewBlock(std::size_t capacity)
    {
        void* block = capacity == kBlockEntries ? QZBlockSpares::Take()
                                                : ::operator new(capacity * sizeof(Entry));
        return static_cast<Entry*>(block);
    }

    void Swap(QZEntryBlocks& other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_used, other.m_used);
    }

    std::vector<Block> m_blocks;
    // Entries made in the last block.
    std::size_t m_used = 0;
};

} // namespace QZR
