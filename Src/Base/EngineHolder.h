#pragma once

#include <utility>

/// How a wrapper holds its engine object: the pointer and the ownership flag.
///
/// While the flag is true the holder deletes the object when it dies and when another object
/// replaces it; while it is false the holder is a view of an object someone else keeps.
/// Replacing the object never changes the flag. Move-only, so nothing is deleted twice.
template <class T> class EngineHolder
{
public:
    EngineHolder() = default;
    explicit EngineHolder(T* object, bool owned = true) : m_object(object), m_owned(owned) {}
    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;
    EngineHolder(EngineHolder&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_owned(other.m_owned)
    {
    }
    EngineHolder& operator=(EngineHolder&& other) noexcept
    {
        if (this != &other)
        {
            Reset(std::exchange(other.m_object, nullptr));
            m_owned = other.m_owned;
        }
        return *this;
    }
    ~EngineHolder() { Reset(nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    bool IsOwned() const { return m_owned; }
    void SetOwned(bool owned) { m_owned = owned; }

    /// Holds object from now on; the previous one is deleted when owned (and not the same).
    void Reset(T* object)
    {
        T* previous = std::exchange(m_object, object);
        if (previous && previous != object && m_owned)
            delete previous;
    }

    /// Gives the object up without deleting it; the holder is empty afterwards.
    T* Release() { return std::exchange(m_object, nullptr); }

private:
    T* m_object = nullptr;
    bool m_owned = true;
};
