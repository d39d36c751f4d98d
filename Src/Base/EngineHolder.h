#pragma once

#include "Base/EngineHandles.h"

#include <KoBase/QZObject.h>
#include <cstdint>
#include <type_traits>
#include <utility>

/// How a wrapper holds its engine object: the pointer and whether the wrapper owns it.
///
/// An owning holder deletes the object when it dies and when another object replaces it; a view
/// deletes nothing. Whether the holder owns an object is decided when it receives it: `Reset`
/// while the ownership flag is up receives it as owned (made by the wrapper, or handed over to
/// it), `View` and `Reset` while the flag is down as a view. The flag can always be lowered, but
/// raised again (`SetOwned`) only over an object the holder received as owned, so a page can
/// never turn a view into an owner. Move-only, so nothing is deleted twice.
///
/// For engine objects (classes derived from QZR::QZObject) the handle registry has the last
/// word: an object that another holder owns, that lives inside another engine object, or that
/// reached the page by handle without being free-standing is received as a view even while the
/// flag is up (the flag goes down). The holder also remembers which object it was given: once
/// that object has been deleted elsewhere `Get` gives null and nothing is deleted again.
template <class T> class EngineHolder
{
public:
    EngineHolder() = default;
    explicit EngineHolder(T* object, bool owned = true) : m_owned(owned) { Receive(object); }
    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;
    EngineHolder(EngineHolder&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_serial(other.m_serial),
          m_token(std::exchange(other.m_token, EngineHandles::NewOwnerToken())),
          m_owned(other.m_owned), m_mayOwn(std::exchange(other.m_mayOwn, false))
    {
    }
    EngineHolder& operator=(EngineHolder&& other) noexcept
    {
        if (this != &other)
        {
            if (Get() != other.m_object)
                Drop();
            m_object = std::exchange(other.m_object, nullptr);
            m_serial = other.m_serial;
            m_token = std::exchange(other.m_token, EngineHandles::NewOwnerToken());
            m_owned = other.m_owned;
            m_mayOwn = std::exchange(other.m_mayOwn, false);
        }
        return *this;
    }
    ~EngineHolder() { Drop(); }

    /// The object; null when there is none or it no longer exists.
    T* Get() const { return IsAlive() ? m_object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The ownership flag: true while the holder owns its object (or, empty, will own the next
    /// object `Reset` gives it).
    bool IsOwned() const { return m_owned; }

    /// Lowers or raises the ownership flag; false, with the flag unchanged, when raising it over
    /// no object, over a view, or over an object that another holder owns now. A free-standing
    /// object let go this way may be handed to the next holder that receives it.
    bool SetOwned(bool owned)
    {
        T* object = Get();
        if (!owned)
        {
            if constexpr (kTracked)
            {
                if (object && m_owned)
                    EngineHandles::Unclaim(object, m_token);
            }
            m_owned = false;
            return true;
        }
        if (m_owned)
            return true;
        if (!object || !m_mayOwn)
            return false;
        if constexpr (kTracked)
        {
            if (!EngineHandles::Claim(object, m_token, false))
                return false;
        }
        m_owned = true;
        return true;
    }

    /// Holds object from now on, received as the flag says (see the class); the previous one is
    /// deleted when owned (and not the same). Null empties the holder and keeps the flag.
    void Reset(T* object)
    {
        if (object && object == Get())
            return;
        Drop();
        Receive(object);
    }

    /// Holds object from now on as a view of an object something else keeps; the previous one
    /// is deleted when owned (and not the same), and the flag stays down over this object.
    void View(T* object)
    {
        if (object && object == Get())
        {
            HandOver();
            return;
        }
        Drop();
        m_owned = false;
        Receive(object);
        m_mayOwn = false;
    }

    /// The object now lives inside another engine object, which deletes it: the holder goes on
    /// showing it as a view, and no holder may own it again.
    void HandOver()
    {
        if constexpr (kTracked)
        {
            if (T* object = Get(); object && m_owned)
                EngineHandles::Embed(object);
        }
        m_owned = false;
        m_mayOwn = false;
    }

    /// The engine object that kept the object has let it go, and the product gives it to this
    /// holder: the holder owns it from now on. Only for an object the product took out of its
    /// engine keeper itself; nothing happens without an object.
    void TakeBack()
    {
        T* object = Get();
        if (!object)
            return;
        if constexpr (kTracked)
        {
            if (!EngineHandles::Adopt(object, m_token))
                return;
        }
        m_owned = true;
        m_mayOwn = true;
    }
    /// Gives the object up without deleting it; the holder is empty afterwards.
    T* Release()
    {
        T* object = Get();
        if constexpr (kTracked)
        {
            if (object && m_owned)
                EngineHandles::Forget(object);
        }
        Store(nullptr);
        m_mayOwn = false;
        return object;
    }

private:
    static constexpr bool kTracked = std::is_base_of_v<QZR::QZObject, T>;

    // Deletes the object when owned; the holder is empty afterwards and keeps its flag.
    void Drop()
    {
        T* object = Get();
        if (object && m_owned)
        {
            if constexpr (kTracked)
                EngineHandles::Forget(object);
            delete object;
        }
        Store(nullptr);
        m_mayOwn = false;
    }

    // Takes the object in as the flag says, lowering the flag over an object it may not own.
    void Receive(T* object)
    {
        Store(object);
        if (!object)
        {
            m_mayOwn = false;
            return;
        }
        if constexpr (kTracked)
        {
            if (m_owned)
                m_owned = EngineHandles::Claim(object, m_token, true);
            m_mayOwn = m_owned || EngineHandles::IsUnowned(object);
        }
        else
        {
            m_mayOwn = m_owned;
        }
    }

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
    uint64_t m_token = EngineHandles::NewOwnerToken();
    bool m_owned = true;
    bool m_mayOwn = false;
};
