#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FB
{
namespace Npapi
{

/// Values by address, for the lookups every script call makes (the NPObject alive over a
/// scripting object, the name of an identifier): the entries sit in one array of open
/// addressing (linear probing, an entry taken out pulls the later ones of its run back), so a
/// lookup costs a multiplication and a compare or two, and adding and taking out entries cost
/// the heap nothing once the array has its size. Value is a pointer or alike: its
/// value-initialized value (null) stands for none.
template <class Value> class AddressTable
{
public:
    /// The value at key; none when there is none.
    Value find(const void* key) const
    {
        if (m_count == 0)
        {
            return Value();
        }
        for (std::size_t i = home(key);; i = next(i))
        {
            if (m_slots[i].key == key)
            {
                return m_slots[i].value;
            }
            if (!m_slots[i].key)
            {
                return Value();
            }
        }
    }

    /// Makes value the one at key (a null key or none is not kept).
    void put(const void* key, Value value)
    {
        if (!key || value == Value())
        {
            return;
        }
        if ((m_count + 1) * 2 > m_slots.size())
        {
            resize(m_slots.empty() ? kMinSize : m_slots.size() * 2);
        }
        std::size_t i = home(key);
        while (m_slots[i].key && m_slots[i].key != key)
        {
            i = next(i);
        }
        if (!m_slots[i].key)
        {
            ++m_count;
        }
        m_slots[i] = Slot{key, value};
    }

    /// Takes key's entry out when it holds value; another value at key stays.
    void remove(const void* key, const Value& value)
    {
        if (m_count == 0 || !key)
        {
            return;
        }
        std::size_t hole = home(key);
        while (m_slots[hole].key != key)
        {
            if (!m_slots[hole].key)
            {
                return;
            }
            hole = next(hole);
        }
        if (!(m_slots[hole].value == value))
        {
            return;
        }
        // Each later entry of the run whose home does not lie after the hole (going round)
        // moves into it, so that every entry stays reachable from its home.
        for (std::size_t i = next(hole); m_slots[i].key; i = next(i))
        {
            const std::size_t at = home(m_slots[i].key);
            const bool reachable = hole <= i ? (at > hole && at <= i) : (at > hole || at <= i);
            if (!reachable)
            {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
        if (m_slots.size() > kMinSize && m_count * 8 < m_slots.size())
        {
            resize(m_slots.size() / 2);
        }
    }

    /// Number of entries.
    std::size_t size() const { return m_count; }

    /// Takes every entry out and gives the array back.
    void clear()
    {
        m_slots = std::vector<Slot>();
        m_count = 0;
    }

private:
    struct Slot
    {
        const void* key = nullptr;
        Value value = Value();
    };
    static constexpr std::size_t kMinSize = 16;

    // Fibonacci hashing of the address: its upper bits pick the home, so that objects a fixed
    // size apart spread over the table.
    std::size_t home(const void* key) const
    {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    // Spreads the entries over size places, a power of two of at least twice the entries.
    void resize(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_shift = 64;
        for (std::size_t places = size; places > 1; places /= 2)
        {
            --m_shift;
        }
        for (const Slot& slot : old)
        {
            if (slot.key)
            {
                std::size_t i = home(slot.key);
                while (m_slots[i].key)
                {
                    i = next(i);
                }
                m_slots[i] = slot;
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    unsigned m_shift = 64;
};

} // namespace Npapi
} // namespace FB
