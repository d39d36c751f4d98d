#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace PLTX
{
/// The engine's growable array: a standard vector plus a grow step.
///
/// Sizes and indexes are unsigned 32-bit. Access to one element by index (`GetAt`, `SetAt`,
/// `ElementAt`, `operator[]`) throws `std::out_of_range` ("invalid vector<T> subscript") for an
/// index at or beyond the size and changes nothing; `InsertAt` and `RemoveAt` clamp instead.
template <class T> class PltxArray
{
public:
    // The default and copy constructors and the destructor have bodies rather than "= default"
    // so that an explicit instantiation emits them and a library can export them.
    PltxArray() {}
    explicit PltxArray(const std::vector<T>& values) : m_data(values) {}
    PltxArray(const PltxArray& other) : m_data(other.m_data), m_growSize(other.m_growSize) {}
    PltxArray(PltxArray&& other) noexcept = default;
    PltxArray& operator=(const PltxArray& other)
    {
        if (this != &other)
        {
            m_data = other.m_data;
            m_growSize = other.m_growSize;
        }
        return *this;
    }
    PltxArray& operator=(PltxArray&& other) noexcept = default;
    ~PltxArray() {}

    /// Assignment; nothing at all when the source is this array.
    void Copy(const PltxArray& other) { *this = other; }

    uint32_t GetSize() const { return static_cast<uint32_t>(m_data.size()); }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(m_data.capacity()); }
    /// Reserves room for at least n elements; never shrinks.
    void SetCapacity(uint32_t n) { m_data.reserve(n); }
    uint32_t GetGrowSize() const { return m_growSize; }
    void SetGrowSize(uint32_t n) { m_growSize = n; }
    bool IsEmpty() const { return m_data.empty(); }

    /// Resizes to n elements; beyond the capacity, a non-zero grow step g first reserves
    /// capacity + (n / g + 1) * g. New elements are value-initialised.
    void SetSize(uint32_t n)
    {
        if (n > m_data.capacity() && m_growSize != 0)
            m_data.reserve(m_data.capacity() +
                           (static_cast<size_t>(n) / m_growSize + 1) * m_growSize);
        m_data.resize(n);
    }

    /// Appends a copy; a full array first grows by the grow step when it has one.
    /// Returns the new element's index.
    uint32_t Add(const T& value)
    {
        if (m_data.size() >= m_data.capacity() && m_growSize != 0)
        {
            // The value may live inside this array: copy it before the storage moves.
            T copy(value);
            m_data.reserve(m_data.capacity() + m_growSize);
            m_data.push_back(std::move(copy));
        }
        else
        {
            m_data.push_back(value);
        }
        return static_cast<uint32_t>(m_data.size() - 1);
    }

    /// Appends the value, moved; otherwise as the copying Add.
    uint32_t Add(T&& value)
    {
        if (m_data.size() >= m_data.capacity() && m_growSize != 0)
        {
            T moved(std::move(value));
            m_data.reserve(m_data.capacity() + m_growSize);
            m_data.push_back(std::move(moved));
        }
        else
        {
            m_data.push_back(std::move(value));
        }
        return static_cast<uint32_t>(m_data.size() - 1);
    }

    /// Appends count elements copied from values; returns the size before the call.
    uint32_t Append(const T* values, uint32_t count)
    {
        const uint32_t old = GetSize();
        if (values && count)
        {
            std::vector<T> copies(values, values + count);
            m_data.insert(m_data.end(), copies.begin(), copies.end());
        }
        return old;
    }

    /// Inserts count copies before index; an index beyond the size appends.
    void InsertAt(uint32_t index, const T& value, uint32_t count = 1)
    {
        if (count == 0)
            return;
        if (index > m_data.size())
            index = GetSize();
        T copy(value);
        m_data.insert(m_data.begin() + index, count, copy);
    }

    /// Removes up to count elements from index; returns how many it removed (0 when count
    /// is 0 or index is not below the size).
    uint32_t RemoveAt(uint32_t index, uint32_t count = 1)
    {
        if (count == 0 || index >= m_data.size())
            return 0;
        const uint32_t n = std::min<uint32_t>(count, GetSize() - index);
        m_data.erase(m_data.begin() + index, m_data.begin() + index + n);
        return n;
    }

    /// Removes every element and frees the storage.
    void RemoveAll()
    {
        m_data.clear();
        FreeExtra();
    }

    /// Shrinks the capacity to the size.
    void FreeExtra()
    {
        if (m_data.capacity() > m_data.size())
            std::vector<T>(m_data.begin(), m_data.end()).swap(m_data);
    }

    T GetAt(uint32_t i) const { return m_data.at(check(i)); }
    void SetAt(uint32_t i, const T& value) { m_data.at(check(i)) = value; }
    T& ElementAt(uint32_t i) { return m_data[check(i)]; }
    const T& ElementAt(uint32_t i) const { return m_data[check(i)]; }
    T& operator[](uint32_t i) { return ElementAt(i); }
    const T& operator[](uint32_t i) const { return ElementAt(i); }

    /// First element, or null when the array is empty whatever its capacity.
    T* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const T* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    const std::vector<T>& Vector() const { return m_data; }
    typename std::vector<T>::iterator begin() { return m_data.begin(); }
    typename std::vector<T>::iterator end() { return m_data.end(); }
    typename std::vector<T>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_data.end(); }

private:
    uint32_t check(uint32_t i) const
    {
        if (i >= m_data.size())
            throw std::out_of_range("invalid vector<T> subscript");
        return i;
    }

    std::vector<T> m_data;
    uint32_t m_growSize = 0;
};

} // namespace PLTX
