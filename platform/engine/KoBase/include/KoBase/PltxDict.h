#pragma once

#include <functional>
#include <map>

namespace PLTX
{
/// The engine's ordered dictionary; positions run through the pairs in ascending key order.
template <class K, class V, class Less = std::less<K>> class PltxDict
{
public:
    using Map = std::map<K, V, Less>;
    /// A read-only cursor: read `->first` and `->second`, step with `++`, test with `IsEOF`.
    using POSITION = typename Map::const_iterator;

    // The special members have bodies rather than implicit definitions so that an explicit
    // instantiation emits them and a library can export them.
    PltxDict() {}
    PltxDict(const PltxDict& other) : m_map(other.m_map) {}
    PltxDict(PltxDict&& other) = default;
    PltxDict& operator=(const PltxDict& other)
    {
        m_map = other.m_map;
        return *this;
    }
    PltxDict& operator=(PltxDict&& other) = default;
    ~PltxDict() {}

    /// Inserts the pair or replaces the value of an existing key.
    void SetAt(const K& key, const V& value) { m_map[key] = value; }
    /// The key's value; a missing key is first inserted with a default value.
    V& operator[](const K& key) { return m_map[key]; }
    /// Copies the key's value and returns true when present; never inserts.
    bool Lookup(const K& key, V& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return false;
        value = it->second;
        return true;
    }
    bool RemoveKey(const K& key) { return m_map.erase(key) > 0; }
    void RemoveAll() { m_map.clear(); }
    int GetCount() const { return static_cast<int>(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    POSITION GetStartPosition() const { return m_map.begin(); }
    bool IsEOF(const POSITION& position) const { return position == m_map.end(); }

    const Map& GetMap() const { return m_map; }

private:
    Map m_map;
};

} // namespace PLTX
