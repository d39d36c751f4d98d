#pragma once

#include <atomic>
#include <cstdint>

namespace QZR
{
/// Base of the engine's heap objects that may cross to a page: it gives each object a serial
/// number and keeps a process-wide record of the live ones, so that a number handed out for an
/// object can be checked later (is the object still there, and is it still the same one).
///
/// A copy is a new object with a serial of its own; assignment keeps the identity.
class QZObject
{
public:
    QZObject();
    QZObject(const QZObject& other);
    QZObject& operator=(const QZObject&) { return *this; }
    virtual ~QZObject();

    /// Serial number, unique in the process and never reused.
    uint64_t GetObjectSerial() const { return m_serial; }

    /// True while the object with this address and serial exists. Thread-safe.
    static bool IsAlive(const QZObject* object, uint64_t serial);

    /// Number of live objects of every kind.
    static int64_t GetLiveCount();

private:
    uint64_t m_serial;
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
