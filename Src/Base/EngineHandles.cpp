/*
 * Gives engine objects positive 32-bit handles that pages can pass around, and records which
 * holder owns each free-standing object. One process-wide registry behind one mutex keeps maps by
 * handle and by object serial. A lookup that finds a dead object drops that entry, and whole maps
 * are swept only at pruning sizes. Ownership moves through Claim, Unclaim, Adopt, Embed and Forget
 * with tokens from NewOwnerToken; two reserved values mark an object with no owner and one kept
 * inside another engine object.
 */
#include "EngineHandles.h"

#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace
{
// The object and the serial it had when its handle was given, the pair every liveness check is
// made with.
struct Entry
{
    QZR::QZObject* object;
    uint64_t serial;
};

// Who owns a free-standing object: a holder's token, none, or the engine object it lives in.
struct Ownership
{
    const QZR::QZObject* object;
    // A token from NewOwnerToken, or kUnowned, or kEmbedded.
    uint64_t owner;
};

// NewOwnerToken starts at 1, so it does not hand out 0; Claim and Adopt refuse both reserved
// values as owners.
constexpr uint64_t kUnowned = 0;
constexpr uint64_t kEmbedded = std::numeric_limits<uint64_t>::max();

// A map that has reached this size and every doubling of it is pruned of dead objects.
bool IsPruneSize(size_t size)
{
    // For example 4096 and 8192 prune and 5000 does not; a prune may shrink the map, so the next
    // sweep waits until the size lands on a power of two again.
    return size >= 4096 && (size & (size - 1)) == 0;
}

struct Registry
{
    std::mutex mutex;
    std::unordered_map<int32_t, Entry> byHandle;
    std::unordered_map<uint64_t, int32_t> bySerial;
    std::unordered_map<uint64_t, Ownership> owners; // by serial
    // Handle 0 is never given, so ToHandle and Resolve use it for no object.
    int32_t next = 1;

    // Forgets the ownership of objects that are gone (deleted by the engine object they lived
    // in, or by a holder behind the registry's back).
    void pruneOwners()
    {
        for (auto it = owners.begin(); it != owners.end();)
        {
            if (!QZR::QZObject::IsAlive(it->second.object, it->first))
                it = owners.erase(it);
            else
                ++it;
        }
    }

    // Forgets entries whose objects are gone, so the maps track live objects only.
    void prune()
    {
        for (auto it = byHandle.begin(); it != byHandle.end();)
        {
            if (!QZR::QZObject::IsAlive(it->second.object, it->second.serial))
            {
                bySerial.erase(it->second.serial);
                it = byHandle.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
};

Registry& registry()
{
    // Never deleted, so calls made while static objects are being destroyed still find it.
    static Registry* instance = new Registry(); // outlives every page object
    return *instance;
}
} // namespace

int32_t EngineHandles::ToHandle(const QZR::QZObject* object)
{
    if (!object)
        return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const uint64_t serial = object->GetObjectSerial();
    auto known = r.bySerial.find(serial);
    // A known serial keeps its handle, so one object maps to one handle while its entry lasts.
    if (known != r.bySerial.end())
        return known->second;
    if (IsPruneSize(r.byHandle.size()))
        r.prune();
    // Resetting here means INT32_MAX itself is never handed out.
    if (r.next == std::numeric_limits<int32_t>::max())
        r.next = 1; // after two thousand million handles; live ones are skipped below
    while (r.byHandle.count(r.next))
        ++r.next;
    const int32_t handle = r.next++;
    r.byHandle[handle] = Entry{const_cast<QZR::QZObject*>(object), serial};
    r.bySerial[serial] = handle;
    return handle;
}

QZR::QZObject* EngineHandles::Resolve(int32_t handle)
{
    if (handle <= 0)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byHandle.find(handle);
    if (it == r.byHandle.end())
        return nullptr;
    // A dead entry is dropped on sight, so its handle may later be given to another object.
    if (!QZR::QZObject::IsAlive(it->second.object, it->second.serial))
    {
        r.bySerial.erase(it->second.serial);
        r.byHandle.erase(it);
        return nullptr;
    }
    return it->second.object;
}

uint64_t EngineHandles::NewOwnerToken()
{
    static std::atomic<uint64_t> next{1};
    // Atomic, so tokens stay distinct across threads without taking the registry lock.
    return next++;
}

bool EngineHandles::Claim(const QZR::QZObject* object, uint64_t owner, bool made)
{
    if (!object || owner == kUnowned || owner == kEmbedded)
        return false;
    Registry& r = registry();
    bool claimed = false;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        const uint64_t serial = object->GetObjectSerial();
        if (!QZR::QZObject::IsAlive(object, serial))
            return false;
        auto known = r.owners.find(serial);
        if (known != r.owners.end())
        {
            Ownership& ownership = known->second;
            // An embedded record never matches, since kEmbedded is refused as an owner; only a
            // free record or one this owner holds is taken.
            claimed = ownership.owner == kUnowned || ownership.owner == owner;
            if (claimed)
                ownership.owner = owner;
        }
        else if (made && !r.bySerial.count(serial))
        {
            if (IsPruneSize(r.owners.size()))
                r.pruneOwners();
            // A record is started only for an object this caller made that has no handle yet.
            r.owners[serial] = Ownership{object, owner};
            claimed = true;
        }
    }
    // Logged after the lock is released.
    if (!claimed && made)
        QZ_LOG(300,
               PLTX::PltxUnicodeString("an engine object that something else keeps is not "
                                       "owned here"));
    return claimed;
}

void EngineHandles::Unclaim(const QZR::QZObject* object, uint64_t owner)
{
    if (!object)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto known = r.owners.find(object->GetObjectSerial());
    // Only the current owner can release; the record stays, marked unowned, so IsUnowned reports
    // it and another holder can Claim it.
    if (known != r.owners.end() && known->second.owner == owner)
        known->second.owner = kUnowned;
}

bool EngineHandles::IsUnowned(const QZR::QZObject* object)
{
    if (!object)
        return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const uint64_t serial = object->GetObjectSerial();
    auto known = r.owners.find(serial);
    return known != r.owners.end() && known->second.owner == kUnowned &&
           QZR::QZObject::IsAlive(object, serial);
}

void EngineHandles::Embed(const QZR::QZObject* object)
{
    if (!object)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const uint64_t serial = object->GetObjectSerial();
    if (IsPruneSize(r.owners.size()))
        r.pruneOwners();
    // Overwrites any owner, so Claim fails for the object afterwards until Adopt or Forget.
    r.owners[serial] = Ownership{object, kEmbedded};
}

bool EngineHandles::Adopt(const QZR::QZObject* object, uint64_t owner)
{
    if (!object || owner == kUnowned || owner == kEmbedded)
        return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const uint64_t serial = object->GetObjectSerial();
    if (!QZR::QZObject::IsAlive(object, serial))
        return false;
    if (IsPruneSize(r.owners.size()))
        r.pruneOwners();
    // Unlike Claim, takes the object from any current owner, an embedding one included.
    r.owners[serial] = Ownership{object, owner};
    return true;
}

void EngineHandles::Forget(const QZR::QZObject* object)
{
    if (!object)
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // With the record gone, a later Claim with `made` set can start a new one.
    r.owners.erase(object->GetObjectSerial());
}
