/*
 * Keeps each waited-for configuration as a record whose path and first name live in shared
 * buffers, found through an open-addressed table with linear probing. Add grows the table before
 * any insertion that could make it more than half full. It then either appends a record or adds a
 * further name to the record's singly linked chain in m_moreNames. A pending address is kept once
 * per record and overwritten by later ones. NamesOf and Pending only read, and Clear empties the
 * buffers but keeps the slot count.
 */
#include "Scene/WaitingConfigues.h"

#include <algorithm>
#include <functional>
#include <utility>

using PLTX::PltxUnicodeString;

namespace
{
// Slots of the table before its first record.
constexpr size_t kFirstSlots = 64;

uint64_t hashOf(std::string_view path)
{
    return std::hash<std::string_view>()(path);
}

// The part of a hash a slot keeps: the bits above those that choose the slot.
uint32_t keptHash(uint64_t hash)
{
    return static_cast<uint32_t>(hash >> 32);
}
} // namespace

const WaitingConfigues::Slot& WaitingConfigues::SlotOf(std::string_view path, uint64_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    const uint32_t kept = keptHash(hash);
    // Probing stops at the first free slot, or at a slot whose kept hash and path both match. It
    // always ends because the table is never more than half full, and testing the kept hash first
    // avoids most path comparisons.
    for (size_t at = hash & mask;; at = (at + 1) & mask)
    {
        const Slot& slot = m_slots[at];
        if (slot.place == 0 || (slot.hash == kept && PathOf(m_records[slot.place - 1]) == path))
            return slot;
    }
}

WaitingConfigues::Slot& WaitingConfigues::SlotOf(std::string_view path, uint64_t hash)
{
    return const_cast<Slot&>(std::as_const(*this).SlotOf(path, hash));
}

void WaitingConfigues::Grow()
{
    // The old slots are swapped out and reinserted into the empty, larger table; paths are
    // distinct, so each goes to the first free slot without any comparison. The first growth gives
    // 64 slots.
    std::vector<Slot> slots(std::max(kFirstSlots, m_slots.size() * 2));
    slots.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    // A slot keeps only the upper half of its hash: the lower half, which chooses the slot, is
    // hashed again from the path.
    for (const Slot& slot : slots)
    {
        if (slot.place == 0)
            continue;
        size_t at = hashOf(PathOf(m_records[slot.place - 1])) & mask;
        while (m_slots[at].place != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void WaitingConfigues::AddName(Record& record, const PltxUnicodeString& name)
{
    if (NameOf(record) == std::u16string_view(name.str()))
        return;
    // New names are appended at the tail of the chain, so NamesOf returns them in arrival order;
    // links are places plus one, so 0 ends the chain.
    uint32_t last = 0;
    for (uint32_t more = record.moreNames; more != 0; more = m_moreNames[more - 1].next)
    {
        if (m_moreNames[more - 1].name == name)
            return;
        last = more;
    }
    m_moreNames.push_back(MoreName{name, 0});
    const auto place = static_cast<uint32_t>(m_moreNames.size());
    (last == 0 ? record.moreNames : m_moreNames[last - 1].next) = place;
}

void WaitingConfigues::Add(std::string_view path,
                           const PltxUnicodeString& name,
                           bool pending,
                           PltxUnicodeString url)
{
    // The path counts as new here, before it is looked up. With 64 slots, 32 records fit and
    // adding the 33rd first doubles the table to 128, so the probe always finds a free slot.
    if ((m_records.size() + 1) * 2 > m_slots.size())
        Grow();
    const uint64_t hash = hashOf(path);
    Slot& slot = SlotOf(path, hash);
    if (slot.place == 0)
    {
        Record record;
        record.pathOffset = static_cast<uint32_t>(m_paths.size());
        record.pathLength = static_cast<uint32_t>(path.size());
        record.nameOffset = static_cast<uint32_t>(m_names.size());
        record.nameLength = static_cast<uint32_t>(name.str().size());
        m_paths.append(path);
        m_names.append(name.str());
        m_records.push_back(record);
        slot = Slot{keptHash(hash), static_cast<uint32_t>(m_records.size())};
    }
    else
    {
        AddName(m_records[slot.place - 1], name);
    }
    if (!pending)
        return;
    Record& record = m_records[slot.place - 1];
    if (record.url == 0)
    {
        m_urls.push_back(std::move(url));
        record.url = static_cast<uint32_t>(m_urls.size());
    }
    else
    {
        m_urls[record.url - 1] = std::move(url);
    }
}

bool WaitingConfigues::NamesOf(std::string_view path, std::vector<PltxUnicodeString>& names) const
{
    if (m_slots.empty())
        return false;
    const Slot& slot = SlotOf(path, hashOf(path));
    if (slot.place == 0)
        return false;
    const Record& record = m_records[slot.place - 1];
    names.clear();
    names.emplace_back(std::u16string(NameOf(record)));
    for (uint32_t more = record.moreNames; more != 0; more = m_moreNames[more - 1].next)
        names.push_back(m_moreNames[more - 1].name);
    return true;
}

std::map<PltxUnicodeString, PltxUnicodeString> WaitingConfigues::Pending() const
{
    std::map<PltxUnicodeString, PltxUnicodeString> sorted;
    for (const Record& record : m_records)
    {
        if (record.url == 0)
            continue;
        PltxUnicodeString path;
        path.FromStd(PathOf(record));
        sorted.emplace(std::move(path), m_urls[record.url - 1]);
    }
    return sorted;
}

void WaitingConfigues::Clear()
{
    m_paths.clear();
    m_names.clear();
    m_records.clear();
    m_urls.clear();
    m_moreNames.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot());
}
