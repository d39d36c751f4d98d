#pragma once

#include <atomic>
#include <cstdint>

namespace QZR
{
/// Base of the engine's heap objects that may cross to a page: it gives each object a serial
/// number and keeps a process-wide record of the live ones whose serial was handed out, so that
/// the number can be checked later (is the object still there, and is it still the same one).
/// An object enters the record when its serial is first asked for: the many objects a document
/// is read into that nothing ever hands out cost the record nothing. Every live object is
/// counted all the same.
///
/// A copy is a new object with a serial of its own; assignment keeps the identity.
class QZObject
{
public:
    QZObject();
    QZObject(const QZObject& other);
    QZObject& operator=(const QZObject&) { return *this; }
    virtual ~QZObject();

    /// Serial number, unique in the process and never reused. Thread-safe.
    uint64_t GetObjectSerial() const
    {
        const uint64_t serial = m_serial.load(std::memory_order_acquire);
        return serial & kListed ? serial & ~kListed : Enter();
    }

    /// The serial without entering the record, for one who keeps the object's address and
    /// will know the object alive when it looks again (it holds what keeps the object there):
    /// `HasSerial` then tells whether the object at the address is still this one. `IsAlive`
    /// does not know such a serial. Thread-safe.
    uint64_t GetSerialUnlisted() const
    {
        return m_serial.load(std::memory_order_relaxed) & ~kListed;
    }
    /// True when this object, known to be alive, has the serial `serial`; asks nothing of the
    /// record. Thread-safe.
    bool HasSerial(uint64_t serial) const
    {
        return (m_serial.load(std::memory_order_relaxed) & ~kListed) == serial;
    }

    /// True while the object with this address and serial exists. Thread-safe.
    static bool IsAlive(const QZObject* object, uint64_t serial);

    /// Number of live objects of every kind.
    static int64_t GetLiveCount();

private:
    /// Set in the serial word once the object is in the record; serials never reach it.
    static constexpr uint64_t kListed = uint64_t{1} << 63;

    /// Puts the object in the record, once, and answers its serial.
    uint64_t Enter() const;

    mutable std::atomic<uint64_t> m_serial;
};

/// Counts the live objects of one engine class (and of the classes derived from it), so tests
/// can prove who deleted what.
template <class T> class QZInstanceCounter
{
public:
    QZInstanceCounter() { ++s_live; }
    QZInstanceCounter(const QZInstanceCounter&) { ++s_live; }
    QZInstanceCounter& operator=(const QZInstanceCounter&) { return *this; }
    ~QZInstanceCounter() { --s_live; }

    /// Live objects of T now.
    static int GetLiveInstances() { return s_live.load(); }

private:
    static inline std::atomic<int> s_live{0};
};

} // namespace QZR
