#pragma once

#include <KoBase/QZObject.h>
#include <cstdint>
#include <type_traits>
#include <utility>

/// How a wrapper holds its engine object: the pointer and the ownership flag.
///
/// While the flag is true the holder deletes the object when it dies and when another object
/// replaces it; while it is false the holder is a view of an object someone else keeps.
/// Replacing the object never changes the flag. Move-only, so nothing is deleted twice.
///
/// For engine objects (classes derived from QZR::QZObject) the holder also remembers which
/// object it was given: once that object has been deleted elsewhere (the owner of a view let it
/// go, or a page left two owning wrappers on one object) `Get` gives null and nothing is deleted
/// again, so a wrapper never reaches a freed object.
template <class T> class EngineHolder
{
public:
    EngineHolder() = default;
    explicit EngineHolder(T* object, bool owned = true) : m_owned(owned) { Store(object); }
    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;
    EngineHolder(EngineHolder&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_serial(other.m_serial),
          m_owned(other.m_owned)
    {
    }
    EngineHolder& operator=(EngineHolder&& other) noexcept
    {
        if (this != &other)
        {
            T* previous = Get();
            if (previous && previous != other.m_object && m_owned)
                delete previous;
            m_object = std::exchange(other.m_object, nullptr);
            m_serial = other.m_serial;
            m_owned = other.m_owned;
        }
        return *this;
    }
    ~EngineHolder() { Reset(nullptr); }

    /// The object; null when there is none or it no longer exists.
    T* Get() const { return IsAlive() ? m_object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool IsOwned() const { return m_owned; }
    void SetOwned(bool owned) { m_owned = owned; }

    /// Holds object from now on; the previous one is deleted when owned (and not the same).
    void Reset(T* object)
    {
        T* previous = Get();
        Store(object);
        if (previous && previous != object && m_owned)
            delete previous;
    }

    /// Gives the object up without deleting it; the holder is empty afterwards.
    T* Release()
    {
        T* object = Get();
        Store(nullptr);
        return object;
    }

private:
    static constexpr bool kTracked = std::is_base_of_v<QZR::QZObject, T>;

    void Store(T* object)
    {
        m_object = object;
        if constexpr (kTracked)
            m_serial = object ? static_cast<const QZR::QZObject*>(object)->GetObjectSerial() : 0;
    }

    bool IsAlive() const
    {
        if (!m_object)
            return false;
        if constexpr (kTracked)
            return QZR::QZObject::IsAlive(m_object, m_serial);
        else
            return true;
    }

    T* m_object = nullptr;
    uint64_t m_serial = 0;
    bool m_owned = true;
};
