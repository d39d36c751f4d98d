#include <KoBase/QZObject.h>
#include <KoBase/QZOpenTable.h>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace QZR
{
namespace
{
// The addresses of the live objects whose serial was handed out, in an open-addressing table with
// linear probing (an empty slot is null): one pointer per object and no allocation per object,
// where a node-based set would cost a heap block for each. The serial is read from the object
// itself, which is safe while its address is in the table: an object takes itself out under the
// same lock.
//
// The table keeps the size it grew to. A scene that closes and opens again finds it ready; a
// table shrinking as the objects went was made anew and grown step by step on fresh memory each
// time, which doubled the time a large document took to be read again after a close. It holds at
// most 32 bytes per object of the peak, a small part of what those objects took.
class LiveObjects
{
public:
    std::mutex mutex;

    void Insert(const QZObject* object)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Rehash(m_slots.size() * 2);
        Place(object);
        ++m_count;
    }

    void Erase(const QZObject* object)
    {
        size_t hole = Find(object);
        if (hole == kNone)
            return;
        FreeSlotAndCloseGap(
            m_slots,
            hole,
            [](const QZObject* slot) { return slot != nullptr; },
            [this](const QZObject* slot) { return Home(slot); });
        --m_count;
    }

    bool Contains(const QZObject* object) const { return Find(object) != kNone; }

private:
    static constexpr size_t kMinSlots = 1024;
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Objects made one after another lie close together in memory, and their slots do too: a
    // scene reading thousands of objects touches the table in order instead of at random, which
    // spares a cache miss per object. The address within its 64 MiB region (16-byte units) gives
    // the slot; the region, scrambled, shifts it, so that objects at the same place in two
    // regions (the heaps of two threads) do not pile onto the same slots.
    size_t Home(const QZObject* object) const
    {
        const uint64_t address = reinterpret_cast<uintptr_t>(object);
        uint64_t region = address >> 26;
        region ^= region >> 33;
        region *= 0xff51afd7ed558ccdULL;
        region ^= region >> 33;
        return static_cast<size_t>((address >> 4) ^ region) & (m_slots.size() - 1);
    }

    size_t Find(const QZObject* object) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = Home(object); m_slots[at]; at = (at + 1) & mask)
        {
            if (m_slots[at] == object)
                return at;
        }
        return kNone;
    }

    void Place(const QZObject* object)
    {
        const size_t mask = m_slots.size() - 1;
        size_t at = Home(object);
        while (m_slots[at])
            at = (at + 1) & mask;
        m_slots[at] = object;
    }

    void Rehash(size_t size)
    {
        std::vector<const QZObject*> old(size, nullptr);
        old.swap(m_slots);
        for (const QZObject* object : old)
        {
            if (object)
                Place(object);
        }
    }

    std::vector<const QZObject*> m_slots = std::vector<const QZObject*>(kMinSlots, nullptr);
    size_t m_count = 0;
};

LiveObjects& liveObjects()
{
    static LiveObjects* objects = new LiveObjects(); // outlives every static engine object
    return *objects;
}

// Every object made takes the next serial, and every object destroyed is counted: the live ones
// are the difference, listed in the record or not, so making an object changes one counter only.
std::atomic<uint64_t> g_nextSerial{1};
std::atomic<uint64_t> g_destroyed{0};

uint64_t newSerial()
{
    return g_nextSerial.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

QZObject::QZObject() : m_serial(newSerial()) {}

QZObject::QZObject(const QZObject&) : m_serial(newSerial()) {}

// Whoever asked for the serial did so while the object lived, before its destruction began, so
// the flag set then is seen here; an object never listed has nothing to take out.
QZObject::~QZObject()
{
    if (m_serial.load(std::memory_order_acquire) & kListed)
    {
        LiveObjects& live = liveObjects();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.Erase(this);
    }
    // Released so that whoever counts this object destroyed also sees it made.
    g_destroyed.fetch_add(1, std::memory_order_release);
}

// The object is listed before the flag is set, both under the lock: a thread that finds the
// flag finds the object in the record, and of two threads asking at once the second finds it
// listed when it gets the lock.
uint64_t QZObject::Enter() const
{
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    const uint64_t serial = m_serial.load(std::memory_order_relaxed);
    if (!(serial & kListed))
    {
        live.Insert(this);
        m_serial.store(serial | kListed, std::memory_order_release);
    }
    return serial & ~kListed;
}

// Only a listed object's serial was handed out, so an object outside the record answers no
// serial anyone holds.
bool QZObject::IsAlive(const QZObject* object, uint64_t serial)
{
    if (!object)
        return false;
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.Contains(object) &&
           (object->m_serial.load(std::memory_order_relaxed) & ~kListed) == serial;
}

// The objects made less those destroyed, read while no object was destroyed, so that the answer
// is the count at one moment, as one counter would give it.
int64_t QZObject::GetLiveCount()
{
    for (;;)
    {
        const uint64_t destroyed = g_destroyed.load();
        const uint64_t made = g_nextSerial.load() - 1;
        if (g_destroyed.load() == destroyed)
            return static_cast<int64_t>(made - destroyed);
    }
}

} // namespace QZR
