#pragma once

#include <list>

namespace PLTX
{
/// The engine's linked list with cursor positions.
///
/// A `POSITION` designates one element (or the place past the last one) and stays valid until
/// its element is removed. Positions are not checked: `GetAt`, `SetAt`, `GetNext` and
/// `RemoveAt` need a position for which `IsEOF` is false.
template <class T> class PltxList
{
public:
    struct POSITION
    {
        typename std::list<T>::iterator it;
        bool flag = false;
    };

    // The special members have bodies rather than implicit definitions so that an explicit
    // instantiation emits them and a library can export them.
    PltxList() {}
    PltxList(const PltxList& other) : m_list(other.m_list) {}
    PltxList(PltxList&& other) = default;
    PltxList& operator=(const PltxList& other)
    {
        m_list = other.m_list;
        return *this;
    }
    PltxList& operator=(PltxList&& other) = default;
    ~PltxList() {}

    int GetCount() const { return static_cast<int>(m_list.size()); }
    bool IsEmpty() const { return m_list.empty(); }

    POSITION AddHead(const T& value) { return make(m_list.insert(m_list.begin(), value)); }
    POSITION AddTail(const T& value) { return make(m_list.insert(m_list.end(), value)); }
    /// Inserts before the element at position (at the back when position is past the end).
    POSITION InsertBefore(POSITION position, const T& value)
    {
        return make(m_list.insert(position.it, value));
    }

    POSITION GetHeadPosition() { return make(m_list.begin()); }
    POSITION GetHeadPosition() const { return make(const_cast<std::list<T>&>(m_list).begin()); }
    bool IsEOF(const POSITION& position) const { return position.it == m_list.end(); }

    /// The element at position; position moves to the next element.
    T& GetNext(POSITION& position)
    {
        T& value = *position.it;
        ++position.it;
        position.flag = false;
        return value;
    }
    const T& GetNext(POSITION& position) const
    {
        const T& value = *position.it;
        ++position.it;
        position.flag = false;
        return value;
    }
    T& GetAt(const POSITION& position) { return *position.it; }
    const T& GetAt(const POSITION& position) const { return *position.it; }
    void SetAt(const POSITION& position, const T& value) { *position.it = value; }

    /// First element equal to value, from the front; past the end when none.
    POSITION Find(const T& value) const
    {
        auto& list = const_cast<std::list<T>&>(m_list);
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == value)
                return make(it);
        return make(list.end());
    }

    /// Steps n times from the head: n <= 0 gives the head, n >= count the end.
    POSITION FindIndex(int n) const
    {
        auto& list = const_cast<std::list<T>&>(m_list);
        auto it = list.begin();
        for (int i = 0; i < n && it != list.end(); ++i)
            ++it;
        return make(it);
    }

    /// Removes the element at position; position moves to the element that followed it.
    void RemoveAt(POSITION& position)
    {
        position.it = m_list.erase(position.it);
        position.flag = false;
    }
    void RemoveAll() { m_list.clear(); }

    const std::list<T>& List() const { return m_list; }

private:
    static POSITION make(typename std::list<T>::iterator it) { return POSITION{it, false}; }

    std::list<T> m_list;
};

} // namespace PLTX
